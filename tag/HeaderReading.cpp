/*
 * Both functions come down to one read at offset 0, whose bytes fill the header and whose length
 * decides the result.
 */
#include "tag/HeaderReading.h"

#include "tag/file/FileHandle.h"

#include <algorithm>
#include <cerrno>

namespace ID3v2 {

bool ReadHeader(int fd, std::int64_t fileSize, TagHeader& header, Failure* why)
{
    char bytes[kHeaderSize] = {};
    std::size_t length = 0;
    return ReadHeaderWithHead(fd, fileSize, bytes, &length, header, why);
}

bool ReadHeaderWithHead(int fd, std::int64_t fileSize, std::span<char> head, std::size_t* length, TagHeader& header,
                        Failure* why)
{
    *length = 0;
    const auto got = ReadAt(fd, 0, head.data(), head.size());
    if (!got) {
        if (why != nullptr)
            *why = FailureFromError(errno, FailureKind::kDriveError, {});
        return false;
    }
    *length = *got;
    // After a short read the rest stays zero: with 4 bytes read, the last 6 decode as zeros.
    char bytes[kHeaderSize] = {};
    std::copy_n(head.data(), std::min(*got, kHeaderSize), bytes);
    DecodeHeader(bytes, header);
    header.FileSize = fileSize;
    // A head with room for fewer than ten bytes fails here too, however long the file is.
    if (*got >= kHeaderSize)
        return true;
    if (why != nullptr)
        *why = FailureOf(FailureKind::kTooShort, {});
    return false;
}

}  // namespace ID3v2
