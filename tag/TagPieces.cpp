#include "tag/TagPieces.h"

#include "tag/ResynchronisingReader.h"
#include "tag/file/FileCopy.h"
#include "tag/file/FileHandle.h"
#include "tag/format/TagLayout.h"

#include <algorithm>
#include <cerrno>

namespace ID3v2 {

namespace {

// What one step of a resynchronised copy holds.
constexpr std::size_t kResynchronisingStep = std::size_t{64} << 10;
// The largest built bytes joined to the ones in front of them.
constexpr std::size_t kJoined = std::size_t{64} << 10;

bool WriteBytes(int out, const std::string& bytes, Failure* why)
{
    return WriteAll(out, bytes.data(), bytes.size()) || Fail(why, FailureFromError(errno, FailureKind::kSystemError, {}));
}

bool CopyResynchronised(ResynchronisingReader& reader, const TagPiece& piece, int out, Failure* why,
                        const std::function<bool()>& goOn)
{
    std::string buffer(std::min<std::uint64_t>(kResynchronisingStep, piece.Size()), '\0');
    for (std::int64_t at = piece.from; at < piece.to;) {
        if (goOn && !goOn())
            return Fail(why, FailureOf(FailureKind::kChangedMeanwhile, {}));
        const auto wanted = static_cast<std::size_t>(std::min<std::int64_t>(static_cast<std::int64_t>(buffer.size()), piece.to - at));
        // The reader counts from the end of the tag header.
        const auto got = reader.Read(at - static_cast<std::int64_t>(kHeaderSize), buffer.data(), wanted);
        if (!got)
            return Fail(why, FailureFromError(errno, FailureKind::kSystemError, {}));
        // The file is shorter than when the frames were walked.
        if (*got < wanted)
            return Fail(why, FailureOf(FailureKind::kChangedMeanwhile, {}));
        if (!WriteAll(out, buffer.data(), wanted))
            return Fail(why, FailureFromError(errno, FailureKind::kSystemError, {}));
        at += static_cast<std::int64_t>(wanted);
    }
    return true;
}

}  // namespace

TagPieces& TagPieces::operator+=(std::string bytes)
{
    if (bytes.empty())
        return *this;
    size_ += bytes.size();
    // Small frames gather into one write; a large one is not copied again,
    // nor grown by one behind it.
    if (!pieces_.empty() && !pieces_.back().IsStretch() && bytes.size() <= kJoined &&
        pieces_.back().bytes.size() <= kJoined)
        pieces_.back().bytes += bytes;
    else
        pieces_.push_back({std::move(bytes)});
    return *this;
}

void TagPieces::AddStretch(std::int64_t from, std::int64_t to)
{
    if (to <= from)
        return;
    size_ += static_cast<std::uint64_t>(to - from);
    if (!pieces_.empty() && pieces_.back().IsStretch() && pieces_.back().to == from)
        pieces_.back().to = to;
    else
        pieces_.push_back({{}, from, to});
}

TagPieces& TagPieces::operator+=(TagPieces other)
{
    for (TagPiece& piece : other.pieces_) {
        if (piece.IsStretch())
            AddStretch(piece.from, piece.to);
        else
            *this += std::move(piece.bytes);
    }
    resynchronisedEnd_ = std::max(resynchronisedEnd_, other.resynchronisedEnd_);
    return *this;
}

std::optional<std::string> TagPieces::Built() const
{
    std::string bytes;
    for (const TagPiece& piece : pieces_) {
        if (piece.IsStretch())
            return std::nullopt;
        bytes += piece.bytes;
    }
    return bytes;
}

bool TagPieces::WriteTo(int old, int out, Failure* why, const std::function<bool()>& goOn) const
{
    // One reader for every stretch: it reads forward only, as they lie.
    std::optional<ResynchronisingReader> resynchronising;
    if (Resynchronised())
        resynchronising.emplace(old, kHeaderSize, resynchronisedEnd_);
    std::int64_t at = 0;
    for (const TagPiece& piece : pieces_) {
        const bool written = !piece.IsStretch() ? WriteBytes(out, piece.bytes, why)
                             : resynchronising  ? CopyResynchronised(*resynchronising, piece, out, why, goOn)
                                                : CopyRange(old, piece.from, piece.to - piece.from, out, at, why, goOn);
        if (!written)
            return false;
        at += static_cast<std::int64_t>(piece.Size());
    }
    return true;
}

}  // namespace ID3v2
