// While a save runs it holds a lock that programs locking with fcntl or
// lockf respect: their write lock is refused until the save is done. The
// fault shim slows the save's sync down so the test acts in the middle, and
// gives it no lease: a lease alone would refuse a file open for writing
// elsewhere, as this one is.
#include "tag/ID3v2.h"

#include "RewriteProcess.h"
#include "SlowSave.h"
#include "TagFixtures.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <string>
#include <thread>

using namespace fixtures;
using namespace faults;
using namespace std::chrono_literals;

namespace {

TEST(LockDuringSave, AnotherProgramsWriteLockIsRefusedWhileTheSaveRuns)
{
    TempFolder folder;
    const auto path = folder.Path("a.mp3");
    WriteFile(path, Tag(TextFrame("TIT2", "Old")) + Audio(10000));
    const int other = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(other, 0);

    RewriteProcess save(path, "New", {Without("fsync:1:delay600")});
    bool sawLock = false;
    bool tookLock = false;
    while (save.Running() && !sawLock) {
        struct flock probe {};
        probe.l_type = F_WRLCK;
        probe.l_whence = SEEK_SET;
        ASSERT_EQ(::fcntl(other, F_GETLK, &probe), 0);
        sawLock = probe.l_type != F_UNLCK;
        if (sawLock) {
            struct flock whole {};
            whole.l_type = F_WRLCK;
            whole.l_whence = SEEK_SET;
            tookLock = ::fcntl(other, F_SETLK, &whole) == 0;
            EXPECT_TRUE(save.Running()) << "the save ended before the lock was tried";
        }
        std::this_thread::sleep_for(5ms);
    }
    const RewriteResult result = save.Wait();
    ::close(other);
    EXPECT_TRUE(sawLock) << "the save held no lock of this kind while it ran";
    EXPECT_FALSE(tookLock);
    EXPECT_EQ(result.status, 0);
}

}  // namespace
