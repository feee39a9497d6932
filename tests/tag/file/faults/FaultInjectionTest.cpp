// Every call that a rewrite makes to the file system is made to fail in
// turn, each time in a process of its own with the fault shim preloaded.
// Whatever fails, the file keeps its old bytes under its name or has its
// complete new ones, and no temporary file stays behind.
#include "tag/ID3v2.h"
#include "tag/TagWriting.h"

#include "RewriteProcess.h"
#include "AclBytes.h"
#include "TagFixtures.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

using namespace fixtures;
using namespace faults;
using namespace std::string_literals;

namespace {

// What a failed call leaves.
enum class Outcome {
    kUntouched,  // false; the very same file, its old bytes
    kUnsynced,   // false; the new content is in place, its rename may not be durable
    kRewritten,  // true; the new content is in place
};

const char* NameOf(Outcome outcome)
{
    switch (outcome) {
    case Outcome::kUntouched: return "untouched";
    case Outcome::kUnsynced: return "new content, result false";
    case Outcome::kRewritten: return "rewritten";
    }
    return "?";
}

// An old tag of frames that a Save keeps, and those frames.
struct KeptOld {
    std::string tag;
    std::string kept;
};

// One file and one rewrite of it, with what the file holds before and after.
struct Scenario {
    std::string name;
    std::optional<std::string> title;  // none: a removal
    std::string rules;                 // faults in force on every run
    bool sparse = false;               // the audio followed by holes, see kSparseOld
    const KeptOld* keeping = nullptr;  // a Save of the tag object over this old tag
};

// One block long, so that the audio starts on a block boundary: a new tag
// of a block, or none, has it copied by the kernel.
const std::string kOld = Tag(TextFrame("TIT2", "Old"), 4096 - 24);
// A cover of more than the pipe and the buffer take at once, between frames
// that are kept and one that is not: its copy is two stretches.
const std::string kCover = Frame("APIC", "\0image/png\0\x03\0"s + Audio((1u << 20) + (1u << 18) + 3));
const KeptOld kWithCover = {
    Tag(Frame("USLT", "\0eng\0words"s) + TextFrame("TIT2", "Old") + kCover + TextFrame("TPOS", "1/2"), 100),
    Frame("USLT", "\0eng\0words"s) + kCover + TextFrame("TPOS", "1/2")};
// Unsynchronised as a whole: the kept frames go through the buffer of the
// resynchronising copy.
const KeptOld kUnsynchronisedWithCover = {
    TagOf(3, Unsynchronise(TextFrame("TIT2", "Old") + Frame("PRIV", "\xFF\xE0\xFF\0"s + Audio(200000)) + kCover), 0x80),
    Frame("PRIV", "\xFF\xE0\xFF\0"s + Audio(200000)) + kCover};
// Over 2 MiB, so that the buffered copy takes several rounds of 1 MiB.
const std::string kAudio = Audio((5u << 19) + 7);
// A title that makes the new tag one block of 4096 bytes long: header (10),
// frame header (10), encoding byte (1) and the text.
const std::string kBlockTitle(4096 - 21, 't');
// A file system without unnamed files: the temporary file gets a fresh name.
const std::string kNamedTemporary = "tmpfile:*:EOPNOTSUPP";

// A sparse file: behind the audio a hole of 1 MiB, a few bytes, and a hole
// to the end, so that the copy skips a hole (lseek) and gives the new file
// its length (ftruncate).
const std::size_t kTailAt = ((kOld.size() + kAudio.size()) / 4096 + 1) * 4096 + (1u << 20);
const std::string kTail = "tail";
const std::string kSparseOld =
    kOld + kAudio + std::string(kTailAt - kOld.size() - kAudio.size(), '\0') + kTail + std::string(1u << 20, '\0');

std::string OldContent(const Scenario& s)
{
    if (s.keeping)
        return s.keeping->tag + kAudio;
    return s.sparse ? kSparseOld : kOld + kAudio;
}

std::string NewContent(const Scenario& s)
{
    const std::string behindTheTag = OldContent(s).substr(s.keeping ? s.keeping->tag.size() : kOld.size());
    if (!s.title)
        return behindTheTag;
    if (s.keeping) {
        const std::string frames = TextFrame("TIT2", *s.title) + s.keeping->kept;
        return HeaderFor(frames.size()) + frames + behindTheTag;
    }
    TID3v2 tag;
    tag.SetTitle(*s.title);
    return *ID3v2::BuildTag(tag) + behindTheTag;
}

Faults FaultsOf(const Scenario& s, const std::string& rules)
{
    return {rules, std::nullopt, s.keeping != nullptr};
}

TID3v2 Titled(const std::string& title)
{
    TID3v2 tag;
    tag.SetTitle(title);
    return tag;
}

std::string WithRule(const std::string& rules, const std::string& rule)
{
    return rules.empty() ? rule : rule.empty() ? rules : rules + "," + rule;
}

// Every rewrite once with an unnamed temporary file, once with a named one.
std::vector<Scenario> BothTemporaryFiles(std::initializer_list<Scenario> scenarios)
{
    std::vector<Scenario> all;
    for (const Scenario& s : scenarios) {
        all.push_back(s);
        all.push_back(
            {s.name + ", named temporary file", s.title, WithRule(s.rules, kNamedTemporary), s.sparse, s.keeping});
    }
    return all;
}

// The old file, with an attribute to carry over, in a folder whose default
// ACL the new file must not keep: so the copy of attributes, their removal
// and the ACL are among the calls that fail in turn.
void WriteOld(const std::string& path, bool sparse = false, const KeptOld* keeping = nullptr)
{
    WriteFile(path, (keeping ? keeping->tag : kOld) + kAudio);
    if (sparse) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::pwrite(fd, kTail.data(), kTail.size(), static_cast<off_t>(kTailAt)),
                  static_cast<ssize_t>(kTail.size()));
        ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(kSparseOld.size())), 0);
        ::close(fd);
    }
    const std::string rating = "5 stars";
    ASSERT_EQ(::setxattr(path.c_str(), "user.rating", rating.data(), rating.size(), 0), 0);
}

void GiveFolderADefaultAcl(const std::string& folder)
{
    const std::string acl = Acl({{kAclUserObj, 7}, {kAclUser, 4, 1}, {kAclGroupObj, 5}, {kAclMask, 5}, {kAclOther, 5}});
    ASSERT_EQ(::setxattr(folder.c_str(), "system.posix_acl_default", acl.data(), acl.size(), 0), 0);
}

// Checks what one run left in a folder that held the file alone; false
// when the file was lost or damaged, or something was left beside it.
bool ExpectLeft(const std::string& folder, const std::string& path, ino_t inode, const RewriteResult& run,
                Outcome outcome, const std::string& newContent, const std::string& label,
                const std::string& old = kOld + kAudio)
{
    SCOPED_TRACE(label);
    EXPECT_EQ(run.status, outcome == Outcome::kRewritten ? 0 : 1);
    const std::string now = ReadFile(path);
    bool kept = true;
    if (outcome == Outcome::kUntouched) {
        kept = now == old && StatOf(path).st_ino == inode;
        EXPECT_TRUE(now == old) << "the old bytes were changed";
        EXPECT_EQ(StatOf(path).st_ino, inode) << "the file was replaced";
    } else {
        kept = now == newContent;
        EXPECT_TRUE(kept) << "the new content is not complete";
        // What the old file had and nothing the folder would add.
        std::string rating(16, '\0');
        const ssize_t got = ::getxattr(path.c_str(), "user.rating", rating.data(), rating.size());
        EXPECT_EQ(rating.substr(0, got < 0 ? 0 : static_cast<std::size_t>(got)), "5 stars");
        EXPECT_LT(::getxattr(path.c_str(), "system.posix_acl_access", nullptr, 0), 0) << "the folder's ACL was added";
    }
    const auto names = FolderNames(folder);
    const bool alone = names == std::vector<std::string>{"a.mp3"};
    EXPECT_TRUE(alone) << "something was left beside the file: " << testing::PrintToString(names);
    return kept && alone;
}

struct Tally {
    std::map<Outcome, int> byOutcome;
    int total = 0;
    int lost = 0;

    void Count(Outcome outcome, bool kept)
    {
        ++byOutcome[outcome];
        ++total;
        lost += kept ? 0 : 1;
    }
    void Print(const char* what) const
    {
        std::printf("%d %s:", total, what);
        for (const auto& [outcome, count] : byOutcome)
            std::printf(" %d %s;", count, NameOf(outcome));
        std::printf(" %d lost, damaged or left a file behind\n", lost);
    }
};

const char* ErrorFor(const std::string& call)
{
    if (call == "flock")
        return "EWOULDBLOCK";
    if (call == "realpath" || call == "openat" || call == "fstatat" || call == "faccessat" || call == "linkat" ||
        call == "renameat" || call == "unlinkat")
        return "EACCES";
    if (call == "fchmod" || call == "fchown" || call == "fsetxattr" || call == "fremovexattr")
        return "EPERM";
    if (call == "write")
        return "ENOSPC";
    return "EIO";
}

// Each rewrite, with its old file in a folder of its own, done once with
// no fault but the scenario's own: the calls it makes, in order.
const std::vector<Scenario> kEveryCallScenarios = BothTemporaryFiles({
    {"write, copy through a pipe", "New", ""},
    {"write, buffered copy", "New", "splice:*:EINVAL"},
    {"write of a tag of one block, kernel copy", kBlockTitle, ""},
    {"remove, kernel copy", std::nullopt, ""},
    {"remove, buffered copy", std::nullopt, "copy_file_range:*:EXDEV"},
    {"write of a sparse file, copy through a pipe", "New", "", true},
    {"save keeping a cover, copy through a pipe", "New", "", false, &kWithCover},
    {"save keeping a cover, buffered copy", "New", "splice:*:EINVAL", false, &kWithCover},
    {"save keeping frames of a tag unsynchronised as a whole", "New", "", false, &kUnsynchronisedWithCover},
});

std::optional<RewriteResult> CleanRun(const Scenario& s, const TempFolder& folder)
{
    const auto path = folder.Path("a.mp3");
    WriteOld(path, s.sparse, s.keeping);
    GiveFolderADefaultAcl(folder.Path(""));
    if (testing::Test::HasFatalFailure())
        return std::nullopt;
    const RewriteResult clean = RunRewrite(path, s.title, FaultsOf(s, s.rules));
    EXPECT_EQ(clean.status, 0) << s.name;
    EXPECT_TRUE(ReadFile(path) == NewContent(s)) << s.name;
    if (clean.status != 0)
        return std::nullopt;
    return clean;
}

void PrintTo(const Scenario& s, std::ostream* out)
{
    *out << s.name;
}

std::string TestNameOf(const testing::TestParamInfo<Scenario>& info)
{
    std::string name;
    for (const char c : info.param.name)
        if (std::isalnum(static_cast<unsigned char>(c)))
            name += c;
        else if (!name.empty() && name.back() != '_')
            name += '_';
    return name;
}

// Each scenario a test of its own, so that they run side by side.
class EveryFileSystemCall : public testing::TestWithParam<Scenario> {};

TEST_P(EveryFileSystemCall, FailingInTurnLosesNothing)
{
    // Before the rename every failure leaves the old file, but for a failed
    // close of a descriptor only read (the folders on the way, the file), a
    // pipe that cannot be had or made larger (the buffer copies instead, or
    // the pipe takes less at a time), a free space that cannot be asked (it
    // is not judged, as where a file system gives no figures) and a folder
    // that cannot be listed for an earlier save's leftovers (they stay for
    // the next save), and a lease or watch that cannot be had (the kernel
    // offers none); the close of the new file, right before the rename, is
    // checked. After it the new content is in place whatever fails; only the
    // folder's sync can still make the result false, since the rename may
    // not last a power cut.
    const auto expected = [](const TracedCall& c, const TracedCall* next, bool begun,
                             bool renamed) -> std::optional<Outcome> {
        if (c.call == "close" && next && next->call == "renameat")
            return Outcome::kUntouched;
        if (c.call == "close" || c.call == "pipe2" || c.call == "fcntl_pipe_size" || c.call == "fstatvfs" ||
            c.call == "setlease" || c.call == "inotify_add_watch" ||
            (c.call == "fcntl_dup" && !begun))
            return Outcome::kRewritten;
        if (!renamed)
            return Outcome::kUntouched;
        if (c.call == "fsync")
            return Outcome::kUnsynced;
        return std::nullopt;
    };

    const Scenario& s = GetParam();
    TempFolder folder;
    const auto path = folder.Path("a.mp3");
    const auto clean = CleanRun(s, folder);
    ASSERT_TRUE(clean);
    Tally tally;
    bool begun = false;  // the new file made
    bool renamed = false;
    for (std::size_t i = 0; i < clean->trace.size(); ++i) {
        const TracedCall& c = clean->trace[i];
        const TracedCall* next = i + 1 < clean->trace.size() ? &clean->trace[i + 1] : nullptr;
        begun = begun || c.call == "tmpfile";
        if (c.fault)
            continue;  // a fault of the scenario itself
        const std::string label = s.name + ": " + c.call + " #" + std::to_string(c.n);
        const auto outcome = expected(c, next, begun, renamed);
        ASSERT_TRUE(outcome) << label << " comes after the rename and has no expectation";

        WriteOld(path, s.sparse, s.keeping);
        const ino_t inode = StatOf(path).st_ino;
        const std::string rule = c.call + ":" + std::to_string(c.n) + ":" + ErrorFor(c.call);
        const RewriteResult run = RunRewrite(path, s.title, FaultsOf(s, WithRule(s.rules, rule)));
        const bool fired = std::any_of(run.trace.begin(), run.trace.end(), [&](const TracedCall& t) {
            return t.call == c.call && t.n == c.n && t.fault;
        });
        EXPECT_TRUE(fired) << label << ": the fault was not injected";
        // The reason is what the failing call said: a full drive, or a
        // drive error.
        if (run.status == 1) {
            EXPECT_NE(run.reason, ID3v2::FailureKind::kNone) << label;
            if (c.call == "write") {
                EXPECT_EQ(run.reason, ID3v2::FailureKind::kNoRoom) << label;
            }
            if (c.call == "fsync" || c.call == "pread" || c.call == "pread_proc") {
                EXPECT_EQ(run.reason, ID3v2::FailureKind::kDriveError) << label;
            }
        }
        tally.Count(*outcome,
                    ExpectLeft(folder.Path(""), path, inode, run, *outcome, NewContent(s), label, OldContent(s)));
        renamed = renamed || c.call == "renameat";
    }
    EXPECT_TRUE(renamed) << "no rename was seen";
    tally.Print(("file-system calls made to fail, " + s.name).c_str());
}

INSTANTIATE_TEST_SUITE_P(ReplaceTagFaults, EveryFileSystemCall, testing::ValuesIn(kEveryCallScenarios), TestNameOf);

// Between them the rewrites above make every call the shim covers but
// those named in the README, so each of these is made to fail in turn.
TEST(ReplaceTagFaults, TheRewritesMakeEveryCallThatIsMadeToFail)
{
    std::set<std::string> called;
    for (const Scenario& s : kEveryCallScenarios) {
        const TempFolder folder;
        const auto clean = CleanRun(s, folder);
        ASSERT_TRUE(clean);
        for (const TracedCall& c : clean->trace)
            called.insert(c.call);
    }
    for (const char* call : {"realpath", "openat", "tmpfile", "fstat", "fstatat", "statx", "fstatfs", "fstatvfs", "flock",
                             "fcntl", "fcntl_dup", "fcntl_pipe_size", "setlease", "getflags", "fsgetxattr", "lseek", "pread", "pread_proc", "write",
                             "copy_file_range", "pipe2", "splice", "ftruncate", "fchown", "flistxattr", "fgetxattr", "fsetxattr",
                             "fremovexattr", "fchmod", "fsync", "linkat", "renameat", "close", "inotify_add_watch"})
        EXPECT_TRUE(called.count(call)) << call << " was never called, so never made to fail";
    std::printf("the calls made to fail:");
    for (const std::string& call : called)
        std::printf(" %s", call.c_str());
    std::printf("\n");
}

// The disk fills up after a given number of bytes: the write that reaches
// that point is short, every one after it gives ENOSPC.
TEST(ReplaceTagFaults, AFullDiskAtAnyPointLosesNothing)
{
    const Scenario write = {"write", "New", ""};
    const Scenario remove = {"remove", std::nullopt, ""};
    const auto tagLength = static_cast<long long>(NewContent(write).size() - kAudio.size());
    const auto audio = static_cast<long long>(kAudio.size());
    struct Case {
        const Scenario& scenario;
        long long room;
    };
    const Case cases[] = {
        {write, 0}, {write, 1}, {write, tagLength - 1}, {write, tagLength}, {write, tagLength + 1},
        {write, tagLength + (1 << 20) + 3}, {write, tagLength + audio - 1}, {write, tagLength + audio},
        {remove, 0}, {remove, (1 << 20) - 1}, {remove, audio - 1}, {remove, audio},
    };
    Tally tally;
    for (const Case& c : cases)
        for (const std::string& copy :
             {std::string(), std::string("copy_file_range:*:EXDEV,splice:*:EINVAL"), kNamedTemporary}) {
            const std::string label = c.scenario.name + " with room for " + std::to_string(c.room) +
                                      " bytes" + (copy.empty() ? "" : ", " + copy);
            TempFolder folder;
            const auto path = folder.Path("a.mp3");
            WriteOld(path);
            const ino_t inode = StatOf(path).st_ino;
            const RewriteResult run = RunRewrite(path, c.scenario.title, {copy, c.room});
            const bool fits = c.room >= static_cast<long long>(NewContent(c.scenario).size());
            const Outcome outcome = fits ? Outcome::kRewritten : Outcome::kUntouched;
            tally.Count(outcome, ExpectLeft(folder.Path(""), path, inode, run, outcome, NewContent(c.scenario), label));
            EXPECT_EQ(run.reason, fits ? ID3v2::FailureKind::kNone : ID3v2::FailureKind::kNoRoom) << label;
        }
    tally.Print("rewrites on a disk that fills up");
}

// Calls that are interrupted, that do part of their work, or that the file
// system does not offer are carried on: the rewrite still succeeds. A case
// runs for each rewrite that makes its calls.
TEST(ReplaceTagFaults, InterruptedOrPartialCallsAreCarriedOn)
{
    const char* cases[] = {
        "pread:1:EINTR",
        "pread:*:short",
        "write:1:EINTR",
        "write:*:short",
        "copy_file_range:1:EINTR",
        "copy_file_range:*:short",
        "copy_file_range:1:ENOSYS",
        "copy_file_range:1:EOPNOTSUPP",
        "copy_file_range:1:EINVAL",
        "copy_file_range:*:EXDEV,pread:*:short,write:*:short",
        "copy_file_range:*:EXDEV,pread:3:EINTR,write:2:EINTR",
        "splice:1:EINTR",
        "splice:2:EINTR",
        "splice:*:short",
        "splice:1:EINVAL",
        "splice:2:EINVAL",
        "splice:*:EINVAL,pread:*:short,write:*:short",
        "splice:*:EINVAL,pread:3:EINTR,write:2:EINTR",
        // No pipe to be had: the buffer instead.
        "pipe2:1:EMFILE",
        // No unnamed files: a fresh name instead.
        "tmpfile:1:EOPNOTSUPP",
        "tmpfile:1:EISDIR",
        // A fresh name that another program took meanwhile: another one.
        "linkat:1:EEXIST",
        // No owners or permissions on this file system, as on FAT through
        // FUSE: there are none to carry over.
        "fchown:*:ENOSYS,fchmod:*:ENOSYS",
    };
    const Scenario scenarios[] = {
        {"write", "New", ""},
        {"write of a tag of one block", kBlockTitle, ""},
        {"remove", std::nullopt, ""},
        {"save keeping a cover", "New", "", false, &kWithCover},
        {"save keeping frames of a tag unsynchronised as a whole", "New", "", false, &kUnsynchronisedWithCover},
    };
    std::map<std::string, std::set<std::string>> callsOf;
    for (const Scenario& s : scenarios) {
        TempFolder folder;
        WriteOld(folder.Path("a.mp3"), false, s.keeping);
        for (const TracedCall& c : RunRewrite(folder.Path("a.mp3"), s.title, FaultsOf(s, "")).trace)
            callsOf[s.name].insert(c.call);
    }
    Tally tally;
    for (const char* rules : cases) {
        bool ran = false;
        for (const Scenario& s : scenarios) {
            // The case's first call must be one this rewrite makes.
            const std::string first = std::string(rules).substr(0, std::string(rules).find(':'));
            if (callsOf[s.name].count(first) == 0)
                continue;
            ran = true;
            TempFolder folder;
            const auto path = folder.Path("a.mp3");
            WriteOld(path, false, s.keeping);
            const RewriteResult run = RunRewrite(path, s.title, FaultsOf(s, rules));
            const bool kept =
                ExpectLeft(folder.Path(""), path, 0, run, Outcome::kRewritten, NewContent(s), s.name + ", " + rules);
            EXPECT_TRUE(std::any_of(run.trace.begin(), run.trace.end(), [](const TracedCall& t) { return t.fault; }))
                << s.name << ", " << rules << ": nothing was injected";
            tally.Count(Outcome::kRewritten, kept);
        }
        EXPECT_TRUE(ran) << rules << ": no rewrite makes this call";
    }
    tally.Print("rewrites with interrupted, partial or unsupported calls");
}

// Without unnamed files the new file is made under a fresh name. A name that
// is taken by the time it is made (here: the first one tried) is passed
// over for another, and the save goes on.
TEST(ReplaceTagFaults, ATakenFreshNameIsPassedOverForAnother)
{
    const Scenario s = {"write, named temporary file", "New", kNamedTemporary};
    TempFolder folder;
    const auto path = folder.Path("a.mp3");
    WriteOld(path);
    const RewriteResult clean = RunRewrite(path, s.title, {s.rules});
    ASSERT_EQ(clean.status, 0);
    const auto isCall = [](const char* call) { return [call](const TracedCall& t) { return t.call == call; }; };
    const auto tmpfile = std::find_if(clean.trace.begin(), clean.trace.end(), isCall("tmpfile"));
    const auto create = std::find_if(tmpfile, clean.trace.end(), isCall("openat"));
    ASSERT_NE(create, clean.trace.end()) << "no file was made after the unnamed one was refused";

    WriteOld(path);
    const std::string taken = "openat:" + std::to_string(create->n) + ":EEXIST";
    const RewriteResult run = RunRewrite(path, s.title, {WithRule(s.rules, taken)});
    ExpectLeft(folder.Path(""), path, 0, run, Outcome::kRewritten, NewContent(s), taken);
    const auto refused = std::find_if(run.trace.begin(), run.trace.end(), [&create](const TracedCall& t) {
        return t.call == "openat" && t.n == create->n && t.fault;
    });
    ASSERT_NE(refused, run.trace.end()) << taken << " was not injected";
    EXPECT_NE(std::find_if(refused + 1, run.trace.end(), isCall("openat")), run.trace.end())
        << "no other name was tried";
}

Scenario ResynchronisedCopy()
{
    return {"save keeping frames of a tag unsynchronised as a whole", "New", "", false, &kUnsynchronisedWithCover};
}

// The nth read of the resynchronising copy of the kept frames, as a rule's
// call and number: the reads behind the first write, the new tag's head.
std::string ResynchronisedCopyRead(int nth)
{
    const Scenario s = ResynchronisedCopy();
    TempFolder folder;
    WriteOld(folder.Path("a.mp3"), false, s.keeping);
    const RewriteResult clean = RunRewrite(folder.Path("a.mp3"), s.title, FaultsOf(s, ""));
    const auto head = std::find_if(clean.trace.begin(), clean.trace.end(), [](const TracedCall& t) { return t.call == "write"; });
    const auto read = std::find_if(head, clean.trace.end(), [](const TracedCall& t) { return t.call == "pread"; });
    return "pread:" + std::to_string(read == clean.trace.end() ? -1 : read->n + nth - 1);
}

// A copy that ends before the end of the file, with no error, as a file
// system may report the end too early: the file itself has not changed, but
// the new one would lack part of its audio. Or a way of copying that the
// file system refuses as unsupported once part of the audio is in the new
// file: another way would start over behind that part. Either way the save
// is refused and the file left as it was.
TEST(ReplaceTagFaults, ACopyThatEndsEarlyOrIsRefusedPartWayIsRefused)
{
    struct Case {
        Scenario scenario;
        std::string early;
    };
    const Case cases[] = {
        {{"remove, kernel copy", std::nullopt, ""}, "copy_file_range:1:end"},
        {{"write, copy through a pipe", "New", ""}, "splice:1:end"},
        {{"write, copy through a pipe", "New", ""}, "splice:3:end"},
        // The first read is the header's, the second the digest of the
        // file's start, the third the header's again; the fifth the copy's
        // second MiB.
        {{"remove, buffered copy", std::nullopt, "copy_file_range:*:EXDEV"}, "pread:5:end"},
        // The first splice fills the pipe, the second empties it into the
        // new file, the third is refused.
        {{"write, copy through a pipe", "New", ""}, "splice:3:EINVAL"},
        {{"remove, kernel copy", std::nullopt, ""}, "copy_file_range:1:short,copy_file_range:2:EXDEV"},
        // The first two splices copy the kept lyrics; the third begins the
        // cover's copy, the fifth its second MiB.
        {{"save keeping a cover", "New", "", false, &kWithCover}, "splice:3:end"},
        {{"save keeping a cover", "New", "", false, &kWithCover}, "splice:5:end"},
        {{"save keeping a cover", "New", "", false, &kWithCover}, "splice:5:EINVAL"},
        {ResynchronisedCopy(), ResynchronisedCopyRead(2) + ":end"},
        {ResynchronisedCopy(), ResynchronisedCopyRead(5) + ":end"},
    };
    for (const Case& c : cases) {
        const std::string label = c.scenario.name + ", " + c.early;
        TempFolder folder;
        const auto path = folder.Path("a.mp3");
        WriteOld(path, false, c.scenario.keeping);
        const ino_t inode = StatOf(path).st_ino;
        const RewriteResult run = RunRewrite(path, c.scenario.title, FaultsOf(c.scenario, WithRule(c.scenario.rules, c.early)));
        ExpectLeft(folder.Path(""), path, inode, run, Outcome::kUntouched, NewContent(c.scenario), label,
                   OldContent(c.scenario));
        const std::string call = c.early.substr(0, c.early.find(':'));
        EXPECT_TRUE(std::any_of(run.trace.begin(), run.trace.end(),
                                [&call](const TracedCall& t) { return t.call == call && t.fault; }))
            << label << ": the fault was not injected";
        // Found by the copy itself, not only by the compare after the sync.
        EXPECT_TRUE(std::none_of(run.trace.begin(), run.trace.end(), [](const TracedCall& t) { return t.call == "fsync"; }))
            << label << ": the copy went on";
        // A file that ends before it did when measured was changed meanwhile.
        if (c.early.find(":end") != std::string::npos) {
            EXPECT_EQ(run.reason, ID3v2::FailureKind::kChangedMeanwhile) << label;
        }
    }
}

// Without /proc (a chroot, some containers) the unnamed new file is linked
// to a name through its descriptor itself, which root may do.
TEST(ReplaceTagFaults, WithoutProcTheNewFileIsLinkedThroughItsDescriptor)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "linking a descriptor itself (AT_EMPTY_PATH) takes CAP_DAC_READ_SEARCH: run as root";
    const Scenario s = {"write", "New", ""};
    TempFolder folder;
    const auto path = folder.Path("a.mp3");
    WriteOld(path);
    const std::string noProc = "linkat:1:ENOENT";
    const RewriteResult run = RunRewrite(path, s.title, {noProc});
    ExpectLeft(folder.Path(""), path, 0, run, Outcome::kRewritten, NewContent(s), noProc);
    const auto links = std::count_if(run.trace.begin(), run.trace.end(), [](const TracedCall& t) { return t.call == "linkat"; });
    EXPECT_EQ(links, 2) << "the refused link through /proc was not followed by the descriptor's own";
}

// Each copy takes the fastest way for the positions of the audio: the
// kernel's copy_file_range where it starts on a block boundary in both
// files, and may share the blocks; a pipe elsewhere, where copy_file_range
// is slower and shares nothing. Neither goes through a buffer of ours.
TEST(ReplaceTagFaults, EachCopyTakesTheFastestWayForItsPosition)
{
    const std::string oldInsideABlock = Tag(TextFrame("TIT2", "Old"), 100);
    struct Case {
        std::string name;
        std::optional<std::string> title;
        const std::string& old;
        bool aligned;
    };
    const Case cases[] = {
        {"a tag of 24 bytes", "ABC", kOld, false},
        {"a tag of 4095 bytes", std::string(4096 - 22, 't'), kOld, false},
        {"a tag of 4096 bytes", kBlockTitle, kOld, true},
        {"a tag of 4096 bytes over one of 124", kBlockTitle, oldInsideABlock, false},
        {"a removal", std::nullopt, kOld, true},
        {"a removal of a tag of 124 bytes", std::nullopt, oldInsideABlock, false},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        const auto path = folder.Path("a.mp3");
        WriteFile(path, c.old + kAudio);
        const RewriteResult run = RunRewrite(path, c.title, {});
        ASSERT_EQ(run.status, 0) << c.name;
        ASSERT_TRUE(ReadFile(path) == (c.title ? *ID3v2::BuildTag(Titled(*c.title)) : "") + kAudio) << c.name;
        const auto made = [&run](const char* call) {
            return std::count_if(run.trace.begin(), run.trace.end(), [call](const TracedCall& t) { return t.call == call; });
        };
        EXPECT_EQ(made("copy_file_range") > 0, c.aligned) << c.name;
        EXPECT_EQ(made("splice") > 0, !c.aligned) << c.name;
        // The header and the old tag are read before the copy, and both
        // files are read again after the sync to compare them; the copy
        // itself reads nothing into a buffer.
        const auto copyStart = std::find_if(run.trace.begin(), run.trace.end(), [](const TracedCall& t) {
            return t.call == "copy_file_range" || t.call == "splice";
        });
        const auto synced = std::find_if(copyStart, run.trace.end(), [](const TracedCall& t) { return t.call == "fsync"; });
        ASSERT_NE(synced, run.trace.end()) << c.name;
        EXPECT_EQ(std::count_if(copyStart, synced, [](const TracedCall& t) { return t.call == "pread"; }), 0) << c.name;
    }
}

// The new file's bytes are on the disk before it takes the name, and the
// rename is on the disk before the save says true: a power cut at any
// moment leaves the old file or the new one, and after a true the new one.
TEST(ReplaceTagFaults, TheNewFileIsSyncedBeforeItsRenameAndTheFolderAfterIt)
{
    const Scenario scenarios[] = {
        {"write", "New", ""},
        {"write, named temporary file", "New", kNamedTemporary},
        {"remove", std::nullopt, ""},
    };
    for (const Scenario& s : scenarios) {
        SCOPED_TRACE(s.name);
        TempFolder folder;
        const auto path = folder.Path("a.mp3");
        WriteOld(path);
        const RewriteResult run = RunRewrite(path, s.title, {s.rules});
        ASSERT_EQ(run.status, 0);
        const auto rename = std::find_if(run.trace.begin(), run.trace.end(),
                                         [](const TracedCall& t) { return t.call == "renameat"; });
        ASSERT_NE(rename, run.trace.end()) << "no rename was seen";
        const auto syncOf = [](bool ofFolder) {
            return [ofFolder](const TracedCall& t) { return t.call == "fsync" && t.folder == ofFolder; };
        };
        EXPECT_TRUE(std::any_of(run.trace.begin(), rename, syncOf(false))) << "the new file was not synced before its rename";
        EXPECT_TRUE(std::any_of(rename, run.trace.end(), syncOf(true))) << "the folder was not synced after the rename";
    }
}

}  // namespace
