// A folder of the test's own shown again on another through bindfs (FUSE),
// with bindfs options that change what the file system does, e.g.
// --chown-ignore --chmod-ignore: a change of owner or mode is accepted and
// ignored. Only root can mount one.
#pragma once

#include "LoopImage.h"
#include "MountedFileSystem.h"

#include <string>
#include <vector>

namespace fixtures {

class BindfsFolder : public MountedFileSystem {
public:
    // Shows a new empty folder, or the folder beneath when one is given.
    explicit BindfsFolder(const std::vector<std::string>& options, const std::string& beneath = {});

    // A name in the folder itself, as it is beneath bindfs.
    std::string Beneath(const std::string& name) const { return beneath_ + "/" + name; }

private:
    std::string beneath_;
};

// What CoarseBindfsFolder shows, made before the view over it and gone
// after it.
struct WholeSecondsBeneath {
    Ext4WholeSecondsImage image;
};

// bindfs over an ext4 image that keeps whole seconds: a FUSE view with no
// unnamed files and a clock too coarse for a write to show in the times.
class CoarseBindfsFolder : private WholeSecondsBeneath, public BindfsFolder {
public:
    CoarseBindfsFolder();
};

}  // namespace fixtures
