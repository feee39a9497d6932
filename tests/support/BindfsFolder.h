// A folder of the test's own shown again on another through bindfs (FUSE),
// with bindfs options that change what the file system does, e.g.
// --chown-ignore --chmod-ignore: a change of owner or mode is accepted and
// ignored. Only root can mount one.
#pragma once

#include "MountedFileSystem.h"

#include <string>
#include <vector>

namespace fixtures {

class BindfsFolder : public MountedFileSystem {
public:
    explicit BindfsFolder(const std::vector<std::string>& options);

    // A name in the folder itself, as it is beneath bindfs.
    std::string Beneath(const std::string& name) const { return Folder().Path("real") + "/" + name; }
};

}  // namespace fixtures
