// The Linux opener of web addresses, started for real: stand-in openers in a
// directory of the test's own record each start, and each case runs in a
// process of its own so that limits and search paths stay there.

#include "platform/x11/x11_shell.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <fstream>
#include <poll.h>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace platform;
namespace fs = std::filesystem;

namespace {

constexpr const char* k_address = "http://www.kestrova.example/";

// Exit statuses of a case's process besides 0 (all well).
constexpr int k_cannot_limit = 77;
constexpr int k_left_running = 3;
constexpr int k_left_child = 4;

enum class Limit {
    None,
    NoProcessLeft, // not one more process or thread may be created
    OneProcessLeft, // room for the opener, and for nothing more
    NoMemoryLeft, // no address space is left to map
    LittleMemoryLeft, // room to start the opener, none for a thread's stack
};

struct OpenerCase {
    const char* name;
    const char* path; // the PATH the program runs with; "@" stands for the stand-ins' directory
    Limit limit;
    int clicks; // clicks 20 ms apart
    bool slow; // the stand-in runs for 2 s, so that every click comes while it runs
    int clicks_after_end; // clicks once every opener has ended
    const char* runs; // the stand-ins that ran, in order, by the directory they lie in
};

void PrintTo(const OpenerCase& c, std::ostream* out)
{
    *out << c.name;
}

// The directory the program is started from ("cwd") and its subdirectories
// "rel" and "cwd" each hold an xdg-open that must never run.
const OpenerCase k_cases[] = {
    { "AbsoluteEntry", "@/bin", Limit::None, 1, false, 0, "bin" },
    { "EmptyEntryFirst", ":@/bin", Limit::None, 1, false, 0, "bin" },
    { "DotEntryFirst", ".:@/bin", Limit::None, 1, false, 0, "bin" },
    { "RelativeEntryFirst", "rel:@/bin", Limit::None, 1, false, 0, "bin" },
    { "EmptyEntryLast", "@/empty:", Limit::None, 1, false, 0, "" },
    { "EmptyPath", "", Limit::None, 1, false, 0, "" },
    { "OnlyRelativeEntries", ".::rel:cwd", Limit::None, 1, false, 0, "" },
    { "LaterEntryWhenEarlierHasNoneToRun", "@/empty:@/not-executable:@/bin", Limit::None, 1, false, 0, "bin" },
    { "SpawnFails", "@/broken:@/bin", Limit::None, 3, false, 0, "" },
    { "NoProcessLeft", "@/bin", Limit::NoProcessLeft, 3, false, 0, "" },
    { "OneProcessLeft", "@/bin", Limit::OneProcessLeft, 3, true, 0, "bin" },
    { "NoMemoryLeft", "@/bin", Limit::NoMemoryLeft, 3, false, 0, "" },
    { "LittleMemoryLeft", "@/bin", Limit::LittleMemoryLeft, 3, true, 0, "bin" },
    { "BurstOfClicks", "@/bin", Limit::None, 25, true, 1, "bin bin" },
};

// A stand-in opener that writes its directory's name and its arguments to
// the record, then becomes a sleep of as many seconds as the file "slow"
// says, or stays while the file "hold" exists. It starts no process of its
// own before that, so that it runs where the program has room for one more.
void write_stand_in(const fs::path& file, const fs::path& root, const char* tag, fs::perms perms)
{
    const std::string slow = (root / "slow").string();
    const std::string hold = (root / "hold").string();
    std::ofstream out(file);
    out << "#!/bin/sh\n"
        << "printf '%s %s %s\\n' " << tag << " \"$#\" \"$1\" >>'" << (root / "record").string() << "'\n"
        << "if [ -e '" << slow << "' ]; then read seconds <'" << slow << "'; exec /bin/sleep \"$seconds\"; fi\n"
        << "while [ -e '" << hold << "' ]; do /bin/sleep 0.02; done\n";
    out.close();
    fs::permissions(file, perms);
}

class OpenerFixture {
public:
    OpenerFixture()
    {
        std::string pattern = (fs::temp_directory_path() / "lumetra-opener.XXXXXX").string();
        root = mkdtemp(pattern.data());
        // Readable by all: a case may drop to another user to reach its process limit.
        fs::permissions(root, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
        const auto executable = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec;
        for (const char* dir : { "bin", "empty", "not-executable", "broken", "cwd", "cwd/rel", "cwd/cwd" })
            fs::create_directories(root / dir);
        write_stand_in(root / "bin/xdg-open", root, "bin", executable);
        write_stand_in(root / "cwd/xdg-open", root, "cwd", executable);
        write_stand_in(root / "cwd/rel/xdg-open", root, "rel", executable);
        write_stand_in(root / "cwd/cwd/xdg-open", root, "cwd/cwd", executable);
        write_stand_in(root / "not-executable/xdg-open", root, "not-executable", fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
        std::ofstream(root / "broken/xdg-open") << "#!/nonexistent/interpreter\n";
        std::ofstream(root / "record").close();
        fs::permissions(root / "record", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::group_write | fs::perms::others_read | fs::perms::others_write);
        fs::permissions(root / "broken/xdg-open", executable);
    }
    ~OpenerFixture()
    {
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }

    std::string path_of(const char* pattern) const
    {
        std::string path;
        for (const char* c = pattern; *c; ++c)
            path += *c == '@' ? root.string() : std::string(1, *c);
        return path;
    }

    void hold() const { std::ofstream(root / "hold").put('\n'); }
    void make_slow() const { std::ofstream(root / "slow") << "2\n"; }
    void let_go() const { fs::remove(root / "hold"); }

    // The stand-ins that ran, by the directory they lie in, and each call's arguments.
    std::string runs(std::string* calls = nullptr) const
    {
        std::ifstream in(root / "record");
        std::string line, ran;
        while (std::getline(in, line)) {
            std::istringstream fields(line);
            std::string tag, rest;
            fields >> tag;
            std::getline(fields >> std::ws, rest);
            ran += (ran.empty() ? "" : " ") + tag;
            if (calls)
                *calls += rest + "\n";
        }
        return ran;
    }

    fs::path root;
};

// Waits for every opener started to end and reaps it, as the event loop does.
bool wait_until_all_ended(Opener& opener, std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (opener.running() > 0 && std::chrono::steady_clock::now() < deadline) {
        pollfd fd { opener.wake_fd(), POLLIN, 0 };
        poll(&fd, 1, 50);
        opener.reap();
    }
    return opener.running() == 0;
}

// Tasks (processes and threads) whose real user is uid, as the process limit counts them.
long tasks_of(uid_t uid)
{
    long count = 0;
    std::error_code error;
    for (const auto& process : fs::directory_iterator("/proc", error)) {
        // Only the processes' own directories, not "self" and "thread-self".
        const std::string name = process.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        std::ifstream status(process.path() / "status");
        std::string key;
        long real_uid = -1, threads = 0;
        while (status >> key) {
            if (key == "Uid:")
                status >> real_uid;
            else if (key == "Threads:")
                status >> threads;
            status.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
        }
        if (real_uid == static_cast<long>(uid))
            count += threads;
    }
    return count;
}

// Leaves room for as many more processes or threads as given.
bool limit_processes(long room)
{
    // The superuser is held to no process limit, and the count must not move
    // with other work of the same user: become a user that runs nothing else.
    constexpr uid_t k_unused_user = 64999;
    if (geteuid() != 0) {
        // Others of this user's processes come and go: only "none left" is exact.
        rlimit none { 0, 0 };
        return room == 0 && setrlimit(RLIMIT_NPROC, &none) == 0;
    }
    if (setgid(k_unused_user) != 0 || setuid(k_unused_user) != 0)
        return false;
    const rlim_t limit = static_cast<rlim_t>(room == 0 ? 0 : tasks_of(k_unused_user) + room);
    rlimit processes { limit, limit };
    return setrlimit(RLIMIT_NPROC, &processes) == 0;
}

// Leaves room for as many more bytes of address space as given.
bool limit_memory(rlim_t room, rlimit& before)
{
#ifdef __SANITIZE_ADDRESS__
    // The sanitizer's allocator ends the process when it cannot map memory.
    return false;
#endif
    // Memory freed here stays with the allocator, so the address copied at a
    // click can still be had; what must fail is the start itself.
    {
        std::vector<std::string> warm(8, std::string(64, ' '));
    }
    long pages = 0;
    if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld", &pages) != 1)
            pages = 0;
        std::fclose(statm);
    }
    if (pages <= 0 || getrlimit(RLIMIT_AS, &before) != 0)
        return false;
    rlimit tight { static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + room, before.rlim_max };
    return setrlimit(RLIMIT_AS, &tight) == 0;
}

bool set_limit(Limit limit, rlimit& memory_before)
{
    switch (limit) {
    case Limit::None:
        return true;
    case Limit::NoProcessLeft:
        return limit_processes(0);
    case Limit::OneProcessLeft:
        return limit_processes(1);
    case Limit::NoMemoryLeft:
        return limit_memory(0, memory_before);
    case Limit::LittleMemoryLeft:
        // A thread's stack takes 8 MiB; starting a process takes far less.
        return limit_memory(1 << 20, memory_before);
    }
    return false;
}

// The program's side of a case, in a process of its own; its exit status says how it went.
[[noreturn]] void run_case(const OpenerFixture& fixture, const OpenerCase& c)
{
    if (chdir((fixture.root / "cwd").c_str()) != 0 || setenv("PATH", fixture.path_of(c.path).c_str(), 1) != 0)
        _exit(k_cannot_limit);
    Opener opener("xdg-open");
    rlimit memory_before {};
    if (!set_limit(c.limit, memory_before))
        _exit(k_cannot_limit);
    for (int i = 0; i < c.clicks; ++i) {
        opener.open(k_address);
        usleep(20000);
    }
    if (c.limit == Limit::NoMemoryLeft || c.limit == Limit::LittleMemoryLeft)
        setrlimit(RLIMIT_AS, &memory_before);
    if (!wait_until_all_ended(opener, std::chrono::seconds(10)))
        _exit(k_left_running);
    for (int i = 0; i < c.clicks_after_end; ++i) {
        opener.open(k_address);
        if (!wait_until_all_ended(opener, std::chrono::seconds(10)))
            _exit(k_left_running);
    }
    // Every child was reaped: none is left, running or a zombie.
    if (waitpid(-1, nullptr, WNOHANG) != -1 || errno != ECHILD)
        _exit(k_left_child);
    _exit(0);
}

class OpenerCases : public ::testing::TestWithParam<OpenerCase> { };

TEST_P(OpenerCases, StartsOnlyAnAbsolutelyFoundOpenerAndNeverEndsTheProgram)
{
    const OpenerCase& c = GetParam();
    OpenerFixture fixture;
    if (c.slow)
        fixture.make_slow();
    std::fflush(nullptr);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0)
        run_case(fixture, c);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status)) << "the program ended by signal " << WTERMSIG(status);
    if (WEXITSTATUS(status) == k_cannot_limit)
        GTEST_SKIP() << "the limit could not be set here";
    EXPECT_NE(WEXITSTATUS(status), k_left_running) << "an opener was never reaped";
    EXPECT_NE(WEXITSTATUS(status), k_left_child) << "a child of the program was left behind";
    EXPECT_EQ(WEXITSTATUS(status), 0);

    std::string calls;
    EXPECT_EQ(fixture.runs(&calls), c.runs);
    // Each start hands over the address alone, as one argument.
    std::istringstream lines(calls);
    for (std::string line; std::getline(lines, line);)
        EXPECT_EQ(line, std::string("1 ") + k_address);
}

INSTANTIATE_TEST_SUITE_P(Opener, OpenerCases, ::testing::ValuesIn(k_cases),
    [](const ::testing::TestParamInfo<OpenerCase>& test) { return std::string(test.param.name); });

// The rest run in the test's own process, with the stand-ins first on PATH.
class OpenerInProcess : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* path = std::getenv("PATH");
        m_saved_path = path ? path : "";
        setenv("PATH", fixture.path_of("@/bin").c_str(), 1);
        fixture.hold();
    }
    void TearDown() override
    {
        fixture.let_go();
        setenv("PATH", m_saved_path.c_str(), 1);
    }

    static bool readable(int fd, int timeout_ms)
    {
        pollfd wake { fd, POLLIN, 0 };
        return poll(&wake, 1, timeout_ms) == 1;
    }

    OpenerFixture fixture;

private:
    std::string m_saved_path;
};

TEST_F(OpenerInProcess, WakesTheWaitOnlyOnceAnOpenerHasEnded)
{
    Opener opener("xdg-open");
    EXPECT_EQ(opener.wake_fd(), -1) << "nothing started: nothing for the event loop to wait on";
    opener.open(k_address);
    ASSERT_EQ(opener.running(), 1u);
    ASSERT_GE(opener.wake_fd(), 0);
    EXPECT_FALSE(readable(opener.wake_fd(), 100)) << "woke while the opener still runs";

    fixture.let_go();
    ASSERT_TRUE(readable(opener.wake_fd(), 10000)) << "the opener's end did not wake the wait";
    opener.reap();
    EXPECT_EQ(opener.running(), 0u);
    // Reaped: an idle event loop must not wake again for it.
    EXPECT_FALSE(readable(opener.wake_fd(), 0));
    EXPECT_EQ(fixture.runs(), "bin");
}

TEST_F(OpenerInProcess, AClickAfterTheBurstTimeStartsAnotherWhileTheFirstStillRuns)
{
    Opener opener("xdg-open", std::chrono::milliseconds(200));
    opener.open(k_address);
    opener.open(k_address);
    EXPECT_EQ(opener.running(), 1u) << "a click within the burst time";
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    opener.open(k_address);
    EXPECT_EQ(opener.running(), 2u) << "a click after the burst time";
    opener.open(k_address);
    EXPECT_EQ(opener.running(), 2u) << "a click within the burst time of the second";

    fixture.let_go();
    EXPECT_TRUE(wait_until_all_ended(opener, std::chrono::seconds(10)));
    EXPECT_EQ(fixture.runs(), "bin bin");
}

TEST_F(OpenerInProcess, StartsNoneWhileEveryPlaceIsTaken)
{
    Opener opener("xdg-open", std::chrono::milliseconds(0));
    for (std::size_t i = 0; i < Opener::k_places + 3; ++i)
        opener.open(k_address);
    EXPECT_EQ(opener.running(), Opener::k_places);

    fixture.let_go();
    EXPECT_TRUE(wait_until_all_ended(opener, std::chrono::seconds(10)));
    opener.open(k_address);
    EXPECT_EQ(opener.running(), 1u) << "places free again once the openers have ended";
    EXPECT_TRUE(wait_until_all_ended(opener, std::chrono::seconds(10)));
}

}
