// What a file began with when a rewrite began, to be looked at again by
// name right before the rename: a file whose first bytes changed meanwhile
// (a tag that appeared, vanished or changed size) is refused even where
// its size and times stayed and no watch saw the write, as behind a FUSE
// view rewritten underneath, whose pages the open descriptor may still
// hold from before.
#pragma once

#include "tag/file/Failure.h"

#include <sys/stat.h>

#include <cstdint>
#include <optional>
#include <string>

namespace ID3v2 {

struct FileStart {
    std::int64_t length = 0;
    std::uint64_t digest = 0;
    // The bytes the file ends with from endOffset, where they are looked at
    // too (an ID3v1 tag there, which a save replaces); empty for none.
    std::int64_t endOffset = 0;
    std::string end;
};

// The digest of the first length bytes of fd, or of all of it when it is
// shorter; none, with *why when given, when it cannot be read.
std::optional<FileStart> StartOf(int fd, std::int64_t length, Failure* why = nullptr);

// Whether name in the folder, opened afresh, is still the file described
// by file, with its size and its modification and change times as the file
// system tells them now, and begins (and ends) with the same bytes. When
// not, *why, when given, tells whether a call failed or the file changed.
bool StillStartsSo(int folder, const std::string& name, const struct stat& file, const FileStart& start,
                   Failure* why = nullptr);

}  // namespace ID3v2
