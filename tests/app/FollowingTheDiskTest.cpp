// The window following what other programs do on disk: the shown tag read
// again when mutagen changes it (a box the user edited keeping the user's
// text, and a Save then writing what the boxes show, never a field that
// changed unseen), the lists following files and folders that come and go,
// and F5.
#include "Fixtures.h"
#include "MessageBoxCatcher.h"
#include "TestFolder.h"
#include "WindowDriver.h"

#include "Programs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeySequence>
#include <QProcess>
#include <QTest>

namespace {

// The seven fields (TIT2 to COMM) other programs write, in slot order.
const QStringList kFrameIds = {"TIT2", "TPE1", "TALB", "TRCK", "TYER", "TCON", "COMM"};

// Changes the file's tag as another program would: mutagen, run as a
// program of its own, sets these frames (an empty text removes the frame)
// in the tag the file has, and saves it in place as version 2.3. An empty
// list of changes removes the whole tag.
bool MutagenChanges(const QString& path, const QStringList& framesAndTexts)
{
    static const char* const kScript = R"(
import sys
from mutagen import id3
path, changes = sys.argv[1], sys.argv[2:]
if not changes:
    id3.delete(path)
    sys.exit(0)
try:
    tag = id3.ID3(path)
except id3.ID3NoHeaderError:
    tag = id3.ID3()
for frame_id, text in zip(changes[0::2], changes[1::2]):
    tag.delall(frame_id)
    if text and frame_id == "COMM":
        tag.add(id3.COMM(encoding=0, lang="eng", desc="", text=text))
    elif text:
        tag.add(getattr(id3, frame_id)(encoding=0, text=text))
tag.save(path, v2_version=3)
)";
    QProcess python;
    python.start(QString::fromStdString(interop::kPython),
                 QStringList{"-c", QString::fromLatin1(kScript), path} + framesAndTexts);
    return python.waitForFinished(30000) && python.exitStatus() == QProcess::NormalExit && python.exitCode() == 0;
}

// The size the window shows for the file's tag: the header's ten bytes and
// the size its four 7-bit groups give.
QString TagSizeText(const QString& path)
{
    const QByteArray bytes = ReadFile(path);
    int size = 0;
    for (int i = 6; i < 10; ++i)
        size = size * 128 + (static_cast<unsigned char>(bytes[i]) & 0x7F);
    return QString::number(size + 10) + QStringLiteral(" bytes");
}

QStringList Rows(const QListWidget& list)
{
    QStringList rows;
    for (int row = 0; row < list.count(); ++row)
        rows << list.item(row)->text();
    return rows;
}

QString Chosen(const QListWidget& list)
{
    const QList<QListWidgetItem*> selected = list.selectedItems();
    return selected.isEmpty() ? QString() : selected.front()->text();
}

}  // namespace

class FollowingTheDiskTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init() { QVERIFY(folder_.Renew()); }
    void cleanup() { folder_.Remove(); }

    void shownTagFollowsTheDisk_data();
    void shownTagFollowsTheDisk();
    void listsFollowTheFolder();
    void shownFileGoesAway_data();
    void shownFileGoesAway();
    void f5ReadsAgainAtOnce();
    void saveNeverWritesOverWhatWasNotSeen_data();
    void saveNeverWritesOverWhatWasNotSeen();
    void aChangeMetByTheLeaveQuestionIsShownOnItsOwnFile();
    void anUnreadableFileWrittenWholeShowsWithoutItsReason();

private:
    TestFolder folder_;
};

void FollowingTheDiskTest::initTestCase()
{
    const std::string missing = interop::MutagenMissing();
    if (!missing.empty())
        QSKIP(qPrintable(QString::fromStdString(missing + " is not installed: nothing can change the files here")));
}

void FollowingTheDiskTest::shownTagFollowsTheDisk_data()
{
    QTest::addColumn<QStringList>("changes");  // what mutagen sets, frame id and text in turn
    QTest::addColumn<QString>("edited");       // a box the user types into first, or none
    QTest::addColumn<QStringList>("fields");   // the seven boxes then
    QTest::addColumn<QString>("exists");
    QTest::addColumn<bool>("linked");  // the listed file a link to one in another folder

    const QStringList change = {"TIT2", "New title", "TPE1", "Their artist", "TALB", "An album"};
    QTest::newRow("no box edited") << change << QString()
                                   << QStringList{"New title", "Their artist", "An album", "5", "", "", ""} << "Yes"
                                   << false;
    QTest::newRow("the artist edited")
        << change << "ArtistEdit" << QStringList{"New title", "Mine", "An album", "5", "", "", ""} << "Yes" << false;
    QTest::newRow("a link to a file elsewhere, the artist edited")
        << change << "ArtistEdit" << QStringList{"New title", "Mine", "An album", "5", "", "", ""} << "Yes" << true;
    QTest::newRow("a field removed, the genre edited")
        << QStringList{"TRCK", "", "COMM", "Said"} << "GenreEdit"
        << QStringList{"Old title", "Old artist", "", "", "", "Mine", "Said"} << "Yes" << false;
    QTest::newRow("the whole tag removed, the title edited")
        << QStringList() << "TitleEdit" << QStringList{"Mine", "", "", "", "", "", ""} << "No" << false;
}

void FollowingTheDiskTest::shownTagFollowsTheDisk()
{
    QFETCH(QStringList, changes);
    QFETCH(QString, edited);
    QFETCH(QStringList, fields);
    QFETCH(QString, exists);
    QFETCH(bool, linked);

    // Another program changes the file itself, wherever it is.
    QVERIFY(QDir(folder_.Path()).mkdir(QStringLiteral("shown")));
    const QString path = folder_.PathOf(linked ? "elsewhere.mp3" : "shown/song.mp3");
    if (linked)
        QVERIFY(QFile::link(path, folder_.PathOf("shown/song.mp3")));
    WriteFile(path, TagOf(3, TextFrame("TIT2", "Old title") + TextFrame("TPE1", "Old artist") +
                                 TextFrame("TRCK", "5")) +
                        Audio(4096));
    WindowDriver window(folder_.PathOf("shown"));
    MessageBoxCatcher catcher;
    window.ClickFile("song.mp3");
    if (!edited.isEmpty())
        window.Type(edited.toLatin1().constData(), QStringLiteral("Mine"));

    QVERIFY(MutagenChanges(path, changes));
    const bool tagged = exists == "Yes";
    const QStringList facts =
        tagged ? QStringList{"Yes", "2.3", TagSizeText(path)} : QStringList{"No", "", ""};
    QTRY_COMPARE_WITH_TIMEOUT(window.Boxes(), facts + fields, kStateWait);
    QCOMPARE(catcher.Texts(), QStringList());
    QCOMPARE(Chosen(*window.List("FileList")), QStringLiteral("song.mp3"));

    // Save writes what the boxes show, and mutagen reads just that back.
    window.ClickButton("SaveButton");
    QCOMPARE(catcher.Texts(), QStringList());
    QCOMPARE(window.Boxes().mid(3), fields);
    QVERIFY(ReadFile(path).endsWith(Audio(4096)));
    COMPARE_MUTAGEN_FIELDS(path, fields);
}

void FollowingTheDiskTest::listsFollowTheFolder()
{
    WriteFile(folder_.PathOf("a.mp3"), TagOf(3, TextFrame("TIT2", "A")) + Audio());
    WriteFile(folder_.PathOf("b.mp3"), Audio());
    WriteFile(folder_.PathOf("d.mp3"), Audio());
    QVERIFY(QDir(folder_.Path()).mkdir(QStringLiteral("m")));
    WindowDriver window(folder_.Path());
    MessageBoxCatcher catcher;
    window.ClickFile("d.mp3");
    window.Type("TitleEdit", QStringLiteral("Typed"));

    // Added, removed and renamed, by other programs, in the language's
    // order (É beside E); what is not an MP3 file stays out of the list.
    WriteFile(folder_.Path() + QStringLiteral(u"/\u00C9clair.mp3"), Audio());
    WriteFile(folder_.PathOf("c.txt"), Audio());
    QVERIFY(QFile::remove(folder_.PathOf("b.mp3")));
    QVERIFY(QFile::rename(folder_.PathOf("a.mp3"), folder_.PathOf("f.mp3")));
    QVERIFY(QDir(folder_.Path()).mkdir(QStringLiteral("z")));
    QVERIFY(QDir(folder_.Path()).mkdir(QStringLiteral("Ea")));
    QTRY_COMPARE_WITH_TIMEOUT(window.Files(), (QStringList{"d.mp3", QStringLiteral(u"\u00C9clair.mp3"), "f.mp3"}),
                              kStateWait);
    // The subfolders come behind the way down to the folder, which ends in
    // the current folder's row.
    const QListWidget& folders = *window.List("FolderList");
    const auto subfolders = [&folders] { return Rows(folders).mid(folders.row(folders.currentItem()) + 1); };
    QTRY_COMPARE_WITH_TIMEOUT(subfolders(), (QStringList{"Ea", "m", "z"}), kStateWait);
    QCOMPARE(window.List("FolderList")->currentItem()->text(), QFileInfo(folder_.Path()).fileName());

    // The chosen file stays chosen and shown, the user's text with it.
    QCOMPARE(Chosen(*window.List("FileList")), QStringLiteral("d.mp3"));
    QCOMPARE(window.Box("TitleEdit")->text(), QStringLiteral("Typed"));
    QCOMPARE(window.Box("TagExistsValue")->text(), QStringLiteral("No"));
    QCOMPARE(catcher.Texts(), QStringList());
}

void FollowingTheDiskTest::shownFileGoesAway_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("removed") << "removed";
    QTest::newRow("renamed") << "renamed";
    QTest::newRow("replaced by a folder") << "folder";
}

void FollowingTheDiskTest::shownFileGoesAway()
{
    QFETCH(QString, how);
    WriteFile(folder_.PathOf("gone.mp3"), TagOf(3, TextFrame("TIT2", "Here")) + Audio());
    WriteFile(folder_.PathOf("stays.mp3"), Audio());
    WindowDriver window(folder_.Path());
    MessageBoxCatcher catcher;
    window.ClickFile("gone.mp3");
    window.Type("ArtistEdit", QStringLiteral("Typed"));
    QCOMPARE(window.Box("TitleEdit")->text(), QStringLiteral("Here"));

    QStringList files = {"stays.mp3"};
    if (how == "renamed") {
        QVERIFY(QFile::rename(folder_.PathOf("gone.mp3"), folder_.PathOf("other.mp3")));
        files.prepend("other.mp3");
    } else {
        QVERIFY(QFile::remove(folder_.PathOf("gone.mp3")));
        if (how == "folder")
            QVERIFY(QDir(folder_.Path()).mkdir(QStringLiteral("gone.mp3")));
    }
    QTRY_COMPARE_WITH_TIMEOUT(window.Files(), files, kStateWait);
    QCOMPARE(Chosen(*window.List("FileList")), QString());
    QCOMPARE(window.Boxes(), EmptyBoxes());
    // Nothing is said: the user did nothing.
    QCOMPARE(catcher.Texts(), QStringList());
}

void FollowingTheDiskTest::f5ReadsAgainAtOnce()
{
    const QString path = folder_.PathOf("song.mp3");
    WriteFile(path, TagOf(3, TextFrame("TIT2", "Before") + TextFrame("TPE1", "Artist")) + Audio());
    WindowDriver window(folder_.Path());
    MessageBoxCatcher catcher;
    window.ClickFile("song.mp3");
    window.Type("ArtistEdit", QStringLiteral("Mine"));

    // Read at the key, before the window could have seen any change.
    QVERIFY(MutagenChanges(path, {"TIT2", "After"}));
    WriteFile(folder_.PathOf("added.mp3"), Audio());
    QTest::keyClick(window.Box("ArtistEdit"), Qt::Key_F5);
    QCOMPARE(window.Files(), (QStringList{"added.mp3", "song.mp3"}));
    QCOMPARE(Chosen(*window.List("FileList")), QStringLiteral("song.mp3"));
    QCOMPARE(window.Boxes(), (QStringList{"Yes", "2.3", TagSizeText(path), "After", "Mine", "", "", "", "", ""}));
    QCOMPARE(catcher.Texts(), QStringList());
}

void FollowingTheDiskTest::saveNeverWritesOverWhatWasNotSeen_data()
{
    QTest::addColumn<QStringList>("changes");    // what mutagen sets
    QTest::addColumn<QStringList>("disk");       // the seven fields mutagen then reads
    QTest::addColumn<bool>("refused");
    // The artist box holds the user's text, which takes the artist's place.
    QTest::newRow("the title, not seen") << QStringList{"TIT2", "Their title"}
                                         << QStringList{"Their title", "Their artist", "", "", "", "", ""} << true;
    QTest::newRow("the artist, under the user's text")
        << QStringList{"TPE1", "Newer artist"} << QStringList{"Old title", "Newer artist", "", "", "", "", ""}
        << false;
    QTest::newRow("another frame alone") << QStringList{"TPE2", "Band"}
                                         << QStringList{"Old title", "Their artist", "", "", "", "", ""} << false;
}

void FollowingTheDiskTest::saveNeverWritesOverWhatWasNotSeen()
{
    QFETCH(QStringList, changes);
    QFETCH(QStringList, disk);
    QFETCH(bool, refused);
    const QString path = folder_.PathOf("song.mp3");
    WriteFile(path, TagOf(3, TextFrame("TIT2", "Old title") + TextFrame("TPE1", "Their artist")) + Audio());
    WindowDriver window(folder_.Path());
    MessageBoxCatcher catcher;
    window.ClickFile("song.mp3");
    window.Type("ArtistEdit", QStringLiteral("Mine"));

    // Changed, and Save clicked before the window has had a moment to show it.
    QVERIFY(MutagenChanges(path, changes));
    window.ClickButton("SaveButton");
    if (!refused) {
        QCOMPARE(catcher.Texts(), QStringList());
        COMPARE_MUTAGEN_FIELDS(path, (QStringList{"Old title", "Mine", "", "", "", "", ""}));
        return;
    }
    // Not saved: the file keeps what the other program wrote, and the
    // window shows it, the user's text still in its box.
    QCOMPARE(catcher.Texts(), QStringList{"Can not save tag to the file: " + path + "\n" +
                                          "Another program changed the tag since it was shown; the boxes now show "
                                          "its fields, your own edits kept. Press Save again to save them."});
    VerifyFileMessageBox(catcher.Boxes().front());
    const QStringList shown = {"Their title", "Mine", "", "", "", "", ""};
    QCOMPARE(window.Boxes().mid(3), shown);
    COMPARE_MUTAGEN_FIELDS(path, disk);
    // Now seen, it is saved.
    window.ClickButton("SaveButton");
    QCOMPARE(catcher.Texts().size(), 1);
    COMPARE_MUTAGEN_FIELDS(path, shown);
}

// The question on leaving edits, answered Save, meets a change another
// program made since the file was shown: the window stays on that file,
// shows the change on it and follows it on.
void FollowingTheDiskTest::aChangeMetByTheLeaveQuestionIsShownOnItsOwnFile()
{
    const QString path = folder_.PathOf("song.mp3");
    WriteFile(path, TagOf(3, TextFrame("TIT2", "Old title") + TextFrame("TPE1", "Their artist")) + Audio());
    WriteFile(folder_.PathOf("zzz.mp3"),
              TagOf(3, TextFrame("TIT2", "Other title") + TextFrame("TALB", "Other album")) + Audio());
    WindowDriver window(folder_.Path());
    MessageBoxCatcher catcher;
    catcher.AnswerQuestionsWith(QStringLiteral("Save"));
    window.ClickFile("song.mp3");
    window.Type("ArtistEdit", QStringLiteral("Mine"));
    QVERIFY(MutagenChanges(path, {"TIT2", "Their title"}));
    window.ClickFile("zzz.mp3");
    QCOMPARE(Chosen(*window.List("FileList")), QStringLiteral("song.mp3"));
    QCOMPARE(window.Boxes().mid(3), (QStringList{"Their title", "Mine", "", "", "", "", ""}));
    QVERIFY(MutagenChanges(path, {"TALB", "Their album"}));
    QTRY_COMPARE_WITH_TIMEOUT(window.Boxes()[5], QStringLiteral("Their album"), kStateWait);
}

// A file shown as one that cannot be read, which another program then
// writes whole: its tag shows, and the reason it could not be read goes.
void FollowingTheDiskTest::anUnreadableFileWrittenWholeShowsWithoutItsReason()
{
    const QString path = folder_.PathOf("song.mp3");
    WriteFile(path, QByteArray("ID3", 3));
    WindowDriver window(folder_.Path());
    MessageBoxCatcher catcher;
    window.ClickFile("song.mp3");
    QVERIFY(!window.Box("SizeValue")->toolTip().isEmpty());
    WriteFile(path, TagOf(3, TextFrame("TIT2", "Now a title")) + Audio());
    QTRY_COMPARE_WITH_TIMEOUT(window.Boxes()[3], QStringLiteral("Now a title"), kStateWait);
    QCOMPARE(window.Boxes()[0], QStringLiteral("Yes"));
    QCOMPARE(window.Box("SizeValue")->toolTip(), QString());
    QCOMPARE(window.Box("TagExistsValue")->accessibleDescription(), QString());
}

QTEST_MAIN(FollowingTheDiskTest)
#include "FollowingTheDiskTest.moc"
