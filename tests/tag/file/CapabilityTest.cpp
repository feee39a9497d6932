// File capabilities belong to the bytes they were granted for: any write to
// a file drops them, and so does a save, by root or by the owner, who could
// not set them and is not refused over them.
#include "tag/ID3v2.h"

#include "AsUser.h"
#include "Files.h"
#include "TagFixtures.h"

#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

using namespace fixtures;

namespace {

TEST(Capabilities, ASaveDropsThemAsAWriteWould)
{
    if (!CanActAsOthers())
        GTEST_SKIP() << "needs root, to give a file capabilities and to save as its owner";
    for (const uid_t user : {uid_t{0}, kDaemon}) {
        SCOPED_TRACE(user == 0 ? "saved by root" : "saved by the owner");
        TempFolder folder;
        ASSERT_EQ(::chmod(folder.Path("").c_str(), 0755), 0);
        const std::string music = folder.Path("music");
        const std::string path = music + "/a.mp3";
        ASSERT_EQ(::mkdir(music.c_str(), 0755), 0);
        ASSERT_EQ(::chown(music.c_str(), kDaemon, kDaemonGroup), 0);
        WriteFile(path, Tag(TextFrame("TIT2", "Old")) + Audio(2000));
        ASSERT_EQ(::chown(path.c_str(), kDaemon, kDaemonGroup), 0);
        // Binding to a low port, say.
        vfs_cap_data capabilities {};
        capabilities.magic_etc = VFS_CAP_REVISION_2;
        capabilities.data[0].permitted = 1u << CAP_NET_BIND_SERVICE;
        ASSERT_EQ(::setxattr(path.c_str(), "security.capability", &capabilities, XATTR_CAPS_SZ_2, 0), 0);

        const auto save = [path] {
            TID3v2 tag;
            tag.SetTitle("New");
            return tag.WriteTag(path);
        };
        EXPECT_EQ(user == 0 ? std::optional(save()) : AsUser(user, kDaemonGroup, save), true);
        EXPECT_EQ(::getxattr(path.c_str(), "security.capability", nullptr, 0), -1);
        EXPECT_EQ(errno, ENODATA);
        EXPECT_EQ(FolderNames(music), std::vector<std::string>{"a.mp3"});
        TID3v2 back;
        EXPECT_TRUE(back.ReadTag(path));
        EXPECT_EQ(back.Title(), "New");
    }
}

}  // namespace
