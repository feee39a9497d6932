// A save on a file system that keeps no owners or permissions: FAT, mounted
// through FUSE as a USB stick or a phone's card often is. It cannot change
// a file's owner or mode (ENOSYS), has no unnamed files (EOPNOTSUPP) and no
// hard links (EPERM); the save goes the plain way and succeeds.
#include "tag/ID3v2.h"

#include "FatImage.h"
#include "FuseFolder.h"
#include "TagFixtures.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace fixtures;

namespace {

class FatThroughFuse : public testing::Test {
protected:
    void SetUp() override
    {
        if (!fat_.Missing().empty())
            GTEST_SKIP() << fat_.Missing();
        ASSERT_TRUE(fat_.Mounted());
    }

    bool AloneInTheFolder(const std::string& name) const { return FuseFolderHolds(mount_, {name}); }

    FatImage fat_;
    std::string mount_ = fat_.Path("");
};

TEST_F(FatThroughFuse, SaveAndRemoveSucceed)
{
    const std::string path = fat_.Path("a.mp3");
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
