// The window at work: selecting a file shows its tag, Save writes the boxes
// and shows what was read back, Remove strips the tag, and every failure is
// told in a message box ending with the selected path.
#include "Files.h"
#include "Fixtures.h"
#include "MessageBoxCatcher.h"
#include "SaveCheck.h"
#include "TestFolder.h"
#include "WindowDriver.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <optional>

#include <sys/stat.h>

namespace {

const QString kKeep = QStringLiteral("<keep>");  // a box left as it is

// A version-3 tag holding all seven fields, the way other programs write
// them: track "3/12", genre "(17)Rock", the comment with an empty
// description behind a machine comment with the description "iTunNORM".
QByteArray FullTag()
{
    return TagOf(3, TextFrame("TIT2", "Morning Song") + TextFrame("TPE1", "The Lumbrels") +
                        TextFrame("TALB", "First Light") + TextFrame("TRCK", "3/12") + TextFrame("TYER", "2004") +
                        TextFrame("TCON", "(17)Rock") + Frame("COMM", QByteArray("\0engiTunNORM\0 0000", 19)) +
                        Frame("COMM", QByteArray("\0eng\0Comment text", 17)));
}

// The fields of each kind of file that other programs write, and what the
// boxes show for them: v2.3 in UTF-16, v2.4 in UTF-8 with several values
// and a recording time, v2.2.
QByteArray Utf16Tag()
{
    const auto frame = [](const char* id, const QString& text) { return Frame(id, "\1" + Utf16LE(text)); };
    const QByteArray comment = QByteArray("\1eng", 4) + Utf16LE(QString()) + QByteArray(2, '\0') + Utf16LE("Nice one");
    return TagOf(3, frame("TIT2", QStringLiteral(u"Café del Mar")) + frame("TPE1", "Energy 52") +
                        frame("TALB", QStringLiteral(u"Ibiza \u2014 Vol. 1")) + frame("TRCK", "3/12") +
                        frame("TYER", "1993") + frame("TCON", "Rock") + Frame("COMM", comment));
}

QByteArray Version4Tag()
{
    return TagOf(4, FrameV24("TIT2", QByteArray("\3Gr\xC3\xBC\xC3\x9F Gott", 13)) +
                        FrameV24("TPE1", QByteArray("\0A\0B", 4)) + FrameV24("TALB", TextData("Album")) +
                        FrameV24("TRCK", TextData("7")) + FrameV24("TDRC", TextData("2004-05-06")) +
                        FrameV24("TCON", TextData("17")) + FrameV24("COMM", QByteArray("\0eng\0Four", 9)));
}

QByteArray Version2Tag()
{
    return TagOf(2, FrameV22("TT2", TextData("Two")) + FrameV22("TP1", TextData("Artist")) +
                        FrameV22("TAL", TextData("Album")) + FrameV22("TRK", TextData("2")) +
                        FrameV22("TYE", TextData("1970")) + FrameV22("TCO", TextData("(8)")) +
                        FrameV22("COM", QByteArray("\0eng\0Old", 8)));
}

const QStringList kUtf16Fields = {QStringLiteral(u"Café del Mar"), "Energy 52", QStringLiteral(u"Ibiza \u2014 Vol. 1"), "3/12", "1993", "Rock",
                                  "Nice one"};
const QStringList kVersion4Fields = {QStringLiteral(u"Grüß Gott"), "A / B", "Album", "7", "2004", "Rock", "Four"};
const QStringList kVersion2Fields = {"Two", "Artist", "Album", "2", "1970", "Jazz", "Old"};

QString SizeText(qsizetype tagSize)
{
    return QString::number(tagSize) + QStringLiteral(" bytes");
}

// What the boxes show for a version-3 tag of the given size and fields.
QStringList TagBoxes(qsizetype tagSize, const QStringList& fields = QStringList(7, QString()))
{
    return QStringList{QStringLiteral("Yes"), QStringLiteral("2.3"), SizeText(tagSize)} + fields;
}


void VerifyBoxes(const MessageBoxCatcher& catcher)
{
    for (const CaughtBox& box : catcher.Boxes())
        VerifyFileMessageBox(box);
}

}  // namespace

class MainFormTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void startsInProcessFolder();
    void selectingFileShowsTag_data();
    void selectingFileShowsTag();
    void fileThatCannotBeRead();
    void fileDeletedAfterListing_data();
    void fileDeletedAfterListing();
    void saveWritesBoxesAndShowsReadBack_data();
    void saveWritesBoxesAndShowsReadBack();
    void saveWithoutAnEditKeepsAllSeven_data();
    void saveWithoutAnEditKeepsAllSeven();
    void saveOnFileDeletedAfterListing();
    void longPathWrapsInItsMessage();
    void noFileSelected();
    void removeTaggedFile();
    void removeUntaggedFile();
    void folderChangeEmptiesBoxes_data();
    void folderChangeEmptiesBoxes();
    void clickingSelectedFileAgainKeepsTyping();
    void nameThatIsNotUtf8();

private:
    // Everything in the folder, hidden names included.
    std::vector<std::string> FolderNames() const
    {
        return fixtures::FolderNames(QFile::encodeName(folder_.Path()).toStdString());
    }

    TestFolder folder_;
};

void MainFormTest::init()
{
    QVERIFY(folder_.Renew());
}

void MainFormTest::cleanup()
{
    folder_.Remove();
}

void MainFormTest::startsInProcessFolder()
{
    WriteFile(folder_.PathOf("b.mp3"), Audio());
    WriteFile(folder_.PathOf("a.mp3"), FullTag() + Audio());
    WriteFile(folder_.PathOf("x.txt"), Audio());
    QVERIFY(QDir(folder_.Path()).mkdir(QStringLiteral("sub")));

    WindowDriver window(folder_.Path());
    QCOMPARE(window.Files(), (QStringList{"a.mp3", "b.mp3"}));
    QVERIFY(window.List("FileList")->selectedItems().isEmpty());
    QCOMPARE(window.Boxes(), EmptyBoxes());

    const QListWidget* folders = window.List("FolderList");
    QCOMPARE(folders->item(0)->text(), QStringLiteral("/"));
    QCOMPARE(folders->currentItem()->text(), QFileInfo(folder_.Path()).fileName());
    QCOMPARE(folders->item(folders->count() - 1)->text(), QStringLiteral("sub"));

    const auto* drives = qobject_cast<QComboBox*>(window.Control("DriveList"));
    QVERIFY(drives->currentIndex() >= 0);
    QVERIFY(folder_.Path().startsWith(drives->currentText()));
}

void MainFormTest::selectingFileShowsTag_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("boxes");

    const QByteArray full = FullTag();
    QTest::newRow("no tag") << Audio() << NoTagBoxes();
    QTest::newRow("lower-case marker") << QByteArray("id3\x03\0\0\0\0\0\0", 10) + Audio() << NoTagBoxes();
    QTest::newRow("version 3, seven fields")
        << full + Audio()
        << TagBoxes(full.size(), {"Morning Song", "The Lumbrels", "First Light", "3/12", "2004", "Rock", "Comment text"});
    const QByteArray utf16 = Utf16Tag();
    QTest::newRow("version 3 in UTF-16") << utf16 + Audio() << TagBoxes(utf16.size(), kUtf16Fields);
    const QByteArray four = Version4Tag();
    QTest::newRow("version 4") << four + Audio()
                               << QStringList{"Yes", "2.4", SizeText(four.size())} + kVersion4Fields;
    const QByteArray two = Version2Tag();
    QTest::newRow("version 2") << two + Audio() << QStringList{"Yes", "2.2", SizeText(two.size())} + kVersion2Fields;
    const QByteArray described = TagOf(3, Frame("COMM", QByteArray("\0engDesc\0Machine", 16)));
    QTest::newRow("a comment with a description is not shown")
        << described + Audio() << TagBoxes(described.size());
    QTest::newRow("size beyond the end of the file")
        << QByteArray("ID3\x03\0\0\0\0\x10\0", 10) + TextFrame("TIT2", "Lost") + Audio() << TagBoxes(0);
    QTest::newRow("header alone") << TagOf(3, {}) + Audio() << TagBoxes(10);
    const QByteArray zero = TagOf(3, Frame("TIT2", QByteArray("\0AB\0CD", 6)));
    QTest::newRow("zero byte in a text") << zero + Audio() << TagBoxes(zero.size(), {"AB", "", "", "", "", "", ""});
    const QByteArray latin1 = TagOf(3, TextFrame("TPE1", "Caf\xE9 \xA9"));
    QTest::newRow("Latin-1 bytes") << latin1 + Audio()
                                   << TagBoxes(latin1.size(), {"", QStringLiteral(u"Café ©"), "", "", "", "", ""});
    const QByteArray track0 = TagOf(3, TextFrame("TRCK", "0"));
    QTest::newRow("track 0") << track0 + Audio() << TagBoxes(track0.size());
    const QByteArray track300 = TagOf(3, TextFrame("TRCK", "300"));
    QTest::newRow("track above 255") << track300 + Audio() << TagBoxes(track300.size());
    const QByteArray track255 = TagOf(3, TextFrame("TRCK", "255"));
    QTest::newRow("track 255") << track255 + Audio() << TagBoxes(track255.size(), {"", "", "", "255", "", "", ""});
    QTest::newRow("ten bytes, no tag") << QByteArray("0123456789") << NoTagBoxes();
}

void MainFormTest::selectingFileShowsTag()
{
    QFETCH(QByteArray, content);
    QFETCH(QStringList, boxes);

    WriteFile(folder_.PathOf("song.mp3"), content);
    WindowDriver window(folder_.Path());
    MessageBoxCatcher catcher;
    window.ClickFile("song.mp3");
    QCOMPARE(catcher.Texts(), QStringList());
    QCOMPARE(window.Boxes(), boxes);
    QCOMPARE(ReadFile(folder_.PathOf("song.mp3")), content);  // reading changes nothing
}

void MainFormTest::fileThatCannotBeRead()
{
    WriteFile(folder_.PathOf("short.mp3"), QByteArray("ID3\x03\0", 5));
    WriteFile(folder_.PathOf("tagged.mp3"), FullTag() + Audio());
    WindowDriver window(folder_.Path());
    MessageBoxCatcher catcher(MessageBoxCatcher::Answer::Escape);
    window.ClickFile("tagged.mp3");
    window.ClickFile("short.mp3");
    QCOMPARE(catcher.Texts(), QStringList{"Can not read tag from the file: " + folder_.PathOf("short.mp3")});
    VerifyBoxes(catcher);
    QCOMPARE(window.Boxes(), EmptyBoxes());
}

void MainFormTest::fileDeletedAfterListing_data()
{
    QTest::addColumn<QString>("replacement");
    QTest::newRow("nothing") << "nothing";
    QTest::newRow("a folder") << "folder";
    // A pipe is no file: there is no tag to read from it.
    QTest::newRow("a named pipe") << "pipe";
}

void MainFormTest::fileDeletedAfterListing()
{
    QFETCH(QString, replacement);
    WriteFile(folder_.PathOf("gone.mp3"), FullTag() + Audio());
    WindowDriver window(folder_.Path());
    QVERIFY(QFile::remove(folder_.PathOf("gone.mp3")));
    if (replacement == "folder")
        QVERIFY(QDir(folder_.Path()).mkdir(QStringLiteral("gone.mp3")));
    else if (replacement == "pipe")
        QCOMPARE(mkfifo(QFile::encodeName(folder_.PathOf("gone.mp3")).constData(), 0600), 0);

    MessageBoxCatcher catcher(MessageBoxCatcher::Answer::ClickOk);
    window.ClickFile("gone.mp3");
    QCOMPARE(catcher.Texts(), QStringList{"The file does not exist: " + folder_.PathOf("gone.mp3")});
    VerifyBoxes(catcher);
    QCOMPARE(window.Boxes(), EmptyBoxes());
}

void MainFormTest::saveWritesBoxesAndShowsReadBack_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QStringList>("typed");  // the seven edit boxes; kKeep leaves one as it is
    QTest::addColumn<QByteArray>("tag");     // the tag that the file then begins with
    QTest::addColumn<QStringList>("fields"); // the seven edit boxes after the read-back

    const QStringList none(7, QString());
    const auto track = [&](const char* typed) {
        QStringList boxes = none;
        boxes[3] = QString::fromLatin1(typed);
        return boxes;
    };

    QTest::newRow("seven fields into an untagged file")
        << Audio() << QStringList{"Song", "Artist", "Album", "7", "1999", "Rock", "Nice"}
        << TagOf(3, TextFrame("TIT2", "Song") + TextFrame("TPE1", "Artist") + TextFrame("TALB", "Album") +
                      TextFrame("TRCK", "7") + TextFrame("TYER", "1999") + TextFrame("TCON", "Rock") +
                      Frame("COMM", QByteArray("\0eng\0Nice", 9)))
        << QStringList{"Song", "Artist", "Album", "7", "1999", "Rock", "Nice"};
    // The setter drops the trailing blanks; the leading ones are written and
    // dropped when the tag is read back.
    QTest::newRow("blanks around the title")
        << Audio() << QStringList{"  Song  ", "", "", "", "", "", ""} << TagOf(3, TextFrame("TIT2", "  Song"))
        << QStringList{"Song", "", "", "", "", "", ""};
    QTest::newRow("all boxes empty") << Audio() << none << TagOf(3, {}) << none;
    QTest::newRow("old tag replaced, version 4, boxes emptied")
        << TagOf(4, FrameV24("TIT2", TextData("Old"))) + Audio() << none << TagOf(3, {}) << none;
    // 250 typed characters, the most a box takes, come back whole.
    const QString longest(250, QLatin1Char('w'));
    QTest::newRow("250 characters in every box")
        << Audio() << QStringList{longest, longest, longest, "", longest, longest, longest}
        << TagOf(3, TextFrame("TIT2", qPrintable(longest)) + TextFrame("TPE1", qPrintable(longest)) +
                      TextFrame("TALB", qPrintable(longest)) + TextFrame("TYER", qPrintable(longest)) +
                      TextFrame("TCON", qPrintable(longest)) +
                      Frame("COMM", QByteArray("\0eng\0", 5) + longest.toLatin1()))
        << QStringList{longest, longest, longest, "", longest, longest, longest};
    QTest::newRow("what the boxes show, then the old tag's other frames")
        << FullTag() + Audio() << QStringList(7, kKeep)
        << TagOf(3, TextFrame("TIT2", "Morning Song") + TextFrame("TPE1", "The Lumbrels") +
                      TextFrame("TALB", "First Light") + TextFrame("TRCK", "3/12") + TextFrame("TYER", "2004") +
                      TextFrame("TCON", "Rock") + Frame("COMM", QByteArray("\0eng\0Comment text", 17)) +
                      Frame("COMM", QByteArray("\0engiTunNORM\0 0000", 19)))
        << QStringList{"Morning Song", "The Lumbrels", "First Light", "3/12", "2004", "Rock", "Comment text"};
    const QByteArray cover = Frame("APIC", QByteArray("\0image/jpeg\0\3\0\xFF\xD8\xFF\xE0", 17));
    const QByteArray lyrics = Frame("USLT", QByteArray("\0eng\0La la la", 13));
    QTest::newRow("the year changed: the cover and lyrics stay")
        << TagOf(3, TextFrame("TRCK", "3/12") + TextFrame("TYER", "2004") + cover + lyrics) + Audio()
        << [&] {
               QStringList boxes(7, kKeep);
               boxes[4] = "2005";
               return boxes;
           }()
        << TagOf(3, TextFrame("TRCK", "3/12") + TextFrame("TYER", "2005") + cover + lyrics)
        << QStringList{"", "", "", "3/12", "2005", "", ""};
    QTest::newRow("a track typed alone keeps the file's total")
        << TagOf(3, TextFrame("TRCK", "3/12")) + Audio() << track("5") << TagOf(3, TextFrame("TRCK", "5/12"))
        << track("5/12");
    QTest::newRow("Latin-1 characters") << Audio() << QStringList{QStringLiteral(u"Café"), "", "", "", "", "", ""}
                                        << TagOf(3, TextFrame("TIT2", "Caf\xE9"))
                                        << QStringList{QStringLiteral(u"Café"), "", "", "", "", "", ""};

    const struct {
        const char* typed;
        const char* stored;  // the track frame's text; empty for no frame
    } tracks[] = {{"7", "7"},     {"1", "1"},       {"255", "255"}, {" 12", "12"}, {"$1A", "26"}, {"0x1A", "26"},
                  {"007", "7"},   {"", ""},         {"0", ""},      {"-3", ""},    {"word", ""},  {"12 ", ""},
                  {"3/12", "3/12"}, {"7/9", "7/9"}, {"7/0", "7"}, {"0/9", ""}, {"256", ""},      {"300", ""},    {"$100", ""},  {"99999999999", ""}};
    for (const auto& row : tracks) {
        const QByteArray stored(row.stored);
        QTest::newRow(qPrintable(QStringLiteral("track '%1'").arg(row.typed)))
            << Audio() << track(row.typed) << (stored.isEmpty() ? TagOf(3, {}) : TagOf(3, TextFrame("TRCK", row.stored)))
            << track(row.stored);
    }
}

void MainFormTest::saveWritesBoxesAndShowsReadBack()
{
    QFETCH(QByteArray, before);
    QFETCH(QStringList, typed);
    QFETCH(QByteArray, tag);
    QFETCH(QStringList, fields);

    WriteFile(folder_.PathOf("song.mp3"), before);
    WindowDriver window(folder_.Path());
    MessageBoxCatcher catcher;
    window.ClickFile("song.mp3");
    for (int i = 0; i < 7; ++i) {
        if (typed[i] != kKeep)
            window.Type(kBoxNames[3 + i], typed[i]);
    }
    window.ClickButton("SaveButton");

    QCOMPARE(catcher.Texts(), QStringList());
    QCOMPARE(ReadFile(folder_.PathOf("song.mp3")), tag + Audio());
    QCOMPARE(window.Boxes(), TagBoxes(tag.size(), fields));
    QCOMPARE(FolderNames(), std::vector<std::string>{"song.mp3"});  // nothing left beside it
}

void MainFormTest::saveWithoutAnEditKeepsAllSeven_data()
{
    QTest::addColumn<QByteArray>("tag");
    QTest::addColumn<QStringList>("fields");
    QTest::newRow("version 3 in UTF-16") << Utf16Tag() << kUtf16Fields;
    QTest::newRow("version 4") << Version4Tag() << kVersion4Fields;
    QTest::newRow("version 2") << Version2Tag() << kVersion2Fields;
    QTest::newRow("version 3 with a machine comment") << FullTag()
                                                      << QStringList{"Morning Song", "The Lumbrels", "First Light", "3/12",
                                                                     "2004", "Rock", "Comment text"};
}

// What the boxes show is what Save writes: another reader finds the same
// seven fields in the file afterwards.
void MainFormTest::saveWithoutAnEditKeepsAllSeven()
{
    QFETCH(QByteArray, tag);
    QFETCH(QStringList, fields);

    WriteFile(folder_.PathOf("song.mp3"), tag + Audio());
    WindowDriver window(folder_.Path());
    MessageBoxCatcher catcher;
    window.ClickFile("song.mp3");
    QCOMPARE(window.Boxes().mid(3), fields);
    SaveAndVerify(window, catcher, folder_.PathOf("song.mp3"), fields);
}

void MainFormTest::longPathWrapsInItsMessage()
{
    // A path of about 1,200 characters, far wider than any screen.
    QString folder = folder_.Path();
    for (int level = 0; level < 5; ++level) {
        folder += QStringLiteral("/") + QString(230, QLatin1Char(static_cast<char>('a' + level)));
        QVERIFY(QDir().mkdir(folder));
    }
    WriteFile(folder + QStringLiteral("/short.mp3"), QByteArray("ID3", 3));
    WindowDriver window(folder);

    QRect box, label, screen;
    int lineHeight = 0;
    QObject watcher;
    QTimer poll;
    connect(&poll, &QTimer::timeout, &watcher, [&] {
        auto* shown = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (shown == nullptr || !shown->isVisible())
            return;
        const auto* text = shown->findChild<QWidget*>(QStringLiteral("MessageText"));
        QVERIFY(text != nullptr && text->isVisible());
        box = shown->geometry();
        label = QRect(text->mapTo(shown, QPoint(0, 0)), text->size());
        label.translate(shown->geometry().topLeft());
        screen = shown->screen()->availableGeometry();
        lineHeight = text->fontMetrics().lineSpacing();
        QVERIFY(text->heightForWidth(text->width()) <= text->height());  // every line in the label
        shown->done(QMessageBox::Ok);
    });
    poll.start(10);
    window.ClickFile("short.mp3");
    poll.stop();

    QVERIFY(lineHeight > 0);
    // On a screen as narrow as this one the box is as wide as the screen.
    QVERIFY2(box.width() <= screen.width(), "the message box is wider than the screen");
    QVERIFY2(box.contains(label), "the text runs off the message box");
    QVERIFY2(label.height() >= 3 * lineHeight, "the long path is not wrapped");
}

void MainFormTest::saveOnFileDeletedAfterListing()
{
    WriteFile(folder_.PathOf("gone.mp3"), FullTag() + Audio());
    WindowDriver window(folder_.Path());
    MessageBoxCatcher catcher;
    window.ClickFile("gone.mp3");
    QCOMPARE(window.Boxes()[3], QStringLiteral("Morning Song"));
    QVERIFY(QFile::remove(folder_.PathOf("gone.mp3")));
    window.Type("TitleEdit", QStringLiteral("New title"));
    window.ClickButton("SaveButton");

    QCOMPARE(catcher.Texts(), (QStringList{"Can not save tag to the file: " + folder_.PathOf("gone.mp3"),
                                           "The file does not exist: " + folder_.PathOf("gone.mp3")}));
    VerifyBoxes(catcher);
    QCOMPARE(window.Boxes(), EmptyBoxes());
    QCOMPARE(FolderNames(), std::vector<std::string>{});  // Save makes no new file
}

void MainFormTest::noFileSelected()
{
    WriteFile(folder_.PathOf("song.mp3"), FullTag() + Audio());
    WindowDriver window(folder_.Path());
    MessageBoxCatcher catcher;

    window.Type("TitleEdit", QStringLiteral("Typed"));
    window.ClickButton("SaveButton");
    QCOMPARE(catcher.Texts(), QStringList{"Can not save tag to the file: "});
    QCOMPARE(window.Boxes(), EmptyBoxes());

    window.Type("ArtistEdit", QStringLiteral("Kept"));
    window.ClickButton("RemoveButton");
    QCOMPARE(catcher.Texts(),
             (QStringList{"Can not save tag to the file: ", "Can not remove tag from the file: "}));
    QStringList kept = EmptyBoxes();
    kept[4] = QStringLiteral("Kept");
    QCOMPARE(window.Boxes(), kept);

    VerifyBoxes(catcher);
    QCOMPARE(ReadFile(folder_.PathOf("song.mp3")), FullTag() + Audio());
}

void MainFormTest::removeTaggedFile()
{
    WriteFile(folder_.PathOf("a.mp3"), FullTag() + Audio());
    WriteFile(folder_.PathOf("b.mp3"), Audio());
    WindowDriver window(folder_.Path());
    MessageBoxCatcher catcher;
    window.ClickFile("a.mp3");
    QCOMPARE(window.Boxes()[0], QStringLiteral("Yes"));

    window.ClickButton("RemoveButton");
    QCOMPARE(catcher.Texts(), QStringList());
    QCOMPARE(window.Boxes(), EmptyBoxes());  // not read again: not even "No"
    QCOMPARE(ReadFile(folder_.PathOf("a.mp3")), Audio());

    window.ClickFile("b.mp3");
    window.ClickFile("a.mp3");
    QCOMPARE(window.Boxes(), NoTagBoxes());
}

void MainFormTest::removeUntaggedFile()
{
    WriteFile(folder_.PathOf("plain.mp3"), Audio());
    WindowDriver window(folder_.Path());
    MessageBoxCatcher catcher(MessageBoxCatcher::Answer::Escape);
    window.ClickFile("plain.mp3");
    window.Type("TitleEdit", QStringLiteral("Typed"));
    window.ClickButton("RemoveButton");

    QCOMPARE(catcher.Texts(), QStringList{"Can not remove tag from the file: " + folder_.PathOf("plain.mp3")});
    VerifyBoxes(catcher);
    QStringList unchanged = NoTagBoxes();
    unchanged[3] = QStringLiteral("Typed");
    QCOMPARE(window.Boxes(), unchanged);
    QCOMPARE(ReadFile(folder_.PathOf("plain.mp3")), Audio());
}

void MainFormTest::folderChangeEmptiesBoxes_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("double click on a subfolder") << "subfolder";
    QTest::newRow("Enter on the parent folder") << "parent";
    QTest::newRow("choosing the root volume") << "drive";
}

void MainFormTest::folderChangeEmptiesBoxes()
{
    QFETCH(QString, how);
    WriteFile(folder_.PathOf("song.mp3"), FullTag() + Audio());
    QVERIFY(QDir(folder_.Path()).mkdir(QStringLiteral("sub")));
    WindowDriver window(folder_.Path());
    MessageBoxCatcher catcher;
    window.ClickFile("song.mp3");
    window.Type("TitleEdit", QStringLiteral("Unsaved"));
    QCOMPARE(window.Boxes()[0], QStringLiteral("Yes"));

    QListWidget* folders = window.List("FolderList");
    if (how == "subfolder") {
        window.DoubleClickFolder("sub");
        QCOMPARE(folders->currentItem()->text(), QStringLiteral("sub"));
    } else if (how == "parent") {
        folders->setFocus();
        folders->setCurrentRow(folders->currentRow() - 1);
        QTest::keyClick(folders, Qt::Key_Return);
        QCOMPARE(folders->currentItem()->text(), QFileInfo(QFileInfo(folder_.Path()).path()).fileName());
    } else {
        auto* drives = qobject_cast<QComboBox*>(window.Control("DriveList"));
        QCOMPARE(drives->itemText(0), QStringLiteral("/"));
        drives->showPopup();
        QAbstractItemView* view = drives->view();
        QVERIFY(QTest::qWaitForWindowExposed(view->window()));
        const QRect first = view->visualRect(view->model()->index(0, 0));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, first.center());
        QCOMPARE(folders->count() > 0 ? folders->currentItem()->text() : QString(), QStringLiteral("/"));
    }
    QCOMPARE(catcher.Texts(), QStringList());
    QCOMPARE(window.Boxes(), EmptyBoxes());
    QVERIFY(window.List("FileList")->selectedItems().isEmpty());
    QCOMPARE(ReadFile(folder_.PathOf("song.mp3")), FullTag() + Audio());
}

void MainFormTest::clickingSelectedFileAgainKeepsTyping()
{
    WriteFile(folder_.PathOf("a.mp3"), FullTag() + Audio());
    WriteFile(folder_.PathOf("b.mp3"), Audio());
    WindowDriver window(folder_.Path());
    window.ClickFile("a.mp3");
    window.Type("TitleEdit", QStringLiteral("Typed since"));
    window.ClickFile("a.mp3");
    QCOMPARE(window.Box("TitleEdit")->text(), QStringLiteral("Typed since"));
    QCOMPARE(window.Box("ArtistEdit")->text(), QStringLiteral("The Lumbrels"));

    window.ClickFile("b.mp3");
    window.ClickFile("a.mp3");
    QCOMPARE(window.Box("TitleEdit")->text(), QStringLiteral("Morning Song"));
}

void MainFormTest::nameThatIsNotUtf8()
{
    const std::string folder = QFile::encodeName(folder_.Path()).toStdString();
    const ByteNamedFile file(folder + "/caf\xE9.mp3", FullTag() + Audio());
    const QString shown = QStringLiteral(u"café.mp3");
    const QString shownPath = folder_.Path() + QLatin1Char('/') + shown;

    WindowDriver window(folder_.Path());
    MessageBoxCatcher catcher;
    QCOMPARE(window.Files(), QStringList{shown});
    window.ClickFile(shown);
    QCOMPARE(window.Boxes()[3], QStringLiteral("Morning Song"));

    window.Type("TitleEdit", QStringLiteral("Renamed"));
    window.ClickButton("SaveButton");
    QCOMPARE(window.Boxes()[3], QStringLiteral("Renamed"));
    QCOMPARE(window.Boxes()[4], QStringLiteral("The Lumbrels"));

    window.ClickButton("RemoveButton");
    QCOMPARE(catcher.Texts(), QStringList());
    QCOMPARE(ReadFile(file.Path()), Audio());

    window.ClickButton("RemoveButton");  // no tag left
    QCOMPARE(catcher.Texts(), QStringList{"Can not remove tag from the file: " + shownPath});
    VerifyBoxes(catcher);
}

QTEST_MAIN(MainFormTest)
#include "MainFormTest.moc"
