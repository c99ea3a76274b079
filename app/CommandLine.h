#pragma once

#include <span>
#include <string>
#include <string_view>

// What the program answers to the arguments it was started with. The Linux
// build is started from a terminal as often as from a menu, so it answers
// --help and --version there without opening a window or needing a display.
struct CommandLineAnswer {
    enum class Next { StartProgram, Exit };
    Next next = Next::StartProgram;
    int exit_status = 0;
    std::string standard_output;
    std::string standard_error;
};

// The arguments after the program's name.
CommandLineAnswer answer_command_line(std::span<const std::string_view> arguments);
