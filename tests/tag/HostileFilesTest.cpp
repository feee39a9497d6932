// Names that shells and text tools trip over, and paths that are not
// regular files: the library takes every name as its bytes, and refuses
// what is not a regular file without waiting on it or touching it.
#include "tag/ID3v2.h"

#include "TagFixtures.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace fixtures;
using namespace std::string_literals;

namespace {

// A blocking open or read would stop the test here; the alarm ends it
// instead, as a failure.
class HangGuard {
public:
    HangGuard() { ::alarm(60); }
    ~HangGuard() { ::alarm(0); }
    HangGuard(const HangGuard&) = delete;
    HangGuard& operator=(const HangGuard&) = delete;
};

TEST(HostileFiles, OddNamesAreReadWrittenAndRemovedByTheirBytes)
{
    const std::string names[] = {
        "with  spaces .mp3",
        "it's.mp3",
        "say \"hi\".mp3",
        "two\nlines.mp3",
        "-rf.mp3",
        "--help.mp3",
        "caf\xe9 \xff\xfe.mp3",  // not UTF-8
        "tab\there\r.mp3",
        "a\\b $HOME `id` ;|&.mp3",
        "*?[a-z].mp3",
        "\x01\x1b[31m\x7f.mp3",
        "~.mp3",
        "ends in a tilde.mp3~",
        std::string(255, 'n'),  // the longest name a folder entry holds
    };
    const std::string audio = Audio(3000);
    const std::string neighbour = Tag(TextFrame("TIT2", "Neighbour")) + audio;
    for (const std::string& name : names) {
        SCOPED_TRACE(testing::PrintToString(name));
        TempFolder folder;
        const auto path = folder.Path(name);
        WriteFile(folder.Path("neighbour.mp3"), neighbour);
        WriteFile(path, Tag(TextFrame("TIT2", "Old")) + audio);
        const auto alone = FolderNames(folder.Path(""));

        TID3v2 tag;
        ASSERT_TRUE(tag.ReadTag(path));
        EXPECT_EQ(tag.Title(), "Old");
        tag.SetTitle("New");
        ASSERT_TRUE(tag.WriteTag(path));
        TID3v2 back;
        ASSERT_TRUE(back.ReadTag(path));
        EXPECT_EQ(back.Title(), "New");
        EXPECT_EQ(ReadFile(path).substr(static_cast<std::size_t>(back.Size())), audio);
        EXPECT_EQ(FolderNames(folder.Path("")), alone);

        ASSERT_TRUE(tag.RemoveTag(path));
        EXPECT_EQ(ReadFile(path), audio);
        EXPECT_EQ(FolderNames(folder.Path("")), alone);
        EXPECT_EQ(ReadFile(folder.Path("neighbour.mp3")), neighbour);
    }
}

TEST(HostileFiles, PipesDevicesAndSocketsAreRefusedWithoutWaiting)
{
    TempFolder folder;
    const std::string header = Tag(TextFrame("TIT2", "In the pipe"));

    const auto quiet = folder.Path("quiet pipe.mp3");
    ASSERT_EQ(::mkfifo(quiet.c_str(), 0644), 0);
    // A pipe with a writer and a tag's bytes waiting in it: a read would
    // succeed, and must not happen.
    const auto busy = folder.Path("busy pipe.mp3");
    ASSERT_EQ(::mkfifo(busy.c_str(), 0644), 0);
    const int writer = ::open(busy.c_str(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(writer, 0);
    ASSERT_EQ(::write(writer, header.data(), header.size()), static_cast<ssize_t>(header.size()));

    const auto socketPath = folder.Path("socket.mp3");
    const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size() + 1);
    ASSERT_EQ(::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);

    ASSERT_EQ(::symlink("/dev/zero", folder.Path("zero.mp3").c_str()), 0);
    ASSERT_EQ(::symlink("/dev/null", folder.Path("null.mp3").c_str()), 0);
    ASSERT_EQ(::symlink("busy pipe.mp3", folder.Path("to the pipe.mp3").c_str()), 0);

    const std::string paths[] = {quiet, busy, socketPath, folder.Path("zero.mp3"), folder.Path("null.mp3"),
                                 folder.Path("to the pipe.mp3"), "/dev/zero", "/dev/null"};
    const auto before = FolderNames(folder.Path(""));
    {
        const HangGuard guard;
        for (const std::string& path : paths) {
            SCOPED_TRACE(path);
            TID3v2 tag;
            tag.SetTitle("left over");
            EXPECT_FALSE(tag.ReadTag(path));
            EXPECT_EQ(tag.Title(), "");
            tag.SetTitle("New");
            EXPECT_FALSE(tag.WriteTag(path));
            EXPECT_FALSE(tag.RemoveTag(path));
            EXPECT_FALSE(PathExists(path + "~"));
        }
    }
    EXPECT_EQ(FolderNames(folder.Path("")), before);

    // Nothing was taken out of the pipe.
    std::string left(header.size() + 1, '\0');
    EXPECT_EQ(::read(writer, left.data(), left.size()), static_cast<ssize_t>(header.size()));
    EXPECT_EQ(left.substr(0, header.size()), header);
    ::close(writer);
    ::close(listener);
}

}  // namespace
