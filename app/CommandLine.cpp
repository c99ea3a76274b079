#include "app/CommandLine.h"

#include "version.h"

namespace {

constexpr std::string_view k_usage
    = "Usage: lumetra\n"
      "Lumetra checks a CRT or LCD monitor by eye: it covers the display with a menu\n"
      "of seven tests. It takes no options apart from these two:\n"
      "  --help     print this help and exit\n"
      "  --version  print the version and exit\n"
      "The tests, and how to leave them, are explained in the manual page: man lumetra\n";

// Exit status for a command line the program does not accept, as most
// command-line programs use it.
constexpr int k_usage_error = 2;

}

CommandLineAnswer answer_command_line(std::span<const std::string_view> arguments)
{
    if (arguments.empty())
        return {};
    if (arguments.size() == 1 && arguments[0] == "--help")
        return { .next = CommandLineAnswer::Next::Exit, .exit_status = 0, .standard_output = std::string(k_usage) };
    if (arguments.size() == 1 && arguments[0] == "--version") {
        std::string line = std::string(version::k_product_name) + " " + version::k_version_text + "\n";
        return { .next = CommandLineAnswer::Next::Exit, .exit_status = 0, .standard_output = std::move(line) };
    }
    // --help or --version followed by more is as wrong as anything else; the
    // error names the first argument that cannot stand where it stands.
    bool const option_first = arguments[0] == "--help" || arguments[0] == "--version";
    std::string_view const wrong = option_first ? arguments[1] : arguments[0];
    std::string error = "lumetra: unexpected argument '" + std::string(wrong) + "'\n";
    error += k_usage;
    return { .next = CommandLineAnswer::Next::Exit, .exit_status = k_usage_error, .standard_error = std::move(error) };
}
