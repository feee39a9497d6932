// What killed saves leave, and what a later save in the same folder does
// with it. Where the file system has no unnamed files the new file is made
// under a name of ours and locked by the save that made it: a later save
// removes such a file once no process holds it, and touches nothing else.
#include "tag/ID3v2.h"
#include "tag/file/FileHandle.h"
#include "tag/file/TemporaryFile.h"

#include "AsUser.h"
#include "BindfsFolder.h"
#include "Files.h"
#include "FuseFolder.h"
#include "LockHolder.h"
#include "TagFixtures.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace fixtures;

namespace {

// Puts files that look like a save's temporary file into a folder, runs a real save beside them,
// and compares the names left afterwards. SaveInTheMiddle supplies real temporary files from a
// child process, which can be killed or kept alive to decide whether the lock is still held. The
// table of look-alikes varies one trait at a time, such as the name, the lock, the kind of file or
// the link count. The last test varies who saves and who owns the leftover.
const std::string kOld = Tag(TextFrame("TIT2", "Old")) + Audio(3000);
// Fits the pattern that the cases below pin down: a leading dot, sixteen lower-case hex digits and
// nothing after ".tmp".
constexpr const char* kOurs = ".lumbrel-0123456789abcdef.tmp";

bool Save(const std::string& path)
{
    TID3v2 tag;
    tag.SetTitle("New");
    return tag.WriteTag(path);
}

// A save stopped in the middle of its copy, in a process of its own: its
// new file made as a save makes it, partly written. Killed, it leaves what
// a killed save leaves.
class SaveInTheMiddle {
public:
    // Returns only once the child has reported through the pipe, so when Started is true the file
    // exists and holds 1000 bytes of kOld, less than the whole song.
    explicit SaveInTheMiddle(const std::string& folder)
    {
        int ready[2];
        if (::pipe2(ready, O_CLOEXEC) != 0)
            return;
        child_ = ::fork();
        if (child_ == 0) {
            ::close(ready[0]);
            const ID3v2::FileHandle open(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
            ID3v2::TemporaryFile file(open.Get());
            const char answer = open && file.Create() && ID3v2::WriteAll(file.Get(), kOld.data(), 1000) ? 'y' : 'n';
            // The child stays here with its file open until a signal ends it. It leaves through
            // _exit, so it never runs on into the rest of the test program.
            if (::write(ready[1], &answer, 1) == 1)
                ::pause();
            ::_exit(0);
        }
        ::close(ready[1]);
        // With the parent's write end closed, a child that dies early ends the read with 0 bytes.
        // The answer then stays 0 and the save counts as not started.
        char answer = 0;
        started_ = child_ > 0 && ::read(ready[0], &answer, 1) == 1 && answer == 'y';
        ::close(ready[0]);
    }

    ~SaveInTheMiddle() { Kill(); }
    SaveInTheMiddle(const SaveInTheMiddle&) = delete;
    SaveInTheMiddle& operator=(const SaveInTheMiddle&) = delete;

    bool Started() const { return started_; }

    // SIGKILL gives the child no chance to run a destructor, so its file stays behind. Waiting for
    // it makes sure that the process, and any lock it held, is gone before the next save looks.
    void Kill()
    {
        // The destructor calls this again after an explicit Kill, and child_ is also -1 when the
        // pipe or fork failed. Passing -1 to kill would signal every process the caller may
        // signal.
        if (child_ > 0) {
            ::kill(child_, SIGKILL);
            ::waitpid(child_, nullptr, 0);
            child_ = -1;
        }
    }

private:
    pid_t child_ = -1;
    bool started_ = false;
};

// Works on its own copy and keeps the order of what remains. A folder's names less the songs
// leaves just the temporary files.
std::vector<std::string> Without(std::vector<std::string> names, const std::vector<std::string>& known)
{
    names.erase(std::remove_if(names.begin(), names.end(),
                               [&known](const std::string& name) {
                                   return std::find(known.begin(), known.end(), name) != known.end();
                               }),
                names.end());
    return names;
}

TEST(Leftovers, AKilledSavesFileIsRemovedByTheNextAndALiveSavesIsNot)
{
    // A FUSE view has no unnamed files: each save's file has a name.
    const BindfsFolder view({});
    if (!view.Missing().empty())
        GTEST_SKIP() << view.Missing();
    ASSERT_TRUE(view.Mounted());
    const std::string folder = view.Path("");
    WriteFile(folder + "/a.mp3", kOld);
    WriteFile(folder + "/b.mp3", kOld);
    const std::vector<std::string> songs = {"a.mp3", "b.mp3"};

    SaveInTheMiddle killed(folder);
    ASSERT_TRUE(killed.Started());
    killed.Kill();
    // The temporary name is not known beforehand, so it is found as the one name that is neither
    // song.
    const std::vector<std::string> leftover = Without(FolderNames(folder), songs);
    ASSERT_EQ(leftover.size(), 1u) << "the killed save left no file of its own";

    SaveInTheMiddle running(folder);
    ASSERT_TRUE(running.Started());
    const std::vector<std::string> itsFile = Without(FolderNames(folder), {"a.mp3", "b.mp3", leftover[0]});
    ASSERT_EQ(itsFile.size(), 1u);

    // One save meets both kinds at once: the dead save's file must go while the live one's stays.
    EXPECT_TRUE(Save(folder + "/a.mp3"));
    EXPECT_TRUE(FuseFolderHolds(folder, {itsFile[0], "a.mp3", "b.mp3"}));

    // The same file that was just spared becomes removable once its process is gone, so it was the
    // running save that protected it.
    running.Kill();
    EXPECT_TRUE(Save(folder + "/b.mp3"));
    EXPECT_TRUE(FuseFolderHolds(folder, songs));
}

struct LookAlike {
    const char* what;
    std::string name;
    // Makes it at path in the folder; what it gives is held while the save
    // runs.
    std::function<std::shared_ptr<void>(const std::string& path, const std::string& folder)> make;
    // Whether the save should delete the look-alike. Where it is false, the folder must list
    // exactly the names it had before.
    bool removed;
};

// Returns null because nothing has to be kept alive: the file is simply there, unlocked.
std::shared_ptr<void> PlainFile(const std::string& path)
{
    WriteFile(path, "partial");
    return nullptr;
}

// The returned pointer owns the LockHolder, and letting go of it destroys the holder even though
// its type is hidden behind void.
std::shared_ptr<void> Locked(const std::string& path, const std::function<bool(int)>& lock)
{
    PlainFile(path);
    auto holder = std::make_shared<LockHolder>(path, false, lock);
    // Without this a failed lock would turn the case into one of an unheld file, and the result
    // would mislead.
    if (!holder->Holding())
        throw std::runtime_error("could not lock " + path);
    return holder;
}

// Locks only offset 3 of the seven bytes of "partial", so a probe of the first byte alone would
// miss it. F_SETLK fails at once instead of waiting when the lock cannot be had.
bool ReadLockOnAByte(int fd)
{
    struct flock range {};
    range.l_type = F_RDLCK;
    range.l_whence = SEEK_SET;
    range.l_start = 3;
    range.l_len = 1;
    return ::fcntl(fd, F_SETLK, &range) == 0;
}

const std::vector<LookAlike>& LookAlikes()
{
    static const std::vector<LookAlike> cases = {
        {"ours, held by no one", kOurs, [](auto& path, auto&) { return PlainFile(path); }, true},
        {"ours with other digits", ".lumbrel-fedcba9876543210.tmp",
         [](auto& path, auto&) { return PlainFile(path); }, true},
        {"held by a flock", kOurs,
         [](auto& path, auto&) { return Locked(path, [](int fd) { return ::flock(fd, LOCK_SH | LOCK_NB) == 0; }); },
         false},
        {"held by a POSIX lock on one byte", kOurs,
         [](auto& path, auto&) { return Locked(path, ReadLockOnAByte); }, false},
        {"a folder", kOurs,
         [](auto& path, auto&) {
             if (::mkdir(path.c_str(), 0700) != 0)
                 throw std::runtime_error("mkdir");
             return std::shared_ptr<void>();
         },
         false},
        {"a link to a file of ours", kOurs,
         [](auto& path, auto& folder) {
             // The target is a plain unlocked file under another name. Neither it nor the link may
             // go.
             PlainFile(folder + "/target");
             if (::symlink("target", path.c_str()) != 0)
                 throw std::runtime_error("symlink");
             return std::shared_ptr<void>();
         },
         false},
        {"a file with a second name", kOurs,
         [](auto& path, auto& folder) {
             // The file itself is like the first case, but its link count is 2, and that alone
             // must spare it.
             PlainFile(path);
             if (::link(path.c_str(), (folder + "/second").c_str()) != 0)
                 throw std::runtime_error("link");
             return std::shared_ptr<void>();
         },
         false},
        {"capital digits", ".lumbrel-0123456789ABCDEF.tmp", [](auto& path, auto&) { return PlainFile(path); },
         false},
        {"a digit short", ".lumbrel-0123456789abcde.tmp", [](auto& path, auto&) { return PlainFile(path); },
         false},
        {"a backup of ours", std::string(kOurs) + "~", [](auto& path, auto&) { return PlainFile(path); },
         false},
        {"without the dot", "lumbrel-0123456789abcdef.tmp",
         [](auto& path, auto&) { return PlainFile(path); }, false},
    };
    return cases;
}

TEST(Leftovers, OnlyOurUnlockedRegularFilesOfThisUserGo)
{
    for (const LookAlike& c : LookAlikes()) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        const std::string path = folder.Path("a.mp3");
        WriteFile(path, kOld);
        // Lives until the end of the round, so a lock is still held while the save runs and while
        // the names are compared.
        const std::shared_ptr<void> held = c.make(folder.Path(c.name), folder.Path(""));
        // Taken after the look-alike is made, so extra names such as "target" and "second" are
        // expected to remain as well.
        const std::vector<std::string> before = FolderNames(folder.Path(""));

        EXPECT_TRUE(Save(path));
        std::vector<std::string> expected = before;
        if (c.removed)
            expected.erase(std::find(expected.begin(), expected.end(), c.name));
        EXPECT_EQ(FolderNames(folder.Path("")), expected);
    }
}

// Root's save of another user's file gives its new file to that user from
// the start, so what a killed one leaves is that user's: root removes a
// leftover whoever owns it. Any other user removes only its own.
TEST(Leftovers, RootRemovesAnyOwnersLeftoverAndOthersOnlyTheirOwn)
{
    if (!CanActAsOthers())
        GTEST_SKIP() << "needs root, to make a file of another user";
    struct Case {
        const char* name;
        uid_t saver;
        gid_t saverGroup;
        // Who owns the file left in the folder. The song itself belongs to daemon in every case,
        // so root and daemon can both save it.
        uid_t leftoverOwner;
        bool removed;
    };
    const Case cases[] = {
        {"root, daemon's leftover", 0, 0, kDaemon, true},
        {"root, its own", 0, 0, 0, true},
        {"daemon, root's leftover", kDaemon, kDaemonGroup, 0, false},
        {"daemon, nobody's leftover", kDaemon, kDaemonGroup, kNobody, false},
        {"daemon, its own", kDaemon, kDaemonGroup, kDaemon, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        // Anyone may create and delete here, and there is no sticky bit. The folder would let
        // daemon delete root's leftover, so when it stays, that is the save's own doing.
        ASSERT_EQ(::chmod(folder.Path("").c_str(), 0777), 0);
        const std::string path = folder.Path("a.mp3");
        WriteFile(path, kOld);
        ASSERT_EQ(::chown(path.c_str(), kDaemon, kDaemonGroup), 0);
        PlainFile(folder.Path(kOurs));
        ASSERT_EQ(::chown(folder.Path(kOurs).c_str(), c.leftoverOwner, c.leftoverOwner == 0 ? 0 : kDaemonGroup), 0);

        // The save must succeed in every case: a leftover it may not remove is no reason to fail.
        EXPECT_EQ(AsUser(c.saver, c.saverGroup, [path] { return Save(path); }), true);
        const std::vector<std::string> expected =
            c.removed ? std::vector<std::string>{"a.mp3"} : std::vector<std::string>{kOurs, "a.mp3"};
        EXPECT_EQ(FolderNames(folder.Path("")), expected);
    }
}

}  // namespace
