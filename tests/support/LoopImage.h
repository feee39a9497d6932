// A file system of a given kind made in an image file and mounted through a
// loop device, for the tests of what only some file systems keep (inode
// flags, project ids, coarse times) or of a small disk. Only root can mount
// one.
#pragma once

#include "MountedFileSystem.h"

#include <string>
#include <vector>

namespace fixtures {

class LoopImage : public MountedFileSystem {
public:
    // Makes an image of that many bytes with mkfs (e.g. {"mkfs.ext4", "-q"},
    // the image's path is added) and mounts it.
    LoopImage(const std::vector<std::string>& mkfs, long long bytes);
};

// 32 MiB of ext4 with 128-byte inodes, which keep whole seconds only.
class Ext4WholeSecondsImage : public LoopImage {
public:
    Ext4WholeSecondsImage() : LoopImage({"mkfs.ext4", "-q", "-F", "-I", "128"}, 32 << 20) {}
};

}  // namespace fixtures
