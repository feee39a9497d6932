// Another program changes the file during a save in a way that leaves its
// size and times as they were: a write in place where the file system's
// clock is coarse (ext4 with 128-byte inodes keeps whole seconds, FAT 2 s),
// or a second write into a page already dirty through a shared mapping, on
// any file system. The fault shim holds the save right after the sync of its
// new file and says so, and the change lands then; it gives the save no
// lease and no watch, as where the kernel has none, since the lease alone
// would refuse a file mapped for writing at once. The save must see the
// change in the bytes, say false and leave the other program's version.
#include "BindfsFolder.h"
#include "FreshSecond.h"
#include "LoopImage.h"
#include "RewriteProcess.h"
#include "HeldSave.h"
#include "TagFixtures.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace fixtures;
using namespace faults;
using namespace std::chrono_literals;

namespace {

// The file ends with an ID3v1 tag. The title's text in the old tag, a place
// well inside the audio, and the title in the ID3v1 tag.
const std::string kId3v1 = Id3v1Tag("Old", "", "", "", "", 0, 255);
constexpr std::size_t kInTheTag = 21;
constexpr std::size_t kInTheAudio = (3u << 20) + 17;
const std::size_t kInTheId3v1 = kOld.size() + kAudio.size() + 3;
const std::string kTheirs = "Thr";

enum class How { kWriteInPlace, kSecondWriteThroughAMapping };

bool SameTimes(const struct stat& a, const struct stat& b)
{
    return a.st_size == b.st_size && a.st_mtim.tv_sec == b.st_mtim.tv_sec &&
           a.st_mtim.tv_nsec == b.st_mtim.tv_nsec && a.st_ctim.tv_sec == b.st_ctim.tv_sec &&
           a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

struct stat StatOf(int fd)
{
    struct stat info {};
    ::fstat(fd, &info);
    return info;
}

struct Unmapper {
    std::size_t size;
    void operator()(char* map) const { ::munmap(map, size); }
};

// One save with the change landing in the middle of it. Gives false when
// the change moved the file's size or times, so that the run shows nothing
// beyond what the times show.
bool SaveWhileChanged(const std::string& folder, std::size_t at, How how)
{
    const std::string path = folder + "/a.mp3";
    std::string theirs = kOld + kAudio + kId3v1;
    WaitForAFreshSecond();
    WriteFile(path, theirs);
    const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    void* mapped = ::mmap(nullptr, theirs.size(), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (fd < 0 || mapped == MAP_FAILED) {
        ADD_FAILURE() << "cannot open and map " << path;
        return false;
    }
    const std::unique_ptr<char, Unmapper> map(static_cast<char*>(mapped), Unmapper{theirs.size()});
    if (how == How::kSecondWriteThroughAMapping) {
        // The first write makes the page dirty and moves the times; a
        // second one into the same page moves nothing.
        map.get()[at] = 'x';
        theirs[at] = 'x';
    }
    const struct stat before = StatOf(fd);

    // The change lands as soon as the new file is synced; the hold after
    // the sync keeps the save from going on meanwhile.
    RewriteProcess save(path, "New", {Without("fsync:1:" + kHeldUntilLetGo)});
    EXPECT_TRUE(save.WaitUntilHeld()) << "the save ended before it synced its new file";
    EXPECT_TRUE(save.Running()) << "the save was over before the other program wrote";
    if (how == How::kWriteInPlace)
        EXPECT_EQ(::pwrite(fd, kTheirs.data(), kTheirs.size(), static_cast<off_t>(at)),
                  static_cast<ssize_t>(kTheirs.size()));
    else
        std::memcpy(map.get() + at, kTheirs.data(), kTheirs.size());
    theirs.replace(at, kTheirs.size(), kTheirs);
    const bool timesHeld = SameTimes(before, StatOf(fd));
    const RewriteResult run = save.Wait();
    ::close(fd);

    EXPECT_EQ(run.status, 1) << "the save gave true over a change it did not keep";
    EXPECT_TRUE(ReadFile(path) == theirs) << "the other program's change was lost";
    EXPECT_EQ(FolderNames(folder), std::vector<std::string>{"a.mp3"});
    return timesHeld;
}

struct Case {
    const char* name;
    std::size_t at;
    How how;
};

const Case kCases[] = {
    {"a write in place into the old tag", kInTheTag, How::kWriteInPlace},
    {"a write in place into the audio", kInTheAudio, How::kWriteInPlace},
    {"a second write through a mapping into the old tag", kInTheTag, How::kSecondWriteThroughAMapping},
    {"a second write through a mapping into the audio", kInTheAudio, How::kSecondWriteThroughAMapping},
    {"a write in place into the ID3v1 tag", kInTheId3v1, How::kWriteInPlace},
    {"a second write through a mapping into the ID3v1 tag", kInTheId3v1, How::kSecondWriteThroughAMapping},
};

// Where the kernel wrote the dirty page back meanwhile, the second write
// made it dirty again and moved the times: that run is made again.
TEST(ChangedContent, AWriteThroughAMappingThatLeavesTheTimesIsSeen)
{
    SecondBoundCases cases;
    for (const Case& c : kCases) {
        if (c.how != How::kSecondWriteThroughAMapping)
            continue;
        SCOPED_TRACE(c.name);
        cases.Try(c.name, [&c](int) {
            TempFolder folder;
            return SaveWhileChanged(folder.Path(""), c.at, c.how);
        });
    }
}

TEST(ChangedContent, AChangeWhereTheClockIsCoarseIsSeen)
{
    struct FileSystem {
        const char* name;
        std::unique_ptr<MountedFileSystem> (*mount)();
    };
    const FileSystem systems[] = {
        {"ext4 of whole seconds",
         []() -> std::unique_ptr<MountedFileSystem> { return std::make_unique<Ext4WholeSecondsImage>(); }},
        {"a FUSE view of ext4 of whole seconds",
         []() -> std::unique_ptr<MountedFileSystem> { return std::make_unique<CoarseBindfsFolder>(); }},
    };
    for (const FileSystem& system : systems) {
        SCOPED_TRACE(system.name);
        const std::unique_ptr<MountedFileSystem> mounted = system.mount();
        const MountedFileSystem& image = *mounted;
        if (!image.Missing().empty())
            GTEST_SKIP() << image.Missing();
        ASSERT_TRUE(image.Mounted());
        SecondBoundCases cases;
        int made = 0;
        for (const Case& c : kCases) {
            SCOPED_TRACE(c.name);
            cases.Try(std::string(system.name) + ", " + c.name, [&](int run) {
                SCOPED_TRACE("run " + std::to_string(run + 1));
                // A folder of its own for each run, beside ext4's lost+found,
                // removed after: the image holds only a few such files.
                const std::string folder = image.Path("music" + std::to_string(++made));
                if (::mkdir(folder.c_str(), 0755) != 0) {
                    ADD_FAILURE() << "cannot make " << folder;
                    return false;
                }
                const bool timesHeld = SaveWhileChanged(folder, c.at, c.how);
                ::unlink((folder + "/a.mp3").c_str());
                ::rmdir(folder.c_str());
                return timesHeld;
            });
        }
    }
}

// Another file of the same size put under the name while the save is held
// after its sync, within the second the file was written in: on ext4 of
// whole seconds it has the file's very times, and only that it is another
// file tells it apart. It stays, and the save says false.
TEST(ChangedContent, AnotherFileWithTheSameSizeAndTimesPutUnderTheNameStays)
{
    const Ext4WholeSecondsImage image;
    if (!image.Missing().empty())
        GTEST_SKIP() << image.Missing();
    ASSERT_TRUE(image.Mounted());
    SecondBoundCases cases;
    cases.Try("another file under the name", [&image](int attempt) {
        SCOPED_TRACE("run " + std::to_string(attempt + 1));
        const std::string folder = image.Path("music" + std::to_string(attempt));
        if (::mkdir(folder.c_str(), 0755) != 0) {
            ADD_FAILURE() << "cannot make " << folder;
            return false;
        }
        const std::string path = folder + "/a.mp3";
        const std::string part = folder + "/a.mp3.part";
        std::string theirs = kOld + kAudio;
        theirs.replace(kInTheAudio, kTheirs.size(), kTheirs);
        WaitForAFreshSecond();
        WriteFile(path, kOld + kAudio);
        WriteFile(part, theirs);
        const struct stat before = fixtures::StatOf(path);
        const struct timespec times[2] = {{0, UTIME_OMIT}, before.st_mtim};
        EXPECT_EQ(::utimensat(AT_FDCWD, part.c_str(), times, 0), 0);

        RewriteProcess save(path, "New", {"fsync:1:" + kHeldUntilLetGo});
        EXPECT_TRUE(save.WaitUntilHeld()) << "the save ended before it synced its new file";
        EXPECT_EQ(::rename(part.c_str(), path.c_str()), 0);
        // Where the second moved before the rename, the other file's change
        // time is not the file's: the times alone tell it apart.
        const bool timesHeld = SameTimes(before, fixtures::StatOf(path));
        const RewriteResult run = save.Wait();
        EXPECT_EQ(run.status, 1) << "the save gave true over another file";
        EXPECT_TRUE(ReadFile(path) == theirs) << "the other file was replaced";
        EXPECT_EQ(FolderNames(folder), std::vector<std::string>{"a.mp3"});
        ::unlink(path.c_str());
        ::rmdir(folder.c_str());
        return timesHeld;
    });
}

// A file cut short while its audio is copied: the copy itself finds the
// end too early and stops, before the sync, and the save is refused.
TEST(ChangedContent, AFileCutShortDuringTheCopyIsRefused)
{
    TempFolder folder;
    const std::string path = folder.Path("a.mp3");
    WriteFile(path, kOld + kAudio);
    const std::string theirs = (kOld + kAudio).substr(0, 1 << 20);

    // The header and the old tag are read first, then the copy reads 1 MiB
    // at a time: this lands before its second read.
    RewriteProcess save(path, "New", {kHeldInTheCopy});
    ASSERT_TRUE(save.WaitUntilHeld()) << "the copy was over before the other program cut the file short";
    ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(theirs.size())), 0);
    const RewriteResult run = save.Wait();
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.reason, ID3v2::FailureKind::kChangedMeanwhile) << "a file cut short is no fault of the drive";
    const auto made = [&run](const char* call) {
        return std::count_if(run.trace.begin(), run.trace.end(), [call](const TracedCall& c) { return c.call == call; });
    };
    EXPECT_GE(made("pread"), 3) << "the file was cut short before the copy began";
    EXPECT_EQ(made("fsync"), 0) << "the copy went on past the file's end";
    EXPECT_TRUE(ReadFile(path) == theirs) << "the shortened file was replaced";
    EXPECT_EQ(FolderNames(folder.Path("")), std::vector<std::string>{"a.mp3"});
}

// Cut short once the new file is synced, to less than the old tag: the
// compare finds no more data where the audio was, and tells it as a change.
TEST(ChangedContent, AFileCutShortBeforeTheCompareIsAChangeNotADriveError)
{
    TempFolder folder;
    const std::string path = folder.Path("a.mp3");
    WriteFile(path, kOld + kAudio);
    RewriteProcess save(path, "New", {"fsync:1:" + kHeldUntilLetGo});
    ASSERT_TRUE(save.WaitUntilHeld()) << "the save ended before it synced its new file";
    ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(kOld.size() / 2)), 0);
    const RewriteResult run = save.Wait();
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.reason, ID3v2::FailureKind::kChangedMeanwhile);
    EXPECT_TRUE(ReadFile(path) == kOld.substr(0, kOld.size() / 2)) << "the shortened file was replaced";
}

}  // namespace
