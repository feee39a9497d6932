// Every false of ReadTag, WriteTag and RemoveTag comes with the reason the
// failing step saw, and names the file concerned. The reasons that need a
// file system of their own (a full drive, an append-only folder, one that
// ignores owners), a lock held elsewhere or a protected link are checked in
// the tests of those refusals.
#include "tag/ID3v2.h"

#include "AsUser.h"
#include "ChildProcess.h"
#include "LockHolder.h"
#include "TagFixtures.h"

#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <ostream>
#include <string>

using namespace fixtures;
using ID3v2::FailureKind;

namespace {

const std::string kTagged = Tag(TextFrame("TIT2", "Old")) + Audio(2000);

enum class Call { kRead, kWrite, kRemove };

// What stands under the name when the call is made.
enum class Setup {
    kNothing,
    kFolder,
    kPipe,
    kEmpty,
    kFiveBytes,
    kUntagged,
    kRootsPrivate,       // root's, mode 0600
    kRootsReadable,      // root's, mode 0644
    kRootsWritable,      // root's, mode 0666, in a folder everyone may write
    kDaemonsInRootGroup, // the daemon user's, group root, mode 0666
};

// The user the test runs as, whoever that is.
constexpr uid_t kItself = static_cast<uid_t>(-1);

struct ReasonCase {
    const char* what;
    Setup setup;
    Call call;
    uid_t user;  // kItself, or another user, which takes root to act as
    FailureKind why;
};

constexpr ReasonCase kCases[] = {
    {"read, no such file", Setup::kNothing, Call::kRead, kItself, FailureKind::kNoSuchFile},
    {"save, no such file", Setup::kNothing, Call::kWrite, kItself, FailureKind::kNoSuchFile},
    {"remove, no such file", Setup::kNothing, Call::kRemove, kItself, FailureKind::kNoSuchFile},
    {"read, a folder", Setup::kFolder, Call::kRead, kItself, FailureKind::kNotRegularFile},
    {"save, a folder", Setup::kFolder, Call::kWrite, kItself, FailureKind::kNotRegularFile},
    {"read, a pipe", Setup::kPipe, Call::kRead, kItself, FailureKind::kNotRegularFile},
    {"save, a pipe", Setup::kPipe, Call::kWrite, kItself, FailureKind::kNotRegularFile},
    {"read, an empty file", Setup::kEmpty, Call::kRead, kItself, FailureKind::kTooShort},
    {"read, five bytes", Setup::kFiveBytes, Call::kRead, kItself, FailureKind::kTooShort},
    {"save, five bytes", Setup::kFiveBytes, Call::kWrite, kItself, FailureKind::kTooShort},
    {"remove, five bytes", Setup::kFiveBytes, Call::kRemove, kItself, FailureKind::kTooShort},
    {"remove, no tag", Setup::kUntagged, Call::kRemove, kItself, FailureKind::kNothingToRemove},
    {"read, another user's private file", Setup::kRootsPrivate, Call::kRead, kNobody, FailureKind::kNoPermission},
    {"save, another user's file that is not writable", Setup::kRootsReadable, Call::kWrite, kNobody,
     FailureKind::kNoPermission},
    {"save, another user's file that is writable", Setup::kRootsWritable, Call::kWrite, kNobody,
     FailureKind::kOwnerNotKept},
    {"save, an own file in a group the owner is not in", Setup::kDaemonsInRootGroup, Call::kWrite, kDaemon,
     FailureKind::kGroupNotKept},
};

bool MakeSetup(Setup setup, const TempFolder& folder, const std::string& path)
{
    const auto give = [&path](uid_t owner, gid_t group, mode_t mode) {
        WriteFile(path, kTagged);
        return ::chown(path.c_str(), owner, group) == 0 && ::chmod(path.c_str(), mode) == 0;
    };
    switch (setup) {
    case Setup::kNothing:
        return true;
    case Setup::kFolder:
        return ::mkdir(path.c_str(), 0755) == 0;
    case Setup::kPipe:
        return ::mkfifo(path.c_str(), 0644) == 0;
    case Setup::kEmpty:
        WriteFile(path, "");
        return true;
    case Setup::kFiveBytes:
        WriteFile(path, "ID3\x03");
        return true;
    case Setup::kUntagged:
        WriteFile(path, Audio(2000));
        return true;
    case Setup::kRootsPrivate:
        return give(0, 0, 0600);
    case Setup::kRootsReadable:
        return give(0, 0, 0644);
    case Setup::kRootsWritable:
        return give(0, 0, 0666) && ::chmod(folder.Path("").c_str(), 0777) == 0;
    case Setup::kDaemonsInRootGroup:
        return give(kDaemon, 0, 0666) && ::chmod(folder.Path("").c_str(), 0777) == 0;
    }
    return false;
}

// The kind and path of the call's failure; none when it gave true.
struct Seen {
    bool result = false;
    FailureKind kind = FailureKind::kNone;
    std::string path;
};

Seen CallAndSee(Call call, const std::string& path)
{
    TID3v2 tag;
    tag.SetTitle("New");
    Seen seen;
    seen.result = call == Call::kRead ? tag.ReadTag(path) : call == Call::kWrite ? tag.WriteTag(path) : tag.RemoveTag(path);
    seen.kind = tag.LastFailure().kind;
    seen.path = tag.LastFailure().path;
    return seen;
}

// One test for each case, named by it, so that a case that cannot run here
// is skipped alone and by its name.
class EachFalse : public testing::TestWithParam<ReasonCase> {};

void PrintTo(const ReasonCase& c, std::ostream* out)
{
    *out << c.what;
}

std::string CaseName(const testing::TestParamInfo<ReasonCase>& info)
{
    std::string name;
    for (const char* c = info.param.what; *c != '\0'; ++c)
        if (std::isalnum(static_cast<unsigned char>(*c)))
            name += *c;
        else if (!name.empty() && name.back() != '_')
            name += '_';
    return name;
}

TEST_P(EachFalse, ComesWithTheReasonItsStepSaw)
{
    const ReasonCase& c = GetParam();
    if (c.user != kItself && !CanActAsOthers())
        GTEST_SKIP() << c.what << ": needs root, to act as another user";
    TempFolder folder;
    const std::string path = folder.Path("a.mp3");
    ASSERT_TRUE(MakeSetup(c.setup, folder, path));
    if (c.user == kItself) {
        const Seen seen = CallAndSee(c.call, path);
        EXPECT_FALSE(seen.result);
        EXPECT_EQ(seen.kind, c.why);
        EXPECT_EQ(seen.path, path);
    } else {
        const gid_t group = c.user == kDaemon ? kDaemonGroup : kNogroup;
        const auto matched = AsUser(c.user, group, [&] {
            const Seen seen = CallAndSee(c.call, path);
            return !seen.result && seen.kind == c.why && seen.path == path;
        });
        EXPECT_EQ(matched, std::optional(true));
    }
    if (c.setup == Setup::kRootsWritable || c.setup == Setup::kDaemonsInRootGroup || c.setup == Setup::kRootsReadable) {
        EXPECT_TRUE(ReadFile(path) == kTagged);
    }
}

INSTANTIATE_TEST_SUITE_P(FailureReasons, EachFalse, testing::ValuesIn(kCases), CaseName);

TEST(FailureReasons, AnExclusiveLockElsewhereRefusesTheReading)
{
    TempFolder folder;
    const std::string path = folder.Path("a.mp3");
    WriteFile(path, kTagged);
    const LockHolder holder(path, false, [](int fd) { return ::flock(fd, LOCK_EX | LOCK_NB) == 0; });
    ASSERT_TRUE(holder.Holding());
    const Seen seen = CallAndSee(Call::kRead, path);
    EXPECT_FALSE(seen.result);
    EXPECT_EQ(seen.kind, FailureKind::kLocked);
}

TEST(FailureReasons, ACallThatSucceedsClearsTheLastReason)
{
    TempFolder folder;
    const std::string path = folder.Path("a.mp3");
    TID3v2 tag;
    EXPECT_FALSE(tag.RemoveTag(path));
    EXPECT_EQ(tag.LastFailure().kind, FailureKind::kNoSuchFile);
    WriteFile(path, kTagged);
    EXPECT_TRUE(tag.ReadTag(path));
    EXPECT_EQ(tag.LastFailure().kind, FailureKind::kNone);
    EXPECT_FALSE(tag.RemoveTag(folder.Path("b.mp3")));
    EXPECT_TRUE(tag.WriteTag(path));
    EXPECT_EQ(tag.LastFailure().kind, FailureKind::kNone);
    EXPECT_FALSE(tag.ReadTag(folder.Path("b.mp3")));
    EXPECT_TRUE(tag.RemoveTag(path));
    EXPECT_FALSE(tag.LastFailure().Failed());
}

}  // namespace

// A drive mounted read-only (a write-protected card, a stick the system
// would not write) is told as such, not as a refusal of the system.
TEST(FailureReasons, AReadOnlyDriveIsToldAsSuch)
{
    if (!CanActAsOthers())
        GTEST_SKIP() << "needs root, to mount a folder read-only";
    TempFolder folder;
    const std::string inside = folder.Path("inside");
    const std::string mounted = folder.Path("mounted");
    ASSERT_EQ(::mkdir(inside.c_str(), 0755), 0);
    ASSERT_EQ(::mkdir(mounted.c_str(), 0755), 0);
    WriteFile(inside + "/a.mp3", Tag(TextFrame("TIT2", "Old")) + Audio(2000));
    ASSERT_EQ(fixtures::Run({"mount", "--bind", inside, mounted}).exitCode, 0);
    const bool readOnly = fixtures::Run({"mount", "-o", "remount,ro,bind", mounted}).exitCode == 0;
    TID3v2 tag;
    tag.SetTitle("New");
    const bool saved = readOnly && tag.WriteTag(mounted + "/a.mp3");
    const ID3v2::FailureKind kind = tag.LastFailure().kind;
    EXPECT_EQ(fixtures::Run({"umount", mounted}).exitCode, 0);
    ASSERT_TRUE(readOnly) << "the bind mount could not be made read-only";
    EXPECT_FALSE(saved);
    EXPECT_EQ(kind, ID3v2::FailureKind::kReadOnlyDrive);
}
