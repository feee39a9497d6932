/*
 * Thin helpers over streams, stat and directory listing that turn failures into exceptions; only
 * PathExists answers false instead. ModeOf and InodeOf go through StatOf and so throw as it does.
 */
#include "Files.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fixtures {

void WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A failed open is noticed here too, since the stream stays failed through the write.
    if (!out)
        throw std::runtime_error("cannot write fixture " + path);
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    // In one block: the kill test reads files of megabytes hundreds of times.
    std::ostringstream bytes;
    // An empty file sets only the fail bit of bytes, and the result is still an empty string.
    bytes << in.rdbuf();
    return std::move(bytes).str();
}

bool PathExists(const std::string& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

struct stat StatOf(const std::string& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        throw std::runtime_error("cannot stat " + path);
    return st;
}

mode_t ModeOf(const std::string& path)
{
    // Drops the file type but keeps setuid, setgid and sticky: 0100644 becomes 0644.
    return StatOf(path).st_mode & 07777;
}

ino_t InodeOf(const std::string& path)
{
    return StatOf(path).st_ino;
}

std::vector<std::string> FolderNames(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // The iterator's order is unspecified.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace fixtures
