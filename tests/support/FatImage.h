// A 32 MiB FAT image, made by mkfs.vfat and mounted through FUSE by fusefat,
// as a USB stick or a phone's card often is: no owners or permissions, no
// unnamed files, no hard links, times kept to 2 s. Only root can mount one.
#pragma once

#include "MountedFileSystem.h"

namespace fixtures {

class FatImage : public MountedFileSystem {
public:
    FatImage();
};

}  // namespace fixtures
