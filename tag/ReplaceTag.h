// Rewriting a file with a new tag, or with none, through a temporary file
// beside it.
#pragma once

#include "tag/TagPieces.h"
#include "tag/file/Failure.h"
#include "tag/format/TagLayout.h"

#include <functional>
#include <optional>
#include <string>

namespace ID3v2 {

// Makes the new tag from the file being replaced, given its open descriptor
// and its header as ReadHeader read it: the pieces of the tag, whose
// stretches are of that file's old tag, or none to refuse the save, with
// why set (left unset: kTooLarge).
using TagBuilder = std::function<std::optional<TagPieces>(int file, const TagHeader& oldHeader, Failure& why)>;

// Makes the ID3v1 tag that ends the new file from the file being replaced,
// as for TagBuilder, and the 128 bytes of its old ID3v1 tag.
using Id3v1Builder = std::function<std::string(int file, const TagHeader& oldHeader, const std::string& oldId3v1)>;

// Writes the tag that build makes (or none, when build is empty or makes no
// bytes) and every byte behind the file's old tag into a new file beside
// it, up to an ID3v1 tag that ends the file (tag/Id3v1End.h); in place of
// that one the new file ends with what keepId3v1 makes of it, or with
// nothing where keepId3v1 is empty. A file without one gets none. Then it
// syncs the new file and renames it over the file (a link is followed,
// once), so that the name holds either the whole old content or the whole
// new one. The new file
// keeps the old one's owner, group, mode (set-id bits as a write by this
// process leaves them), ACL, extended attributes, inode flags and project
// id, or the file is not replaced. build and keepId3v1 run on the
// pinned file after the old tag's digest is taken, so what they read is
// checked with the rest; the old ID3v1 tag is checked as the audio is.
//
// False, with the file untouched and nothing left beside it, when anything
// fails before the rename, or when another program has the file open for
// writing, writes or changes it during the save; why gives the reason. Also
// false, with the new content in place, when the folder cannot be synced
// after the rename. Nothing that build, keepId3v1 or any step throws
// escapes.
bool ReplaceTag(const std::string& fileName, const TagBuilder& build, Failure& why,
                const Id3v1Builder& keepId3v1 = {});

// The same with the new tag's bytes given (none: remove), an ID3v1 tag at
// the end removed.
bool ReplaceTag(const std::string& fileName, const std::string* newTag, Failure& why);

}  // namespace ID3v2
