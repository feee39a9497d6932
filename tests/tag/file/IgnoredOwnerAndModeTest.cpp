// A file system that accepts a change of owner or mode and ignores it, as
// bindfs does with --chown-ignore --chmod-ignore: the save must see that the
// new file did not get them, and refuse rather than hand the file to
// whoever saved it.
#include "tag/ID3v2.h"

#include "AsUser.h"
#include "BindfsFolder.h"
#include "FuseFolder.h"
#include "TagFixtures.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace fixtures;
using namespace std::string_literals;

namespace {

const std::string kOld = Tag(TextFrame("TIT2", "Old")) + Audio(5000);

class IgnoringFileSystem : public testing::Test {
protected:
    void SetUp() override
    {
        if (!bind_.Missing().empty())
            GTEST_SKIP() << bind_.Missing();
        ASSERT_TRUE(bind_.Mounted());
    }

    void TearDown() override { EXPECT_TRUE(bind_.Unmount()) << "could not unmount " << bind_.Path(""); }

    BindfsFolder bind_{{"--chown-ignore", "--chmod-ignore"}};
};

struct OwnerCase {
    const char* what;
    uid_t owner;
    gid_t group;
    mode_t mode;
    ID3v2::FailureKind why;  // kNone: saved
};

// The new file is made by root with mode 0600, and stays so.
constexpr OwnerCase kCases[] = {
    {"another user's file, whose owner would be lost", kDaemon, kDaemonGroup, 0600, ID3v2::FailureKind::kOwnerNotKept},
    {"another user's file, whose owner and mode would be lost", kDaemon, kDaemonGroup, 0640,
     ID3v2::FailureKind::kOwnerNotKept},
    {"root's file, whose group read bit would be lost", 0, 0, 0640, ID3v2::FailureKind::kModeNotKept},
    {"root's file whose owner and mode the new file has anyway", 0, 0, 0600, ID3v2::FailureKind::kNone},
};

TEST_F(IgnoringFileSystem, SavesOnlyWhereOwnerAndModeAreKept)
{
    int made = 0;
    for (const OwnerCase& c : kCases) {
        SCOPED_TRACE(c.what);
        // A fresh name for each: FUSE keeps a name's attributes for a while,
        // and would show the last case's mode for a new file under it.
        const std::string name = "a"s + std::to_string(++made) + ".mp3";
        const std::string inside = bind_.Beneath(name);
        WriteFile(inside, kOld);
        ASSERT_EQ(::chown(inside.c_str(), c.owner, c.group), 0);
        ASSERT_EQ(::chmod(inside.c_str(), c.mode), 0);
        struct stat before {};
        ASSERT_EQ(::stat(inside.c_str(), &before), 0);

        TID3v2 tag;
        tag.SetTitle("New");
        const bool saved = c.why == ID3v2::FailureKind::kNone;
        EXPECT_EQ(tag.WriteTag(bind_.Path(name)), saved);
        EXPECT_EQ(tag.LastFailure().kind, c.why);

        struct stat after {};
        ASSERT_EQ(::stat(inside.c_str(), &after), 0);
        EXPECT_EQ(after.st_uid, c.owner);
        EXPECT_EQ(after.st_gid, c.group);
        EXPECT_EQ(after.st_mode & 07777, c.mode);
        EXPECT_TRUE(FuseFolderHolds(bind_.Beneath(""), {name}));
        if (!saved) {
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
