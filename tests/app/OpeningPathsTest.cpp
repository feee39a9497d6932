// Opening what the window is given rather than walked to: the command line
// read, a given path worked out into a folder and a file, and the window
// opening it, hostile paths included.
#include "Files.h"
#include "Fixtures.h"
#include "MessageBoxCatcher.h"
#include "TestFolder.h"
#include "WindowDriver.h"

#include "app/disk/FileSystem.h"
#include "app/disk/Paths.h"
#include "app/disk/PathToOpen.h"
#include "app/startup/CommandLine.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

// QTest::addColumn and QFETCH carry values by their meta type, and commandLine_data has a column
// of std::vector<std::string>. The macro specialises a Qt template, so it has to stand at file
// scope, outside the unnamed namespace below.
Q_DECLARE_METATYPE(std::string)
Q_DECLARE_METATYPE(std::vector<std::string>)
Q_DECLARE_METATYPE(PathToOpen::Kind)

namespace {

std::string Local(const QString& path)
{
    // File system calls and OpenPath are given bytes, not QString, so the path is turned into the
    // encoding Qt uses for file names.
    return QFile::encodeName(path).toStdString();
}

// Every name in the folder with its size and modification time, to show
// that opening wrote nothing.
QStringList Listing(const QString& folder)
{
    QStringList rows;
    for (const std::string& name : fixtures::FolderNames(Local(folder))) {
        // lstat describes a link itself. stat would follow loop.mp3, which points to itself, and
        // fail. The braces zero the struct, so a name that can not be read gives a row of zeros
        // instead of stray memory.
        struct stat status {};
        lstat((Local(folder) + "/" + name).c_str(), &status);
        // The two arg calls bind to the literal alone, before the name is joined on, so a file
        // name that holds "%1" is left as it is.
        rows << QString::fromStdString(name) + QStringLiteral(" %1 %2").arg(status.st_size).arg(status.st_mtim.tv_nsec);
    }
    return rows;
}

}  // namespace

class OpeningPathsTest : public QObject {
    Q_OBJECT
private slots:
    // Runs before each test function and again before each data row. The rows of
    // pathThatCannotBeOpened depend on that: each makes "start", the pipe and the link anew, which
    // would fail if they were still there.
    void init() { QVERIFY(folder_.Renew()); }
    void cleanup() { folder_.Remove(); }

    // Qt Test pairs the two by name: commandLine runs once for each row of commandLine_data, so
    // they have to be renamed together.
    void commandLine_data();
    void commandLine();
    void resolvingPaths();
    void fileOpensItsFolderWithTheFileChosen();
    void folderOpensThatFolder();
    void pathThatCannotBeOpened_data();
    void pathThatCannotBeOpened();
    void emptyAndByteNamedFiles();

private:
    TestFolder folder_;
};

void OpeningPathsTest::commandLine_data()
{
    QTest::addColumn<std::vector<std::string>>("arguments");
    // The action travels as an int, cast here and again in commandLine, so the enum needs no meta
    // type of its own.
    QTest::addColumn<int>("action");
    QTest::addColumn<QString>("path");  // "<none>" when no path is given
    QTest::addColumn<QString>("wrong");
    using Action = CommandLine::Action;
    // Rows that leave out the last argument expect an empty wrongOption.
    const auto row = [](const char* name, std::vector<std::string> arguments, Action action, const char* path,
                        const char* wrong = "") {
        QTest::newRow(name) << arguments << static_cast<int>(action) << QString::fromLatin1(path)
                            << QString::fromLatin1(wrong);
    };
    row("nothing", {}, Action::Run, "<none>");
    row("a file", {"song.mp3"}, Action::Run, "song.mp3");
    row("two paths: the first counts", {"/a/one.mp3", "/b/two.mp3"}, Action::Run, "/a/one.mp3");
    row("help", {"--help"}, Action::Help, "<none>");
    row("short help", {"-h"}, Action::Help, "<none>");
    row("version", {"--version"}, Action::Version, "<none>");
    // Reading goes on after a path, so the later option decides the action while the path is still
    // kept.
    row("help after a path", {"song.mp3", "--help"}, Action::Help, "song.mp3");
    // The unknown option does not end the reading either: the path after it is expected as well as
    // the option's own text.
    row("an option not known", {"--bogus", "song.mp3"}, Action::Wrong, "song.mp3", "--bogus");
    row("a lone dash is a path", {"-"}, Action::Run, "-");
    row("after -- a dash is a name", {"--", "-odd.mp3"}, Action::Run, "-odd.mp3");
    row("after -- help is a name", {"--", "--help"}, Action::Run, "--help");
}

void OpeningPathsTest::commandLine()
{
    QFETCH(std::vector<std::string>, arguments);
    QFETCH(int, action);
    QFETCH(QString, path);
    QFETCH(QString, wrong);
    // The program's own name takes the first place, as in main, so the row "nothing" passes a
    // count of 1. The other entries point into the strings of arguments, which must stay unchanged
    // until the line has been read.
    std::vector<const char*> argv = {"id3v2-lumbrel"};
    for (const std::string& argument : arguments)
        argv.push_back(argument.c_str());
    const CommandLine line = ReadCommandLine(static_cast<int>(argv.size()), argv.data());
    QCOMPARE(static_cast<int>(line.action), action);
    QCOMPARE(line.path ? QString::fromStdString(*line.path) : QStringLiteral("<none>"), path);
    QCOMPARE(QString::fromStdString(line.wrongOption), wrong);
}

void OpeningPathsTest::resolvingPaths()
{
    // The results are compared as text and are expected with links resolved. If the test's folder
    // were itself reached through a link, an uncanonical root would not match.
    const std::string root = Local(QFileInfo(folder_.Path()).canonicalFilePath());
    WriteFile(root + "/song.mp3", Audio());
    WriteFile(root + "/notes.txt", Audio());
    WriteFile(root + "/.hidden.mp3", Audio());
    QVERIFY(QDir().mkpath(QString::fromStdString(root + "/sub/deeper")));
    // A relative link target counts from the folder the link is in, so this leads to root/sub
    // whatever the current folder is.
    QCOMPARE(symlink("sub", (root + "/to sub").c_str()), 0);
    QCOMPARE(symlink("loop.mp3", (root + "/loop.mp3").c_str()), 0);
    // A plain open of a pipe for reading waits until something writes to it, so a resolver that
    // opened this one would hang the test.
    QCOMPARE(mkfifo((root + "/pipe.mp3").c_str(), 0600), 0);

    struct Case {
        const char* given;
        PathToOpen::Kind kind;
        std::string folder;
        const char* name;
    };
    using Kind = PathToOpen::Kind;
    // Relative paths start at root. "to sub/../song.mp3" goes through the link to root/sub, up to
    // root, and ends at song.mp3 there; "sub/deeper/.." ends at a folder, so its name is empty.
    // "song.mp3/" is refused because the slash asks for a folder.
    const std::vector<Case> cases = {
        {"song.mp3", Kind::File, root, "song.mp3"},
        {"./sub/../song.mp3", Kind::File, root, "song.mp3"},
        {"sub/deeper/..", Kind::Folder, root + "/sub", ""},
        {"to sub", Kind::Folder, root + "/sub", ""},
        {"to sub/../song.mp3", Kind::File, root, "song.mp3"},
        {"missing.mp3", Kind::Unusable, "", ""},
        {"", Kind::Unusable, "", ""},
        {"notes.txt", Kind::Unusable, "", ""},
        {".hidden.mp3", Kind::Unusable, "", ""},
        {"loop.mp3", Kind::Unusable, "", ""},
        {"pipe.mp3", Kind::Unusable, "", ""},
        {"song.mp3/", Kind::Unusable, "", ""},
        {"/dev/null", Kind::Unusable, "", ""},
    };
    for (const Case& c : cases) {
        const PathToOpen target = ResolvePathToOpen(c.given, root);
        // The cases share one test function, so the message has to tell which of them failed.
        const QByteArray what = QByteArray("for ") + c.given;
        QVERIFY2(target.kind == c.kind, what.constData());
        QVERIFY2(target.folder == c.folder, what.constData());
        QVERIFY2(target.name == c.name, what.constData());
        // Checked both ways: a refused path must give a reason, and a usable one must give none.
        QVERIFY2((c.kind == Kind::Unusable) == !target.reason.empty(), what.constData());
    }
    // An absolute path does not depend on the current folder.
    QCOMPARE(ResolvePathToOpen(root + "/song.mp3", "/").folder, root);
}

void OpeningPathsTest::fileOpensItsFolderWithTheFileChosen()
{
    QVERIFY(QDir(folder_.Path()).mkdir(QStringLiteral("music")));
    const QByteArray tagged = TagOf(3, TextFrame("TIT2", "Given")) + Audio();
    WriteFile(folder_.PathOf("music/a.mp3"), Audio());
    WriteFile(folder_.PathOf("music/b.mp3"), tagged);
    // The window starts one folder above the file, so OpenPath has to change the folder as well as
    // choose the file.
    WindowDriver window(folder_.Path());
    MessageBoxCatcher catcher;
    window.Form().OpenPath(Local(folder_.PathOf("music/b.mp3")));
    QCOMPARE(catcher.Texts(), QStringList());
    QCOMPARE(window.Files(), (QStringList{"a.mp3", "b.mp3"}));
    QCOMPARE(window.List("FileList")->currentItem()->text(), QStringLiteral("b.mp3"));
    QCOMPARE(window.Box("TitleEdit")->text(), QStringLiteral("Given"));
    QCOMPARE(window.List("FolderList")->currentItem()->text(), QStringLiteral("music"));
    QCOMPARE(QApplication::focusWidget(), window.Control("CloseButton"));
    QCOMPARE(ReadFile(folder_.PathOf("music/b.mp3")), tagged);

    // Given as a relative path, from the current folder; the folder's
    // other file chosen shows its own fields.
    const QString before = QDir::currentPath();
    QDir::setCurrent(folder_.PathOf("music"));
    window.Form().OpenPath("a.mp3");
    // The current folder belongs to the whole process. It is put back before the next check,
    // because a failing QCOMPARE returns at once and would leave later tests in a folder that
    // cleanup removes.
    QDir::setCurrent(before);
    QCOMPARE(window.List("FileList")->currentItem()->text(), QStringLiteral("a.mp3"));
    QCOMPARE(window.Boxes(), NoTagBoxes());

    // A file made a moment ago, before the window could have listed it.
    WriteFile(folder_.PathOf("music/c.mp3"), tagged);
    window.Form().OpenPath(Local(folder_.PathOf("music/c.mp3")));
    QCOMPARE(window.Files(), (QStringList{"a.mp3", "b.mp3", "c.mp3"}));
    QCOMPARE(window.List("FileList")->currentItem()->text(), QStringLiteral("c.mp3"));
    QCOMPARE(window.Box("TitleEdit")->text(), QStringLiteral("Given"));
    // The catcher has been up since the start, so this covers all three openings.
    QCOMPARE(catcher.Texts(), QStringList());
}

void OpeningPathsTest::folderOpensThatFolder()
{
    QVERIFY(QDir(folder_.Path()).mkpath(QStringLiteral("music/inner")));
    WriteFile(folder_.PathOf("music/a.mp3"), Audio());
    WindowDriver window(folder_.Path());
    MessageBoxCatcher catcher;
    window.Form().OpenPath(Local(folder_.PathOf("music")));
    QCOMPARE(catcher.Texts(), QStringList());
    QCOMPARE(window.Files(), QStringList{"a.mp3"});
    // Opening a folder chooses none of its files, even when there is only one, so the boxes
    // checked below stay empty.
    QVERIFY(window.List("FileList")->selectedItems().isEmpty());
    const QListWidget* folders = window.List("FolderList");
    QCOMPARE(folders->currentItem()->text(), QStringLiteral("music"));
    QCOMPARE(folders->item(folders->count() - 1)->text(), QStringLiteral("inner"));
    QCOMPARE(window.Boxes(), EmptyBoxes());
}

void OpeningPathsTest::pathThatCannotBeOpened_data()
{
    QTest::addColumn<QString>("given");  // in the test's folder, unless absolute
    QTest::newRow("missing") << "missing.mp3";
    QTest::newRow("a device") << "/dev/null";
    QTest::newRow("a named pipe") << "pipe.mp3";
    QTest::newRow("a link loop") << "loop.mp3";
    QTest::newRow("not an MP3 file") << "notes.txt";
    // The name ends in .mp3, so the refusal has to come from notes.txt not being a folder.
    QTest::newRow("in a folder that is a file") << "notes.txt/a.mp3";
}

void OpeningPathsTest::pathThatCannotBeOpened()
{
    QFETCH(QString, given);
    QVERIFY(QDir(folder_.Path()).mkdir(QStringLiteral("start")));
    WriteFile(folder_.PathOf("start/here.mp3"), Audio());
    WriteFile(folder_.PathOf("notes.txt"), Audio());
    QCOMPARE(mkfifo(Local(folder_.PathOf("pipe.mp3")).c_str(), 0600), 0);
    QCOMPARE(symlink("loop.mp3", Local(folder_.PathOf("loop.mp3")).c_str()), 0);
    const QString path = given.startsWith('/') ? given : folder_.Path() + '/' + given;
    const QStringList before = Listing(folder_.Path());

    WindowDriver window(folder_.PathOf("start"));
    MessageBoxCatcher catcher(MessageBoxCatcher::Answer::Escape);
    window.Form().OpenPath(Local(path));
    QCOMPARE(catcher.Boxes().size(), std::size_t{1});
    const CaughtBox& box = catcher.Boxes().front();
    // VerifyFileMessageBox expects no symbol, so it can not be used for this error box and the
    // fields are checked one by one.
    QCOMPARE(box.icon, QMessageBox::Critical);
    QCOMPARE(box.caption, QStringLiteral("ID3v2 Lumbrel"));
    // Only the start is compared, since the reason after the line break differs from case to case.
    QVERIFY2(box.text.startsWith("Can not open: " + path + "\n"), qPrintable(box.text));
    QVERIFY(box.modal);
    // The lists stay where they were, and nothing was written.
    QCOMPARE(window.Files(), QStringList{"here.mp3"});
    QCOMPARE(window.List("FolderList")->currentItem()->text(), QStringLiteral("start"));
    QCOMPARE(window.Boxes(), EmptyBoxes());
    QCOMPARE(Listing(folder_.Path()), before);
}

void OpeningPathsTest::emptyAndByteNamedFiles()
{
    // Shown as when chosen in the list, messages and all: a file of 0 bytes,
    // and a name that is not UTF-8, opened by its bytes.
    WriteFile(folder_.PathOf("empty.mp3"), QByteArray());
    // The path is built from bytes because E9 followed by a dot is not valid UTF-8. The escape
    // ends at the dot, which is no hex digit.
    const std::string odd = Local(folder_.Path()) + "/caf\xE9.mp3";
    const ByteNamedFile named(odd, TagOf(3, TextFrame("TIT2", "Latin")) + Audio());
    const QStringList before = Listing(folder_.Path());

    for (const std::string& path : {Local(folder_.PathOf("empty.mp3")), odd}) {
        // The part after the last slash, as the list displays it: a path ending in "/empty.mp3"
        // gives "empty.mp3". It serves both to click the file and to check which one is chosen.
        const QString shown = PathForDisplay(path.substr(path.rfind('/') + 1));
        QStringList chosenBoxes, chosenTexts;
        {
            // The inner block ends this window and its catcher before the next pair is made. Each
            // catcher filters the whole application's events, so two alive at once would both
            // answer the same box.
            WindowDriver window(folder_.Path());
            MessageBoxCatcher catcher;
            window.ClickFile(shown);
            chosenBoxes = window.Boxes();
            chosenTexts = catcher.Texts();
        }
        WindowDriver window(QDir::rootPath());
        MessageBoxCatcher catcher;
        window.Form().OpenPath(path);
        QCOMPARE(window.List("FileList")->currentItem()->text(), shown);
        // The expected values come from the click above, so the test fixes no wording, only that
        // both ways of opening show the same.
        QCOMPARE(window.Boxes(), chosenBoxes);
        QCOMPARE(catcher.Texts(), chosenTexts);
    }
    QCOMPARE(Listing(folder_.Path()), before);
}

// The class with Q_OBJECT is declared in a .cpp file, so its generated moc code has to be included
// here, after the class.
QTEST_MAIN(OpeningPathsTest)
#include "OpeningPathsTest.moc"
