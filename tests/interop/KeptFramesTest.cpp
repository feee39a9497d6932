// A library's file, tagged by an independent writer with a cover, lyrics,
// ReplayGain and MusicBrainz values, a rating, a disc number and described
// comments: after a Save that changes the title alone, mutagen reads every
// other frame as it read it before, the track's total included, and ffprobe
// and exiftool still find the cover.
#include "LibraryFiles.h"
#include "MutagenFields.h"
#include "PeerTest.h"
#include "Programs.h"

#include "tag/ID3v2.h"

#include "TagFixtures.h"

#include <gtest/gtest.h>

#include <string>

namespace interop {

namespace {

using fixtures::ReadFile;
using fixtures::TempFolder;
using fixtures::WriteFile;

using SaveKeepsTheLibrary = PeerTest<LibraryWriter>;

TEST_P(SaveKeepsTheLibrary, EveryOtherFrameAsMutagenReadsIt)
{
    const LibraryWriter& writer = GetParam();
    TempFolder folder;
    const auto coverPath = folder.Path("cover.jpg");
    const std::string cover = MakeCoverAndLyrics(coverPath);
    ASSERT_FALSE(cover.empty()) << "ffmpeg made no cover";
    const auto path = folder.Path("song.mp3");
    WriteFile(path, Mp3Audio());
    ASSERT_TRUE(writer.make(path, coverPath)) << writer.name << " could not tag the file";

    const auto others = MutagenOtherFrames(path);
    const auto fields = MutagenFields(path);
    ASSERT_TRUE(others && fields);
    ASSERT_NE(others->find("TPOS"), std::string::npos) << *others;
    EXPECT_EQ((*fields)[3], "3/12");

    TID3v2 tag;
    ASSERT_TRUE(tag.ReadTag(path));
    EXPECT_EQ(tag.Text(ID3v2::kTrack), "3/12");
    tag.SetTitle("Evening Song");
    ASSERT_TRUE(tag.WriteTag(path));

    EXPECT_EQ(MutagenOtherFrames(path), others);
    auto saved = *fields;
    saved[0] = "Evening Song";
    EXPECT_EQ(MutagenFields(path), saved);
    TID3v2 back;
    ASSERT_TRUE(back.ReadTag(path));
    EXPECT_TRUE(ReadFile(path).substr(static_cast<std::size_t>(back.Size())) == Mp3Audio());

    if (others->find("APIC") == std::string::npos)
        return;  // the writer takes no cover
    const auto probed = interop::Run({"ffprobe", "-v", "error", "-select_streams", "v", "-show_entries",
                             "stream_disposition=attached_pic", "-of", "csv=p=0", path});
    EXPECT_EQ(probed.out, "1\n") << probed.err;
    const auto picture = interop::Run({"exiftool", "-b", "-Picture", path});
    EXPECT_TRUE(picture.out == cover) << "exiftool read " << picture.out.size() << " bytes of the cover";
}

INSTANTIATE_TEST_SUITE_P(Writers, SaveKeepsTheLibrary, testing::ValuesIn(LibraryWriters()), PeerName());

}  // namespace

}  // namespace interop
