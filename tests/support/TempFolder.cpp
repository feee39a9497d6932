/*
 * Makes a uniquely named folder with mkdtemp and deletes it with its contents on destruction.
 */
#include "TempFolder.h"

#include <cstdlib>
#include <stdexcept>

namespace fixtures {

TempFolder::TempFolder() : TempFolder(std::filesystem::temp_directory_path()) {}

TempFolder::TempFolder(const std::filesystem::path& parent)
{
    // mkdtemp overwrites the X's in place, so root_ is set only afterwards.
    std::string pattern = (parent / "lumbrel-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("mkdtemp failed in " + parent.string());
    root_ = pattern;
}

TempFolder::~TempFolder()
{
    // Keeps remove_all from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
}

}  // namespace fixtures
