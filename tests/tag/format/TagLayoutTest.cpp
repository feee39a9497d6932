#include "tag/format/TagLayout.h"

#include "TagFixtures.h"

#include <gtest/gtest.h>

using namespace ID3v2;
using fixtures::Bytes;

namespace {

TagHeader InfoWithSize(std::initializer_list<int> sizeBytes, std::int64_t fileSize)
{
    TagHeader info;
    std::size_t i = 0;
    for (const int b : sizeBytes)
        info.SizeBytes[i++] = static_cast<std::uint8_t>(b);
    info.FileSize = fileSize;
    return info;
}

TEST(TotalTagSize, CountsTheHeaderAndComparesWithTheFile)
{
    struct Case {
        std::initializer_list<int> sizeBytes;
        std::int64_t fileSize;
        std::int32_t total;
    };
    const Case cases[] = {
        {{0, 0, 2, 1}, 1000, 267},
        {{0, 0, 2, 1}, 267, 267},  // a tag that fills the whole file
        {{0, 0, 2, 1}, 266, 0},    // claims more than the file holds
        {{0, 0, 1, 0xFF}, 393, 393},  // a top bit set adds the byte's full value
        {{0, 0, 0, 0}, 10, 10},
        {{0x7F, 0x7F, 0x7F, 0x7F}, std::int64_t{1} << 31, (1 << 28) - 1 + 10},
        {{0xFF, 0xFF, 0xFF, 0xFF}, std::int64_t{1} << 32, 255 * ((1 << 21) + (1 << 14) + (1 << 7) + 1) + 10},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TotalTagSize(InfoWithSize(c.sizeBytes, c.fileSize)), c.total) << c.fileSize;
}

// A version-4 footer (flag 0x10) follows the frames and belongs to the tag;
// other versions have none, whatever the flag says.
TEST(TotalTagSize, CountsAVersion4Footer)
{
    struct Case {
        int version;
        int flags;
        std::int64_t fileSize;
        std::int32_t total;
        std::int64_t framesEnd;
    };
    const Case cases[] = {
        {4, 0x10, 1000, 277, 267},
        {4, 0x10, 277, 277, 267},
        {4, 0x10, 276, 0, 267},  // the footer is not in the file
        {4, 0x00, 1000, 267, 267},
        {4, 0xEF, 1000, 267, 267},
        {3, 0x10, 1000, 267, 267},
        {2, 0x10, 1000, 267, 267},
    };
    for (const auto& c : cases) {
        TagHeader info = InfoWithSize({0, 0, 2, 1}, c.fileSize);
        info.Version = static_cast<std::uint8_t>(c.version);
        info.Flags = static_cast<std::uint8_t>(c.flags);
        EXPECT_EQ(TotalTagSize(info), c.total) << c.version << " " << c.flags << " " << c.fileSize;
        EXPECT_EQ(ID3v2::FramesEnd(info), c.framesEnd);
    }
}

TEST(FillHeader, SetsAVersion3HeaderSizedForTheTexts)
{
    TagHeader info;
    info.FileSize = 1234;
    info.Version = 9;
    info.Flags = 0xFF;
    FramesToWrite frames;
    FillHeader(info, frames);
    EXPECT_EQ(EncodeHeader(info), Bytes({0x49, 0x44, 0x33, 3, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(info.FileSize, 1234);

    // A slot holds a frame's data, encoding byte first.
    frames.FrameText[kTitle] = Bytes({0}) + "ABC";
    FillHeader(info, frames);
    EXPECT_EQ(EncodeHeader(info), Bytes({0x49, 0x44, 0x33, 3, 0, 0, 0, 0, 0, 0x0E}));
}

TEST(FillHeader, WritesTheSizeInSevenBitGroups)
{
    struct Case {
        std::size_t sum;
        std::array<std::uint8_t, 4> sizeBytes;
    };
    const Case cases[] = {
        {300, {0, 0, 2, 0x2C}},
        {16384, {0, 1, 0, 0}},
        {16383, {0, 0, 0x7F, 0x7F}},
        {kMaxTagBodySize, {0x7F, 0x7F, 0x7F, 0x7F}},
    };
    for (const auto& c : cases) {
        FramesToWrite frames;
        // Two frames: one of 12 bytes, the other making up the rest.
        frames.FrameText[kTitle] = Bytes({0}) + "A";
        frames.FrameText[kComment] = std::string(c.sum - 12 - 10, 'x');
        ASSERT_EQ(FramesSize(frames), c.sum);
        TagHeader info;
        FillHeader(info, frames);
        EXPECT_EQ(info.SizeBytes, c.sizeBytes) << c.sum;
    }
}

}  // namespace
