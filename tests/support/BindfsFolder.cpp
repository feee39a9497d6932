/*
 * Mounts a bindfs view over a folder, returning early when a step cannot be done. A reason is set
 * only when the machine lacks something; a failed mkdir sets none, so it counts as a failure, not
 * a skip.
 */
#include "BindfsFolder.h"

#include "ChildProcess.h"

#include <sys/stat.h>
#include <unistd.h>

namespace fixtures {

BindfsFolder::BindfsFolder(const std::vector<std::string>& options, const std::string& beneath)
    : beneath_(beneath.empty() ? Folder().Path("real") : beneath)
{
    const auto bindfs = FindProgram("bindfs");
    const auto fusermount = FindProgram("fusermount");
    if (::geteuid() != 0 || ::access("/dev/fuse", R_OK | W_OK) != 0 || !bindfs || !fusermount) {
        SetMissing("needs root, /dev/fuse, and bindfs and fusermount on PATH to mount a folder through bindfs");
        return;
    }
    // A folder given by the caller must already exist.
    if (beneath.empty() && ::mkdir(beneath_.c_str(), 0755) != 0)
        return;
    std::vector<std::string> argv = {*bindfs};
    argv.insert(argv.end(), options.begin(), options.end());
    argv.push_back(beneath_);
    argv.push_back(MountPoint());
    Mount(argv, {*fusermount, "-u", MountPoint()});
}

// The image's base is listed first, so it is mounted before its path is read here.
CoarseBindfsFolder::CoarseBindfsFolder() : BindfsFolder({}, image.Mounted() ? image.Path("") : std::string())
{
    if (!image.Missing().empty())
        SetMissing(image.Missing());
    // A view of a folder of its own would not be coarse: a failure.
    else if (!image.Mounted())
        Unmount();
}

}  // namespace fixtures
