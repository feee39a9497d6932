// A rewrite killed at any moment leaves the file complete: its whole old
// content or its whole new one, never a mix, never missing; and nothing
// beside it, but when the kill lands in the instant between the naming of
// the finished new file and its rename over the old one.
#include "tag/ID3v2.h"
#include "tag/TagWriting.h"

#include "TagFixtures.h"

#include <fcntl.h>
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

// The file ends with an ID3v1 tag, which each rewrite writes anew: the end
// is as whole as the start after every kill.
std::string ContentAfterWrite(int n, const std::string& audio)
{
    return *ID3v2::BuildTag(Titled(n)) + audio + Id3v1Tag("Version " + std::to_string(n), "", "", "", "", 0, 255);
}

// What each kill met, as measured: whether the rewrite had begun, whether
// the signal ended it or it had finished, and what the file held after.
struct KillCounts {
    int beforeStart = 0;   // killed before the rewrite began
    int beforeName = 0;    // killed in the rewrite, the old content kept
    int afterName = 0;     // killed in the rewrite, the new content in place
    int finished = 0;      // the rewrite had ended by itself
    int named = 0;         // a complete new file was left beside the old one
    int lost = 0;          // the file neither old nor new, or a true without the new content

    int Kills() const { return beforeStart + beforeName + afterName + finished; }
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
        // The child says, by one byte, that its rewrite begins.
        int began[2] = {-1, -1};
        ASSERT_EQ(::pipe2(began, O_CLOEXEC), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(began[0]);
            TID3v2 tag = Titled(next);
            const char byte = 1;
            if (::write(began[1], &byte, 1) != 1)
                ::_exit(2);
            ::_exit(tag.WriteTag(path) ? 0 : 1);
        }
        ::close(began[1]);
        ::usleep(static_cast<useconds_t>(delay(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        char byte = 0;
        const bool started = ::read(began[0], &byte, 1) == 1;
        ::close(began[0]);

        const std::string label = std::to_string(audioSize) + " bytes of audio, kill " + std::to_string(kill);
        ASSERT_TRUE(PathExists(path)) << label << ": the file is gone";
        const std::string now = ReadFile(path);
        const std::string written = ContentAfterWrite(next, audio);
        // Anything beside the file can only be the finished new file, named
        // but not yet renamed; it is taken away, as the user would.
        for (const auto& entry : std::filesystem::directory_iterator(folder.Path(""))) {
            if (entry.path().filename() == "a.mp3")
                continue;
            EXPECT_TRUE(now == current && ReadFile(entry.path().string()) == written)
                << label << ": " << entry.path().filename() << " was left, not a finished new file";
            ++counts.named;
            std::filesystem::remove(entry.path());
        }
        const bool killed = WIFSIGNALED(status);
        const bool saidTrue = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        const bool tookNew = now == written;
        if (!killed) {
            ++counts.finished;
            EXPECT_TRUE(saidTrue) << label << ": the rewrite failed";
        } else if (!started) {
            ++counts.beforeStart;
        } else {
            ++(tookNew ? counts.afterName : counts.beforeName);
        }
        if (now != current && !tookNew) {
            ADD_FAILURE() << label << ": neither the old nor the new content";
            ++counts.lost;
        } else if (saidTrue && !tookNew) {
            ADD_FAILURE() << label << ": the rewrite ended well, but the file has its old content";
            ++counts.lost;
        }
        current = now;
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
    std::printf("%d kills over %zu file sizes: %d before the rewrite began; in the rewrite, %d before the new "
                "file took the name and %d after it; %d after the rewrite had ended; %d lost or damaged; %d left "
                "a finished new file beside the old one\n",
                counts.Kills(), std::size(sizes), counts.beforeStart, counts.beforeName, counts.afterName,
                counts.finished, counts.lost, counts.named);
    RecordProperty("killedBeforeTheName", counts.beforeName);
    RecordProperty("killedAfterTheName", counts.afterName);
    RecordProperty("lostOrDamaged", counts.lost);
    EXPECT_EQ(counts.lost, 0);
    // Kills must have met the rewrite on both sides of its rename, or the
    // test has shown nothing about either.
    EXPECT_GT(counts.beforeName, 0) << "no kill landed in a rewrite before its new file took the name";
    EXPECT_GT(counts.afterName + counts.finished, 0) << "no rewrite got as far as giving the file its new content";
    // A finished new file left beside the old one is checked above after
    // every kill, whole and new; how many kills landed in that instant of a
    // few calls (link, a last look at the file, rename) is reported, not
    // judged, since it is chance.
    RecordProperty("leftAFinishedNewFile", counts.named);
}

}  // namespace
