// An owned POSIX file descriptor and the few whole-buffer I/O calls built on
// it. The descriptor is closed in the destructor on every path; Close()
// closes it early and reports whether that succeeded.
#pragma once

#include "tag/file/Failure.h"

#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace ID3v2 {

class FileHandle {
public:
    FileHandle() = default;
    explicit FileHandle(int fd) : fd_(fd) {}
    ~FileHandle();

    FileHandle(FileHandle&& other) noexcept;
    FileHandle& operator=(FileHandle&& other) noexcept;
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;

    int Get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }

    bool Close();

private:
    int fd_ = -1;
};

// Whether the two describe the same file: the same device and inode.
bool SameFile(const struct stat& a, const struct stat& b);

// Whether b is the file a with nothing changed that a write or a change of
// attributes shows without reading it: the same file, size, modification
// and change times, to the nanosecond where the file system keeps them.
bool SameFileUnchanged(const struct stat& a, const struct stat& b);

// The file name names in the folder, not following a link (or the folder's
// descriptor itself, for an empty name), as its file system tells it now:
// a FUSE view answers stat from what it kept of a file for a while, however
// the file changed beneath it. Only the device, inode, size and times are
// filled in. False, with errno, when the call fails.
bool FreshStat(int folder, const std::string& name, struct stat* info);

// Opens name in the folder (AT_FDCWD: a path of its own) for reading only,
// when it is a regular file; through a link to one only when followLinks.
// Anything else (a folder, a pipe, a device) gives no handle, and is never
// opened in a way that could block. On success *info describes the opened
// file; on failure *why, when given, tells why, about name.
FileHandle OpenRegularFileAt(int folder, const std::string& name, bool followLinks, struct stat* info,
                             Failure* why = nullptr);

// The same for a path, links followed.
FileHandle OpenRegularFile(const std::string& path, struct stat* info, Failure* why = nullptr);

// Reads up to size bytes at offset, going on after short reads, and gives the
// number read: fewer than asked only at the end of the file.
std::optional<std::size_t> ReadAt(int fd, std::int64_t offset, char* out, std::size_t size);

// Writes every byte at the current position.
bool WriteAll(int fd, const char* data, std::size_t size);

}  // namespace ID3v2
