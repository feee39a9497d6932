// A Save over a version-4 tag writes version-3 frames that every
// version-3 reader reads as it read the old ones: the frames inside
// chapters, the dates in their version-3 pieces, the people lists as one
// IPLS, every frame flag in its version-3 place. The version-3 tag's own
// frames of the same kinds stay as they are.
#include "tag/ID3v2.h"

#include "SavedTag.h"
#include "TagFixtures.h"

#include <gtest/gtest.h>

#include <string>

using namespace fixtures;
using namespace saved;
using namespace std::string_literals;

namespace {

// Four big-endian 32-bit numbers, 16 bytes: start 0, end 0x2710 = 10,000 ms, then the two byte
// offsets, all ones, which the chapter format takes as "go by the times".
const std::string kTimes = Bytes({0, 0, 0, 0, 0, 0, 0x27, 0x10, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF});

// A chapter's data: its element id, its times and offsets, its sub-frames.
std::string Chapter(const std::string& element, const std::string& subFrames)
{
    // The zero ends the element id, so for "ch1" the sub-frames begin at byte 3 + 1 + 16 = 20.
    // Nothing separates them from the times; a reader has to count its way there.
    return element + '\0' + kTimes + subFrames;
}

// A table of contents' data: element id, flags, entry count, the entries'
// ids, sub-frames.
std::string Contents(const std::string& element, const std::string& children, int count, const std::string& subFrames)
{
    // 0x03 sets both flags, top-level and ordered. The count is written as given and not worked
    // out from children, so a case can claim 2 entries while holding one id.
    return element + '\0' + Bytes({0x03, count}) + children + subFrames;
}

// The length counts the encoding byte 0 (Latin-1) in front: Latin1Text(128) is that byte and 127
// letters, and makes a frame whose size field says 128. It must be at least 1 to have room for the
// byte.
std::string Latin1Text(std::size_t length)
{
    std::string text(length, 'c');
    text[0] = '\0';
    return text;
}

// UTF-16 as the program writes it: FF FE, little-endian units, 00 00.
std::string Utf16(std::u16string_view text)
{
    // The s suffix is what adds the two zero bytes; as a plain C string the literal would end at
    // its first zero and add nothing.
    return Utf16LE(text) + "\0\0"s;
}

// Sub-frames have headers of their own, so turning the outer header into version 3 is not enough:
// every size, flag and text encoding inside must be converted too, and the chapter's own size
// follows from the result.
TEST(SaveConvertsVersion4, TheFramesInsideChapters)
{
    // A sub-frame of 127 bytes has the same size either way; from 128 on the
    // 7-bit groups and the plain number differ.
    const std::string d127 = Latin1Text(127);
    // 128 is 00 00 01 00 in 7-bit groups and 00 00 00 80 as a plain number; 127 is 00 00 00 7F in
    // both.
    const std::string d128 = Latin1Text(128);
    // The head takes 1 + 9 + 1 + 1 + 2 = 14 bytes, so the picture comes to 1,400: 00 00 0A 78 in
    // 7-bit groups, 00 00 05 78 plain. The literal is split before the c because \x03c would be
    // read as one escape.
    const std::string picture = "\0image/png\0\x03"s "c\0"s + std::string(1400 - 14, '\xFF');
    // Goes with the PRIV payload FF E0 z z, four bytes as counted before unsynchronisation and
    // without the group byte.
    const std::string dataLength = SevenBitGroups(4);
    // 256 bytes, whose size read in 7-bit groups (128) ends on capitals
    // that look like a frame's id, but not its size.
    std::string capitals = Latin1Text(256);
    // Both texts are 20 long, so the total stays 256. Read as a header at byte 128, "CHAP" passes
    // for an id, but "TER " as a size gives well over a hundred million bytes. Judging by the id
    // alone would pick the wrong reading of the size.
    capitals.replace(128, 20, "CHAPTER TWO: THE END");
    const std::string omega = Utf8(u"\u03a9");
    // What a fault costs depends on where it is. A sub-frame that may not be kept goes alone:
    // marked for discarding, compressed, encrypted, a SEEK, a SYLT in UTF-8, an APIC whose MIME
    // type does not end, an id with a space. A sub-frame that breaks the chain of sizes takes the
    // chapter it stands in, and a chapter nested too deep takes the top frame. The tag's other
    // frames, such as TPE2, survive each of these.
    const Case cases[] = {
        {"sub-frames of 127, 128 and 1,400 bytes get plain sizes; a chapter's title is no field",
         TagOf(4, FrameV24("TIT2", "\0Top"s) +
                      FrameV24("CHAP", Chapter("ch1", FrameV24("TIT2", d127) + FrameV24("TIT3", d128))) +
                      FrameV24("CHAP", Chapter("ch2", FrameV24("APIC", picture)))),
         Frame("CHAP", Chapter("ch1", Frame("TIT2", d127) + Frame("TIT3", d128))) +
             Frame("CHAP", Chapter("ch2", Frame("APIC", picture)))},
        {"texts in UTF-8 become Latin-1 where they fit, UTF-16 otherwise",
         TagOf(4, FrameV24("CHAP", Chapter("ch1", FrameV24("TIT2", "\3Caf\xC3\xA9"s) + FrameV24("TIT3", "\3" + omega)))),
         Frame("CHAP", Chapter("ch1", Frame("TIT2", "\0Caf\xE9"s) + Frame("TIT3", "\1"s + Utf16(u"\u03a9"))))},
        {"a table of contents keeps its flags and entries",
         TagOf(4, FrameV24("CTOC", Contents("toc", "ch1\0ch2\0"s, 2, FrameV24("TIT2", "\3Parts"s)))),
         Frame("CTOC", Contents("toc", "ch1\0ch2\0"s, 2, Frame("TIT2", "\0Parts"s)))},
        {"sub-frame flags: grouping stays, data length and unsynchronisation undone, file alter and read-only move",
         TagOf(4, FrameV24("CHAP", Chapter("ch1", FrameV24("PRIV", Unsynchronise("\x07" + dataLength + "\xFF\xE0zz"s),
                                                           0x30, 0x43)))),
         Frame("CHAP", Chapter("ch1", FrameV23("PRIV", "\x07\xFF\xE0zz"s, 0x60, 0x20)))},
        {"sub-frames dropped by the format's rules, the rest kept",
         TagOf(4, FrameV24("CHAP", Chapter("ch1", FrameV24("TIT2", "\0a"s, 0x40) + FrameV24("PRIV", "b", 0, 0x08) +
                                                      FrameV24("PRIV", "c", 0, 0x04) + FrameV24("SEEK", "\0\0\0\1"s) +
                                                      FrameV24("SYLT", "\3eng\2\1x\0\0\0\0\1"s) +
                                                      FrameV24("APIC", "\3image/png"s) + FrameV24("T x1", "\0d"s) +
                                                      FrameV24("TIT2", "\0kept"s)))),
         Frame("CHAP", Chapter("ch1", Frame("TIT2", "\0kept"s)))},
        {"padding inside a chapter goes; the size is that of the new content",
         TagOf(4, FrameV24("CHAP", Chapter("ch1", FrameV24("TIT2", "\0a"s) + std::string(30, '\0')))),
         Frame("CHAP", Chapter("ch1", Frame("TIT2", "\0a"s)))},
        {"a sub-frame size stored as a plain number, as some writers do",
         TagOf(4, FrameV24("CHAP", Chapter("ch1", FrameWithSize("TIT2", 128, d128) + FrameV24("TIT3", "\0b"s)))),
         Frame("CHAP", Chapter("ch1", Frame("TIT2", d128) + Frame("TIT3", "\0b"s)))},
        {"a plain size whose 7-bit reading ends inside a text of capitals",
         TagOf(4, FrameV24("CHAP", Chapter("ch1", FrameWithSize("TIT2", 256, capitals) + FrameV24("TIT3", "\0b"s)))),
         Frame("CHAP", Chapter("ch1", Frame("TIT2", capitals) + Frame("TIT3", "\0b"s)))},
        {"a chapter with grouping and unsynchronisation of its own",
         TagOf(4, FrameV24("CHAP", Unsynchronise("\x05"s + Chapter("c\xFF", FrameV24("TIT2", "\3a"s))), 0, 0x42)),
         FrameV23("CHAP", "\x05"s + Chapter("c\xFF", Frame("TIT2", "\0a"s)), 0, 0x20)},
        {"one level of nesting is converted",
         TagOf(4, FrameV24("CTOC", Contents("toc", "ch1\0"s, 1,
                                            FrameV24("CHAP", Chapter("ch1", FrameV24("TIT2", "\3a"s)))))),
         Frame("CTOC", Contents("toc", "ch1\0"s, 1, Frame("CHAP", Chapter("ch1", Frame("TIT2", "\0a"s)))))},
        {"a chapter nested two levels deep drops the top frame, never the tag",
         TagOf(4, FrameV24("CTOC", Contents("toc", "", 0,
                                            FrameV24("CTOC", Contents("in", "", 0, FrameV24("CHAP", Chapter("c", "")))))) +
                      FrameV24("TPE2", "\0Band"s)),
         Frame("TPE2", "\0Band"s)},
        {"a sub-frame that does not fit drops its chapter",
         TagOf(4, FrameV24("CHAP", Chapter("ch1", FrameV24("TIT2", "\0a"s) + FrameWithSize("TIT3", 50, "\0b"s))) +
                      FrameV24("CHAP", Chapter("ch2", FrameV24("TIT2", "\0b"s)))),
         Frame("CHAP", Chapter("ch2", Frame("TIT2", "\0b"s)))},
        {"a broken sub-frame of a nested chapter drops that chapter alone",
         TagOf(4, FrameV24("CTOC", Contents("toc", "", 0,
                                            FrameV24("CHAP", Chapter("c", "TIT2\0\0"s)) + FrameV24("TIT2", "\0t"s)))),
         Frame("CTOC", Contents("toc", "", 0, Frame("TIT2", "\0t"s)))},
        {"a head the data does not hold drops the frame",
         TagOf(4, FrameV24("CHAP", "ch1"s) + FrameV24("CHAP", "ch1\0short"s) +
                      FrameV24("CTOC", Contents("toc", "ch1\0"s, 2, "")) + FrameV24("TPE2", "\0Band"s)),
         Frame("TPE2", "\0Band"s)},
    };
    for (const Case& c : cases)
        ExpectKept(c);
}

// Pictures and objects larger than what is read of a frame to judge it:
// the texts in front of the binary data are written again, the data
// follows unchanged, zero bytes and all.
TEST(SaveConvertsVersion4, LargePicturesAndObjectsWithTheirTextsWrittenAgain)
{
    std::string binary(100000, '\0');
    // Each multiple of 7 is zero, byte 0 included, so a zero comes right behind the description's
    // end and a search that runs on too far would lose it. The pattern repeats after 7 x 251 =
    // 1,757 bytes, which makes a small shift or a lost block show up.
    for (std::size_t i = 0; i < binary.size(); ++i)
        binary[i] = static_cast<char>(i % 7 == 0 ? 0 : i % 251);
    // Puts the description's closing zero behind the first 70,000 letters, so the search for it
    // has to go on past the first piece read. The letters are the same in UTF-8 and Latin-1; just
    // the encoding byte changes.
    const std::string longDescription(70000, 'd');
    // One encoding byte governs every text of the frame except the MIME type, which stays
    // single-byte, so a GEOB's file name and description are rewritten together. The end mark
    // changes with the encoding: UTF-16 "Café" takes 8 + 2 bytes, Latin-1 4 + 1, and the frame
    // shrinks by 5 while the binary data stays the same.
    const Case cases[] = {
        {"a picture described in UTF-8 that fits Latin-1",
         TagOf(4, FrameV24("APIC", "\3image/png\0\x03" "Front\0"s + binary)),
         Frame("APIC", "\0image/png\0\x03" "Front\0"s + binary)},
        {"a picture described in UTF-8 that does not",
         TagOf(4, FrameV24("APIC", "\3image/jpeg\0\0"s + Utf8(u"\u03a9") + '\0' + binary)),
         Frame("APIC", "\1image/jpeg\0\0"s + Utf16(u"\u03a9") + binary)},
        {"a picture described in UTF-16 big-endian",
         TagOf(4, FrameV24("APIC", "\2image/png\0\x03"s + Utf16BE(u"Caf\u00e9") + "\0\0"s + binary)),
         Frame("APIC", "\0image/png\0\x03" "Caf\xE9\0"s + binary)},
        {"an object with a file name and a description",
         TagOf(4, FrameV24("GEOB", "\3application/x\0f\xC3\xA9.bin\0desc\0"s + binary)),
         Frame("GEOB", "\0application/x\0f\xE9.bin\0desc\0"s + binary)},
        {"a grouped picture keeps its group byte in front",
         TagOf(4, FrameV24("APIC", "\x07\3image/png\0\x03" "d\0"s + binary, 0, 0x40)),
         FrameV23("APIC", "\x07\0image/png\0\x03" "d\0"s + binary, 0, 0x20)},
        {"a description longer than what is read first",
         TagOf(4, FrameV24("APIC", "\3image/png\0\x03"s + longDescription + '\0' + binary)),
         Frame("APIC", "\0image/png\0\x03"s + longDescription + '\0' + binary)},
    };
    for (const Case& c : cases)
        ExpectKept(c);
}

// Version 3 splits a date over TYER, TDAT as day and month, and TIME as hour and minute:
// 2001-05-06T07:08:09 gives 2001, 0605 and 0708. The seconds have no place there and remain just
// in the TDRC, which is kept whole.
TEST(SaveConvertsVersion4, DatesIntoTheirVersion3Places)
{
    // After the kept frames a case names the year saved and the frames expected behind TYER. A day
    // belongs to its year, so TDAT and TIME stay only if the year saved is the one the file's TYER
    // held; TORY does not depend on it. "\0" is a literal of its own because digits behind it
    // would join the octal escape.
    const Case cases[] = {
        {"a recording date with its day gives TDAT behind TYER", TagOf(4, FrameV24("TDRC", "\0" "2001-05-06"s)),
         TextFrame("TDRC", "2001-05-06"), "2001", TextFrame("TDAT", "0605")},
        {"and with its time TIME", TagOf(4, FrameV24("TDRC", "\3" "2001-05-06T07:08:09"s)),
         TextFrame("TDRC", "2001-05-06T07:08:09"), "2001", TextFrame("TDAT", "0605") + TextFrame("TIME", "0708")},
        {"an hour without its minutes gives no time", TagOf(4, FrameV24("TDRC", "\0" "2001-05-06T07"s)),
         TextFrame("TDRC", "2001-05-06T07"), "2001", TextFrame("TDAT", "0605")},
        {"a year and month alone give neither", TagOf(4, FrameV24("TDRC", "\0" "2001-05"s)),
         TextFrame("TDRC", "2001-05"), "2001"},
        {"a year alone", TagOf(4, FrameV24("TDRC", "\0" "2001"s)), TextFrame("TDRC", "2001"), "2001"},
        {"another year saved: the date goes, and its pieces", TagOf(4, FrameV24("TDRC", "\0" "2001-05-06"s)), "",
         "2002"},
        {"no year saved", TagOf(4, FrameV24("TDRC", "\0" "2001-05-06"s)), ""},
        {"a text that is no date gives nothing", TagOf(4, FrameV24("TDRC", "\0" "2001-5-6"s)),
         TextFrame("TDRC", "2001-5-6"), "2001"},
        {"the day written replaces a day of the tag's own",
         TagOf(4, FrameV24("TYER", "\0" "2001"s) + FrameV24("TDAT", "\0" "0101"s) + FrameV24("TDRC", "\0" "2001-05-06"s)),
         TextFrame("TDRC", "2001-05-06"), "2001", TextFrame("TDAT", "0605")},
        {"an original release date gives TORY in front of it",
         TagOf(4, FrameV24("TPE2", "\0B"s) + FrameV24("TDOR", "\3" "1990-02-03"s)),
         TextFrame("TPE2", "B") + TextFrame("TORY", "1990") + TextFrame("TDOR", "1990-02-03")},
        {"version 3: the day and time stay with the file's year saved",
         Tag(TextFrame("TYER", "1992") + TextFrame("TDAT", "1503") + TextFrame("TIME", "1200") +
             TextFrame("TORY", "1980")),
         TextFrame("TDAT", "1503") + TextFrame("TIME", "1200") + TextFrame("TORY", "1980"), "1992"},
        {"version 3: they go with another year",
         Tag(TextFrame("TYER", "1992") + TextFrame("TDAT", "1503") + TextFrame("TIME", "1200") +
             TextFrame("TORY", "1980")),
         TextFrame("TORY", "1980"), "1993"},
        {"version 3: they go without a TYER",
         Tag(TextFrame("TDRC", "1992") + TextFrame("TDAT", "1503") + TextFrame("TIME", "1200")),
         TextFrame("TDRC", "1992"), "1992"},
        {"version 2: the same, by their version-3 ids",
         TagOf(2, FrameV22("TYE", "\0" "1992"s) + FrameV22("TDA", "\0" "1503"s) + FrameV22("TIM", "\0" "1200"s)),
         TextFrame("TDAT", "1503") + TextFrame("TIME", "1200"), "1992"},
    };
    for (const Case& c : cases)
        ExpectKept(c);
}

// The day and time are the year's, in version 3: they go right behind it,
// in front of the genre and the comment.
TEST(SaveConvertsVersion4, TheDayAndTimeRightBehindTheYear)
{
    TempFolder folder;
    const auto path = folder.Path("a.mp3");
    WriteFile(path, TagOf(4, FrameV24("TDRC", "\0" "2001-05-06T07:08"s)) + SavedAudio());
    // The tag is filled by hand and not read from the file first, so the day and time can come
    // only from the file that WriteTag finds at the path.
    TID3v2 tag;
    tag.SetYear("2001");
    tag.SetGenre("Rock");
    tag.SetComment("c");
    ASSERT_TRUE(tag.WriteTag(path));
    // The fields set above come first, in the tag's order, with the date's pieces among them; the
    // TDRC kept from the file follows last.
    const std::string frames = TextFrame("TYER", "2001") + TextFrame("TDAT", "0605") + TextFrame("TIME", "0708") +
                               TextFrame("TCON", "Rock") + Frame("COMM", "\0eng\0c"s) + TextFrame("TDRC", "2001-05-06T07:08");
    // Comparing the whole file also shows that the header's size covers just these frames and that
    // the audio follows them directly, unchanged.
    EXPECT_EQ(ReadFile(path), HeaderFor(frames.size()) + frames + SavedAudio());
}

TEST(SaveConvertsVersion4, TheReleaseDateStaysWithAnotherYear)
{
    const std::string release = TextFrame("TDRL", "2005-01-02");
    // A TDRL goes only if the year was read from it and another year, or none, is saved. If a
    // TYER, even an empty one, or a TDRC supplied the year, the release date says nothing about
    // the change and stays.
    const Case cases[] = {
        {"the year read from TYER", Tag(TextFrame("TYER", "2001") + release), release, "2002"},
        {"the year read from TDRC, which goes", Tag(TextFrame("TDRC", "2001") + release), release, "2002"},
        {"the year read from it, kept", TagOf(4, FrameV24("TDRL", "\0" "2005-01-02"s)), release, "2005"},
        {"the year read from it, changed", TagOf(4, FrameV24("TDRL", "\0" "2005-01-02"s)), "", "2006"},
        {"the year read from it, emptied", TagOf(4, FrameV24("TDRL", "\0" "2005-01-02"s)), ""},
        {"an empty TYER is the year read", Tag(TextFrame("TYER", "") + release), release, "2002"},
    };
    for (const Case& c : cases)
        ExpectKept(c);
}

TEST(SaveConvertsVersion4, PeopleListsIntoOneIpls)
{
    // Role and name alternate, with zeros between the texts but none behind the last. In the IPLS
    // each text is ended, so a zero is added there before "guitar" can follow.
    const std::string involved = "\0producer\0P. Roducer\0mix\0M. Ixer"s;
    // The IPLS takes the place of whichever list came first, here the TMCL, though TIPL's pairs
    // lead its content. It has one encoding byte, so a single Cyrillic name puts "producer" in
    // UTF-16 as well, each text with its own FF FE. Filling up a lone "engineer" with an empty
    // name keeps later pairs from shifting; it shows as two zeros at the end.
    const Case cases[] = {
        {"TIPL's pairs, then TMCL's, where the first of them stood, each text ended",
         TagOf(4, FrameV24("TPE2", "\0B"s) + FrameV24("TMCL", "\3guitar\0Zo\xC3\xAB"s) + FrameV24("TPE4", "\0R"s) +
                      FrameV24("TIPL", involved)),
         TextFrame("TPE2", "B") +
             Frame("IPLS", "\0producer\0P. Roducer\0mix\0M. Ixer\0guitar\0Zo\xEB\0"s) + TextFrame("TPE4", "R")},
        {"in UTF-16 where a text needs it",
         TagOf(4, FrameV24("TIPL", "\3producer\0"s + Utf8(u"\u041f\u0451\u0442\u0440"))),
         Frame("IPLS", "\1"s + Utf16(u"producer") + Utf16(u"\u041f\u0451\u0442\u0440"))},
        {"a role without its name gets an empty one; two lists of one kind keep their order",
         TagOf(4, FrameV24("TIPL", "\0mix\0A"s) + FrameV24("TIPL", "\1"s + Utf16(u"engineer"))),
         Frame("IPLS", "\0mix\0A\0engineer\0\0"s)},
        {"one to be discarded when the tag changes goes",
         TagOf(4, FrameV24("TIPL", "\0mix\0A"s, 0x40) + FrameV24("TMCL", "\0bass\0B"s)), Frame("IPLS", "\0bass\0B\0"s)},
        {"version 3: IPLS stays byte for byte", Tag(Frame("IPLS", "\0mix\0A"s)), Frame("IPLS", "\0mix\0A"s)},
    };
    for (const Case& c : cases)
        ExpectKept(c);
}

TEST(SaveConvertsVersion4, ChaptersOfAVersion3TagStayByteForByte)
{
    // Encoding 3 is not defined in version 3, and converting the chapter would turn "\3a" into
    // "\0a". Finding it unchanged shows that the conversion goes by the tag's version and not by
    // the frame's id.
    const std::string chapter = Frame("CHAP", Chapter("ch1", Frame("TIT2", "\3a"s)));
    ExpectKept({"as they are", Tag(chapter), chapter});
}

// Every flag of a version-4 frame alone and with each other one: what a
// Save keeps of the frame and what reading takes from it. The frame's data
// is built as a writer lays it out: group byte, data length, payload, and
// all of it unsynchronised.
TEST(Version4FrameFlags, EachAloneAndInPairs)
{
    // The bits for the frame's first flag byte are in status, those for its second in format. Each
    // flag sets one bit in one of them, so a pair is made by OR.
    struct Flag {
        const char* name;
        int status;
        int format;
    };
    const Flag flags[] = {
        {"tag alter preservation", 0x40, 0}, {"file alter preservation", 0x20, 0}, {"read-only", 0x10, 0},
        {"grouped", 0, 0x40},               {"compressed", 0, 0x08},              {"encrypted", 0, 0x04},
        {"unsynchronised", 0, 0x02},        {"data length", 0, 0x01},
    };
    const std::string text = "\0A\xFF\xE0z"s;  // an FF that unsynchronisation changes
    for (std::size_t i = 0; i < std::size(flags); ++i) {
        // Starting at i gives each flag alone once (j == i) and each pair once: 8 + 28 = 36
        // combinations.
        for (std::size_t j = i; j < std::size(flags); ++j) {
            const int status = flags[i].status | flags[j].status;
            const int format = flags[i].format | flags[j].format;
            const std::string name = std::string(flags[i].name) + (i == j ? "" : " and ") + (i == j ? "" : flags[j].name);
            // The length 5 counts the text alone, 00 41 FF E0 7A, without the group byte.
            std::string data = ((format & 0x40) ? "\x09"s : "") + ((format & 0x01) ? SevenBitGroups(5) : "") + text;
            // This has to come last, over the prefixes too. The text grows to six bytes, 00 41 FF
            // 00 E0 7A, while the data length still says 5.
            if (format & 0x02)
                data = Unsynchronise(data);
            // 0x0C is compressed or encrypted. The data here is neither, so the outcome rests on
            // the flag alone.
            const bool unreadable = (format & 0x0C) != 0;
            // The tag alter bit matters for a Save only: such a frame is dropped on writing, yet
            // its text is still read below.
            const bool dropped = unreadable || (status & 0x40) != 0;
            // The bits move up one place: 0x20 becomes 0x40 and 0x10 becomes 0x20, so both
            // together, 0x30, become 0x60. The tag alter bit needs no version-3 place because its
            // frame is dropped.
            const int statusV23 = ((status & 0x20) ? 0x40 : 0) | ((status & 0x10) ? 0x20 : 0);
            const std::string group = (format & 0x40) ? "\x09" : "";
            // Data length and unsynchronisation are undone and leave no trace; of the format flags
            // just grouping remains, with its byte in front and its bit moved from 0x40 to 0x20.
            const std::string kept = dropped ? "" : FrameV23("TPE2", group + text, statusV23, group.empty() ? 0 : 0x20);
            ExpectKept({name.c_str(), TagOf(4, FrameV24("TPE2", data, status, format)), kept});

            SCOPED_TRACE(name + ", read");
            TempFolder folder;
            const auto path = folder.Path("a.mp3");
            // TPE1 this time, the frame Artist() is read from, with the same data and flags as the
            // TPE2 above.
            WriteFile(path, TagOf(4, FrameV24("TPE1", data, status, format)));
            TID3v2 tag;
            ASSERT_TRUE(tag.ReadTag(path));
            // The text comes back as UTF-8, so the Latin-1 bytes FF and E0 read as C3 BF and C3
            // A0. An unreadable frame leaves the artist empty, but ReadTag still succeeds.
            EXPECT_EQ(tag.Artist(), unreadable ? "" : "A\xC3\xBF\xC3\xA0z");
        }
    }
}

}  // namespace
