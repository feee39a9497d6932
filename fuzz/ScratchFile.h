// One file that a fuzz target rewrites with every input, in a folder of its
// own: in memory (/dev/shm) where there is one, since the library syncs
// every rewrite and a disk would slow each run down to its pace.
#pragma once

#include "TempFolder.h"

#include <string>

namespace fuzz {

class ScratchFile {
public:
    explicit ScratchFile(const std::string& name);
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

    const std::string& Path() const { return path_; }

    // Replaces the file's content; a failure stops the fuzzer.
    void Write(const std::string& bytes) const;
    std::string Read() const;

    // Whether anything but the file is in its folder, such as a temporary
    // file left behind.
    bool HasCompany() const;

private:
    fixtures::TempFolder folder_;
    std::string name_;
    std::string path_;
};

}  // namespace fuzz
