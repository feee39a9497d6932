/*
 * Writes a folder of generated MP3 files and measures ReadTag over them by time, system calls and
 * bytes read. Paths turns file numbers into names, and from its list ReadAll does the work while
 * FloorAll does the bare open, pread and close it is held against. The same two loops serve the
 * in-process timing and the child modes, which are started again under strace for the system
 * calls. What a file holds follows from its number alone, so a list of one kind of file can be
 * picked without opening any.
 */
#include "ReadBench.h"

#include "SyscallCount.h"
#include "Timing.h"

#include "TagFixtures.h"
#include "tag/ID3v2.h"
#include "tag/TagReading.h"
#include "tag/TagRegionReader.h"
#include "tag/file/FileHandle.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace bench {

namespace {

using namespace fixtures;

constexpr int kFiles = 20000;
constexpr int kRepetitions = 11;
constexpr double kTarget = 2.5;
constexpr std::size_t kFloorRead = 4096;
constexpr std::size_t kPictureSize = 100 * 1000;
constexpr std::size_t kPadding = 1024;
constexpr std::size_t kAudioSize = 8192;

// Together with HasPadding this repeats every 12 files: 0 has both, 4 and 8 only a picture, 3, 6
// and 9 only padding, and the other six neither.
bool HasPicture(int i)
{
    return i % 4 == 0;
}

bool HasPadding(int i)
{
    return i % 3 == 0;
}

// The number is padded to five digits, which is enough for 0 to 19999, so the names all have the
// same length.
std::string FileName(const std::string& folder, int i)
{
    char name[32];
    std::snprintf(name, sizeof name, "/song%05d.mp3", i);
    return folder + name;
}

// Seven text frames as a tagger leaves them; the picture, where there is
// one, sits among them, so that the frames behind it must be read too.
std::string TaggedFile(int i)
{
    const std::string n = std::to_string(i);
    std::string frames = TextFrame("TIT2", "Song number " + n) + TextFrame("TPE1", "The Benchmark Players") +
                         TextFrame("TALB", "Twenty Thousand Files");
    if (HasPicture(i)) {
        // The length is given because the literal holds zero bytes, at the first of which a plain
        // conversion would stop: 1 + 10 + 1 + 1 + 1 = 14.
        std::string picture = std::string("\0image/jpeg\0\3\0", 14);
        // The size covers the whole frame body, so the 14 bytes in front count towards the
        // 100,000.
        picture.resize(kPictureSize, static_cast<char>(0xA5));
        frames += Frame("APIC", picture);
    }
    // Track numbers run from 1 to 20 and start again: file 19 gets 20/20, file 20 gets 1/20.
    frames += TextFrame("TRCK", std::to_string(i % 20 + 1) + "/20") + TextFrame("TYER", "2001") +
              TextFrame("TCON", "(17)Rock") + Frame("COMM", std::string("\0eng\0", 5) + "File " + n);
    return Tag(frames, HasPadding(i) ? kPadding : 0) + Audio(kAudioSize);
}

// One object reads all the files in turn. A failure is reported but does not stop the loop, so the
// figures then include the failed file.
void ReadAll(const std::vector<std::string>& paths)
{
    TID3v2 tag;
    for (const std::string& path : paths)
        if (!tag.ReadTag(path) || !tag.Exists())
            std::fprintf(stderr, "ReadTag failed on %s\n", path.c_str());
}

// The least a reader of the tag at a file's start can do: open it, read
// its first 4 KiB at once, close it.
void FloorAll(const std::vector<std::string>& paths)
{
    char buffer[kFloorRead];
    for (const std::string& path : paths) {
        const ID3v2::FileHandle file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
        if (!file || ::pread(file.Get(), buffer, sizeof buffer, 0) <= 0)
            std::fprintf(stderr, "floor read failed on %s\n", path.c_str());
    }
}

// A kind is two bits, 1 for a picture and 2 for padding; -1 takes every file. File 4 is of kind 1,
// file 3 of kind 2, file 0 of kind 3 and file 1 of kind 0.
std::vector<std::string> Paths(const std::string& folder, int count, int kind = -1)
{
    std::vector<std::string> paths;
    for (int i = 0; i < count; ++i)
        if (kind < 0 || (HasPicture(i) ? 1 : 0) + (HasPadding(i) ? 2 : 0) == kind)
            paths.push_back(FileName(folder, i));
    return paths;
}

// The bytes that ReadTag's reads return for each file of the list.
double BytesPerFile(const std::vector<std::string>& paths)
{
    const std::uint64_t before = BytesReadSoFar();
    // Asking for the count reads a file too and so raises the count. Two calls with nothing
    // between them show by how much, and that is taken off the result below.
    const std::uint64_t overhead = BytesReadSoFar() - before;
    const std::uint64_t start = BytesReadSoFar();
    ReadAll(paths);
    const std::uint64_t end = BytesReadSoFar();
    return static_cast<double>(end - start - overhead) / static_cast<double>(paths.size());
}

// A file whose tag cannot be read adds 0 to the sum but still counts in the mean. The list must
// not be empty.
double MeanTagSize(const std::vector<std::string>& paths)
{
    double sum = 0;
    TID3v2 tag;
    for (const std::string& path : paths)
        sum += tag.ReadTag(path) ? tag.Size() : 0;
    return sum / static_cast<double>(paths.size());
}

}  // namespace

// A count of 0 gives an empty list, so the process only starts and ends; that run is the baseline
// for the system calls.
int ReadTagsMode(const std::string& folder, int count)
{
    ReadAll(Paths(folder, count));
    return 0;
}

int FloorReadsMode(const std::string& folder, int count)
{
    FloorAll(Paths(folder, count));
    return 0;
}

void RunReadBench(const std::string& workFolder)
{
    const std::string folder = workFolder + "/read";
    std::filesystem::create_directories(folder);
    // Written in this same run, before anything is timed.
    for (int i = 0; i < kFiles; ++i)
        WriteFile(FileName(folder, i), TaggedFile(i));
    const auto paths = Paths(folder, kFiles);

    std::printf("Read: ReadTag over %d files of one folder (seven text frames each, every fourth with a\n"
                "100 KB picture among them, every third with %zu bytes of padding), page cache warm,\n"
                "median of %d runs\n",
                kFiles, kPadding, kRepetitions);
    const Pair times = TimeAgainstFloor(kRepetitions, [&] { ReadAll(paths); }, [&] { FloorAll(paths); });
    PrintRatio("ReadTag", "open, one 4 KiB pread, close", times, kTarget, "file", kFiles);

    const std::string count = std::to_string(kFiles);
    // Both runs differ only in the count, so start-up cancels out in the subtraction.
    const auto ours = CountSyscalls({"--read-tags", folder, count}, {"--read-tags", folder, "0"});
    const auto floor = CountSyscalls({"--floor-reads", folder, count}, {"--floor-reads", folder, "0"});
    if (ours && floor) {
        const auto oursEach = PerItem(*ours, kFiles);
        const auto floorEach = PerItem(*floor, kFiles);
        std::printf("  system calls a file: %.2f (%s)\n", oursEach.total, Describe(oursEach).c_str());
        std::printf("               floor: %.2f (%s)\n", floorEach.total, Describe(floorEach).c_str());
    } else {
        std::printf("  system calls a file: not counted (strace is missing or failed)\n");
    }

    // Indexed by the kind bits of Paths, so the order here must follow them.
    static const char* const kinds[] = {"text frames only", "with a picture", "with padding",
                                        "with a picture and padding"};
    std::printf("  bytes read a file, against the tag's size (the floor reads %zu):\n", kFloorRead);
    double bytes[4] = {};
    for (int kind = 0; kind < 4; ++kind) {
        const auto some = Paths(folder, kFiles, kind);
        // Kept for the last line, which takes kind 0 from kind 1: those files differ in make-up
        // only by the picture.
        bytes[kind] = BytesPerFile(some);
        std::printf("    %-28s %8.1f of %8.1f\n", kinds[kind], bytes[kind], MeanTagSize(some));
    }
    std::printf("    all files                    %8.1f\n", BytesPerFile(paths));
    // A picture's data is never read, only passed over.
    std::printf("  a picture costs %.0f bytes of reading (at most its header and one buffer: %zu)\n",
                bytes[1] - bytes[0], ID3v2::kFrameHeaderSize + ID3v2::TagRegionReader::kBufferSize);
}

}  // namespace bench
