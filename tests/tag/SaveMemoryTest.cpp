// What a Save holds in memory: a frame it keeps byte for byte is copied
// from the old file to the new one, so a tag with a cover of 64 MiB costs
// no more than a small one. Measured as the resident set of a child process
// that saves, from /proc/self/status: a bound of memory, not of time.
#include "tag/ID3v2.h"
#include "tag/file/FileHandle.h"

#include "TagFixtures.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

using namespace fixtures;
using namespace std::string_literals;

namespace {

constexpr std::size_t kMiB = std::size_t{1} << 20;
constexpr std::size_t kCoverSize = 64 * kMiB;
// Above the resident set before the save.
constexpr long kBoundKiB = 16 * 1024;

// A line "Name:   123 kB" of /proc/self/status, in KiB; -1 when missing.
long StatusKiB(const char* name)
{
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (status == nullptr)
        return -1;
    long value = -1;
    char line[256];
    const std::size_t length = std::strlen(name);
    while (std::fgets(line, sizeof line, status) != nullptr)
        if (std::strncmp(line, name, length) == 0 && line[length] == ':')
            value = std::strtol(line + length + 1, nullptr, 10);
    std::fclose(status);
    return value;
}

struct Measured {
    bool saved = false;
    long aboveKiB = -1;  // the peak resident set above the one before the save
};

// A child saves a title over the file; the peak it reached is measured in
// the child alone, whose peak starts as its resident set at the fork.
Measured SaveInAChild(const std::string& path)
{
    int report[2];
    if (::pipe(report) != 0)
        return {};
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(report[0]);
        // The peak counts from here (Linux 4.0 on); without it, from the fork.
        if (std::FILE* clear = std::fopen("/proc/self/clear_refs", "w")) {
            std::fputs("5", clear);
            std::fclose(clear);
        }
        const long before = StatusKiB("VmRSS");
        TID3v2 tag;
        tag.SetTitle("T");
        const bool saved = tag.WriteTag(path);
        const long peak = StatusKiB("VmHWM");
        const long result[2] = {saved ? 1 : 0, before < 0 || peak < 0 ? -1 : peak - before};
        const bool told = ::write(report[1], result, sizeof result) == static_cast<ssize_t>(sizeof result);
        ::_exit(told ? 0 : 1);
    }
    ::close(report[1]);
    long result[2] = {0, -1};
    const bool read = child > 0 && ::read(report[0], result, sizeof result) == static_cast<ssize_t>(sizeof result);
    ::close(report[0]);
    int status = 0;
    if (child > 0)
        ::waitpid(child, &status, 0);
    if (!read || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {};
    return {result[0] == 1, result[1]};
}

// Appends repeats of piece, a MiB at a time, so that the cover is never
// held whole here either.
void AppendRepeated(int fd, const std::string& piece, std::size_t times)
{
    std::string chunk;
    for (std::size_t i = 0; i < kMiB / piece.size(); ++i)
        chunk += piece;
    const std::size_t perChunk = kMiB / piece.size();
    for (std::size_t done = 0; done < times; done += perChunk) {
        const std::size_t count = std::min(perChunk, times - done);
        ASSERT_TRUE(ID3v2::WriteAll(fd, chunk.data(), count * piece.size()));
    }
}

TEST(SaveMemory, ACoverOf64MiBIsNeverHeldInMemory)
{
    const std::string latin1Start = "\0image/png\0\x03\0"s;
    const std::string pattern = "\xFF\xE0" "ab";  // unsynchronisation changes it
    const std::size_t repeats = kCoverSize / pattern.size();
    const std::string audio = Audio(100000);
    const struct {
        const char* name;
        int version;
        bool unsynchronised;
        std::string coverStart;  // the cover's fields in front of the picture
        std::uint8_t format = 0;  // the version-4 cover's format flags
    } cases[] = {
        {"a version-3 tag", 3, false, latin1Start},
        {"a version-3 tag unsynchronised as a whole", 3, true, latin1Start},
        {"a version-4 tag, the cover in Latin-1: only its header changes", 4, false, latin1Start},
        // As mutagen writes it by default.
        {"a version-4 tag, the cover described in UTF-8: its texts are written again", 4, false,
         "\3image/png\0\x03" "Front\0"s},
        // The frame's own unsynchronisation or data length indicator is
        // undone, so the cover is read whole: once, and no more.
        {"a version-4 cover unsynchronised on its own", 4, false, latin1Start, 0x02},
        {"a version-4 cover with a data length indicator", 4, false, latin1Start, 0x01},
        {"a version-4 cover described in UTF-8, unsynchronised, with a data length indicator", 4, false,
         "\3image/png\0\x03" "Front\0"s, 0x03},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string& coverStart = c.coverStart;
        const std::uint32_t frameSize = static_cast<std::uint32_t>(coverStart.size() + repeats * pattern.size());
        const bool frameUnsynchronised = (c.format & 0x02) != 0;
        const std::string storedPattern = c.unsynchronised || frameUnsynchronised ? Unsynchronise(pattern) : pattern;
        // The cover's data as it lies in the file.
        const std::string storedCoverStart = ((c.format & 0x01) ? SevenBitGroups(frameSize) : "") +
                                             (frameUnsynchronised ? Unsynchronise(coverStart) : coverStart);
        const std::size_t storedFrameSize = storedCoverStart.size() + repeats * storedPattern.size();
        TempFolder folder;
        const auto path = folder.Path("a.mp3");
        {
            const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
            ASSERT_GE(fd, 0);
            const std::string start =
                c.version == 3 ? TextFrame("TIT2", "Old") + FrameWithSize("APIC", frameSize, coverStart)
                               : FrameV24("TIT2", "\0Old"s) + "APIC" +
                                     SevenBitGroups(static_cast<std::uint32_t>(storedFrameSize)) + '\0' +
                                     static_cast<char>(c.format) + storedCoverStart;
            const std::string stored = c.unsynchronised ? Unsynchronise(start) : start;
            const std::string header =
                HeaderFor(stored.size() + repeats * storedPattern.size(), c.version, c.unsynchronised ? 0x80 : 0);
            ASSERT_TRUE(ID3v2::WriteAll(fd, header.data(), header.size()));
            ASSERT_TRUE(ID3v2::WriteAll(fd, stored.data(), stored.size()));
            AppendRepeated(fd, storedPattern, repeats);
            ASSERT_TRUE(ID3v2::WriteAll(fd, audio.data(), audio.size()));
            ::close(fd);
        }
        const Measured measured = SaveInAChild(path);
        EXPECT_TRUE(measured.saved);
        ASSERT_GE(measured.aboveKiB, 0) << "no resident set in /proc/self/status";
        // A cover read whole may cost its own size besides.
        const long heldKiB = c.format != 0 ? static_cast<long>(storedFrameSize / 1024) : 0;
        EXPECT_LE(measured.aboveKiB, kBoundKiB + heldKiB);
        std::printf("%s: the save's peak was %ld KiB above its start\n", c.name, measured.aboveKiB);
        // The cover came along whole: the title's frame, then the cover.
        struct stat saved {};
        ASSERT_EQ(::stat(path.c_str(), &saved), 0);
        EXPECT_EQ(static_cast<std::size_t>(saved.st_size),
                  10 + TextFrame("TIT2", "T").size() + 10 + frameSize + audio.size());
        const std::string savedFile = ReadFile(path);
        const std::size_t coverAt = 10 + TextFrame("TIT2", "T").size() + 10;
        // Its fields in Latin-1, whatever they were in.
        const std::string savedStart = savedFile.substr(coverAt, coverStart.size());
        EXPECT_EQ(savedStart[0], '\0');
        EXPECT_EQ(savedStart.substr(1), coverStart.substr(1));
        // The picture as it was before any unsynchronisation.
        std::size_t wrong = 0;
        for (std::size_t i = 0; i < repeats; ++i)
            if (savedFile.compare(coverAt + coverStart.size() + i * pattern.size(), pattern.size(), pattern) != 0)
                ++wrong;
        EXPECT_EQ(wrong, 0u) << "repeats of the picture's pattern that differ";
    }
}

}  // namespace
