// A file another program holds locked, in any of the ways Linux offers, or
// holds open for writing (which the save's read lease tells), is not saved:
// its work may be under way. A file merely open for reading elsewhere, as by
// a player, is.
#include "tag/ID3v2.h"

#include "LockHolder.h"
#include "TagFixtures.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <csignal>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace fixtures;

namespace {

const std::string kOld = Tag(TextFrame("TIT2", "Old")) + Audio(4000);

enum class Kind { kOpenOnly, kFlock, kPosix, kLockf, kOfd };

// The type also decides how the child opens the file: F_WRLCK opens it for reading and writing,
// which fcntl and lockf need for a write lock.
struct LockCase {
    const char* what;
    Kind kind;
    short type;  // F_RDLCK or F_WRLCK; for flock, shared or exclusive
    off_t start;
    off_t length;  // 0: to the end, and beyond
};

// Takes the lock on the file, in the child.
bool TakeLock(const LockCase& c, int fd)
{
    // Only the fcntl kinds use this range. Zeroing it also sets l_pid to 0, which
    // open-file-description locks require.
    struct flock range {};
    range.l_type = c.type;
    range.l_whence = SEEK_SET;
    range.l_start = c.start;
    range.l_len = c.length;
    switch (c.kind) {
    case Kind::kOpenOnly:
        return true;
    case Kind::kFlock:
        // None of these calls waits for a lock; a failure makes the child answer 'n', and
        // Holding() is then false.
        return ::flock(fd, (c.type == F_RDLCK ? LOCK_SH : LOCK_EX) | LOCK_NB) == 0;
    case Kind::kPosix:
        return ::fcntl(fd, F_SETLK, &range) == 0;
    case Kind::kLockf:
        // lockf counts its length from the current offset, hence the seek first. It takes only
        // exclusive locks, so the case's type must be F_WRLCK.
        return ::lseek(fd, c.start, SEEK_SET) == c.start && ::lockf(fd, F_TLOCK, c.length) == 0;
    case Kind::kOfd:
        return ::fcntl(fd, F_OFD_SETLK, &range) == 0;
    }
    return false;
}

constexpr LockCase kCases[] = {
    {"merely open, for reading", Kind::kOpenOnly, F_RDLCK, 0, 0},
    {"merely open, for writing", Kind::kOpenOnly, F_WRLCK, 0, 0},
    {"flock, shared", Kind::kFlock, F_RDLCK, 0, 0},
    {"flock, exclusive", Kind::kFlock, F_WRLCK, 0, 0},
    {"POSIX read lock, whole file", Kind::kPosix, F_RDLCK, 0, 0},
    {"POSIX write lock, whole file", Kind::kPosix, F_WRLCK, 0, 0},
    {"POSIX read lock on a few bytes of the audio", Kind::kPosix, F_RDLCK, 1000, 10},
    {"POSIX write lock beyond the end", Kind::kPosix, F_WRLCK, 100000, 1},
    {"lockf from the middle on", Kind::kLockf, F_WRLCK, 2000, 0},
    {"open-file-description read lock, whole file", Kind::kOfd, F_RDLCK, 0, 0},
    {"open-file-description write lock on the tag's header", Kind::kOfd, F_WRLCK, 0, 10},
};

TEST(Locks, AFileLockedOrOpenForWritingElsewhereIsRefusedAndOneOpenForReadingIsSaved)
{
    for (const LockCase& c : kCases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        const std::string path = folder.Path("a.mp3");
        WriteFile(path, kOld);
        const bool locked = c.kind != Kind::kOpenOnly || c.type == F_WRLCK;
        {
            const LockHolder holder(path, c.type == F_WRLCK, [&c](int fd) { return TakeLock(c, fd); });
            ASSERT_TRUE(holder.Holding());
            TID3v2 tag;
            tag.SetTitle("New");
            EXPECT_EQ(tag.WriteTag(path), !locked);
            EXPECT_EQ(tag.LastFailure().kind, locked ? ID3v2::FailureKind::kLocked : ID3v2::FailureKind::kNone);
            EXPECT_EQ(FolderNames(folder.Path("")), std::vector<std::string>{"a.mp3"});
            if (locked) {
                EXPECT_TRUE(ReadFile(path) == kOld);
            }
        }
        if (!locked) {
            TID3v2 back;
            EXPECT_TRUE(back.ReadTag(path));
            EXPECT_EQ(back.Title(), "New");
        }
    }
}

// The lease the child holds, given up as soon as its break is asked for, as
// a file server does once it has written back what it cached.
int gLeased = -1;

void GiveUpLease(int)
{
    ::fcntl(gLeased, F_SETLEASE, F_UNLCK);
}

bool TakeWriteLease(int fd)
{
    gLeased = fd;
    struct sigaction giveUp {};
    giveUp.sa_handler = GiveUpLease;
    giveUp.sa_flags = SA_RESTART;
    return ::sigaction(SIGIO, &giveUp, nullptr) == 0 && ::fcntl(fd, F_SETLEASE, F_WRLCK) == 0;
}

// A read must not wait for another program's write lease to be broken (up
// to the lease-break time, 45 s by default, with the window frozen on the
// file): it is refused as locked at once. A read that waited would find
// the lease given up, since the holder lets go when asked, and succeed.
TEST(Locks, AFileUnderAnotherProgramsWriteLeaseIsNotReadAndNotWaitedFor)
{
    TempFolder folder;
    const std::string path = folder.Path("a.mp3");
    WriteFile(path, kOld);
    const LockHolder holder(path, true, TakeWriteLease);
    ASSERT_TRUE(holder.Holding());
    TID3v2 tag;
    EXPECT_FALSE(tag.ReadTag(path));
    EXPECT_EQ(tag.LastFailure().kind, ID3v2::FailureKind::kLocked);
}

}  // namespace
