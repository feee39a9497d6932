// What kind of file system a file lies on, as the mount table names it:
// its type and, for FUSE, the subtype its daemon gives itself. A view
// stacked on another file system (FUSE, overlayfs) hides from the kernel's
// lease and watch every program that writes beneath it, and one FUSE
// driver damages the files it replaces.
#pragma once

#include "tag/file/Failure.h"

#include <optional>
#include <string>

namespace ID3v2 {

struct MountType {
    std::string type;     // "ext4", "fuse", "fuseblk", "overlay", ...
    std::string subtype;  // "fusefat" of "fuse.fusefat"; empty where none is given

    bool Fuse() const { return type == "fuse" || type == "fuseblk"; }
    // A view of files that other programs can write beneath it, unseen by
    // the kernel's lease and watch on the view's own file.
    bool Stacked() const { return Fuse() || type == "overlay"; }
    // FAT through fusefat: after a rename over a file, the next write to it
    // fails and leaves the file cut short.
    bool DamagesReplacedFiles() const { return Fuse() && subtype == "fusefat"; }
};

// The mount that fd lies on, found in the mount table by the mount's id.
// Without /proc, or without mount ids, the file system's magic number
// alone tells FUSE and overlayfs, without a subtype. None, with *why, when
// a call fails.
std::optional<MountType> MountTypeOf(int fd, Failure* why);

// The type and subtype of the mount with that id in the text of a mount
// table (/proc/self/mountinfo); none when it holds no such mount.
std::optional<MountType> FindMount(const std::string& mountTable, unsigned long long id);

}  // namespace ID3v2
