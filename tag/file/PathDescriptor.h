// Opening a file only once what its name holds is known, with nothing in
// between that another program could change: the name is opened with
// O_PATH, which opens no device or pipe and runs no driver, the descriptor
// is looked at with fstat, and only a regular file is opened for reading,
// through that very descriptor (its entry in /proc/self/fd), so the name is
// not looked up twice.
#pragma once

#include "tag/file/Failure.h"
#include "tag/file/FileHandle.h"

#include <sys/stat.h>

#include <string>

namespace ID3v2 {

enum class PathOpen {
    kOpened,    // a regular file, open for reading
    kRefused,   // not a regular file, or any call failed
    kNoProcFs,  // /proc is not mounted: the descriptor cannot be reopened
};

// Opens name in the folder (AT_FDCWD: a path of its own) for reading, when
// it is a regular file; through a link only when followLinks. On kOpened,
// *file is the descriptor and *info describes it, as the fstat of the
// O_PATH descriptor saw it; on
// kRefused, *why, when given, tells what the failing step saw.
PathOpen OpenRegularThroughPath(int folder, const std::string& name, bool followLinks, FileHandle* file,
                                struct stat* info, Failure* why = nullptr);

}  // namespace ID3v2
