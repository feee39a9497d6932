// What killed rewrites left in a folder. A rewrite that cannot make its new
// file without a name (FAT, exFAT, most FUSE file systems) makes it under a
// name of ours and holds it locked; killed during the copy, it leaves a
// partial file that nothing else would ever remove.
#pragma once

namespace ID3v2 {

// Removes from the open folder every file that bears one of our temporary
// names (TemporaryName.h), is a regular file with no other name, belongs to
// this user (to anyone, when the user is root), and is locked by no process
// in any way (flock, POSIX or open-file-description lock): the rewrite that
// made it is gone. Nothing else is touched, and a failure only leaves a
// file where it is.
//
// A named new file is locked a moment after it is made: a rewrite in the
// same folder that looks in just that moment removes it, and the rewrite
// that made it then fails, with the file untouched.
void RemoveLeftovers(int folder);

}  // namespace ID3v2
