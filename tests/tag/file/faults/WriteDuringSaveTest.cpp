// Another program writes the file while a save runs, each time at a moment
// the fault shim holds the save at, on file systems whose clock is too
// coarse for the write to show in the file's times. The save learns of it
// from the kernel (its read lease, broken by an open for writing; its
// inotify watch, told of a write or an attribute change), refuses, and the
// other program's work stays in the file under its name.
#include "BindfsFolder.h"
#include "FreshSecond.h"
#include "LoopImage.h"
#include "RewriteProcess.h"
#include "HeldSave.h"
#include "TagFixtures.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace fixtures;
using namespace faults;

namespace {

constexpr off_t kInTheTag = 21;
constexpr off_t kInTheAudio = (3 << 20) + 17;
const std::string kTheirs = "Theirs!!";

using Mount = std::function<std::unique_ptr<MountedFileSystem>()>;

struct FileSystem {
    const char* name;
    Mount mount;
};

const FileSystem kCoarseClocks[] = {
    {"ext4 of whole seconds", [] { return std::unique_ptr<MountedFileSystem>(new Ext4WholeSecondsImage()); }},
    {"a FUSE view of ext4 of whole seconds", [] { return std::unique_ptr<MountedFileSystem>(new CoarseBindfsFolder()); }},
};

// Runs body(folder) once for each file system of a coarse clock, each in a
// fresh folder of it; skips where none can be mounted.
void OnCoarseClocks(const std::function<void(const std::string&)>& body)
{
    int mounted = 0;
    for (const FileSystem& system : kCoarseClocks) {
        SCOPED_TRACE(system.name);
        const std::unique_ptr<MountedFileSystem> image = system.mount();
        if (!image->Missing().empty())
            continue;
        ASSERT_TRUE(image->Mounted());
        ++mounted;
        const std::string folder = image->Path("music");
        ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
        body(folder);
    }
    if (mounted == 0)
        GTEST_SKIP() << "needs root and mkfs.ext4 (and bindfs), to mount file systems of coarse times";
}

// Writes their bytes at the place through a descriptor opened now.
void WriteTheirs(const std::string& path, off_t at, std::string& expected)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::pwrite(fd, kTheirs.data(), kTheirs.size(), at), static_cast<ssize_t>(kTheirs.size()));
    ASSERT_EQ(::close(fd), 0);
    expected.replace(static_cast<std::size_t>(at), kTheirs.size(), kTheirs);
}

struct Moment {
    const char* name;
    std::string hold;  // the shim's rule that holds the save there
    off_t at;
};

// A write into the tag right after the save took its lock (before it read
// the tag), and writes into the tag and into audio already compared, after
// the sync of the new file and in the middle of the compare.
TEST(WriteDuringSave, AWriteAtAnyMomentIsKeptAndTheSaveRefused)
{
    const Moment moments[] = {
        {"into the tag, right after the lock", "flock:1:" + kHeldUntilLetGo, kInTheTag},
        {"into the tag, after the sync", "fsync:1:" + kHeldUntilLetGo, kInTheTag},
        {"into compared audio, in the compare", "pread:40:" + kHeldUntilLetGo, kInTheAudio - (1 << 20)},
    };
    OnCoarseClocks([&](const std::string& folder) {
        int made = 0;
        for (const Moment& m : moments) {
            SCOPED_TRACE(m.name);
            const std::string path = folder + "/a" + std::to_string(++made) + ".mp3";
            std::string expected = kOld + kAudio;
            WaitForAFreshSecond();
            WriteFile(path, expected);
            RewriteProcess save(path, "New", {m.hold});
            ASSERT_TRUE(save.WaitUntilHeld());
            WriteTheirs(path, m.at, expected);
            EXPECT_TRUE(save.Running()) << "the other program's open waited for the save";
            const RewriteResult run = save.Wait();
            EXPECT_EQ(run.status, 1) << "the save gave true over the other program's write";
            EXPECT_TRUE(ReadFile(path) == expected) << "the other program's write was lost";
            if (m.hold.rfind("pread", 0) == 0) {
                const auto held = std::find_if(run.trace.begin(), run.trace.end(),
                                               [](const TracedCall& c) { return c.call == "pread" && c.n == 40; });
                EXPECT_TRUE(std::any_of(run.trace.begin(), held, [](const TracedCall& c) { return c.call == "fsync"; }))
                    << "the read held was not one of the compare";
            }
        }
    });
}

// An attribute changed during the save, on a clock that leaves the change
// time as it was: neither the lease nor the times see it, the watch does.
TEST(WriteDuringSave, AnAttributeChangeIsKeptAndTheSaveRefused)
{
    const Ext4WholeSecondsImage image;
    if (!image.Missing().empty())
        GTEST_SKIP() << image.Missing();
    ASSERT_TRUE(image.Mounted());
    const std::string path = image.Path("a.mp3");
    WaitForAFreshSecond();
    WriteFile(path, kOld + kAudio);
    ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
    RewriteProcess save(path, "New", {"fsync:1:" + kHeldUntilLetGo});
    ASSERT_TRUE(save.WaitUntilHeld());
    ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
    const RewriteResult run = save.Wait();
    EXPECT_EQ(run.status, 1) << "the save gave true over the other program's change of mode";
    EXPECT_EQ(StatOf(path).st_mode & 07777, 0600u);
    EXPECT_TRUE(ReadFile(path) == kOld + kAudio);
}

// A change of mode during the save where the kernel gives no watch, as
// on many FUSE and network file systems, and the lease is not broken by
// it: only the change time shows it, and the last look compares it.
TEST(WriteDuringSave, AChangeOfModeWithoutAWatchIsSeenByTheChangeTime)
{
    TempFolder folder;
    const std::string path = folder.Path("a.mp3");
    WriteFile(path, kOld + kAudio);
    ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
    // Held after the new file has been given the old mode.
    RewriteProcess save(path, "New", {Without("fsync:1:" + kHeldUntilLetGo)});
    ASSERT_TRUE(save.WaitUntilHeld());
    const struct stat before = StatOf(path);
    ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
    const struct stat after = StatOf(path);
    EXPECT_TRUE(after.st_size == before.st_size && after.st_mtim.tv_sec == before.st_mtim.tv_sec &&
                after.st_mtim.tv_nsec == before.st_mtim.tv_nsec)
        << "the change of mode moved more than the change time";
    const RewriteResult run = save.Wait();
    EXPECT_EQ(run.status, 1) << "the save gave true over the other program's change of mode";
    EXPECT_EQ(run.reason, ID3v2::FailureKind::kChangedMeanwhile);
    EXPECT_EQ(StatOf(path).st_mode & 07777, 0600u);
    EXPECT_TRUE(ReadFile(path) == kOld + kAudio);
}

enum class Lock { kFlock, kLockf, kOfd };

bool WaitForLock(int fd, Lock kind)
{
    struct flock whole {};
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
    switch (kind) {
    case Lock::kFlock:
        return ::flock(fd, LOCK_EX) == 0;
    case Lock::kLockf:
        return ::lockf(fd, F_LOCK, 0) == 0;
    case Lock::kOfd:
        return ::fcntl(fd, F_OFD_SETLKW, &whole) == 0;
    }
    return false;
}

// A program that opens the file for writing during a save and waits for a
// lock gets it once the save is over, and writes: the save must not have
// renamed its file over the one that program writes into, and the file
// must be exactly as that program left it after two such refused saves in
// a row.
void SaveWhileAProgramWaitsForALock(const std::string& folder, const std::string& rules)
{
    const struct {
        const char* name;
        Lock kind;
    } locks[] = {{"flock", Lock::kFlock}, {"lockf", Lock::kLockf}, {"open-file-description lock", Lock::kOfd}};
    int made = 0;
    for (const auto& lock : locks) {
        SCOPED_TRACE(lock.name);
        const std::string path = folder + "/a" + std::to_string(++made) + ".mp3";
        std::string expected = kOld + kAudio;
        WriteFile(path, expected);
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE("save " + std::to_string(round + 1));
            RewriteProcess save(path, "New", {rules});
            ASSERT_TRUE(save.WaitUntilHeld());
            const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
            ASSERT_GE(fd, 0);
            EXPECT_TRUE(save.Running()) << "the open for writing waited for the save";
            ASSERT_TRUE(WaitForLock(fd, lock.kind));
            const off_t at = kInTheAudio + round * 100;
            ASSERT_EQ(::pwrite(fd, kTheirs.data(), kTheirs.size(), at), static_cast<ssize_t>(kTheirs.size()));
            ::close(fd);
            expected.replace(static_cast<std::size_t>(at), kTheirs.size(), kTheirs);
            const RewriteResult run = save.Wait();
            EXPECT_EQ(run.status, 1) << "the save gave true with a program waiting to write";
            EXPECT_TRUE(ReadFile(path) == expected) << "the waiting program's write went into the replaced file";
        }
    }
}

TEST(WriteDuringSave, AProgramWaitingForALockKeepsItsWrite)
{
    TempFolder folder;
    SaveWhileAProgramWaitsForALock(folder.Path(""), "fsync:1:delay800");
}

TEST(WriteDuringSave, OnAFuseViewTwoRefusalsLeaveTheFileAsTheOtherProgramWroteIt)
{
    const CoarseBindfsFolder image;
    if (!image.Missing().empty())
        GTEST_SKIP() << image.Missing();
    ASSERT_TRUE(image.Mounted());
    SaveWhileAProgramWaitsForALock(image.Path(""), "fsync:1:delay800");
}

// A program that mapped the file for writing before the save began, its
// descriptor long closed, may still write into a page it made dirty, and
// no clock or watch would show that second write. The mapping keeps the
// file open for writing, so the save's lease is refused and so is the save.
TEST(WriteDuringSave, AFileMappedForWritingBeforeTheSaveIsRefused)
{
    TempFolder folder;
    const std::string path = folder.Path("a.mp3");
    std::string expected = kOld + kAudio;
    WriteFile(path, expected);
    const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    void* mapped = ::mmap(nullptr, expected.size(), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    ::close(fd);
    ASSERT_NE(mapped, MAP_FAILED);
    char* bytes = static_cast<char*>(mapped);
    bytes[kInTheAudio] = 'x';
    expected[kInTheAudio] = 'x';

    const RewriteResult run = RunRewrite(path, "New", {});
    bytes[kInTheAudio + 1] = 'y';
    expected[kInTheAudio + 1] = 'y';
    ::munmap(mapped, expected.size());
    EXPECT_EQ(run.status, 1) << "the save gave true over a file mapped for writing";
    EXPECT_TRUE(ReadFile(path) == expected) << "the mapped writes were lost";
}

// An open for writing in the very last calls of a save, after its last look
// at the file (the look at the new file's name, the close of its
// descriptor): the save asks once more, right before the rename, what the
// kernel has told meanwhile, and refuses.
TEST(WriteDuringSave, AnOpenForWritingJustBeforeTheRenameIsSeen)
{
    TempFolder folder;
    const std::string path = folder.Path("a.mp3");
    std::string expected = kOld + kAudio;
    // The look at the new file's name is the save's last fstatat: counted
    // in a save of the same file elsewhere.
    const std::string dry = folder.Path("dry.mp3");
    WriteFile(dry, expected);
    const RewriteResult first = RunRewrite(dry, "New", {});
    ASSERT_EQ(first.status, 0);
    const auto looks = std::count_if(first.trace.begin(), first.trace.end(),
                                     [](const TracedCall& c) { return c.call == "fstatat"; });

    WriteFile(path, expected);
    RewriteProcess save(path, "New", {"fstatat:" + std::to_string(looks) + ":" + kHeldUntilLetGo});
    ASSERT_TRUE(save.WaitUntilHeld());
    WriteTheirs(path, kInTheAudio, expected);
    const RewriteResult run = save.Wait();
    EXPECT_EQ(run.status, 1) << "the save renamed its file over one opened for writing";
    EXPECT_TRUE(ReadFile(path) == expected) << "the other program's write went into the replaced file";
}

// Once the lease is broken the copy gives up within a step of 8 MiB,
// instead of copying the rest of a long file for nothing.
TEST(WriteDuringSave, TheCopyStopsSoonAfterAnOpenForWriting)
{
    TempFolder folder;
    const std::string path = folder.Path("a.mp3");
    const std::string audio = Audio(std::size_t{40} << 20);
    WriteFile(path, kOld + audio);
    // The buffered copy, 1 MiB a round: the first round is held.
    RewriteProcess save(path, "New", {"copy_file_range:*:EXDEV,splice:*:EINVAL,pread:3:" + kHeldUntilLetGo});
    ASSERT_TRUE(save.WaitUntilHeld());
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    const RewriteResult run = save.Wait();
    ::close(fd);
    EXPECT_EQ(run.status, 1);
    const auto reads = std::count_if(run.trace.begin(), run.trace.end(),
                                     [](const TracedCall& c) { return c.call == "pread"; });
    std::printf("copy after an open for writing: %d reads of 1 MiB of a 40 MiB file\n", static_cast<int>(reads) - 2);
    EXPECT_LE(reads, 2 + 8 + 1) << "the copy went on past its step";
    EXPECT_TRUE(ReadFile(path) == kOld + audio);
}

}  // namespace
