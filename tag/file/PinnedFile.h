// The file a rewrite works on, pinned down once: links resolved a single
// time, its folder opened without following any link, the file opened in
// that folder by name and locked. Every later step works relative to the
// folder's descriptor, so a link or folder swapped in meanwhile is never
// followed.
#pragma once

#include "tag/file/FileHandle.h"

#include <sys/stat.h>

#include <string>

namespace ID3v2 {

class PinnedFile {
public:
    // Resolves path, opens its folder and the regular file in it, and takes
    // an exclusive lock without waiting. False when any of that fails, when
    // the name no longer names the locked file (another rewrite replaced it
    // meanwhile), or when this user may not write the file: a user who is
    // neither its owner nor allowed to write it is refused, whatever the
    // folder allows.
    bool Open(const std::string& path);

    int Folder() const { return folder_.Get(); }
    int File() const { return file_.Get(); }
    const std::string& Name() const { return name_; }
    // The file as it was when opened.
    const struct stat& Info() const { return info_; }

    // True while the name still names the locked file, and the file still
    // has the size and the modification and change times it had when it
    // was opened: no other program has written it, replaced it or renamed
    // another file over it since.
    bool Unchanged() const;

private:
    FileHandle folder_;
    FileHandle file_;
    std::string name_;
    struct stat info_ {};
};

}  // namespace ID3v2
