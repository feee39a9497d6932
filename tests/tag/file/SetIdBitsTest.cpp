// A save leaves the set-user-ID, set-group-ID and sticky bits as a write in
// place by the same user would: each mode is written once for real, by
// root and by the owner, and the save must give the file what that write
// left.
#include "tag/ID3v2.h"

#include "AsUser.h"
#include "TagFixtures.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

using namespace fixtures;

namespace {

const std::string kOld = Tag(TextFrame("TIT2", "Old")) + Audio(3000);

struct Saver {
    const char* name;
    uid_t user;
    gid_t group;
};

// daemon's file of that mode, in a folder every user may write.
void MakeFile(const std::string& path, mode_t mode)
{
    WriteFile(path, kOld);
    ASSERT_EQ(::chown(path.c_str(), kDaemon, kDaemonGroup), 0);
    ASSERT_EQ(::chmod(path.c_str(), mode), 0);
}

// What one write by the saver leaves of the mode.
std::optional<mode_t> ModeAfterARealWrite(const std::string& path, const Saver& saver)
{
    const auto wrote = AsUser(saver.user, saver.group, [path] {
        const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
        const bool done = fd >= 0 && ::write(fd, "x", 1) == 1;
        return fd >= 0 && ::close(fd) == 0 && done;
    });
    if (wrote != true)
        return std::nullopt;
    return StatOf(path).st_mode & 07777;
}

TEST(SetIdBits, ASaveLeavesThemAsAWriteBySameUser)
{
    if (!CanActAsOthers())
        GTEST_SKIP() << "needs root, to act as the file's owner (daemon) and to give it set-id bits";
    TempFolder folder;
    ASSERT_EQ(::chmod(folder.Path("").c_str(), 0777), 0);
    const Saver savers[] = {{"root", 0, 0}, {"the owner", kDaemon, kDaemonGroup}};
    const mode_t modes[] = {04755, 02755, 02745, 02705, 01755, 06775, 07777, 04600, 03764};
    for (const Saver& saver : savers)
        for (const mode_t mode : modes) {
            SCOPED_TRACE(std::string(saver.name) + ", mode " + std::to_string(mode >> 9) +
                         std::to_string((mode >> 6) & 7) + std::to_string((mode >> 3) & 7) +
                         std::to_string(mode & 7));
            const std::string written = folder.Path("written.mp3");
            MakeFile(written, mode);
            const auto expected = ModeAfterARealWrite(written, saver);
            ASSERT_TRUE(expected.has_value());

            const std::string saved = folder.Path("saved.mp3");
            MakeFile(saved, mode);
            const std::string path = saved;
            EXPECT_EQ(AsUser(saver.user, saver.group,
                             [path] {
                                 TID3v2 tag;
                                 tag.SetTitle("New");
                                 return tag.WriteTag(path);
                             }),
                      true);
            EXPECT_EQ(StatOf(saved).st_mode & 07777, *expected);
            EXPECT_EQ(StatOf(saved).st_uid, kDaemon);
        }
}

}  // namespace
