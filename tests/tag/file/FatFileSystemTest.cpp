// FAT mounted through fusefat damages a file that is replaced: after a plain
// rename over a file, the next program's write to it fails and leaves it cut
// short. A save or removal there is refused with its own reason before
// anything is made in the folder, and the file stays as it was.
#include "tag/ID3v2.h"

#include "FatImage.h"
#include "TagFixtures.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace fixtures;

namespace {

TEST(FatThroughFusefat, SaveAndRemoveAreRefusedBeforeAnythingIsMade)
{
    const FatImage fat;
    if (!fat.Missing().empty())
        GTEST_SKIP() << fat.Missing();
    ASSERT_TRUE(fat.Mounted());
    const std::string path = fat.Path("a.mp3");
    const std::string old = Tag(TextFrame("TIT2", "Old"), 50) + Audio(100000);
    WriteFile(path, old);
    const struct {
        const char* name;
        std::function<bool(TID3v2&)> change;
    } cases[] = {
        {"save", [&path](TID3v2& tag) { return tag.WriteTag(path); }},
        {"remove", [&path](TID3v2& tag) { return tag.RemoveTag(path); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Whatever is made in the folder, even for a moment, is told.
        const int events = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        ASSERT_GE(events, 0);
        ASSERT_GE(::inotify_add_watch(events, fat.Path("").c_str(), IN_CREATE | IN_MOVED_TO | IN_MODIFY), 0);
        TID3v2 tag;
        tag.SetTitle("New");
        EXPECT_FALSE(c.change(tag));
        EXPECT_EQ(tag.LastFailure().kind, ID3v2::FailureKind::kDamagingFatDriver);
        char buffer[4096];
        EXPECT_LT(::read(events, buffer, sizeof buffer), 0) << "something was made or written in the folder";
        ::close(events);
        EXPECT_TRUE(ReadFile(path) == old);
        EXPECT_EQ(FolderNames(fat.Path("")), std::vector<std::string>{"a.mp3"});
    }
}

}  // namespace
