/*
 * Builds files of a tag, a cover of noise and 200 MiB of noise as audio, then times WriteTag and
 * RemoveTag on them against a copy made with cp, sync and mv. RunBigTagBench first takes the peak
 * memory of saving a small tag, and RunLayout holds each large tag's peak against it. A failure in
 * the timed work does not stop a layout: it clears a flag that the closures share, and a warning
 * follows the figures.
 */
#include "BigTagBench.h"

#include "RewriteBench.h"
#include "Timing.h"

#include "ChildProcess.h"
#include "TagFixtures.h"
#include "tag/ID3v2.h"
#include "tag/ReplaceTag.h"
#include "tag/file/FileHandle.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace bench {

namespace {

constexpr int kRepetitions = 5;
constexpr std::int64_t kMiB = 1 << 20;
constexpr std::int64_t kAudioSize = 200 * kMiB;
// Targets are ratios of our time to the copy's: 1.10 lets a save take a tenth longer than the
// copy.
constexpr double kSaveTarget = 1.10;
constexpr double kLargestTagSaveTarget = 1.3;
constexpr double kRemoveTarget = 1.05;
constexpr long kMemoryTargetKiB = 16 * 1024;

struct Layout {
    const char* name;
    std::int64_t coverSize;
    int otherFrames;
    double saveTarget;
};

// Bytes that do not compress or repeat, a MiB at a time.
bool AppendNoise(int fd, std::int64_t size, std::uint64_t seed)
{
    // The seed alone decides the bytes, so each run of the benchmark works on the same contents.
    std::mt19937_64 random(seed);
    std::vector<std::uint64_t> chunk(kMiB / sizeof(std::uint64_t));
    for (std::int64_t done = 0; done < size; done += kMiB) {
        for (auto& word : chunk)
            word = random();
        // The last piece may be short: a cover of 128 MiB less a start of s bytes ends with a
        // write of 1 MiB less s.
        const auto length = static_cast<std::size_t>(std::min<std::int64_t>(kMiB, size - done));
        if (!ID3v2::WriteAll(fd, reinterpret_cast<const char*>(chunk.data()), length))
            return false;
    }
    return true;
}

// The old tag's frames in front of the cover: a title, and other frames
// of some 200 bytes each, as a tagger leaves them.
std::string SmallFrames(int count)
{
    std::string frames = fixtures::TextFrame("TIT2", "Old title");
    for (int i = 0; i < count; ++i)
        frames += fixtures::Frame("TXXX", std::string(1, '\0') + "key " + std::to_string(i) + std::string(1, '\0') +
                                              std::string(190, static_cast<char>('a' + i % 26)));
    return frames;
}

// The whole old tag but for the cover's bytes, and the cover's size.
std::string TagStart(const Layout& layout)
{
    // The fields of a picture frame before its image: text encoding, MIME type and its end,
    // picture type, and an empty description's end. They come to 14 bytes, so a 10 MiB cover gives
    // a frame size of 10485760 + 14 = 10485774.
    const std::string coverStart = std::string(1, '\0') + "image/jpeg" + std::string(1, '\0') + "\x03" + std::string(1, '\0');
    const std::size_t coverFrameSize = coverStart.size() + static_cast<std::size_t>(layout.coverSize);
    const std::string frames = SmallFrames(layout.otherFrames) +
                               fixtures::FrameWithSize("APIC", static_cast<std::uint32_t>(coverFrameSize), coverStart);
    // The header counts the cover's bytes although the returned string lacks them, so exactly
    // coverSize bytes must follow it in the file.
    return fixtures::HeaderFor(frames.size() + static_cast<std::size_t>(layout.coverSize)) + frames;
}

bool MakeFile(const std::string& path, const Layout& layout)
{
    const ID3v2::FileHandle file(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    const std::string start = TagStart(layout);
    // Seeds 1 and 2 keep the audio from repeating the cover. The fsync gets the new file onto the
    // disk here, so that its writing does not fall into the timed runs.
    return file && ID3v2::WriteAll(file.Get(), start.data(), start.size()) &&
           AppendNoise(file.Get(), layout.coverSize, 1) && AppendNoise(file.Get(), kAudioSize, 2) &&
           ::fsync(file.Get()) == 0;
}

// The old tag's bytes, read before any save, to be put back in front of
// the audio for the next removal.
std::string OldTagOf(const std::string& path, const Layout& layout)
{
    const std::string start = TagStart(layout);
    std::string tag(start.size() + static_cast<std::size_t>(layout.coverSize), '\0');
    const ID3v2::FileHandle file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    const auto got = ID3v2::ReadAt(file.Get(), 0, tag.data(), tag.size());
    // A short or failed read gives an empty string, which RunLayout counts as a failure.
    return got && *got == tag.size() ? tag : std::string();
}

// The copy is made beside the file, so mv is a plain rename. It is synced before the rename, so
// that the name never stands for contents not yet on the disk, and the folder is synced last to
// make the rename itself last. The first step that fails ends the sequence.
bool DurableCopy(const std::string& path, const std::string& folder)
{
    const std::string copy = path + ".copy";
    for (const std::vector<std::string>& step : std::vector<std::vector<std::string>>{
             {"cp", path, copy}, {"sync", copy}, {"mv", copy, path}, {"sync", folder}})
        if (fixtures::Run(step).exitCode != 0)
            return false;
    return true;
}

void RunLayout(const std::string& workFolder, const Layout& layout, long smallTagPeakKiB)
{
    const std::string path = workFolder + "/big-tag.mp3";
    if (!MakeFile(path, layout)) {
        std::printf("\n%s: cannot make the file\n", layout.name);
        return;
    }
    std::printf("\n%s, median of %d runs\n", layout.name, kRepetitions);
    const long peak = PeakKiB(path);
    const std::string oldTag = OldTagOf(path, layout);
    bool ok = !oldTag.empty();
    // The work stands left of && here and in the other closures, so it still runs after an earlier
    // failure; the other way round, later runs would time nothing.
    const auto floor = [&] { ok = DurableCopy(path, workFolder) && ok; };
    const Pair save = TimeAgainstFloor(
        kRepetitions,
        [&] {
            TID3v2 tag;
            tag.SetTitle("A new title");
            tag.SetTrack(3);
            ok = tag.WriteTag(path) && ok;
        },
        floor);
    PrintRatio("WriteTag", "cp, sync of the copy, mv over the file, sync of the folder", save, layout.saveTarget);
    // Before each, the old tag is put back, not timed, so that both copy
    // the tagged file.
    const auto putBack = [&] {
        ID3v2::Failure why;
        ok = ID3v2::ReplaceTag(path, &oldTag, why) && ok;
    };
    // These closures return their own seconds, which is what lets putBack run inside a repetition
    // and still stay out of its time.
    const Pair remove = TimeAgainstFloor(
        kRepetitions,
        std::function<double()>([&] {
            putBack();
            return Seconds([&] { ok = TID3v2().RemoveTag(path) && ok; });
        }),
        std::function<double()>([&] {
            putBack();
            return Seconds(floor);
        }));
    PrintRatio("RemoveTag", "the same", remove, kRemoveTarget);
    const long above = peak - smallTagPeakKiB;
    // A failed child gives a peak of -1, and the difference could then look small, so both peaks
    // must be above 0. With peaks of 9000 and 5000 KiB, 4000 is within 16384 and the target is
    // met.
    std::printf("  peak memory of one WriteTag, in its own process: %ld KiB, %ld KiB above a small tag's   target <= "
                "%ld KiB: %s\n",
                peak, above, kMemoryTargetKiB, peak > 0 && smallTagPeakKiB > 0 && above <= kMemoryTargetKiB ? "met" : "MISSED");
    if (!ok)
        std::printf("  (a run FAILED: the figures above are not to be trusted)\n");
    std::remove(path.c_str());
}

}  // namespace

void RunBigTagBench(const std::string& workFolder)
{
    // The peak of a save of a small tag, the measure of the others.
    const Layout small = {"A small tag", 0, 1, 0};
    const std::string smallPath = workFolder + "/small-tag.mp3";
    // The audio is as long as in the large layouts, so a difference in peaks comes from the tag
    // and not from the file's length.
    const long smallTagPeakKiB = MakeFile(smallPath, small) ? PeakKiB(smallPath) : -1;
    std::remove(smallPath.c_str());
    std::printf("\nPeak memory of one WriteTag of a small tag on a 200 MiB file, in its own process: %ld KiB\n",
                smallTagPeakKiB);

    // The second cover is 128 MiB less everything in front of it, so header, frames and cover
    // together make exactly 128 MiB. The start can be measured with a cover of 0 because sizes sit
    // in fields of fixed width.
    const Layout layouts[] = {
        {"Save of a 200 MiB file whose tag holds a 10 MiB cover and 100 other frames", 10 * kMiB, 100, kSaveTarget},
        {"Save of a 200 MiB file behind a tag of 128 MiB (a cover and 100 other frames)",
         128 * kMiB - static_cast<std::int64_t>(TagStart({"", 0, 100, 0}).size()), 100, kLargestTagSaveTarget},
    };
    for (const Layout& layout : layouts)
        RunLayout(workFolder, layout, smallTagPeakKiB);
}

}  // namespace bench
