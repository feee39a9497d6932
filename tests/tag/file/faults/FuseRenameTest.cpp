// Through FUSE a file still open when another is renamed over it is not
// removed but hidden under a ".fuse_hidden" name, so the one rename becomes
// two steps, and a power cut between them can leave no file under the
// name. A save lets go of the old file before its rename: no hidden file
// shows at any point. The fault shim holds the save right after its rename,
// while the folder is watched.
#include "tag/ID3v2.h"

#include "BindfsFolder.h"
#include "RewriteProcess.h"
#include "TagFixtures.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

using namespace fixtures;
using namespace faults;

namespace {

TEST(FuseRename, ASaveOnFuseIsOneRenameWithNoHiddenFile)
{
    const BindfsFolder image({});
    if (!image.Missing().empty())
        GTEST_SKIP() << image.Missing();
    ASSERT_TRUE(image.Mounted());
    const std::string path = image.Path("a.mp3");
    const std::string audio = Audio(100000);
    WriteFile(path, Tag(TextFrame("TIT2", "Old"), 50) + audio);

    std::set<std::string> seen;
    int looks = 0;
    {
        RewriteProcess save(path, "New", {"renameat:1:delay500"});
        for (; save.Running(); ++looks)
            for (const std::string& name : FolderNames(image.Path("")))
                seen.insert(name);
        ASSERT_EQ(save.Wait().status, 0);
    }
    for (const std::string& name : FolderNames(image.Path("")))
        seen.insert(name);
    EXPECT_GT(looks, 0);
    // The save's own named temporary file may show; nothing hidden may.
    for (const std::string& name : seen)
        EXPECT_EQ(name.rfind(".fuse_hidden", 0), std::string::npos) << name << " seen in " << looks << " looks";
    EXPECT_EQ(FolderNames(image.Path("")), std::vector<std::string>{"a.mp3"});
    std::printf("%d looks at the folder during a save on FUSE: %zu names seen\n", looks, seen.size());
    TID3v2 back;
    ASSERT_TRUE(back.ReadTag(path));
    EXPECT_EQ(back.Title(), "New");
}

}  // namespace
