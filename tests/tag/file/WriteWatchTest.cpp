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

int LeaseSignal()
{
    return SIGRTMAX - 1;
}

std::atomic<int> programsSignals{0};
std::atomic<int> seenSignal{0};
std::atomic<int> seenCode{0};

void PlainHandler(int)
{
    programsSignals.fetch_add(1);
}

void InfoHandler(int, siginfo_t* info, void*)
{
    seenSignal.store(info->si_signo);
    seenCode.store(info->si_code);
    programsSignals.fetch_add(1);
}

// The two kinds of handler a program can have installed for the signals.
constexpr struct HandlerKind {
    const char* name;
    bool withInfo;
} kHandlerKinds[] = {{"a plain handler", false}, {"an SA_SIGINFO handler", true}};

// The program's handlers for SIGIO and the lease's signal, and a mask that
// blocks the lease's signal (and one other), as the watch finds them.
struct ProgramsHandlers {
    explicit ProgramsHandlers(const HandlerKind& kind)
    {
        struct sigaction own {};
        if (kind.withInfo) {
            own.sa_sigaction = InfoHandler;
            own.sa_flags = SA_SIGINFO;
        } else {
            own.sa_handler = PlainHandler;
        }
        sigemptyset(&own.sa_mask);
        for (const int signal : {SIGIO, LeaseSignal()})
            ::sigaction(signal, &own, &before[signal == SIGIO ? 0 : 1]);
        sigset_t blocked;
        sigemptyset(&blocked);
        sigaddset(&blocked, SIGUSR1);
        sigaddset(&blocked, LeaseSignal());
        ::pthread_sigmask(SIG_BLOCK, &blocked, &maskBefore);
        ::pthread_sigmask(SIG_SETMASK, nullptr, &mask);
    }
    ~ProgramsHandlers()
    {
        ::sigaction(SIGIO, &before[0], nullptr);
        ::sigaction(LeaseSignal(), &before[1], nullptr);
        ::pthread_sigmask(SIG_SETMASK, &maskBefore, nullptr);
    }
    ProgramsHandlers(const ProgramsHandlers&) = delete;
    ProgramsHandlers& operator=(const ProgramsHandlers&) = delete;

    struct sigaction before[2] {};
    sigset_t maskBefore {};
    sigset_t mask {};  // the one the watch finds
};

bool HandlerIsTheProgramsOwn(int signal, const HandlerKind& kind)
{
    struct sigaction now {};
    ::sigaction(signal, nullptr, &now);
    if (kind.withInfo)
        return (now.sa_flags & SA_SIGINFO) != 0 && now.sa_sigaction == InfoHandler;
    return (now.sa_flags & SA_SIGINFO) == 0 && now.sa_handler == PlainHandler;
}

// The program's handlers and mask, once a watch is over, are the ones it
// found.
void ExpectTheProgramsSignalsBack(const ProgramsHandlers& handlers, const HandlerKind& kind)
{
    EXPECT_TRUE(HandlerIsTheProgramsOwn(SIGIO, kind));
    EXPECT_TRUE(HandlerIsTheProgramsOwn(LeaseSignal(), kind));
    sigset_t after;
    ::pthread_sigmask(SIG_SETMASK, nullptr, &after);
    for (int signal = 1; signal <= SIGRTMAX; ++signal)
        EXPECT_EQ(sigismember(&after, signal), sigismember(&handlers.mask, signal)) << "signal " << signal;
}

TEST(WriteWatch, SeesAnOpenForWritingAndPutsTheProgramsSignalsBack)
{
    for (const HandlerKind& kind : kHandlerKinds) {
        SCOPED_TRACE(kind.name);
        TempFolder folder;
        const std::string path = folder.Path("a.mp3");
        WriteFile(path, Audio(1000));
        const ProgramsHandlers handlers(kind);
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
        ExpectTheProgramsSignalsBack(handlers, kind);
    }
}

// The program's own use of the same signal during a watch reaches the
// program's handler, of either kind and with what it is told, and breaks
// nothing; the signal, blocked before, is blocked again after.
TEST(WriteWatch, HandsTheProgramsOwnSignalOn)
{
    for (const HandlerKind& kind : kHandlerKinds) {
        SCOPED_TRACE(kind.name);
        TempFolder folder;
        const std::string path = folder.Path("a.mp3");
        WriteFile(path, Audio(1000));
        const ProgramsHandlers handlers(kind);
        const ID3v2::FileHandle file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
        {
            ID3v2::WriteWatch watch;
            ASSERT_TRUE(watch.Start(file.Get()));
            const int before = programsSignals.load();
            seenSignal.store(0);
            seenCode.store(0);
            ASSERT_EQ(::raise(LeaseSignal()), 0);
            EXPECT_EQ(programsSignals.load(), before + 1);
            if (kind.withInfo) {
                EXPECT_EQ(seenSignal.load(), LeaseSignal());
                EXPECT_EQ(seenCode.load(), SI_TKILL);
            }
            EXPECT_FALSE(watch.LeaseBroken());
            EXPECT_TRUE(watch.Quiet());
        }
        ExpectTheProgramsSignalsBack(handlers, kind);
    }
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
