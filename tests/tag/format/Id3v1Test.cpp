// The genre byte of an ID3v1 tag: the number of the genre written in the
// genre list, or 255 for none.
#include "tag/format/Id3v1.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Id3v1GenreNumber, IsTheNumberOfANameOrOfAReferenceInTheList)
{
    const struct {
        std::string genre;
        int number;
    } cases[] = {
        {"Rock", 17},          {"rock", 17},         {"ROCK", 17},       {" Rock \t", 17},     {"(17)", 17},
        {"17", 17},            {"0", 0},             {"(0)", 0},         {"Blues", 0},         {"Psybient", 191},
        {"191", 191},          {"(191)", 191},       {"Hip-Hop", 7},     {"hip-hop", 7},       {"R&B", 14},
        {"192", 255},          {"(192)", 255},       {"255", 255},       {"-1", 255},          {"+17", 255},
        {"(17)Rock", 255},     {"Rock (live)", 255}, {"Rocks", 255},     {"Roc", 255},         {"()", 255},
        {"(", 255},            {"", 255},            {"Hip Hop", 255},   {"1 7", 255},         {"(RX)", 255},
        {"99999999999", 255},  {"Rock\xC3\xA9", 255},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ID3v2::Id3v1GenreNumber(c.genre), c.number) << c.genre;
}

}  // namespace
