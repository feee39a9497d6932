// Links on the path are followed where the kernel itself would follow them
// for this user, and nowhere else. With fs.protected_symlinks set, the
// kernel follows no link in a sticky folder that everyone may write, unless
// the link belongs to the user or to the folder's owner: such a link,
// planted by another user, must not get root to rewrite the file it names.
#include "tag/ID3v2.h"

#include "AsUser.h"
#include "Files.h"
#include "TagFixtures.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

using namespace fixtures;

namespace {

// This setting is global to the machine, not to the test process, so whatever a test writes here
// must be put back.
constexpr const char* kSetting = "/proc/sys/fs/protected_symlinks";

const std::string kOld = Tag(TextFrame("TIT2", "Secret")) + Audio(3000);

// Gives an empty string when the file cannot be opened or read, which SetUp takes to mean that the
// setting is not there.
std::string ReadSetting()
{
    std::ifstream in(kSetting);
    std::string value;
    in >> value;
    return value;
}

// The stream buffers the value, so a refused write may show only at the close; good() is therefore
// asked after it. Reading the value back then proves that the kernel took it.
bool WriteSetting(const std::string& value)
{
    std::ofstream out(kSetting);
    out << value << '\n';
    out.close();
    return out.good() && ReadSetting() == value;
}

// Remembers the setting before each test and restores it in TearDown, which runs even when a
// failed ASSERT leaves the test body early, with a case's value still set.
class ProtectedLinks : public testing::Test {
protected:
    void SetUp() override
    {
        saved_ = ReadSetting();
        // Writing the saved value back changes nothing but shows whether the setting can be
        // written. Clearing saved_ on a skip tells TearDown, which still runs then, that there is
        // nothing to restore.
        if (!CanActAsOthers() || saved_.empty() || !WriteSetting(saved_)) {
            saved_.clear();
            GTEST_SKIP() << "needs root, to own links as other users and to set fs.protected_symlinks";
        }
    }

    void TearDown() override
    {
        if (!saved_.empty()) {
            EXPECT_TRUE(WriteSetting(saved_)) << "fs.protected_symlinks could not be set back to " << saved_;
        }
    }

    std::string saved_;
};

struct LinkCase {
    const char* what;
    const char* protection;
    uid_t folderOwner;
    uid_t linkOwner;
    bool followed;
};

// The saves run as root, uid 0. The first two cases differ only in the setting. In the last, the
// link's owner is not root but matches the folder's owner, so the link is followed despite the
// protection.
constexpr LinkCase kCases[] = {
    {"another user's link, protected", "1", 0, kDaemon, false},
    {"another user's link, unprotected", "0", 0, kDaemon, true},
    {"the user's own link, protected", "1", 0, 0, true},
    {"the folder owner's link, protected", "1", kDaemon, kDaemon, true},
};

TEST_F(ProtectedLinks, TheSaveFollowsALinkWhereTheKernelDoes)
{
    for (const LinkCase& c : kCases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        const std::string secret = folder.Path("secret.mp3");
        const std::string sticky = folder.Path("sticky");
        const std::string link = sticky + "/x.mp3";
        WriteFile(secret, kOld);
        ASSERT_EQ(::chmod(secret.c_str(), 0600), 0);
        ASSERT_EQ(::mkdir(sticky.c_str(), 0777), 0);
        ASSERT_EQ(::chmod(sticky.c_str(), 01777), 0);
        ASSERT_EQ(::chown(sticky.c_str(), c.folderOwner, c.folderOwner), 0);
        ASSERT_EQ(::symlink(secret.c_str(), link.c_str()), 0);
        ASSERT_EQ(::lchown(link.c_str(), c.linkOwner, c.linkOwner), 0);
        ASSERT_TRUE(WriteSetting(c.protection));
        struct stat before {};
        ASSERT_EQ(::stat(secret.c_str(), &before), 0);

        TID3v2 reading;
        EXPECT_EQ(reading.ReadTag(link), c.followed);
        if (!c.followed) {
            EXPECT_EQ(reading.LastFailure().kind, ID3v2::FailureKind::kLinkRefused);
        }
        TID3v2 tag;
        tag.SetTitle("Planted");
        EXPECT_EQ(tag.WriteTag(link), c.followed);
        if (!c.followed) {
            EXPECT_EQ(tag.LastFailure().kind, ID3v2::FailureKind::kLinkRefused);
            EXPECT_EQ(tag.LastFailure().path, link);
        }
        ASSERT_TRUE(WriteSetting(saved_));

        struct stat link_stat {};
        ASSERT_EQ(::lstat(link.c_str(), &link_stat), 0);
        EXPECT_TRUE(S_ISLNK(link_stat.st_mode)) << "the link was replaced";
        EXPECT_EQ(FolderNames(sticky), std::vector<std::string>{"x.mp3"});
        EXPECT_EQ(FolderNames(folder.Path("")), (std::vector<std::string>{"secret.mp3", "sticky"}));
        TID3v2 back;
        ASSERT_TRUE(back.ReadTag(secret));
        EXPECT_EQ(back.Title(), c.followed ? "Planted" : "Secret");
        if (!c.followed) {
            struct stat after {};
            ASSERT_EQ(::stat(secret.c_str(), &after), 0);
            EXPECT_EQ(after.st_ino, before.st_ino) << "the file was replaced";
            EXPECT_TRUE(ReadFile(secret) == kOld);
        }
    }
}

}  // namespace

// A refusal on a path without a link is no link's: ".." behind a folder
// this user may not search resolves, as text, to a file the user may read.
TEST(LinkRefusal, IsNotGuessedWhereThePathHasNoLink)
{
    if (!CanActAsOthers())
        GTEST_SKIP() << "needs root, to read as another user";
    TempFolder folder;
    const std::string closed = folder.Path("closed");
    WriteFile(folder.Path("a.mp3"), kOld);
    ASSERT_EQ(::chmod(folder.Path("a.mp3").c_str(), 0644), 0);
    ASSERT_EQ(::chmod(folder.Path("").c_str(), 0755), 0);
    ASSERT_EQ(::mkdir(closed.c_str(), 0700), 0);
    const std::string path = closed + "/../a.mp3";
    const auto kind = AsUser(kNobody, kNogroup, [&path] {
        TID3v2 tag;
        return !tag.ReadTag(path) && tag.LastFailure().kind == ID3v2::FailureKind::kNoPermission;
    });
    ASSERT_TRUE(kind);
    EXPECT_TRUE(*kind) << "a path through a folder that may not be searched is no refused link";
}
