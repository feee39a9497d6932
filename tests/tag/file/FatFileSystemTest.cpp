// A save on a file system that keeps no owners or permissions: FAT, mounted
// through FUSE as a USB stick or a phone's card often is. It cannot change
// a file's owner or mode (ENOSYS), has no unnamed files (EOPNOTSUPP) and no
// hard links (EPERM); the save goes the plain way and succeeds.
#include "tag/ID3v2.h"

#include "MountedImage.h"
#include "TagFixtures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace fixtures;

namespace {

TEST(FatThroughFuse, SaveAndRemoveSucceed)
{
    const MountedImage image(MountedImage::Kind::kFatThroughFuse);
    if (!image.Missing().empty())
        GTEST_SKIP() << image.Missing();
    ASSERT_TRUE(image.Mounted());
    const std::string path = image.Path("a.mp3");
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
    // Nothing beside the file, not even a file FUSE hid.
    EXPECT_EQ(FolderNames(image.Path("")), std::vector<std::string>{"a.mp3"});

    ASSERT_TRUE(tag.RemoveTag(path));
    EXPECT_TRUE(ReadFile(path) == audio);
    EXPECT_EQ(FolderNames(image.Path("")), std::vector<std::string>{"a.mp3"});
}

}  // namespace
