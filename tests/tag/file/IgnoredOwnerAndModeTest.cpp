// A file system that accepts a change of owner or mode and ignores it, as
// bindfs does with --chown-ignore --chmod-ignore: the save must see that the
// new file did not get them, and refuse rather than hand the file to
// whoever saved it.
#include "tag/ID3v2.h"

#include "ChildProcess.h"
#include "AsUser.h"
#include "FuseFolder.h"
#include "TagFixtures.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

using namespace fixtures;

namespace {

const std::string kOld = Tag(TextFrame("TIT2", "Old")) + Audio(5000);

class IgnoringFileSystem : public testing::Test {
protected:
    void SetUp() override
    {
        const auto bindfs = FindProgram("bindfs");
        fusermount_ = FindProgram("fusermount").value_or("");
        if (::geteuid() != 0 || ::access("/dev/fuse", R_OK | W_OK) != 0 || !bindfs || fusermount_.empty())
            GTEST_SKIP() << "needs root, /dev/fuse, bindfs and fusermount on PATH, to mount a folder whose owners "
                            "and modes cannot change";
        ASSERT_EQ(::mkdir(real_.c_str(), 0755), 0);
        ASSERT_EQ(::mkdir(mount_.c_str(), 0755), 0);
        ASSERT_EQ(fixtures::Run({*bindfs, "--chown-ignore", "--chmod-ignore", real_, mount_}).exitCode, 0);
        mounted_ = true;
    }

    void TearDown() override
    {
        for (int attempt = 0; mounted_ && attempt < 50; ++attempt) {
            mounted_ = fixtures::Run({fusermount_, "-u", mount_}).exitCode != 0;
            if (mounted_)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        EXPECT_FALSE(mounted_) << "could not unmount " << mount_;
    }

    TempFolder folder_;
    std::string real_ = folder_.Path("real");
    std::string mount_ = folder_.Path("mnt");
    std::string fusermount_;
    bool mounted_ = false;
};

struct OwnerCase {
    const char* what;
    uid_t owner;
    gid_t group;
    mode_t mode;
    bool saved;
};

// The new file is made by root with mode 0600, and stays so.
constexpr OwnerCase kCases[] = {
    {"another user's file, whose owner would be lost", kDaemon, kDaemonGroup, 0600, false},
    {"another user's file, whose owner and mode would be lost", kDaemon, kDaemonGroup, 0640, false},
    {"root's file, whose group read bit would be lost", 0, 0, 0640, false},
    {"root's file whose owner and mode the new file has anyway", 0, 0, 0600, true},
};

TEST_F(IgnoringFileSystem, SavesOnlyWhereOwnerAndModeAreKept)
{
    for (const OwnerCase& c : kCases) {
        SCOPED_TRACE(c.what);
        const std::string inside = real_ + "/a.mp3";
        WriteFile(inside, kOld);
        ASSERT_EQ(::chown(inside.c_str(), c.owner, c.group), 0);
        ASSERT_EQ(::chmod(inside.c_str(), c.mode), 0);
        struct stat before {};
        ASSERT_EQ(::stat(inside.c_str(), &before), 0);

        TID3v2 tag;
        tag.SetTitle("New");
        EXPECT_EQ(tag.WriteTag(mount_ + "/a.mp3"), c.saved);

        struct stat after {};
        ASSERT_EQ(::stat(inside.c_str(), &after), 0);
        EXPECT_EQ(after.st_uid, c.owner);
        EXPECT_EQ(after.st_gid, c.group);
        EXPECT_EQ(after.st_mode & 07777, c.mode);
        EXPECT_TRUE(FuseFolderHolds(real_, {"a.mp3"}));
        if (!c.saved) {
            EXPECT_EQ(after.st_ino, before.st_ino) << "the file was replaced";
            EXPECT_TRUE(ReadFile(inside) == kOld);
        } else {
            TID3v2 back;
            EXPECT_TRUE(back.ReadTag(inside));
            EXPECT_EQ(back.Title(), "New");
        }
        ASSERT_EQ(::unlink(inside.c_str()), 0);
    }
}

}  // namespace
