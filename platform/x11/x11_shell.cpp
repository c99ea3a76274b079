#include "platform/x11/x11_shell.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <spawn.h>
#include <string>
#include <sys/epoll.h>
#include <sys/syscall.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace platform {

bool find_in_path(std::string_view program, const char* path, std::span<char> found) noexcept
{
    if (!path || program.empty() || program.find('/') != std::string_view::npos)
        return false;
    std::string_view rest(path);
    for (;;) {
        std::size_t end = rest.find(':');
        std::string_view entry = rest.substr(0, end);
        std::size_t length = entry.size() + 1 + program.size();
        if (entry.starts_with('/') && length < found.size()) {
            std::memcpy(found.data(), entry.data(), entry.size());
            found[entry.size()] = '/';
            std::memcpy(found.data() + entry.size() + 1, program.data(), program.size());
            found[length] = '\0';
            struct stat info {};
            if (stat(found.data(), &info) == 0 && S_ISREG(info.st_mode) && access(found.data(), X_OK) == 0)
                return true;
        }
        if (end == std::string_view::npos)
            return false;
        rest.remove_prefix(end + 1);
    }
}

Opener::Opener(const char* program, std::chrono::milliseconds burst) noexcept
    : m_program(program)
    , m_burst(burst)
{
}

Opener::~Opener()
{
    // Openers still running are left to run; init adopts them when the program ends.
    for (Child& child : m_children) {
        if (child.pidfd >= 0)
            close(child.pidfd);
    }
    if (m_wake >= 0)
        close(m_wake);
}

void Opener::open(std::string_view address) noexcept
{
    reap();
    const auto now = std::chrono::steady_clock::now();
    Child* place = nullptr;
    for (Child& child : m_children) {
        if (child.pid == 0) {
            if (!place)
                place = &child;
        } else if (now - child.started < m_burst) {
            return;
        }
    }
    if (!place)
        return;

    // Started by its absolute path, so that no directory named relative to
    // where the program was started from can supply the opener.
    char found[PATH_MAX];
    if (!find_in_path(m_program, std::getenv("PATH"), found))
        return;
    // The address goes as a single argument, so nothing in it can become
    // part of a command.
    std::string argument;
    try {
        argument.assign(address);
    } catch (...) {
        return; // no memory left for it: the click does nothing
    }
    char* argv[] = { const_cast<char*>(m_program), argument.data(), nullptr };
    pid_t pid = 0;
    if (posix_spawn(&pid, found, nullptr, nullptr, argv, environ) != 0)
        return; // a process limit, too little memory, an opener that will not run
    *place = { pid, -1, now };
    watch(*place);
}

void Opener::watch(Child& child) noexcept
{
    // The kernel's descriptor for the child turns readable when it ends. All
    // of them sit in one epoll set, so the event loop waits on one more
    // descriptor and wakes only when an opener has ended. Without them (a
    // kernel too old, no descriptors left) the child is reaped at the next
    // start instead.
    // Called directly: Debian 12's C library declares its wrapper without C linkage.
    int pidfd = static_cast<int>(syscall(SYS_pidfd_open, child.pid, 0));
    if (pidfd < 0)
        return;
    if (m_wake < 0)
        m_wake = epoll_create1(EPOLL_CLOEXEC);
    epoll_event event {};
    event.events = EPOLLIN;
    event.data.fd = pidfd;
    if (m_wake < 0 || epoll_ctl(m_wake, EPOLL_CTL_ADD, pidfd, &event) != 0) {
        close(pidfd);
        return;
    }
    child.pidfd = pidfd;
}

void Opener::reap() noexcept
{
    for (Child& child : m_children) {
        if (child.pid == 0)
            continue;
        int status = 0;
        pid_t result = waitpid(child.pid, &status, WNOHANG);
        // ECHILD: the system collected it already (SIGCHLD ignored); the place is free either way.
        if (result == 0 || (result < 0 && errno != ECHILD))
            continue;
        // Closing the descriptor also takes it out of the epoll set.
        if (child.pidfd >= 0)
            close(child.pidfd);
        child = {};
    }
}

std::size_t Opener::running() const noexcept
{
    std::size_t count = 0;
    for (const Child& child : m_children)
        count += child.pid != 0;
    return count;
}

}
