// Other programs at work on the file while it is saved. The fault shim
// holds the save at a chosen call (in the middle of its copy, or once the
// new file is synced) and says so, and the other program acts then. Every
// time the other program's work survives, and a save that could not keep it
// says false.
#include "tag/ID3v2.h"
#include "tag/TagWriting.h"

#include "RewriteProcess.h"
#include "HeldSave.h"
#include "TagFixtures.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace fixtures;
using namespace faults;

namespace {

std::string Written(const std::string& title)
{
    TID3v2 tag;
    tag.SetTitle(title);
    return *ID3v2::BuildTag(tag) + kAudio;
}

// A program that holds the file open and appends to it. A copy that reads
// to the end sees the chunks that came during it; these come after it,
// while the save is held once the new file is synced.
TEST(ConcurrentChanges, AProgramAppendingDuringASaveKeepsEveryChunk)
{
    TempFolder folder;
    const auto path = folder.Path("a.mp3");
    WriteFile(path, kOld + kAudio);
    const int appender = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    ASSERT_GE(appender, 0);

    // Without a lease, which would refuse the file open for writing at once.
    RewriteProcess save(path, "New", {Without("fsync:1:" + kHeldUntilLetGo)});
    ASSERT_TRUE(save.WaitUntilHeld()) << "the save ended before it synced its new file";
    std::string appended;
    for (int chunk = 0; chunk < 3; ++chunk) {
        const std::string bytes = "chunk " + std::to_string(chunk) + ";";
        ASSERT_EQ(::write(appender, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
        appended += bytes;
    }
    EXPECT_TRUE(save.Running()) << "the save was over before the chunks were appended";
    const RewriteResult run = save.Wait();
    ::close(appender);
    const auto made = [&run](const char* call) {
        return std::any_of(run.trace.begin(), run.trace.end(), [call](const TracedCall& t) { return t.call == call; });
    };
    EXPECT_FALSE(made("renameat")) << "the save put its file in place";
    EXPECT_EQ(run.status, 1) << "the save gave true although the file grew during it";
    EXPECT_EQ(run.reason, ID3v2::FailureKind::kChangedMeanwhile);
    EXPECT_TRUE(ReadFile(path) == kOld + kAudio + appended) << "chunks were lost";
    EXPECT_EQ(FolderNames(folder.Path("")), std::vector<std::string>{"a.mp3"});
}

TEST(ConcurrentChanges, AFileRewrittenInPlaceDuringASaveKeepsThatVersion)
{
    TempFolder folder;
    const auto path = folder.Path("a.mp3");
    WriteFile(path, kOld + kAudio);
    std::string theirs = kOld + kAudio;
    // Another tag editor writes its own tag where the old one was, and a
    // block of audio further on, in place.
    const std::string tag = Tag(TextFrame("TIT2", "Theirs"), 100 - 3);
    const std::string block(4096, 'z');
    theirs.replace(0, tag.size(), tag);
    theirs.replace(3 << 20, block.size(), block);

    RewriteProcess save(path, "New", {kHeldInTheCopy});
    ASSERT_TRUE(save.WaitUntilHeld()) << "the save ended before it was held in its copy";
    ASSERT_TRUE(save.Running()) << "the copy was over before the other program wrote";
    const int writer = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(writer, 0);
    ASSERT_EQ(::pwrite(writer, tag.data(), tag.size(), 0), static_cast<ssize_t>(tag.size()));
    ASSERT_EQ(::pwrite(writer, block.data(), block.size(), 3 << 20), static_cast<ssize_t>(block.size()));
    ::close(writer);
    const RewriteResult run = save.Wait();
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.reason, ID3v2::FailureKind::kChangedMeanwhile);
    EXPECT_TRUE(ReadFile(path) == theirs) << "the other program's version was not kept whole";
    EXPECT_EQ(FolderNames(folder.Path("")), std::vector<std::string>{"a.mp3"});
}

// Download and sync tools finish a file by renaming it over the old one.
TEST(ConcurrentChanges, AFileRenamedIntoPlaceDuringASaveStays)
{
    TempFolder folder;
    const auto path = folder.Path("a.mp3");
    WriteFile(path, kOld + kAudio);
    const std::string fresh = Tag(TextFrame("TIT2", "Downloaded")) + Audio(10000);
    WriteFile(folder.Path("a.mp3.part"), fresh);

    RewriteProcess save(path, "New", {kHeldInTheCopy});
    ASSERT_TRUE(save.WaitUntilHeld()) << "the save ended before it was held in its copy";
    ASSERT_TRUE(save.Running()) << "the copy was over before the other program renamed its file";
    ASSERT_EQ(::rename(folder.Path("a.mp3.part").c_str(), path.c_str()), 0);
    const RewriteResult run = save.Wait();
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.reason, ID3v2::FailureKind::kChangedMeanwhile);
    EXPECT_TRUE(ReadFile(path) == fresh) << "the downloaded file was replaced";
    EXPECT_EQ(FolderNames(folder.Path("")), std::vector<std::string>{"a.mp3"});
}

// Two saves at once: the second opens the file while the first copies it,
// and reaches for the lock only once the first has put its new file in
// place and let go. Its lock is then on a file that no name holds any more.
TEST(ConcurrentChanges, ASaveThatLocksAReplacedFileGivesWay)
{
    TempFolder folder;
    const auto path = folder.Path("a.mp3");
    WriteFile(path, kOld + kAudio);

    RewriteProcess first(path, "First", {kHeldInTheCopy});
    ASSERT_TRUE(first.WaitUntilHeld()) << "the first save ended before it was held in its copy";
    // The second stops right after opening the file, before its lock.
    RewriteProcess second(path, "Second", {"fstat:1:" + kHeldUntilLetGo});
    ASSERT_TRUE(second.WaitUntilHeld()) << "the second save ended before it opened the file";
    ASSERT_TRUE(first.Running()) << "the first save was over before the second opened the file";
    const RewriteResult one = first.Wait();
    const RewriteResult two = second.Wait();
    EXPECT_EQ(one.status, 0);
    EXPECT_EQ(two.status, 1) << "the second save replaced the first one's work";
    EXPECT_TRUE(ReadFile(path) == Written("First"));
    EXPECT_EQ(FolderNames(folder.Path("")), std::vector<std::string>{"a.mp3"});
}

// Two saves at once where both reach for the lock while the file is the
// same: one saves, the other gives false at once.
TEST(ConcurrentChanges, OfTwoSavesAtOnceOneGivesWay)
{
    TempFolder folder;
    const auto path = folder.Path("a.mp3");
    WriteFile(path, kOld + kAudio);
    RewriteProcess first(path, "First", {kHeldInTheCopy});
    ASSERT_TRUE(first.WaitUntilHeld()) << "the first save ended before it was held in its copy";
    // The second runs its course while the first is held, lock in hand.
    RewriteProcess second(path, "Second", {kHeldInTheCopy});
    const RewriteResult two = second.Wait();
    EXPECT_TRUE(first.Running()) << "the first save was over before the second reached for the lock";
    const RewriteResult one = first.Wait();
    EXPECT_EQ(one.status, 0);
    EXPECT_EQ(two.status, 1);
    EXPECT_TRUE(ReadFile(path) == Written("First"));
    EXPECT_EQ(FolderNames(folder.Path("")), std::vector<std::string>{"a.mp3"});
}

// The name is opened without opening the file (O_PATH), looked at there (a
// regular file, not a link), and only then opened for reading, through that
// descriptor. Another file renamed over the name right after the look is
// not what gets opened, nor what is rewritten: it is left as it is, and the
// save refused, since the name no longer holds the file it locked.
TEST(ConcurrentChanges, AFileSwappedInAfterTheLookIsLeftAlone)
{
    TempFolder folder;
    const auto path = folder.Path("a.mp3");
    WriteFile(path, kOld + kAudio);
    const std::string fresh = Tag(TextFrame("TIT2", "Downloaded")) + Audio(10000);
    WriteFile(folder.Path("a.mp3.part"), fresh);

    // The first fstat looks at what the kernel opens under the path; the
    // second is the look at the name in its folder. The save waits right
    // after it.
    RewriteProcess save(path, "New", {"fstat:2:" + kHeldUntilLetGo});
    ASSERT_TRUE(save.WaitUntilHeld()) << "the save ended before its look at the file";
    ASSERT_EQ(::rename(folder.Path("a.mp3.part").c_str(), path.c_str()), 0);
    const RewriteResult run = save.Wait();
    const auto look = std::find_if(run.trace.begin(), run.trace.end(),
                                   [](const TracedCall& t) { return t.call == "fstat" && t.n == 2; });
    ASSERT_TRUE(look != run.trace.end() && look + 1 != run.trace.end() && (look + 1)->call == "openat")
        << "the save did not wait between its look at the file and the open";
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(ReadFile(path) == fresh) << "the file swapped in was rewritten";
    EXPECT_EQ(FolderNames(folder.Path("")), std::vector<std::string>{"a.mp3"});
}

// A folder on the path, or the file itself, swapped for a link while the
// save is held: right after the path was resolved (it is resolved once), or
// between the kernel's open of the name and the resolving (another user
// swapping the name for a link to a file of root's, say: the path then
// names a file that the kernel did not open). No link is followed; the save
// is refused and the file the link points to is left alone.
TEST(ConcurrentChanges, ALinkSwappedInWhileThePathIsResolvedIsNotFollowed)
{
    const auto swapFolder = [](const TempFolder& f) {
        ASSERT_EQ(::rename(f.Path("music").c_str(), f.Path("music.old").c_str()), 0);
        ASSERT_EQ(::symlink("elsewhere", f.Path("music").c_str()), 0);
    };
    const auto swapFile = [](const TempFolder& f) {
        ASSERT_EQ(::rename(f.Path("music/a.mp3").c_str(), f.Path("a.mp3.old").c_str()), 0);
        ASSERT_EQ(::symlink("../elsewhere/a.mp3", f.Path("music/a.mp3").c_str()), 0);
    };
    struct Case {
        const char* name;
        std::string hold;      // the call after which the save is held
        const char* heldCall;  // its name and what must come right after it
        const char* nextCall;
        void (*swap)(const TempFolder& folder);
    };
    const Case cases[] = {
        {"the folder, after the resolving", "realpath:1:" + kHeldUntilLetGo, "realpath", "openat", swapFolder},
        {"the file, after the resolving", "realpath:1:" + kHeldUntilLetGo, "realpath", "openat", swapFile},
        // The first close is that of the kernel's open of the name.
        {"the file, before the resolving", "close:1:" + kHeldUntilLetGo, "close", "realpath", swapFile},
        // The refused open of the folder is told by its own error, not by
        // the one a later call leaves behind.
        {"the folder, after the resolving, every close failing", "realpath:1:" + kHeldUntilLetGo + ",close:*:EIO",
         "realpath", "openat", swapFolder},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        ASSERT_EQ(::mkdir(folder.Path("music").c_str(), 0755), 0);
        ASSERT_EQ(::mkdir(folder.Path("elsewhere").c_str(), 0755), 0);
        WriteFile(folder.Path("music/a.mp3"), kOld + kAudio);
        const std::string other = Tag(TextFrame("TIT2", "Someone else's")) + Audio(5000);
        WriteFile(folder.Path("elsewhere/a.mp3"), other);

        RewriteProcess save(folder.Path("music/a.mp3"), "New", {c.hold});
        ASSERT_TRUE(save.WaitUntilHeld()) << "the save ended before it was held";
        c.swap(folder);
        const RewriteResult run = save.Wait();
        const auto held = std::find_if(run.trace.begin(), run.trace.end(),
                                       [&c](const TracedCall& t) { return t.call == c.heldCall && t.n == 1; });
        ASSERT_TRUE(held != run.trace.end() && held + 1 != run.trace.end() && (held + 1)->call == c.nextCall)
            << "the save was not held where it was meant to be";
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.reason, ID3v2::FailureKind::kChangedMeanwhile);
        EXPECT_TRUE(ReadFile(folder.Path("elsewhere/a.mp3")) == other) << "the link was followed";
        EXPECT_EQ(FolderNames(folder.Path("elsewhere")), std::vector<std::string>{"a.mp3"});
    }
}

// The last look's fresh open of the name refused as for a link put there
// meanwhile (ELOOP), and the close after it failing too: the refusal is
// told by the open's own error, a change meanwhile, not by the close's.
TEST(ConcurrentChanges, ALinkAtTheLastLookIsToldByTheOpensOwnError)
{
    TempFolder folder;
    const auto path = folder.Path("a.mp3");
    WriteFile(path, kOld + kAudio);
    const RewriteResult dry = RunRewrite(path, "Dry", {});
    ASSERT_EQ(dry.status, 0);
    const int open = LastBeforeTheRename(dry.trace, "openat");
    const auto opened = std::find_if(dry.trace.begin(), dry.trace.end(),
                                     [open](const TracedCall& t) { return t.call == "openat" && t.n == open; });
    const auto closed =
        std::find_if(opened, dry.trace.end(), [](const TracedCall& t) { return t.call == "close"; });
    ASSERT_NE(closed, dry.trace.end());

    WriteFile(path, kOld + kAudio);
    const RewriteResult run = RunRewrite(
        path, "New", {"openat:" + std::to_string(open) + ":ELOOP,close:" + std::to_string(closed->n) + ":EIO"});
    EXPECT_EQ(std::count_if(run.trace.begin(), run.trace.end(), [](const TracedCall& t) { return t.fault; }), 2)
        << "the faults were not injected";
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.reason, ID3v2::FailureKind::kChangedMeanwhile);
    EXPECT_TRUE(ReadFile(path) == kOld + kAudio);
    EXPECT_EQ(FolderNames(folder.Path("")), std::vector<std::string>{"a.mp3"});
}

// A folder on the resolved path swapped for a link to another folder that
// holds another name of the same file (a hard link): every look at the file
// finds the file that was opened, and only the open of the folder, which
// follows no link, keeps the save from replacing the name over there.
TEST(ConcurrentChanges, AFolderSwappedForALinkToAnotherNameOfTheFileIsNotFollowed)
{
    TempFolder folder;
    ASSERT_EQ(::mkdir(folder.Path("music").c_str(), 0755), 0);
    ASSERT_EQ(::mkdir(folder.Path("elsewhere").c_str(), 0755), 0);
    WriteFile(folder.Path("music/a.mp3"), kOld + kAudio);
    ASSERT_EQ(::link(folder.Path("music/a.mp3").c_str(), folder.Path("elsewhere/a.mp3").c_str()), 0);
    const ino_t inode = InodeOf(folder.Path("elsewhere/a.mp3"));

    RewriteProcess save(folder.Path("music/a.mp3"), "New", {"realpath:1:" + kHeldUntilLetGo});
    ASSERT_TRUE(save.WaitUntilHeld()) << "the save ended before it resolved the path";
    ASSERT_EQ(::rename(folder.Path("music").c_str(), folder.Path("music.old").c_str()), 0);
    ASSERT_EQ(::symlink("elsewhere", folder.Path("music").c_str()), 0);
    const RewriteResult run = save.Wait();
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(InodeOf(folder.Path("elsewhere/a.mp3")), inode) << "the name in the other folder was replaced";
    EXPECT_TRUE(ReadFile(folder.Path("elsewhere/a.mp3")) == kOld + kAudio);
    EXPECT_EQ(FolderNames(folder.Path("elsewhere")), std::vector<std::string>{"a.mp3"});
}

// Another program's file renamed onto the name of a save's new file, once
// it has one: the save puts nothing of it in the file's place, and a save
// that fails removes that name again only while it still holds the save's
// own file, so the other program's file stays.
TEST(ConcurrentChanges, AFileRenamedOntoTheNameOfASavesNewFileStays)
{
    struct Case {
        const char* name;
        std::string rules;  // a hold once the new file has its name, then perhaps a failure
    };
    const Case cases[] = {
        // Made under a fresh name from the start, held at the write of its
        // tag; then failing, or seeing before the rename that the name is no
        // longer its file's.
        {"named from the start, failed sync", "tmpfile:*:EOPNOTSUPP,write:1:" + kHeldUntilLetGo + ",fsync:1:EIO"},
        {"named from the start, nothing else failing", "tmpfile:*:EOPNOTSUPP,write:1:" + kHeldUntilLetGo},
        // Unnamed until it is finished, held once it is linked to a name.
        {"named at the end, nothing else failing", "linkat:1:" + kHeldUntilLetGo},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        TempFolder aside;
        const auto path = folder.Path("a.mp3");
        WriteFile(path, kOld + kAudio);
        const std::string theirs = Tag(TextFrame("TIT2", "Theirs")) + Audio(5000);
        WriteFile(aside.Path("theirs.mp3"), theirs);

        RewriteProcess save(path, "New", {c.rules});
        ASSERT_TRUE(save.WaitUntilHeld()) << "the save ended before it was held";
        const std::vector<std::string> names = FolderNames(folder.Path(""));
        ASSERT_EQ(names.size(), 2u) << "the save's new file had no name when it was held";
        const std::string name = names[0] == "a.mp3" ? names[1] : names[0];
        ASSERT_EQ(::rename(aside.Path("theirs.mp3").c_str(), folder.Path(name).c_str()), 0);
        const RewriteResult run = save.Wait();
        if (c.rules.find(":EIO") != std::string::npos) {
            EXPECT_TRUE(std::any_of(run.trace.begin(), run.trace.end(),
                                    [](const TracedCall& t) { return t.fault && t.call != "tmpfile"; }))
                << "the save did not fail where it was meant to";
        }
        EXPECT_EQ(run.status, 1);
        const bool kept = PathExists(folder.Path(name));
        EXPECT_TRUE(kept) << "the other program's file was removed";
        EXPECT_TRUE(!kept || ReadFile(folder.Path(name)) == theirs) << "the other program's file was changed";
        EXPECT_TRUE(ReadFile(path) == kOld + kAudio);
    }
}

}  // namespace
