#include "tag/file/Leftovers.h"

#include "tag/file/FileHandle.h"
#include "tag/file/Locks.h"
#include "tag/file/TemporaryName.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

namespace ID3v2 {

namespace {

struct CloseListing {
    void operator()(DIR* listing) const { ::closedir(listing); }
};

std::vector<std::string> TemporaryNames(int folder)
{
    // The duplicate shares the folder's position, which nothing else uses.
    const int own = ::fcntl(folder, F_DUPFD_CLOEXEC, 0);
    if (own < 0)
        return {};
    const std::unique_ptr<DIR, CloseListing> listing(::fdopendir(own));
    if (!listing) {
        ::close(own);
        return {};
    }
    ::rewinddir(listing.get());
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(listing.get()))
        if (IsTemporaryName(entry->d_name))
            names.emplace_back(entry->d_name);
    return names;
}

// No lock of any kind on the file, and from now on ours.
bool LockedByNoOne(int fd)
{
    return TakeExclusiveFlock(fd) && NoOtherPosixLocks(fd);
}

void RemoveIfLeftOver(int folder, const std::string& name)
{
    struct stat info {};
    const FileHandle file = OpenRegularFileAt(folder, name, false, &info);
    // Root's save may have been of another user's file, whose new file it
    // gave to that user before it was killed: root removes any owner's.
    const bool owned = ::geteuid() == 0 || info.st_uid == ::geteuid();
    if (!file || !owned || info.st_nlink != 1 || !LockedByNoOne(file.Get()))
        return;
    // Locked now, so no other rewrite removes it meanwhile; the name must
    // still be this file's.
    struct stat now {};
    if (::fstatat(folder, name.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0 && SameFile(now, info))
        ::unlinkat(folder, name.c_str(), 0);
}

}  // namespace

void RemoveLeftovers(int folder)
{
    for (const std::string& name : TemporaryNames(folder))
        RemoveIfLeftOver(folder, name);
}

}  // namespace ID3v2
