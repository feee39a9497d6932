// A file and a fault rule that make a save take long enough for another
// program to act in the middle of it, for the tests of changes made during
// a save.
#pragma once

#include "TagFixtures.h"

#include <string>

namespace faults {

inline const std::string kOld = fixtures::Tag(fixtures::TextFrame("TIT2", "Old"), 100);
// Four rounds of the buffered copy.
inline const std::string kAudio = fixtures::Audio((7u << 19) + 5);
// About 600 ms of copying kAudio, through the buffer (neither of the
// kernel's ways is taken here): time for the other program to act in it.
inline const std::string kSlowCopy = "copy_file_range:*:EXDEV,splice:*:EINVAL,pread:*:delay120";

// A kernel that gives the save neither a lease nor a watch (some FUSE and
// network file systems): what the save then sees of another program it
// sees by its own checks alone.
inline const std::string kNoLeaseNorWatch = "setlease:*:EINVAL,inotify_add_watch:*:ENOSPC";

inline std::string Without(const std::string& rules)
{
    return kNoLeaseNorWatch + "," + rules;
}

}  // namespace faults
