/*
 * Takes a given path through a row of checks: made absolute, looked at with stat, then handled as
 * a folder or as an MP3 file. ReadableFolder resolves and test-opens the folder in both cases. The
 * kind starts as Unusable and changes only after the last check, so an early return needs just a
 * reason.
 */
#include "app/disk/PathToOpen.h"

#include "app/disk/Paths.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

PathToOpen Unusable(std::string reason)
{
    PathToOpen target;
    target.reason = std::move(reason);
    return target;
}

// The folder's path with its links resolved, once it is known to be a
// folder that can be read.
bool ReadableFolder(const std::string& path, std::string& resolved, std::string& reason)
{
    // realpath allocates its result with malloc, hence free as the deleter.
    const std::unique_ptr<char, decltype(&std::free)> real(realpath(path.c_str(), nullptr), &std::free);
    if (!real) {
        reason = std::strerror(errno);
        return false;
    }
    DIR* dir = opendir(real.get());
    if (dir == nullptr) {
        reason = std::strerror(errno);
        return false;
    }
    closedir(dir);
    resolved = real.get();
    return true;
}

}  // namespace

PathToOpen ResolvePathToOpen(const std::string& given, const std::string& currentFolder)
{
    if (given.empty())
        return Unusable(std::strerror(ENOENT));
    const std::string path = given.front() == '/' ? given : JoinPath(currentFolder, given);
    struct stat status {};
    if (stat(path.c_str(), &status) != 0)
        return Unusable(std::strerror(errno));

    PathToOpen target;
    if (S_ISDIR(status.st_mode)) {
        if (!ReadableFolder(path, target.folder, target.reason))
            return target;
        target.kind = PathToOpen::Kind::Folder;
        return target;
    }
    if (!S_ISREG(status.st_mode))
        return Unusable("Not a file or folder");

    // A regular file's path cannot end in '/', so it has a name after the
    // last one.
    const std::string::size_type slash = path.rfind('/');
    // For "/a.mp3" the slash is at 0 and the part before it is empty, so the root is named
    // outright; "/music/a.mp3" gives "/music".
    const std::string parent = slash == 0 ? std::string("/") : path.substr(0, slash);
    target.name = path.substr(slash + 1);
    if (target.name.front() == '.' || !IsMp3Name(target.name))
        return Unusable("Not an MP3 file that the file list shows");
    // Only the parent's links are resolved: a file that is itself a link keeps the name and folder
    // it was given by.
    if (!ReadableFolder(parent, target.folder, target.reason))
        return target;
    target.kind = PathToOpen::Kind::File;
    return target;
}
