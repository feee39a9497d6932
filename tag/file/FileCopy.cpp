#include "tag/file/FileCopy.h"

#include "tag/file/FileHandle.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace ID3v2 {

namespace {

constexpr std::size_t kCopyBufferSize = std::size_t{1} << 20;
constexpr std::size_t kKernelCopyChunk = std::size_t{1} << 30;
// The block size of the usual file systems, and the page size.
constexpr std::int64_t kBlockSize = 4096;
// As much as a pipe takes without a privilege (pipe-max-size).
constexpr int kPipeSize = 1 << 20;

enum class KernelCopy { kDone, kUnsupported, kFailed };

// Some file systems and older kernels refuse a call outright; only then,
// and only before anything was copied, does another way take over.
KernelCopy Refused(std::int64_t copied)
{
    const bool unsupported = errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP;
    return unsupported && copied == 0 ? KernelCopy::kUnsupported : KernelCopy::kFailed;
}

// Copies with copy_file_range until the end of in, counting into copied.
KernelCopy CopyInKernel(int in, std::int64_t offset, int out, std::int64_t& copied)
{
    for (;;) {
        off_t from = static_cast<off_t>(offset + copied);
        const ssize_t got = ::copy_file_range(in, &from, out, nullptr, kKernelCopyChunk, 0);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return Refused(copied);
        }
        if (got == 0)
            return KernelCopy::kDone;
        copied += got;
    }
}

// Copies through a pipe with splice until the end of in: the file's pages
// go into the pipe without a copy, and are copied once, into out. To a
// position inside a block that is about twice as fast as a buffer, which
// copies every byte twice, and faster than copy_file_range.
KernelCopy CopyThroughPipe(int in, std::int64_t offset, int out, std::int64_t& copied)
{
    int ends[2] = {-1, -1};
    if (::pipe2(ends, O_CLOEXEC) != 0)
        return KernelCopy::kUnsupported;
    const FileHandle readEnd(ends[0]);
    const FileHandle writeEnd(ends[1]);
    // A smaller pipe only means more calls.
    (void)::fcntl(writeEnd.Get(), F_SETPIPE_SZ, kPipeSize);
    for (;;) {
        off_t from = static_cast<off_t>(offset + copied);
        const ssize_t got = ::splice(in, &from, writeEnd.Get(), nullptr, kPipeSize, 0);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return Refused(copied);
        }
        if (got == 0)
            return KernelCopy::kDone;
        for (ssize_t left = got; left > 0;) {
            const ssize_t put = ::splice(readEnd.Get(), nullptr, out, nullptr, static_cast<std::size_t>(left), 0);
            if (put < 0 && errno == EINTR)
                continue;
            // What is still in the pipe is read again from in by whatever
            // takes over.
            if (put <= 0)
                return put < 0 ? Refused(copied) : KernelCopy::kFailed;
            left -= put;
            copied += put;
        }
    }
}

}  // namespace

std::optional<std::int64_t> CopyToEnd(int in, std::int64_t offset, int out, std::int64_t outPosition)
{
    std::int64_t copied = 0;
    const bool aligned = outPosition % kBlockSize == 0;
    switch (aligned ? CopyInKernel(in, offset, out, copied) : CopyThroughPipe(in, offset, out, copied)) {
    case KernelCopy::kDone:
        return copied;
    case KernelCopy::kFailed:
        return std::nullopt;
    case KernelCopy::kUnsupported:
        break;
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
