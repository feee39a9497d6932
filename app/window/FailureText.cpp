/*
 * Turns a failure of the tag library into the text of a message box. The kind of failure picks a
 * fixed sentence; a few kinds also work in the failure's path or the system's own words. The
 * finished reason is then joined to an opening sentence and the file's path. Nothing here keeps
 * state or looks at the disk, so a reason is only as exact as the failure handed in.
 */
#include "app/window/FailureText.h"

#include "app/disk/Paths.h"

using ID3v2::FailureKind;

namespace {

// The system's words in brackets with a blank before them, or nothing at all, so that the sentence
// around them reads well either way. They are decoded by the locale, unlike paths, which go
// through PathForDisplay.
QString SystemText(const ID3v2::Failure& failure)
{
    return failure.systemText.empty() ? QString() : QStringLiteral(" (%1)").arg(QString::fromLocal8Bit(failure.systemText));
}

}  // namespace

QString ReasonText(const ID3v2::Failure& failure, const std::string& file)
{
    // There is no default label, so that a compiler that checks switches over enumerations can
    // point out a kind added later without a sentence.
    switch (failure.kind) {
    // No failure gives an empty reason, so a caller has to check for success before it builds a
    // message.
    case FailureKind::kNone:
        return {};
    case FailureKind::kNoSuchFile:
        return QStringLiteral("There is no such file; it may have been moved, renamed or deleted.");
    case FailureKind::kNotRegularFile:
        return QStringLiteral("This is not a file but a folder, a device or a pipe.");
    case FailureKind::kTooShort:
        return QStringLiteral("The file is too short to be an MP3 file: it holds fewer than 10 bytes.");
    case FailureKind::kNoPermission:
        return QStringLiteral("You are not allowed to do this to the file or its folder; "
                              "its owner or an administrator can change its permissions.");
    case FailureKind::kLinkRefused:
        return QStringLiteral("The path goes through another user's link in a shared folder, which the system "
                              "does not follow for you; open the file where it really is.");
    case FailureKind::kLocked:
        return QStringLiteral("Another program is using the file; close it and try again.");
    case FailureKind::kChangedMeanwhile:
        return QStringLiteral("Another program changed the file at the same time; its changes were kept. "
                              "Try again.");
    case FailureKind::kNoRoom:
        return QStringLiteral("There is no room left on the drive (or in your quota); free some space and try "
                              "again.");
    case FailureKind::kAppendOnlyOrImmutable:
        // The same kind covers the file and its folder, and only the path tells them apart. The
        // two are compared byte for byte, so file must be spelled as it was when the library was
        // called: for /music/a.mp3, a failure with the path /music names the folder, and one with
        // /music/a.mp3 gets the sentence below.
        if (failure.path != file)
            return QStringLiteral("Its folder %1 is append-only or immutable (chattr +a or +i), so no file in it "
                                  "can be replaced.")
                .arg(PathForDisplay(failure.path));
        return QStringLiteral("The file is append-only or immutable (chattr +a or +i), so it can not be replaced.");
    case FailureKind::kOwnerNotKept:
        return QStringLiteral("The file's owner could not be kept: only its owner or an administrator can save it, "
                              "on a drive that keeps owners.");
    case FailureKind::kGroupNotKept:
        return QStringLiteral("The file's group could not be kept: you are not a member of it, or the drive does "
                              "not keep groups.");
    case FailureKind::kModeNotKept:
        return QStringLiteral("The drive does not keep the file's permissions.");
    case FailureKind::kAclNotKept:
        return QStringLiteral("The file's access control list could not be kept on this drive.");
    case FailureKind::kAttributesNotKept:
        return QStringLiteral("The file's extended attributes could not be kept: the drive does not keep them, "
                              "or only an administrator may set them.");
    case FailureKind::kInodeFlagsNotKept:
        return QStringLiteral("The file's attributes set by chattr could not be kept on this drive.");
    case FailureKind::kProjectIdNotKept:
        return QStringLiteral("The file's project id, which disk quotas count it under, could not be kept; "
                              "an administrator can save it.");
    case FailureKind::kTooLarge:
        // ID3v2 writes a tag's size as four bytes of seven bits each, which makes 28 bits, or 256
        // MB.
        return QStringLiteral("The tag would be larger than a tag can be (256 MB); the frames it keeps beside the "
                              "fields, such as cover art, take most of it.");
    case FailureKind::kNothingToRemove:
        return QStringLiteral("The file has no tag.");
    case FailureKind::kReadOnlyDrive:
        return QStringLiteral("The drive is read-only (a write-protected card or stick, or mounted read-only); make "
                              "it writable and try again.");
    case FailureKind::kDamagingFatDriver:
        return QStringLiteral("This drive's FAT driver (fusefat) damages a file that is replaced; mount it with the "
                              "system's own FAT driver to save here.");
    case FailureKind::kTagPastEnd:
        return QStringLiteral("The tag claims more bytes than the file holds, so where it ends is not known; the "
                              "file is left as it is.");
    case FailureKind::kChangedSinceShown:
        // Shared with callers that find the change themselves and have no failure to pass in, so
        // that both ways give the same words.
        return ChangedSinceShownText();
    case FailureKind::kDriveError:
        // With the system text "Input/output error" this reads "The drive failed to read or write
        // (Input/output error); it may be damaged or was unplugged."; without one the brackets
        // vanish.
        return QStringLiteral("The drive failed to read or write") + SystemText(failure) +
               QStringLiteral("; it may be damaged or was unplugged.");
    case FailureKind::kSystemError:
        return QStringLiteral("The system refused") + SystemText(failure) + QStringLiteral(".");
    }
    // Reached only by a value that is none of the kinds above; the message then ends after the
    // path's line.
    return {};
}

QString NoFileChosenText()
{
    return QStringLiteral("No file is chosen in the list of files.");
}

QString ChangedSinceShownText()
{
    return QStringLiteral("Another program changed the tag since it was shown; the boxes now show its fields, "
                          "your own edits kept. Press Save again to save them.");
}

QString FileMessage(const char* sentence, const std::string& path, const QString& reason)
{
    // The parts are joined with + and not filled into a pattern, so a "%1" in a file's name stays
    // as it is. The sentence has to be plain Latin-1 and end with its own blank, as none is added
    // before the path.
    return QString::fromLatin1(sentence) + PathForDisplay(path) + QLatin1Char('\n') + reason;
}
