// Behind a view stacked on another file system (bindfs through FUSE,
// overlayfs) another program writes the file in the folder beneath the
// view. The kernel's lease and watch on the view's file see nothing of it;
// the save's last look at the file by name, its size and times asked of
// the file system afresh, must. Each view is skipped, by name, where it
// cannot be mounted.
#include "BindfsFolder.h"
#include "FuseFolder.h"
#include "HeldSave.h"
#include "OverlayFolder.h"
#include "RewriteProcess.h"
#include "TagFixtures.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

using namespace fixtures;
using namespace faults;
using namespace std::string_literals;

namespace {

constexpr off_t kInTheAudio = (3 << 20) + 17;
const std::string kTheirs = "Theirs!!";

// A mounted view and the folder beneath it.
struct View {
    const char* name;
    std::unique_ptr<MountedFileSystem> mounted;
    std::function<std::string(const std::string&)> beneath;
};

struct ViewKind {
    const char* name;
    std::function<View()> mount;
};

const ViewKind kViews[] = {
    {"bindfs",
     [] {
         auto view = std::make_unique<BindfsFolder>(std::vector<std::string>{});
         const BindfsFolder* shown = view.get();
         return View{"bindfs", std::move(view), [shown](const std::string& name) { return shown->Beneath(name); }};
     }},
    {"overlayfs",
     [] {
         auto view = std::make_unique<OverlayFolder>();
         const OverlayFolder* shown = view.get();
         return View{"overlayfs", std::move(view),
                     [shown](const std::string& name) { return shown->Beneath(name); }};
     }},
};

// Runs body once on each view that can be mounted, and names those that
// cannot.
void OnEveryView(const std::function<void(const View&)>& body)
{
    std::string skipped;
    int mounted = 0;
    for (const ViewKind& kind : kViews) {
        SCOPED_TRACE(kind.name);
        const View view = kind.mount();
        if (!view.mounted->Missing().empty()) {
            skipped += std::string(skipped.empty() ? "" : "; ") + kind.name + ": " + view.mounted->Missing();
            continue;
        }
        ASSERT_TRUE(view.mounted->Mounted());
        ++mounted;
        body(view);
    }
    if (mounted == 0)
        GTEST_SKIP() << skipped;
    if (!skipped.empty())
        std::printf("skipped %s\n", skipped.c_str());
}

long long Now()
{
    struct timespec now {};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000000000LL + now.tv_nsec;
}

// When the save's very last look asked the file's size and times: the last
// statx before the rename; where there is none, the rename itself.
long long LastLookAt(const std::vector<TracedCall>& trace)
{
    long long at = 0;
    for (const TracedCall& c : trace) {
        if (c.call == "renameat")
            return at != 0 ? at : c.at;
        if (c.call == "statx")
            at = c.at;
    }
    return at;
}

struct Hold {
    const char* name;
    std::string rule;
};

// Two moments of the last look, counted in a dry save on the view: right
// after it opened the file afresh by name, and right after it read the
// file's start, which also has a FUSE view fetch the file's attributes.
std::vector<Hold> HoldsInTheLastLook(const View& view)
{
    const std::string dry = view.mounted->Path("dry.mp3");
    WriteFile(view.beneath("dry.mp3"), kOld + kAudio);
    const RewriteResult run = RunRewrite(dry, "New", {});
    EXPECT_EQ(run.status, 0) << "a save on the view failed";
    const auto at = [&run](const std::string& call) {
        return call + ":" + std::to_string(LastBeforeTheRename(run.trace, call)) + ":" + kHeldUntilLetGo;
    };
    return {{"after the fresh open", at("openat")}, {"after the read of the start", at("pread")}};
}

// Another program's writer beneath the view: made before the save, it
// writes their bytes when the save is held.
struct Writer {
    const char* name;
    // Made before the save; gives what writes later, kept until then.
    std::function<std::function<void()>(const std::string& beneath, std::string& expected)> before;
};

std::function<void()> WriteThrough(const std::string& path, off_t at, std::string& expected)
{
    expected.replace(static_cast<std::size_t>(at), kTheirs.size(), kTheirs);
    return [path, at] {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        EXPECT_EQ(::pwrite(fd, kTheirs.data(), kTheirs.size(), at), static_cast<ssize_t>(kTheirs.size()));
        ::close(fd);
    };
}

// A shared writable mapping of the whole file, its descriptor closed at
// once; written through at the place when the save is held. With synced,
// its page is made dirty and written back first, as a program that wrote
// it before and synced would leave it.
std::function<void()> MapAndWriteLater(const std::string& path, off_t at, bool synced, std::string& expected)
{
    const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    EXPECT_GE(fd, 0);
    const std::size_t length = expected.size();
    void* mapped = ::mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    ::close(fd);
    EXPECT_NE(mapped, MAP_FAILED);
    char* bytes = static_cast<char*>(mapped);
    if (synced) {
        bytes[at + 100] = 'x';
        expected[static_cast<std::size_t>(at) + 100] = 'x';
        EXPECT_EQ(::msync(mapped, length, MS_SYNC), 0);
    }
    expected.replace(static_cast<std::size_t>(at), kTheirs.size(), kTheirs);
    const std::shared_ptr<void> mapping(mapped, [length](void* m) { ::munmap(m, length); });
    return [mapping, at] { std::copy(kTheirs.begin(), kTheirs.end(), static_cast<char*>(mapping.get()) + at); };
}

const Writer kWriters[] = {
    {"a write through a descriptor opened then",
     [](const std::string& path, std::string& expected) { return WriteThrough(path, kInTheAudio, expected); }},
    {"a writer that opened the file before the save",
     [](const std::string& path, std::string& expected) -> std::function<void()> {
         const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
         EXPECT_GE(fd, 0);
         expected.replace(static_cast<std::size_t>(kInTheAudio), kTheirs.size(), kTheirs);
         const std::shared_ptr<int> held(new int(fd), [](int* f) {
             ::close(*f);
             delete f;
         });
         return [held] {
             EXPECT_EQ(::pwrite(*held, kTheirs.data(), kTheirs.size(), kInTheAudio),
                       static_cast<ssize_t>(kTheirs.size()));
         };
     }},
    {"a mapping made before the save, first written then",
     [](const std::string& path, std::string& expected) {
         return MapAndWriteLater(path, kInTheAudio, false, expected);
     }},
    {"a mapping written and synced before the save, written again then",
     [](const std::string& path, std::string& expected) {
         return MapAndWriteLater(path, kInTheAudio, true, expected);
     }},
};

// Behind a view the look by name is the save's last step: after it, up to
// the rename, nothing but the close of the file it opened afresh; the new
// file's own descriptor was closed (its duplicate taken) before it.
TEST(StackedView, TheLastLookIsTheLastStepBeforeTheRename)
{
    OnEveryView([](const View& view) {
        WriteFile(view.beneath("a.mp3"), kOld + kAudio);
        const RewriteResult run = RunRewrite(view.mounted->Path("a.mp3"), "New", {});
        ASSERT_EQ(run.status, 0);
        const auto rename = std::find_if(run.trace.begin(), run.trace.end(),
                                         [](const TracedCall& c) { return c.call == "renameat"; });
        ASSERT_NE(rename, run.trace.end());
        const auto look = std::find_if(std::make_reverse_iterator(rename), run.trace.rend(),
                                       [](const TracedCall& c) { return c.call == "statx"; });
        ASSERT_NE(look, run.trace.rend()) << "no look at the file's size and times before the rename";
        const auto duplicate = std::find_if(look, run.trace.rend(),
                                            [](const TracedCall& c) { return c.call == "fcntl_dup"; });
        EXPECT_NE(duplicate, run.trace.rend()) << "the new file's descriptor was not closed before the last look";
        std::vector<std::string> after;
        for (auto c = look.base(); c != rename; ++c)
            after.push_back(c->call);
        EXPECT_EQ(after, std::vector<std::string>{"close"}) << "calls between the last look and the rename";
    });
}

// Held in the last look, after every check of the content: the write lands
// beneath, its bytes in the audio, where the digest of the file's start
// does not reach. Only the size and times the file system tells now show
// it, not those the view kept from the read a moment before.
TEST(StackedView, AWriteBeneathDuringTheLastLookIsRefused)
{
    OnEveryView([](const View& view) {
        int made = 0;
        for (const Hold& hold : HoldsInTheLastLook(view)) {
            for (const Writer& writer : kWriters) {
                SCOPED_TRACE(std::string(hold.name) + ", " + writer.name);
                const std::string name = "a" + std::to_string(++made).append(".mp3");
                std::string expected = kOld + kAudio;
                WriteFile(view.beneath(name), expected);
                std::function<void()> write = writer.before(view.beneath(name), expected);
                RewriteProcess save(view.mounted->Path(name), "New", {hold.rule});
                ASSERT_TRUE(save.WaitUntilHeld());
                write();
                write = nullptr;
                const RewriteResult run = save.Wait();
                EXPECT_EQ(run.status, 1) << "the save gave true over a write beneath the view";
                EXPECT_EQ(run.reason, ID3v2::FailureKind::kChangedMeanwhile);
                EXPECT_TRUE(ReadFile(view.beneath(name)) == expected) << "the write beneath was lost";
                ::unlink(view.beneath(name).c_str());
            }
        }
        ::unlink(view.beneath("dry.mp3").c_str());
        EXPECT_TRUE(FuseFolderHolds(view.mounted->Path(""), {})) << "the save left a file beside the one it saved";
    });
}

// One open, write and close beneath the view at a random moment of a save
// through it, in rounds. A save that says true must hold that write, unless
// the write was done only after the save's last look had asked the file's
// size and times: that gap, up to the rename, is what no look can see, and
// its width is measured here.
TEST(StackedView, AWriteBeneathAtAnyMomentIsKeptUnlessItFollowsTheLastLook)
{
    constexpr int kRounds = 60;
    OnEveryView([](const View& view) {
        const std::string audio = Audio(1 << 20);
        const std::string old = kOld + audio;
        std::string theirs = old;
        const off_t at = static_cast<off_t>(kOld.size() + audio.size() / 2);
        theirs.replace(static_cast<std::size_t>(at), kTheirs.size(), kTheirs);
        const std::string path = view.mounted->Path("a.mp3");
        const std::string beneath = view.beneath("a.mp3");

        // How long a save takes, from the start of its process.
        WriteFile(beneath, old);
        const long long started = Now();
        ASSERT_EQ(RunRewrite(path, "New", {}).status, 0);
        const long long length = Now() - started;

        std::mt19937 random(20270105);
        std::uniform_int_distribution<long long> moment(0, length);
        int kept = 0;
        int saved = 0;
        int refused = 0;
        int inTheGap = 0;
        long long widest = 0;
        long long widths = 0;
        for (int round = 0; round < kRounds; ++round) {
            SCOPED_TRACE("round "s + std::to_string(round + 1));
            WriteFile(beneath, old);
            long long written = 0;
            std::thread writer([&] {
                std::this_thread::sleep_for(std::chrono::nanoseconds(moment(random)));
                const int fd = ::open(beneath.c_str(), O_WRONLY | O_CLOEXEC);
                if (fd < 0)
                    return;
                if (::pwrite(fd, kTheirs.data(), kTheirs.size(), at) == static_cast<ssize_t>(kTheirs.size()))
                    written = Now();
                ::close(fd);
            });
            const RewriteResult run = RunRewrite(path, "New", {});
            writer.join();
            ASSERT_NE(written, 0) << "the other program could not write";
            const std::string now = ReadFile(beneath);
            if (run.status == 1) {
                ++refused;
                EXPECT_EQ(run.reason, ID3v2::FailureKind::kChangedMeanwhile);
                EXPECT_TRUE(now == theirs) << "a refused save did not leave the other program's file";
                continue;
            }
            ASSERT_EQ(run.status, 0);
            const long long look = LastLookAt(run.trace);
            const auto rename = std::find_if(run.trace.begin(), run.trace.end(),
                                             [](const TracedCall& c) { return c.call == "renameat"; });
            ASSERT_NE(rename, run.trace.end());
            widest = std::max(widest, rename->at - look);
            widths += rename->at - look;
            ++saved;
            // Copied into the new file behind its tag, or written into the
            // new file itself, after the rename, at the place it wrote.
            const bool copied =
                now.size() >= audio.size() && now.substr(now.size() - audio.size()) == theirs.substr(kOld.size());
            if (copied || now.compare(static_cast<std::size_t>(at), kTheirs.size(), kTheirs) == 0) {
                ++kept;
                continue;
            }
            ++inTheGap;
            EXPECT_GT(written, look) << "a write done before the last look was lost, the save saying true";
        }
        std::printf("write beneath %s at a random moment, %d rounds: %d kept in the new file, %d refused, %d lost "
                    "(each after the last look, or the test fails); from the last look to the rename %.1f us on average, %.1f us at most\n",
                    view.name, kRounds, kept, refused, inTheGap, saved > 0 ? static_cast<double>(widths) / 1000.0 / saved : 0.0,
                    static_cast<double>(widest) / 1000.0);
    });
}

}  // namespace
