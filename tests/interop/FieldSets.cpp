/*
 * Builds the table of tags the interop tests write, paired with the fields a reader should report
 * for them. A row's values become a TID3v2 through TagOf, and FieldsOf reads the getters of a tag
 * to get the expected map, so expectations follow the tag class and not a second list of literals.
 * Texts that are not UTF-8 take their expectation from a second, converted tag. The table is built
 * on the first call of FieldSets and shared afterwards.
 */
#include "FieldSets.h"

#include "PeerText.h"

#include "TagFixtures.h"

namespace interop {

using namespace std::string_literals;

namespace {

// The rows in FieldSets fill this by position, so reordering members would silently move texts
// between fields. An empty pair of braces gives empty texts and track 0.
struct Values {
    std::string title, artist, album;
    int track = 0;
    std::string year, genre, comment;
};

TID3v2 TagOf(const Values& v)
{
    TID3v2 tag;
    tag.SetTitle(v.title);
    tag.SetArtist(v.artist);
    tag.SetAlbum(v.album);
    // Only 0 to 255 survive the cast: 256 would become 0, which FieldsOf treats as no track.
    tag.SetTrack(static_cast<std::uint8_t>(v.track));
    tag.SetYear(v.year);
    tag.SetGenre(v.genre);
    tag.SetComment(v.comment);
    return tag;
}

FieldSet Make(const std::string& name, const Values& v)
{
    FieldSet set{name, TagOf(v), {}};
    set.reads = FieldsOf(set.tag);
    return set;
}

// Texts of bytes that are no UTF-8: written as the Latin-1 characters of
// their bytes, so that is what a reader finds.
FieldSet MakeLatin1(const std::string& name, const Values& v)
{
    // The tag to be written keeps the raw bytes; only the expectation is converted. The byte 0xF3
    // in the artist is therefore expected as the two bytes C3 B3.
    FieldSet set{name, TagOf(v), {}};
    Values utf8 = v;
    for (std::string* text : {&utf8.title, &utf8.artist, &utf8.album, &utf8.year, &utf8.genre, &utf8.comment})
        *text = Latin1ToUtf8(*text);
    set.reads = FieldsOf(TagOf(utf8));
    return set;
}

std::string U8(std::u16string_view text)
{
    return fixtures::Utf8(text);
}

// Every byte from 0xA0 to 0xFF, the upper half of Latin-1 that is not
// control characters.
std::string UpperLatin1()
{
    std::string text;
    // The counter is an int because an unsigned char would wrap from 0xFF to 0 and the loop would
    // never end.
    for (int byte = 0xA0; byte <= 0xFF; ++byte)
        text += static_cast<char>(byte);
    return text;
}

// Printable ASCII that does not repeat within the length, so that a text
// cut short or shifted shows.
std::string Counted(std::size_t length)
{
    std::string text;
    // Whole pieces are added, so the text can overshoot and is cut below. Counted(8) collects "0.
    // 1, 2. ", keeps 7 characters and ends as "0. 1, 2!". The closing mark shows that the end
    // arrived; length must be at least 1.
    for (std::size_t i = 0; text.size() < length; ++i)
        text += std::to_string(i) + (i % 2 ? ", " : ". ");
    return text.substr(0, length - 1) + "!";
}

}  // namespace

const std::vector<FieldSet>& FieldSets()
{
    using fixtures::Bytes;
    // A new row with bytes that are not UTF-8 needs MakeLatin1, since Make would expect the raw
    // bytes back. The tags are shared and const, so a test copies one before calling WriteTag.
    static const std::vector<FieldSet> sets = {
        Make("plain ASCII", {"Morning Song", "The Early Birds", "First Light", 7, "1999", "Rock",
                             "Recorded live at the Old Hall"}),
        MakeLatin1("Latin-1 bytes 0xA0 to 0xFF",
             {UpperLatin1(), "Sigur R"s + Bytes({0xF3}) + "s",
              Bytes({0xC1}) + "g" + Bytes({0xE6}) + "tis byrjun", 3, "1999", "M"s + Bytes({0xFA}) + "sica",
              "Caf"s + Bytes({0xE9}) + " " + Bytes({0xAB}) + "cr" + Bytes({0xE8}) + "me" + Bytes({0xBB}) + " " +
                  Bytes({0xBD, 0xA0, 0xFF})}),
        Make("Latin-1 characters in UTF-8", {U8(u"Caf\u00e9 \u00bd \u00ff"), U8(u"Sigur R\u00f3s"), "", 0, "", "",
                                             U8(u"\u00ab cr\u00e8me \u00bb")}),
        Make("Cyrillic", {U8(u"\u0413\u0440\u0443\u043f\u043f\u0430 \u043a\u0440\u043e\u0432\u0438"),
                          U8(u"\u041a\u0438\u043d\u043e"), U8(u"\u0417\u0432\u0435\u0437\u0434\u0430"), 1,
                          "1988", U8(u"\u0420\u043e\u043a"), U8(u"\u0412\u0438\u043a\u0442\u043e\u0440 \u0426\u043e\u0439")}),
        Make("Greek", {U8(u"\u039a\u03b1\u03bb\u03b7\u03bc\u03ad\u03c1\u03b1"), U8(u"\u0386\u03bb\u03ba\u03b7\u03c3\u03c4\u03b9\u03c2"),
                       "", 0, "", "", U8(u"\u03a9\u03c1\u03b1\u03af\u03bf")}),
        Make("Polish", {U8(u"\u0141\u00f3d\u017a \u2014 \u017b\u00f3\u0142\u0107"), U8(u"Czes\u0142aw Niemen"),
                        U8(u"Dziwny jest ten \u015bwiat"), 2, "1967", "", U8(u"Za\u017c\u00f3\u0142\u0107 g\u0119\u015bl\u0105 ja\u017a\u0144")}),
        Make("Japanese", {U8(u"\u6771\u4eac\u30e9\u30d7\u30bd\u30c7\u30a3"), U8(u"\u5742\u672c\u9f8d\u4e00"),
                          U8(u"\u30b5\u30f3\u30c8\u30e9"), 4, "", U8(u"\u30dd\u30c3\u30d7"), U8(u"\u65e5\u672c\u8a9e\u306e\u30b3\u30e1\u30f3\u30c8")}),
        Make("Hebrew", {U8(u"\u05e9\u05dc\u05d5\u05dd"), U8(u"\u05e2\u05d5\u05e4\u05e8\u05d4 \u05d7\u05d6\u05d4"), "", 0, "",
                        "", U8(u"\u05e9\u05d9\u05e8 1984")}),
        Make("above U+FFFF", {U8(u"Music \U0001F3B5"), "", U8(u"\U0001D11E clef"), 0, "", "", U8(u"\U0001F600")}),
        Make("a 250-character title", {Counted(250), "Artist", "", 0, "", "", ""}),
        Make("a comment of 1,000 characters", {"Commented", "", "", 0, "", "", Counted(1000)}),
        Make("track 1", {"First", "", "", 1, "", "", ""}),
        Make("track 255", {"Last", "", "", 255, "", "", ""}),
        Make("only one field set", {"", "", "", 0, "2024", "", ""}),
        Make("every field empty", {}),
    };
    return sets;
}

PeerFields FieldsOf(const TID3v2& tag)
{
    // The names must equal the keys the peer readers use, because the tests compare whole maps.
    // Track 7 becomes "7", while track 0 becomes an empty text and is dropped below.
    const std::pair<const char*, std::string> all[] = {
        {"title", tag.Title()},
        {"artist", tag.Artist()},
        {"album", tag.Album()},
        {"track", tag.Track() ? std::to_string(tag.Track()) : ""},
        {"year", tag.Year()},
        {"genre", tag.Genre()},
        {"comment", tag.Comment()},
    };
    PeerFields fields;
    // An unset field gets no entry at all: an empty text under its name would not equal a reader's
    // map that lacks the key.
    for (const auto& [name, value] : all)
        if (!value.empty())
            fields[name] = value;
    return fields;
}

}  // namespace interop
