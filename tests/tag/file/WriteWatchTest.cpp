// The watch a save keeps on its file: a broken lease is seen, the signal it
// comes by is the watch's own while it works, and the program's handlers
// and signal mask are as they were once it is over.
#include "tag/file/FileHandle.h"
#include "tag/file/WriteWatch.h"

#include "TagFixtures.h"

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <string>

using namespace fixtures;

namespace {

std::atomic<int> programsSignals{0};

void ProgramsHandler(int)
{
    programsSignals.fetch_add(1);
}

struct ProgramsHandlers {
    ProgramsHandlers()
    {
        struct sigaction own {};
        own.sa_handler = ProgramsHandler;
        sigemptyset(&own.sa_mask);
        for (const int signal : {SIGIO, SIGRTMAX - 1})
            ::sigaction(signal, &own, &before[signal == SIGIO ? 0 : 1]);
        sigset_t usr1;
        sigemptyset(&usr1);
        sigaddset(&usr1, SIGUSR1);
        ::pthread_sigmask(SIG_BLOCK, &usr1, &maskBefore);
    }
    ~ProgramsHandlers()
    {
        ::sigaction(SIGIO, &before[0], nullptr);
        ::sigaction(SIGRTMAX - 1, &before[1], nullptr);
        ::pthread_sigmask(SIG_SETMASK, &maskBefore, nullptr);
    }
    struct sigaction before[2] {};
    sigset_t maskBefore {};
};

bool HandlerIsTheProgramsOwn(int signal)
{
    struct sigaction now {};
    ::sigaction(signal, nullptr, &now);
    return (now.sa_flags & SA_SIGINFO) == 0 && now.sa_handler == ProgramsHandler;
}

TEST(WriteWatch, SeesAnOpenForWritingAndPutsTheProgramsSignalsBack)
{
    TempFolder folder;
    const std::string path = folder.Path("a.mp3");
    WriteFile(path, Audio(1000));
    const ProgramsHandlers handlers;
    sigset_t mask;
    ::pthread_sigmask(SIG_SETMASK, nullptr, &mask);
    const ID3v2::FileHandle file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    const int signalsBefore = programsSignals.load();
    {
        ID3v2::WriteWatch watch;
        ASSERT_TRUE(watch.Start(file.Get()));
        if (!watch.HasLease())
            GTEST_SKIP() << "the kernel gives no lease here";
        EXPECT_TRUE(watch.Quiet());
        // A non-blocking open for writing breaks the lease and is refused
        // until it is let go, which the handler does at once.
        const int writer = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        EXPECT_TRUE(writer >= 0 || errno == EWOULDBLOCK);
        if (writer >= 0)
            ::close(writer);
        EXPECT_TRUE(watch.LeaseBroken());
        EXPECT_FALSE(watch.Quiet());
        const int again = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        EXPECT_GE(again, 0) << "the lease was not let go";
        ::close(again);
        watch.Stop();
        EXPECT_FALSE(watch.Quiet()) << "the break was forgotten once the watch ended";
    }
    EXPECT_EQ(programsSignals.load(), signalsBefore) << "a handler of the program's saw the lease's signal";
    EXPECT_TRUE(HandlerIsTheProgramsOwn(SIGIO));
    EXPECT_TRUE(HandlerIsTheProgramsOwn(SIGRTMAX - 1));
    sigset_t after;
    ::pthread_sigmask(SIG_SETMASK, nullptr, &after);
    for (int signal = 1; signal < SIGRTMAX; ++signal)
        EXPECT_EQ(sigismember(&after, signal), sigismember(&mask, signal)) << "signal " << signal;
}

// The program's own use of the same signal during a watch reaches the
// program's handler and breaks nothing.
TEST(WriteWatch, HandsTheProgramsOwnSignalOn)
{
    TempFolder folder;
    const std::string path = folder.Path("a.mp3");
    WriteFile(path, Audio(1000));
    const ProgramsHandlers handlers;
    const ID3v2::FileHandle file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    ID3v2::WriteWatch watch;
    ASSERT_TRUE(watch.Start(file.Get()));
    const int before = programsSignals.load();
    ASSERT_EQ(::raise(SIGRTMAX - 1), 0);
    EXPECT_EQ(programsSignals.load(), before + 1);
    EXPECT_FALSE(watch.LeaseBroken());
    EXPECT_TRUE(watch.Quiet());
}

TEST(WriteWatch, SeesAWriteAChangeOfModeARenameAndATruncation)
{
    const struct {
        const char* name;
        void (*change)(const std::string&);
    } cases[] = {
        {"a write", [](const std::string& path) { WriteFile(path, "theirs"); }},
        {"a change of mode", [](const std::string& path) { ASSERT_EQ(::chmod(path.c_str(), 0600), 0); }},
        {"a rename", [](const std::string& path) { ASSERT_EQ(::rename(path.c_str(), (path + ".b").c_str()), 0); }},
        {"a truncation by name", [](const std::string& path) { ASSERT_EQ(::truncate(path.c_str(), 10), 0); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const std::string path = folder.Path("a.mp3");
        WriteFile(path, Audio(1000));
        const ID3v2::FileHandle file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
        ID3v2::WriteWatch watch;
        ASSERT_TRUE(watch.Start(file.Get()));
        ASSERT_TRUE(watch.HasWatch());
        EXPECT_TRUE(watch.Quiet());
        c.change(path);
        EXPECT_FALSE(watch.Quiet());
        EXPECT_FALSE(watch.Quiet()) << "a change seen once was forgotten";
    }
}

}  // namespace
