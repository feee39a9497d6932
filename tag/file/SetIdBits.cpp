#include "tag/file/SetIdBits.h"

#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace ID3v2 {

namespace {

// The effective capabilities, asked of the kernel itself: a root without
// CAP_FSETID (in a container, say) loses the bits on a write too.
bool MayKeepSetIdBits()
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
    if (::syscall(SYS_capget, &header, data) != 0)
        return false;
    return (data[CAP_TO_INDEX(CAP_FSETID)].effective & CAP_TO_MASK(CAP_FSETID)) != 0;
}

}  // namespace

mode_t ModeAfterWrite(mode_t mode)
{
    mode &= 07777;
    if (MayKeepSetIdBits())
        return mode;
    mode &= ~static_cast<mode_t>(S_ISUID);
    // Without group execute, set-group-ID is the old mark for mandatory
    // locking, which a write leaves.
    if ((mode & S_IXGRP) != 0)
        mode &= ~static_cast<mode_t>(S_ISGID);
    return mode;
}

}  // namespace ID3v2
