/*
 * Checks two ways of storing a number: big-endian bytes, as many as the caller asks for, and four
 * bytes of seven bits each. Tables of Coded pairs give a number and its bytes; most are run
 * through the encoder and then back through the decoder. The strict seven-bit decoder gives no
 * value when a byte has its top bit set, while the loose one counts that byte whole, so the two
 * are compared on both kinds of input.
 */
#include "tag/format/Coding.h"

#include "TagFixtures.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

using namespace ID3v2;
using fixtures::Bytes;

namespace {

std::string BigEndianOf(std::uint32_t value, std::size_t count)
{
    // The encoder writes through a pointer and cannot grow the string, so it gets its full length
    // first. A byte left unwritten would show up as '?', which is in none of the expected results.
    std::string out(count, '?');
    EncodeBigEndian(out.data(), value, count);
    return out;
}

std::string SevenBitGroupsOf(std::uint32_t value)
{
    std::string out(kSevenBitGroupsSize, '?');
    EncodeSevenBitGroups(out.data(), value);
    return out;
}

// A number and the bytes that decode to it. The reverse need not hold: in the table of set top
// bits, encoding the value would give other bytes.
struct Coded {
    std::uint32_t value;
    std::string bytes;
};

TEST(BigEndian, EncodesMostSignificantByteFirst)
{
    // 300 is 1 * 256 + 44, hence 01 2C at the end. The values from 0x80000000 on would show a sign
    // slipping in while the bytes are put together.
    const Coded fourBytes[] = {
        {0, Bytes({0, 0, 0, 0})},
        {255, Bytes({0, 0, 0, 0xFF})},
        {256, Bytes({0, 0, 1, 0})},
        {300, Bytes({0, 0, 1, 0x2C})},
        {0x12345678u, Bytes({0x12, 0x34, 0x56, 0x78})},
        {0x80000000u, Bytes({0x80, 0, 0, 0})},
        {0xFFFFFFFFu, Bytes({0xFF, 0xFF, 0xFF, 0xFF})},
    };
    for (const auto& c : fourBytes) {
        EXPECT_EQ(BigEndianOf(c.value, 4), c.bytes) << c.value;
        EXPECT_EQ(DecodeBigEndian(c.bytes.data(), 4), c.value) << c.value;
    }

    // A version-2 frame size: three bytes, of which nothing is written beyond.
    const Coded threeBytes[] = {
        {0, Bytes({0, 0, 0})},
        {300, Bytes({0, 1, 0x2C})},
        {0x123456u, Bytes({0x12, 0x34, 0x56})},
        {0xFFFFFFu, Bytes({0xFF, 0xFF, 0xFF})},
    };
    for (const auto& c : threeBytes) {
        // One byte longer than the number, so that the last '?' must survive the call.
        std::string out = "????";
        EncodeBigEndian(out.data(), c.value, 3);
        EXPECT_EQ(out, c.bytes + "?") << c.value;
        EXPECT_EQ(DecodeBigEndian(c.bytes.data(), 3), c.value) << c.value;
    }
}

TEST(BigEndian, DecodesOnlyTheBytesCounted)
{
    const std::string bytes = Bytes({0x01, 0x02, 0x03, 0x04, 0xFF});
    EXPECT_EQ(DecodeBigEndian(bytes.data(), 4), 0x01020304u);
    EXPECT_EQ(DecodeBigEndian(bytes.data(), 3), 0x010203u);
    // Starting one byte later takes in the FF that the first call had to leave alone.
    EXPECT_EQ(DecodeBigEndian(bytes.data() + 1, 4), 0x020304FFu);
}

TEST(SevenBitGroups, EncodesSevenBitsToAByte)
{
    // Each byte weighs 128 times the one after it: 300 is 2 * 128 + 44, hence 02 2C, where
    // big-endian has 01 2C. The last row is the largest number that four groups can hold.
    const Coded cases[] = {
        {0, Bytes({0, 0, 0, 0})},
        {127, Bytes({0, 0, 0, 0x7F})},
        {128, Bytes({0, 0, 1, 0})},
        {300, Bytes({0, 0, 2, 0x2C})},
        {16383, Bytes({0, 0, 0x7F, 0x7F})},
        {16384, Bytes({0, 1, 0, 0})},
        {(1u << 21) + 1, Bytes({1, 0, 0, 1})},
        {(1u << 28) - 1, Bytes({0x7F, 0x7F, 0x7F, 0x7F})},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SevenBitGroupsOf(c.value), c.bytes) << c.value;
        EXPECT_EQ(DecodeSevenBitGroups(c.bytes.data()), c.value) << c.value;
        EXPECT_EQ(DecodeSevenBitGroupsLoosely(c.bytes.data()), c.value) << c.value;
    }
}

// Four groups hold 28 bits; what lies above them is not written.
TEST(SevenBitGroups, DropsTheBitsAboveTwentyEight)
{
    EXPECT_EQ(SevenBitGroupsOf(1u << 28), Bytes({0, 0, 0, 0}));
    EXPECT_EQ(SevenBitGroupsOf((1u << 28) + 300), Bytes({0, 0, 2, 0x2C}));
    EXPECT_EQ(SevenBitGroupsOf(0xFFFFFFFFu), Bytes({0x7F, 0x7F, 0x7F, 0x7F}));
}

// A byte with its top bit set makes the bytes no 7-bit groups; read loosely,
// as a tag header's size is, it counts with its full value.
TEST(SevenBitGroups, ATopBitSetIsNoGroupOrCountsWhole)
{
    // With 00 00 01 FF the loose sum is 1 * 128 + 255 = 383: the last byte reaches into the range
    // of the group before it, so the groups are added and not merely joined.
    const Coded cases[] = {
        {(0x80u << 21), Bytes({0x80, 0, 0, 0})},
        {(0x80u << 14), Bytes({0, 0x80, 0, 0})},
        {(0x80u << 7), Bytes({0, 0, 0x80, 0})},
        {0x80u, Bytes({0, 0, 0, 0x80})},
        {128 + 255, Bytes({0, 0, 1, 0xFF})},
        {255u * ((1u << 21) + (1u << 14) + (1u << 7) + 1), Bytes({0xFF, 0xFF, 0xFF, 0xFF})},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DecodeSevenBitGroups(c.bytes.data()), std::nullopt) << c.value;
        EXPECT_EQ(DecodeSevenBitGroupsLoosely(c.bytes.data()), c.value) << c.value;
    }
}

TEST(Coding, RoundTripsAtTheEdges)
{
    for (const std::uint32_t value : {0u, 1u, 127u, 128u, 255u, 256u, 16383u, 16384u, (1u << 28) - 1}) {
        // The temporary string lives until the whole expression is done, so the pointer from
        // data() is still good while the decoder reads.
        EXPECT_EQ(DecodeSevenBitGroups(SevenBitGroupsOf(value).data()), value);
        EXPECT_EQ(DecodeBigEndian(BigEndianOf(value, 4).data(), 4), value);
    }
    // These need more than 28 bits except the first, and are tried in big-endian form alone.
    for (const std::uint32_t value : {0x01020304u, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu})
        EXPECT_EQ(DecodeBigEndian(BigEndianOf(value, 4).data(), 4), value);
}

}  // namespace
