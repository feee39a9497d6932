// Rewriting a file with a new tag, or with none, through a temporary file
// beside it.
#pragma once

#include <string>

namespace ID3v2 {

// Writes newTag (or nothing, when it is null) followed by every byte behind
// the file's old tag into "name~", syncs it and renames it over the file, so
// the name always holds either the whole old content or the whole new one.
// A link is followed: the file it names is rewritten and the link stays.
// False, with the file untouched and no temporary file left, when anything
// fails, or when there is no tag to remove.
bool ReplaceTag(const std::string& fileName, const std::string* newTag);

}  // namespace ID3v2
