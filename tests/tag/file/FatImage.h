// A 16 MiB FAT image, made by mkfs.vfat and mounted through FUSE by
// fusefat, as a USB stick or a phone's card often is: no owners or
// permissions, no unnamed files, no hard links. Only root can mount one;
// tests skip without it.
#pragma once

#include "TempFolder.h"

#include <string>

namespace fixtures {

class FatImage {
public:
    FatImage();
    // Unmounts it, waiting a while for FUSE to let go.
    ~FatImage();
    FatImage(const FatImage&) = delete;
    FatImage& operator=(const FatImage&) = delete;

    bool Mounted() const { return mounted_ && why_.empty(); }
    // What was missing, when it could not be mounted.
    const std::string& Why() const { return why_; }
    const std::string& Mount() const { return mount_; }

private:
    TempFolder folder_;
    std::string mount_ = folder_.Path("mnt");
    std::string fusermount_;
    bool mounted_ = false;
    std::string why_;
};

}  // namespace fixtures
