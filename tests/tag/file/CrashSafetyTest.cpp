// A rewrite killed at any moment leaves the file complete: its whole old
// content or its whole new one, never a mix, never missing; and nothing
// beside it, but when the kill lands in the instant between the naming of
// the finished new file and its rename over the old one.
#include "tag/ID3v2.h"
#include "tag/TagWriting.h"

#include "TagFixtures.h"

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

using namespace fixtures;

namespace {

TID3v2 Titled(int n)
{
    TID3v2 tag;
    tag.SetTitle("Version " + std::to_string(n));
    return tag;
}

std::string ContentAfterWrite(int n, const std::string& audio)
{
    return *ID3v2::BuildTag(Titled(n)) + audio;
}

struct KillCounts {
    int keptOld = 0;
    int tookNew = 0;
    int named = 0;  // a complete new file was left beside the old one
};

// Starts kills rewrites of a file with the given audio behind its tag, each
// killed after a random delay of up to one and a half rewrites, and checks
// the file after every kill.
void KillRewrites(std::size_t audioSize, int kills, std::mt19937& random, KillCounts& counts)
{
    TempFolder folder;
    const auto path = folder.Path("a.mp3");
    const std::string audio = Audio(audioSize);
    WriteFile(path, ContentAfterWrite(0, audio));

    const auto start = std::chrono::steady_clock::now();
    TID3v2 first = Titled(1);
    ASSERT_TRUE(first.WriteTag(path));
    std::string current = ContentAfterWrite(1, audio);
    const auto oneWrite =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
    std::uniform_int_distribution<long> delay(0, oneWrite.count() * 3 / 2 + 100);

    for (int kill = 0; kill < kills; ++kill) {
        const int next = kill + 2;
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            TID3v2 tag = Titled(next);
            ::_exit(tag.WriteTag(path) ? 0 : 1);
        }
        ::usleep(static_cast<useconds_t>(delay(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);

        const std::string label = std::to_string(audioSize) + " bytes of audio, kill " + std::to_string(kill);
        ASSERT_TRUE(PathExists(path)) << label << ": the file is gone";
        const std::string now = ReadFile(path);
        const std::string written = ContentAfterWrite(next, audio);
        // Anything beside the file can only be the finished new file, named
        // but not yet renamed; it is taken away, as the user would.
        for (const auto& entry : std::filesystem::directory_iterator(folder.Path(""))) {
            if (entry.path().filename() == "a.mp3")
                continue;
            ASSERT_TRUE(now == current && ReadFile(entry.path().string()) == written)
                << label << ": " << entry.path().filename() << " was left, not a finished new file";
            ++counts.named;
            std::filesystem::remove(entry.path());
        }
        if (now == current) {
            ++counts.keptOld;
        } else {
            ASSERT_EQ(now.size(), written.size()) << label;
            ASSERT_TRUE(now == written) << label << ": neither the old nor the new content";
            ++counts.tookNew;
            current = written;
        }
    }
}

TEST(CrashSafety, AKilledRewriteLeavesTheOldOrTheNewFile)
{
    constexpr int kKillsPerSize = 100;
    // A tag alone, a short file, and files whose copy takes longer and
    // longer, so that kills land in every stage of the rewrite.
    const std::size_t sizes[] = {0, 4 << 10, 1 << 20, 8 << 20};
    std::mt19937 random(20261222);
    KillCounts counts;
    for (const std::size_t size : sizes) {
        KillRewrites(size, kKillsPerSize, random, counts);
        if (HasFatalFailure())
            return;
    }
    const int kills = kKillsPerSize * static_cast<int>(std::size(sizes));
    std::printf("%d kills over %zu file sizes: %d left the old content, %d the new, 0 lost or damaged; "
                "%d left a finished new file beside the old one, none anything else\n",
                kills, std::size(sizes), counts.keptOld, counts.tookNew, counts.named);
    EXPECT_EQ(counts.keptOld + counts.tookNew, kills);
    // That instant is three system calls (link, a last look at the file,
    // rename) out of a rewrite's forty and its two syncs: about one kill in
    // a hundred lands there. A temporary file that lived through the whole
    // copy was left by one kill in three.
    EXPECT_LE(counts.named * 20, kills) << "more than one kill in twenty left a new file beside the old one";
}

}  // namespace
