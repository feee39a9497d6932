// What a file is beyond its mode and attributes: its inode flags (chattr)
// and its project id, the number project quotas count it under.
#pragma once

#include "tag/file/Failure.h"

namespace ID3v2 {

// Whether fd, a file or a folder, is append-only or immutable: then nothing
// in the folder can be renamed or removed, nor the file replaced. False
// where the file system keeps no flags; true when they cannot be read. *why,
// when given, then tells which of the two it was (its path is the caller's).
bool RefusesReplacing(int fd, Failure* why = nullptr);

// Gives to the flags of from that an owner may set (A, c, d, S, s, u and
// the like, not a or i) and from's project id, each only where it differs,
// and checks that to then has them: true where the file system keeps
// neither. False when one cannot be set or is not kept (a project id that
// only root may give, or a flag this file system ignores); *why, when
// given, then tells which.
bool CopyInodeFlags(int from, int to, Failure* why = nullptr);

}  // namespace ID3v2
