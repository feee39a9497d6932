#include "tag/FileCopy.h"

#include "tag/FileHandle.h"

#include <unistd.h>

#include <cerrno>
#include <vector>

namespace ID3v2 {

namespace {

constexpr std::size_t kCopyBufferSize = std::size_t{1} << 20;
constexpr std::size_t kKernelCopyChunk = std::size_t{1} << 30;
// The block size of the usual file systems, and the page size.
constexpr std::int64_t kBlockSize = 4096;

enum class KernelCopy { kDone, kUnsupported, kFailed };

// Copies with copy_file_range until the end of in, counting into copied.
KernelCopy CopyInKernel(int in, std::int64_t offset, int out, std::int64_t& copied)
{
    for (;;) {
        off_t from = static_cast<off_t>(offset + copied);
        const ssize_t got = ::copy_file_range(in, &from, out, nullptr, kKernelCopyChunk, 0);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            // Some file systems and older kernels refuse the call outright;
            // only then does the plain copy take over.
            const bool unsupported = errno == EXDEV || errno == ENOSYS || errno == EINVAL ||
                                     errno == EOPNOTSUPP;
            return unsupported && copied == 0 ? KernelCopy::kUnsupported : KernelCopy::kFailed;
        }
        if (got == 0)
            return KernelCopy::kDone;
        copied += got;
    }
}

}  // namespace

std::optional<std::int64_t> CopyToEnd(int in, std::int64_t offset, int out, std::int64_t outPosition)
{
    std::int64_t copied = 0;
    if (outPosition % kBlockSize == 0) {
        switch (CopyInKernel(in, offset, out, copied)) {
        case KernelCopy::kDone:
            return copied;
        case KernelCopy::kFailed:
            return std::nullopt;
        case KernelCopy::kUnsupported:
            break;
        }
    }

    std::vector<char> buffer(kCopyBufferSize);
    for (;;) {
        const auto got = ReadAt(in, offset + copied, buffer.data(), buffer.size());
        if (!got)
            return std::nullopt;
        if (*got == 0)
            return copied;
        if (!WriteAll(out, buffer.data(), *got))
            return std::nullopt;
        copied += static_cast<std::int64_t>(*got);
    }
}

}  // namespace ID3v2
