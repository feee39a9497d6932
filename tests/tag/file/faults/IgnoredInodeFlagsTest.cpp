// A file system that accepts an inode flag or a project id for the new file
// and keeps none of it, played by the fault shim on a file system that
// keeps both: the save reads them back, sees them missing, and refuses,
// with the file as it was and nothing left beside it.
#include "LoopImage.h"
#include "RewriteProcess.h"
#include "TagFixtures.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace fixtures;
using namespace faults;

namespace {

const std::string kOld = Tag(TextFrame("TIT2", "Old")) + Audio(20000);

// Gives path the flags on top of its own and the project id (0: none).
bool Give(const std::string& path, int flags, unsigned project)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    int now = 0;
    struct fsxattr attributes {};
    bool given = fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &now) == 0;
    now |= flags;
    given = given && ::ioctl(fd, FS_IOC_SETFLAGS, &now) == 0;
    if (given && project != 0) {
        given = ::ioctl(fd, FS_IOC_FSGETXATTR, &attributes) == 0;
        attributes.fsx_projid = project;
        given = given && ::ioctl(fd, FS_IOC_FSSETXATTR, &attributes) == 0;
    }
    if (fd >= 0)
        ::close(fd);
    return given;
}

TEST(IgnoredInodeFlags, AFlagOrProjectThatIsNotKeptRefusesTheSave)
{
    struct Case {
        const char* what;
        const char* mkfs;
        long long size;
        int flags;
        unsigned project;
        const char* ignored;
    };
    // xfs needs some 300 MiB at the least; the image file is sparse.
    const Case cases[] = {
        {"ext4, no access times (A) not kept", "mkfs.ext4", 32 << 20, FS_NOATIME_FL, 0, "setflags:*:ignored"},
        {"xfs, project 42 not kept", "mkfs.xfs", 320 << 20, 0, 42, "fssetxattr:*:ignored"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const LoopImage image({c.mkfs, "-q"}, c.size);
        if (!image.Missing().empty())
            GTEST_SKIP() << image.Missing();
        ASSERT_TRUE(image.Mounted());
        const std::string folder = image.Path("music");
        const std::string path = folder + "/a.mp3";
        ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
        WriteFile(path, kOld);
        ASSERT_TRUE(Give(path, c.flags, c.project));

        const RewriteResult run = RunRewrite(path, "New", {c.ignored});
        EXPECT_TRUE(std::any_of(run.trace.begin(), run.trace.end(), [](const TracedCall& t) { return t.fault; }))
            << "the setting was not ignored";
        EXPECT_EQ(run.status, 1) << "the save gave true without the flag or the project";
        EXPECT_TRUE(ReadFile(path) == kOld);
        EXPECT_EQ(FolderNames(folder), std::vector<std::string>{"a.mp3"});
    }
}

}  // namespace
