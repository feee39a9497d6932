// What a Save keeps of the old tag: the tag it writes is the seven fields,
// then every frame of the old tag that they do not replace, as version-3
// frames, byte for byte.
#include "tag/ID3v2.h"
#include "tag/ReplaceTag.h"
#include "tag/TagWriting.h"
#include "tag/format/TagLayout.h"

#include "SavedTag.h"
#include "TagFixtures.h"

#include <gtest/gtest.h>

#include <string>

using namespace fixtures;
using namespace saved;
using namespace std::string_literals;

namespace {

// The literal is split before "cover" because a hex escape takes in every hex digit behind it, and
// \x03 would swallow the c. The image bytes hold FF E0, a pair that unsynchronising would change.
const std::string kPicture = Frame("APIC", "\0image/jpeg\0\x03"s "cover\0"s + Bytes({0xFF, 0xD8, 0xFF, 0xE0, 0, 1}));
const std::string kLyrics = Frame("USLT", "\0eng\0words"s);
// Most often the last frame of a case, so finding it in the result shows that the walk got past
// what stands before it.
const std::string kDisc = TextFrame("TPOS", "1/2");

TEST(SaveKeepsFrames, OfAVersion3Tag)
{
    // Encoding byte 0, language, the description iTunNORM, then the text: the non-empty
    // description is what keeps this comment.
    const std::string described = Frame("COMM", "\0engiTunNORM\0 000A"s);
    // Each case gives a name, the old tag, the frames expected to stay and, where dates matter,
    // the year saved. The UTF-16 comment counts as plain because its description is a byte-order
    // mark and the two-byte terminator. A compressed comment's description and an encrypted date
    // cannot be read, so those frames go. With the grouping flag 0x20 the first data byte is the
    // group: \x05 is skipped before the encoding is read. Zero bytes where an id should be end the
    // walk, so lyrics behind them are lost, while a badly named frame is stepped over by its size.
    const Case cases[] = {
        {"every other frame, in the old order, byte for byte",
         Tag(TextFrame("TIT2", "Old") + kPicture + TextFrame("TPE2", "Band") + kLyrics + kDisc, 200),
         kPicture + TextFrame("TPE2", "Band") + kLyrics + kDisc},
        {"the frames of the fields go, every one of them",
         Tag(TextFrame("TIT2", "A") + TextFrame("TIT2", "B") + TextFrame("TPE1", "C") + TextFrame("TALB", "D") +
             TextFrame("TRCK", "4") + TextFrame("TYER", "1990") + TextFrame("TCON", "Rock") + kDisc),
         kDisc},
        {"comments without a description go in any language; described ones stay",
         Tag(Frame("COMM", "\0eng\0plain"s) + described + Frame("COMM", "\0deu\0schlicht"s) +
             Frame("COMM", "\1eng\xFF\xFE\0\0\xFF\xFEx\0"s)),
         described},
        {"flags stay; a frame to be discarded when the tag changes goes",
         Tag(FrameV23("PRIV", "a", 0x60, 0) + FrameV23("PCNT", "\0\0\0\1"s, 0x80, 0) + kDisc),
         FrameV23("PRIV", "a", 0x60, 0) + kDisc},
        {"compressed and encrypted frames stay as they are, but comments and dates",
         Tag(FrameV23("PRIV", "\0\0\0\x10zz"s, 0, 0x80) + FrameV23("COMM", "zzzz", 0, 0x80) +
             FrameV23("TDRC", "zzzz", 0, 0x40) + FrameV23("TPE2", "q", 0, 0x40) + FrameV23("TIT2", "q", 0, 0x80)),
         FrameV23("PRIV", "\0\0\0\x10zz"s, 0, 0x80) + FrameV23("TPE2", "q", 0, 0x40)},
        {"a comment's description is read behind its group byte",
         Tag(FrameV23("COMM", "\x05\0engdesc\0x"s, 0, 0x20) + FrameV23("COMM", "\x05\0eng\0x"s, 0, 0x20)),
         FrameV23("COMM", "\x05\0engdesc\0x"s, 0, 0x20)},
        {"an unsynchronised tag's frames are kept resynchronised",
         TagOf(3, Unsynchronise(TextFrame("TIT2", "Old") + Frame("PRIV", "\xFF\xE0\xFF\0x"s)), 0x80),
         Frame("PRIV", "\xFF\xE0\xFF\0x"s)},
        {"a recording date stays when its year is the year saved, with its month and day; the release date "
         "stays, the year not being read from it",
         Tag(TextFrame("TDRC", "1992-03-15") + TextFrame("TDRL", "2001-01-01")),
         TextFrame("TDRC", "1992-03-15") + TextFrame("TDRL", "2001-01-01"), "1992"},
        {"with no year saved no date stays", Tag(TextFrame("TDRC", "1992-03-15") + kDisc), kDisc},
        {"nothing behind a frame the walk cannot pass, nor in the padding",
         Tag(kDisc + std::string(20, '\0') + kLyrics), kDisc},
        {"a frame running past the tag's end goes", Tag(kDisc + FrameWithSize("PRIV", 40, "abc")), kDisc},
        {"a frame whose id is no frame id goes", Tag(Frame("Ab1\0"s, "x") + Frame("T X1", "y") + kDisc), kDisc},
    };
    for (const Case& c : cases)
        ExpectKept(c);
}

TEST(SaveKeepsFrames, OfAVersion4TagAsVersion3Frames)
{
    // The 5 counts the bytes FF E0 FF 00 78 before unsynchronising. The field stands behind the
    // group byte \x07, and must be taken out along with its flag.
    const std::string dataLength = SevenBitGroups(5);
    // 200 data bytes make the size encodings differ: 00 00 01 48 in 7-bit groups, 00 00 00 C8 as a
    // plain number. The two status flags move up one bit, 0x30 to 0x60, and grouping moves from
    // 0x40 to 0x20. In the tag unsynchronised as a whole, the frame's size counts the inserted
    // zero, so 5 bytes in the file come out as 4. The kept date loses its UTF-8 encoding byte 3
    // for 0, and its day and month appear as TDAT 1503.
    const Case cases[] = {
        {"size as a plain number; file alter and read-only move, the rest is cleared",
         TagOf(4, FrameV24("PRIV", std::string(200, 'p'), 0x30, 0) + FrameV24("PCNT", "\0\0\0\1"s, 0x8F, 0)),
         FrameV23("PRIV", std::string(200, 'p'), 0x60, 0) + FrameV23("PCNT", "\0\0\0\1"s, 0, 0)},
        {"to be discarded, compressed or encrypted: gone",
         TagOf(4, FrameV24("PRIV", "a", 0x40, 0) + FrameV24("PRIV", "b", 0, 0x08) + FrameV24("PRIV", "c", 0, 0x04) +
                      kDisc),
         kDisc},
        {"grouping stays with its byte; data length and unsynchronisation are undone",
         TagOf(4, FrameV24("PRIV", Unsynchronise("\x07" + dataLength + "\xFF\xE0\xFF\0x"s), 0, 0x43)),
         FrameV23("PRIV", "\x07\xFF\xE0\xFF\0x"s, 0, 0x20)},
        {"a tag unsynchronised as a whole",
         TagOf(4, FrameV24("PRIV", Unsynchronise("\xFF\xE0zz"), 0, 0), 0x80), Frame("PRIV", "\xFF\xE0zz")},
        {"SEEK and ASPI point into the old layout: gone; frames version 3 lacks stay",
         TagOf(4, FrameV24("SEEK", "\0\0\0\1"s) + FrameV24("ASPI", "abcd") + FrameV24("TSOP", "\0Band, The"s) +
                      FrameV24("TSO2", "\0Various"s)),
         Frame("TSOP", "\0Band, The"s) + Frame("TSO2", "\0Various"s)},
        {"the fields' frames and plain comments go",
         TagOf(4, FrameV24("TIT2", "\3Old"s) + FrameV24("TRCK", "\0" "3"s) + FrameV24("COMM", "\3eng\0x"s) + kDisc),
         kDisc},
        {"a date in UTF-8 kept for its year becomes Latin-1",
         TagOf(4, FrameV24("TDRC", "\3" "1992-03-15"s)), TextFrame("TDRC", "1992-03-15"), "1992",
         TextFrame("TDAT", "1503")},
    };
    for (const Case& c : cases)
        ExpectKept(c);
}

TEST(SaveKeepsFrames, OfAVersion2TagUnderVersion3Ids)
{
    // A version-2 picture names its format in three letters without a terminator, where version 3
    // has a zero-ended MIME type: JPG grows from 3 bytes to 11, so the frame's size must be worked
    // out anew. Letter case does not matter, and a format that is not known gives a type from its
    // lower-cased letters, G-F becoming image/gf. The last picture ends right behind its format,
    // with no picture type, and is dropped.
    const Case cases[] = {
        {"ids by the table, data as it is",
         TagOf(2, FrameV22("ULT", "\0eng\0words"s) + FrameV22("TXX", "\0key\0value"s) + FrameV22("TPA", "\0" "1/2"s) +
                      FrameV22("UFI", "owner\0id"s) + FrameV22("POP", "a@b\0\xC4\0\0\0\1"s) +
                      FrameV22("TCP", "\0" "1"s) + FrameV22("TS2", "\0x"s) + FrameV22("TST", "\0y"s)),
         kLyrics + Frame("TXXX", "\0key\0value"s) + kDisc + Frame("UFID", "owner\0id"s) +
             Frame("POPM", "a@b\0\xC4\0\0\0\1"s) + Frame("TCMP", "\0" "1"s) + Frame("TSO2", "\0x"s) +
             Frame("TSOT", "\0y"s)},
        {"a picture's image format becomes its MIME type",
         TagOf(2, FrameV22("PIC", "\0JPG\x03" "c\0DATA"s) + FrameV22("PIC", "\0png\x04\0D"s) +
                      FrameV22("PIC", "\0G-F\x00\0D"s) + FrameV22("PIC", "\0JPG"s)),
         Frame("APIC", "\0image/jpeg\0\x03" "c\0DATA"s) + Frame("APIC", "\0image/png\0\x04\0D"s) +
             Frame("APIC", "\0image/gf\0\0\0D"s)},
        {"frames version 3 has no place for go, and so do the fields and plain comments",
         TagOf(2, FrameV22("CRM", "x") + FrameV22("LNK", "x") + FrameV22("XYZ", "x") + FrameV22("TT2", "\0Old"s) +
                      FrameV22("TYE", "\0" "1990"s) + FrameV22("COM", "\0eng\0plain"s) +
                      FrameV22("COM", "\0engd\0described"s)),
         Frame("COMM", "\0engd\0described"s)},
    };
    for (const Case& c : cases)
        ExpectKept(c);
}

// Bytes that unsynchronisation changes all through: every FF is followed by
// a byte it must be kept apart from.
std::string Unsynchronisable(std::size_t size)
{
    std::string bytes;
    // The counter picks the next of three pieces, while the length ends the loop. Each full round
    // of 6 bytes grows to 8 when unsynchronised. The s suffix keeps the zero in the second piece.
    for (std::size_t i = 0; bytes.size() < size; ++i)
        bytes += i % 3 == 0 ? "\xFF\xE0"s : i % 3 == 1 ? "\xFF\0"s : "ab"s;
    // Pieces are two bytes long, so an odd size is overshot by one: for 5, six bytes are built and
    // the last is cut.
    bytes.resize(size);
    return bytes;
}

// Frames larger than what a save reads of a frame to judge it, than the
// buffer of a resynchronised copy (64 KiB) and than the copy's step (8 MiB):
// copied from the old file, they come out as they were built.
TEST(SaveKeepsFrames, LargeFramesWhole)
{
    // The first kept frame ends 5 bytes before the end of the resynchronised
    // copy's first 64 KiB, so the header of the next one straddles it.
    const std::string first = Frame("PRIV", "o"s + Unsynchronisable(65536 - 5 - 10 - 1));
    // Longer than three buffers of 65536 bytes (196608), so its data runs on across several
    // refills.
    const std::string second = Frame("GEOB", Unsynchronisable(200000));
    // Data of 9 MiB and a few bytes takes one full 8 MiB step and a partial one. Since the audio
    // bytes differ by offset, a step copied twice or from the wrong place would show.
    const std::string cover = Frame("APIC", "\0image/png\0\x03\0"s + Audio((9u << 20) + 5));
    // The description stands at the front, so the choice to keep or drop can be made without
    // reading the 100000 bytes of text behind it.
    const std::string longComment = "\0engnotes\0"s + std::string(100000, 'c');
    const std::string plainComment = "\0eng\0"s + std::string(100000, 'p');
    // Holds 33334 FF bytes, so it takes 133334 bytes in the file when unsynchronised: offsets
    // there and in the result drift far apart.
    const std::string picture = Unsynchronisable(100000);
    // The converted version-4 cover shrinks by one byte, as the description C3 A9 becomes E9, and
    // its size field has to follow. In the last case the disc frame behind the picture shows that
    // the position is still right after the image format has been lengthened and the inserted
    // zeros removed.
    const Case cases[] = {
        {"a tag unsynchronised as a whole, larger than the buffer, a frame across its end",
         TagOf(3, Unsynchronise(TextFrame("TIT2", "Old") + first + second + TextFrame("TPE1", "A") + kDisc), 0x80),
         first + second + kDisc},
        {"a cover larger than the copy's step, frames on both sides",
         Tag(kLyrics + TextFrame("TIT2", "Old") + cover + kDisc, 100), kLyrics + cover + kDisc},
        {"comments longer than what is read of them: the described one stays",
         Tag(Frame("COMM", plainComment) + Frame("COMM", longComment)), Frame("COMM", longComment)},
        {"a version-2 picture's data behind what is read of it",
         TagOf(2, FrameV22("PIC", "\0PNG\x03\0"s + picture) + FrameV22("TT2", "\0Old"s)),
         Frame("APIC", "\0image/png\0\x03\0"s + picture)},
        {"a version-4 cover in Latin-1 keeps its data; one in UTF-8 is converted whole",
         TagOf(4, FrameV24("APIC", "\x07\0image/png\0\x03\0"s + picture, 0x30, 0x40) +
                      FrameV24("APIC", "\3image/png\0\x04\xC3\xA9\0"s + picture)),
         FrameV23("APIC", "\x07\0image/png\0\x03\0"s + picture, 0x60, 0x20) +
             Frame("APIC", "\0image/png\0\x04\xE9\0"s + picture)},
        {"the same in a version-2 tag unsynchronised as a whole",
         TagOf(2, Unsynchronise(FrameV22("TT2", "\0Old"s) + FrameV22("PIC", "\0JPG\x03\0"s + picture) + FrameV22("TPA", "\0" "1/2"s)), 0x80),
         Frame("APIC", "\0image/jpeg\0\x03\0"s + picture) + kDisc},
    };
    for (const Case& c : cases)
        ExpectKept(c);
}

// The track's total: given by the object, or else the file's as it stands.
TEST(SaveKeepsFrames, TheTrackTotal)
{
    // The total is carried over as text, not as a number: " 5 / 09 " loses its blanks but keeps
    // the leading zero.
    const struct {
        const char* name;
        std::string oldTrack;  // the old tag's track frame text; empty for none
        void (*set)(TID3v2&);
        std::string written;  // the track frame's text; empty for none
    } cases[] = {
        {"the file's total stays", "3/12", [](TID3v2& t) { t.SetTrack(5); }, "5/12"},
        {"its digits as they stand", " 5 / 09 ", [](TID3v2& t) { t.SetTrack(5); }, "5/09"},
        {"anything else after the slash is no total", "3/x1", [](TID3v2& t) { t.SetTrack(3); }, "3"},
        {"a total of 0 is never written", "3/00", [](TID3v2& t) { t.SetTrack(3); }, "3"},
        {"a given total wins", "3/12", [](TID3v2& t) { t.SetText(ID3v2::kTrack, "7/9"); }, "7/9"},
        {"a given 0 writes none", "3/12",
         [](TID3v2& t) {
             // A total set to 0 differs from one never set: it suppresses the file's 12 instead of
             // letting it through.
             t.SetTrack(7);
             t.SetTrackTotal(0);
         },
         "7"},
        {"no track, no frame", "3/12", [](TID3v2& t) { t.SetTrackTotal(12); }, ""},
        {"a track text alone gives no total: the file's stays", "3/12",
         [](TID3v2& t) {
             // The second call takes back the 9 that the first one gave, so the save falls back on
             // the file's 12.
             t.SetText(ID3v2::kTrack, "7/9");
             t.SetText(ID3v2::kTrack, "8");
         },
         "8/12"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const auto path = folder.Path("a.mp3");
        WriteFile(path, Tag(c.oldTrack.empty() ? "" : TextFrame("TRCK", c.oldTrack)) + SavedAudio());
        // The object never reads the file, so a total it was not given can come only from the old
        // tag as the save finds it.
        TID3v2 tag;
        c.set(tag);
        ASSERT_TRUE(tag.WriteTag(path));
        // For "5/12" this is 15 bytes: a 10-byte frame header, the encoding byte and four
        // characters. The size announced is exactly that, with no padding.
        const std::string frames = c.written.empty() ? "" : TextFrame("TRCK", c.written);
        // With no frame left the file has no tag.
        EXPECT_EQ(ReadFile(path), (frames.empty() ? "" : HeaderFor(frames.size()) + frames) + SavedAudio());
    }
}

TEST(SaveKeepsFrames, TheOldTagAsTheFileHoldsItWhenTheSaveRuns)
{
    TempFolder folder;
    const auto path = folder.Path("a.mp3");
    WriteFile(path, Tag(TextFrame("TIT2", "Old") + kLyrics) + SavedAudio());
    TID3v2 tag;
    ASSERT_TRUE(tag.ReadTag(path));
    // Another program adds a cover after the file was read.
    WriteFile(path, Tag(TextFrame("TIT2", "Old") + kLyrics + kPicture) + SavedAudio());
    tag.SetTitle("T");
    ASSERT_TRUE(tag.WriteTag(path));
    // The picture was not there when the object read the file, so it can be kept only if the save
    // reads the old tag again.
    EXPECT_EQ(ReadFile(path), Saved("", kLyrics + kPicture));
}

TEST(SaveKeepsFrames, NotWhenTheyAndTheSevenWouldExceedTheLargestTag)
{
    TID3v2 tag;
    tag.SetTitle("T");
    // 12 bytes: frame header, encoding byte and one letter.
    const std::size_t title = TextFrame("TIT2", "T").size();
    // Counted from the sizes: a stretch of the old tag costs no memory, a
    // built frame its bytes, and the two count alike.
    ID3v2::OldTag old;
    old.keptFrames += "kk";
    // The arguments are start and end offsets. The stretch leaves room for the title and the three
    // built bytes around it, 2 before and 1 after, so the body comes to exactly the largest size.
    old.keptFrames.AddStretch(100, static_cast<std::int64_t>(100 + ID3v2::kMaxTagBodySize - title - 3));
    old.keptFrames += "k";
    const auto largest = ID3v2::BuildTag(tag, old);
    ASSERT_TRUE(largest);
    EXPECT_EQ(largest->size(), ID3v2::kHeaderSize + ID3v2::kMaxTagBodySize);
    // From offset 1 to 2 is a single byte, enough to pass the limit.
    old.keptFrames.AddStretch(1, 2);
    EXPECT_FALSE(ID3v2::BuildTag(tag, old));

    // A tag that cannot be built leaves the file as it was, and says why.
    TempFolder folder;
    const auto path = folder.Path("a.mp3");
    const std::string before = Tag(kLyrics) + SavedAudio();
    WriteFile(path, before);
    ID3v2::Failure why;
    // The callback returns no pieces and leaves the failure untouched, so the reason checked below
    // is set by ReplaceTag itself.
    EXPECT_FALSE(ID3v2::ReplaceTag(
        path, [](int, const ID3v2::TagHeader&, ID3v2::Failure&) { return std::optional<ID3v2::TagPieces>(); }, why));
    EXPECT_EQ(why.kind, ID3v2::FailureKind::kTooLarge);
    EXPECT_EQ(ReadFile(path), before);
    // The folder's list also shows that no working file is left behind after the refusal.
    EXPECT_EQ(FolderNames(folder.Path("")), std::vector<std::string>{"a.mp3"});
}

}  // namespace
