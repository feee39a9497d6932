#include "tag/ReplaceTag.h"

#include "tag/TagReading.h"
#include "tag/file/DataRuns.h"
#include "tag/file/ExtendedAttributes.h"
#include "tag/file/FileContent.h"
#include "tag/file/FileCopy.h"
#include "tag/file/FileHandle.h"
#include "tag/file/FileStart.h"
#include "tag/file/FreeSpace.h"
#include "tag/file/InodeFlags.h"
#include "tag/file/Leftovers.h"
#include "tag/file/Ownership.h"
#include "tag/file/PinnedFile.h"
#include "tag/file/TemporaryFile.h"
#include "tag/format/TagLayout.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace ID3v2 {

namespace {

// The attributes first, since setting an ACL sets the group bits of the
// mode.
bool CarryOverAttributesAndMode(int from, int to, const struct stat& original, bool keepsOwners)
{
    return CopyExtendedAttributes(from, to) && GiveMode(to, original, keepsOwners);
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
    if (!file.Open(fileName) || !MayReplace(file.File(), file.Info()))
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
    // What the old header and tag held when the save began, to be compared
    // at the end: the header even where there was no tag.
    const auto oldTag = StartOf(file.File(), std::max<std::int64_t>(audioStart, kHeaderSize));
    if (!oldTag)
        return false;

    // An earlier save's leftover may hold the very room this one needs.
    RemoveLeftovers(file.Folder());
    const std::int64_t tagLength = newTag ? static_cast<std::int64_t>(newTag->size()) : 0;
    if (!HasRoomFor(file, tagLength, audioStart, audioLength))
        return false;

    TemporaryFile temporary(file.Folder());
    bool keepsOwners = true;
    // The inode flags while the file is empty: a file system takes some of
    // them (no copy-on-write, compression) only then.
    if (!temporary.Create() || !GiveOwner(temporary.Get(), original, keepsOwners) ||
        !CopyInodeFlags(file.File(), temporary.Get()))
        return false;
    if (newTag && !WriteAll(temporary.Get(), newTag->data(), newTag->size()))
        return false;
    // Once another program opens the file for writing the save is refused
    // anyway: the copy stops within a step.
    const auto notOpenedElsewhere = [&file] { return !file.OpenedForWriting(); };
    if (!CopyRange(file.File(), audioStart, audioLength, temporary.Get(), tagLength, notOpenedElsewhere))
        return false;
    if (!CarryOverAttributesAndMode(file.File(), temporary.Get(), original, keepsOwners))
        return false;
    if (::fsync(temporary.Get()) != 0)
        return false;
    // A write that left the times as they were (a coarse clock, a second
    // write into a page already dirty through a shared mapping) shows only
    // in the bytes: the old file must still hold its old tag and exactly the
    // audio the new file holds.
    if (!SameBytes(file.File(), audioStart, temporary.Get(), tagLength, audioLength))
        return false;
    // Another program may have written the file, or put another file under
    // its name, while it was copied: its work stays, and this rewrite is
    // refused.
    const auto lastLook = [&file, &oldTag] {
        if (!file.Unchanged() || !StillStartsSo(file.Folder(), file.Name(), file.Info(), *oldTag))
            return false;
        file.LetGoBeforeRename();
        return true;
    };
    if (!temporary.ReplaceIf(file.Name(), lastLook, [&file] { return file.StillQuiet(); }))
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
