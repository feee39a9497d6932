/*
 * Builds the file's path once from its folder, writes and reads through it, and compares the
 * folder's listing with the one expected name.
 */
#include "ScratchFile.h"

#include "Files.h"

#include <filesystem>

namespace fuzz {

namespace {

std::filesystem::path ScratchParent()
{
    // With an error code, a failed query counts as no folder instead of throwing.
    std::error_code error;
    return std::filesystem::is_directory("/dev/shm", error) ? std::filesystem::path("/dev/shm")
                                                            : std::filesystem::temp_directory_path();
}

}  // namespace

ScratchFile::ScratchFile(const std::string& name)
    : folder_(ScratchParent()), name_(name), path_(folder_.Path(name))
{
}

void ScratchFile::Write(const std::string& bytes) const
{
    fixtures::WriteFile(path_, bytes);
}

std::string ScratchFile::Read() const
{
    return fixtures::ReadFile(path_);
}

bool ScratchFile::HasCompany() const
{
    // A listing without the file differs too, so this also holds before the first Write.
    return fixtures::FolderNames(folder_.Path("")) != std::vector<std::string>{name_};
}

}  // namespace fuzz
