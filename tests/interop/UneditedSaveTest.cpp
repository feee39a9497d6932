// A version-3 tag as the independent writers make it (a cover, lyrics,
// described comments, ReplayGain and MusicBrainz values, a file id, a
// rating, a disc number, a composer, "3/12", a date), saved once with no
// edit: each reader reads every frame and every field of it as it did
// before, but for what a Save changes by design, which
// read_every_frame_with.py leaves out or writes in the Save's form.
#include "LibraryFiles.h"
#include "PeerTest.h"
#include "PeerText.h"
#include "Programs.h"
#include "ScriptReaders.h"

#include "tag/ID3v2.h"

#include "TagFixtures.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace interop {

namespace {

using fixtures::ReadFile;
using fixtures::TempFolder;
using fixtures::WriteFile;

const std::string kScripts = LUMBREL_INTEROP_SCRIPTS;

struct Peer {
    std::string name;
    LibraryWriter writer;
    ScriptReader reader;
    std::function<std::string()> missing;
};

void PrintTo(const Peer& peer, std::ostream* out)
{
    *out << peer.name;
}

std::vector<Peer> Peers()
{
    std::vector<Peer> peers;
    for (const LibraryWriter& writer : LibraryWriters())
        if (writer.version == 3)
            for (const ScriptReader& reader : ScriptReaders())
                peers.push_back({writer.name + " read by " + reader.name, writer, reader, [writer, reader] {
                                     const std::string missing = writer.missing();
                                     return missing.empty() ? reader.missing() : missing;
                                 }});
    return peers;
}

// One line an entry, sorted; none when the reader failed.
std::optional<std::vector<std::string>> ReadEveryFrame(const std::string& reader, const std::string& path)
{
    const RunResult run = Run({kPython, kScripts + "/read_every_frame_with.py", reader, path, TagLibReader()});
    if (run.exitCode != 0) {
        ADD_FAILURE() << reader << " could not read " << path << ": " << run.err;
        return std::nullopt;
    }
    return Split(run.out, '\n');
}

using UneditedSave = PeerTest<Peer>;

TEST_P(UneditedSave, EveryFrameReadsAsBefore)
{
    const Peer& peer = GetParam();
    TempFolder folder;
    const auto coverPath = folder.Path("cover.jpg");
    ASSERT_FALSE(MakeCoverAndLyrics(coverPath).empty()) << "ffmpeg made no cover";
    const auto path = folder.Path("song.mp3");
    WriteFile(path, Mp3Audio());
    ASSERT_TRUE(peer.writer.make(path, coverPath)) << peer.writer.name << " could not tag the file";
    const auto before = ReadEveryFrame(peer.reader.name, path);
    ASSERT_TRUE(before);
    ASSERT_GT(before->size(), 10u) << "the reader found too little before the save";

    TID3v2 tag;
    ASSERT_TRUE(tag.ReadTag(path));
    ASSERT_EQ(tag.Version(), 3);
    ASSERT_TRUE(tag.WriteTag(path));
    EXPECT_EQ(ReadEveryFrame(peer.reader.name, path), before);
}

INSTANTIATE_TEST_SUITE_P(Writers, UneditedSave, testing::ValuesIn(Peers()), PeerName());

}  // namespace

}  // namespace interop
