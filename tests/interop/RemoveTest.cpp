// After RemoveTag no independent reader finds an ID3v2 tag, and the file is
// exactly the audio that was behind the tag.
#include "OldFiles.h"
#include "PeerReaders.h"
#include "PeerTest.h"

#include "tag/ID3v2.h"

#include "TagFixtures.h"

#include <gtest/gtest.h>

namespace interop {

namespace {

using fixtures::ReadFile;
using fixtures::TempFolder;
using fixtures::WriteFile;

using RemoveTag = PeerTest<PeerReader>;

// Each peer gets this whole body as a run of its own: first the old files, then a tag that
// WriteTag made.
TEST_P(RemoveTag, NoPeerFindsATagAndTheFileIsTheAudio)
{
    const PeerReader& peer = GetParam();
    TempFolder folder;
    const auto path = folder.Path("song.mp3");
    for (const OldFile& old : OldFiles()) {
        // An untagged file would pass without RemoveTag having stripped anything.
        if (!old.hasTag)
            continue;
        SCOPED_TRACE("a file with " + old.name);
        // The same path serves each round, since WriteFile truncates what the round before left.
        WriteFile(path, old.make(Mp3Audio()));
        TID3v2 tag;
        ASSERT_TRUE(tag.RemoveTag(path));
        // The bytes are compared before the peer is asked, so its answer below is about the bare
        // audio and not about leftovers of a tag.
        ASSERT_EQ(ReadFile(path), Mp3Audio());
        const auto view = peer.read(path);
        ASSERT_TRUE(view) << peer.name << " failed on the file";
        EXPECT_FALSE(view->hasTag);
        EXPECT_TRUE(view->fields.empty());
    }

    SCOPED_TRACE("a tag we wrote");
    WriteFile(path, Mp3Audio());
    TID3v2 tag;
    tag.SetTitle("Title");
    tag.SetComment("Comment");
    ASSERT_TRUE(tag.WriteTag(path));
    ASSERT_TRUE(tag.RemoveTag(path));
    ASSERT_EQ(ReadFile(path), Mp3Audio());
    const auto view = peer.read(path);
    ASSERT_TRUE(view);
    EXPECT_FALSE(view->hasTag);
    EXPECT_TRUE(view->fields.empty());
}

INSTANTIATE_TEST_SUITE_P(Peers, RemoveTag, testing::ValuesIn(PeerReaders()), PeerName());

}  // namespace

}  // namespace interop
