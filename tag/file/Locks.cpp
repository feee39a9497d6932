/*
 * Tries one lock and probes for others, never waiting.
 */
#include "tag/file/Locks.h"

#include <fcntl.h>
#include <sys/file.h>

namespace ID3v2 {

bool TakeExclusiveFlock(int fd)
{
    return ::flock(fd, LOCK_EX | LOCK_NB) == 0;
}

bool NoOtherPosixLocks(int fd)
{
    // Zeroed because l_len 0 reaches the file's end and l_pid must be 0.
    struct flock probe {};
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    return ::fcntl(fd, F_OFD_GETLK, &probe) == 0 && probe.l_type == F_UNLCK;
}

}  // namespace ID3v2
