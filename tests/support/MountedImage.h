// A small file system image in a temporary folder, made and mounted for one
// test and unmounted when the object goes: FAT through FUSE (no owners, no
// unnamed files, times kept to 2 s) or ext4 with 128-byte inodes, which keep
// whole seconds only.
#pragma once

#include "TempFolder.h"

#include <string>

namespace fixtures {

class MountedImage {
public:
    enum class Kind { kFatThroughFuse, kExt4WholeSeconds };

    explicit MountedImage(Kind kind);
    ~MountedImage();
    MountedImage(const MountedImage&) = delete;
    MountedImage& operator=(const MountedImage&) = delete;

    // Why this machine cannot mount it (no root, no /dev/fuse or loop
    // devices, a program missing), for the test to skip; empty otherwise.
    const std::string& Missing() const { return missing_; }
    // Whether it is mounted: false with nothing missing is a failure.
    bool Mounted() const { return mounted_; }

    // A name inside the mounted file system; Path("") is its top folder.
    std::string Path(const std::string& name) const { return mount_ + "/" + name; }

private:
    TempFolder folder_;
    std::string mount_ = folder_.Path("mnt");
    std::string unmount_;  // the program that unmounts it
    std::string missing_;
    bool mounted_ = false;
};

}  // namespace fixtures
