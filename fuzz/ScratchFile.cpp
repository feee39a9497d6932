#include "ScratchFile.h"

#include "Check.h"

#include "tag/FileHandle.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

namespace fuzz {

namespace {

std::string MakeFolder()
{
    std::error_code error;
    const bool inMemory = std::filesystem::is_directory("/dev/shm", error);
    std::string pattern =
        ((inMemory ? std::filesystem::path("/dev/shm") : std::filesystem::temp_directory_path()) /
         "lumbrel-fuzz-XXXXXX")
            .string();
    Check(::mkdtemp(pattern.data()) != nullptr, "a scratch folder can be made");
    return pattern;
}

}  // namespace

ScratchFile::ScratchFile(const std::string& name) : folder_(MakeFolder()), path_(folder_ + "/" + name) {}

ScratchFile::~ScratchFile()
{
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

void ScratchFile::Write(const std::string& bytes) const
{
    const ID3v2::FileHandle file(::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    Check(file && ID3v2::WriteAll(file.Get(), bytes.data(), bytes.size()), "the scratch file can be written");
}

std::string ScratchFile::Read() const
{
    struct stat info {};
    const ID3v2::FileHandle file = ID3v2::OpenRegularFile(path_, &info);
    Check(static_cast<bool>(file), "the scratch file can be opened");
    std::string bytes(static_cast<std::size_t>(info.st_size), '\0');
    const auto got = ID3v2::ReadAt(file.Get(), 0, bytes.data(), bytes.size());
    Check(got && *got == bytes.size(), "the scratch file can be read");
    return bytes;
}

bool ScratchFile::HasCompany() const
{
    for (const auto& entry : std::filesystem::directory_iterator(folder_))
        if (entry.path() != path_)
            return true;
    return false;
}

}  // namespace fuzz
