// Who may replace a file, and the owner, group and mode its replacement
// gets. Decided here alone: a replacement belongs to whoever makes it, so
// it is made by root, or by the file's owner where the file's group can be
// kept; anyone else is refused, whatever the mode or the folder allows.
// Where the file system keeps no owners (FAT through FUSE), whoever the
// kernel lets write the file may replace it.
#pragma once

#include "tag/file/Failure.h"

#include <sys/stat.h>

namespace ID3v2 {

// The first half, before anything is made: the user owns the file (and may
// so rewrite an own read-only file), or may write it.
bool MayReplace(int file, const struct stat& original);

// The second half, on the new, still empty file: it gets the original's
// owner and group, which the kernel allows root alone, or the owner within
// the group. Checked afterwards, since some file systems accept the change
// and ignore it. keepsOwners is set false where the file system has no
// owners to give; the save then goes on. On failure *why, when given, says
// whether the owner or the group was not kept (its path is the caller's).
bool GiveOwner(int to, const struct stat& original, bool& keepsOwners, Failure* why = nullptr);

// The original's permission bits, a read-only file's too: the user's own
// write protection stays. Set-user-ID, set-group-ID and the sticky bit are
// as a write by this process would leave them (SetIdBits.h).
// Checked afterwards, like the owner.
bool GiveMode(int to, const struct stat& original, bool keepsOwners, Failure* why = nullptr);

}  // namespace ID3v2
