// Tags written by the independent writers, on audio made at run time, read
// by ReadTag as the reading rules say: the walk ends at their padding, a
// version-4 tag gives its version and size and no field, a genre reference
// in front of a name is dropped, "3/12" is track 3, and a comment keeps its
// description in front of a zero byte. RemoveTag then strips their tag and
// leaves exactly what followed it.
#include "PeerTest.h"

#include "tag/ID3v2.h"
#include "PeerWriters.h"

#include "TagFixtures.h"

#include <gtest/gtest.h>

#include <string>

namespace interop {

namespace {

using fixtures::Bytes;
using fixtures::ReadFile;
using fixtures::TempFolder;
using fixtures::WriteFile;
using namespace std::string_literals;

struct Fields {
    int version = 0;
    std::string title, artist, album;
    int track = 0;
    std::string year, genre, comment;
};

struct TheirTag {
    std::string name;
    std::string (*missing)();
    PeerWriter writer;
    TheirFields input;
    Fields want;
};

void PrintTo(const TheirTag& c, std::ostream* out)
{
    *out << c.name;
}

const TheirFields kLatin1Input = {"Caf" + Bytes({0xE9}) + " au lait " + Bytes({0xBD}),
                                  "Artist",
                                  "Album",
                                  "3/12",
                                  "1999",
                                  "(17)Rock",
                                  "Desc",
                                  "Nice " + Bytes({0xE9})};
const Fields kLatin1Want = {3, kLatin1Input.title, "Artist", "Album", 3, "1999", "Rock", "Desc\0Nice "s + Bytes({0xE9})};

// ffmpeg writes a text that is not plain ASCII in UTF-16, which ReadTag
// passes on byte for byte, so it gets ASCII texts.
const TheirFields kAsciiInput = {"Cafe au lait", "Artist", "Album", "3/12", "1999", "(17)Rock", "", "Nice"};
// Its comment goes into a "TXXX" frame, which no reader takes for "COMM".
const Fields kAsciiWant = {3, "Cafe au lait", "Artist", "Album", 3, "1999", "Rock", ""};

const Fields kVersion4 = {4};

std::vector<TheirTag> Cases()
{
    std::vector<TheirTag> cases;
    for (const PeerWriter& writer : PeerWriters()) {
        const Fields& version3 = writer.writesLatin1 ? kLatin1Want : kAsciiWant;
        cases.push_back({writer.name, writer.missing, writer, writer.writesLatin1 ? kLatin1Input : kAsciiInput,
                         writer.version == 3 ? version3 : kVersion4});
    }
    return cases;
}

using TheirsToOurs = PeerTest<TheirTag>;

TEST_P(TheirsToOurs, ReadTagReadsTheirTagAndRemoveTagStripsIt)
{
    const TheirTag& c = GetParam();
    TempFolder folder;
    const auto path = folder.Path("song.mp3");
    WriteFile(path, Audio());
    ASSERT_TRUE(c.writer.write(path, c.input)) << c.name << " could not tag the file";
    const std::string tagged = ReadFile(path);

    TID3v2 tag;
    ASSERT_TRUE(tag.ReadTag(path));
    EXPECT_TRUE(tag.Exists());
    EXPECT_EQ(tag.Version(), c.want.version);
    EXPECT_EQ(tag.Title(), c.want.title);
    EXPECT_EQ(tag.Artist(), c.want.artist);
    EXPECT_EQ(tag.Album(), c.want.album);
    EXPECT_EQ(tag.Track(), c.want.track);
    EXPECT_EQ(tag.Year(), c.want.year);
    EXPECT_EQ(tag.Genre(), c.want.genre);
    EXPECT_EQ(tag.Comment(), c.want.comment);

    // The size read is where the audio begins: exactly the audio we gave,
    // or, behind ffmpeg's tag, an MPEG frame sync.
    const auto size = static_cast<std::size_t>(tag.Size());
    ASSERT_GT(size, 10u);
    ASSERT_LT(size + 2, tagged.size());
    if (c.writer.keepsAudio) {
        EXPECT_TRUE(tagged.substr(size) == Audio()) << "the audio does not begin at byte " << size;
    } else {
        EXPECT_EQ(static_cast<unsigned char>(tagged[size]), 0xFF);
        EXPECT_EQ(static_cast<unsigned char>(tagged[size + 1]) & 0xE0, 0xE0);
    }

    ASSERT_TRUE(tag.RemoveTag(path));
    EXPECT_TRUE(ReadFile(path) == tagged.substr(size));
}

INSTANTIATE_TEST_SUITE_P(Peers, TheirsToOurs, testing::ValuesIn(Cases()), PeerName());

}  // namespace

}  // namespace interop
