// A file system of a given kind made in an image file and mounted through a
// loop device, for the tests of what only some file systems keep (inode
// flags, project ids). Only root can mount one; tests skip without it.
#pragma once

#include "TempFolder.h"

#include <optional>
#include <string>
#include <vector>

namespace fixtures {

class LoopImage {
public:
    // Makes an image of size bytes with mkfs (e.g. {"mkfs.ext4", "-q"}) and
    // mounts it. Why() says what was missing when it could not.
    LoopImage(const std::vector<std::string>& mkfs, long long size);
    ~LoopImage();
    LoopImage(const LoopImage&) = delete;
    LoopImage& operator=(const LoopImage&) = delete;

    bool Mounted() const { return mounted_; }
    const std::string& Why() const { return why_; }
    // The path of a name in the mounted file system.
    std::string Path(const std::string& name) const { return mount_ + "/" + name; }

private:
    TempFolder folder_;
    std::string mount_ = folder_.Path("mnt");
    bool mounted_ = false;
    std::string why_;
};

}  // namespace fixtures
