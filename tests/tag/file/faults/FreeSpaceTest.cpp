// A save needs room for a whole new file beside the old one. Where the file
// system has less left for the user, the save is refused before it makes
// anything; the holes of a sparse file are not counted, since they stay
// holes. Tried on a small ext4 image, with the fault shim's trace showing
// what the save did.
#include "tag/ID3v2.h"

#include "LoopImage.h"
#include "RewriteProcess.h"
#include "TagFixtures.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace fixtures;
using namespace faults;

namespace {

const std::string kOld = Tag(TextFrame("TIT2", "Old"), 100);

std::int64_t FreeBytes(const std::string& path)
{
    struct statvfs system {};
    ::statvfs(path.c_str(), &system);
    return static_cast<std::int64_t>(system.f_bavail) * static_cast<std::int64_t>(system.f_frsize);
}

// The free blocks that the file system keeps for root alone.
std::int64_t KeptForRoot(const std::string& path)
{
    struct statvfs system {};
    ::statvfs(path.c_str(), &system);
    return static_cast<std::int64_t>(system.f_bfree - system.f_bavail) * static_cast<std::int64_t>(system.f_frsize);
}

// Writes the file out, so that the free space no longer moves as it is.
void WriteOut(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::syncfs(fd), 0);
    ::close(fd);
}

bool MadeAnything(const RewriteResult& run)
{
    return std::any_of(run.trace.begin(), run.trace.end(), [](const TracedCall& c) {
        return c.call == "tmpfile" || c.call == "write" || c.call == "copy_file_range" || c.call == "splice";
    });
}

class FreeSpace : public testing::Test {
protected:
    void SetUp() override
    {
        if (!image_.Missing().empty())
            GTEST_SKIP() << image_.Missing();
        ASSERT_TRUE(image_.Mounted());
        ASSERT_EQ(::mkdir(folder_.c_str(), 0755), 0);
    }

    Ext4WholeSecondsImage image_;
    // A folder of its own, beside ext4's lost+found.
    std::string folder_ = image_.Path("music");
    std::string path_ = folder_ + "/a.mp3";
};

TEST_F(FreeSpace, AFileThatDoesNotFitTwiceIsRefusedAtOnce)
{
    // Room for the file once, not for a second copy beside it.
    const std::string old = kOld + Audio(static_cast<std::size_t>(FreeBytes(folder_) * 6 / 10));
    WriteFile(path_, old);
    WriteOut(path_);
    const std::int64_t left = FreeBytes(folder_);
    ASSERT_LT(left, static_cast<std::int64_t>(old.size()));
    ASSERT_GT(left, 0);

    const RewriteResult run = RunRewrite(path_, "New", {});
    EXPECT_EQ(run.status, 1);
    EXPECT_FALSE(MadeAnything(run)) << "the save began a new file it had no room for";
    EXPECT_TRUE(ReadFile(path_) == old);
    EXPECT_EQ(FolderNames(folder_), std::vector<std::string>{"a.mp3"});
    EXPECT_GE(FreeBytes(folder_), left) << "the save left something that takes room";
    TID3v2 tag;
    tag.SetTitle("New");
    EXPECT_FALSE(tag.WriteTag(path_));
    EXPECT_EQ(tag.LastFailure().kind, ID3v2::FailureKind::kNoRoom);
    EXPECT_TRUE(ReadFile(path_) == old);
    std::printf("%zu bytes to save with %lld bytes free: refused before anything was made\n", old.size(),
                static_cast<long long>(left));
}

// The blocks kept for root (5 % of an ext4 image, as mkfs leaves them) are
// no room for a save, whoever saves: a file that would fit only into them
// is refused before anything is made, by root too.
TEST_F(FreeSpace, TheBlocksKeptForRootAreNotCounted)
{
    const std::int64_t kept = KeptForRoot(folder_);
    ASSERT_GT(kept, 1 << 20) << "the image keeps too little for root";
    // Half of what the user has and a quarter of root's blocks: once it is
    // written, a copy fits beside it only into root's blocks.
    const std::string old = kOld + Audio(static_cast<std::size_t>((FreeBytes(folder_) + kept / 2) / 2));
    WriteFile(path_, old);
    WriteOut(path_);
    const std::int64_t left = FreeBytes(folder_);
    ASSERT_LT(left, static_cast<std::int64_t>(old.size()));
    ASSERT_GT(left + KeptForRoot(folder_), static_cast<std::int64_t>(old.size()) + (256 << 10));

    const RewriteResult run = RunRewrite(path_, "New", {});
    EXPECT_EQ(run.status, 1);
    EXPECT_FALSE(MadeAnything(run)) << "the save counted root's blocks as room";
    EXPECT_TRUE(ReadFile(path_) == old);
    EXPECT_EQ(FolderNames(folder_), std::vector<std::string>{"a.mp3"});
}

// A save killed on its way leaves its new file, which may take the room the
// next save needs: the next save removes it first, and fits.
TEST_F(FreeSpace, ALeftoverThatTakesTheRoomIsRemovedFirst)
{
    const std::string old = kOld + Audio(static_cast<std::size_t>(FreeBytes(folder_) * 4 / 10));
    WriteFile(path_, old);
    const std::string leftover = folder_ + "/.lumbrel-0123456789abcdef.tmp";
    WriteFile(leftover, Audio(old.size()));
    WriteOut(path_);
    ASSERT_LT(FreeBytes(folder_), static_cast<std::int64_t>(old.size())) << "the leftover must take the room";

    const RewriteResult run = RunRewrite(path_, "New", {});
    EXPECT_EQ(run.status, 0);
    TID3v2 back;
    ASSERT_TRUE(back.ReadTag(path_));
    EXPECT_EQ(back.Title(), "New");
    EXPECT_EQ(FolderNames(folder_), std::vector<std::string>{"a.mp3"});
}

TEST_F(FreeSpace, ASparseFileLongerThanTheFreeSpaceSaves)
{
    const std::string head = kOld + Audio(64 << 10);
    WriteFile(path_, head);
    // Eight times as long as the whole file system, nearly all of it hole.
    const off_t length = static_cast<off_t>(256) << 20;
    ASSERT_EQ(::truncate(path_.c_str(), length), 0);
    ASSERT_GT(length, FreeBytes(folder_));

    const RewriteResult run = RunRewrite(path_, "New", {});
    EXPECT_EQ(run.status, 0);
    TID3v2 back;
    ASSERT_TRUE(back.ReadTag(path_));
    EXPECT_EQ(back.Title(), "New");
    struct stat info {};
    ASSERT_EQ(::stat(path_.c_str(), &info), 0);
    EXPECT_EQ(info.st_size, length - static_cast<off_t>(kOld.size()) + back.Size());
    EXPECT_LT(info.st_blocks * 512, 1 << 20) << "the holes were filled in";
    EXPECT_EQ(FolderNames(folder_), std::vector<std::string>{"a.mp3"});
}

}  // namespace
