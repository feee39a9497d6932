// The window with files that are hard to handle: names that shells and text
// tools trip over, a folder of 10,000 files, and names that lead to a pipe,
// a device or a socket. Every name is listed, opened, saved and removed by
// its bytes, and nothing makes the window wait.
#include "tag/ID3v2.h"

#include "Files.h"
#include "Fixtures.h"
#include "MessageBoxCatcher.h"
#include "WindowDriver.h"

#include "app/disk/FolderWatcher.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Builds an ID3v2.3 tag of two frames. The artist is the same in each tag made here, so a test can
// check it as a fixed text, while the title tells the files apart.
QByteArray TitleTag(const char* title)
{
    return TagOf(3, TextFrame("TIT2", title) + TextFrame("TPE1", "The Lumbrels"));
}

// The file's bytes, its name taken as bytes.
QByteArray BytesOf(const std::string& path)
{
    // The path goes to open() as it stands, because a name that is not UTF-8 would not survive the
    // way through a QString. O_NONBLOCK lets the open of a pipe return at once even if nobody
    // writes to it. The QFile then owns the descriptor and closes it. A file that cannot be opened
    // gives empty bytes, so a comparison with audio or a tag fails instead of passing unnoticed.
    QFile file;
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
    if (descriptor < 0 || !file.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        return {};
    return file.readAll();
}

using fixtures::FolderNames;

}  // namespace

class MainFormHostileFilesTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void oddNameListsOpensSavesAndRemoves_data();
    void oddNameListsOpensSavesAndRemoves();
    void folderOfTenThousandFiles();
    void pipesDevicesAndSocketsAreNotListed();
    void fileReplacedByPipeOrDevice_data();
    void fileReplacedByPipeOrDevice();

private:
    // The folder as the bytes the system calls take. PathOf joins a raw name to it without any
    // decoding, whereas ShownPath joins the same folder to the decoded name, to match what the
    // messages say.
    std::string Folder() const { return QFile::encodeName(dir_->path()).toStdString(); }
    std::string PathOf(const std::string& name) const { return Folder() + '/' + name; }
    QString ShownPath(const QString& shown) const { return dir_->path() + QLatin1Char('/') + shown; }

    // Made anew by init() for each data row, so no row finds the files of the one before it.
    std::unique_ptr<QTemporaryDir> dir_;
};

void MainFormHostileFilesTest::init()
{
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
}

void MainFormHostileFilesTest::cleanup()
{
    // By bytes: QDir cannot remove a name that is not UTF-8.
    std::error_code ignored;
    // This has to come before the reset, since Folder() reads dir_. Links are removed as links and
    // not followed, so the ones to /dev/zero and /dev/null leave the devices alone. The error code
    // form reports a failure without throwing.
    std::filesystem::remove_all(Folder(), ignored);
    dir_.reset();
}

void MainFormHostileFilesTest::oddNameListsOpensSavesAndRemoves_data()
{
    // "name" holds the bytes on the disk and "shown" the text the list must hold for them. The two
    // read the same in the ASCII rows and part in the last two.
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QString>("shown");
    QTest::newRow("spaces") << QByteArray("  two  spaces .mp3") << QStringLiteral("  two  spaces .mp3");
    QTest::newRow("quotes") << QByteArray("it's \"it\".mp3") << QStringLiteral("it's \"it\".mp3");
    QTest::newRow("newline") << QByteArray("two\nlines.mp3") << QStringLiteral("two\nlines.mp3");
    QTest::newRow("leading dash") << QByteArray("-rf.mp3") << QStringLiteral("-rf.mp3");
    QTest::newRow("leading dashes") << QByteArray("--help.mp3") << QStringLiteral("--help.mp3");
    QTest::newRow("shell characters") << QByteArray("a\\b $HOME `id`;|&*?[x].mp3")
                                      << QStringLiteral("a\\b $HOME `id`;|&*?[x].mp3");
    QTest::newRow("control bytes") << QByteArray("tab\tescape\x1b[31m.mp3")
                                   << QStringLiteral("tab\tescape\x1b[31m.mp3");
    // Bytes that are not valid UTF-8 are expected as the Latin-1 characters of the same number: E9
    // is shown as é and FF as ÿ. Nothing is replaced by a common placeholder, so two such names
    // stay distinct.
    QTest::newRow("not UTF-8") << QByteArray("caf\xE9 \xFF.mp3") << QStringLiteral(u"café ÿ.mp3");
    // Valid UTF-8 is decoded as such: six bytes become two characters, not six Latin-1 ones.
    QTest::newRow("UTF-8 beyond Latin-1") << QByteArray("\xE6\x97\xA5\xE6\x9C\xAC.mp3")
                                          << QStringLiteral(u"日本.mp3");
}

void MainFormHostileFilesTest::oddNameListsOpensSavesAndRemoves()
{
    QFETCH(QByteArray, name);
    QFETCH(QString, shown);
    const std::string path = PathOf(Bytes(name));
    // A second file with a tag of its own. Its bytes are compared at the end, to show that Save
    // and Remove touched only the chosen name.
    const QByteArray neighbour = TitleTag("Neighbour") + Audio();
    WriteFile(path, TitleTag("Morning Song") + Audio());
    WriteFile(PathOf("neighbour.mp3"), neighbour);
    // Taken before the window opens. The same list after Save and after Remove proves that neither
    // left a temporary file behind nor wrote to a differently spelled name.
    const std::vector<std::string> entries = FolderNames(Folder());

    WindowDriver window(dir_->path());
    MessageBoxCatcher catcher;
    catcher.AnswerQuestionsWith(QStringLiteral("Remove"));
    // Exactly two rows: a name with a newline in it must not be split into two entries.
    QCOMPARE(window.Files().size(), qsizetype(2));
    QVERIFY(window.Files().contains(shown));

    window.ClickFile(shown);
    // Boxes() lists the values in the order of the window: tag exists, version, size, then title
    // at 3 and artist at 4.
    QCOMPARE(window.Boxes()[3], QStringLiteral("Morning Song"));
    QCOMPARE(window.Boxes()[4], QStringLiteral("The Lumbrels"));

    window.Type("TitleEdit", QStringLiteral("Renamed"));
    window.ClickButton("SaveButton");
    QCOMPARE(window.Boxes()[3], QStringLiteral("Renamed"));
    TID3v2 saved;
    QVERIFY(saved.ReadTag(path));
    QCOMPARE(saved.Title(), std::string("Renamed"));
    // Size() is used as the offset where the tag ends, so the rest of the file must be the audio,
    // with no byte lost, doubled or left over from the old tag.
    QCOMPARE(BytesOf(path).mid(saved.Size()), Audio());
    QCOMPARE(FolderNames(Folder()), entries);

    window.ClickButton("RemoveButton");
    QCOMPARE(BytesOf(path), Audio());
    QCOMPARE(FolderNames(Folder()), entries);
    QCOMPARE(BytesOf(PathOf("neighbour.mp3")), neighbour);
    QCOMPARE(catcher.Texts().size(), qsizetype(1));  // the question of the removal alone
    // The message ends with the path exactly as shown, even where the name itself holds a newline
    // or an escape byte.
    QVERIFY(catcher.Texts()[0].endsWith(QLatin1Char('\n') + ShownPath(shown)));
}

void MainFormHostileFilesTest::folderOfTenThousandFiles()
{
    constexpr int kFiles = 10000;
    // Five digits with leading zeros make the order by name the same as the order by number, so
    // the first and last rows are known: "song 00000.mp3" and "song 09999.mp3". A name takes 14
    // characters and the terminating zero, well within the buffer.
    for (int i = 0; i < kFiles; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "song %05d.mp3", i);
        // The title has no leading zeros, so the file "song 09999.mp3" carries the title "Song
        // 9999".
        WriteFile(PathOf(name), TitleTag(("Song " + std::to_string(i)).c_str()) + Audio());
    }

    WindowDriver window(dir_->path());
    MessageBoxCatcher catcher;
    const QStringList files = window.Files();
    QCOMPARE(files.size(), qsizetype(kFiles));
    QCOMPARE(files.front(), QStringLiteral("song 00000.mp3"));
    QCOMPARE(files.back(), QStringLiteral("song 09999.mp3"));

    QListWidget* list = window.List("FileList");
    // The last row lies far below the visible part of the list and is brought into view before the
    // click.
    list->scrollToItem(list->item(kFiles - 1));
    window.ClickFile(QStringLiteral("song 09999.mp3"));
    QCOMPARE(window.Boxes()[3], QStringLiteral("Song 9999"));
    window.Type("TitleEdit", QStringLiteral("The last"));
    window.ClickButton("SaveButton");
    QCOMPARE(window.Boxes()[3], QStringLiteral("The last"));
    QCOMPARE(window.Files().size(), qsizetype(kFiles));
    QCOMPARE(catcher.Texts(), QStringList());
}

void MainFormHostileFilesTest::pipesDevicesAndSocketsAreNotListed()
{
    // The one regular file among the others. The list must hold it and nothing else.
    WriteFile(PathOf("song.mp3"), TitleTag("Morning Song") + Audio());
    QCOMPARE(mkfifo(PathOf("pipe.mp3").c_str(), 0600), 0);
    // A writer keeps the pipe open with a tag's bytes in it.
    const int writer = ::open(PathOf("pipe.mp3").c_str(), O_RDWR | O_NONBLOCK);
    QVERIFY(writer >= 0);
    const QByteArray waiting = TitleTag("In the pipe");
    // The pipe takes these few bytes at once. Were the window to open the pipe as a file, it would
    // find a well-formed tag there.
    QCOMPARE(::write(writer, waiting.constData(), static_cast<std::size_t>(waiting.size())),
             static_cast<ssize_t>(waiting.size()));
    // The target is relative, so it is looked up in the folder of the link and leads to the pipe
    // beside it.
    QCOMPARE(symlink("pipe.mp3", PathOf("to the pipe.mp3").c_str()), 0);
    // Reading this device never comes to an end, so a window that tried to read the whole "file"
    // would hang here. The next one ends at once, as an empty file would.
    QCOMPARE(symlink("/dev/zero", PathOf("zero.mp3").c_str()), 0);
    QCOMPARE(symlink("/dev/null", PathOf("null.mp3").c_str()), 0);
    const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    QVERIFY(listener >= 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socketPath = PathOf("socket.mp3");
    // sun_path is an array of fixed size, and the copy below includes the terminating zero, hence
    // strictly less.
    QVERIFY(socketPath.size() < sizeof address.sun_path);
    std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size() + 1);
    // Binding creates the socket's name in the folder, so it has to happen before the window lists
    // it.
    QCOMPARE(::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);

    WindowDriver window(dir_->path());
    MessageBoxCatcher catcher;
    QCOMPARE(window.Files(), QStringList{QStringLiteral("song.mp3")});
    window.ClickFile(QStringLiteral("song.mp3"));
    QCOMPARE(window.Boxes()[3], QStringLiteral("Morning Song"));
    QCOMPARE(catcher.Texts(), QStringList());

    // Room for one byte more than was written. Reading back exactly the written count shows that
    // the window took nothing from the pipe and that nothing was added to it.
    QByteArray left(waiting.size() + 1, '\0');
    QCOMPARE(::read(writer, left.data(), static_cast<std::size_t>(left.size())), static_cast<ssize_t>(waiting.size()));
    ::close(writer);
    ::close(listener);
}

void MainFormHostileFilesTest::fileReplacedByPipeOrDevice_data()
{
    // Either the word "pipe" or the path a link is to lead to; the test branches on it.
    QTest::addColumn<QString>("replacement");
    QTest::newRow("a pipe with a writer") << QStringLiteral("pipe");
    QTest::newRow("a link to /dev/zero") << QStringLiteral("/dev/zero");
    QTest::newRow("a link to /dev/null") << QStringLiteral("/dev/null");
}

// Chosen as a file, then turned into something else before Save and Remove:
// both fail at once with their message and its reason, and nothing is read
// or made.
void MainFormHostileFilesTest::fileReplacedByPipeOrDevice()
{
    QFETCH(QString, replacement);
    const std::string path = PathOf("song.mp3");
    WriteFile(path, TitleTag("Morning Song") + Audio());
    WindowDriver window(dir_->path());
    window.ClickFile(QStringLiteral("song.mp3"));
    QCOMPARE(window.Boxes()[3], QStringLiteral("Morning Song"));

    // Replaced behind the window's back, as where there is no watch on the
    // disk: Save and Remove must find it themselves. Watched, the window
    // would follow the change at a moment the test cannot choose, during
    // the first message box on a busy machine.
    auto* watcher = window.Form().findChild<TFolderWatcher*>();
    QVERIFY(watcher != nullptr);
    watcher->WatchFolder({});
    watcher->WatchFile({});
    // The name must be free first, since mkfifo and symlink both fail on one that exists.
    QCOMPARE(unlink(path.c_str()), 0);
    int writer = -1;
    if (replacement == QStringLiteral("pipe")) {
        QCOMPARE(mkfifo(path.c_str(), 0600), 0);
        writer = ::open(path.c_str(), O_RDWR | O_NONBLOCK);
        QVERIFY(writer >= 0);
        // The count is given by hand because the text holds zero bytes: strlen would stop after
        // the first four. The bytes begin as a tag does, so only the kind of the file can make
        // Save and Remove refuse it.
        QCOMPARE(::write(writer, "ID3\3\0\0\0\0\0\0", 10), ssize_t(10));
    } else {
        QCOMPARE(symlink(QFile::encodeName(replacement).constData(), path.c_str()), 0);
    }

    MessageBoxCatcher catcher(MessageBoxCatcher::Answer::ClickOk);
    const QString shownPath = ShownPath(QStringLiteral("song.mp3"));
    window.Type("TitleEdit", QStringLiteral("Renamed"));
    window.ClickButton("SaveButton");
    window.ClickButton("RemoveButton");
    const QString reason = QStringLiteral("\nThis is not a file but a folder, a device or a pipe.");
    // The whole list is compared, so the refusal to remove comes without the usual question before
    // it.
    QCOMPARE(catcher.Texts(), (QStringList{"Can not save tag to the file: " + shownPath + reason,
                                           "Can not remove tag from the file: " + shownPath + reason}));
    QCOMPARE(window.Boxes()[3], QStringLiteral("Renamed"));  // the edit kept
    for (const CaughtBox& box : catcher.Boxes())
        VerifyFileMessageBox(box);
    // The one name is still there and no other was made beside it.
    QCOMPARE(FolderNames(Folder()), std::vector<std::string>{"song.mp3"});

    if (writer >= 0) {
        char left[11] = {};
        // Eleven bytes are asked for and ten must come: the pipe still holds all that was put in,
        // and no more.
        QCOMPARE(::read(writer, left, sizeof left), ssize_t(10));
        ::close(writer);
    }
}

QTEST_MAIN(MainFormHostileFilesTest)
#include "MainFormHostileFilesTest.moc"
