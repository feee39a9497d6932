// What a save keeps of a file besides its bytes: its access control list
// entry for entry, its extended attributes in every namespace, its owner
// and group; and what the folder would give a new file is not added.
#include "tag/ID3v2.h"

#include "AsUser.h"
#include "AclBytes.h"
#include "TagFixtures.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace fixtures;
using namespace std::string_literals;

namespace {

// Each test makes a song file, gives it an ACL, extended attributes or an owner, has TID3v2
// rewrite it, and then compares what the file carries with what it carried before. The file's
// state is set and read back through plain system calls. Attribute tells an absent attribute from
// an empty one, and AttributeNames gives the whole sorted list, so losses and additions both show.
// Checks that need root are skipped or left out when the process cannot act as other users.
constexpr const char* kAccessAcl = "system.posix_acl_access";
constexpr const char* kDefaultAcl = "system.posix_acl_default";

// The result is empty when the attribute is missing or unreadable, while one that exists with no
// bytes gives an empty string. The "user.empty" case below rests on that difference.
std::optional<std::string> Attribute(const std::string& path, const char* name)
{
    // A buffer size of 0 only asks how long the value is. If the value grew before the second
    // call, that call fails and the result is empty.
    const ssize_t size = ::lgetxattr(path.c_str(), name, nullptr, 0);
    if (size < 0)
        return std::nullopt;
    std::string value(static_cast<std::size_t>(size), '\0');
    const ssize_t got = ::lgetxattr(path.c_str(), name, value.data(), value.size());
    if (got < 0)
        return std::nullopt;
    // The value may have shrunk between the two calls, so only the bytes really read are kept.
    value.resize(static_cast<std::size_t>(got));
    return value;
}

// Sorted, since file systems promise no order of names. A failed call gives an empty list, just as
// a file without attributes does.
std::vector<std::string> AttributeNames(const std::string& path)
{
    // Linux caps a file's list of names at 65536 bytes, so one buffer of that size does without
    // asking for the length first.
    std::string list(65536, '\0');
    const ssize_t got = ::llistxattr(path.c_str(), list.data(), list.size());
    std::vector<std::string> names;
    // The kernel returns the names end to end, each closed by a NUL. For "user.a" and "user.b" got
    // is 14: at goes 0, 7, 14 and the loop ends.
    for (std::size_t at = 0; got > 0 && at < static_cast<std::size_t>(got); at = list.find('\0', at) + 1)
        names.push_back(list.c_str() + at);
    std::sort(names.begin(), names.end());
    return names;
}

// The flags of 0 let the call create the attribute or replace it. It works on folders too, which
// is how a default ACL is set.
bool SetAttribute(const std::string& path, const char* name, const std::string& value)
{
    return ::setxattr(path.c_str(), name, value.data(), value.size(), 0) == 0;
}

bool SaveWithTitle(const std::string& path, const std::string& title)
{
    TID3v2 tag;
    tag.SetTitle(title);
    return tag.WriteTag(path);
}

const std::string kOld = Tag(TextFrame("TIT2", "Old")) + Audio(3000);

TEST(SaveKeeps, EveryEntryOfTheAccessControlList)
{
    // Grants entries to nobody and to daemon's group, which no case using this folder expects on
    // its file, so an inherited entry would show in the comparison.
    const std::string folderDefault =
        Acl({{kAclUserObj, 7}, {kAclUser, 7, kNobody}, {kAclGroupObj, 7}, {kAclGroup, 7, kDaemonGroup},
             {kAclMask, 7}, {kAclOther, 5}});
    struct Case {
        std::string name;
        mode_t mode;                       // set before the ACL
        std::optional<std::string> acl;    // the file's own, if any
        bool folderHasDefault;             // set after the file was made
        std::optional<std::string> after;  // the ACL the saved file has
        // Differs from mode where the ACL's mask differs from the old group bits: 0640 with a mask
        // of 6 becomes 0660.
        mode_t modeAfter;
    };
    const std::string extraUser =
        Acl({{kAclUserObj, 6}, {kAclUser, 6, kDaemon}, {kAclGroupObj, 4}, {kAclMask, 6}, {kAclOther, 0}});
    const std::string extraGroup =
        Acl({{kAclUserObj, 6}, {kAclGroupObj, 4}, {kAclGroup, 6, kDaemonGroup}, {kAclMask, 6}, {kAclOther, 0}});
    // The entry with no rights must survive as it is: without it nobody would be judged by the
    // entry for others, which grants 4.
    const std::string deniedUser =
        Acl({{kAclUserObj, 6}, {kAclUser, 0, kNobody}, {kAclGroupObj, 4}, {kAclMask, 4}, {kAclOther, 4}});
    // The mask cuts the named user's 7 down to 4 in effect, but the entry itself must still come
    // back as 7.
    const std::string narrowMask =
        Acl({{kAclUserObj, 6}, {kAclUser, 7, kDaemon}, {kAclGroupObj, 6}, {kAclMask, 4}, {kAclOther, 0}});
    const std::string readOnly =
        Acl({{kAclUserObj, 4}, {kAclUser, 4, kDaemon}, {kAclGroupObj, 4}, {kAclMask, 4}, {kAclOther, 0}});
    const Case cases[] = {
        // The mask, not the owning group, is what the mode's group bits
        // show: rewriting the file from the mode alone gives the owning
        // group write access.
        {"an extra user", 0640, extraUser, false, extraUser, 0660},
        {"an extra group", 0640, extraGroup, false, extraGroup, 0660},
        {"a denied user", 0644, deniedUser, false, deniedUser, 0644},
        {"a mask narrower than the entries", 0640, narrowMask, false, narrowMask, 0640},
        {"a read-only file stays so", 0440, readOnly, false, readOnly, 0440},
        {"no ACL, in a folder with a default ACL", 0640, std::nullopt, true, std::nullopt, 0640},
        {"an ACL of its own, in a folder with a default ACL", 0640, extraUser, true, extraUser, 0660},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const auto path = folder.Path("a.mp3");
        WriteFile(path, kOld);
        // The mode comes first because chmod on a file that has an ACL rewrites the mask.
        ASSERT_EQ(::chmod(path.c_str(), c.mode), 0);
        if (c.acl) {
            ASSERT_TRUE(SetAttribute(path, kAccessAcl, *c.acl));
        }
        // The default ACL is set only once the file exists. Set earlier, it would pass its entries
        // on to the file, and the case without an ACL would begin with one.
        if (c.folderHasDefault) {
            ASSERT_TRUE(SetAttribute(folder.Path(""), kDefaultAcl, folderDefault));
        }
        ASSERT_TRUE(SaveWithTitle(path, "New"));

        EXPECT_EQ(Attribute(path, kAccessAcl), c.after);
        EXPECT_EQ(ModeOf(path), c.modeAfter) << std::oct << ModeOf(path);
        TID3v2 back;
        ASSERT_TRUE(back.ReadTag(path));
        EXPECT_EQ(back.Title(), "New");
    }
}

// The user the ACL denies still cannot read the saved file.
TEST(SaveKeeps, ADeniedUserOutAfterTheSave)
{
    if (!CanActAsOthers())
        GTEST_SKIP() << "needs root, to try reading the file as another user";
    TempFolder folder;
    // Other users must be able to pass through the folder, or the access check would fail because
    // of the folder and say nothing about the ACL.
    ASSERT_EQ(::chmod(folder.Path("").c_str(), 0755), 0);
    const auto path = folder.Path("a.mp3");
    WriteFile(path, kOld);
    ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
    ASSERT_TRUE(SetAttribute(
        path, kAccessAcl,
        Acl({{kAclUserObj, 6}, {kAclUser, 0, kNobody}, {kAclGroupObj, 4}, {kAclMask, 4}, {kAclOther, 4}})));
    const auto canRead = [&path] {
        return AsUser(kNobody, kNogroup, [&path] { return ::access(path.c_str(), R_OK) == 0; });
    };
    const auto othersRead = [&path] {
        return AsUser(kDaemon, kDaemonGroup, [&path] { return ::access(path.c_str(), R_OK) == 0; });
    };
    // Shows before the save that the ACL tells the two users apart. AsUser's result is an
    // optional, and an empty one equals neither true nor false, so a missing answer fails these
    // checks too.
    ASSERT_EQ(canRead(), false);
    ASSERT_EQ(othersRead(), true);
    ASSERT_TRUE(SaveWithTitle(path, "New"));
    EXPECT_EQ(canRead(), false) << "the denied user can read the saved file";
    EXPECT_EQ(othersRead(), true);
}

TEST(SaveKeeps, EveryExtendedAttribute)
{
    struct Attr {
        const char* name;
        std::string value;
        // Linux lets only privileged processes write names under "trusted.", and by default those
        // under "security." as well.
        bool needsRoot;
    };
    // The first value has a NUL in its middle, so treating it as a C string would cut it to one
    // byte. The s suffix keeps all three.
    const Attr attributes[] = {
        {"user.rating", "\x05\x00\xff"s, false},
        {"user.xdg.origin.url", "https://example.org/song.mp3", false},
        {"user.xdg.tags", "favourite,summer", false},
        {"user.empty", "", false},
        {"user.large", std::string(3000, 'x'), false},
        {"trusted.lumbrel.note", "only root sees this", true},
        {"security.lumbrel", "a label", true},
    };
    TempFolder folder;
    const auto path = folder.Path("a.mp3");
    WriteFile(path, kOld);
    std::vector<const Attr*> set;
    for (const Attr& a : attributes) {
        if (a.needsRoot && !CanActAsOthers())
            continue;
        ASSERT_TRUE(SetAttribute(path, a.name, a.value)) << a.name;
        set.push_back(&a);
    }
    // Listed after the attributes are set, so anything the system itself put on the file counts on
    // both sides of the comparison.
    const auto names = AttributeNames(path);

    ASSERT_TRUE(SaveWithTitle(path, "New"));
    TID3v2 tag;
    // The attributes have to survive two changes of the file, first the save and then the removal
    // of the tag.
    ASSERT_TRUE(tag.RemoveTag(path));
    EXPECT_EQ(ReadFile(path), Audio(3000));
    for (const Attr* a : set)
        EXPECT_EQ(Attribute(path, a->name), a->value) << a->name;
    EXPECT_EQ(AttributeNames(path), names) << "attributes were added or lost";
}

TEST(SaveKeeps, TheOwnerAndGroupOfAnotherUsersFile)
{
    if (!CanActAsOthers())
        GTEST_SKIP() << "needs root, to save a file that belongs to another user";
    TempFolder folder;
    const auto path = folder.Path("a.mp3");
    WriteFile(path, kOld);
    // Daemon's user with a group other than daemon's own: keeping the user but taking that user's
    // usual group would be noticed.
    ASSERT_EQ(::chown(path.c_str(), kDaemon, kNogroup), 0);
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    ASSERT_TRUE(SaveWithTitle(path, "New"));
    const struct stat after = StatOf(path);
    EXPECT_EQ(after.st_uid, kDaemon);
    EXPECT_EQ(after.st_gid, kNogroup);
    EXPECT_EQ(after.st_mode & 07777, 0640u);
}

}  // namespace
