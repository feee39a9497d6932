// Opening a given path in a folder list and a file list of their own, with
// no main window around them.
#include "Fixtures.h"
#include "MessageBoxCatcher.h"
#include "TestFolder.h"

#include "app/controls/FileList.h"
#include "app/controls/FolderList.h"
#include "app/window/PathOpener.h"

#include <QDir>
#include <QTest>

class PathOpenerTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup() { folder_.Remove(); }

    void opensInTheListsItIsGiven_data();
    void opensInTheListsItIsGiven();

private:
    std::string Local(const QString& path) const { return QFile::encodeName(path).toStdString(); }

    TestFolder folder_;
};

void PathOpenerTest::init()
{
    QVERIFY(folder_.Renew());
    QVERIFY(QDir(folder_.Path()).mkpath(QStringLiteral("start")));
    QVERIFY(QDir(folder_.Path()).mkpath(QStringLiteral("music/inner")));
    WriteFile(folder_.PathOf("music/a.mp3"), Audio());
    WriteFile(folder_.PathOf("music/b.mp3"), Audio());
}

void PathOpenerTest::opensInTheListsItIsGiven_data()
{
    QTest::addColumn<QString>("given");   // in the test's folder
    QTest::addColumn<QString>("folder");  // the folder list's folder then
    QTest::addColumn<QString>("chosen");  // the file chosen, or none
    QTest::addColumn<bool>("told");       // an error box
    QTest::newRow("a file") << "music/b.mp3" << "music" << "b.mp3" << false;
    QTest::newRow("a folder") << "music/inner" << "music/inner" << "" << false;
    QTest::newRow("a file made after its folder was read") << "music/new.mp3" << "music" << "new.mp3" << false;
    QTest::newRow("nothing there") << "music/missing.mp3" << "start" << "" << true;
    QTest::newRow("not an MP3 file") << "music/notes.txt" << "start" << "" << true;
}

void PathOpenerTest::opensInTheListsItIsGiven()
{
    QFETCH(QString, given);
    QFETCH(QString, folder);
    QFETCH(QString, chosen);
    QFETCH(bool, told);
    QWidget window;
    TFolderList folders(16, &window);
    TFileList files(16, &window);
    // As the window links them.
    connect(&folders, &TFolderList::FolderChanged, &files,
            [&](const std::string& opened) { files.SetFolder(opened, folders.Contents().files); });
    QVERIFY(folders.OpenFolder(Local(folder_.PathOf("start"))));
    // What the lists could not have listed yet.
    if (given == "music/new.mp3") {
        QVERIFY(folders.OpenFolder(Local(folder_.PathOf("music"))));
        WriteFile(folder_.PathOf("music/new.mp3"), Audio());
    }
    WriteFile(folder_.PathOf("music/notes.txt"), "words");
    MessageBoxCatcher catcher;
    int changes = 0;
    connect(&files, &TFileList::Change, this, [&] { ++changes; });

    TPathOpener(folders, files, window).Open(Local(folder_.Path() + '/' + given));
    QCOMPARE(folders.Folder(), Local(folder_.Path() + '/' + folder));
    QCOMPARE(files.SelectedPath(), chosen.isEmpty() ? std::string() : Local(folder_.PathOf("music/") + chosen));
    QCOMPARE(catcher.Boxes().size(), std::size_t{told ? 1u : 0u});
    if (told)
        QVERIFY(catcher.Texts().front().startsWith("Can not open: " + folder_.Path() + '/' + given + '\n'));
    // The file list tells of the file chosen (a folder opened tells of none
    // chosen); nothing at all where the path was refused.
    QCOMPARE(changes > 0, !told);
}

QTEST_MAIN(PathOpenerTest)
#include "PathOpenerTest.moc"
