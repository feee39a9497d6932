#include "tag/ReplaceTag.h"

#include "tag/HeaderReading.h"
#include "tag/Id3v1End.h"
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
#include <new>

namespace ID3v2 {

namespace {

// The attributes first, since setting an ACL sets the group bits of the
// mode.
bool CarryOverAttributesAndMode(int from, int to, const struct stat& original, bool keepsOwners, Failure* why)
{
    return CopyExtendedAttributes(from, to, why) && GiveMode(to, original, keepsOwners, why);
}

// Whether the new file fits, its holes not counted, so that a save that
// cannot is refused before anything is made. A file system that gives no
// figures is not judged; one that runs out all the same fails the copy.
bool HasRoomFor(const PinnedFile& file, std::int64_t tagLength, std::int64_t audioStart, std::int64_t audioLength,
                Failure* why)
{
    const auto free = FreeBytesForUser(file.Folder());
    const auto data = DataBytes(file.File(), audioStart, audioLength, why);
    if (!data)
        return false;
    return !free || tagLength + *data <= *free || Fail(why, FailureOf(FailureKind::kNoRoom, {}));
}

// Makes the rename itself durable.
bool SyncFolder(int folder)
{
    // A few file systems cannot sync a folder at all; that is no failure.
    return ::fsync(folder) == 0 || errno == EINVAL;
}

// Puts the bytes at the end of the new file, behind what the copy left
// there (which may end in a hole, not in the file's position).
bool WriteEnd(int fd, std::int64_t offset, const std::string& bytes, Failure* why)
{
    if (::lseek(fd, static_cast<off_t>(offset), SEEK_SET) < 0 || !WriteAll(fd, bytes.data(), bytes.size()))
        return Fail(why, FailureFromError(errno, FailureKind::kSystemError, {}));
    return true;
}

bool ReplaceTagImpl(const std::string& fileName, const TagBuilder& build, const Id3v1Builder& keepId3v1,
                    Failure& why)
{
    PinnedFile file;
    if (!file.Open(fileName)) {
        why = file.Why();
        return false;
    }
    if (!MayReplace(file.File(), file.Info()))
        return Fail(&why, FailureOf(FailureKind::kNoPermission, fileName));
    const struct stat& original = file.Info();

    TagHeader info;
    if (!ReadHeader(file.File(), original.st_size, info, &why))
        return false;
    const bool hasOldTag = HasMarker(info);
    std::string oldId3v1;
    if (!ReadId3v1(file.File(), info, oldId3v1, &why))
        return false;
    if (!build && !hasOldTag && oldId3v1.empty())
        return Fail(&why, FailureOf(FailureKind::kNothingToRemove, fileName));
    // A tag that claims more than the file holds counts as none: the whole
    // file is kept, behind a new tag. Removing it would remove nothing.
    const std::int64_t audioStart = hasOldTag ? TotalTagSize(info) : 0;
    if (!build && hasOldTag && audioStart == 0)
        return Fail(&why, FailureOf(FailureKind::kTagPastEnd, fileName));
    const std::int64_t audioEnd = AudioEnd(info, oldId3v1);
    const std::int64_t audioLength = audioEnd - audioStart;
    // What the old header and tag held when the save began, to be compared
    // at the end: the header even where there was no tag; and the old
    // ID3v1 tag.
    auto oldTag = StartOf(file.File(), std::max<std::int64_t>(audioStart, kHeaderSize), &why);
    if (!oldTag)
        return false;
    oldTag->endOffset = audioEnd;
    oldTag->end = oldId3v1;
    // The header again: a program that rewrote the file between the two
    // reads would have the digest taken of its new bytes, and the save go on
    // from the header it no longer holds.
    TagHeader again;
    if (!ReadHeader(file.File(), original.st_size, again, &why)) {
        // It was whole a moment ago.
        if (why.kind == FailureKind::kTooShort)
            why.kind = FailureKind::kChangedMeanwhile;
        return false;
    }
    if (EncodeHeader(again) != EncodeHeader(info))
        return Fail(&why, FailureOf(FailureKind::kChangedMeanwhile, {}));
    std::optional<std::string> newTag;
    if (build) {
        newTag = build(file.File(), info);
        if (!newTag)
            return Fail(&why, FailureOf(FailureKind::kTooLarge, fileName));
    }
    const std::string newId3v1 = !oldId3v1.empty() && keepId3v1 ? keepId3v1(file.File(), info, oldId3v1) : "";

    // An earlier save's leftover may hold the very room this one needs.
    RemoveLeftovers(file.Folder());
    const std::int64_t tagLength = newTag ? static_cast<std::int64_t>(newTag->size()) : 0;
    const auto endLength = static_cast<std::int64_t>(newId3v1.size());
    if (!HasRoomFor(file, tagLength + endLength, audioStart, audioLength, &why))
        return false;

    TemporaryFile temporary(file.Folder());
    if (!temporary.Create()) {
        why = temporary.Why();
        why.path = file.FolderPath();
        return false;
    }
    bool keepsOwners = true;
    // The inode flags while the file is empty: a file system takes some of
    // them (no copy-on-write, compression) only then.
    if (!GiveOwner(temporary.Get(), original, keepsOwners, &why) || !CopyInodeFlags(file.File(), temporary.Get(), &why))
        return false;
    if (newTag && !WriteAll(temporary.Get(), newTag->data(), newTag->size()))
        return Fail(&why, FailureFromError(errno, FailureKind::kSystemError, {}));
    // Once another program opens the file for writing the save is refused
    // anyway: the copy stops within a step.
    const auto notOpenedElsewhere = [&file] { return !file.OpenedForWriting(); };
    if (!CopyRange(file.File(), audioStart, audioLength, temporary.Get(), tagLength, &why, notOpenedElsewhere))
        return false;
    if (!newId3v1.empty() && !WriteEnd(temporary.Get(), tagLength + audioLength, newId3v1, &why))
        return false;
    if (!CarryOverAttributesAndMode(file.File(), temporary.Get(), original, keepsOwners, &why))
        return false;
    if (::fsync(temporary.Get()) != 0)
        return Fail(&why, FailureFromError(errno, FailureKind::kDriveError, {}));
    // A write that left the times as they were (a coarse clock, a second
    // write into a page already dirty through a shared mapping) shows only
    // in the bytes: the old file must still hold its old tag and exactly the
    // audio the new file holds.
    if (!SameBytes(file.File(), audioStart, temporary.Get(), tagLength, audioLength, &why) ||
        (!oldId3v1.empty() && !EndsWith(file.File(), audioEnd, oldId3v1, &why)))
        return false;
    // Another program may have written the file, or put another file under
    // its name, while it was copied: its work stays, and this rewrite is
    // refused.
    const auto looksAsItDid = [&file, &oldTag, &why] {
        return StillStartsSo(file.Folder(), file.Name(), file.Info(), *oldTag, &why);
    };
    const auto lastLook = [&file, &why, &looksAsItDid] {
        if (!file.Unchanged())
            return Fail(&why, FailureOf(FailureKind::kChangedMeanwhile, {}));
        if (!file.OnStackedView() && !looksAsItDid())
            return false;
        file.LetGoBeforeRename();
        return true;
    };
    // Behind a stacked view the kernel tells nothing of a write beneath it:
    // the look by name is then the very last step, after the close of the
    // new file, so that as little as can be is left unseen.
    const auto lastOfAll = [&file, &looksAsItDid] {
        return file.StillQuiet() && (!file.OnStackedView() || looksAsItDid());
    };
    if (!temporary.ReplaceIf(file.Name(), lastLook, lastOfAll)) {
        if (!why.Failed())
            why = temporary.Why();
        return false;
    }
    if (!SyncFolder(file.Folder())) {
        why = FailureFromError(errno, FailureKind::kDriveError, file.FolderPath());
        return false;
    }
    return true;
}

}  // namespace

bool ReplaceTag(const std::string& fileName, const TagBuilder& build, Failure& why, const Id3v1Builder& keepId3v1)
{
    why = {};
    try {
        if (ReplaceTagImpl(fileName, build, keepId3v1, why))
            return true;
    } catch (const std::bad_alloc&) {
        why = FailureFromError(ENOMEM, FailureKind::kSystemError, {});
    } catch (...) {
        why = FailureOf(FailureKind::kSystemError, {});
    }
    // Each step names what it failed on where that is not the file itself.
    if (why.path.empty())
        why.path = fileName;
    if (!why.Failed())
        why.kind = FailureKind::kSystemError;
    return false;
}

bool ReplaceTag(const std::string& fileName, const std::string* newTag, Failure& why)
{
    if (!newTag)
        return ReplaceTag(fileName, TagBuilder(), why);
    return ReplaceTag(fileName, [newTag](int, const TagHeader&) { return std::optional<std::string>(*newTag); }, why);
}

}  // namespace ID3v2
