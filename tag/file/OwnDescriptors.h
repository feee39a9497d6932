// Opening again the file that a descriptor of this process holds, through
// the process's own descriptor folder (/proc/self/fd). The folder is opened
// once and kept, which spares each reopen the walk through /proc, self and
// fd; a child made by fork() drops the parent's folder, which names the
// parent's descriptors, and opens its own on first use.
#pragma once

namespace ID3v2 {

// A new descriptor, opened with flags, of the very inode that fd holds;
// -1 with errno when it cannot be opened, ENOENT among others where /proc
// is not mounted.
int ReopenOwnDescriptor(int fd, int flags);

}  // namespace ID3v2
