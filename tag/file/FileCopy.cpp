#include "tag/file/FileCopy.h"

#include "tag/file/DataRuns.h"
#include "tag/file/FileHandle.h"
#include "tag/file/Pipe.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

namespace ID3v2 {

namespace {

constexpr std::size_t kCopyBufferSize = std::size_t{1} << 20;
constexpr std::int64_t kKernelCopyChunk = std::int64_t{1} << 30;
// The block size of the usual file systems, and the page size.
constexpr std::int64_t kBlockSize = 4096;
// How much is copied before the disk is asked to start writing it.
constexpr std::int64_t kWritebackStep = std::int64_t{8} << 20;
// As much as a pipe takes without a privilege (pipe-max-size).
constexpr int kPipeSize = 1 << 20;

// kEndedEarly: in held fewer bytes than were to be copied.
enum class Copied { kDone, kUnsupported, kFailed, kEndedEarly };

// Some file systems and older kernels refuse a call outright; only then,
// and only before anything was copied, does another way take over.
Copied Refused(std::int64_t copied)
{
    const bool unsupported = errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP;
    return unsupported && copied == 0 ? Copied::kUnsupported : Copied::kFailed;
}

// The one loop of every way of copying: move(done, size) moves up to size
// bytes, from done bytes into the run, to out's position, and gives how
// many it moved, 0 when in ended early, or -1 with errno set.
template <typename Move>
Copied CopyWith(Move move, std::int64_t length)
{
    std::int64_t copied = 0;
    while (copied < length) {
        const ssize_t got = move(copied, std::min(length - copied, kKernelCopyChunk));
        if (got > 0) {
            copied += got;
            continue;
        }
        if (got < 0 && errno == EINTR)
            continue;
        return got == 0 ? Copied::kEndedEarly : Refused(copied);
    }
    return Copied::kDone;
}

Copied CopyInKernel(int in, std::int64_t offset, std::int64_t length, int out)
{
    return CopyWith(
        [=](std::int64_t done, std::int64_t size) {
            off_t from = static_cast<off_t>(offset + done);
            return ::copy_file_range(in, &from, out, nullptr, static_cast<std::size_t>(size), 0);
        },
        length);
}

// Through a pipe with splice: the file's pages go into the pipe without a
// copy, and are copied once, into out. From or to a position inside a
// block that is about twice as fast as a buffer, which copies every byte
// twice, and faster than copy_file_range.
Copied CopyThroughPipe(int in, std::int64_t offset, std::int64_t length, int out)
{
    const auto pipe = MakePipe();
    if (!pipe)
        return Copied::kUnsupported;
    const FileHandle& readEnd = pipe->read;
    const FileHandle& writeEnd = pipe->write;
    // A smaller pipe only means more calls.
    (void)::fcntl(writeEnd.Get(), F_SETPIPE_SZ, kPipeSize);
    bool outFailed = false;
    const Copied copied = CopyWith(
        [&](std::int64_t done, std::int64_t size) -> ssize_t {
            off_t from = static_cast<off_t>(offset + done);
            const ssize_t got = ::splice(in, &from, writeEnd.Get(), nullptr,
                                         static_cast<std::size_t>(std::min<std::int64_t>(size, kPipeSize)), 0);
            if (got <= 0)
                return got;
            ssize_t put = 0;
            while (put < got) {
                const ssize_t n = ::splice(readEnd.Get(), nullptr, out, nullptr, static_cast<std::size_t>(got - put), 0);
                if (n < 0 && errno == EINTR)
                    continue;
                // What is still in the pipe is read again from in by
                // whatever takes over, but only while out has had none of
                // it.
                if (n <= 0 && (put > 0 || n == 0)) {
                    outFailed = true;
                    return 0;
                }
                if (n < 0)
                    return -1;
                put += n;
            }
            return put;
        },
        length);
    return outFailed ? Copied::kFailed : copied;
}

Copied CopyThroughBuffer(int in, std::int64_t offset, std::int64_t length, int out)
{
    std::vector<char> buffer(kCopyBufferSize);
    return CopyWith(
        [&](std::int64_t done, std::int64_t size) -> ssize_t {
            const auto got = ReadAt(in, offset + done, buffer.data(),
                                    static_cast<std::size_t>(std::min<std::int64_t>(size, kCopyBufferSize)));
            if (!got)
                return -1;
            // Whatever the error, the buffer is the last way: no other takes over.
            if (*got > 0 && !WriteAll(out, buffer.data(), *got))
                return -1;
            return static_cast<ssize_t>(*got);
        },
        length);
}

// One run of data, by the fastest way for its positions in the two files.
Copied CopyData(int in, std::int64_t offset, std::int64_t length, int out, std::int64_t outPosition)
{
    const bool aligned = outPosition % kBlockSize == 0 && offset % kBlockSize == 0;
    const Copied kernel =
        aligned ? CopyInKernel(in, offset, length, out) : CopyThroughPipe(in, offset, length, out);
    if (kernel != Copied::kUnsupported)
        return kernel;
    const Copied buffered = CopyThroughBuffer(in, offset, length, out);
    return buffered == Copied::kUnsupported ? Copied::kFailed : buffered;
}

}  // namespace

bool CopyRange(int in, std::int64_t offset, std::int64_t length, int out, std::int64_t outPosition, Failure* why,
               const std::function<bool()>& goOn)
{
    const auto failed = [why] { return Fail(why, FailureFromError(errno, FailureKind::kSystemError, {})); };
    const std::int64_t end = offset + length;
    std::int64_t dataEnd = offset;
    for (std::int64_t at = offset; at < end;) {
        const auto run = NextDataRun(in, at, end, why);
        if (!run)
            return false;
        // A hole is skipped, and stays one in out.
        if (run->start > at && ::lseek(out, static_cast<off_t>(run->start - at), SEEK_CUR) < 0)
            return failed();
        for (std::int64_t from = run->start; from < run->end; from += kWritebackStep) {
            // Another program has begun to write the file: the rest would
            // be copied for nothing.
            if (goOn && !goOn())
                return Fail(why, FailureOf(FailureKind::kChangedMeanwhile, {}));
            const Copied copied =
                CopyData(in, from, std::min(kWritebackStep, run->end - from), out, outPosition + (from - offset));
            if (copied == Copied::kEndedEarly)
                return Fail(why, FailureOf(FailureKind::kChangedMeanwhile, {}));
            if (copied != Copied::kDone)
                return failed();
            // The disk starts on what is copied while the rest is, so the sync
            // at the end has less left to wait for. Only a hint: the sync
            // reports what fails.
            (void)::sync_file_range(out, 0, 0, SYNC_FILE_RANGE_WRITE);
        }
        dataEnd = run->end > run->start ? run->end : dataEnd;
        at = run->end;
    }
    // A hole at the end gives out its length all the same.
    return dataEnd == end || ::ftruncate(out, static_cast<off_t>(outPosition + length)) == 0 || failed();
}

}  // namespace ID3v2
