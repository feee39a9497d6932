// A save on a file system that keeps no owners or permissions: FAT, mounted
// through FUSE as a USB stick or a phone's card often is. It cannot change
// a file's owner or mode (ENOSYS), has no unnamed files (EOPNOTSUPP) and no
// hard links (EPERM); the save goes the plain way and succeeds.
#include "tag/ID3v2.h"

#include "ChildProcess.h"
#include "TagFixtures.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

using namespace fixtures;

namespace {

// True when the program ran and exited with 0.
bool RunProgram(const std::vector<std::string>& argv)
{
    return Run(argv).exitCode == 0;
}

// A 16 MiB FAT image, made by mkfs.vfat and mounted by fusefat.
class FatThroughFuse : public testing::Test {
protected:
    void SetUp() override
    {
        const auto mkfs = FindProgram("mkfs.vfat");
        const auto fusefat = FindProgram("fusefat");
        const auto fusermount = FindProgram("fusermount");
        if (::geteuid() != 0 || ::access("/dev/fuse", R_OK | W_OK) != 0 || !mkfs || !fusefat || !fusermount)
            GTEST_SKIP() << "needs root, /dev/fuse, and mkfs.vfat (dosfstools) and fusefat on PATH to mount a FAT "
                            "image";
        mkfs_ = *mkfs;
        fusefat_ = *fusefat;
        fusermount_ = *fusermount;
        const std::string image = folder_.Path("fat.img");
        {
            const int fd = ::open(image.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
            ASSERT_GE(fd, 0);
            ASSERT_EQ(::ftruncate(fd, 16 << 20), 0);
            ::close(fd);
        }
        ASSERT_EQ(::mkdir(mount_.c_str(), 0755), 0);
        ASSERT_TRUE(RunProgram({mkfs_, image}));
        ASSERT_TRUE(RunProgram({fusefat_, "-o", "rw+", image, mount_}));
        mounted_ = true;
        struct stat outside {};
        struct stat inside {};
        ASSERT_EQ(::stat(folder_.Path("").c_str(), &outside), 0);
        ASSERT_EQ(::stat(mount_.c_str(), &inside), 0);
        ASSERT_NE(inside.st_dev, outside.st_dev) << "the image is not mounted";
    }

    void TearDown() override
    {
        for (int attempt = 0; mounted_ && attempt < 50; ++attempt) {
            mounted_ = !RunProgram({fusermount_, "-u", mount_});
            if (mounted_)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        EXPECT_FALSE(mounted_) << "could not unmount " << mount_;
    }

    // The file alone in its folder, once FUSE has dropped the old file:
    // it hides a file that is still open when replaced, and removes it only
    // after it was closed, a moment after the save returned.
    bool AloneInTheFolder(const std::string& name) const
    {
        for (int attempt = 0; attempt < 40; ++attempt) {
            if (FolderNames(mount_) == std::vector<std::string>{name})
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

    TempFolder folder_;
    std::string mount_ = folder_.Path("mnt");
    std::string mkfs_, fusefat_, fusermount_;
    bool mounted_ = false;
};

TEST_F(FatThroughFuse, SaveAndRemoveSucceed)
{
    const std::string path = mount_ + "/a.mp3";
    const std::string audio = Audio(100000);
    WriteFile(path, Tag(TextFrame("TIT2", "Old"), 50) + audio);

    TID3v2 tag;
    tag.SetTitle("New");
    tag.SetArtist("On a stick");
    ASSERT_TRUE(tag.WriteTag(path));
    TID3v2 back;
    ASSERT_TRUE(back.ReadTag(path));
    EXPECT_EQ(back.Title(), "New");
    EXPECT_EQ(back.Artist(), "On a stick");
    EXPECT_TRUE(ReadFile(path).substr(static_cast<std::size_t>(back.Size())) == audio);
    EXPECT_TRUE(AloneInTheFolder("a.mp3"));

    ASSERT_TRUE(tag.RemoveTag(path));
    EXPECT_TRUE(ReadFile(path) == audio);
    EXPECT_TRUE(AloneInTheFolder("a.mp3"));
}

}  // namespace
