#include "tag/ReplaceTag.h"

#include "tag/TagReading.h"
#include "tag/file/DataRuns.h"
#include "tag/file/ExtendedAttributes.h"
#include "tag/file/FileContent.h"
#include "tag/file/FileCopy.h"
#include "tag/file/FileHandle.h"
#include "tag/file/FreeSpace.h"
#include "tag/file/PinnedFile.h"
#include "tag/file/TemporaryFile.h"
#include "tag/format/TagLayout.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace ID3v2 {

namespace {

// A file system that keeps no owners or permissions (FAT, through FUSE
// among others) has no call to change them at all.
bool KeepsNoOwners(int error)
{
    return error == ENOSYS || error == EOPNOTSUPP;
}

// Gives the new file the old one's owner and group, before anything is
// copied, so that a rewrite this user may not make is refused at once. A
// user who may not set them is refused; nobody ends up owning, or sharing
// through another group, a file that was not theirs.
bool CarryOverOwner(int fd, const struct stat& original, bool& keepsOwners)
{
    keepsOwners = true;
    if (::fchown(fd, original.st_uid, original.st_gid) == 0)
        return true;
    keepsOwners = false;
    return KeepsNoOwners(errno);
}

// The attributes first, since setting an ACL sets the group bits of the
// mode; then the permission bits, with only the owner's write bit added: the
// file is no longer read-only, and nobody gains access they did not have.
// Set-user-ID and set-group-ID are dropped, as any write to a file drops
// them.
bool CarryOverAttributesAndMode(int from, int to, const struct stat& original, bool keepsOwners)
{
    if (!CopyExtendedAttributes(from, to))
        return false;
    return !keepsOwners || ::fchmod(to, (original.st_mode & 0777) | S_IWUSR) == 0;
}

// Whether the new file fits, its holes not counted, so that a save that
// cannot is refused before anything is made. A file system that gives no
// figures is not judged; one that runs out all the same fails the copy.
bool HasRoomFor(const PinnedFile& file, std::int64_t tagLength, std::int64_t audioStart, std::int64_t audioLength)
{
    const auto free = FreeBytesForUser(file.Folder());
    const auto data = DataBytes(file.File(), audioStart, audioLength);
    return data && (!free || tagLength + *data <= *free);
}

// Makes the rename itself durable.
bool SyncFolder(int folder)
{
    // A few file systems cannot sync a folder at all; that is no failure.
    return ::fsync(folder) == 0 || errno == EINVAL;
}

bool ReplaceTagImpl(const std::string& fileName, const std::string* newTag)
{
    PinnedFile file;
    if (!file.Open(fileName))
        return false;
    const struct stat& original = file.Info();

    TagInfo info;
    if (!ReadHeader(file.File(), original.st_size, info))
        return false;
    const bool hasOldTag = HasMarker(info);
    if (!newTag && !hasOldTag)
        return false;
    // A tag that claims more than the file holds counts as none: the whole
    // file is kept.
    const std::int64_t audioStart = hasOldTag ? TotalTagSize(info) : 0;
    const std::int64_t audioLength = info.FileSize - audioStart;
    // What the old tag held when the save began, to be compared at the end.
    const auto oldTag = DigestOf(file.File(), 0, audioStart);
    if (!oldTag)
        return false;

    const std::int64_t tagLength = newTag ? static_cast<std::int64_t>(newTag->size()) : 0;
    if (!HasRoomFor(file, tagLength, audioStart, audioLength))
        return false;

    TemporaryFile temporary(file.Folder());
    bool keepsOwners = true;
    if (!temporary.Create() || !CarryOverOwner(temporary.Get(), original, keepsOwners))
        return false;
    if (newTag && !WriteAll(temporary.Get(), newTag->data(), newTag->size()))
        return false;
    if (!CopyRange(file.File(), audioStart, audioLength, temporary.Get(), tagLength))
        return false;
    if (!CarryOverAttributesAndMode(file.File(), temporary.Get(), original, keepsOwners))
        return false;
    if (::fsync(temporary.Get()) != 0)
        return false;
    // A write that left the times as they were (a coarse clock, a second
    // write into a page already dirty through a shared mapping) shows only
    // in the bytes: the old file must still hold its old tag and exactly the
    // audio the new file holds.
    if (!SameBytes(file.File(), audioStart, temporary.Get(), tagLength, audioLength) ||
        DigestOf(file.File(), 0, audioStart) != oldTag)
        return false;
    // Another program may have written the file, or put another file under
    // its name, while it was copied: its work stays, and this rewrite is
    // refused.
    const auto lastLook = [&file] {
        if (!file.Unchanged())
            return false;
        file.LetGoBeforeRename();
        return true;
    };
    if (!temporary.ReplaceIf(file.Name(), lastLook))
        return false;
    return SyncFolder(file.Folder());
}

}  // namespace

bool ReplaceTag(const std::string& fileName, const std::string* newTag)
{
    try {
        return ReplaceTagImpl(fileName, newTag);
    } catch (...) {
        return false;
    }
}

}  // namespace ID3v2
