#include "tag/TagRegionReader.h"

#include "TagFixtures.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace ID3v2;

namespace {

// A tag region of 100 bytes 'T' with the audio, 'A', behind it: no read
// through the reader may give an 'A', however it is asked, nor when it was
// handed the file's first bytes, audio and all, as read already.
TEST(TagRegionReader, ReadsNothingBehindItsLimit)
{
    constexpr std::int64_t kLimit = 100;
    fixtures::TempFolder folder;
    const auto path = folder.Path("a.mp3");
    const std::string bytes = std::string(kLimit, 'T') + std::string(20000, 'A');
    fixtures::WriteFile(path, bytes);
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);

    struct Case {
        const char* name;
        std::int64_t warmOffset;  // a read before, to fill the buffer; -1 for none
        std::int64_t offset;
        std::size_t size;
        std::size_t expected;
    };
    const Case cases[] = {
        {"a frame header across the limit", -1, 95, 10, 5},
        {"the same from a filled buffer", 0, 95, 10, 5},
        {"at the limit", -1, kLimit, 10, 0},
        {"behind the limit", -1, kLimit + 50, 10, 0},
        {"larger than the buffer", -1, 0, 2 * TagRegionReader::kBufferSize, kLimit},
        {"within the limit", -1, 10, 20, 20},
    };
    for (const bool seeded : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name + std::string(seeded ? ", handed the first bytes" : ""));
            TagRegionReader reader(fd, kLimit,
                                   seeded ? std::string_view(bytes).substr(0, TagRegionReader::kBufferSize) : "");
            std::vector<char> out(c.size + 1, '\0');
            if (c.warmOffset >= 0) {
                ASSERT_TRUE(reader.Read(c.warmOffset, out.data(), 1));
            }
            const auto got = reader.Read(c.offset, out.data(), c.size);
            ASSERT_TRUE(got);
            EXPECT_EQ(*got, c.expected);
            EXPECT_EQ(std::string(out.data(), *got), std::string(c.expected, 'T'));
        }
    }
    ::close(fd);
}

}  // namespace
