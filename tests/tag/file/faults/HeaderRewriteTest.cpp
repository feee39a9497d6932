// Another program rewrites the file's start while a save runs, on ext4 of
// whole-second times, where its write leaves the size and times as they
// were: the save is held by the fault shim right after its compare, as it
// names its new file, and the write lands then. The save looks at the
// file's start again by name right before the rename, and refuses.
#include "BindfsFolder.h"
#include "FreshSecond.h"
#include "LoopImage.h"
#include "RewriteProcess.h"
#include "HeldSave.h"
#include "TagFixtures.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace fixtures;
using namespace faults;

namespace {

const std::string kTagged = kOld + kAudio;
// Half way through another program's rewrite, its header not yet written
// back: the save takes the file for untagged.
const std::string kZeroed = std::string(10, '\0') + kTagged.substr(10);

struct Case {
    const char* name;
    std::string before;  // what the save begins from
    std::string after;   // what the other program leaves
    bool whole = false;  // cut to nothing and written again, or 40 bytes in place
};

TEST(HeaderRewrite, AStartRewrittenAfterTheCompareIsRefused)
{
    const Ext4WholeSecondsImage image;
    if (!image.Missing().empty())
        GTEST_SKIP() << image.Missing();
    ASSERT_TRUE(image.Mounted());
    // The same tag, one byte of its title changed.
    std::string retitled = kTagged;
    retitled[21] = 'X';
    const Case cases[] = {
        {"a tag that appears", kZeroed, kTagged},
        {"a tag that vanishes", kTagged, kZeroed},
        {"a tag changed in place", kTagged, retitled},
        {"the file cut to nothing and written again, its tag changed", kTagged, retitled, true},
    };
    SecondBoundCases tries;
    int made = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tries.Try(c.name, [&](int run) {
            SCOPED_TRACE("run " + std::to_string(run + 1));
            const std::string folder = image.Path("music" + std::to_string(++made));
            if (::mkdir(folder.c_str(), 0755) != 0) {
                ADD_FAILURE() << "cannot make " << folder;
                return false;
            }
            const std::string path = folder + "/a.mp3";
            WaitForAFreshSecond();
            WriteFile(path, c.before);
            struct stat before {};
            EXPECT_EQ(::stat(path.c_str(), &before), 0);

            // The new file is named (linkat) after the compare, just before
            // the last look.
            // No lease or watch, as where the kernel gives neither (behind a
            // FUSE view rewritten underneath, say): the look alone must see it.
            RewriteProcess save(path, "New", {Without("linkat:1:" + kHeldUntilLetGo)});
            EXPECT_TRUE(save.WaitUntilHeld()) << "the save ended before it named its new file";
            const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | (c.whole ? O_TRUNC : 0));
            EXPECT_GE(fd, 0);
            const std::size_t size = c.whole ? c.after.size() : 40;
            EXPECT_EQ(::pwrite(fd, c.after.data(), size, 0), static_cast<ssize_t>(size));
            ::close(fd);
            struct stat after {};
            EXPECT_EQ(::stat(path.c_str(), &after), 0);
            // Where the second moved before the write, the times show it.
            const bool timesHeld =
                after.st_mtim.tv_sec == before.st_mtim.tv_sec && after.st_ctim.tv_sec == before.st_ctim.tv_sec;
            const RewriteResult result = save.Wait();
            EXPECT_EQ(result.status, 1) << "the save gave true over the other program's header";
            EXPECT_TRUE(ReadFile(path) == c.after) << "the other program's header was lost";
            EXPECT_EQ(FolderNames(folder), std::vector<std::string>{"a.mp3"});
            ::unlink(path.c_str());
            ::rmdir(folder.c_str());
            return timesHeld;
        });
    }
}

// Behind a FUSE view (bindfs) another program rewrites the file in the
// folder beneath, with its tag changed, in the last look itself, right
// after the file was opened afresh by name: the kernel's lease and watch
// on the FUSE file see nothing of a write made beneath it. The save's
// fresh look at the file's start does.
TEST(HeaderRewrite, AStartRewrittenBeneathAFuseViewIsRefused)
{
    const BindfsFolder view({});
    if (!view.Missing().empty())
        GTEST_SKIP() << view.Missing();
    ASSERT_TRUE(view.Mounted());
    std::string retitled = kTagged;
    retitled[21] = 'X';
    // That open is the save's last openat before its rename: counted in a
    // save of the same file.
    WriteFile(view.Beneath("dry.mp3"), kTagged);
    const RewriteResult dry = RunRewrite(view.Path("dry.mp3"), "New", {});
    ASSERT_EQ(dry.status, 0);
    WriteFile(view.Beneath("a.mp3"), kTagged);
    RewriteProcess save(view.Path("a.mp3"), "New",
                        {"openat:" + std::to_string(LastBeforeTheRename(dry.trace, "openat")) + ":" + kHeldUntilLetGo});
    ASSERT_TRUE(save.WaitUntilHeld());
    const int fd = ::open(view.Beneath("a.mp3").c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::pwrite(fd, retitled.data(), 40, 0), 40);
    ::close(fd);
    const RewriteResult run = save.Wait();
    EXPECT_EQ(run.status, 1) << "the save gave true over a tag rewritten beneath the view";
    EXPECT_TRUE(ReadFile(view.Beneath("a.mp3")) == retitled) << "the other program's tag was lost";
}

// A header rewritten between the save's read of it and its digest of the
// file's start: the digest is of the new bytes, but the save would go on
// from the old header; it must refuse. No lease or watch, as where the
// kernel gives neither.
TEST(HeaderRewrite, AHeaderRewrittenBetweenItsReadAndTheDigestIsRefused)
{
    const Ext4WholeSecondsImage image;
    if (!image.Missing().empty())
        GTEST_SKIP() << image.Missing();
    ASSERT_TRUE(image.Mounted());
    const std::string folder = image.Path("music");
    ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
    const std::string path = folder + "/a.mp3";
    WaitForAFreshSecond();
    WriteFile(path, kZeroed);
    RewriteProcess save(path, "New", {Without("pread:1:" + kHeldUntilLetGo)});
    ASSERT_TRUE(save.WaitUntilHeld());
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::pwrite(fd, kTagged.data(), 40, 0), 40);
    ::close(fd);
    const RewriteResult run = save.Wait();
    EXPECT_EQ(run.status, 1) << "the save gave true over the other program's header";
    EXPECT_EQ(run.reason, ID3v2::FailureKind::kChangedMeanwhile);
    EXPECT_TRUE(ReadFile(path) == kTagged) << "the other program's header was lost";
}

}  // namespace
