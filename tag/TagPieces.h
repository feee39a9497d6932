// A new tag as the pieces it is written from: bytes built in memory, and
// stretches of the old tag that go into the new file as they stand, copied
// from file to file as the audio is, so that a large frame kept byte for
// byte (a cover) is never held whole in memory.
#pragma once

#include "tag/file/Failure.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace ID3v2 {

struct TagPiece {
    std::string bytes;      // built; empty for a stretch
    std::int64_t from = 0;  // a stretch: where it starts and ends in the
    std::int64_t to = 0;    // old tag's frame positions (FrameWalk.h)
    bool IsStretch() const { return to > from; }
    std::uint64_t Size() const { return IsStretch() ? static_cast<std::uint64_t>(to - from) : bytes.size(); }
};

class TagPieces {
public:
    TagPieces() = default;
    explicit TagPieces(std::string bytes) { *this += std::move(bytes); }

    // Built bytes, joined to built bytes in front of them.
    TagPieces& operator+=(std::string bytes);
    // A stretch of the old tag, joined to the stretch it continues.
    void AddStretch(std::int64_t from, std::int64_t to);
    // Another list behind this one; its stretches must be of the same tag.
    TagPieces& operator+=(TagPieces other);

    // The stretches count in the bytes of a version-2 or 3 tag that is
    // unsynchronised as a whole, once resynchronised, up to framesEnd in
    // the file: they are resynchronised as they are copied.
    void StretchesResynchronisedUpTo(std::int64_t framesEnd) { resynchronisedEnd_ = framesEnd; }

    // The bytes the pieces make, counted, not built.
    std::uint64_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const std::vector<TagPiece>& Pieces() const { return pieces_; }

    // The bytes, where every piece is built; none where a stretch is among
    // them.
    std::optional<std::string> Built() const;

    // Writes the pieces in order at the start of out, which is empty, the
    // stretches copied from old (FileCopy.h) or resynchronised through a
    // fixed buffer. goOn is asked now and then whether to go on. False when
    // a call fails, old holds fewer bytes than a stretch, or goOn says no;
    // *why then tells which (its path is the caller's).
    bool WriteTo(int old, int out, Failure* why, const std::function<bool()>& goOn) const;

private:
    bool Resynchronised() const { return resynchronisedEnd_ > 0; }

    std::vector<TagPiece> pieces_;
    std::uint64_t size_ = 0;
    std::int64_t resynchronisedEnd_ = 0;
};

}  // namespace ID3v2
