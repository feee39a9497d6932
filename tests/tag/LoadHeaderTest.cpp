/*
 * Runs LoadHeader on real files in a temporary folder and checks what it puts in a TagHeader and
 * when it gives up. Success means that ten bytes and the file's size were read, not that a tag is
 * there: HasMarker decides that from the filled header. A file locked exclusively elsewhere counts
 * as unreadable.
 */
#include "tag/TagReading.h"

#include "TagFixtures.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

using namespace ID3v2;
using fixtures::Bytes;

namespace {

TEST(LoadHeader, ReadsTheTenHeaderBytesAndTheFileSize)
{
    fixtures::TempFolder folder;
    const auto path = folder.Path("a.mp3");
    // Ten header bytes and 990 of audio make the expected FileSize of 1000. The size bytes must
    // come back raw, not worked out to 2 * 128 + 1 = 257.
    fixtures::WriteFile(path, Bytes({0x49, 0x44, 0x33, 4, 1, 0xA0, 0, 0, 2, 1}) + fixtures::Audio(990));

    TagHeader info;
    ASSERT_TRUE(LoadHeader(path, info));
    EXPECT_TRUE(HasMarker(info));
    EXPECT_EQ(info.Version, 4);
    EXPECT_EQ(info.Revision, 1);
    EXPECT_EQ(info.Flags, 0xA0);
    EXPECT_EQ(info.SizeBytes, (std::array<std::uint8_t, 4>{0, 0, 2, 1}));
    EXPECT_EQ(info.FileSize, 1000);
}

TEST(LoadHeader, LeavesTheMarkerToTheCaller)
{
    fixtures::TempFolder folder;
    const auto path = folder.Path("a.mp3");
    fixtures::WriteFile(path, "id3" + Bytes({3, 0, 0, 0, 0, 0, 0}));
    TagHeader info;
    EXPECT_TRUE(LoadHeader(path, info));
    EXPECT_FALSE(HasMarker(info));
}

TEST(LoadHeader, FailsWithoutTenReadableBytes)
{
    fixtures::TempFolder folder;
    fixtures::WriteFile(folder.Path("empty.mp3"), "");
    fixtures::WriteFile(folder.Path("nine.mp3"), "ID3" + Bytes({3, 0, 0, 0, 0, 0}));
    ASSERT_EQ(::mkdir(folder.Path("folder.mp3").c_str(), 0755), 0);
    // With no writer on the pipe, a plain blocking open for reading would hang here instead of
    // failing.
    ASSERT_EQ(::mkfifo(folder.Path("pipe.mp3").c_str(), 0644), 0);

    for (const char* name : {"empty.mp3", "nine.mp3", "missing.mp3", "folder.mp3", "pipe.mp3"}) {
        TagHeader info;
        EXPECT_FALSE(LoadHeader(folder.Path(name), info)) << name;
    }
}

TEST(LoadHeader, FailsWhileAnotherProgramHoldsTheFileExclusively)
{
    fixtures::TempFolder folder;
    const auto path = folder.Path("a.mp3");
    fixtures::WriteFile(path, fixtures::Tag(""));
    TagHeader info;

    // flock belongs to the open file description, so a lock held here stands against LoadHeader's
    // own open even within one process.
    const int holder = ::open(path.c_str(), O_RDONLY);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(::flock(holder, LOCK_EX), 0);
    EXPECT_FALSE(LoadHeader(path, info));

    ASSERT_EQ(::flock(holder, LOCK_SH), 0);  // others reading is fine
    EXPECT_TRUE(LoadHeader(path, info));
    ::close(holder);
}

}  // namespace
