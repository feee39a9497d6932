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

// What a save learns of the file before it makes the new one.
struct OldLayout {
    TagHeader header;
    std::int64_t audioStart = 0;
    std::int64_t audioEnd = 0;
    std::int64_t audioLength = 0;
    // The ID3v1 tag that ends the file; empty for none.
    std::string id3v1;
    // What the old header and tag held when the save began, to be compared
    // at the end: the header even where there was no tag; and the old
    // ID3v1 tag.
    FileStart start;
};

// What the new file holds besides the audio.
struct NewParts {
    TagPieces tag;
    std::string id3v1;  // its end; empty for none
};

bool OpenForReplacing(PinnedFile& file, const std::string& fileName, Failure& why)
{
    if (!file.Open(fileName)) {
        why = file.Why();
        return false;
    }
    return MayReplace(file.File(), file.Info()) || Fail(&why, FailureOf(FailureKind::kNoPermission, fileName));
}

// The old header, where the audio starts, and the digest of the old tag,
// with the header read again after it: a program that rewrote the file
// between the two reads would have the digest taken of its new bytes, and
// the save go on from the header it no longer holds.
bool LookAtOldTag(const PinnedFile& file, const std::string& fileName, bool removing, OldLayout& old, Failure& why)
{
    const std::int64_t size = file.Info().st_size;
    if (!ReadHeader(file.File(), size, old.header, &why))
        return false;
    const bool hasOldTag = HasMarker(old.header);
    if (!ReadId3v1(file.File(), old.header, old.id3v1, &why))
        return false;
    if (removing && !hasOldTag && old.id3v1.empty())
        return Fail(&why, FailureOf(FailureKind::kNothingToRemove, fileName));
    // A tag that claims more than the file holds counts as none: the whole
    // file is kept, behind a new tag. Removing it would remove nothing.
    old.audioStart = hasOldTag ? TotalTagSize(old.header) : 0;
    if (removing && hasOldTag && old.audioStart == 0)
        return Fail(&why, FailureOf(FailureKind::kTagPastEnd, fileName));
    old.audioEnd = AudioEnd(old.header, old.id3v1);
    old.audioLength = old.audioEnd - old.audioStart;
    auto start = StartOf(file.File(), std::max<std::int64_t>(old.audioStart, kHeaderSize), &why);
    if (!start)
        return false;
    start->endOffset = old.audioEnd;
    start->end = old.id3v1;
    old.start = *start;
    TagHeader again;
    if (!ReadHeader(file.File(), size, again, &why)) {
        // It was whole a moment ago.
        if (why.kind == FailureKind::kTooShort)
            why.kind = FailureKind::kChangedMeanwhile;
        return false;
    }
    return EncodeHeader(again) == EncodeHeader(old.header) || Fail(&why, FailureOf(FailureKind::kChangedMeanwhile, {}));
}

// The new tag and ID3v1 tag, built from the pinned file after the old
// tag's digest is taken, so that what they read is checked with the rest;
// none for a removal.
bool BuildNewParts(const PinnedFile& file, const std::string& fileName, const TagBuilder& build,
                   const Id3v1Builder& keepId3v1, const OldLayout& old, NewParts& parts, Failure& why)
{
    if (build) {
        std::optional<TagPieces> built = build(file.File(), old.header, why);
        if (!built) {
            if (!why.Failed())
                why = FailureOf(FailureKind::kTooLarge, fileName);
            return false;
        }
        parts.tag = std::move(*built);
    }
    if (!old.id3v1.empty() && keepId3v1)
        parts.id3v1 = keepId3v1(file.File(), old.header, old.id3v1);
    return true;
}

// The new file's content, owner, flags and attributes, synced, and its
// audio compared with the old file's.
bool WriteNewFile(const PinnedFile& file, const TemporaryFile& temporary, const NewParts& parts,
                  const OldLayout& old, Failure& why)
{
    const TagPieces& newTag = parts.tag;
    const struct stat& original = file.Info();
    bool keepsOwners = true;
    // The inode flags while the file is empty: a file system takes some of
    // them (no copy-on-write, compression) only then.
    if (!GiveOwner(temporary.Get(), original, keepsOwners, &why) || !CopyInodeFlags(file.File(), temporary.Get(), &why))
        return false;
    // Once another program opens the file for writing the save is refused
    // anyway: the copy stops within a step.
    const auto notOpenedElsewhere = [&file] { return !file.OpenedForWriting(); };
    const auto tagLength = static_cast<std::int64_t>(newTag.size());
    if (!newTag.WriteTo(file.File(), temporary.Get(), &why, notOpenedElsewhere) ||
        !CopyRange(file.File(), old.audioStart, old.audioLength, temporary.Get(), tagLength, &why, notOpenedElsewhere))
        return false;
    if (!parts.id3v1.empty() && !WriteEnd(temporary.Get(), tagLength + old.audioLength, parts.id3v1, &why))
        return false;
    if (!CarryOverAttributesAndMode(file.File(), temporary.Get(), original, keepsOwners, &why))
        return false;
    if (::fsync(temporary.Get()) != 0)
        return Fail(&why, FailureFromError(errno, FailureKind::kDriveError, {}));
    // A write that left the times as they were (a coarse clock, a second
    // write into a page already dirty through a shared mapping) shows only
    // in the bytes: the old file must still hold its old tag and exactly the
    // audio the new file holds.
    return SameBytes(file.File(), old.audioStart, temporary.Get(), tagLength, old.audioLength, &why) &&
           (old.id3v1.empty() || EndsWith(file.File(), old.audioEnd, old.id3v1, &why));
}

// Another program may have written the file, or put another file under its
// name, while it was copied: its work stays, and the new file does not
// take the name.
bool PutInPlace(PinnedFile& file, TemporaryFile& temporary, const FileStart& start, Failure& why)
{
    const auto looksAsItDid = [&file, &start, &why] {
        return StillStartsSo(file.Folder(), file.Name(), file.Info(), start, &why);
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
    if (!SyncFolder(file.Folder()))
        return Fail(&why, FailureFromError(errno, FailureKind::kDriveError, file.FolderPath()));
    return true;
}

bool ReplaceTagImpl(const std::string& fileName, const TagBuilder& build, const Id3v1Builder& keepId3v1,
                    Failure& why)
{
    PinnedFile file;
    OldLayout old;
    NewParts parts;
    if (!OpenForReplacing(file, fileName, why) || !LookAtOldTag(file, fileName, !build, old, why) ||
        !BuildNewParts(file, fileName, build, keepId3v1, old, parts, why))
        return false;
    // An earlier save's leftover may hold the very room this one needs.
    RemoveLeftovers(file.Folder());
    const auto added = static_cast<std::int64_t>(parts.tag.size() + parts.id3v1.size());
    if (!HasRoomFor(file, added, old.audioStart, old.audioLength, &why))
        return false;
    TemporaryFile temporary(file.Folder());
    if (!temporary.Create()) {
        why = temporary.Why();
        why.path = file.FolderPath();
        return false;
    }
    return WriteNewFile(file, temporary, parts, old, why) && PutInPlace(file, temporary, old.start, why);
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
    // Whatever a build throws is caught here too: this is the one place.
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
    return ReplaceTag(fileName, [newTag](int, const TagHeader&, Failure&) { return std::optional<TagPieces>(TagPieces(*newTag)); },
                      why);
}

}  // namespace ID3v2
