// Who may save on a file system that keeps no owners or permissions (FAT
// through FUSE, among others): the shim makes fchown and fchmod give ENOSYS
// there, as such a file system does. The new file cannot be given the old
// one's owner, so nothing refuses a stranger on the way; only the check that
// this user is the owner or may write the file does. The save runs as
// nobody, in a folder that everyone may write.
#include "tag/ID3v2.h"

#include "AsUser.h"
#include "ChildProcess.h"
#include "TagFixtures.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

using namespace fixtures;

namespace {

const std::string kOld = Tag(TextFrame("TIT2", "Old")) + Audio(3000);
const char* const kNoOwners = "LUMBREL_FAULTS=fchown:*:ENOSYS,fchmod:*:ENOSYS";

// The fault runner and its shim, copied where nobody may run them: the
// build folder may sit in a home that others cannot enter.
struct Tools {
    TempFolder folder;
    std::string runner = folder.Path("fault_runner");
    std::string shim = folder.Path("fault_shim.so");

    Tools()
    {
        std::filesystem::copy_file(LUMBREL_FAULT_RUNNER, runner);
        std::filesystem::copy_file(LUMBREL_FAULT_SHIM, shim);
        ::chmod(folder.Path("").c_str(), 0755);
        ::chmod(runner.c_str(), 0755);
        ::chmod(shim.c_str(), 0644);
    }
};

// The fault runner's exit status for a save as user: 0 saved, 1 refused.
bool SaveAsGives(const Tools& tools, uid_t user, gid_t group, const std::string& path, int status)
{
    const auto matched = AsUser(user, group, [&tools, &path, status] {
        const RunResult run = Run({tools.runner, path, "New"}, {"LD_PRELOAD=" + tools.shim, kNoOwners});
        if (run.exitCode != status)
            std::fprintf(stderr, "the fault runner gave %d: %s\n", run.exitCode, run.err.c_str());
        return run.exitCode == status;
    });
    return matched.value_or(false);
}

TEST(OwnerlessFileSystem, OnlyTheOwnerOrAUserWhoMayWriteTheFileSaves)
{
    if (!CanActAsOthers())
        GTEST_SKIP() << "needs root, to act as other users (daemon, nobody)";
    const Tools tools;
    const bool reachable = AsUser(kNobody, kNogroup, [&tools] {
                               return ::access(tools.runner.c_str(), X_OK) == 0 &&
                                      ::access(tools.shim.c_str(), R_OK) == 0;
                           }).value_or(false);
    if (!reachable)
        GTEST_SKIP() << "nobody cannot run programs from the temporary folder";

    struct Case {
        const char* name;
        uid_t owner;
        mode_t mode;
        bool saves;
    };
    const Case cases[] = {
        {"daemon's file, readable by all", kDaemon, 0644, false},
        {"daemon's file, writable by nobody's group", kDaemon, 0664, true},
        {"daemon's file, writable by all", kDaemon, 0666, true},
        {"nobody's own read-only file", kNobody, 0444, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        ASSERT_EQ(::chmod(folder.Path("").c_str(), 0777), 0);
        const std::string path = folder.Path("a.mp3");
        WriteFile(path, kOld);
        ASSERT_EQ(::chown(path.c_str(), c.owner, kNogroup), 0);
        ASSERT_EQ(::chmod(path.c_str(), c.mode), 0);
        const struct stat before = StatOf(path);

        EXPECT_TRUE(SaveAsGives(tools, kNobody, kNogroup, path, c.saves ? 0 : 1));
        EXPECT_EQ(FolderNames(folder.Path("")), std::vector<std::string>{"a.mp3"});
        if (c.saves) {
            TID3v2 back;
            EXPECT_TRUE(back.ReadTag(path));
            EXPECT_EQ(back.Title(), "New");
            continue;
        }
        const struct stat after = StatOf(path);
        EXPECT_EQ(ReadFile(path), kOld);
        EXPECT_EQ(after.st_ino, before.st_ino) << "the file was replaced";
        EXPECT_EQ(after.st_uid, before.st_uid);
        EXPECT_EQ(after.st_mode, before.st_mode);
    }
}

}  // namespace
