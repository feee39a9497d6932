/*
 * Times WriteTag on a 200 MiB file against standard tools, checks that peak memory hardly grows
 * from a 20 MiB file to a 1 GiB one, and ends with a save and a removal on a sparse file. Memory
 * is measured in a child: PeakKiB starts this program again with "--write-tag", which leads to
 * WriteTagMode, and reads the number that it prints. The large tag benchmark uses PeakKiB too, so
 * the printed form and the parsing must change together.
 */
#include "RewriteBench.h"

#include "ChildProcess.h"
#include "Timing.h"

#include "TagFixtures.h"
#include "tag/ID3v2.h"
#include "tag/file/FileHandle.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace bench {

namespace {

constexpr int kRepetitions = 5;
constexpr double kTarget = 1.05;
constexpr std::int64_t kMiB = 1 << 20;
constexpr double kMemoryTargetKiB = 4 * 1024;

// A small old tag in front of size bytes of audio that do not compress or
// repeat.
bool MakeFile(const std::string& path, std::int64_t size)
{
    const ID3v2::FileHandle file(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    const std::string tag = fixtures::Tag(fixtures::TextFrame("TIT2", "Old title"), 500);
    if (!file || !ID3v2::WriteAll(file.Get(), tag.data(), tag.size()))
        return false;
    // Seeded by the size, so a file of a given size has the same audio in every run.
    std::mt19937_64 random(static_cast<std::uint64_t>(size));
    std::vector<std::uint64_t> chunk(kMiB / sizeof(std::uint64_t));
    for (std::int64_t done = 0; done < size; done += kMiB) {
        for (auto& word : chunk)
            word = random();
        const auto length = static_cast<std::size_t>(std::min<std::int64_t>(kMiB, size - done));
        if (!ID3v2::WriteAll(file.Get(), reinterpret_cast<const char*>(chunk.data()), length))
            return false;
    }
    return ::fsync(file.Get()) == 0;
}

// The timed saves, the measured child and the sparse save share these fields, so their figures are
// for the same new tag.
TID3v2 NewFields()
{
    TID3v2 tag;
    tag.SetTitle("A new title");
    tag.SetArtist("An artist");
    tag.SetTrack(3);
    tag.SetComment("Rewritten by the benchmark");
    return tag;
}

// Stops at the first step that fails, so mv does not put a copy over the file when cp or sync went
// wrong.
bool Tools(const std::vector<std::vector<std::string>>& steps)
{
    for (const auto& step : steps)
        if (const fixtures::RunResult run = fixtures::Run(step); run.exitCode != 0) {
            std::fprintf(stderr, "%s failed: %s", step.front().c_str(), run.err.c_str());
            return false;
        }
    return true;
}

// Peak resident memory, in KiB, of a child doing one WriteTag on the file.
}  // namespace

// A process's peak never falls, so a save measured in this process would be hidden by whatever
// used more memory before it. The child's save is a real one and leaves the file rewritten. A
// child that succeeds but prints nothing also gives -1.
long PeakKiB(const std::string& path)
{
    const fixtures::RunResult child = fixtures::Run({fixtures::SelfPath(), "--write-tag", path});
    return child.exitCode == 0 && !child.out.empty() ? std::strtol(child.out.c_str(), nullptr, 10) : -1;
}

namespace {

// A file of 10 GiB that holds 4 KiB of data behind its tag, the rest
// holes: a save reads and writes its data alone, so it takes about as long
// as a small file's.
void RunSparseRewrite(const std::string& workFolder)
{
    // Widened before the shift, since 10 << 30 does not fit in a 32-bit int.
    constexpr std::int64_t kLength = std::int64_t{10} << 30;
    constexpr double kTargetSeconds = 1.0;
    const std::string path = workFolder + "/sparse.mp3";
    const std::string tag = fixtures::Tag(fixtures::TextFrame("TIT2", "Old title"), 500);
    const std::string data = fixtures::Audio(4096);
    {
        const ID3v2::FileHandle file(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
        // The data goes in at 5 GiB and ftruncate then sets the length to 10 GiB, which leaves a
        // hole on either side of the data.
        if (!file || ::pwrite(file.Get(), tag.data(), tag.size(), 0) != static_cast<ssize_t>(tag.size()) ||
            ::pwrite(file.Get(), data.data(), data.size(), kLength / 2) != static_cast<ssize_t>(data.size()) ||
            ::ftruncate(file.Get(), kLength) != 0) {
            std::printf("\nSparse rewrite: cannot make the sparse file\n");
            return;
        }
    }
    std::printf("\nSparse rewrite: a 10 GiB file holding 4 KiB of data\n");
    // A failed save gives -1 in place of its time, and the check for took >= 0 below then prints
    // MISSED instead of taking it for a very fast one.
    const auto seconds = [](const auto& body) {
        const auto start = std::chrono::steady_clock::now();
        const bool done = body();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        return done ? took.count() : -1.0;
    };
    const double write = seconds([&] {
        TID3v2 fields = NewFields();
        return fields.WriteTag(path);
    });
    // Runs after the save, on the file as WriteTag left it.
    const double remove = seconds([&] { return TID3v2().RemoveTag(path); });
    std::remove(path.c_str());
    for (const auto& [what, took] : {std::pair{"WriteTag", write}, std::pair{"RemoveTag", remove}})
        std::printf("  %-9s %.3f s   target < %.0f s: %s\n", what, took, kTargetSeconds,
                    took >= 0 && took < kTargetSeconds ? "met" : "MISSED");
}

}  // namespace

int WriteTagMode(const std::string& path)
{
    TID3v2 tag = NewFields();
    if (!tag.WriteTag(path))
        return 1;
    // The peak of this program alone: the rusage of a child also counts
    // what it shared of its parent's memory before it started the program.
    std::FILE* status = std::fopen("/proc/self/status", "r");
    char line[256];
    // A line such as "VmHWM:    5120 kB" prints 5120: strtol skips the blanks after the label and
    // stops at the unit. If the status cannot be read nothing is printed, and PeakKiB turns that
    // into -1.
    while (status != nullptr && std::fgets(line, sizeof line, status) != nullptr)
        if (std::strncmp(line, "VmHWM:", 6) == 0)
            std::printf("%ld\n", std::strtol(line + 6, nullptr, 10));
    if (status != nullptr)
        std::fclose(status);
    return 0;
}

void RunRewriteBench(const std::string& workFolder)
{
    const std::string path = workFolder + "/big.mp3";
    const std::string copy = path + ".copy";
    if (!MakeFile(path, 200 * kMiB)) {
        std::printf("Rewrite: cannot make the 200 MiB file\n");
        return;
    }
    std::printf("\nRewrite: WriteTag on a 200 MiB file, median of %d runs\n", kRepetitions);
    bool ok = true;
    // Both sides leave a complete file at the same path, so each run finds one to work on.
    const Pair times = TimeAgainstFloor(
        kRepetitions,
        [&] {
            TID3v2 tag = NewFields();
            ok = tag.WriteTag(path) && ok;
        },
        [&] { ok = Tools({{"cp", path, copy}, {"sync", copy}, {"mv", copy, path}, {"sync", workFolder}}) && ok; });
    PrintRatio("WriteTag", "cp, sync of the copy, mv over the file, sync of the folder", times, kTarget);
    if (!ok)
        std::printf("  (a run FAILED: the figures above are not to be trusted)\n");
    // Removed before the memory files are made, so the disk need not hold them together.
    std::remove(path.c_str());

    std::printf("  peak memory of one WriteTag, in its own process:\n");
    long peaks[2] = {};
    const std::int64_t sizes[2] = {20 * kMiB, 1024 * kMiB};
    for (int i = 0; i < 2; ++i) {
        const std::string file = workFolder + "/memory.mp3";
        peaks[i] = MakeFile(file, sizes[i]) ? PeakKiB(file) : -1;
        std::remove(file.c_str());
        std::printf("    %5lld MiB file: %ld KiB\n", static_cast<long long>(sizes[i] / kMiB), peaks[i]);
    }
    // Peaks of 6000 and 6300 KiB give 300, within the 4096 allowed. Two failed children would give
    // -1 and -1, a difference of 0, so the line below also asks for both peaks to be above 0.
    const double growth = std::abs(static_cast<double>(peaks[1] - peaks[0]));
    std::printf("    difference %.0f KiB   target <= %.0f KiB: %s\n", growth, kMemoryTargetKiB,
                peaks[0] > 0 && peaks[1] > 0 && growth <= kMemoryTargetKiB ? "met" : "MISSED");
    RunSparseRewrite(workFolder);
}

}  // namespace bench
