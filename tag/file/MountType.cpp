/*
 * Tells which type of file system a descriptor lies on, with the FUSE subtype where the mount
 * table names one. The mount id from statx picks the row of /proc/self/mountinfo; without an id, a
 * table or a matching row, the statfs magic decides instead. That fallback knows just FUSE and
 * overlay.
 */
#include "tag/file/MountType.h"

#include "tag/file/FileHandle.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/vfs.h>

#include <cerrno>
#include <sstream>
#include <vector>

namespace ID3v2 {

namespace {

constexpr long kFuseMagic = 0x65735546;
constexpr long kOverlayMagic = 0x794c7630;

MountType FromMagic(long magic)
{
    if (magic == kFuseMagic)
        return {"fuse", {}};
    if (magic == kOverlayMagic)
        return {"overlay", {}};
    // Any other magic gives an empty type, which is still an answer and not a failure.
    return {};
}

// The whole of a file that tells no size (a /proc file gives 0).
std::optional<std::string> ReadWhole(int fd)
{
    std::string text;
    char buffer[16384];
    for (;;) {
        const auto got = ReadAt(fd, static_cast<std::int64_t>(text.size()), buffer, sizeof buffer);
        if (!got)
            return std::nullopt;
        text.append(buffer, *got);
        // ReadAt comes back short only at the end: 20000 bytes arrive as 16384 and then 3616,
        // while exactly 16384 take a second read of 0.
        if (*got < sizeof buffer)
            return text;
    }
}

}  // namespace

std::optional<MountType> FindMount(const std::string& mountTable, unsigned long long id)
{
    std::istringstream lines(mountTable);
    for (std::string line; std::getline(lines, line);) {
        // id parent major:minor root mount-point options [optional...] - type source super-options;
        // spaces within a field are written \040, so "-" alone ends the optional fields.
        std::istringstream fields(line);
        std::vector<std::string> words;
        for (std::string word; fields >> word;)
            words.push_back(word);
        if (words.empty() || words[0] != std::to_string(id))
            continue;
        // Six fixed fields fill words 0 to 5, so a mount point named "-" is not taken for the
        // separator. The bound makes sure a type follows it.
        for (std::size_t i = 6; i + 1 < words.size(); ++i)
            if (words[i] == "-") {
                const std::string& named = words[i + 1];
                // "fuse.sshfs" becomes type "fuse" and subtype "sshfs"; "ext4" has no dot and
                // keeps an empty subtype.
                const std::size_t dot = named.find('.');
                if (dot == std::string::npos)
                    return MountType{named, {}};
                return MountType{named.substr(0, dot), named.substr(dot + 1)};
            }
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<MountType> MountTypeOf(int fd, Failure* why)
{
    const auto failed = [why] {
        Fail(why, FailureFromError(errno, FailureKind::kSystemError, {}));
        return std::nullopt;
    };
    struct statfs system {};
    if (::fstatfs(fd, &system) != 0)
        return failed();
    struct statx mount {};
    if (::statx(fd, "", AT_EMPTY_PATH, STATX_MNT_ID, &mount) != 0)
        return failed();
    // A kernel that does not know the mount id still succeeds but leaves this bit clear, and
    // stx_mnt_id then means nothing.
    if ((mount.stx_mask & STATX_MNT_ID) == 0)
        return FromMagic(static_cast<long>(system.f_type));
    const FileHandle table(::openat(AT_FDCWD, "/proc/self/mountinfo", O_RDONLY | O_CLOEXEC));
    if (!table) {
        if (errno == ENOENT)
            return FromMagic(static_cast<long>(system.f_type));
        return failed();
    }
    const auto text = ReadWhole(table.Get());
    if (!text) {
        Fail(why, FailureFromError(errno, FailureKind::kDriveError, {}));
        return std::nullopt;
    }
    // One the table no longer lists (unmounted lazily meanwhile) is told by
    // its magic.
    const auto found = FindMount(*text, mount.stx_mnt_id);
    return found ? *found : FromMagic(static_cast<long>(system.f_type));
}

}  // namespace ID3v2
