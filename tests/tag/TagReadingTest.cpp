#include "tag/ID3v2.h"
#include "tag/TagReading.h"

#include "TagFixtures.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

using namespace fixtures;
using namespace std::string_literals;

namespace {

struct Fields {
    bool exists = false;
    int version = 0;
    std::int32_t size = 0;
    std::string title, artist, album;
    int track = 0;
    std::string year, genre, comment;
};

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

Fields Titled(std::int32_t size, const std::string& title)
{
    Fields f{true, 3, size};
    f.title = title;
    return f;
}

const std::string kTitleABC = TextFrame("TIT2", "ABC");  // 14 bytes

struct ReadCase {
    std::string name;
    std::string bytes;
    Fields want;
};

TEST(ReadTag, ReadsTheFileAsTheFormatSays)
{
    const std::string audio = Audio(100);
    const std::string all = TextFrame("TIT2", "Title") + TextFrame("TPE1", "Artist") +
                            TextFrame("TALB", "Album") + TextFrame("TRCK", "3/12") +
                            TextFrame("TYER", "1999") + TextFrame("TCON", "(17)Rock") +
                            Frame("COMM", "\0eng\0Nice"s);
    Fields allFields{true, 3, static_cast<std::int32_t>(10 + all.size()),
                     "Title", "Artist", "Album", 3, "1999", "Rock", "Nice"};
    const std::string title249(249, 't');
    const std::string title250 = std::string(249, 'u') + "v";

    const ReadCase cases[] = {
        {"no marker", audio, {}},
        {"marker in lower case", "id3" + Bytes({3, 0, 0, 0, 0, 0, 0}) + audio, {}},
        {"all seven frames", Tag(all) + audio, allFields},
        {"version 4 is not read", Header(4, {0, 0, 0, 14}) + kTitleABC + audio, {true, 4, 24}},
        {"version 2 is not read", Header(2, {0, 0, 0, 14}) + kTitleABC + audio, {true, 2, 24}},
        {"size beyond the file", Header(3, {0, 0, 1, 0}) + kTitleABC, {true, 3, 0}},
        {"header alone", Header(3, {0, 0, 0, 0}), {true, 3, 10}},
        {"padding ends the walk", Tag(kTitleABC, 40) + audio, Titled(64, "ABC")},
        {"frames are sought at offset 10 whatever the flags say",
         Header(3, {0, 0, 0, 14}, 0x40) + kTitleABC + audio, Titled(24, "ABC")},
        {"an extended header ends the walk",
         Header(3, {0, 0, 0, 24}, 0x40) + Bytes({0, 0, 0, 6, 0, 0, 0, 0, 0, 0}) + kTitleABC, {true, 3, 34}},
        {"a lower-case id ends the walk",
         Tag(TextFrame("tIT2", "x") + kTitleABC) + audio, {true, 3, 36}},
        {"an unknown id is passed over",
         Tag(Frame("APIC", std::string(1000, 'p')) + TextFrame("TXXX", "x") + kTitleABC) + audio,
         Titled(10 + 1010 + 12 + 14, "ABC")},
        {"a later frame replaces an earlier one",
         Tag(TextFrame("TIT2", "First") + TextFrame("TIT2", "Second")), Titled(10 + 16 + 17, "Second")},
        {"249 characters fit", Tag(TextFrame("TIT2", title249)), Titled(10 + 260, title249)},
        {"250 characters lose the last", Tag(TextFrame("TIT2", title250)), Titled(10 + 261, title250.substr(0, 249))},
        {"blanks around a text go, inner ones stay",
         Tag(TextFrame("TIT2", "  A  B\t\r\n")), Titled(10 + 20, "A  B")},
        {"a two-byte encoding is not converted",
         Tag(Frame("TIT2", Bytes({1, 0xFF, 0xFE, 'A', 0}))), Titled(25, Bytes({0xFF, 0xFE, 'A'}))},
        {"a frame with a top bit in its size is read, and ends the walk",
         Tag(FrameWithSize("TIT2", 0x80000000u, "\0Big"s + std::string(300, ' ')) + TextFrame("TALB", "Lost")),
         Titled(10 + 10 + 304 + 15, "Big")},
        {"a frame whose first bytes are missing is not stored",
         Header(3, {0, 0, 0, 50}) + kTitleABC + FrameWithSize("TPE1", 100, "\0Cut"s) + std::string(22, ' '),
         Titled(60, "ABC")},
        {"a frame running past the end whose first 250 bytes are there is stored",
         Header(3, {0, 0, 0, 20}) + FrameWithSize("TIT2", 5000, "\0Long"s + std::string(245, 'x')),
         Titled(30, "Long" + std::string(245, 'x'))},
        {"a frame header cut by the end of the file ends the walk",
         Tag(kTitleABC + "TPE1"),
         Titled(28, "ABC")},
    };
    for (const auto& c : cases) {
        TempFolder folder;
        const auto path = folder.Path("a.mp3");
        WriteFile(path, c.bytes);
        TID3v2 tag;
        tag.SetTitle("left over");
        EXPECT_TRUE(tag.ReadTag(path)) << c.name;
        ExpectFields(tag, c.want, c.name);
    }
}

// What the walk stores: the frame's first bytes, encoding byte first, filled
// up with zero bytes to 250.
TEST(LoadFrames, StopsAtAFrameWhoseFirstBytesAreMissing)
{
    TempFolder folder;
    const auto path = folder.Path("a.mp3");
    WriteFile(path, Header(3, {0, 0, 0, 50}) + kTitleABC + FrameWithSize("TPE1", 100, "\0Cut"s) +
                        std::string(22, '\0'));
    ID3v2::TagInfo info;
    ASSERT_TRUE(ID3v2::LoadHeader(path, info));
    ASSERT_EQ(ID3v2::TotalTagSize(info), 60);
    ID3v2::LoadFrames(path, info);
    EXPECT_EQ(info.FrameText[ID3v2::kTitle], "\0ABC"s + std::string(246, '\0'));
    EXPECT_EQ(info.FrameText[ID3v2::kArtist], "");
}

TEST(ReadTag, FailsAndStaysClearedWithoutTenReadableBytes)
{
    TempFolder folder;
    WriteFile(folder.Path("short.mp3"), "ID3" + Bytes({3, 0, 0, 0, 0, 0}));
    WriteFile(folder.Path("empty.mp3"), "");
    ASSERT_EQ(::mkfifo(folder.Path("pipe.mp3").c_str(), 0644), 0);
    for (const char* name : {"short.mp3", "empty.mp3", "missing.mp3", "pipe.mp3"}) {
        TID3v2 tag;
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
    const int holder = ::open(path.c_str(), O_RDONLY);
    ASSERT_EQ(::flock(holder, LOCK_EX), 0);
    TID3v2 tag;
    EXPECT_FALSE(tag.ReadTag(path));
    ::close(holder);
    EXPECT_TRUE(tag.ReadTag(path));
    EXPECT_EQ(tag.Title(), "ABC");
}

TEST(ReadTag, FilesOver2GiBStillShowTheirTag)
{
    TempFolder folder;
    const auto path = folder.Path("long.mp3");
    WriteFile(path, Tag(kTitleABC));
    // Sparse: the size is what matters, not the bytes.
    ASSERT_EQ(::truncate(path.c_str(), (off_t{3} << 30) + 1), 0);
    TID3v2 tag;
    ASSERT_TRUE(tag.ReadTag(path));
    EXPECT_EQ(tag.Size(), 24);
    EXPECT_EQ(tag.Title(), "ABC");
}

TEST(ReadTag, CommentComesBackWholeUpTo245Bytes)
{
    for (const std::size_t length : {1u, 245u, 246u, 400u}) {
        TempFolder folder;
        const auto path = folder.Path("a.mp3");
        const std::string comment(length, 'c');
        WriteFile(path, Tag(Frame("COMM", "\0eng\0"s + comment)));
        TID3v2 tag;
        ASSERT_TRUE(tag.ReadTag(path));
        EXPECT_EQ(tag.Comment(), comment.substr(0, 245)) << length;
    }
}

TEST(ReadTag, CommentWithADescriptionKeepsBoth)
{
    TempFolder folder;
    const auto path = folder.Path("a.mp3");
    WriteFile(path, Tag(Frame("COMM", "\0engD\0C"s)));
    TID3v2 tag;
    ASSERT_TRUE(tag.ReadTag(path));
    EXPECT_EQ(tag.Comment(), "D\0C"s);
}

TEST(ReadTag, TrackNumbersThatDoNotFitMeanNoTrack)
{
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

TEST(ParseTrack, TakesTheNumberBeforeTheSlash)
{
    const std::pair<std::string, int> cases[] = {
        {"\0" "3/12"s, 3}, {"7", 7}, {"0", 0}, {"$1A", 26}, {"", 0},
        {"abc", 0},  {"/5", 0}, {"4 /9", 0}, {" 12 \0\0"s, 12}, {"-3", -3},
    };
    for (const auto& [text, track] : cases)
        EXPECT_EQ(ID3v2::ParseTrack(text), track) << testing::PrintToString(text);
}

TEST(ParseGenre, DropsTheReferencesInParentheses)
{
    const std::pair<std::string, std::string> cases[] = {
        {"\0(17)Rock"s, "Rock"}, {"(17)", ""},         {"Rock", "Rock"},
        {"(17) Rock", " Rock"},  {"((17))Rock", "Rock"}, {"Rock (live)", ""},
        {" Rock \0\0"s, "Rock"},
    };
    for (const auto& [text, genre] : cases)
        EXPECT_EQ(ID3v2::ParseGenre(text), genre) << testing::PrintToString(text);
}

}  // namespace
