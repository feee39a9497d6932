// Locks against other programs: the flock that the tag reading honours, and
// the POSIX kind (lockf, fcntl, open-file-description locks), which knows
// nothing of flock and which many programs take instead.
#pragma once

namespace ID3v2 {

// An exclusive flock on fd, taken without waiting: false when another
// program holds an flock on the file.
bool TakeExclusiveFlock(int fd);

// Whether no other program holds a POSIX or open-file-description lock on
// any part of fd's file, for reading or writing: the probe for a write lock
// over the whole file finds every such lock that is not fd's own.
bool NoOtherPosixLocks(int fd);

}  // namespace ID3v2
