// Why a call of the library failed: one of a closed list of reasons, each
// set by the step that saw it, with the system's own text where a system
// call gave it and the file or folder concerned. The library names the
// reason; putting it into words for the user is the caller's business.
#pragma once

#include <string>

namespace ID3v2 {

enum class FailureKind {
    kNone,                 // no failure
    kNoSuchFile,           // nothing under the name, or a folder on the path is missing
    kNotRegularFile,       // a folder, a device, a pipe or a socket
    kTooShort,             // fewer bytes than the header every file must begin with
    kNoPermission,         // this user may not read or write the file, or its folder
    kLinkRefused,          // a link on the path that the system will not follow for this user
    kLocked,               // another program holds a lock on the file
    kChangedMeanwhile,     // another program changed or replaced the file during the call, or put a
                           // file of its own in the way of the call's new file
    kNoRoom,               // no room left on the drive, or in the user's quota
    kAppendOnlyOrImmutable,  // the file or its folder (path tells which) is append-only or immutable
    kOwnerNotKept,         // the file system cannot keep the file's owner
    kGroupNotKept,         // ... its group
    kModeNotKept,          // ... its permission bits
    kAclNotKept,           // ... its access control list
    kAttributesNotKept,    // ... its extended attributes
    kInodeFlagsNotKept,    // ... its inode flags
    kProjectIdNotKept,     // ... its project id
    kTooLarge,             // the new content would exceed the largest size its format allows
    kNothingToRemove,      // the file holds nothing that could be removed
    kTagPastEnd,           // the tag claims more bytes than the file holds, so where it ends is not known
    kChangedSinceShown,    // a field of the tag reads otherwise than the caller showed it
    kDriveError,           // the drive failed to read or write (EIO)
    kReadOnlyDrive,        // the file system is mounted read-only, or the medium write-protected
    kDamagingFatDriver,    // FAT through fusefat, which damages a file that is replaced
    kSystemError,          // any other call of the system that failed, told by its text
};

struct Failure {
    FailureKind kind = FailureKind::kNone;
    std::string systemText;  // strerror of the failed call; empty where no call failed
    std::string path;        // the file or folder concerned
    int error = 0;           // the failed call's errno; 0 where no call failed

    bool Failed() const { return kind != FailureKind::kNone; }
};

// A failure of kind, about path, without a system text.
Failure FailureOf(FailureKind kind, const std::string& path);

// A failure of kind, about path, told by the failed call's error.
Failure FailureWithError(FailureKind kind, int error, const std::string& path);

// Puts failure into *why, when given, and gives false: the one line of a
// step that fails.
bool Fail(Failure* why, Failure failure);

// The failure that a system call's error tells, for a call on path: a
// missing name, a refused access, a full drive or quota, a drive error, a
// lock held elsewhere; any other error is the step's own kind, otherwise.
// The error's number and text come with it in every case.
Failure FailureFromError(int error, FailureKind otherwise, const std::string& path);

}  // namespace ID3v2
