// Rewriting a file with a new tag, or with none, through a temporary file
// beside it.
#pragma once

#include "tag/file/Failure.h"
#include "tag/format/TagLayout.h"

#include <functional>
#include <optional>
#include <string>

namespace ID3v2 {

// Makes the new tag from the file being replaced, given its open descriptor
// and its header as ReadHeader read it: the bytes of the tag, or none to
// refuse the save.
using TagBuilder = std::function<std::optional<std::string>(int file, const TagHeader& oldHeader)>;

// Writes the tag that build makes (or none, when build is empty) and every
// byte behind the file's old tag into a new file beside it, syncs it and
// renames it over the file (a link is followed, once), so that the name
// holds either the whole old content or the whole new one. The new file
// keeps the old one's owner, group, mode (set-id bits as a write by this
// process leaves them), ACL, extended attributes, inode flags and project
// id, or the file is not replaced. build runs on the
// pinned file after the old tag's digest is taken, so what it reads is
// checked with the rest.
//
// False, with the file untouched and nothing left beside it, when anything
// fails before the rename, or when another program has the file open for
// writing, writes or changes it during the save; why gives the reason (a build that gives none: kTooLarge). Also
// false, with the new content in place, when the folder cannot be synced
// after the rename.
bool ReplaceTag(const std::string& fileName, const TagBuilder& build, Failure& why);

// The same with the new tag's bytes given (none: remove).
bool ReplaceTag(const std::string& fileName, const std::string* newTag, Failure& why);

}  // namespace ID3v2
