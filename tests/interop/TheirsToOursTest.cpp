// Files tagged as real files are, read by ReadTag: each of the seven fields
// is what mutagen, run as its own program, reads in the same file, character
// for character in UTF-8 (values joined by " / ", the comment with an empty
// description, genre references as names), except where a row of
// RealWorldFiles says why our rules differ. A Save without an edit then
// keeps all seven and every other frame, as mutagen reads them back, and
// RemoveTag strips the tag and leaves exactly what followed it.
#include "PeerTest.h"

#include "tag/ID3v2.h"
#include "MutagenFields.h"
#include "PeerText.h"
#include "Programs.h"
#include "RealWorldFiles.h"

#include "TagFixtures.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

namespace interop {

namespace {

using fixtures::ReadFile;
using fixtures::TempFolder;
using fixtures::WriteFile;

using Fields = std::map<std::string, std::string>;

Fields Ours(const TID3v2& tag)
{
    Fields fields;
    for (const ID3v2::Field& field : ID3v2::kFields)
        fields[FieldNames()[field.slot]] = tag.Text(field.slot);
    return fields;
}

// None when mutagen failed or found no tag.
std::optional<Fields> Mutagens(const std::string& path)
{
    const std::optional<std::vector<std::string>> read = MutagenFields(path);
    if (!read)
        return std::nullopt;
    Fields fields;
    for (std::size_t i = 0; i < FieldNames().size(); ++i)
        fields[FieldNames()[i]] = (*read)[i];
    return fields;
}

// What our reading should give: mutagen's fields, but where our rules
// differ.
Fields Expected(const RealWorldFile& file, Fields theirs)
{
    for (const Difference& difference : file.differences)
        theirs[difference.field] = difference.ours;
    return theirs;
}

using TheirsToOurs = PeerTest<RealWorldFile>;

TEST_P(TheirsToOurs, ReadTagReadsWhatMutagenReads)
{
    const RealWorldFile& file = GetParam();
    TempFolder folder;
    const auto path = folder.Path("song.mp3");
    WriteFile(path, Mp3Audio());
    ASSERT_TRUE(file.make(path)) << file.name << " could not tag the file";
    const std::string tagged = ReadFile(path);

    const std::optional<Fields> theirs = Mutagens(path);
    ASSERT_TRUE(theirs) << "mutagen found no tag";
    TID3v2 tag;
    ASSERT_TRUE(tag.ReadTag(path));
    EXPECT_TRUE(tag.Exists());
    EXPECT_EQ(Ours(tag), Expected(file, *theirs));
    for (const Difference& difference : file.differences)
        EXPECT_NE((*theirs).at(difference.field), difference.ours)
            << "mutagen now agrees on the " << difference.field << "; the row's reason is out of date: "
            << difference.why;
    // Not all of them empty: the row tests something.
    EXPECT_FALSE(tag.Title().empty());

    // The size read is where the audio begins: exactly the audio we gave,
    // or, behind ffmpeg's tag, an MPEG frame sync.
    const auto size = static_cast<std::size_t>(tag.Size());
    ASSERT_GT(size, 10u);
    ASSERT_LT(size + 2, tagged.size());
    if (file.keepsAudio) {
        EXPECT_TRUE(tagged.substr(size) == Mp3Audio()) << "the audio does not begin at byte " << size;
    } else {
        EXPECT_EQ(static_cast<unsigned char>(tagged[size]), 0xFF);
        EXPECT_EQ(static_cast<unsigned char>(tagged[size + 1]) & 0xE0, 0xE0);
    }

    // Save without an edit: our version-3 tag of what was read, and the
    // other frames as they were.
    const Fields read = Ours(tag);
    const std::optional<std::string> others = MutagenOtherFrames(path);
    ASSERT_TRUE(others);
    ASSERT_TRUE(tag.WriteTag(path));
    EXPECT_EQ(MutagenOtherFrames(path), others);
    TID3v2 back;
    ASSERT_TRUE(back.ReadTag(path));
    EXPECT_EQ(back.Version(), 3);
    EXPECT_EQ(Ours(back), read);
    const std::optional<Fields> theirsAfter = Mutagens(path);
    ASSERT_TRUE(theirsAfter);
    EXPECT_EQ(Expected(file, *theirsAfter), read);
    EXPECT_TRUE(ReadFile(path).substr(static_cast<std::size_t>(back.Size())) == tagged.substr(size));

    WriteFile(path, tagged);
    ASSERT_TRUE(tag.RemoveTag(path));
    EXPECT_TRUE(ReadFile(path) == tagged.substr(size));
}

INSTANTIATE_TEST_SUITE_P(RealWorld, TheirsToOurs, testing::ValuesIn(RealWorldFiles()), PeerName());

}  // namespace

}  // namespace interop
