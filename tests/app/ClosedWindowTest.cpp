// A closed window follows the disk no more: it has no tag object left to
// read a change with.
#include "Fixtures.h"
#include "TestFolder.h"
#include "WindowDriver.h"

#include "app/disk/FolderWatcher.h"
#include "app/window/DiskFollower.h"

#include <QFile>
#include <QTest>

class ClosedWindowTest : public QObject {
    Q_OBJECT
private slots:
    void aChangeAfterCloseIsNotFollowed();
};

void ClosedWindowTest::aChangeAfterCloseIsNotFollowed()
{
    TestFolder folder;
    QVERIFY(folder.Renew());
    WriteFile(folder.PathOf("a.mp3"), TagOf(3, TextFrame("TIT2", "Old")) + Audio());
    // A watch of the test's own, made first: it is told of the change no
    // later than the window's would be.
    TFolderWatcher watcher(nullptr);
    watcher.WatchFolder(QFile::encodeName(folder.Path()).toStdString());
    watcher.WatchFile(QFile::encodeName(folder.PathOf("a.mp3")).toStdString());
    bool told = false;
    connect(&watcher, &TFolderWatcher::Changed, this, [&told] { told = true; });
    WindowDriver window(folder.Path());
    window.ClickFile("a.mp3");
    const QStringList shown = window.Boxes();
    window.Form().close();
    QVERIFY(window.Form().findChild<TDiskFollower*>() == nullptr);

    WriteFile(folder.PathOf("a.mp3"), TagOf(3, TextFrame("TIT2", "New")) + Audio());
    QTRY_VERIFY(told);
    QCoreApplication::processEvents();
    // Reaching here is the main check (following the change read through
    // the released tag object); the boxes still show the tag read before.
    QCOMPARE(window.Boxes(), shown);
}

QTEST_MAIN(ClosedWindowTest)
#include "ClosedWindowTest.moc"
