// The new content of a file being rewritten, made in the file's folder
// where no file is. Where the file system allows, it has no name at all
// (O_TMPFILE) until it is finished: then it is linked to a fresh name and
// at once renamed over the file, so a killed rewrite leaves nothing but in
// that instant. Elsewhere it is made under a fresh name that nothing bears
// (TemporaryName.h). Either way it is locked (flock) from the start, so a
// later rewrite can tell a file of a rewrite still at work from one that a
// killed rewrite left (Leftovers.h). Whatever it made and did not put in
// place, it removes again.
#pragma once

#include "tag/file/Failure.h"
#include "tag/file/FileHandle.h"

#include <functional>
#include <string>

namespace ID3v2 {

class TemporaryFile {
public:
    // folder: the open folder of the file to be replaced; it must outlive
    // this object.
    explicit TemporaryFile(int folder) : folder_(folder) {}
    ~TemporaryFile();

    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    // An empty file for this process alone (mode 0600), locked.
    bool Create();

    int Get() const { return file_.Get(); }

    // Why Create or ReplaceIf gave false, where it was not stillSafe that
    // refused (its path is the caller's).
    const Failure& Why() const { return why_; }

    // Renames the file over name in the folder, provided stillSafe() holds
    // right before: the last look at the file being replaced. Once this
    // succeeds the file is no longer ours to remove. The written descriptor
    // is closed before the rename, and a failed close refuses it. lastCheck(),
    // when given, is asked after that close, with nothing but the rename
    // after it.
    template <typename Check>
    bool ReplaceIf(const std::string& name, Check stillSafe, const std::function<bool()>& lastCheck = {})
    {
        return GiveName() && stillSafe() && RenameOver(name, lastCheck);
    }

private:
    // Sets Why from errno and gives false.
    bool Failed(FailureKind otherwise = FailureKind::kSystemError);
    bool Lock();
    bool GiveName();
    bool RenameOver(const std::string& name, const std::function<bool()>& lastCheck);

    int folder_;
    FileHandle file_;
    std::string name_;  // empty while the file has no name
    struct stat named_ {};
    Failure why_;
};

}  // namespace ID3v2
