// The reasons the window gives for a failure: each kind in words of its
// own, and the window showing them after its sentence and the path.
#include "AsUser.h"
#include "ChildProcess.h"
#include "Fixtures.h"
#include "MessageBoxCatcher.h"
#include "TestFolder.h"
#include "WindowDriver.h"

#include "app/window/FailureText.h"

#include <QDir>
#include <QTest>

#include <set>

using ID3v2::FailureKind;

// Checks the user-facing reason texts at two levels. A data table and a loop over the kinds call
// ReasonText directly on hand-made failures, while the last test provokes a real failure by
// clicking Save on a read-only mount and reads the message box. Exact wording is therefore pinned
// in the table, and for the read-only drive a second time in the window test, so a changed
// sentence there must be changed in both. Declaring the metatype lets a FailureKind travel through
// the table's columns.
Q_DECLARE_METATYPE(FailureKind)

class FailureTextTest : public QObject {
    Q_OBJECT
private slots:
    void eachReasonInItsOwnWords_data();
    void eachReasonInItsOwnWords();
    void noTwoKindsShareTheirWords();
    void theWindowShowsTheReadOnlyDrive();
};

// Qt Test runs this before the test of the same name without _data, then runs that test once per
// row. The column names and types here must match its QFETCH lines.
void FailureTextTest::eachReasonInItsOwnWords_data()
{
    QTest::addColumn<FailureKind>("kind");
    QTest::addColumn<QString>("path");  // the file or folder the failure is about
    QTest::addColumn<QString>("text");
    const QString file = QStringLiteral("/music/a.mp3");
    // Covers the usual case, where the failure is about the shown file itself. A row about another
    // path has to be written out in full, as the one for the append-only folder is.
    const auto row = [&file](const char* name, FailureKind kind, const QString& text) {
        QTest::newRow(name) << kind << file << text;
    };
    // No failure gives an empty text, not a sentence.
    row("none", FailureKind::kNone, QString());
    row("no such file", FailureKind::kNoSuchFile,
        "There is no such file; it may have been moved, renamed or deleted.");
    row("not a regular file", FailureKind::kNotRegularFile, "This is not a file but a folder, a device or a pipe.");
    row("too short", FailureKind::kTooShort, "The file is too short to be an MP3 file: it holds fewer than 10 bytes.");
    row("no permission", FailureKind::kNoPermission,
        "You are not allowed to do this to the file or its folder; its owner or an administrator can change its "
        "permissions.");
    row("link refused", FailureKind::kLinkRefused,
        "The path goes through another user's link in a shared folder, which the system does not follow for you; "
        "open the file where it really is.");
    row("locked", FailureKind::kLocked, "Another program is using the file; close it and try again.");
    row("changed meanwhile", FailureKind::kChangedMeanwhile,
        "Another program changed the file at the same time; its changes were kept. Try again.");
    row("no room", FailureKind::kNoRoom,
        "There is no room left on the drive (or in your quota); free some space and try again.");
    row("the file append-only", FailureKind::kAppendOnlyOrImmutable,
        "The file is append-only or immutable (chattr +a or +i), so it can not be replaced.");
    // Same kind as the row above, but the failure's path is /music while the shown file is
    // /music/a.mp3. That difference alone selects the wording that names the folder.
    QTest::newRow("its folder append-only")
        << FailureKind::kAppendOnlyOrImmutable << QStringLiteral("/music")
        << QStringLiteral("Its folder /music is append-only or immutable (chattr +a or +i), so no file in it can be "
                          "replaced.");
    row("owner not kept", FailureKind::kOwnerNotKept,
        "The file's owner could not be kept: only its owner or an administrator can save it, on a drive that keeps "
        "owners.");
    row("group not kept", FailureKind::kGroupNotKept,
        "The file's group could not be kept: you are not a member of it, or the drive does not keep groups.");
    row("mode not kept", FailureKind::kModeNotKept, "The drive does not keep the file's permissions.");
    row("ACL not kept", FailureKind::kAclNotKept, "The file's access control list could not be kept on this drive.");
    row("attributes not kept", FailureKind::kAttributesNotKept,
        "The file's extended attributes could not be kept: the drive does not keep them, or only an administrator "
        "may set them.");
    row("inode flags not kept", FailureKind::kInodeFlagsNotKept,
        "The file's attributes set by chattr could not be kept on this drive.");
    row("project id not kept", FailureKind::kProjectIdNotKept,
        "The file's project id, which disk quotas count it under, could not be kept; an administrator can save it.");
    // A tag header holds its size in four 7-bit groups, 28 bits in all, and 2^28 = 268,435,456
    // bytes, which is the 256 MB named here.
    row("too large", FailureKind::kTooLarge,
        "The tag would be larger than a tag can be (256 MB); the frames it keeps beside the fields, such as cover "
        "art, take most of it.");
    row("nothing to remove", FailureKind::kNothingToRemove, "The file has no tag.");
    row("tag past the end", FailureKind::kTagPastEnd,
        "The tag claims more bytes than the file holds, so where it ends is not known; the file is left as it is.");
    row("changed since shown", FailureKind::kChangedSinceShown,
        "Another program changed the tag since it was shown; the boxes now show its fields, your own edits kept. "
        "Press Save again to save them.");
    row("drive error", FailureKind::kDriveError,
        "The drive failed to read or write (Input/output error); it may be damaged or was unplugged.");
    row("read-only drive", FailureKind::kReadOnlyDrive,
        "The drive is read-only (a write-protected card or stick, or mounted read-only); make it writable and try "
        "again.");
    row("damaging FAT driver", FailureKind::kDamagingFatDriver,
        "This drive's FAT driver (fusefat) damages a file that is replaced; mount it with the system's own FAT "
        "driver to save here.");
    // The words in brackets are the failure's systemText, which the test function sets to the same
    // value for each row.
    row("system error", FailureKind::kSystemError, "The system refused (Input/output error).");
}

void FailureTextTest::eachReasonInItsOwnWords()
{
    QFETCH(FailureKind, kind);
    QFETCH(QString, path);
    QFETCH(QString, text);
    // Every kind carries the system's text here; only those that say it
    // show it.
    ID3v2::Failure failure;
    failure.kind = kind;
    failure.systemText = "Input/output error";
    failure.path = path.toStdString();
    // The second argument is the shown file and stays fixed; only failure.path varies between
    // rows.
    QCOMPARE(ReasonText(failure, "/music/a.mp3"), text);
}

// Whatever the words, a reason given another kind's would tell the user
// the wrong thing to do.
void FailureTextTest::noTwoKindsShareTheirWords()
{
    // A set keeps equal texts once, so two kinds with the same words leave it one smaller than the
    // count of kinds.
    std::set<QString> texts;
    int kinds = 0;
    // Relies on the enumerators running without gaps from kNoSuchFile to kSystemError. A new kind
    // is compared only if it is declared between these two.
    for (int kind = static_cast<int>(FailureKind::kNoSuchFile); kind <= static_cast<int>(FailureKind::kSystemError);
         ++kind, ++kinds)
        texts.insert(ReasonText({static_cast<FailureKind>(kind), {}, "/music/a.mp3", 0}, "/music/a.mp3"));
    QCOMPARE(static_cast<int>(texts.size()), kinds);
}

// A Save on a drive mounted read-only: the window says so, after its
// sentence and the path.
void FailureTextTest::theWindowShowsTheReadOnlyDrive()
{
    // Skips before anything is created, so there is nothing to undo.
    if (!fixtures::CanActAsOthers())
        QSKIP("needs root, to mount a folder read-only");
    TestFolder folder;
    QVERIFY(folder.Renew());
    QVERIFY(QDir(folder.Path()).mkdir(QStringLiteral("inside")));
    QVERIFY(QDir(folder.Path()).mkdir(QStringLiteral("mounted")));
    // Written through the source folder before the mount turns read-only; afterwards the same file
    // appears under "mounted".
    WriteFile(folder.PathOf("inside/a.mp3"), TagOf(3, TextFrame("TIT2", "Old")) + Audio());
    const std::string mounted = QFile::encodeName(folder.PathOf("mounted")).toStdString();
    // A failure here may end the test at once, since nothing is mounted yet.
    QCOMPARE(fixtures::Run({"mount", "--bind", QFile::encodeName(folder.PathOf("inside")).toStdString(), mounted})
                 .exitCode,
             0);
    // Read-only is set by a second call, because a new bind mount takes over the flags of the
    // mount it comes from. The result is only kept for now: a failing check would return from the
    // function and leave the folder mounted.
    const bool readOnly = fixtures::Run({"mount", "-o", "remount,ro,bind", mounted}).exitCode == 0;
    const QString path = folder.PathOf("mounted/a.mp3");
    QStringList texts;
    // The block ends the window's life before umount, which fails as busy while anything in the
    // mount is still open. The texts are copied out because the catcher goes with it.
    if (readOnly) {
        WindowDriver window(folder.PathOf("mounted"));
        MessageBoxCatcher catcher;
        window.ClickFile("a.mp3");
        window.Type("TitleEdit", QStringLiteral("New"));
        window.ClickButton("SaveButton");
        texts = catcher.Texts();
    }
    // Runs whether or not the remount worked; the checks wait until after it.
    const bool unmounted = fixtures::Run({"umount", mounted}).exitCode == 0;
    QVERIFY2(readOnly, "the bind mount could not be made read-only");
    QVERIFY(unmounted);
    // Comparing the whole list also requires that exactly one message appeared.
    QCOMPARE(texts, QStringList{"Can not save tag to the file: " + path +
                                "\nThe drive is read-only (a write-protected card or stick, or mounted read-only); "
                                "make it writable and try again."});
}

QTEST_MAIN(FailureTextTest)
#include "FailureTextTest.moc"
