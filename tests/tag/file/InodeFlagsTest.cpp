// What a file is beyond its mode, on file systems that keep it: the inode
// flags that chattr shows, and xfs's project id. A save keeps those an owner
// may set; an append-only or immutable file or folder, which could not be
// replaced, is refused before anything is made.
#include "tag/ID3v2.h"

#include "FileFlags.h"
#include "AsUser.h"
#include "Files.h"
#include "LoopImage.h"
#include "TagFixtures.h"

#include <fcntl.h>
#include <sched.h>
#include <linux/fs.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

using namespace fixtures;

namespace {

// Runs saves on freshly made ext4 and xfs images, because flags and project ids need a file system
// that stores them. One test sets flags that forbid replacing a file and expects a refusal that
// names the culprit. The others give a file flags or a project id, save it as root or as its
// owner, and read them back. Inode numbers tell whether the file was replaced, since an untouched
// file would keep its attributes without proving anything.
const std::string kOld = Tag(TextFrame("TIT2", "Old")) + Audio(20000);

// Empty when the file cannot be opened or the file system does not answer the request. A file
// without a project gives 0, which is a value and not a failure.
std::optional<unsigned> GetProject(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct fsxattr attributes {};
    const bool got = fd >= 0 && ::ioctl(fd, FS_IOC_FSGETXATTR, &attributes) == 0;
    if (fd >= 0)
        ::close(fd);
    return got ? std::optional(attributes.fsx_projid) : std::nullopt;
}

bool SetProject(const std::string& path, unsigned project)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct fsxattr attributes {};
    // The set request writes the whole structure, so it starts from the current values. Only the
    // project id changes, and flags set earlier stay. If the read fails, set is false and the
    // zeroed structure is not written.
    bool set = fd >= 0 && ::ioctl(fd, FS_IOC_FSGETXATTR, &attributes) == 0;
    attributes.fsx_projid = project;
    set = set && ::ioctl(fd, FS_IOC_FSSETXATTR, &attributes) == 0;
    if (fd >= 0)
        ::close(fd);
    return set;
}

// Root saves in this process, any other user through AsUser. The user's number serves as the
// group's too, matching the chown calls in the test that uses this.
std::optional<bool> Save(const std::string& path, uid_t user)
{
    const auto save = [path] {
        TID3v2 tag;
        tag.SetTitle("New");
        return tag.WriteTag(path);
    };
    return user == 0 ? std::optional(save()) : AsUser(user, user, save);
}

// Each row below sets flags on either the folder or the file, not both, and the test picks the
// path it expects in the failure from that.
struct ForbiddingCase {
    const char* what;
    int folderFlags;
    int fileFlags;
};

constexpr ForbiddingCase kForbidding[] = {
    {"append-only folder", FS_APPEND_FL, 0},
    {"immutable folder", FS_IMMUTABLE_FL, 0},
    {"append-only file", 0, FS_APPEND_FL},
    {"immutable file", 0, FS_IMMUTABLE_FL},
};

// Sees every name that comes or goes in a folder from its making on: a save
// refused up front gives its new file no name even for a moment.
class NameWatch {
public:
    // The descriptor does not block, so reading it when nothing has happened returns at once with
    // an error instead of waiting for an event.
    explicit NameWatch(const std::string& folder) : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        watching_ = fd_ >= 0 && ::inotify_add_watch(fd_, folder.c_str(), IN_CREATE | IN_DELETE | IN_MOVE) >= 0;
    }
    ~NameWatch()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    // A copy would close the same descriptor a second time.
    NameWatch(const NameWatch&) = delete;
    NameWatch& operator=(const NameWatch&) = delete;

    bool Watching() const { return watching_; }
    // Reading takes the events out of the queue, so ask once per watch. A watch that was not set
    // up also answers false, which is why the test checks Watching first.
    bool SawAName() const
    {
        char events[4096];
        return ::read(fd_, events, sizeof events) > 0;
    }

private:
    int fd_;
    bool watching_ = false;
};

TEST(InodeFlags, AnAppendOnlyOrImmutableFolderOrFileIsRefusedWithNothingMade)
{
    const LoopImage ext4({"mkfs.ext4", "-q"}, 64 << 20);
    if (!ext4.Missing().empty())
        GTEST_SKIP() << ext4.Missing();
    ASSERT_TRUE(ext4.Mounted());
    for (const ForbiddingCase& c : kForbidding) {
        SCOPED_TRACE(c.what);
        const std::string folder = ext4.Path("music");
        const std::string path = folder + "/a.mp3";
        ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
        WriteFile(path, kOld);
        // The flags as they were, kept so that the case can put them back before it cleans up.
        const int folderFlags = GetFlags(folder);
        const int fileFlags = GetFlags(path);
        ASSERT_TRUE(SetFlags(path, fileFlags | c.fileFlags));
        ASSERT_TRUE(SetFlags(folder, folderFlags | c.folderFlags));

        // Begun after the folder is filled, so the test's own file is not among the events.
        const NameWatch watch(folder);
        ASSERT_TRUE(watch.Watching());
        TID3v2 tag;
        EXPECT_FALSE(tag.WriteTag(path));
        EXPECT_EQ(tag.LastFailure().kind, ID3v2::FailureKind::kAppendOnlyOrImmutable);
        EXPECT_EQ(tag.LastFailure().path, c.folderFlags != 0 ? folder : path);
        EXPECT_FALSE(watch.SawAName()) << "the save made a new file before it was refused";
        EXPECT_EQ(FolderNames(folder), std::vector<std::string>{"a.mp3"});
        EXPECT_TRUE(ReadFile(path) == kOld);

        // While the flags are on, the kernel refuses to remove the file or the folder, and the
        // next case needs the name "music" free again.
        ASSERT_TRUE(SetFlags(folder, folderFlags));
        ASSERT_TRUE(SetFlags(path, fileFlags));
        ASSERT_EQ(::unlink(path.c_str()), 0);
        ASSERT_EQ(::rmdir(folder.c_str()), 0);
    }
}

struct KeptCase {
    const char* what;
    const char* mkfs;
    long long size;
    int flags;
    unsigned project;  // 0: none given
    uid_t user;
};

// xfs needs some 300 MiB at the least; the image file is sparse.
const KeptCase kKept[] = {
    {"ext4: s u S d A c t, saved by root", "mkfs.ext4", 64 << 20,
     FS_SECRM_FL | FS_UNRM_FL | FS_SYNC_FL | FS_NODUMP_FL | FS_NOATIME_FL | FS_COMPR_FL | FS_NOTAIL_FL, 0, 0},
    {"ext4: A d, saved by the owner", "mkfs.ext4", 64 << 20, FS_NOATIME_FL | FS_NODUMP_FL, 0, kDaemon},
    {"xfs: S d A and project 42, saved by root", "mkfs.xfs", 320 << 20,
     FS_SYNC_FL | FS_NODUMP_FL | FS_NOATIME_FL, 42, 0},
    {"xfs: d A and project 42, saved by the owner", "mkfs.xfs", 320 << 20, FS_NODUMP_FL | FS_NOATIME_FL, 42,
     kDaemon},
};

TEST(InodeFlags, FlagsAnOwnerMaySetAndTheProjectAreKept)
{
    for (const KeptCase& c : kKept) {
        SCOPED_TRACE(c.what);
        const LoopImage image({c.mkfs, "-q"}, c.size);
        // The skip returns from the whole test, so later cases do not run either once one image
        // cannot be made.
        if (!image.Missing().empty())
            GTEST_SKIP() << image.Missing();
        ASSERT_TRUE(image.Mounted());
        const std::string folder = image.Path("music");
        const std::string path = folder + "/a.mp3";
        ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
        // The saving user needs to own the folder in order to put a new file into it.
        ASSERT_EQ(::chown(folder.c_str(), c.user, c.user), 0);
        WriteFile(path, kOld);
        ASSERT_EQ(::chown(path.c_str(), c.user, c.user), 0);
        // A file system may set flags of its own on a new file, as ext4 does for extents. They
        // belong to the expected value, so the check is before | c.flags.
        const int before = GetFlags(path);
        ASSERT_TRUE(SetFlags(path, before | c.flags));
        if (c.project != 0) {
            ASSERT_TRUE(SetProject(path, c.project));
        }
        struct stat old {};
        ASSERT_EQ(::stat(path.c_str(), &old), 0);

        EXPECT_EQ(Save(path, c.user), true);
        struct stat now {};
        ASSERT_EQ(::stat(path.c_str(), &now), 0);
        // Writing into the old file would leave its flags in place by itself. A new inode number
        // shows that the save had to carry them over.
        EXPECT_NE(now.st_ino, old.st_ino) << "the file was not replaced";
        EXPECT_EQ(GetFlags(path), before | c.flags);
        // Cases that give no project expect 0 here, not an empty result.
        EXPECT_EQ(GetProject(path), std::optional(c.project));
        EXPECT_EQ(FolderNames(folder), std::vector<std::string>{"a.mp3"});
        TID3v2 back;
        EXPECT_TRUE(back.ReadTag(path));
        EXPECT_EQ(back.Title(), "New");
    }
}

// Enters a user namespace of its own that maps only the caller's user and
// group, as a container's unprivileged user is: the kernel lets no one there
// change a file's project id.
bool EnterOwnUserNamespace()
{
    // Each line reads inside id, outside id, count: user 1000 gives "1000 1000 1". The ids are
    // taken before unshare, because until the maps are written the new namespace shows only the
    // overflow id.
    const std::string ids = std::to_string(::geteuid()) + " " + std::to_string(::geteuid()) + " 1\n";
    const std::string groups = std::to_string(::getegid()) + " " + std::to_string(::getegid()) + " 1\n";
    // Dropping from root made the process undumpable, which puts its own
    // entries in /proc out of its reach.
    if (::prctl(PR_SET_DUMPABLE, 1) != 0 || ::unshare(CLONE_NEWUSER) != 0)
        return false;
    // The kernel refuses an unprivileged process's group map until setgroups has been denied, so
    // this comes before gid_map.
    std::ofstream("/proc/self/setgroups") << "deny\n";
    std::ofstream users("/proc/self/uid_map");
    users << ids;
    // The text reaches the kernel only when the stream is flushed. Closing here makes a refused
    // map show in good() below.
    users.close();
    std::ofstream groupMap("/proc/self/gid_map");
    groupMap << groups;
    groupMap.close();
    return users.good() && groupMap.good();
}

bool SetProjectInherited(const std::string& folder, unsigned project)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    struct fsxattr attributes {};
    bool set = fd >= 0 && ::ioctl(fd, FS_IOC_FSGETXATTR, &attributes) == 0;
    attributes.fsx_projid = project;
    // With this flag on the folder, files made in it start with the folder's project id.
    attributes.fsx_xflags |= FS_XFLAG_PROJINHERIT;
    set = set && ::ioctl(fd, FS_IOC_FSSETXATTR, &attributes) == 0;
    if (fd >= 0)
        ::close(fd);
    return set;
}

// A project id its owner may not give the new file: refused, unless the
// folder gives it to every new file anyway.
TEST(InodeFlags, AProjectThatCannotBeKeptIsRefusedUnlessTheFolderGivesIt)
{
    const LoopImage xfs({"mkfs.xfs", "-q"}, 320 << 20);
    if (!xfs.Missing().empty())
        GTEST_SKIP() << xfs.Missing();
    ASSERT_TRUE(xfs.Mounted());
    for (const bool inherited : {false, true}) {
        SCOPED_TRACE(inherited ? "the folder gives project 42" : "the folder gives none");
        // Both rounds share one image and remove nothing, so each has a folder name of its own.
        const std::string folder = xfs.Path(inherited ? "inheriting" : "plain");
        const std::string path = folder + "/a.mp3";
        ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
        ASSERT_EQ(::chown(folder.c_str(), kDaemon, kDaemonGroup), 0);
        if (inherited) {
            ASSERT_TRUE(SetProjectInherited(folder, 42));
        }
        WriteFile(path, kOld);
        ASSERT_EQ(::chown(path.c_str(), kDaemon, kDaemonGroup), 0);
        // Set by the test process itself, outside the new namespace, where changing the id is
        // still allowed.
        ASSERT_TRUE(SetProject(path, 42));
        struct stat old {};
        ASSERT_EQ(::stat(path.c_str(), &old), 0);

        const auto saved = AsUser(kDaemon, kDaemonGroup, [path] {
            // Exiting instead of returning false keeps a failed set-up apart from a save that was
            // refused.
            if (!EnterOwnUserNamespace())
                std::_Exit(2);
            TID3v2 tag;
            tag.SetTitle("New");
            return tag.WriteTag(path);
        });
        // Asks only whether there was an answer. Whether the save went through is compared on the
        // next line.
        ASSERT_TRUE(saved) << "could not save in a user namespace of its own";
        EXPECT_EQ(*saved, inherited);
        EXPECT_EQ(GetProject(path), std::optional(42u));
        EXPECT_EQ(FolderNames(folder), std::vector<std::string>{"a.mp3"});
        struct stat now {};
        ASSERT_EQ(::stat(path.c_str(), &now), 0);
        EXPECT_EQ(now.st_ino != old.st_ino, inherited);
        if (!inherited) {
            EXPECT_TRUE(ReadFile(path) == kOld);
        }
    }
}

}  // namespace
