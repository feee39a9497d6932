// A folder of its own for one test, removed with everything in it when the
// object goes.
#pragma once

#include <filesystem>
#include <string>

namespace fixtures {

class TempFolder {
public:
    // Under TMPDIR (or /tmp), or under the given folder.
    TempFolder();
    explicit TempFolder(const std::filesystem::path& parent);
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // The path of a name in the folder; Path("") is the folder itself.
    std::string Path(const std::string& name) const { return (root_ / name).string(); }

private:
    std::filesystem::path root_;
};

}  // namespace fixtures
