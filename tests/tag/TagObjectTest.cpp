/*
 * Exercises TID3v2 in memory, with no file: what a new or cleared object holds, how the text
 * setters trim, and how a typed track is taken apart and shown again. ExpectCleared serves both a
 * fresh object and one after Clear, so the two states are held to the same picture.
 */
#include "tag/ID3v2.h"

#include <gtest/gtest.h>

#include <string>

using namespace std::string_literals;

namespace {

void ExpectCleared(const TID3v2& tag)
{
    EXPECT_FALSE(tag.Exists());
    EXPECT_EQ(tag.Version(), 0);
    EXPECT_EQ(tag.Size(), 0);
    EXPECT_EQ(tag.Title(), "");
    EXPECT_EQ(tag.Artist(), "");
    EXPECT_EQ(tag.Album(), "");
    EXPECT_EQ(tag.Track(), 0);
    EXPECT_EQ(tag.TrackTotal(), 0u);
    EXPECT_FALSE(tag.TrackTotalGiven());
    EXPECT_EQ(tag.Year(), "");
    EXPECT_EQ(tag.Genre(), "");
    EXPECT_EQ(tag.Comment(), "");
}

TEST(TagObject, StartsCleared)
{
    ExpectCleared(TID3v2());
}

TEST(TagObject, TextSettersDropTheTrailingBlankRunOnly)
{
    using Setter = void (TID3v2::*)(const std::string&);
    using Getter = const std::string& (TID3v2::*)() const;
    const std::pair<Setter, Getter> fields[] = {
        {&TID3v2::SetTitle, &TID3v2::Title},   {&TID3v2::SetArtist, &TID3v2::Artist},
        {&TID3v2::SetAlbum, &TID3v2::Album},   {&TID3v2::SetYear, &TID3v2::Year},
        {&TID3v2::SetGenre, &TID3v2::Genre},   {&TID3v2::SetComment, &TID3v2::Comment},
    };
    // The run that goes takes in zero bytes and control characters such as 0x1F as well as blanks.
    // Byte 0xA0 stays, since it can be the last byte of a UTF-8 character (C3 A0), and so does a
    // zero with text behind it.
    const std::pair<std::string, std::string> cases[] = {
        {"  Song\t\r\n", "  Song"},
        {" \t\r\n\0\x1f"s, ""},
        {"Song\xa0", "Song\xa0"},
        {"a\0b\0"s, "a\0b"s},
    };
    for (const auto& [set, get] : fields) {
        for (const auto& [given, stored] : cases) {
            TID3v2 tag;
            (tag.*set)(given);
            EXPECT_EQ((tag.*get)(), stored) << testing::PrintToString(given);
        }
    }
}

TEST(TagObject, ClearForgetsEverything)
{
    TID3v2 tag;
    tag.SetTitle("Title");
    tag.SetArtist("Artist");
    tag.SetAlbum("Album");
    tag.SetTrack(255);
    tag.SetTrackTotal(300);
    tag.SetYear("1999");
    tag.SetGenre("Rock");
    tag.SetComment("Comment");
    // Shows that 255 was really stored, so the 0 found later is Clear's doing.
    EXPECT_EQ(tag.Track(), 255);
    tag.Clear();
    ExpectCleared(tag);
}

// The track as the window shows and takes it: "3/12" with its total.
TEST(TagObject, TrackTextCarriesItsTotal)
{
    // A total of 0 can count as given without being shown: "7/0" and "7/99999999999", too large
    // for 32 bits, both show "7". Text that is no number, as in "7/x", gives no total at all. A
    // blank before the slash costs the track: "7 /9" has track 0 and shows nothing, yet keeps its
    // total of 9.
    const struct {
        std::string typed;
        int track;
        std::uint32_t total;
        bool given;
        std::string shown;
    } cases[] = {
        {"7", 7, 0, false, "7"},          {"7/9", 7, 9, true, "7/9"},     {"7/ 09 ", 7, 9, true, "7/9"},
        {"7/0", 7, 0, true, "7"},         {"7/x", 7, 0, false, "7"},      {"7/9/3", 7, 0, false, "7"},
        {"0/9", 0, 9, true, ""},          {"7 /9", 0, 9, true, ""},       {"/9", 0, 9, true, ""},
        {"7/99999999999", 7, 0, true, "7"},
    };
    for (const auto& c : cases) {
        TID3v2 tag;
        tag.SetText(ID3v2::kTrack, c.typed);
        EXPECT_EQ(tag.Track(), c.track) << c.typed;
        EXPECT_EQ(tag.TrackTotal(), c.total) << c.typed;
        EXPECT_EQ(tag.TrackTotalGiven(), c.given) << c.typed;
        EXPECT_EQ(tag.Text(ID3v2::kTrack), c.shown) << c.typed;
    }
}

}  // namespace
