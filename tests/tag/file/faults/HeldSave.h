// A file and a fault rule that hold a save in the middle of its copy, for
// the tests of changes another program makes during a save.
#pragma once

#include "TagFixtures.h"

#include <string>

namespace faults {

inline const std::string kOld = fixtures::Tag(fixtures::TextFrame("TIT2", "Old"), 100);
// Four rounds of the buffered copy.
inline const std::string kAudio = fixtures::Audio((7u << 19) + 5);
// A hold that the test ends itself, once it has acted (RewriteProcess's
// Wait, or its end): however slow a busy machine makes the test, the save
// is still held when it acts. The bound ends a hold nobody ends, and stays
// below the kernel's time for a lease to be given up (45 s): an open for
// writing that waited for the save, as where the save kept its lease, then
// still waits for the save's end instead of being let through meanwhile.
inline const std::string kHeldUntilLetGo = "delay30000";

// Through the buffer (neither of the kernel's ways is taken here), which
// copies 1 MiB a round: the first write is the new tag's, the second the
// first MiB of audio. The save is held after it, until the test lets it go,
// while the rest of the audio is still to be copied.
inline const std::string kHeldInTheCopy = "copy_file_range:*:EXDEV,splice:*:EINVAL,write:2:" + kHeldUntilLetGo;

// A kernel that gives the save neither a lease nor a watch (some FUSE and
// network file systems): what the save then sees of another program it
// sees by its own checks alone.
inline const std::string kNoLeaseNorWatch = "setlease:*:EINVAL,inotify_add_watch:*:ENOSPC";

inline std::string Without(const std::string& rules)
{
    return kNoLeaseNorWatch + "," + rules;
}

}  // namespace faults
