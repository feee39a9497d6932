// A sparse file, one with holes that take no room on the disk, keeps them
// through a save: the new file takes about as much room as the old one, not
// its whole length, whichever way the audio is copied.
#include "tag/ID3v2.h"
#include "tag/TagWriting.h"

#include "TagFixtures.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>

using namespace fixtures;

namespace {

constexpr off_t kRun = 64 << 10;
constexpr off_t kHole = 64 << 20;

std::int64_t DiskUse(const std::string& path)
{
    struct stat info {};
    ::stat(path.c_str(), &info);
    return static_cast<std::int64_t>(info.st_blocks) * 512;
}

// The old tag, a run of audio, a hole, another run, and a hole to the end.
std::string WriteSparse(const std::string& path)
{
    const std::string head = Tag(TextFrame("TIT2", "Old"), 100) + Audio(kRun);
    WriteFile(path, head);
    const std::string tail = Audio(kRun);
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    const off_t tailAt = static_cast<off_t>(head.size()) + kHole;
    EXPECT_EQ(::pwrite(fd, tail.data(), tail.size(), tailAt), static_cast<ssize_t>(tail.size()));
    EXPECT_EQ(::ftruncate(fd, tailAt + kRun + kHole), 0);
    ::close(fd);
    return ReadFile(path);
}

TEST(SparseFile, HolesStayHolesThroughASave)
{
    struct Case {
        const char* name;
        std::optional<std::string> title;  // none: a removal
    };
    const Case cases[] = {
        {"a tag ending inside a block: the pipe's way", "New"},
        {"a tag of one block: the kernel's copy", std::string(4096 - 21, 't')},
        {"a removal: the kernel's copy", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const std::string path = folder.Path("a.mp3");
        const std::string old = WriteSparse(path);
        const std::int64_t before = DiskUse(path);
        if (before >= kHole)
            GTEST_SKIP() << "the temporary folder's file system keeps no holes";

        TID3v2 tag;
        std::string expected = old.substr(Tag(TextFrame("TIT2", "Old"), 100).size());
        if (c.title) {
            tag.SetTitle(*c.title);
            ASSERT_TRUE(tag.WriteTag(path));
            expected = *ID3v2::BuildTag(tag) + expected;
        } else {
            ASSERT_TRUE(tag.RemoveTag(path));
        }
        EXPECT_TRUE(ReadFile(path) == expected) << "the content changed";
        // A new tag of a block, and a block more for each run that now
        // starts inside one, is all a save may add.
        const std::int64_t after = DiskUse(path);
        EXPECT_LE(after, before + 4 * 4096)
            << "before: " << before << " bytes on the disk, after: " << after;
        std::printf("%s: %lld bytes long, %lld bytes on the disk before the save, %lld after\n", c.name,
                    static_cast<long long>(expected.size()), static_cast<long long>(before),
                    static_cast<long long>(after));
    }
}

}  // namespace
