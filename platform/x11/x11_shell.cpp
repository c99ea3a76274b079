#include "platform/x11/x11_shell.h"

#include <cerrno>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace platform {

void open_with_xdg_open(std::string_view url)
{
    // The address goes as a single argument, so nothing in it can become part
    // of a command.
    if (url.empty())
        return;
    std::string address(url);
    char program[] = "xdg-open";
    char* argv[] = { program, address.data(), nullptr };
    pid_t child = 0;
    if (posix_spawnp(&child, program, nullptr, nullptr, argv, environ) != 0)
        return;
    // Reaped in the background so that no zombie is left and the menu never waits.
    std::thread([child] {
        int status = 0;
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) { }
    }).detach();
}

}
