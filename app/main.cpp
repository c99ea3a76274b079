// Lumetra: checks a monitor's picture by eye. It reads nothing and starts on
// the full-screen menu; on Linux it first answers --help and --version.

#include "app/CommandLine.h"
#include "app/Program.h"
#include "screens/common/TestScreen.h"

#if defined(_WIN32)
#include "platform/win32/win32_backend.h"
using WindowBackend = platform::Win32Backend;
#else
#include "platform/x11/x11_backend.h"
using WindowBackend = platform::X11Backend;
#endif

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

int main([[maybe_unused]] int argc, [[maybe_unused]] char** argv)
{
#if !defined(_WIN32)
    // The Windows executable is a windowed program with no console to print
    // to, started from Explorer or a shortcut: it takes no command line there.
    std::vector<std::string_view> const arguments(argv + 1, argv + argc);
    CommandLineAnswer const answer = answer_command_line(arguments);
    std::fputs(answer.standard_output.c_str(), stdout);
    std::fputs(answer.standard_error.c_str(), stderr);
    if (answer.next == CommandLineAnswer::Next::Exit)
        return std::fflush(stdout) == 0 ? answer.exit_status : 1;
#endif
#if defined(__GLIBC__)
    // Pictures are allocated whole and freed when their test closes; with a
    // fixed threshold they always come from their own mappings and go back
    // to the system at once, instead of lingering in the heap after the test.
    mallopt(M_MMAP_THRESHOLD, 64 * 1024);
#endif
    const std::string caption(TestScreen::k_caption);
    auto backend = WindowBackend::open(caption.c_str());
    if (!backend)
        return 1;
    platform::Desktop desktop(*backend);
    start_program(desktop);
    // The program runs until its last screen has closed or it has ended.
    desktop.run_until([&] { return desktop.top_screen() == nullptr; });
    return 0;
}
