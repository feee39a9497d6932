// The compare after the copy reads a sparse file's data, not its holes: a
// save of 1 GiB that holds 4 KiB of data makes a handful of reads, where a
// compare of every byte makes 16,384 of 128 KiB.
#include "RewriteProcess.h"
#include "Files.h"
#include "TagFixtures.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

using namespace fixtures;
using namespace faults;

namespace {

TEST(SparseCompare, ASaveOfAHugeSparseFileReadsOnlyItsData)
{
    constexpr off_t kLength = off_t{1} << 30;
    TempFolder folder;
    const std::string path = folder.Path("a.mp3");
    const std::string tag = Tag(TextFrame("TIT2", "Old"), 100);
    const std::string data = Audio(4096);
    WriteFile(path, tag);
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::pwrite(fd, data.data(), data.size(), kLength / 2), static_cast<ssize_t>(data.size()));
    ASSERT_EQ(::ftruncate(fd, kLength), 0);
    ::close(fd);

    const RewriteResult run = RunRewrite(path, "New", {});
    EXPECT_EQ(run.status, 0);
    const auto reads = std::count_if(run.trace.begin(), run.trace.end(),
                                     [](const TracedCall& c) { return c.call == "pread"; });
    std::printf("reads of a 1 GiB sparse file's save: %d\n", static_cast<int>(reads));
    EXPECT_LT(reads, 64) << "the holes were read";
    // The data stays as far from the end as it was.
    const struct stat after = StatOf(path);
    std::string back(data.size(), '\0');
    const int in = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(in, 0);
    EXPECT_EQ(::pread(in, back.data(), back.size(), after.st_size - kLength / 2), static_cast<ssize_t>(back.size()));
    ::close(in);
    EXPECT_TRUE(back == data);
}

}  // namespace
