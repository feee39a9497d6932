// Rewriting a file with a new tag, or with none, through a temporary file
// beside it.
#pragma once

#include <string>

namespace ID3v2 {

// Writes newTag (or nothing, when it is null) followed by every byte behind
// the file's old tag into a new file in the same folder, syncs it and
// renames it over the file, so the name always holds either the whole old
// content or the whole new one. A link is followed, once: the file it names
// is rewritten and the link stays.
//
// The new file keeps everything of the old one but its bytes and its
// modification time: owner, group, permission bits (with the owner's write
// bit added, and the set-id bits as a write by this process leaves them), access control list, extended attributes (file capabilities
// aside, which any write drops), the inode flags an owner may set and the
// project id. Nothing else in the folder is touched, but for the new files
// that killed rewrites left (Leftovers.h).
//
// False, with the file untouched and nothing left beside it, when anything
// fails before the rename: among others when there is no tag to remove,
// when this user may not replace the file (tag/file/Ownership.h decides
// who may), when the kernel would not follow a link on the path for this
// user, when another program holds a lock on it or has it open for writing
// (or opens it so during the rewrite), where the kernel gives read leases,
// when it or its folder is
// append-only or immutable, when its owner, group, mode, ACL, an attribute,
// an inode flag or its project id cannot be carried over exactly, when the
// file system has less room left for the user than the new file needs
// (found before anything is made; a sparse file's holes, which stay holes,
// not counted), or when another program changed or replaced the file during
// the copy: the old tag and the audio are read again after the new file is
// synced and compared, so a change that left the file's times as they were
// is seen too, and a write, truncation or change of attributes reported by
// inotify refuses it; when the file's start (its header, or the whole old
// tag) read afresh right before the rename is not what the rewrite began
// from; or when another program put a file of its own under the new file's
// name. Also
// false, with the new content in place, when the rename is done but the
// folder cannot be synced, so that it may not survive a power cut.
bool ReplaceTag(const std::string& fileName, const std::string* newTag);

}  // namespace ID3v2
