// A folder shown through overlayfs, its files in the upper folder beneath
// the view (the lower one stays empty), so that a test can write a file
// beneath the view as another program would. Only root can mount one.
#pragma once

#include "MountedFileSystem.h"

#include <string>

namespace fixtures {

class OverlayFolder : public MountedFileSystem {
public:
    OverlayFolder();

    // A name in the upper folder, as it is beneath the view.
    std::string Beneath(const std::string& name) const { return Folder().Path("upper") + "/" + name; }
};

}  // namespace fixtures
