// The drive, folder and file lists on their own, in temporary folders.
#include "app/controls/DriveList.h"
#include "app/controls/FileList.h"
#include "app/controls/FolderList.h"
#include "app/disk/FileSystem.h"
#include "app/disk/Paths.h"

#include "Fixtures.h"
#include "MessageBoxCatcher.h"
#include "WindowDriver.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

// Lets a signal's std::string argument travel in a QVariant, from which the tests take it with
// value<std::string>().
Q_DECLARE_METATYPE(std::string)

namespace {

// The texts come in row order, so comparing them checks the sorting as well as the choice of rows.
QStringList RowTexts(const QListWidget& list)
{
    QStringList texts;
    for (int row = 0; row < list.count(); ++row)
        texts << list.item(row)->text();
    return texts;
}

// The path in the bytes the file system uses, which is the form the lists take and return.
std::string Folder(const QTemporaryDir& dir)
{
    return QFile::encodeName(dir.path()).toStdString();
}

// The files the folder list hands to the file list when it opens a folder.
std::vector<std::string> FilesOf(const std::string& folder)
{
    // A folder that cannot be read gives no files, so the test fails on its missing rows; the
    // error number is not looked at.
    int error = 0;
    const std::optional<FolderContents> contents = ReadFolder(folder, error);
    return contents ? contents->files : std::vector<std::string>{};
}

}  // namespace

// Each test that needs the disk makes its own temporary folder, which goes when the test function
// returns, so the tests can run in any order.
class BrowsingListsTest : public QObject {
    Q_OBJECT
private slots:
    void fileListShowsOnlyVisibleMp3Files();
    void fileListKeepsNameBytes();
    void fileListRaisesChangeOnlyForAnotherFileOrRefill();
    void folderListShowsPathThenSubfolders();
    void folderListOpensByDoubleClickAndEnter();
    void folderListReportsFolderThatCannotBeOpened();
    void driveListShowsVolumeOfFolderAndOffersChoice();
};

void BrowsingListsTest::fileListShowsOnlyVisibleMp3Files()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const std::string folder = Folder(dir);
    // Endings in mixed case are to be listed; a hidden name, another last ending and a bare "mp3"
    // without its dot are not.
    for (const char* name : {"b.mp3", "A.MP3", "c.Mp3", ".hidden.mp3", "song.mp3.txt", "notes.txt", "mp3",
                             "Zed.mP3"})
        WriteFile(JoinPath(folder, name), Audio());
    // From here on the names all end in .mp3, and what lies behind the name decides: a folder, a
    // dangling link and a pipe stay out, a link to a real file is shown.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder.mp3")));
    QCOMPARE(symlink("b.mp3", JoinPath(folder, "link.mp3").c_str()), 0);
    QCOMPARE(symlink("missing", JoinPath(folder, "dangling.mp3").c_str()), 0);
    // Opening a pipe to read can wait forever for a writer, so it has to be told apart by its
    // type.
    QCOMPARE(mkfifo(JoinPath(folder, "pipe.mp3").c_str(), 0600), 0);

    TFileList list(16, nullptr);
    list.SetFolder(folder, FilesOf(folder));
    // Sorted without regard to case; by byte values "Zed.mP3" would come second, before "b.mp3".
    QCOMPARE(RowTexts(list), (QStringList{"A.MP3", "b.mp3", "c.Mp3", "link.mp3", "Zed.mP3"}));
    QCOMPARE(list.selectedItems().size(), qsizetype(0));
    QCOMPARE(list.SelectedPath(), std::string());
}

void BrowsingListsTest::fileListKeepsNameBytes()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const std::string folder = Folder(dir);
    const std::string latin1Name = "caf\xE9.mp3";  // not valid UTF-8
    const std::string utf8Name = "d\xC3\xA9j\xC3\xA0.mp3";
    const ByteNamedFile latin1File(JoinPath(folder, latin1Name), Audio());
    WriteFile(JoinPath(folder, utf8Name), Audio());

    TFileList list(16, nullptr);
    list.resize(300, 200);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    list.SetFolder(folder, FilesOf(folder));
    QCOMPARE(RowTexts(list), (QStringList{QStringLiteral(u"café.mp3"), QStringLiteral(u"déjà.mp3")}));

    ClickRow(list, 0);
    // The path must hold the byte E9 as it is on disk. Made again from the row's text as UTF-8 it
    // would hold C3 A9 and name another file. Comparing as QByteArray keeps the bytes visible in a
    // failure.
    QCOMPARE(QByteArray::fromStdString(list.SelectedPath()), QByteArray::fromStdString(folder + "/" + latin1Name));
    ClickRow(list, 1);
    QCOMPARE(QByteArray::fromStdString(list.SelectedPath()), QByteArray::fromStdString(folder + "/" + utf8Name));
}

void BrowsingListsTest::fileListRaisesChangeOnlyForAnotherFileOrRefill()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const std::string folder = Folder(dir);
    for (const char* name : {"1.mp3", "2.mp3", "3.mp3"})
        WriteFile(JoinPath(folder, name), Audio());

    TFileList list(16, nullptr);
    list.resize(300, 200);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    // Connected before the first SetFolder, so that the filling itself is counted.
    QSignalSpy change(&list, &TFileList::Change);

    list.SetFolder(folder, FilesOf(folder));
    QCOMPARE(change.count(), 1);  // filled anew, nothing selected
    QCOMPARE(list.SelectedPath(), std::string());

    ClickRow(list, 0);
    QCOMPARE(change.count(), 2);
    QCOMPARE(list.SelectedPath(), folder + "/1.mp3");

    ClickRow(list, 0);  // the same file again
    QCOMPARE(change.count(), 2);

    ClickRow(list, 0, Qt::ControlModifier);  // would deselect in a plain list
    QCOMPARE(change.count(), 2);
    QCOMPARE(list.SelectedPath(), folder + "/1.mp3");

    ClickRow(list, 2);
    QCOMPARE(change.count(), 3);
    QCOMPARE(list.SelectedPath(), folder + "/3.mp3");

    // The keyboard moves from the third row to the second and must raise the signal once, as a
    // click does.
    QTest::keyClick(&list, Qt::Key_Up);
    QCOMPARE(change.count(), 4);
    QCOMPARE(list.SelectedPath(), folder + "/2.mp3");

    // Three pixels above the lower edge, in the space that three rows leave free in a list 200
    // pixels high.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, QPoint(10, list.viewport()->height() - 3));
    QCOMPARE(change.count(), 4);  // a click below the last row keeps the selection
    QCOMPARE(list.SelectedPath(), folder + "/2.mp3");

    // The same folder again still counts as a refill: the selection goes and the signal comes,
    // although 2.mp3 is still there.
    list.SetFolder(folder, FilesOf(folder));
    QCOMPARE(change.count(), 5);
    QCOMPARE(list.SelectedPath(), std::string());
}

void BrowsingListsTest::folderListShowsPathThenSubfolders()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const std::string folder = Folder(dir);
    QDir made(dir.path());
    for (const char* name : {"beta", "Alpha", ".hidden", "gamma"})
        QVERIFY(made.mkdir(QString::fromLatin1(name)));
    // A file must not turn up among the folders, while the link made next leads to a folder and is
    // listed like one.
    WriteFile(JoinPath(folder, "file.mp3"), Audio());
    QCOMPARE(symlink("beta", JoinPath(folder, "linked").c_str()), 0);

    TFolderList list(16, nullptr);
    QSignalSpy changed(&list, &TFolderList::FolderChanged);
    QVERIFY(list.OpenFolder(folder));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(list.Folder(), folder);

    QStringList expected;
    // The temporary folder's depth differs between machines, so the rows of its path are worked
    // out, not written down.
    const std::vector<PathStep> steps = PathSteps(folder);
    for (const PathStep& step : steps)
        expected << QString::fromStdString(step.name);
    expected << "Alpha" << "beta" << "gamma" << "linked";
    QCOMPARE(RowTexts(list), expected);
    QCOMPARE(expected.first(), QStringLiteral("/"));
    // Rows count from 0: with three steps in the path, the folder itself is row 2 and its
    // subfolders start at row 3.
    QCOMPARE(list.currentRow(), int(steps.size()) - 1);  // the current folder itself

    QVERIFY(list.OpenFolder(folder));  // already current: nothing happens
    QCOMPARE(changed.count(), 1);
}

void BrowsingListsTest::folderListOpensByDoubleClickAndEnter()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const std::string folder = Folder(dir);
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("one/two")));
    // The number of path rows is also the row of the first subfolder.
    const int pathRows = int(PathSteps(folder).size());

    TFolderList list(16, nullptr);
    list.resize(300, 400);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    QSignalSpy changed(&list, &TFolderList::FolderChanged);
    QVERIFY(list.OpenFolder(folder));

    DoubleClickRow(list, pathRows);  // "one"
    QCOMPARE(list.Folder(), folder + "/one");
    // One signal from OpenFolder above and one from the double click.
    QCOMPARE(changed.count(), 2);
    QCOMPARE(changed.last().at(0).value<std::string>(), folder + "/one");

    // With "one" open the path is a row longer, so its subfolder stands one row further down.
    list.setCurrentRow(pathRows + 1);  // "two", beneath "one"
    QTest::keyClick(&list, Qt::Key_Return);
    QCOMPARE(list.Folder(), folder + "/one/two");

    // Going down has added rows only beneath this one, so the temporary folder keeps its place.
    list.setCurrentRow(pathRows - 1);  // back up to the temporary folder
    // Qt has separate key codes for Return and for Enter on the keypad, and both must open a
    // folder.
    QTest::keyClick(&list, Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(list.Folder(), folder);

    ClickRow(list, 0);  // a single click selects but opens nothing
    QCOMPARE(list.Folder(), folder);
    // The first opening, "one", "two" and the way back; the single click adds none.
    QCOMPARE(changed.count(), 4);
}

void BrowsingListsTest::folderListReportsFolderThatCannotBeOpened()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const std::string folder = Folder(dir);
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("gone")));
    const int pathRows = int(PathSteps(folder).size());

    TFolderList list(16, nullptr);
    list.resize(300, 400);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    QVERIFY(list.OpenFolder(folder));
    const QStringList before = RowTexts(list);
    // Made after the folder was opened, so any signal it counts would come from the failed
    // attempt.
    QSignalSpy changed(&list, &TFolderList::FolderChanged);

    QVERIFY(QDir(dir.path()).rmdir(QStringLiteral("gone")));  // after it was listed
    // Has to be in place before the double click, because the message box opens and is answered
    // during that call.
    MessageBoxCatcher catcher(MessageBoxCatcher::Answer::Escape);
    DoubleClickRow(list, pathRows);

    QCOMPARE(catcher.Boxes().size(), std::size_t(1));
    const CaughtBox& box = catcher.Boxes().front();
    QCOMPARE(box.caption, QStringLiteral("ID3v2 Lumbrel"));
    QCOMPARE(box.icon, QMessageBox::Critical);
    QVERIFY2(box.text.contains(dir.path() + "/gone"), qPrintable(box.text));
    QCOMPARE(box.buttons, QStringList{QStringLiteral("OK")});
    QVERIFY(box.closedByAnswer);

    // A failed opening leaves everything as it was, even the row of the folder that is gone.
    QCOMPARE(list.Folder(), folder);
    QCOMPARE(RowTexts(list), before);
    QCOMPARE(changed.count(), 0);
    QVERIFY(!list.OpenFolder(folder + "/gone"));
}

void BrowsingListsTest::driveListShowsVolumeOfFolderAndOffersChoice()
{
    // The volumes are handed in, so the result does not depend on what this machine has mounted.
    TDriveList drives({"/", "/media/u/STICK", "/mnt/backup"}, nullptr);
    QCOMPARE(drives.count(), 3);
    QCOMPARE(drives.itemText(1), QStringLiteral("/media/u/STICK"));
    QSignalSpy chosen(&drives, &TDriveList::DriveChosen);

    drives.ShowFolder("/media/u/STICK/music/old");
    // The folder lies beneath "/" as well, but the deepest volume that holds it is the one shown.
    QCOMPARE(drives.currentIndex(), 1);
    drives.ShowFolder("/mnt/backup2");
    // "/mnt/backup2" begins with the text "/mnt/backup" but is not inside it, so only "/" is left.
    QCOMPARE(drives.currentIndex(), 0);
    QCOMPARE(chosen.count(), 0);  // showing is no choice

    // Moves from "/" to the next entry as a user would, which does count as a choice.
    QTest::keyClick(&drives, Qt::Key_Down);
    QCOMPARE(drives.currentIndex(), 1);
    QCOMPARE(chosen.count(), 1);
    QCOMPARE(chosen.last().at(0).value<std::string>(), std::string("/media/u/STICK"));
}

// The lists are widgets and need the QApplication that this macro creates.
QTEST_MAIN(BrowsingListsTest)
#include "BrowsingListsTest.moc"
