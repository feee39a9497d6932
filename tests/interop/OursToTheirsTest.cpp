// A tag written by WriteTag, over each kind of old file, read by every
// independent reader: each must find exactly the fields written, character
// for character, nothing of the old fields, and every other frame of the
// old tag as it found it before.
#include "FieldSets.h"
#include "OldFiles.h"
#include "PeerReaders.h"
#include "PeerTest.h"
#include "Programs.h"

#include "TagFixtures.h"

#include <gtest/gtest.h>

#include <set>

namespace interop {

namespace {

using fixtures::TempFolder;
using fixtures::WriteFile;

using OursToTheirs = PeerTest<PeerReader>;

// What a reader found in a file beside the seven fields.
PeerFields OtherFrames(const PeerFields& fields)
{
    static const std::set<std::string> kSeven = {"title", "artist", "album", "track", "year", "genre", "comment"};
    PeerFields others;
    for (const auto& [key, text] : fields)
        if (kSeven.count(key) == 0)
            others[key] = text;
    return others;
}

TEST_P(OursToTheirs, ThePeerReadsExactlyTheFieldsWritten)
{
    const PeerReader& peer = GetParam();
    TempFolder folder;
    const auto path = folder.Path("song.mp3");
    for (const OldFile& old : OldFiles()) {
        WriteFile(path, old.make(Mp3Audio()));
        const auto before = peer.read(path);
        ASSERT_TRUE(before) << peer.name << " failed on the old file";
        const PeerFields kept = old.hasOtherFrames ? OtherFrames(before->fields) : PeerFields();
        for (const FieldSet& set : FieldSets()) {
            SCOPED_TRACE(set.name + ", over a file with " + old.name);
            WriteFile(path, old.make(Mp3Audio()));
            TID3v2 tag = set.tag;
            ASSERT_TRUE(tag.WriteTag(path));

            const auto view = peer.read(path);
            ASSERT_TRUE(view) << peer.name << " failed on the file";
            PeerFields want = set.reads;
            want.insert(kept.begin(), kept.end());
            // A save with no frame to write leaves the file without a tag.
            EXPECT_EQ(view->hasTag, !want.empty());
            if (!view->version.empty()) {
                EXPECT_EQ(view->version, "2.3");
            }
            EXPECT_EQ(view->fields, want);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Peers, OursToTheirs, testing::ValuesIn(PeerReaders()), PeerName());

// ffprobe's account of the audio: the stream, its duration and every packet
// with a digest of its bytes, after decoding every frame. A kept cover is a
// stream of its own, which this leaves aside.
std::string ProbeAudio(const std::string& path)
{
    const auto run = Run({"ffprobe", "-v", "error", "-select_streams", "a", "-count_frames", "-show_data_hash", "MD5",
                          "-show_entries",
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
