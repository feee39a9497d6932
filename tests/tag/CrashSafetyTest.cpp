// A rewrite killed at any moment leaves the file complete: its whole old
// content or its whole new one, never a mix, never missing.
#include "tag/ID3v2.h"
#include "tag/TagWriting.h"

#include "TagFixtures.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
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

// The exact file expected after writing title n: the tag as BuildTag makes it, directly followed
// by the untouched audio.
std::string ContentAfterWrite(int n, const std::string& audio)
{
    return *ID3v2::BuildTag(Titled(n)) + audio;
}

TEST(CrashSafety, AKilledRewriteLeavesTheOldOrTheNewFile)
{
    constexpr int kKills = 100;
    TempFolder folder;
    const auto path = folder.Path("big.mp3");
    // 8 MiB make a rewrite last long enough for kills to land inside it.
    const std::string audio = Audio(8 << 20);
    std::string current = ContentAfterWrite(0, audio);
    WriteFile(path, current);

    const auto start = std::chrono::steady_clock::now();
    TID3v2 first = Titled(1);
    ASSERT_TRUE(first.WriteTag(path));
    current = ContentAfterWrite(1, audio);
    const auto oneWrite = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);

    std::mt19937 random(20261222);
    // Delays run from nothing to one and a half times a measured write plus 100 µs, so kills can
    // fall before, during and after the rewrite. A write of 20,000 µs gives 0 to 30,100.
    std::uniform_int_distribution<long> delay(0, oneWrite.count() * 3 / 2 + 100);
    int keptOld = 0;
    int tookNew = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        // Titles 0 and 1 are used up already; a new number each round keeps old and new content
        // distinguishable.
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
        // The child must be gone before the file is read. Its exit status is not looked at, since
        // it may have finished before the signal.
        ASSERT_EQ(::waitpid(child, &status, 0), child);

        const std::string now = ReadFile(path);
        const std::string written = ContentAfterWrite(next, audio);
        if (now == current) {
            ++keptOld;
        } else {
            ASSERT_EQ(now.size(), written.size()) << "kill " << kill;
            // Compared inside ASSERT_TRUE so that a failure does not print megabytes of audio.
            ASSERT_TRUE(now == written) << "kill " << kill << ": neither the old nor the new content";
            ++tookNew;
            // The next round's old content is whatever this one left behind.
            current = written;
        }
    }
    std::printf("%d kills: %d left the old content, %d the new, 0 lost or damaged\n", kKills, keptOld, tookNew);
    EXPECT_EQ(keptOld + tookNew, kKills);
}

}  // namespace
