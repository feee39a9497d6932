// The ID3v1 tag at the end of a file: a save writes it anew from the fields
// it writes, byte for byte, a removal takes it away, and a file that has
// only that tag shows its fields.
#include "tag/ID3v2.h"

#include "TagFixtures.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace fixtures;
using namespace std::string_literals;

namespace {

const std::string kAudio = Audio(3000);
const std::string kOldTag = Tag(TextFrame("TIT2", "Old"));
const std::string kOldId3v1 = Id3v1Tag("Old title", "Old artist", "Old album", "1999", "Old comment", 0, 17);

// An APE tag's footer and a "TAG+" block: bytes that other programs put
// before the ID3v1 tag, audio to this one.
const std::string kApeTag = "APETAGEX\xD0\x07\0\0\x20\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0"s;
const std::string kTagPlus = "TAG+" + std::string(223, 'x');

// "TAG" inside the ID3v2 tag, 128 bytes from the end: no ID3v1 tag, since
// it is not behind the ID3v2 tag.
std::string TagTooClose()
{
    // Header, frame header and encoding byte: the title's first byte is the
    // 21st of the file.
    const std::string title = "TAG" + std::string(37, 'a');
    return Tag(TextFrame("TIT2", title)) + kAudio.substr(0, 128 - title.size());
}

struct OldFile {
    std::string name;
    std::string bytes;
    std::string audio;  // what lies between the two tags, which stays
    bool hasId3v1;
    // An ID3v1 tag that is audio behind a tag that claims more than the
    // file holds: behind the whole tag a save puts in front, it is one.
    bool id3v1InAudio = false;
};

const std::vector<OldFile>& OldFiles()
{
    static const std::vector<OldFile> files = {
        {"version 1.0", kOldTag + kAudio + kOldId3v1, kAudio, true},
        {"version 1.1",
         kOldTag + kAudio + Id3v1Tag("Old title", "Old artist", "Old album", "1999", "Old comment", 5, 17), kAudio,
         true},
        {"no ID3v1 tag", kOldTag + kAudio, kAudio, false},
        {"\"TAG\" inside the ID3v2 tag", TagTooClose(), kAudio.substr(0, 88), false},
        {"an ID3v2 tag that claims more than the file", Header(3, {0, 0, 0x7F, 0x7F}) + kAudio + kOldId3v1,
         Header(3, {0, 0, 0x7F, 0x7F}) + kAudio + kOldId3v1, false, true},
        {"an APE tag before it", kOldTag + kAudio + kApeTag + kOldId3v1, kAudio + kApeTag, true},
        {"a \"TAG+\" block before it", kOldTag + kAudio + kTagPlus + kOldId3v1, kAudio + kTagPlus, true},
        {"only an ID3v1 tag", kAudio + kOldId3v1, kAudio, true},
        {"nothing but an ID3v1 tag", kOldId3v1, "", true},
    };
    return files;
}

struct Save {
    std::string name;
    std::function<void(TID3v2&)> set;
    std::string id3v1;  // the new tag's 128 bytes
};

const std::vector<Save>& Saves()
{
    static const std::vector<Save> saves = {
        {"Latin-1 texts",
         [](TID3v2& t) {
             t.SetTitle("Caf\xC3\xA9");
             t.SetArtist("Zo\xC3\xAB");
             t.SetAlbum("\xC3\x87" "a");
             t.SetYear("2004");
             t.SetComment("Tr\xC3\xA8s bien");
             t.SetGenre("Rock");
         },
         Id3v1Tag("Caf\xE9", "Zo\xEB", "\xC7" "a", "2004", "Tr\xE8s bien", 0, 17)},
        {"long texts cut at 30 bytes, characters whole",
         [](TID3v2& t) {
             t.SetTitle(std::string(40, 'a'));
             std::string accents;
             for (int i = 0; i < 35; ++i)
                 accents += "\xC3\xA9";
             t.SetArtist(accents);
             t.SetAlbum(std::string(29, 'b') + "\xC3\xA9\xC3\xA9");
             t.SetYear("2004-05-06");
             t.SetComment(std::string(31, 'c'));
         },
         Id3v1Tag(std::string(40, 'a'), std::string(30, '\xE9'), std::string(29, 'b') + "\xE9", "2004",
                  std::string(30, 'c'), 0, 255)},
        {"a track: version 1.1, the comment cut at 28 bytes",
         [](TID3v2& t) {
             t.SetTitle("T");
             t.SetTrack(7);
             t.SetComment(std::string(30, 'c'));
         },
         Id3v1Tag("T", "", "", "", std::string(28, 'c'), 7, 255)},
        {"track 255",
         [](TID3v2& t) {
             t.SetTrack(255);
             t.SetComment("c");
         },
         Id3v1Tag("", "", "", "", "c", 255, 255)},
        {"characters Latin-1 lacks, changed",
         [](TID3v2& t) {
             t.SetTitle("\xD0\x9C\xD0\xB8\xD1\x80 & \xE2\x82\xAC");  // "Мир & €"
             t.SetComment("\xF0\x9F\x8E\xB5");                       // one emoji
         },
         Id3v1Tag("??? & ?", "", "", "", "?", 0, 255)},
        {"a genre by name in another case", [](TID3v2& t) { t.SetGenre(" classic rock "); },
         Id3v1Tag("", "", "", "", "", 0, 1)},
        {"a genre by number", [](TID3v2& t) { t.SetGenre("(191)"); }, Id3v1Tag("", "", "", "", "", 0, 191)},
        {"a genre out of the list", [](TID3v2& t) { t.SetGenre("Rock (live)"); },
         Id3v1Tag("", "", "", "", "", 0, 255)},
        {"every field empty", [](TID3v2&) {}, Id3v1Tag("", "", "", "", "", 0, 255)},
    };
    return saves;
}

TEST(Id3v1, ASaveWritesItAnewFromTheFieldsAndNeverMakesOne)
{
    TempFolder folder;
    const auto path = folder.Path("a.mp3");
    for (const OldFile& old : OldFiles())
        for (const Save& save : Saves()) {
            SCOPED_TRACE(save.name + ", over a file with " + old.name);
            WriteFile(path, old.bytes);
            TID3v2 tag;
            save.set(tag);
            ASSERT_TRUE(tag.WriteTag(path));

            TID3v2 back;
            ASSERT_TRUE(back.ReadTag(path));
            const std::string after = ReadFile(path);
            EXPECT_EQ(back.HasId3v1(), old.hasId3v1 || (old.id3v1InAudio && back.Size() > 0));
            const std::string end = old.hasId3v1 ? save.id3v1 : "";
            ASSERT_EQ(after.size(), static_cast<std::size_t>(back.Size()) + old.audio.size() + end.size());
            EXPECT_EQ(after.substr(after.size() - end.size()), end);
            EXPECT_EQ(after.substr(static_cast<std::size_t>(back.Size()), old.audio.size()), old.audio);
        }
}

TEST(Id3v1, ARemovalRemovesItWithTheTagAtTheStart)
{
    TempFolder folder;
    const auto path = folder.Path("a.mp3");
    for (const OldFile& old : OldFiles()) {
        SCOPED_TRACE(old.name);
        WriteFile(path, old.bytes);
        TID3v2 tag;
        if (old.name == "an ID3v2 tag that claims more than the file") {
            // All of it is audio: nothing to remove, as before.
            EXPECT_FALSE(tag.RemoveTag(path));
            EXPECT_EQ(ReadFile(path), old.bytes);
            continue;
        }
        ASSERT_TRUE(tag.RemoveTag(path));
        EXPECT_EQ(ReadFile(path), old.audio);
    }
    WriteFile(path, kAudio);
    TID3v2 tag;
    EXPECT_FALSE(tag.RemoveTag(path));
    EXPECT_EQ(tag.LastFailure().kind, ID3v2::FailureKind::kNothingToRemove);
}

// Texts in a local code page (here Windows-1251, the Cyrillic one), which
// the ID3v2 tag holds in UTF-16: where the save writes a field as the ID3v2
// tag had it, its ID3v1 bytes stay as they were.
TEST(Id3v1, ATextLatin1LacksKeepsItsOldBytesWhereTheFieldIsNotChanged)
{
    const std::string privet = "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82";  // "Привет"
    const std::string privet1251 = "\xCF\xF0\xE8\xE2\xE5\xF2";
    const std::string comment1251 = std::string(25, '\xEA') + "\xEE\xED\xF6\xE0";  // 29 bytes, "...конца"
    std::string comment;
    for (int i = 0; i < 25; ++i)
        comment += "\xD0\xBA";
    comment += "\xD0\xBE\xD0\xBD\xD1\x86\xD0\xB0";
    const std::string v2 = Tag(Frame("TIT2", "\x01"s + Utf16LE(u"Привет")) +
                               Frame("COMM", "\x01" "eng"s + Utf16LE(u"") + "\0\0"s +
                                             Utf16LE(std::u16string(25, u'к') + u"онца")));
    const std::string file = v2 + kAudio + Id3v1Tag(privet1251, "Artist", "", "1999", comment1251, 0, 17);

    struct Case {
        std::string name;
        std::function<void(TID3v2&)> change;
        std::string id3v1;
    };
    const Case cases[] = {
        {"another field changed", [](TID3v2& t) { t.SetArtist("New"); },
         Id3v1Tag(privet1251, "New", "", "", comment1251, 0, 255)},
        {"the title changed", [](TID3v2& t) { t.SetTitle("\xD0\x9C\xD0\xB8\xD1\x80"); },
         Id3v1Tag("???", "", "", "", comment1251, 0, 255)},
        {"a track added: the comment keeps its first 28 bytes", [](TID3v2& t) { t.SetTrack(3); },
         Id3v1Tag(privet1251, "", "", "", comment1251.substr(0, 28), 3, 255)},
        {"the title written as the ID3v2 tag does not hold it",
         [&](TID3v2& t) { t.SetTitle(privet + " 2"); }, Id3v1Tag("?????? 2", "", "", "", comment1251, 0, 255)},
    };
    TempFolder folder;
    const auto path = folder.Path("a.mp3");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(path, file);
        TID3v2 tag;
        ASSERT_TRUE(tag.ReadTag(path));
        ASSERT_EQ(tag.Title(), privet);
        ASSERT_EQ(tag.Comment(), comment);
        // The artist and year the ID3v1 tag holds are not shown, and so
        // not written.
        c.change(tag);
        ASSERT_TRUE(tag.WriteTag(path));
        const std::string after = ReadFile(path);
        EXPECT_EQ(after.substr(after.size() - 128), c.id3v1);
        EXPECT_EQ(after.substr(after.size() - 128 - kAudio.size(), kAudio.size()), kAudio);
    }
}

TEST(Id3v1, AFileWithOnlyThatTagShowsItsFields)
{
    struct Case {
        std::string name;
        std::string id3v1;
        std::vector<std::string> fields;  // in slot order, the track as its text
    };
    const Case cases[] = {
        {"version 1.0", Id3v1Tag("Title", "Artist", "Album", "1999", std::string(30, 'c'), 0, 17),
         {"Title", "Artist", "Album", "", "1999", "Rock", std::string(30, 'c')}},
        {"version 1.1", Id3v1Tag("Title", "", "", "", "Comment", 12, 0), {"Title", "", "", "12", "", "Blues", "Comment"}},
        {"Latin-1, trailing blanks, a zero byte ending a field",
         Id3v1Tag("Caf\xE9   ", "A\0B"s, " Lead", " 99 ", "x \t", 0, 255),
         {"Caf\xC3\xA9", "A", " Lead", "", "99", "", "x"}},
        {"blanks alone", Id3v1Tag(std::string(30, ' '), "", "", "    ", "", 0, 192), {"", "", "", "", "", "", ""}},
        {"the last genre of the list", Id3v1Tag("", "", "", "", "", 0, 191), {"", "", "", "", "", "Psybient", ""}},
        {"a zero byte at 125 before a zero track: version 1.0", Id3v1Tag("", "", "", "", "c", 0, 255),
         {"", "", "", "", "", "", "c"}},
    };
    TempFolder folder;
    const auto path = folder.Path("a.mp3");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(path, kAudio + c.id3v1);
        TID3v2 tag;
        ASSERT_TRUE(tag.ReadTag(path));
        EXPECT_FALSE(tag.Exists());
        EXPECT_TRUE(tag.HasId3v1());
        EXPECT_EQ(tag.Version(), 0);
        EXPECT_EQ(tag.Size(), 0);
        for (std::size_t slot = 0; slot < c.fields.size(); ++slot)
            EXPECT_EQ(tag.Text(static_cast<ID3v2::Slot>(slot)), c.fields[slot]) << "slot " << slot;
    }
}

TEST(Id3v1, AFileWithBothShowsTheFieldsOfTheTagAtTheStart)
{
    TempFolder folder;
    const auto path = folder.Path("a.mp3");
    WriteFile(path, kOldTag + kAudio + kOldId3v1);
    TID3v2 tag;
    ASSERT_TRUE(tag.ReadTag(path));
    EXPECT_TRUE(tag.Exists());
    EXPECT_TRUE(tag.HasId3v1());
    EXPECT_EQ(tag.Title(), "Old");
    EXPECT_EQ(tag.Artist(), "");
    // A lower-case marker is no tag.
    WriteFile(path, kAudio + "tag" + kOldId3v1.substr(3));
    ASSERT_TRUE(tag.ReadTag(path));
    EXPECT_FALSE(tag.HasId3v1());
    EXPECT_EQ(tag.Title(), "");
}

// A file cut short after it was shown, so that its ID3v1 tag is gone, is
// saved as it then stands: no ID3v1 tag is made for it.
TEST(Id3v1, AFileCutShortIsSavedAsItStands)
{
    TempFolder folder;
    const auto path = folder.Path("a.mp3");
    WriteFile(path, kOldTag + kAudio + kOldId3v1);
    TID3v2 tag;
    ASSERT_TRUE(tag.ReadTag(path));
    ASSERT_TRUE(tag.HasId3v1());
    WriteFile(path, kOldTag + kAudio.substr(0, 1000));
    tag.SetTitle("New");
    ASSERT_TRUE(tag.WriteTag(path));
    EXPECT_EQ(ReadFile(path), Tag(TextFrame("TIT2", "New")) + kAudio.substr(0, 1000));
}

}  // namespace
