/*
 * Builds tags byte by byte, writes them to temporary files and checks what reading makes of them.
 * Most tests go through TID3v2::ReadTag and compare the finished fields; others call the steps
 * beneath it. Those steps hand data on in order: LoadHeader or ReadHeader fills a TagHeader,
 * LoadFrames or WalkFrames follows it through the file, and StoreFrame puts a frame's raw data
 * into a FramesRead. ParseTrack and ParseGenre then work on decoded text. The expected tag sizes
 * are written as sums, so that each part of the layout can be checked by hand.
 */
#include "tag/ID3v2.h"
#include "tag/TagReading.h"
#include "tag/format/TextDecoding.h"

#include "TagFixtures.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace fixtures;
using namespace std::string_literals;

namespace {

// What a read should leave in a TID3v2. The defaults are those of a cleared object, so {} in a
// table means that nothing was found. The tables fill it by position, so the order of the members
// matters: {true, 3, 24} is a version-3 tag of 24 bytes with no texts.
struct Fields {
    bool exists = false;
    int version = 0;
    std::int32_t size = 0;
    std::string title, artist, album;
    int track = 0;
    std::string year, genre, comment;
};

// Leaves the track's total out of the comparison; TakesTheTrackTotalBehindTheSlash looks at that.
void ExpectFields(const TID3v2& tag, const Fields& want, const std::string& label)
{
    SCOPED_TRACE(label);
    EXPECT_EQ(tag.Exists(), want.exists);
    EXPECT_EQ(tag.Version(), want.version);
    EXPECT_EQ(tag.Size(), want.size);
    EXPECT_EQ(tag.Title(), want.title);
    EXPECT_EQ(tag.Artist(), want.artist);
    EXPECT_EQ(tag.Album(), want.album);
    EXPECT_EQ(tag.Track(), want.track);
    EXPECT_EQ(tag.Year(), want.year);
    EXPECT_EQ(tag.Genre(), want.genre);
    EXPECT_EQ(tag.Comment(), want.comment);
}

// The size counts the whole tag with its ten-byte header: a tag holding just kTitleABC is 10 + 14
// = 24.
Fields Titled(std::int32_t size, const std::string& title)
{
    Fields f{true, 3, size};
    f.title = title;
    return f;
}

// Ten bytes of frame header, one for the encoding and three of text.
const std::string kTitleABC = TextFrame("TIT2", "ABC");  // 14 bytes

struct ReadCase {
    std::string name;
    std::string bytes;
    Fields want;
};

// Writes each case's bytes to a file and reads it into an object that held
// another file's fields before.
void ExpectReadCases(const std::vector<ReadCase>& cases)
{
    for (const auto& c : cases) {
        TempFolder folder;
        const auto path = folder.Path("a.mp3");
        WriteFile(path, c.bytes);
        TID3v2 tag;
        // A read that added to the old fields instead of replacing them would show these two
        // values in the cases that expect no title or track, such as "no marker".
        tag.SetTitle("left over");
        tag.SetTrack(9);
        // True says that the file could be read, not that it has a tag: the cases without a marker
        // and with version 5 expect true as well. Exists and Version tell those apart.
        EXPECT_TRUE(tag.ReadTag(path)) << c.name;
        ExpectFields(tag, c.want, c.name);
        EXPECT_EQ(ReadFile(path), c.bytes) << c.name << ": reading changed the file";
    }
}

// Titled gives version 3; this sets another one over it.
Fields Versioned(int version, std::int32_t size, const std::string& title)
{
    Fields f = Titled(size, title);
    f.version = version;
    return f;
}

TEST(ReadTag, ReadsTheFileAsTheFormatSays)
{
    const std::string audio = Audio(100);
    // The texts are not the fields yet: "3/12" must come out as track 3 and "(17)Rock" as "Rock",
    // and the comment must lose its language and its empty description.
    const std::string all = TextFrame("TIT2", "Title") + TextFrame("TPE1", "Artist") +
                            TextFrame("TALB", "Album") + TextFrame("TRCK", "3/12") +
                            TextFrame("TYER", "1999") + TextFrame("TCON", "(17)Rock") +
                            Frame("COMM", "\0eng\0Nice"s);
    // The audio behind the tag is not part of its size.
    Fields allFields{true, 3, static_cast<std::int32_t>(10 + all.size()),
                     "Title", "Artist", "Album", 3, "1999", "Rock", "Nice"};

    // Two ends matter to a frame that is too long. In "read up to it" the tag ends at 10 + 20 = 30
    // and the frame's data starts at 20, so ten bytes are left: the encoding byte, "Long", FF, FB
    // and "xxx". The claimed 200 bytes would still lie within the file. With 5000 claimed they
    // would not, and nothing is stored. A tag larger than its file keeps its version but has size
    // 0: size bytes 0, 0, 1, 0 mean 128, and the file has 24 bytes.
    ExpectReadCases({
        {"no marker", audio, {}},
        {"marker in lower case", "id3" + Bytes({3, 0, 0, 0, 0, 0, 0}) + audio, {}},
        {"all seven frames", Tag(all) + audio, allFields},
        {"version 5 is not read", Header(5, {0, 0, 0, 14}) + kTitleABC + audio, {true, 5, 24}},
        {"size beyond the file", Header(3, {0, 0, 1, 0}) + kTitleABC, {true, 3, 0}},
        {"header alone", Header(3, {0, 0, 0, 0}), {true, 3, 10}},
        {"padding ends the walk", Tag(kTitleABC, 40) + audio, Titled(64, "ABC")},
        {"a lower-case id ends the walk",
         Tag(TextFrame("tIT2", "x") + kTitleABC) + audio, {true, 3, 36}},
        {"an unknown id is passed over",
         Tag(Frame("APIC", std::string(1000, 'p')) + TextFrame("TXXX", "x") + kTitleABC) + audio,
         Titled(10 + 1010 + 12 + 14, "ABC")},
        {"a later frame replaces an earlier one",
         Tag(TextFrame("TIT2", "First") + TextFrame("TIT2", "Second")), Titled(10 + 16 + 17, "Second")},
        {"an empty frame is passed over",
         Tag(TextFrame("TIT2", "First") + Frame("TIT2", "")), Titled(10 + 16 + 10, "First")},
        {"blanks around a text go, inner ones stay",
         Tag(TextFrame("TIT2", "  A  B\t\r\n")), Titled(10 + 20, "A  B")},
        {"a frame with a top bit in its size runs past the file: not stored, and it ends the walk",
         Tag(FrameWithSize("TIT2", 0x80000000u, "\0Big"s + std::string(300, ' ')) + TextFrame("TALB", "Lost")),
         Titled(10 + 10 + 304 + 15, "")},
        {"a frame running past the tag's end is read up to it, never into the audio",
         Header(3, {0, 0, 0, 20}) + FrameWithSize("TIT2", 200, "\0Long"s + "\xFF\xFB" + std::string(300, 'x')),
         Titled(30, Utf8(u"Long\u00ff\u00fbxxx"))},
        {"in a tag unsynchronised as a whole, alone in its file, a frame running past the file is not stored",
         TagOf(3, Unsynchronise(Frame("PRIV", std::string(200, '\xFF'))) + FrameWithSize("TIT2", 150, "\0Partial"s),
               0x80),
         Titled(10 + 400 + 10 + 10 + 8, "")},
        {"in a tag unsynchronised as a whole, a frame running past the tag's end is read up to it",
         TagOf(3, Unsynchronise(Frame("PRIV", std::string(200, '\xFF'))) + FrameWithSize("TIT2", 150, "\0Partial"s),
               0x80) + std::string(300, 'x'),
         Titled(10 + 400 + 10 + 10 + 8, "Partial")},
        {"a frame running past the end of the file is not stored, though the tag ends first",
         Header(3, {0, 0, 0, 20}) + FrameWithSize("TIT2", 5000, "\0Long"s + "\xFF\xFB" + std::string(300, 'x')),
         Titled(30, "")},
        {"a frame header cut by the tag's end ends the walk",
         Tag(kTitleABC + "TPE1"),
         Titled(28, "ABC")},
        {"an unknown encoding leaves the frame aside",
         Tag(kTitleABC + Frame("TIT2", "\x04Odd"s)), Titled(10 + 14 + 14, "ABC")},
    });
}

// How each version lays out its frames, and the header flags that change
// where they are.
TEST(ReadTag, ReadsEveryVersionsLayout)
{
    const std::string audio = Audio(100);
    // The literals are split after "\0" because an octal escape takes up to three digits: "\03/12"
    // would begin with byte 3, the mark of UTF-8, and lose the track. The s suffix keeps the zero
    // bytes, at which a plain C string would end. Version-2 frames have three-letter ids and a
    // header of six bytes.
    const std::string v22 = FrameV22("TT2", "\0Title"s) + FrameV22("TP1", "\0Artist"s) + FrameV22("TAL", "\0Album"s) +
                            FrameV22("TRK", "\0" "3/12"s) + FrameV22("TYE", "\0" "1999"s) +
                            FrameV22("TCO", "\0(17)"s) + FrameV22("COM", "\0eng\0Nice"s);
    // The same fields from other texts: the year comes out of a full date in "TDRC", and the genre
    // is a bare "17" where version 2 has "(17)".
    const std::string v24 = FrameV24("TIT2", "\0Title"s) + FrameV24("TPE1", "\0Artist"s) +
                            FrameV24("TALB", "\0Album"s) + FrameV24("TRCK", "\0" "3/12"s) +
                            FrameV24("TDRC", "\0" "1999-05-06"s) + FrameV24("TCON", "\0" "17"s) +
                            FrameV24("COMM", "\0eng\0Nice"s);
    // Both full tags must give the same fields, so only the version and the size differ between
    // them.
    const auto all = [](int version, std::size_t size) {
        return Fields{true, version, static_cast<std::int32_t>(size), "Title", "Artist", "Album", 3, "1999", "Rock",
                      "Nice"};
    };
    // A 7-bit group never has its top bit set, so a size byte of C8 can only belong to a plain
    // size.
    const std::string long200 = "\0"s + std::string(199, 'L');  // a size of 200: C8 has its top bit
    // Here both readings are possible, and the walk has to see where each one lands. Taken as
    // groups, 01 2C is 128 + 44 = 172, which ends among the letters M, where no frame starts; the
    // plain 300 ends right at the title. Written in groups, 300 is 02 2C, and then the plain
    // reading, 556, is the wrong one.
    const std::string long300 = "\0"s + std::string(299, 'M');  // 300: 00 00 01 2C read as groups is 172
    // 3000 is 0BB8 in hexadecimal, and B8 has its top bit set, so this size is plain too. The data
    // is all zeros: a size taken too short would land on bytes that look like padding, and the
    // title behind the picture would be lost without a sign.
    const std::string picture(3000, '\0');
    // An extended header of version 3: its size (6) counts what follows it.
    const std::string extended3 = Bytes({0, 0, 0, 6, 0, 0, 0, 0, 0, 0});
    // Of version 4: its size, in 7-bit groups, counts all of it.
    const std::string extended4 = SevenBitGroups(6) + Bytes({1, 0});

    // In a version-3 tag unsynchronised as a whole, the frame sizes are those from before and the
    // tag's size is the one from after. The two frames take 14 + 12 bytes, and their three FF
    // bytes each gain a zero, so the tag has 10 + 29 = 39 bytes while the frames still say 4 and
    // 2. A version-4 footer adds ten bytes: 10 + 14 + 10 = 34. If the file ends inside it, the
    // size is 0 and no frame is read. The calls to replace(9, 1, ...) set the second flag byte of
    // a version-3 frame header.
    ExpectReadCases({
        {"version 2", TagOf(2, v22) + audio, all(2, 10 + v22.size())},
        {"version 2 ids are not read in version 3", Tag(FrameV22("TT2", "\0Title"s) + "\0\0\0\0"s), {true, 3, 26}},
        {"version-3 ids are not read in version 2", TagOf(2, kTitleABC), {true, 2, 24}},
        {"version 2 with its compression flag is not read", TagOf(2, v22, 0x40) + audio,
         {true, 2, static_cast<std::int32_t>(10 + v22.size())}},
        {"version 4", TagOf(4, v24) + audio, all(4, 10 + v24.size())},
        {"version 4 sizes in 7-bit groups",
         TagOf(4, FrameV24("TPE1", long300) + FrameV24("TIT2", "\0After"s)),
         {true, 4, 10 + 310 + 16, "After", long300.substr(1)}},
        {"version 4 with plain sizes where the groups land nowhere",
         TagOf(4, Frame("TPE1", long300) + Frame("TIT2", "\0After"s)),
         {true, 4, 10 + 310 + 16, "After", long300.substr(1)}},
        {"version 4 with a plain size that no 7-bit reading fits",
         TagOf(4, Frame("TPE1", long200) + Frame("TIT2", "\0After"s)),
         {true, 4, 10 + 210 + 16, "After", long200.substr(1)}},
        {"version 4 plain sizes behind a picture",
         TagOf(4, Frame("APIC", picture) + Frame("TIT2", "\0After"s)), Versioned(4, 10 + 3010 + 16, "After")},
        {"version 3 extended header skipped by its size",
         TagOf(3, extended3 + kTitleABC, 0x40) + audio, Titled(10 + 10 + 14, "ABC")},
        {"version 4 extended header skipped by its size",
         TagOf(4, extended4 + FrameV24("TIT2", "\0ABC"s), 0x40) + audio, Versioned(4, 10 + 6 + 14, "ABC")},
        {"version 4 footer counts in the size",
         TagOf(4, FrameV24("TIT2", "\0ABC"s), 0x10) + "3DI" + Bytes({4, 0, 0x10}) + SevenBitGroups(14) + audio,
         Versioned(4, 10 + 14 + 10, "ABC")},
        {"version 3 has no footer: the flag changes nothing",
         TagOf(3, kTitleABC, 0x10) + audio, Titled(24, "ABC")},
        {"version 4 footer beyond the file", TagOf(4, FrameV24("TIT2", "\0ABC"s), 0x10) + "3DI", {true, 4, 0}},
        {"version 3 unsynchronised as a whole, sizes counted after resynchronising",
         TagOf(3, Unsynchronise(Frame("TIT2", "\0\xFF\xFE\xFF"s) + Frame("TPE1", "\0\xFF"s)), 0x80) + audio,
         {true, 3, 10 + 14 + 3 + 12, Utf8(u"\u00ff\u00fe\u00ff"), Utf8(u"\u00ff")}},
        {"version 3 unsynchronised, with an extended header inside",
         TagOf(3, Unsynchronise(extended3 + Frame("TIT2", "\0\xFF" "A"s)), 0xC0) + audio,
         Titled(10 + 10 + 13 + 1, Utf8(u"\u00ffA"))},
        {"version 2 unsynchronised", TagOf(2, Unsynchronise(FrameV22("TT2", "\0\xFF\xFF"s)), 0x80) + audio,
         Versioned(2, 10 + 9 + 2, Utf8(u"\u00ff\u00ff"))},
        {"version 4 unsynchronised in the tag flags",
         TagOf(4, FrameV24("TIT2", Unsynchronise("\0\xFFZ"s)), 0x80) + audio, Versioned(4, 10 + 10 + 4, Utf8(u"\u00ffZ"))},
        // Version 4 unsynchronises frame by frame, never the tag as a whole:
        // each frame's size counts its unsynchronised bytes.
        {"version 4 unsynchronised in the tag flags, a frame behind the unsynchronised one",
         TagOf(4, FrameV24("TIT2", Unsynchronise("\0\xFFZ"s)) + FrameV24("TPE1", "\0Artist"s), 0x80) + audio,
         {true, 4, 10 + 14 + 17, Utf8(u"\u00ffZ"), "Artist"}},
        {"version 4 unsynchronised in the frame flags",
         TagOf(4, FrameV24("TIT2", Unsynchronise("\0\xFFZ"s), 0, 0x02)), Versioned(4, 10 + 10 + 4, Utf8(u"\u00ffZ"))},
        {"version 4 group byte and data length skipped",
         TagOf(4, FrameV24("TIT2", "\x07"s + SevenBitGroups(4) + "\0ABC"s, 0, 0x41)), Versioned(4, 10 + 10 + 9, "ABC")},
        {"version 4 data length alone",
         TagOf(4, FrameV24("TIT2", SevenBitGroups(4) + "\0ABC"s, 0, 0x01)), Versioned(4, 10 + 10 + 8, "ABC")},
        {"version 4 compressed frame left aside",
         TagOf(4, FrameV24("TIT2", "\0ABC"s) + FrameV24("TIT2", SevenBitGroups(4) + "x\x9c"s, 0, 0x09)),
         Versioned(4, 10 + 14 + 16, "ABC")},
        {"version 4 encrypted frame left aside",
         TagOf(4, FrameV24("TIT2", "\0ABC"s) + FrameV24("TIT2", "\x80\0Secret"s, 0, 0x04)),
         Versioned(4, 10 + 14 + 18, "ABC")},
        {"version 4 status flags change nothing",
         TagOf(4, FrameV24("TIT2", "\0ABC"s, 0x60)), Versioned(4, 24, "ABC")},
        {"version 3 compressed frame left aside",
         Tag(kTitleABC + Frame("TIT2", "\0\0\0\x04x\x9c"s).replace(9, 1, "\x80")), Titled(10 + 14 + 16, "ABC")},
        {"version 3 encrypted frame left aside",
         Tag(kTitleABC + Frame("TIT2", "\x80\0Secret"s).replace(9, 1, "\x40")), Titled(10 + 14 + 18, "ABC")},
        {"version 3 group byte skipped", Tag(Frame("TIT2", "\x07\0ABC"s).replace(9, 1, "\x20")), Titled(25, "ABC")},
    });
}

// The year: "TYER" where there is one, else "TDRC", else "TDRL" (the
// release date), as its year when it begins with four digits.
TEST(ReadTag, TakesTheYearFromTyerOrTdrcOrTdrl)
{
    // Makes the expected result with the year alone filled in, so a date that strayed into another
    // field would fail the case too.
    const auto year = [](int version, std::size_t size, const std::string& text) {
        Fields f{true, version, static_cast<std::int32_t>(size)};
        f.year = text;
        return f;
    };
    const std::string tyer = TextFrame("TYER", "1999");                                  // 15
    // Carries a time as well, to show that whatever follows the four digits is cut off.
    const std::string tdrc = TextFrame("TDRC", "2004-05-06T10:00");                      // 27
    const std::string tdrc4 = FrameV24("TDRC", "\0" "2004-05-06"s);                       // 21
    const std::string tdrl4 = FrameV24("TDRL", "\0" "2001-02-03"s);                       // 21
    ExpectReadCases({
        {"TYER alone", Tag(tyer), year(3, 25, "1999")},
        {"TDRC in a version-3 tag", Tag(tdrc), year(3, 37, "2004")},
        {"TYER wins over a TDRC before it", Tag(tdrc + tyer), year(3, 52, "1999")},
        {"TYER wins over a TDRC after it", Tag(tyer + tdrc), year(3, 52, "1999")},
        {"TDRC in version 4", TagOf(4, tdrc4), year(4, 31, "2004")},
        {"TDRC that is no date stays as it is", TagOf(4, FrameV24("TDRC", "\0 about 1970 "s)),
         year(4, 10 + 10 + 13, "about 1970")},
        {"TDRC of three digits", TagOf(4, FrameV24("TDRC", "\0" "197"s)), year(4, 24, "197")},
        {"TYER keeps its text whole", Tag(TextFrame("TYER", "1999-12")), year(3, 28, "1999-12")},
        {"no TDRC in version 2", TagOf(2, FrameV22("TDR", "\0" "2004"s)), year(2, 21, "")},
        {"TDRL in version 4", TagOf(4, tdrl4), year(4, 31, "2001")},
        {"TDRL in a version-3 tag", Tag(TextFrame("TDRL", "2001")), year(3, 25, "2001")},
        {"TDRC wins over a TDRL before it", TagOf(4, tdrl4 + tdrc4), year(4, 52, "2004")},
        {"TDRC wins over a TDRL after it", TagOf(4, tdrc4 + tdrl4), year(4, 52, "2004")},
        {"TYER wins over a TDRL", Tag(TextFrame("TDRL", "2001") + tyer), year(3, 40, "1999")},
        {"TDRL that is no date stays as it is", TagOf(4, FrameV24("TDRL", "\0" "spring"s)),
         year(4, 10 + 10 + 7, "spring")},
    });
}

// The comment is a comment frame with an empty description, the last of
// them; frames with a description (machine comments) are left aside.
TEST(ReadTag, TakesTheCommentWithAnEmptyDescription)
{
    const auto comment = [](int version, std::size_t size, const std::string& text) {
        Fields f{true, version, static_cast<std::int32_t>(size)};
        f.comment = text;
        return f;
    };
    const std::string plain = Frame("COMM", "\0eng\0Real"s);                                   // 19
    // 37 bytes: ten of header, four for encoding and language, nine for the description with its
    // zero, and 14 of text.
    const std::string machine = Frame("COMM", "\0engiTunNORM\0 00000A 00000B"s);               // 37
    const std::string described = Frame("COMM", "\0engD\0C"s);                                 // 17
    // An empty description in UTF-16 is not zero bytes long. It has its byte-order mark and then a
    // terminator of two zeros, and the text behind has a mark of its own: 4 + 2 + 2 + 10 bytes of
    // data. Taking the mark for a character would turn this into a described comment and lose it.
    const std::string utf16 = Frame("COMM", "\x01" "eng"s + Utf16LE(u"") + "\0\0"s + Utf16LE(u"Caf\u00e9"));
    const std::string utf16Described = Frame("COMM", "\x01" "eng"s + Utf16LE(u"D") + "\0\0"s + Utf16LE(u"C"));
    const std::string utf8 = Frame("COMM", "\x03" "deu\0"s + Utf8(u"Gr\u00fc\u00dfe \u20ac"));
    // The language plays no part: a French comment behind an English one wins because it is the
    // later. A frame without a terminator after the language, or too short to hold a language,
    // gives no comment, and the read still succeeds.
    ExpectReadCases({
        {"empty description", Tag(plain), comment(3, 29, "Real")},
        {"a description is no comment", Tag(described), comment(3, 27, "")},
        {"a machine comment behind the real one", Tag(plain + machine), comment(3, 66, "Real")},
        {"a machine comment in front of the real one", Tag(machine + plain), comment(3, 66, "Real")},
        {"the last of two", Tag(plain + Frame("COMM", "\0fra\0Second"s)), comment(3, 10 + 19 + 21, "Second")},
        {"UTF-16 with a mark on each part", Tag(utf16), comment(3, 10 + 10 + 4 + 2 + 2 + 10, Utf8(u"Caf\u00e9"))},
        {"UTF-16 description", Tag(utf16Described), comment(3, 10 + 10 + 4 + 4 + 2 + 4, "")},
        {"UTF-8, any language", Tag(utf8), comment(3, 10 + 10 + 5 + 11, Utf8(u"Gr\u00fc\u00dfe \u20ac"))},
        {"no terminator: the rest is a description", Tag(Frame("COMM", "\0engNoEnd"s)), comment(3, 29, "")},
        {"language alone", Tag(Frame("COMM", "\0eng"s)), comment(3, 24, "")},
        {"shorter than a language", Tag(Frame("COMM", "\0en"s)), comment(3, 23, "")},
        {"version 2", TagOf(2, FrameV22("COM", "\0eng\0Two"s)), comment(2, 10 + 6 + 8, "Two")},
        {"version 4 values joined", TagOf(4, FrameV24("COMM", "\0eng\0One\0Two\0"s)),
         comment(4, 10 + 10 + 13, "One / Two")},
    });
}

// Every encoding, in a title frame of each version, read into UTF-8: every
// character as it is, U+FFFD for each broken unit.
TEST(ReadTag, DecodesEveryEncodingIntoUtf8)
{
    // Takes the expected size from the finished bytes, since the rows here are about the text and
    // not the layout. The name is left empty and filled in by the loop below.
    const auto titled = [](int version, const std::string& frame, const std::string& title) {
        const std::string bytes = version == 3 ? Tag(frame) : TagOf(version, frame);
        return ReadCase{"", bytes, Versioned(version, static_cast<std::int32_t>(bytes.size()), title)};
    };
    // One title frame: the version picks its id and layout, and data starts with the encoding
    // byte.
    struct Row {
        const char* name;
        int version;
        std::string data;  // the title frame's data
        std::string title;
    };
    // Its three bytes in UTF-8, used in the table to count the replacements.
    const std::string r = "\xEF\xBF\xBD";  // U+FFFD
    const std::u16string russian = u"\u0413\u0440\u0443\u043f\u043f\u0430 \u043a\u0440\u043e\u0432\u0438";
    // The number of replacements shows where decoding picks up again. E2 82 is a good start of a
    // character that is cut off, so it gives one. ED A0 80 would be a surrogate: ED cannot be
    // followed by A0, so each of the three bytes is broken by itself. The overlong C0 AF gives
    // two. A zero inside a text is kept in version 3, whereas in version 4 it parts two values,
    // which are joined with " / ". A byte-order mark behind such a zero counts for the new value
    // in version 4 and is no mark in version 3.
    const Row rows[] = {
        {"Latin-1", 3, "\0Caf\xE9"s, Utf8(u"Caf\u00e9")},
        {"UTF-16 little-endian with its mark", 3, "\x01"s + Utf16LE(russian), Utf8(russian)},
        {"UTF-16 big-endian with its mark", 3, "\x01"s + Utf16BE(u"\u0141\u00f3d\u017a", true),
         Utf8(u"\u0141\u00f3d\u017a")},
        {"UTF-16 without a mark is little-endian", 3, "\x01"s + Utf16LE(u"\u6771\u4eac", false), Utf8(u"\u6771\u4eac")},
        {"UTF-16 big-endian", 3, "\x02"s + Utf16BE(u"\u05e9\u05dc\u05d5\u05dd"), Utf8(u"\u05e9\u05dc\u05d5\u05dd")},
        {"UTF-8", 3, "\x03"s + Utf8(u"\u30ad\u30e3\u30f3\u30c7\u30a3"), Utf8(u"\u30ad\u30e3\u30f3\u30c7\u30a3")},
        {"above U+FFFF in UTF-16", 3, "\x01"s + Utf16LE(u"a\U0001F3B5b"), "a\xF0\x9F\x8E\xB5" "b"},
        {"above U+FFFF in UTF-8", 3, "\x03"s + Utf8(u"a\U0001F3B5b"), "a\xF0\x9F\x8E\xB5" "b"},
        {"unpaired high surrogate", 3, "\x01"s + Utf16LE(u"a") + "\x00\xD8"s + Utf16LE(u"b", false), "a" + r + "b"},
        {"unpaired low surrogate", 3, "\x02"s + Utf16BE(u"a") + "\xDC\x00"s, "a" + r},
        {"odd last byte of UTF-16 dropped", 3, "\x01"s + Utf16LE(u"ab") + "c", "ab"},
        {"a mark alone", 3, "\x01\xFF\xFE"s, ""},
        {"stray UTF-8 bytes", 3, "\x03" "a\x80" "b\xC3"s, "a" + r + "b" + r},
        {"overlong UTF-8", 3, "\x03" "\xC0\xAF" "x"s, r + r + "x"},
        {"UTF-8 surrogate", 3, "\x03" "\xED\xA0\x80"s, r + r + r},
        {"UTF-8 cut in a sequence", 3, "\x03" "a\xE2\x82"s, "a" + r},
        {"terminators go", 3, "\x01"s + Utf16LE(u"End") + "\0\0\0\0"s, "End"},
        {"Latin-1 terminator", 3, "\0End\0"s, "End"},
        {"version 3 keeps a zero inside", 3, "\0A\0B"s, "A\0B"s},
        {"version 3 UTF-16 keeps a zero inside, a mark behind it is none",
         3, "\x01"s + Utf16LE(u"A") + "\0\0"s + Utf16BE(u"\u0411", true), Utf8(u"A\0\u0411"s)},
        {"version 4 values joined", 4, "\x03" "A\0B\0"s, "A / B"},
        {"version 4 UTF-16 values, each with its own mark", 4,
         "\x01"s + Utf16LE(u"\u039f\u03bd\u03b5") + "\0\0"s + Utf16BE(u"Two", true) + "\0\0"s,
         Utf8(u"\u039f\u03bd\u03b5 / Two")},
        {"version 4 empty value kept", 4, "\0A\0\0B"s, "A /  / B"},
        {"encoding 3 in version 2", 2, "\x03"s + Utf8(u"\u00e9t\u00e9"), Utf8(u"\u00e9t\u00e9")},
        {"encoding 1 in version 2", 2, "\x01"s + Utf16LE(u"\u041a\u0438\u043d\u043e"), Utf8(u"\u041a\u0438\u043d\u043e")},
        {"encoding 2 in version 3", 3, "\x02"s + Utf16BE(u"\u00e9"), Utf8(u"\u00e9")},
        {"blanks trimmed after decoding, beyond ASCII kept", 3, "\x01"s + Utf16LE(u"\u00a0 \u3000x \t"),
         Utf8(u"\u00a0 \u3000x")},
    };
    std::vector<ReadCase> cases;
    for (const Row& row : rows) {
        // The title's id is "TT2" in version 2 and "TIT2" later; a frame in the wrong layout would
        // be passed over, and the row would fail for a reason that has nothing to do with its
        // encoding.
        const std::string frame = row.version == 2 ? FrameV22("TT2", row.data)
                                  : row.version == 4 ? FrameV24("TIT2", row.data)
                                                     : Frame("TIT2", row.data);
        ReadCase c = titled(row.version, frame, row.title);
        c.name = row.name;
        cases.push_back(c);
    }
    ExpectReadCases(cases);
}

// Texts of 250 characters and more (code points, whatever their width)
// come back whole in every encoding and every field, also what the window
// writes: 250 typed characters. The comment has the widest empty description
// in front of it: a byte-order mark and two zero bytes.
TEST(ReadTag, LongTextsComeBackWhole)
{
    // One below 250, 250 itself, one above it and a far longer text, so that a limit at that
    // length or an error of one beside it would show.
    for (const std::size_t length : {249u, 250u, 251u, 1000u}) {
        // Characters of two UTF-16 units and four UTF-8 bytes: 250 of them are 500 units or 1000
        // bytes, so a limit counted in units or bytes would cut them. They are appended in a loop
        // because the constructor that repeats a character takes a single unit.
        std::u16string astral;
        for (std::size_t i = 0; i < length; ++i)
            astral += u"\U0001F3B5";
        const std::u16string wides[] = {std::u16string(length, u'\u00e9'), astral};
        for (const std::u16string& wide : wides) {
            const std::string latin1(length, 'x');
            // The index is the encoding byte that the data starts with. Latin-1 cannot hold the
            // wide characters, so encoding 0 gets plain letters of the same number.
            const std::string encodings[] = {"\0"s + latin1, "\x01"s + Utf16LE(wide), "\x02"s + Utf16BE(wide),
                                             "\x03"s + Utf8(wide)};
            // The empty description for each encoding, terminator included: one zero byte for
            // Latin-1 and UTF-8, two for UTF-16, with a mark in front for encoding 1.
            const std::string descriptions[] = {"\0"s, Utf16LE(u"") + "\0\0"s, "\0\0"s, "\0"s};
            for (int encoding = 0; encoding < 4; ++encoding) {
                SCOPED_TRACE(testing::Message() << length << " characters of " << wide.size() / length
                                                << " units in encoding " << encoding);
                const std::string& data = encodings[encoding];
                const std::string expected = encoding == 0 ? latin1 : Utf8(wide);
                // One text serves all six fields. For the comment it is taken apart, since the
                // language and the description stand between the encoding byte and the text; in
                // encoding 1 the text keeps its own mark.
                const std::string frames = Frame("TIT2", data) + Frame("TPE1", data) + Frame("TALB", data) +
                                           Frame("TYER", data) + Frame("TCON", data) +
                                           Frame("COMM", data.substr(0, 1) + "eng" + descriptions[encoding] +
                                                             data.substr(1));
                TempFolder folder;
                const auto path = folder.Path("a.mp3");
                WriteFile(path, Tag(frames) + Audio(100));
                TID3v2 tag;
                ASSERT_TRUE(tag.ReadTag(path));
                EXPECT_EQ(tag.Title(), expected);
                EXPECT_EQ(tag.Artist(), expected);
                EXPECT_EQ(tag.Album(), expected);
                // A "TYER" text is not cut to four digits, so the year can be as long as the
                // others.
                EXPECT_EQ(tag.Year(), expected);
                EXPECT_EQ(tag.Genre(), expected);
                EXPECT_EQ(tag.Comment(), expected);
            }
        }
    }
}

// However long a text is, it comes back whole, in every encoding: a
// podcast's show notes in the comment, a long artist credit. A Save of
// another field writes it back whole.
TEST(ReadTag, TextsOfAnyLengthComeBackWhole)
{
    std::u16string astrals;
    for (int i = 0; i < 1200; ++i)
        astrals += u"\U0001F3B5";
    // The two halves differ in width: 50,000 characters of two UTF-8 bytes and 50,000 of three.
    // The frame holds 200,000 bytes of UTF-16 for this text, and the comment read from it has
    // 250,000 bytes.
    const std::u16string notes = std::u16string(50000, u'\u00e9') + std::u16string(50000, u'\u20ac');
    // Encoding byte, language, and a description that is a mark and its terminator; the text
    // follows with its own mark.
    const std::string plainComment16 = "\x01" "eng"s + Utf16LE(u"") + "\0\0"s;
    struct Case {
        const char* name;
        std::string frame;
        std::string artist;
        std::string comment;
    };
    const Case cases[] = {
        {"2,400 Latin-1 characters", Frame("TPE1", "\0"s + std::string(2400, 'a')), std::string(2400, 'a'), ""},
        {"2,400 characters in UTF-8", Frame("TPE1", "\x03"s + Utf8(std::u16string(2400, u'\u20ac'))),
         Utf8(std::u16string(2400, u'\u20ac')), ""},
        {"1,200 UTF-16 pairs", Frame("TPE1", "\x01"s + Utf16LE(astrals)), Utf8(astrals), ""},
        {"2,400 characters in UTF-16 big-endian", Frame("TPE1", "\x02"s + Utf16BE(std::u16string(2400, u'z'))),
         std::string(2400, 'z'), ""},
        {"a comment of 100,000 characters in UTF-16", Frame("COMM", plainComment16 + Utf16LE(notes) + "\0\0"s), "",
         Utf8(notes)},
        {"a comment of 100,000 characters in Latin-1", Frame("COMM", "\0eng\0"s + std::string(100000, 'n')), "",
         std::string(100000, 'n')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const auto path = folder.Path("a.mp3");
        WriteFile(path, Tag(c.frame) + Audio(100));
        TID3v2 tag;
        ASSERT_TRUE(tag.ReadTag(path));
        EXPECT_EQ(tag.Artist(), c.artist);
        EXPECT_EQ(tag.Comment(), c.comment);

        // Changes one field, so the artist or comment written next is the one that was read: a
        // text cut while reading would now be lost from the file as well.
        tag.SetTitle("Another");
        ASSERT_TRUE(tag.WriteTag(path));
        // A new object, so that nothing can be left over from the first read.
        TID3v2 back;
        ASSERT_TRUE(back.ReadTag(path));
        EXPECT_EQ(back.Title(), "Another");
        EXPECT_EQ(back.Artist(), c.artist);
        EXPECT_EQ(back.Comment(), c.comment);
    }
}

// What the walk stores: the frame's data, encoding byte first, whole.
TEST(LoadFrames, KeepsTheDataOfTheFieldsFrames)
{
    TempFolder folder;
    const auto path = folder.Path("a.mp3");
    // The picture stands between two wanted frames, so the walk has to step over its 50 bytes to
    // reach the artist.
    WriteFile(path, Tag(kTitleABC + Frame("APIC", std::string(50, 'p')) + Frame("TDRC", "\0" "2004"s) +
                        Frame("TPE1", "\0"s + std::string(3000, 'a'))));
    ID3v2::TagHeader header;
    ASSERT_TRUE(ID3v2::LoadHeader(path, header));
    ID3v2::FramesRead frames;
    ID3v2::LoadFrames(path, header, frames);
    EXPECT_EQ(frames.FrameText[ID3v2::kTitle], "\0ABC"s);
    // Still undecoded: the encoding byte stays in front, because the decoding needs it later.
    EXPECT_EQ(frames.FrameText[ID3v2::kArtist], "\0"s + std::string(3000, 'a'));
    EXPECT_EQ(frames.FrameText[ID3v2::kYear], "");
    EXPECT_EQ(frames.StandInText[ID3v2::kYear][0], "\0" "2004"s);
}

// A file that is shorter than when it was measured (another program cut it
// meanwhile): a frame of which the file holds less than its field would read
// is not stored, and the walk ends there.
TEST(WalkFrames, StoresNoFrameThatTheFileCutsShort)
{
    const std::string frames3 = kTitleABC + TextFrame("TPE1", "Artist");
    const std::string frames4 = FrameV24("TIT2", "\0ABC"s) + FrameV24("TPE1", "\0Artist"s);
    // A text of 3000 characters, to cut a frame in the middle of its data and not just near its
    // start.
    const std::string longArtist = kTitleABC + Frame("TPE1", "\0"s + std::string(3000, 'a'));
    struct Case {
        const char* name;
        std::string tag;
        std::size_t kept;  // bytes of it left in the file
        std::string artist;
    };
    // Cut at 10 + 14 + 10 + 3 = 37 bytes, the file has the tag header, the whole title frame, the
    // artist's frame header and then the encoding byte with "Ar". That part must not be passed off
    // as the artist. The unsynchronised row can use the same sum, because its frames have no FF
    // byte to which a zero would be added. The last row keeps everything and shows that the others
    // fail for the cut and not for the length.
    const Case cases[] = {
        {"version 3, cut in the artist's text", Tag(frames3), 10 + 14 + 10 + 3, ""},
        {"version 3, cut at the artist's encoding byte", Tag(frames3), 10 + 14 + 10, ""},
        {"version 3 unsynchronised", TagOf(3, Unsynchronise(frames3), 0x80), 10 + 14 + 10 + 3, ""},
        {"version 4", TagOf(4, frames4), 10 + 14 + 10 + 3, ""},
        {"a long artist cut short", Tag(longArtist), 10 + 14 + 10 + 1500, ""},
        {"the whole long artist there", Tag(longArtist), longArtist.size() + 10, "\0"s + std::string(3000, 'a')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const auto path = folder.Path("a.mp3");
        WriteFile(path, c.tag.substr(0, c.kept));
        const int fd = ::open(path.c_str(), O_RDONLY);
        ASSERT_GE(fd, 0);
        ID3v2::TagHeader header;
        // Gives the length of the uncut tag and not that of the file on disk. This is how the
        // header would look if the file had been measured just before it was cut, so the walk
        // finds the end by a read that comes back short.
        ASSERT_TRUE(ID3v2::ReadHeader(fd, static_cast<std::int64_t>(c.tag.size()), header));
        ID3v2::FramesRead frames;
        ID3v2::WalkFrames(fd, header, frames);
        ::close(fd);
        // The frames in front of the cut stay: the walk stops without throwing away what it
        // already has.
        EXPECT_EQ(frames.FrameText[ID3v2::kTitle], "\0ABC"s);
        EXPECT_EQ(frames.FrameText[ID3v2::kArtist], c.artist);
    }
}

// A frame known by its id goes to its field's slot, or to the stand-in
// text of its rank; the ids are those of the tag's version.
TEST(StoreFrame, PutsTheDataWhereItsIdBelongs)
{
    // One object takes all the calls, as in a walk, so a later frame can be seen to replace an
    // earlier one or to leave it alone.
    ID3v2::FramesRead frames;
    ID3v2::StoreFrame("TIT2", 4, "\0Title"s, frames);
    // Handed over before the "TDRC" on purpose: it must still land in place 1, behind it, because
    // places go by rank and not by arrival.
    ID3v2::StoreFrame("TDRL", 4, "\0" "2001"s, frames);
    ID3v2::StoreFrame("TDRC", 4, "\0" "2004"s, frames);
    ID3v2::StoreFrame("COMM", 4, "\0engD\0described"s, frames);  // a description: no comment
    // An id of version 2 under version 4: if ids were matched without the version, this would
    // replace the title.
    ID3v2::StoreFrame("TT2", 4, "\0version 2"s, frames);
    ID3v2::StoreFrame("TXXX", 4, "\0other"s, frames);
    EXPECT_EQ(frames.FrameText[ID3v2::kTitle], "\0Title"s);
    EXPECT_EQ(frames.StandInText[ID3v2::kYear][0], "\0" "2004"s);
    EXPECT_EQ(frames.StandInText[ID3v2::kYear][1], "\0" "2001"s);
    EXPECT_EQ(frames.FrameText[ID3v2::kComment], "");
    for (const ID3v2::Slot slot : {ID3v2::kArtist, ID3v2::kAlbum, ID3v2::kTrack, ID3v2::kYear, ID3v2::kGenre})
        EXPECT_EQ(frames.FrameText[slot], "") << slot;

    // The same id under its own version is known, and as the later frame it takes the title's slot
    // over.
    ID3v2::StoreFrame("TT2", 2, "\0version 2"s, frames);
    ID3v2::StoreFrame("COM", 2, "\0eng\0plain"s, frames);
    EXPECT_EQ(frames.FrameText[ID3v2::kTitle], "\0version 2"s);
    EXPECT_EQ(frames.FrameText[ID3v2::kComment], "\0eng\0plain"s);
}

// The first read takes the header with the first frames, and the whole of
// a short file: a frame that straddles its end, or an ID3v1 tag just inside
// or just outside it, reads as anywhere else.
TEST(ReadTag, ReadsTheSameOnEitherSideOfTheFirstReadsEnd)
{
    // The length of the first read that this test works around. If that length changed, the shifts
    // below would no longer lie around its end, and the test would pass without testing it.
    constexpr long kFirstRead = 4096;
    // An ID3v1 tag is the last 128 bytes of a file, which is why the second loop tries shifts
    // around 128.
    const std::string id3v1 = Id3v1Tag("Old title", "", "", "", "", 0, 17);
    TempFolder folder;
    const auto path = folder.Path("a.mp3");
    // The title's frame header begins this far from the first read's end.
    for (const long shift : {-11, -10, -9, -1, 0, 1, 10}) {
        // The filler puts the title's frame header at 4096 + shift. At -10 the header just fits
        // into the first read and its data starts behind it; at -9 its last byte falls outside; at
        // 0 the whole frame lies beyond. At -11 the encoding byte is still inside, parted from its
        // text.
        SCOPED_TRACE("title frame at "s + std::to_string(shift));
        // Header and the filler frame's header take 20 bytes.
        const std::string filler = Frame("PRIV", std::string(static_cast<std::size_t>(kFirstRead + shift - 20), 'p'));
        // The artist behind the title shows that the walk goes on from the right place after the
        // straddling frame.
        WriteFile(path, Tag(filler + TextFrame("TIT2", "Straddling") + TextFrame("TPE1", "Behind")) + Audio(500) +
                            id3v1);
        TID3v2 tag;
        ASSERT_TRUE(tag.ReadTag(path));
        EXPECT_EQ(tag.Title(), "Straddling");
        EXPECT_EQ(tag.Artist(), "Behind");
        EXPECT_TRUE(tag.HasId3v1());
    }
    const std::string tagBytes = Tag(TextFrame("TIT2", "Short"));
    // The file's length against the first read's.
    for (const long shift : {-129, -128, -1, 0, 1, 127, 128, 129}) {
        // At 0 the file fills the first read exactly. At 128 the file has 4224 bytes and its ID3v1
        // tag starts at 4096, the first byte outside; at 127 one byte of that tag is still inside,
        // and at 129 there is a byte of audio between.
        SCOPED_TRACE("file length "s + std::to_string(shift));
        // What is left for audio once both tags are taken off: 4096 - 26 - 128 = 3942 at a shift
        // of 0.
        const std::size_t audio = static_cast<std::size_t>(kFirstRead + shift) - tagBytes.size() - id3v1.size();
        for (const bool withId3v1 : {true, false}) {
            // Without the ID3v1 tag, audio fills its 128 bytes, so that both files have the same
            // length and differ in nothing but their end.
            WriteFile(path, tagBytes + Audio(withId3v1 ? audio : audio + id3v1.size()) + (withId3v1 ? id3v1 : ""));
            TID3v2 tag;
            ASSERT_TRUE(tag.ReadTag(path));
            EXPECT_EQ(tag.Title(), "Short");
            EXPECT_EQ(tag.HasId3v1(), withId3v1);
        }
    }
}

TEST(ReadTag, FailsAndStaysClearedWithoutTenReadableBytes)
{
    TempFolder folder;
    WriteFile(folder.Path("short.mp3"), "ID3" + Bytes({3, 0, 0, 0, 0, 0}));
    WriteFile(folder.Path("empty.mp3"), "");
    // Nobody writes to this pipe, so a read that waited for data would hang the test and not fail
    // it.
    ASSERT_EQ(::mkfifo(folder.Path("pipe.mp3").c_str(), 0644), 0);
    for (const char* name : {"short.mp3", "empty.mp3", "missing.mp3", "pipe.mp3"}) {
        TID3v2 tag;
        // A read that fails must not leave the fields of the file before: the caller would see
        // them as those of this one.
        tag.SetTitle("left over");
        EXPECT_FALSE(tag.ReadTag(folder.Path(name))) << name;
        ExpectFields(tag, {}, name);
    }
}

TEST(ReadTag, FailsWhileAnotherProgramHoldsTheFileExclusively)
{
    TempFolder folder;
    const auto path = folder.Path("a.mp3");
    WriteFile(path, Tag(kTitleABC));
    // A lock taken through this descriptor also stands against another open in the same process,
    // so no second program is needed.
    const int holder = ::open(path.c_str(), O_RDONLY);
    ASSERT_EQ(::flock(holder, LOCK_EX), 0);
    TID3v2 tag;
    EXPECT_FALSE(tag.ReadTag(path));
    ::close(holder);
    // Closing the one descriptor that held the lock let it go. The same object then reads
    // normally, so the failed try left nothing behind that gets in the way.
    EXPECT_TRUE(tag.ReadTag(path));
    EXPECT_EQ(tag.Title(), "ABC");
}

TEST(ReadTag, FilesOver2GiBStillShowTheirTag)
{
    // The file becomes 3 GiB and one byte long, 3,221,225,473 bytes, which is above the
    // 2,147,483,647 that a signed 32-bit number can hold. Cut to 32 bits the length would turn
    // negative, and the tag would seem to run past the end of its file.
    TempFolder folder;
    const auto path = folder.Path("long.mp3");
    WriteFile(path, Tag(kTitleABC));
    // Sparse: the size is what matters, not the bytes.
    ASSERT_EQ(::truncate(path.c_str(), (off_t{3} << 30) + 1), 0);
    TID3v2 tag;
    ASSERT_TRUE(tag.ReadTag(path));
    // The size of the tag, 10 + 14, whatever the length of the file.
    EXPECT_EQ(tag.Size(), 24);
    EXPECT_EQ(tag.Title(), "ABC");
}

TEST(ReadTag, TrackNumbersThatDoNotFitMeanNoTrack)
{
    // A track has to lie in 0 to 255, and a number outside becomes 0 without making the read fail.
    // The hexadecimal form goes by its value: "$FF" is 255 and fits, "$FFFFFFFF" does not.
    const std::pair<std::string, int> cases[] = {
        {"255", 255}, {"256", 0}, {"300", 0}, {"-5", 0}, {"$FF", 255}, {"$FFFFFFFF", 0},
    };
    for (const auto& [text, track] : cases) {
        TempFolder folder;
        const auto path = folder.Path("a.mp3");
        WriteFile(path, Tag(TextFrame("TRCK", text)));
        TID3v2 tag;
        ASSERT_TRUE(tag.ReadTag(path));
        EXPECT_EQ(tag.Track(), track) << text;
    }
}

TEST(ReadTag, TakesTheTrackTotalBehindTheSlash)
{
    // Track and total are read apart from each other: "x/12" has no track but a total of 12, and
    // "3/x" the reverse. Blanks around the total go, and its leading zero does not make it octal:
    // " 012 " is 12.
    const struct {
        std::string frame;
        int track;
        std::uint32_t total;
    } cases[] = {
        {TextFrame("TRCK", "3/12"), 3, 12},    {TextFrame("TRCK", " 3/ 012 "), 3, 12},
        {TextFrame("TRCK", "3"), 3, 0},        {TextFrame("TRCK", "3/x"), 3, 0},
        {TextFrame("TRCK", "3/"), 3, 0},       {TextFrame("TRCK", "x/12"), 0, 12},
        {FrameV22("TRK", "\0" "2/9"s), 2, 9},
    };
    for (const auto& c : cases) {
        TempFolder folder;
        const auto path = folder.Path("a.mp3");
        // rfind with position 0 asks whether the frame starts with "TRK", the id of version 2, and
        // so picks the tag version to wrap it in.
        WriteFile(path, c.frame.rfind("TRK", 0) == 0 ? TagOf(2, c.frame) : Tag(c.frame));
        TID3v2 tag;
        ASSERT_TRUE(tag.ReadTag(path));
        EXPECT_EQ(tag.Track(), c.track) << c.frame;
        EXPECT_EQ(tag.TrackTotal(), c.total) << c.frame;
        // A total found in a file does not count as given, even when it is there; TrackTotalGiven
        // turns true for one typed in through SetText.
        EXPECT_FALSE(tag.TrackTotalGiven());
    }
}

TEST(ParseTrack, TakesTheNumberBeforeTheSlash)
{
    // Zeros and blanks around the number are passed over, but a blank between number and slash
    // makes it no number: "4 /9" is 0. "$1A" is hexadecimal, 16 + 10 = 26. "-3" comes back as -3,
    // so the range of a track is not checked here: a caller has to do that, and ReadTag turns "-5"
    // into 0.
    const std::pair<std::string, int> cases[] = {
        {"\0" "3/12"s, 3}, {"7", 7}, {"0", 0}, {"$1A", 26}, {"", 0},
        {"abc", 0},  {"/5", 0}, {"4 /9", 0}, {" 12 \0\0"s, 12}, {"-3", -3},
    };
    for (const auto& [text, track] : cases)
        EXPECT_EQ(ID3v2::ParseTrack(text), track) << testing::PrintToString(text);
}

// version4 says whether a bare number counts as a reference: "17" is "Rock" with it and stays "17"
// without.
struct GenreCase {
    std::string text;
    bool version4;
    std::string genre;
};

TEST(ParseGenre, TurnsReferencesIntoNamesOrDropsThem)
{
    // Text behind the references wins over them: "(17)(RX)Mix" is "Mix", and "(255)Rock" is "Rock"
    // though 255 has no name. With no text behind, the first reference gives the name, so
    // "(17)(18)" is "Rock"; if that one has no name, all stays as written, as in "(255)(17)". The
    // names end at 191. A doubled bracket stands for a real one and ends the references:
    // "(17)((live)" is "(live)". Brackets that hold neither a number nor RX or CR in capitals are
    // plain text, as is a bracket further on in "Rock (live)".
    const GenreCase cases[] = {
        {"(17)Rock", false, "Rock"},
        {"(17)", false, "Rock"},
        {"(0)", false, "Blues"},
        {"(191)", false, "Psybient"},
        {"(192)", false, "(192)"},
        {"(255)", false, "(255)"},
        {"(255)Rock", false, "Rock"},
        {"(RX)", false, "Remix"},
        {"(CR)", false, "Cover"},
        {"(CR)Live", false, "Live"},
        {"(17)(18)", false, "Rock"},
        {"(255)(17)", false, "(255)(17)"},
        {"(17)(RX)Mix", false, "Mix"},
        {"(017)", false, "Rock"},
        {"(99999999999999999999)", false, "(99999999999999999999)"},
        {"(17) Rock", false, " Rock"},
        {"((17))Rock", false, "(17))Rock"},
        {"((live)", false, "(live)"},
        {"(17)((live)", false, "(live)"},
        {"Rock (live)", false, "Rock (live)"},
        {"Rock", false, "Rock"},
        {"17", false, "17"},
        {"17", true, "Rock"},
        {"255", true, "255"},
        {"RX", true, "RX"},
        {"(17)", true, "Rock"},
        {"()Rock", false, "()Rock"},
        {"(17", false, "(17"},
        {"(rx)", false, "(rx)"},
        {"(1a)Rock", false, "(1a)Rock"},
        {" Rock \0\0"s, false, "Rock"},
        {"", false, ""},
        {"", true, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ID3v2::ParseGenre(c.text, c.version4), c.genre)
            << testing::PrintToString(c.text) << (c.version4 ? " in version 4" : "");
}

// In version 4 the rules apply to each value before the values are joined.
TEST(ReadTag, CleansEachGenreValueOfVersion4)
{
    TempFolder folder;
    const auto path = folder.Path("a.mp3");
    // Three values in one frame: "17" becomes "Rock", "(13)" becomes "Pop", and the third stays,
    // since its bracket is not at the start. Joining first would make one text out of them, in
    // which "17" is no longer a number by itself. The zero at the end closes the last value and
    // does not open an empty fourth.
    WriteFile(path, TagOf(4, FrameV24("TCON", "\0" "17\0(13)\0Indie (live)\0"s)));
    TID3v2 tag;
    ASSERT_TRUE(tag.ReadTag(path));
    EXPECT_EQ(tag.Genre(), "Rock / Pop / Indie (live)");
    // The same number in a version-3 tag, read into the same object: there it is plain text and
    // must not become a name.
    WriteFile(path, Tag(TextFrame("TCON", "17")));
    ASSERT_TRUE(tag.ReadTag(path));
    EXPECT_EQ(tag.Genre(), "17");
}

}  // namespace
