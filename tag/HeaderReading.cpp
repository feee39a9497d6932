#include "tag/HeaderReading.h"

#include "tag/file/FileHandle.h"

#include <cerrno>

namespace ID3v2 {

bool ReadHeader(int fd, std::int64_t fileSize, TagHeader& header, Failure* why)
{
    char bytes[kHeaderSize] = {};
    const auto got = ReadAt(fd, 0, bytes, sizeof bytes);
    if (!got) {
        if (why != nullptr)
            *why = FailureFromError(errno, FailureKind::kDriveError, {});
        return false;
    }
    DecodeHeader(bytes, header);
    header.FileSize = fileSize;
    if (*got == kHeaderSize)
        return true;
    if (why != nullptr)
        *why = FailureOf(FailureKind::kTooShort, {});
    return false;
}

}  // namespace ID3v2
