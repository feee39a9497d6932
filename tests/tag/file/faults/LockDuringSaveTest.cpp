// While a save runs it holds a lock that programs locking with fcntl or
// lockf respect: their write lock is refused until the save is done. The
// fault shim holds the save after its sync so the test acts in the middle,
// and gives it no lease: a lease alone would refuse a file open for writing
// elsewhere, as this one is.
#include "tag/ID3v2.h"

#include "RewriteProcess.h"
#include "HeldSave.h"
#include "TagFixtures.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

using namespace fixtures;
using namespace faults;

namespace {

TEST(LockDuringSave, AnotherProgramsWriteLockIsRefusedWhileTheSaveRuns)
{
    TempFolder folder;
    const auto path = folder.Path("a.mp3");
    WriteFile(path, Tag(TextFrame("TIT2", "Old")) + Audio(10000));
    const int other = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(other, 0);

    // Held once the new file is synced, the file still locked by the save.
    RewriteProcess save(path, "New", {Without("fsync:1:" + kHeldUntilLetGo)});
    ASSERT_TRUE(save.WaitUntilHeld()) << "the save ended before it synced its new file";
    struct flock probe {};
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    ASSERT_EQ(::fcntl(other, F_GETLK, &probe), 0);
    EXPECT_NE(probe.l_type, F_UNLCK) << "the save held no lock of this kind while it ran";
    struct flock whole {};
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
    EXPECT_NE(::fcntl(other, F_SETLK, &whole), 0) << "another program took a write lock during the save";
    EXPECT_TRUE(save.Running()) << "the save ended before the lock was tried";
    const RewriteResult result = save.Wait();
    ::close(other);
    EXPECT_EQ(result.status, 0);
}

}  // namespace
