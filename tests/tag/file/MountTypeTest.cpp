// The mount a file lies on, read from the mount table: a view stacked on
// another file system is told by its type, fusefat by the subtype its
// daemon gives itself.
#include "tag/file/MountType.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::string kTable =
    "22 1 254:0 / / rw,relatime shared:1 - ext4 /dev/vda rw\n"
    "46 22 0:41 / /media/stick rw,nosuid,nodev,relatime shared:7 master:2 - fuse.fusefat fusefat rw,user_id=0\n"
    "47 22 0:42 / /srv/a\\040view rw,relatime - fuse /srv/real rw,user_id=0,default_permissions\n"
    "50 22 0:43 / /srv/merged rw,relatime - overlay overlay rw,lowerdir=b,upperdir=u,workdir=w\n"
    "51 22 8:1 / /media/disk rw,relatime - fuseblk /dev/sda1 rw,user_id=0\n"
    "52 22 0:44 /sub /srv/- rw,relatime - tmpfs - rw\n";

TEST(MountType, TheTableTellsTheTypeSubtypeAndWhatFollowsFromThem)
{
    const struct {
        unsigned long long id;
        const char* type;
        const char* subtype;
        bool stacked;
        bool damaging;
    } cases[] = {
        {22, "ext4", "", false, false},     {46, "fuse", "fusefat", true, true}, {47, "fuse", "", true, false},
        {50, "overlay", "", true, false},   {51, "fuseblk", "", true, false},   {52, "tmpfs", "", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        const auto found = ID3v2::FindMount(kTable, c.id);
        ASSERT_TRUE(found);
        EXPECT_EQ(found->type, c.type);
        EXPECT_EQ(found->subtype, c.subtype);
        EXPECT_EQ(found->Stacked(), c.stacked);
        EXPECT_EQ(found->DamagesReplacedFiles(), c.damaging);
    }
    // An id that is only a prefix of another's, or not there at all.
    EXPECT_FALSE(ID3v2::FindMount(kTable, 4));
    EXPECT_FALSE(ID3v2::FindMount(kTable, 99));
    EXPECT_FALSE(ID3v2::FindMount("", 22));
}

}  // namespace
