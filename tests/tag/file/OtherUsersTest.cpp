// Who may save a file. A rewritten file belongs to whoever makes it, so a
// save is made by root, or by the file's owner where its group can be kept;
// anyone else is refused, whatever the folder or the mode allows, and the
// file stays exactly as it was.
#include "tag/ID3v2.h"

#include "AsUser.h"
#include "AclBytes.h"
#include "TagFixtures.h"

#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace fixtures;

namespace {

const std::string kOld = Tag(TextFrame("TIT2", "Old")) + Audio(3000);

// A folder under /tmp that every user may write, holding the file, as a
// shared music folder would.
class SharedFolder : public testing::Test {
protected:
    void SetUp() override
    {
        if (!CanActAsOthers())
            GTEST_SKIP() << "needs root, to act as other users (daemon, nobody)";
        ASSERT_EQ(::chmod(folder_.Path("").c_str(), 0777), 0);
        WriteFile(path_, kOld);
    }

    std::optional<bool> SaveAs(uid_t user, gid_t group, bool remove = false) const
    {
        const std::string path = path_;
        return AsUser(user, group, [path, remove] {
            TID3v2 tag;
            tag.SetTitle("New");
            return remove ? tag.RemoveTag(path) : tag.WriteTag(path);
        });
    }

    void ExpectUntouched(const struct stat& before) const
    {
        const struct stat after = StatOf(path_);
        EXPECT_EQ(ReadFile(path_), kOld);
        EXPECT_EQ(after.st_ino, before.st_ino) << "the file was replaced";
        EXPECT_EQ(after.st_uid, before.st_uid);
        EXPECT_EQ(after.st_gid, before.st_gid);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(FolderNames(folder_.Path("")), std::vector<std::string>{"a.mp3"});
    }

    TempFolder folder_;
    std::string path_ = folder_.Path("a.mp3");
};

TEST_F(SharedFolder, AnotherUsersFileIsRefusedWhatItsModeSays)
{
    struct Case {
        const char* name;
        uid_t owner;
        gid_t group;
        mode_t mode;
    };
    const Case cases[] = {
        {"root's file, readable by all", 0, 0, 0644},
        {"daemon's file, writable by all: the new file would be nobody's", kDaemon, kDaemonGroup, 0666},
        {"daemon's file, writable by nobody's group", kDaemon, kNogroup, 0664},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(path_, kOld);
        ASSERT_EQ(::chown(path_.c_str(), c.owner, c.group), 0);
        ASSERT_EQ(::chmod(path_.c_str(), c.mode), 0);
        const struct stat before = StatOf(path_);
        EXPECT_EQ(SaveAs(kNobody, kNogroup), false);
        ExpectUntouched(before);
        EXPECT_EQ(SaveAs(kNobody, kNogroup, true), false);
        ExpectUntouched(before);
    }
}

// daemon owns the file, but its group is one daemon is not in: the new file
// could only have daemon's own group, whose members would gain its rights.
TEST_F(SharedFolder, AGroupThatCannotBeKeptIsRefused)
{
    ASSERT_EQ(::chown(path_.c_str(), kDaemon, kNogroup), 0);
    ASSERT_EQ(::chmod(path_.c_str(), 0640), 0);
    const struct stat before = StatOf(path_);
    EXPECT_EQ(SaveAs(kDaemon, kDaemonGroup), false);
    ExpectUntouched(before);
}

// A label in the security namespace only root may set: the owner sees it
// but could not give it to the new file.
TEST_F(SharedFolder, AnAttributeTheOwnerCannotSetIsRefused)
{
    ASSERT_EQ(::chown(path_.c_str(), kDaemon, kDaemonGroup), 0);
    ASSERT_EQ(::chmod(path_.c_str(), 0644), 0);
    ASSERT_EQ(::setxattr(path_.c_str(), "security.lumbrel", "label", 5, 0), 0);
    const struct stat before = StatOf(path_);
    EXPECT_EQ(SaveAs(kDaemon, kDaemonGroup), false);
    ExpectUntouched(before);
    char label[5] = {};
    EXPECT_EQ(::getxattr(path_.c_str(), "security.lumbrel", label, sizeof label), 5);
}

// The owner saves an own read-only file: it keeps its owner, its group, its
// ACL and the attributes the owner can see; it stays read-only. A
// trusted attribute, which only root can see or set, is not the owner's to
// keep.
TEST_F(SharedFolder, TheOwnerSavesAnOwnReadOnlyFile)
{
    ASSERT_EQ(::chown(path_.c_str(), kDaemon, kDaemonGroup), 0);
    ASSERT_EQ(::chmod(path_.c_str(), 0444), 0);
    const std::string acl =
        Acl({{kAclUserObj, 4}, {kAclUser, 4, kNobody}, {kAclGroupObj, 4}, {kAclMask, 4}, {kAclOther, 4}});
    ASSERT_EQ(::setxattr(path_.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0), 0);
    ASSERT_EQ(::setxattr(path_.c_str(), "user.rating", "4", 1, 0), 0);
    ASSERT_EQ(::setxattr(path_.c_str(), "trusted.note", "root's", 6, 0), 0);

    EXPECT_EQ(SaveAs(kDaemon, kDaemonGroup), true);
    TID3v2 back;
    ASSERT_TRUE(back.ReadTag(path_));
    EXPECT_EQ(back.Title(), "New");
    const struct stat after = StatOf(path_);
    EXPECT_EQ(after.st_uid, kDaemon);
    EXPECT_EQ(after.st_gid, kDaemonGroup);
    EXPECT_EQ(after.st_mode & 07777, 0444u);
    std::string got(64, '\0');
    const ssize_t size = ::getxattr(path_.c_str(), "system.posix_acl_access", got.data(), got.size());
    EXPECT_EQ(got.substr(0, size < 0 ? 0 : static_cast<std::size_t>(size)), acl);
    char rating = 0;
    EXPECT_EQ(::getxattr(path_.c_str(), "user.rating", &rating, 1), 1);
    EXPECT_EQ(rating, '4');
    EXPECT_LT(::getxattr(path_.c_str(), "trusted.note", nullptr, 0), 0);
    EXPECT_EQ(FolderNames(folder_.Path("")), std::vector<std::string>{"a.mp3"});
}

}  // namespace
