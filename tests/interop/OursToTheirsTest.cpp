// A tag written by WriteTag, over each kind of old file, read by every
// independent reader: each must find exactly the fields written, character
// for character, and nothing of the old tag.
#include "FieldSets.h"
#include "OldFiles.h"
#include "PeerReaders.h"
#include "PeerTest.h"
#include "Programs.h"

#include "TagFixtures.h"

#include <gtest/gtest.h>

namespace interop {

namespace {

using fixtures::TempFolder;
using fixtures::WriteFile;

using OursToTheirs = PeerTest<PeerReader>;

TEST_P(OursToTheirs, ThePeerReadsExactlyTheFieldsWritten)
{
    const PeerReader& peer = GetParam();
    TempFolder folder;
    for (const OldFile& old : OldFiles()) {
        for (const FieldSet& set : FieldSets()) {
            SCOPED_TRACE(set.name + ", over a file with " + old.name);
            const auto path = folder.Path("song.mp3");
            WriteFile(path, old.make(Mp3Audio()));
            TID3v2 tag = set.tag;
            ASSERT_TRUE(tag.WriteTag(path));

            const auto view = peer.read(path);
            ASSERT_TRUE(view) << peer.name << " failed on the file";
            const PeerFields& want = set.reads;
            EXPECT_EQ(view->hasTag, peer.seesFramelessTag || !want.empty());
            if (!view->version.empty()) {
                EXPECT_EQ(view->version, "2.3");
            }
            EXPECT_EQ(view->fields, want);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Peers, OursToTheirs, testing::ValuesIn(PeerReaders()), PeerName());

// ffprobe's account of the audio: the stream, its duration and every packet
// with a digest of its bytes, after decoding every frame.
std::string ProbeAudio(const std::string& path)
{
    const auto run = Run({"ffprobe", "-v", "error", "-count_frames", "-show_data_hash", "MD5", "-show_entries",
                          "packet=pts,duration,size,data_hash:stream=codec_name,sample_rate,channels,duration,"
                          "nb_read_frames:format=duration",
                          "-of", "default=noprint_wrappers=1", path});
    return run.exitCode == 0 ? run.out : "ffprobe failed: " + run.err;
}

TEST(OursToTheirsAudio, FfprobeDecodesTheSameAudioBehindTheTag)
{
    if (!FindProgram("ffprobe"))
        GTEST_SKIP() << "peer ffprobe skipped: the ffprobe command is not installed";
    if (!SampleAudio())
        GTEST_SKIP() << "peer ffprobe skipped: lame is not installed, so there is no audio to tag";
    TempFolder folder;
    const auto plain = folder.Path("plain.mp3");
    WriteFile(plain, *SampleAudio());
    const std::string before = ProbeAudio(plain);
    ASSERT_NE(before.find("nb_read_frames="), std::string::npos) << before;

    for (const OldFile& old : OldFiles()) {
        for (const FieldSet& set : FieldSets()) {
            SCOPED_TRACE(set.name + ", over a file with " + old.name);
            const auto path = folder.Path("song.mp3");
            WriteFile(path, old.make(*SampleAudio()));
            TID3v2 tag = set.tag;
            ASSERT_TRUE(tag.WriteTag(path));
            EXPECT_EQ(ProbeAudio(path), before);
        }
    }
}

}  // namespace

}  // namespace interop
