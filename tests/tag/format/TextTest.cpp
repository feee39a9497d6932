#include "tag/format/Text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using ID3v2::StrToInt32;
using ID3v2::Trim;
using ID3v2::TrimRight;
using namespace std::string_literals;

namespace {

struct TrimCase {
    std::string text;
    std::string trimmed;
    std::string rightTrimmed;
};

TEST(Text, TrimRemovesBytesUpTo32FromTheEndsOnly)
{
    const TrimCase cases[] = {
        {"", "", ""},
        {"abc", "abc", "abc"},
        {"  ab c\t\r\n", "ab c", "  ab c"},
        {"\0\x01\x1f abc\0\0"s, "abc", "\0\x01\x1f abc"s},
        {" \t\r\n\0\x1f "s, "", ""},
        // 33, 127 and bytes from 128 on stop the removal.
        {"\x7f!\xa0", "\x7f!\xa0", "\x7f!\xa0"},
        {" \xa0 ", "\xa0", " \xa0"},
        // Every byte of a UTF-8 character beyond ASCII is 128 or more: kept
        // whole, U+00A0 and U+3000 (spaces though they are) among them.
        {" \xD0\x96 \xC2\xA0\t", "\xD0\x96 \xC2\xA0", " \xD0\x96 \xC2\xA0"},
        {"\xE3\x80\x80x\xE3\x80\x80\n", "\xE3\x80\x80x\xE3\x80\x80", "\xE3\x80\x80x\xE3\x80\x80"},
        {"a\0b"s, "a\0b"s, "a\0b"s},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Trim(c.text), c.trimmed) << testing::PrintToString(c.text);
        EXPECT_EQ(TrimRight(c.text), c.rightTrimmed) << testing::PrintToString(c.text);
    }
}

// Runs of zero bytes of every length at the ends, inner zero bytes, and a
// blank other than zero somewhere in the run all come out as the rule says.
TEST(Text, TrimPassesRunsOfZeroBytesOfEveryLength)
{
    for (std::size_t zeros = 0; zeros <= 20; ++zeros) {
        for (std::size_t inner = 0; inner <= 9; ++inner) {
            const std::string kept = "a"s.append(inner, '\0') + "b";
            const std::string run(zeros, '\0');
            EXPECT_EQ(Trim(run + kept + run), kept) << zeros << " " << inner;
            EXPECT_EQ(TrimRight(run + kept + run), run + kept) << zeros << " " << inner;
            std::string spaced = run;
            spaced.insert(inner % (zeros + 1), 1, ' ');
            EXPECT_EQ(Trim(kept + spaced), kept) << zeros << " " << inner;
        }
    }
    // Texts padded with zero bytes, as some writers leave them.
    EXPECT_EQ(Trim("\0ABC"s + std::string(246, '\0')), "ABC");
    EXPECT_EQ(Trim(std::string(250, '\0')), "");
    EXPECT_EQ(Trim(std::string(100, '\0') + "\t" + std::string(149, '\0')), "");
    EXPECT_EQ(TrimRight("x"s + std::string(100, '\0') + "\xa0" + std::string(149, '\0')),
              "x"s + std::string(100, '\0') + "\xa0");
}

struct NumberCase {
    std::string text;
    std::optional<std::int32_t> value;
};

TEST(Text, StrToInt32AcceptsDecimalAndHexadecimal)
{
    const NumberCase cases[] = {
        {"7", 7},
        {"0", 0},
        {"007", 7},
        {"  12", 12},
        {"-5", -5},
        {"+5", 5},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"$1A", 26},
        {"x1a", 26},
        {"X1A", 26},
        {"0x1A", 26},
        {"0X1a", 26},
        {"-$10", -16},
        {"$FFFFFFFF", -1},
        {"$80000000", -2147483647 - 1},
        {"$000000001", 1},  // leading zeros are not significant
        {"12\0junk"s, 12},  // a zero byte ends the text
    };
    for (const auto& c : cases)
        EXPECT_EQ(StrToInt32(c.text), c.value) << testing::PrintToString(c.text);
}

TEST(Text, StrToInt32RefusesEverythingElse)
{
    const std::string cases[] = {
        "",        "   ",    "-",       "+",          "$",        "0x",        "x",
        "12 ",     "3/12",   "4 /9",    "1.5",        "abc",      "7a",        "\t7",
        "- 5",     "--5",    "2147483648", "-2147483649", "99999999999", "$100000000", "0xG",
        "\0"s + "7", "$-1",
    };
    for (const auto& text : cases)
        EXPECT_EQ(StrToInt32(text), std::nullopt) << testing::PrintToString(text);
}

}  // namespace
