/*
 * Multiplies the blocks open to ordinary users by the fragment size, the unit statvfs counts them
 * in.
 */
#include "tag/file/FreeSpace.h"

#include <sys/statvfs.h>

namespace ID3v2 {

std::optional<std::int64_t> FreeBytesForUser(int fd)
{
    struct statvfs system {};
    if (::fstatvfs(fd, &system) != 0 || system.f_blocks == 0)
        return std::nullopt;
    return static_cast<std::int64_t>(system.f_bavail) * static_cast<std::int64_t>(system.f_frsize);
}

}  // namespace ID3v2
