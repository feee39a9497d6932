// The file a rewrite works on, pinned down once: the path opened by the
// kernel, under its own rules for links, and the very file it opened found
// again by name in a folder opened without following any link. Every later
// step works relative to the folder's descriptor, so a link or folder
// swapped in meanwhile is never followed.
#pragma once

#include "tag/file/Failure.h"
#include "tag/file/FileHandle.h"
#include "tag/file/WriteWatch.h"

#include <sys/stat.h>

#include <string>

namespace ID3v2 {

class PinnedFile {
public:
    // Opens path as the kernel would for this user (a link that
    // fs.protected_symlinks forbids is not followed), then its folder and
    // the regular file in it, and locks the file against every other
    // program without waiting, watching it from before the lock on
    // (WriteWatch.h). False when any of that fails; when another program
    // has it open for writing, where the kernel gives leases; when the file
    // is locked by anyone in any way (flock, POSIX or open-file-description
    // lock, of any part); when the name no longer names the locked file
    // (another rewrite replaced it meanwhile); or when the file or its
    // folder is append-only or immutable, so that it could not be replaced;
    // or when it lies on FAT through fusefat (MountType.h).
    // Who may replace it is no concern of this class (see Ownership.h).
    // Why() then tells which step refused, about path or its folder.
    bool Open(const std::string& path);
    const Failure& Why() const { return why_; }

    int Folder() const { return folder_.Get(); }
    int File() const { return file_.Get(); }
    const std::string& Name() const { return name_; }
    // The folder's path, links resolved.
    const std::string& FolderPath() const { return folderPath_; }
    // The file as it was when opened.
    const struct stat& Info() const { return info_; }

    // True while the name still names the locked file, the file still has
    // the size and the modification and change times it had when it was
    // opened, and since it was opened no other program opened it for
    // writing and no change of it was reported (WriteWatch.h). Where the
    // clock is coarse and the kernel reports nothing a write may leave all
    // that as it was: the content itself is compared as well, by the caller.
    bool Unchanged() const;

    // Whether another program has opened the file for writing since: a
    // copy in progress gives up.
    bool OpenedForWriting() const { return watch_.LeaseBroken(); }

    // What the kernel has told since the last look (an open for writing, a
    // reported change), asked without a call of the file system: a check
    // for right before the rename (behind a stacked view, only the look by
    // name comes after it).
    bool StillQuiet() const { return watch_.Quiet(); }

    // Whether the file is seen through a view stacked on another file
    // system (FUSE, overlayfs): there the lease and the watch see no program
    // that writes beneath the view, so the last look at the file by name is
    // all there is, and is made as late as can be.
    bool OnStackedView() const { return stacked_; }

    // On FUSE the file is let go (with its locks) before it is renamed
    // over: the FUSE library would otherwise hide a file still open under
    // another name and turn the one rename into two. Elsewhere nothing
    // changes.
    void LetGoBeforeRename();

private:
    FileHandle folder_;
    FileHandle file_;
    // Before file_ goes, the lease on it goes.
    WriteWatch watch_;
    std::string name_;
    std::string folderPath_;
    struct stat info_ {};
    Failure why_;
    bool onFuse_ = false;
    bool stacked_ = false;
};

}  // namespace ID3v2
