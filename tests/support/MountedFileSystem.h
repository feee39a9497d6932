// A file system mounted on a folder of its own for one test, and unmounted
// when the object goes. FatImage, LoopImage and BindfsFolder make the kinds
// the tests use.
#pragma once

#include "TempFolder.h"

#include <string>
#include <utility>
#include <vector>

namespace fixtures {

class MountedFileSystem {
public:
    virtual ~MountedFileSystem();
    MountedFileSystem(const MountedFileSystem&) = delete;
    MountedFileSystem& operator=(const MountedFileSystem&) = delete;

    // Why this machine cannot mount it (no root, no device, a program
    // missing), for the test to skip; empty otherwise.
    const std::string& Missing() const { return missing_; }
    // Whether it is mounted: false with nothing missing is a failure.
    bool Mounted() const { return mounted_; }

    // A name inside the mounted file system; Path("") is its top folder.
    std::string Path(const std::string& name) const { return mount_ + "/" + name; }

    // Unmounts it now, trying for a while as FUSE may still be busy with a
    // file closed a moment ago: false when it stays mounted.
    bool Unmount();

protected:
    MountedFileSystem() = default;

    void SetMissing(std::string why) { missing_ = std::move(why); }
    // A sparse image file of that many bytes in the test's folder, or ""
    // when it could not be made.
    std::string MakeImage(long long bytes);
    // Runs mount, which mounts on MountPoint(); unmount is run when the
    // object goes.
    void Mount(const std::vector<std::string>& mount, std::vector<std::string> unmount);
    const std::string& MountPoint() const { return mount_; }
    // The test's folder, which holds the mount point.
    const TempFolder& Folder() const { return folder_; }

private:
    TempFolder folder_;
    std::string mount_ = folder_.Path("mnt");
    std::vector<std::string> unmount_;
    std::string missing_;
    bool mounted_ = false;
};

}  // namespace fixtures
