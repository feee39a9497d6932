#include "tag/TemporaryFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace ID3v2 {

TemporaryFile::~TemporaryFile()
{
    file_.Close();
    if (created_)
        ::unlink(path_.c_str());
}

bool TemporaryFile::Create()
{
    if (::unlink(path_.c_str()) != 0 && errno != ENOENT)
        return false;
    // O_EXCL with O_NOFOLLOW: a link planted at the name after the unlink
    // makes the open fail instead of redirecting the write.
    file_ = FileHandle(::open(path_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!file_)
        return false;
    created_ = true;
    return ::flock(file_.Get(), LOCK_EX | LOCK_NB) == 0;
}

bool TemporaryFile::CloseAndRenameTo(const std::string& target)
{
    if (!file_.Close())
        return false;
    if (std::rename(path_.c_str(), target.c_str()) != 0)
        return false;
    created_ = false;
    return true;
}

}  // namespace ID3v2
