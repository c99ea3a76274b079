#pragma once

// Opening web addresses on Linux: the desktop's opener (xdg-open) started as
// a child process and reaped, without a thread and without waiting for it.

#include <array>
#include <chrono>
#include <span>
#include <string_view>
#include <sys/types.h>

namespace platform {

class Opener {
public:
    // The opener a click starts at most once while an earlier one still runs
    // and was started less than this long ago: one browser start for a burst
    // of clicks, yet an opener that stays on as the browser itself does not
    // take the logo away for good.
    static constexpr std::chrono::milliseconds k_burst = std::chrono::seconds(10);
    // Openers that may run at once; a click with every place taken starts none.
    static constexpr std::size_t k_places = 4;

    // program: the opener's file name, looked up in PATH at each start.
    explicit Opener(const char* program, std::chrono::milliseconds burst = k_burst) noexcept;
    ~Opener();
    Opener(const Opener&) = delete;
    Opener& operator=(const Opener&) = delete;

    // Starts the opener with the address as its one argument, unless one
    // started by an earlier call still runs within the burst time. Nothing
    // is reported: an opener that cannot be found or started changes nothing.
    void open(std::string_view address) noexcept;

    // Readable once an opener started here has ended, for the event loop's
    // wait (then call reap); -1 while nothing was ever started.
    int wake_fd() const noexcept { return m_wake; }
    // Collects every opener that has ended, so that none is left a zombie.
    void reap() noexcept;
    // Openers started here that have not been reaped yet.
    std::size_t running() const noexcept;

private:
    struct Child {
        pid_t pid = 0; // 0: the place is free
        int pidfd = -1;
        std::chrono::steady_clock::time_point started;
    };
    void watch(Child& child) noexcept;

    const char* m_program;
    std::chrono::milliseconds m_burst;
    std::array<Child, k_places> m_children {};
    int m_wake = -1;
};

// Writes into found the path of the first file named program, executable by
// this process, in the absolute entries of path (a PATH value, may be null).
// Empty, ".", and relative entries are passed over: they name directories
// by where the program was started from. False when none holds it.
bool find_in_path(std::string_view program, const char* path, std::span<char> found) noexcept;

}
