// The temporary file beside a file being rewritten: "name~". It is created
// afresh, never through a link, and removed again unless it was renamed into
// place, so an abandoned rewrite leaves nothing behind.
#pragma once

#include "tag/FileHandle.h"

#include <string>
#include <utility>

namespace ID3v2 {

class TemporaryFile {
public:
    explicit TemporaryFile(std::string path) : path_(std::move(path)) {}
    ~TemporaryFile();

    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    // Removes whatever bears the name (a file, a link) and creates an empty
    // file there for this process alone.
    bool Create();

    int Get() const { return file_.Get(); }

    // Closes the file, then renames it over target. Once this succeeds the
    // file is no longer ours to remove.
    bool CloseAndRenameTo(const std::string& target);

private:
    std::string path_;
    FileHandle file_;
    bool created_ = false;
};

}  // namespace ID3v2
