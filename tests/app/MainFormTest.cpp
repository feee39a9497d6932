// The window at work: selecting a file shows its tag, Save writes the boxes
// and shows what was read back, Remove strips the tag once the user agrees,
// and every failure is told with the selected path and, on the next line,
// its reason.
#include "Files.h"
#include "Fixtures.h"
#include "MessageBoxCatcher.h"
#include "SaveCheck.h"
#include "TestFolder.h"
#include "WindowDriver.h"

#include "tag/ID3v2.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include <optional>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Compared by value in saveWritesBoxesAndShowsReadBack: a box whose row holds this text is not
// typed into at all, which tests an untouched box rather than one retyped with the same words.
const QString kKeep = QStringLiteral("<keep>");  // a box left as it is

// A version-3 tag holding all seven fields, the way other programs write
// them: track "3/12", genre "(17)Rock", the comment with an empty
// description behind a machine comment with the description "iTunNORM".
QByteArray FullTag()
{
    // The byte arrays are given their lengths because they hold zero bytes, at which a plain C
    // string would end. The last one is 17 long: 1 encoding byte, 3 for the language, 1 zero
    // closing the empty description, 12 of text. The machine comment stands first, so a reader
    // that took the first COMM frame would show the wrong one.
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
    // The leading byte 1 marks the text as UTF-16 in ID3v2; 0 means Latin-1 and 3 means UTF-8, as
    // in the frames of Version4Tag.
    const auto frame = [](const char* id, const QString& text) { return Frame(id, "\1" + Utf16LE(text)); };
    // In UTF-16 the description is closed by two zero bytes, not one, even when it is empty. The
    // text follows directly after them.
    const QByteArray comment = QByteArray("\1eng", 4) + Utf16LE(QString()) + QByteArray(2, '\0') + Utf16LE("Nice one");
    return TagOf(3, frame("TIT2", QStringLiteral(u"Café del Mar")) + frame("TPE1", "Energy 52") +
                        frame("TALB", QStringLiteral(u"Ibiza \u2014 Vol. 1")) + frame("TRCK", "3/12") +
                        frame("TYER", "1993") + frame("TCON", "Rock") + Frame("COMM", comment));
}

QByteArray Version4Tag()
{
    // Encoding 3 is UTF-8, so the umlaut and the sharp s take two bytes each. In "\0A\0B" the
    // first zero is the encoding (Latin-1) and the second parts two values, which the box joins as
    // "A / B". The genre is a bare number here, without the brackets that the other versions' tags
    // use.
    return TagOf(4, FrameV24("TIT2", QByteArray("\3Gr\xC3\xBC\xC3\x9F Gott", 13)) +
                        FrameV24("TPE1", QByteArray("\0A\0B", 4)) + FrameV24("TALB", TextData("Album")) +
                        FrameV24("TRCK", TextData("7")) + FrameV24("TDRC", TextData("2004-05-06")) +
                        FrameV24("TCON", TextData("17")) + FrameV24("COMM", QByteArray("\0eng\0Four", 9)));
}

QByteArray Version2Tag()
{
    // Version 2.2 has frame names of three letters. The genre is a number in brackets alone,
    // "(8)", so the name in the box must come from the list of genres and not from the frame.
    return TagOf(2, FrameV22("TT2", TextData("Two")) + FrameV22("TP1", TextData("Artist")) +
                        FrameV22("TAL", TextData("Album")) + FrameV22("TRK", TextData("2")) +
                        FrameV22("TYE", TextData("1970")) + FrameV22("TCO", TextData("(8)")) +
                        FrameV22("COM", QByteArray("\0eng\0Old", 8)));
}

// The order is that of the seven edit boxes: title, artist, album, track, year, genre, comment.
// The lists are compared whole, so a field in the wrong place fails just as a wrong text does.
const QStringList kUtf16Fields = {QStringLiteral(u"Café del Mar"), "Energy 52", QStringLiteral(u"Ibiza \u2014 Vol. 1"), "3/12", "1993", "Rock",
                                  "Nice one"};
// Three entries differ from the bytes in Version4Tag: the two artists are joined by " / ", the
// recording time 2004-05-06 is cut to its year, and genre 17 is shown as "Rock".
const QStringList kVersion4Fields = {QStringLiteral(u"Grüß Gott"), "A / B", "Album", "7", "2004", "Rock", "Four"};
const QStringList kVersion2Fields = {"Two", "Artist", "Album", "2", "1970", "Jazz", "Old"};
// What FullTag shows: "(17)Rock" gives "Rock" without the number, and the comment is the one whose
// description is empty.
const QStringList kFullFields = {"Morning Song", "The Lumbrels", "First Light", "3/12", "2004", "Rock", "Comment text"};

// The size counts the tag's ten-byte header as well: the row "header alone" expects "10 bytes".
QString SizeText(qsizetype tagSize)
{
    return QString::number(tagSize) + QStringLiteral(" bytes");
}

// What the boxes show for a version-3 tag of the given size and fields.
QStringList TagBoxes(qsizetype tagSize, const QStringList& fields = QStringList(7, QString()))
{
    // Gives ten texts in the order of WindowDriver::Boxes(): three facts about the tag (present,
    // version, size), then the seven fields. That is why the tests reach the title at index 3 and
    // the artist at index 4. By default the fields are seven empty texts, for a tag that is there
    // but has nothing to show.
    return QStringList{QStringLiteral("Yes"), QStringLiteral("2.3"), SizeText(tagSize)} + fields;
}


void VerifyBoxes(const MessageBoxCatcher& catcher)
{
    // With no box caught the loop checks nothing, so callers compare the caught texts first to be
    // sure that the expected boxes came.
    for (const CaughtBox& box : catcher.Boxes())
        VerifyFileMessageBox(box);
}

// These reasons are the second line of a message, after the path. They must match the program's
// wording letter for letter, since the tests compare whole texts.
const QString kNoSuchFile = QStringLiteral("There is no such file; it may have been moved, renamed or deleted.");
const QString kNotAFile = QStringLiteral("This is not a file but a folder, a device or a pipe.");
const QString kNoFileChosen = QStringLiteral("No file is chosen in the list of files.");
const QString kLocked = QStringLiteral("Another program is using the file; close it and try again.");

// An flock on the file through a descriptor of its own, as another program
// holds it: a lock of another open file, which the save's own lock meets.
class FileLock {
public:
    // Read access is enough, as flock asks for no write permission even for an exclusive lock.
    explicit FileLock(const QString& path) : fd_(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC))
    {
        // LOCK_NB makes a lock that cannot be had fail at once instead of hanging the test. A
        // constructor returns nothing, so the outcome is kept for Held(), which a test must check
        // before it relies on the lock.
        held_ = fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) == 0;
    }
    // Closing the descriptor releases the lock, as no other descriptor shares this open file. A
    // failed open leaves -1, which must not be closed.
    ~FileLock()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    // A copy would hold the same descriptor, and the first of the two to be destroyed would
    // release the lock under the other.
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    bool Held() const { return held_; }

private:
    int fd_;
    bool held_ = false;
};

// Here the path stands on the second line, after the question, while the failure messages put it
// at the end of the first.
QString RemoveQuestion(const QString& path)
{
    return QStringLiteral("Remove the whole tag of this file? Its seven fields and every other frame (cover art, "
                          "lyrics) are deleted.\n") +
           path;
}

}  // namespace

// Qt Test runs the private slots as tests in the order of their declaration; a slot ending in
// _data fills the table of rows for the test of the same name, which then runs once for each row.
// A helper must stay out of the slots section, as FolderNames does, or it could be taken for a
// test.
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
    void theReasonStandsOnALineOfItsOwn();
    void noFileSelected();
    void removeTaggedFile_data();
    void removeTaggedFile();
    void removeUntaggedFile();
    void leavingEditsAsks_data();
    void leavingEditsAsks();
    void leavingEditsWhoseSaveFailsStays();
    void clickingSelectedFileAgainKeepsTyping();
    void nameThatIsNotUtf8();

private:
    // Everything in the folder, hidden names included.
    std::vector<std::string> FolderNames() const
    {
        // The path is turned into the file system's own bytes, and the names come back as bytes
        // too, so nothing is lost for a name that is not valid text.
        return fixtures::FolderNames(QFile::encodeName(folder_.Path()).toStdString());
    }

    // Shared by all the tests but made anew before each row, so no test meets files that another
    // left behind.
    TestFolder folder_;
};

void MainFormTest::init()
{
    // Runs before every test function and every data row. If it fails, Qt Test does not run the
    // test itself, which would otherwise write into a folder that is not there.
    QVERIFY(folder_.Renew());
}

void MainFormTest::cleanup()
{
    // Qt Test calls this after a failed test as well, so the folder goes even when a check ended
    // the test early.
    folder_.Remove();
}

void MainFormTest::startsInProcessFolder()
{
    // The files are made out of order on purpose of the check below: b.mp3 comes first here but
    // a.mp3 first in the list, and neither x.txt nor the folder appears among the files.
    WriteFile(folder_.PathOf("b.mp3"), Audio());
    WriteFile(folder_.PathOf("a.mp3"), FullTag() + Audio());
    WriteFile(folder_.PathOf("x.txt"), Audio());
    QVERIFY(QDir(folder_.Path()).mkdir(QStringLiteral("sub")));

    WindowDriver window(folder_.Path());
    QCOMPARE(window.Files(), (QStringList{"a.mp3", "b.mp3"}));
    QVERIFY(window.List("FileList")->selectedItems().isEmpty());
    QCOMPARE(window.Boxes(), EmptyBoxes());

    const QListWidget* folders = window.List("FolderList");
    // The list of folders runs from the root down through the folders above to the open one, which
    // is current, and then to its subfolders. "sub" is the only subfolder, so it is the last row.
    // leavingEditsAsks relies on this order to find the parent.
    QCOMPARE(folders->item(0)->text(), QStringLiteral("/"));
    QCOMPARE(folders->currentItem()->text(), QFileInfo(folder_.Path()).fileName());
    QCOMPARE(folders->item(folders->count() - 1)->text(), QStringLiteral("sub"));

    const auto* drives = qobject_cast<QComboBox*>(window.Control("DriveList"));
    QVERIFY(drives->currentIndex() >= 0);
    // The drive chosen must be one that the folder lies on, so its path has to be a beginning of
    // the folder's path.
    QVERIFY(folder_.Path().startsWith(drives->currentText()));
}

void MainFormTest::selectingFileShowsTag_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("boxes");

    const QByteArray full = FullTag();
    QTest::newRow("no tag") << Audio() << NoTagBoxes();
    // Ten bytes with the shape of a header, but "id3" in small letters is not the marker, so the
    // file counts as untagged and not as one with an empty tag.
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
    // The only comment has the description "Desc", so the comment box stays empty, while the facts
    // still tell of a tag and its full size.
    const QByteArray described = TagOf(3, Frame("COMM", QByteArray("\0engDesc\0Machine", 16)));
    QTest::newRow("a comment with a description is not shown")
        << described + Audio() << TagBoxes(described.size());
    // The last four header bytes hold the size, seven bits in each: 0x10 in the third gives 16 *
    // 128 = 2048 bytes. A tag that claims more than the file has is shown as present with 0 bytes,
    // and the title behind the header is not read.
    QTest::newRow("size beyond the end of the file")
        << QByteArray("ID3\x03\0\0\0\0\x10\0", 10) + TextFrame("TIT2", "Lost") + Audio() << TagBoxes(0);
    QTest::newRow("header alone") << TagOf(3, {}) + Audio() << TagBoxes(10);
    // In version 2.3 a zero ends the text, so "CD" is dropped. In version 2.4 it parts two values
    // instead, as the artist in Version4Tag shows.
    const QByteArray zero = TagOf(3, Frame("TIT2", QByteArray("\0AB\0CD", 6)));
    QTest::newRow("zero byte in a text") << zero + Audio() << TagBoxes(zero.size(), {"AB", "", "", "", "", "", ""});
    const QByteArray latin1 = TagOf(3, TextFrame("TPE1", "Caf\xE9 \xA9"));
    QTest::newRow("Latin-1 bytes") << latin1 + Audio()
                                   << TagBoxes(latin1.size(), {"", QStringLiteral(u"Café ©"), "", "", "", "", ""});
    // A track shows only from 1 to 255. This row and the next two try both sides of the range: 0
    // and 300 leave the box empty though the frame is there, and 255 is shown.
    const QByteArray track0 = TagOf(3, TextFrame("TRCK", "0"));
    QTest::newRow("track 0") << track0 + Audio() << TagBoxes(track0.size());
    const QByteArray track300 = TagOf(3, TextFrame("TRCK", "300"));
    QTest::newRow("track above 255") << track300 + Audio() << TagBoxes(track300.size());
    const QByteArray track255 = TagOf(3, TextFrame("TRCK", "255"));
    QTest::newRow("track 255") << track255 + Audio() << TagBoxes(track255.size(), {"", "", "", "255", "", "", ""});
    // Ten bytes are the least that is read as a file without a tag; anything shorter is refused,
    // as fileThatCannotBeRead checks.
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
    // Compared before the boxes, so that an unexpected message shows its own text in the failure.
    QCOMPARE(catcher.Texts(), QStringList());
    QCOMPARE(window.Boxes(), boxes);
    QCOMPARE(ReadFile(folder_.PathOf("song.mp3")), content);  // reading changes nothing
}

// Moving through the list by the arrow keys passes over files that cannot
// be read: each shows why in the tag information, and no box takes a key.
void MainFormTest::fileThatCannotBeRead()
{
    WriteFile(folder_.PathOf("a.mp3"), FullTag() + Audio());
    // An empty file and one cut off after five bytes of a header both fall below the ten bytes
    // needed. They stand between two readable files, so the arrow key has to pass over them to
    // reach d.mp3.
    WriteFile(folder_.PathOf("b.mp3"), QByteArray());
    WriteFile(folder_.PathOf("c.mp3"), QByteArray("ID3\x03\0", 5));
    WriteFile(folder_.PathOf("d.mp3"), Audio());
    WindowDriver window(folder_.Path());
    // No message is expected. Should one come up, it is closed by Escape and recorded, so the
    // check at the end fails instead of the test hanging on an open box.
    MessageBoxCatcher catcher(MessageBoxCatcher::Answer::Escape);
    window.ClickFile("a.mp3");
    QListWidget* files = window.List("FileList");
    QLineEdit* facts = window.Box("TagExistsValue");
    for (const char* name : {"b.mp3", "c.mp3"}) {
        QTest::keyClick(files, Qt::Key_Down);
        QCOMPARE(files->currentItem()->text(), QString::fromLatin1(name));
        // Only the first and third facts differ from a window with no file chosen; the seven edit
        // boxes are empty, so nothing of a.mp3 stays behind.
        QStringList unreadable = EmptyBoxes();
        unreadable[0] = QStringLiteral("?");
        unreadable[2] = QStringLiteral("Can not read");
        QCOMPARE(window.Boxes(), unreadable);
        const QString message = "Can not read tag from the file: " + folder_.PathOf(name) +
                                "\nThe file is too short to be an MP3 file: it holds fewer than 10 bytes.";
        // The message that a box would tell is placed on the fact itself, both as a tool tip and
        // for screen readers.
        QCOMPARE(facts->toolTip(), message);
        QCOMPARE(facts->accessibleDescription(), message);
    }
    // d.mp3 can be read, so the reason given for c.mp3 must be gone from the tool tip again.
    QTest::keyClick(files, Qt::Key_Down);
    QCOMPARE(window.Boxes(), NoTagBoxes());
    QVERIFY(facts->toolTip().isEmpty());
    QCOMPARE(catcher.Texts(), QStringList());
}

void MainFormTest::fileDeletedAfterListing_data()
{
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<QString>("reason");
    QTest::newRow("nothing") << "nothing" << kNoSuchFile;
    QTest::newRow("a folder") << "folder" << kNotAFile;
    // A pipe is no file: there is no tag to read from it.
    QTest::newRow("a named pipe") << "pipe" << kNotAFile;
}

void MainFormTest::fileDeletedAfterListing()
{
    QFETCH(QString, replacement);
    QFETCH(QString, reason);
    WriteFile(folder_.PathOf("gone.mp3"), FullTag() + Audio());
    WindowDriver window(folder_.Path());
    // The window has listed its folder by now, so the name can still be clicked though the file is
    // gone.
    QVERIFY(QFile::remove(folder_.PathOf("gone.mp3")));
    // The name exists again in two of the rows, but not as a file. Opening a named pipe for
    // reading normally waits until some program writes to it, so a window that opened it without
    // looking at its kind first would hang here.
    if (replacement == "folder")
        QVERIFY(QDir(folder_.Path()).mkdir(QStringLiteral("gone.mp3")));
    else if (replacement == "pipe")
        QCOMPARE(mkfifo(QFile::encodeName(folder_.PathOf("gone.mp3")).constData(), 0600), 0);

    MessageBoxCatcher catcher(MessageBoxCatcher::Answer::ClickOk);
    window.ClickFile("gone.mp3");
    // The first line is the same in all three rows; only the reason tells a missing file from
    // something that is not a file.
    QCOMPARE(catcher.Texts(), QStringList{"The file does not exist: " + folder_.PathOf("gone.mp3") + "\n" + reason});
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
    // Gives seven boxes of which only the track, at index 3, is filled. It serves for what is
    // typed as well as for what is read back.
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
    // Nothing to write: no tag, which must hold a frame.
    QTest::newRow("all boxes empty") << Audio() << none << QByteArray() << none;
    // With every box emptied and no other frame in the old tag nothing is left to hold, so the tag
    // goes altogether and the file is the audio alone.
    QTest::newRow("old tag replaced, version 4, boxes emptied")
        << TagOf(4, FrameV24("TIT2", TextData("Old"))) + Audio() << none << QByteArray() << none;
    // 250 typed characters, the most a box takes, come back whole.
    const QString longest(250, QLatin1Char('w'));
    // The track box is left empty because 250 letters are no track number; the expected tag
    // therefore has no TRCK frame.
    QTest::newRow("250 characters in every box")
        << Audio() << QStringList{longest, longest, longest, "", longest, longest, longest}
        << TagOf(3, TextFrame("TIT2", qPrintable(longest)) + TextFrame("TPE1", qPrintable(longest)) +
                      TextFrame("TALB", qPrintable(longest)) + TextFrame("TYER", qPrintable(longest)) +
                      TextFrame("TCON", qPrintable(longest)) +
                      Frame("COMM", QByteArray("\0eng\0", 5) + longest.toLatin1()))
        << QStringList{longest, longest, longest, "", longest, longest, longest};
    // No box is touched, yet the tag is written anew: the genre loses its "(17)", the comment on
    // show moves in front, and the machine comment follows with its bytes unchanged.
    QTest::newRow("what the boxes show, then the old tag's other frames")
        << FullTag() + Audio() << QStringList(7, kKeep)
        << TagOf(3, TextFrame("TIT2", "Morning Song") + TextFrame("TPE1", "The Lumbrels") +
                      TextFrame("TALB", "First Light") + TextFrame("TRCK", "3/12") + TextFrame("TYER", "2004") +
                      TextFrame("TCON", "Rock") + Frame("COMM", QByteArray("\0eng\0Comment text", 17)) +
                      Frame("COMM", QByteArray("\0engiTunNORM\0 0000", 19)))
        << QStringList{"Morning Song", "The Lumbrels", "First Light", "3/12", "2004", "Rock", "Comment text"};
    // Frames that no box shows. A save has to carry them over byte for byte, and in their old
    // order, behind the frames written from the boxes.
    const QByteArray cover = Frame("APIC", QByteArray("\0image/jpeg\0\3\0\xFF\xD8\xFF\xE0", 17));
    const QByteArray lyrics = Frame("USLT", QByteArray("\0eng\0La la la", 13));
    QTest::newRow("the year changed: the cover and lyrics stay")
        << TagOf(3, TextFrame("TRCK", "3/12") + TextFrame("TYER", "2004") + cover + lyrics) + Audio()
        << [&] {
               // Only the year, at index 4, is typed; the other six boxes stay untouched. The
               // lambda is called on the spot to build the list inside the row.
               QStringList boxes(7, kKeep);
               boxes[4] = "2005";
               return boxes;
           }()
        << TagOf(3, TextFrame("TRCK", "3/12") + TextFrame("TYER", "2005") + cover + lyrics)
        << QStringList{"", "", "", "3/12", "2005", "", ""};
    // "5" typed over "3/12" is stored as "5/12": the total 12 comes from the old frame. In an
    // untagged file a number typed alone stays alone, as the table below shows.
    QTest::newRow("a track typed alone keeps the file's total")
        << TagOf(3, TextFrame("TRCK", "3/12")) + Audio() << track("5") << TagOf(3, TextFrame("TRCK", "5/12"))
        << track("5/12");
    // The accented letter is stored as the single Latin-1 byte E9, not as the two bytes that UTF-8
    // would take.
    QTest::newRow("Latin-1 characters") << Audio() << QStringList{QStringLiteral(u"Café"), "", "", "", "", "", ""}
                                        << TagOf(3, TextFrame("TIT2", "Caf\xE9"))
                                        << QStringList{QStringLiteral(u"Café"), "", "", "", "", "", ""};

    // The rules for a typed track: a number from 1 to 255, decimal or hexadecimal after "$" or
    // "0x", so "$1A" is 16 + 10 = 26 and "$100" is 256, too large. Zeros in front do not make it
    // octal. Blanks are allowed before the number but not after it. A total of 0 is dropped, "7/0"
    // giving "7", and a track of 0 drops the whole, "0/9" giving nothing.
    const struct {
        const char* typed;
        const char* stored;  // the track frame's text; empty for no frame
    } tracks[] = {{"7", "7"},     {"1", "1"},       {"255", "255"}, {" 12", "12"}, {"$1A", "26"}, {"0x1A", "26"},
                  {"007", "7"},   {"", ""},         {"0", ""},      {"-3", ""},    {"word", ""},  {"12 ", ""},
                  {"3/12", "3/12"}, {"7/9", "7/9"}, {"7/0", "7"}, {"0/9", ""}, {"256", ""},      {"300", ""},    {"$100", ""},  {"99999999999", ""}};
    for (const auto& row : tracks) {
        // The file has no tag before and the other boxes are empty, so a track that is refused
        // leaves nothing to write and no tag is expected. The box then shows the stored form, not
        // what was typed: "007" comes back as "7".
        const QByteArray stored(row.stored);
        QTest::newRow(qPrintable(QStringLiteral("track '%1'").arg(row.typed)))
            << Audio() << track(row.typed) << (stored.isEmpty() ? QByteArray() : TagOf(3, TextFrame("TRCK", row.stored)))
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
    // The names of the seven edit boxes follow those of the three facts in kBoxNames, hence the 3.
    // Typing comes after the click, because choosing the file fills the boxes.
    for (int i = 0; i < 7; ++i) {
        if (typed[i] != kKeep)
            window.Type(kBoxNames[3 + i], typed[i]);
    }
    window.ClickButton("SaveButton");

    QCOMPARE(catcher.Texts(), QStringList());
    // The whole file is compared, which also proves that the audio follows the new tag at once,
    // with no padding between them and no byte of the old tag left.
    QCOMPARE(ReadFile(folder_.PathOf("song.mp3")), tag + Audio());
    QCOMPARE(window.Boxes(), tag.isEmpty() ? NoTagBoxes() : TagBoxes(tag.size(), fields));
    // Hidden names are listed too, so a temporary file that the save forgot to remove would be
    // found.
    QCOMPARE(FolderNames(), std::vector<std::string>{"song.mp3"});  // nothing left beside it
}

void MainFormTest::saveWithoutAnEditKeepsAllSeven_data()
{
    QTest::addColumn<QByteArray>("tag");
    QTest::addColumn<QStringList>("fields");
    QTest::newRow("version 3 in UTF-16") << Utf16Tag() << kUtf16Fields;
    QTest::newRow("version 4") << Version4Tag() << kVersion4Fields;
    QTest::newRow("version 2") << Version2Tag() << kVersion2Fields;
    // The fields are the ones FullTag shows, so the machine comment must not take the place of the
    // real one when the file is saved and read again.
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
    // Skips the three facts, which differ with the tag's version. This check comes first because
    // the save writes what the boxes show: a field misread here would be written back wrong.
    QCOMPARE(window.Boxes().mid(3), fields);
    SaveAndVerify(window, catcher, folder_.PathOf("song.mp3"), fields);
}

void MainFormTest::longPathWrapsInItsMessage()
{
    // A path of about 1,200 characters, far wider than any screen.
    QString folder = folder_.Path();
    // Five levels of 231 characters, the slash included, add 1,155 to the path. Each name stays
    // below the 255 bytes that Linux file systems commonly allow. QDir::mkdir makes one level at a
    // time, so the folders are made from the outside in.
    for (int level = 0; level < 5; ++level) {
        folder += QStringLiteral("/") + QString(230, QLatin1Char(static_cast<char>('a' + level)));
        QVERIFY(QDir().mkdir(folder));
    }
    WriteFile(folder + QStringLiteral("/short.mp3"), QByteArray("ID3", 3));
    WindowDriver window(folder);
    QVERIFY(QFile::remove(folder + QStringLiteral("/short.mp3")));  // a box says it is gone

    // Filled while the message box is open and checked after it has closed, when its widgets can
    // no longer be asked.
    QRect box, label, screen;
    int lineHeight = 0;
    QObject watcher;
    QTimer poll;
    // The click does not return while the modal box is open, so the box can be measured only from
    // within its event loop, which a timer reaches. No MessageBoxCatcher is used here, as the box
    // has to stay open until it is measured.
    connect(&poll, &QTimer::timeout, &watcher, [&] {
        auto* shown = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // The timer may fire before the box is up; that round is passed over and the next one
        // comes 10 milliseconds later.
        if (shown == nullptr || !shown->isVisible())
            return;
        const auto* text = shown->findChild<QWidget*>(QStringLiteral("MessageText"));
        QVERIFY(text != nullptr && text->isVisible());
        box = shown->geometry();
        // The label's place is first taken relative to the box and then moved by the box's corner,
        // since geometry() gives the box in screen coordinates. Without that step the two
        // rectangles could not be compared.
        label = QRect(text->mapTo(shown, QPoint(0, 0)), text->size());
        label.translate(shown->geometry().topLeft());
        screen = shown->screen()->availableGeometry();
        lineHeight = text->fontMetrics().lineSpacing();
        // The height that the text needs at the label's present width must fit into the label, or
        // its last lines would be cut off.
        QVERIFY(text->heightForWidth(text->width()) <= text->height());  // every line in the label
        // Closes the box, which lets the waiting click return. It has to come after the measuring.
        shown->done(QMessageBox::Ok);
    });
    poll.start(10);
    window.ClickFile("short.mp3");
    poll.stop();

    // Shows that a box was measured at all. Without one the rectangles would still be empty, and
    // the comparison of widths, 0 <= 0, would pass.
    QVERIFY(lineHeight > 0);
    // On a screen as narrow as this one the box is as wide as the screen.
    QVERIFY2(box.width() <= screen.width(), "the message box is wider than the screen");
    // Both rectangles are in screen coordinates here, so this finds text that sticks out on any
    // side.
    QVERIFY2(box.contains(label), "the text runs off the message box");
    // The path and the reason make two lines by themselves, so a third can come only from
    // wrapping.
    QVERIFY2(label.height() >= 3 * lineHeight, "the long path is not wrapped");
}

// The path on the first line, the reason on the next, however short both
// are.
void MainFormTest::theReasonStandsOnALineOfItsOwn()
{
    WriteFile(folder_.PathOf("gone.mp3"), QByteArray("ID3", 3));
    WindowDriver window(folder_.Path());
    QVERIFY(QFile::remove(folder_.PathOf("gone.mp3")));
    MessageBoxCatcher catcher;
    window.ClickFile("gone.mp3");
    // Must come before the access to the first box, which would not exist if no message came.
    QCOMPARE(catcher.Boxes().size(), std::size_t{1});
    // Counts the lines as shown, so the folder's path has to be short enough to stay on one line;
    // longPathWrapsInItsMessage covers the other case.
    QCOMPARE(catcher.Boxes()[0].textLines, 2);
}

void MainFormTest::saveOnFileDeletedAfterListing()
{
    WriteFile(folder_.PathOf("gone.mp3"), FullTag() + Audio());
    WindowDriver window(folder_.Path());
    MessageBoxCatcher catcher;
    window.ClickFile("gone.mp3");
    // Makes sure that the tag was read before the file is deleted, so that the later check can
    // tell kept fields from fields never loaded.
    QCOMPARE(window.Boxes()[3], QStringLiteral("Morning Song"));
    QVERIFY(QFile::remove(folder_.PathOf("gone.mp3")));
    window.Type("TitleEdit", QStringLiteral("New title"));
    window.ClickButton("SaveButton");

    QCOMPARE(catcher.Texts(), QStringList{"Can not save tag to the file: " + folder_.PathOf("gone.mp3") + "\n" + kNoSuchFile});
    VerifyBoxes(catcher);
    // The edits stay; the tag information tells that the file is gone.
    QStringList kept = QStringList{"?", "", "Can not read"} + kFullFields;
    // Only the title was typed; the other six are still what was read from the file before it
    // went.
    kept[3] = QStringLiteral("New title");
    QCOMPARE(window.Boxes(), kept);
    // The failed save also looks at the file again: the reason on the fact is the same as in the
    // message.
    QVERIFY(window.Box("TagExistsValue")->toolTip().endsWith(kNoSuchFile));
    QCOMPARE(FolderNames(), std::vector<std::string>{});  // Save makes no new file
}

void MainFormTest::noFileSelected()
{
    // A tagged file is in the list but never clicked. The last check shows that neither button
    // fell back on it.
    WriteFile(folder_.PathOf("song.mp3"), FullTag() + Audio());
    WindowDriver window(folder_.Path());
    MessageBoxCatcher catcher;

    window.Type("TitleEdit", QStringLiteral("Typed"));
    window.ClickButton("SaveButton");
    // With no file chosen there is no path to name, so the first line ends in the colon and its
    // blank.
    QCOMPARE(catcher.Texts(), QStringList{"Can not save tag to the file: \n" + kNoFileChosen});
    QStringList kept = EmptyBoxes();
    kept[3] = QStringLiteral("Typed");
    QCOMPARE(window.Boxes(), kept);

    window.Type("ArtistEdit", QStringLiteral("Kept"));
    window.ClickButton("RemoveButton");
    // The catcher keeps the texts of all boxes since it was made, so the message of the save is
    // still the first of the two.
    QCOMPARE(catcher.Texts(), (QStringList{"Can not save tag to the file: \n" + kNoFileChosen,
                                           "Can not remove tag from the file: \n" + kNoFileChosen}));
    kept[4] = QStringLiteral("Kept");
    QCOMPARE(window.Boxes(), kept);

    VerifyBoxes(catcher);
    QCOMPARE(ReadFile(folder_.PathOf("song.mp3")), FullTag() + Audio());
}

void MainFormTest::removeTaggedFile_data()
{
    // An int rather than the enum, so that -1 can stand for an answer that is no key but a named
    // button.
    QTest::addColumn<int>("answer");  // MessageBoxCatcher::Answer, or -1: a click on Remove
    QTest::addColumn<bool>("removed");
    QTest::newRow("Remove") << -1 << true;
    QTest::newRow("Enter, for Cancel") << int(MessageBoxCatcher::Answer::Enter) << false;
    QTest::newRow("Escape") << int(MessageBoxCatcher::Answer::Escape) << false;
}

// Remove asks first, Cancel the default; once removed, the file shows as
// read back.
void MainFormTest::removeTaggedFile()
{
    QFETCH(int, answer);
    QFETCH(bool, removed);
    WriteFile(folder_.PathOf("a.mp3"), FullTag() + Audio());
    WindowDriver window(folder_.Path());
    // -1 is not a value of Answer, so it is never cast: Enter is given in its place, and the next
    // statement has questions answered by the button "Remove".
    MessageBoxCatcher catcher(answer < 0 ? MessageBoxCatcher::Answer::Enter : MessageBoxCatcher::Answer(answer));
    if (answer < 0)
        catcher.AnswerQuestionsWith(QStringLiteral("Remove"));
    window.ClickFile("a.mp3");
    QCOMPARE(window.Boxes()[0], QStringLiteral("Yes"));
    // Taken before the question, to show that Cancel leaves all ten boxes as they were.
    const QStringList before = window.Boxes();

    window.ClickButton("RemoveButton");
    QCOMPARE(catcher.Texts(), QStringList{RemoveQuestion(folder_.PathOf("a.mp3"))});
    VerifyQuestionBox(catcher.Boxes()[0], {"Remove", "Cancel"}, "Cancel", "Cancel");
    QCOMPARE(window.Boxes(), removed ? NoTagBoxes() : before);
    // Once the tag is removed, the file begins with the audio itself, with no empty tag or gap
    // left in front.
    QCOMPARE(ReadFile(folder_.PathOf("a.mp3")), removed ? Audio() : FullTag() + Audio());
}

void MainFormTest::removeUntaggedFile()
{
    WriteFile(folder_.PathOf("plain.mp3"), Audio());
    WindowDriver window(folder_.Path());
    MessageBoxCatcher catcher(MessageBoxCatcher::Answer::Escape);
    window.ClickFile("plain.mp3");
    // An edit is waiting when Remove is clicked; the refusal must neither clear it nor write it to
    // the file.
    window.Type("TitleEdit", QStringLiteral("Typed"));
    window.ClickButton("RemoveButton");

    // Nothing to ask: the message comes at once.
    QCOMPARE(catcher.Texts(),
             QStringList{"Can not remove tag from the file: " + folder_.PathOf("plain.mp3") + "\nThe file has no tag."});
    VerifyBoxes(catcher);
    QStringList unchanged = NoTagBoxes();
    unchanged[3] = QStringLiteral("Typed");
    QCOMPARE(window.Boxes(), unchanged);
    QCOMPARE(ReadFile(folder_.PathOf("plain.mp3")), Audio());
}

// Seven ways of leaving times four answers make 28 rows. The empty answer stands for a file left
// without an edit, and its row is named "no edit".
void MainFormTest::leavingEditsAsks_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("answer");  // empty: nothing edited, nothing asked
    for (const char* how : {"another file", "a subfolder", "the parent folder", "the root volume", "Close",
                            "Escape", "the title bar"}) {
        for (const char* answer : {"Save", "Discard", "Cancel", ""})
            QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(how, *answer ? answer : "no edit")))
                << QString::fromLatin1(how) << QString::fromLatin1(answer);
    }
}

// Edits that were not saved never go without a word: leaving the file in
// any way asks, naming it; Save saves and goes on, Discard goes on, Cancel
// stays with the edits and the file chosen.
void MainFormTest::leavingEditsAsks()
{
    QFETCH(QString, how);
    QFETCH(QString, answer);
    WriteFile(folder_.PathOf("song.mp3"), FullTag() + Audio());
    WriteFile(folder_.PathOf("zzz.mp3"), Audio());
    QVERIFY(QDir(folder_.Path()).mkdir(QStringLiteral("sub")));
    WindowDriver window(folder_.Path());
    MessageBoxCatcher catcher;
    catcher.AnswerQuestionsWith(answer);
    window.ClickFile("song.mp3");
    if (!answer.isEmpty())
        window.Type("TitleEdit", QStringLiteral("Unsaved"));
    // Taken after the typing, so for Cancel it holds the edited title that must still be there at
    // the end.
    const QStringList shown = window.Boxes();

    QListWidget* folders = window.List("FolderList");
    // Kept as text and not as a list item, so the comparison still holds if the list is filled
    // anew in between.
    const QString folderBefore = folders->currentItem()->text();
    auto* drives = qobject_cast<QComboBox*>(window.Control("DriveList"));
    const QString driveBefore = drives->currentText();
    if (how == "another file") {
        window.ClickFile("zzz.mp3");
    } else if (how == "a subfolder") {
        window.DoubleClickFolder("sub");
    } else if (how == "the parent folder") {
        folders->setFocus();
        // The parent is the row just above the open folder. Moving to it is not yet leaving;
        // Return opens it. After Cancel the current row must therefore be set back to the open
        // folder.
        folders->setCurrentRow(folders->currentRow() - 1);
        QTest::keyClick(folders, Qt::Key_Return);
    } else if (how == "the root volume") {
        QCOMPARE(drives->itemText(0), QStringLiteral("/"));
        // The drive is chosen with the mouse in the opened list, as a user does it.
        // QComboBox::setCurrentIndex would not do the same: it does not emit the activated signal.
        drives->showPopup();
        QAbstractItemView* view = drives->view();
        // A click sent before the list is on the screen could miss it.
        QVERIFY(QTest::qWaitForWindowExposed(view->window()));
        // The rectangle is in the coordinates of the view's viewport, so the click has to go to
        // the viewport and not to the view.
        const QRect first = view->visualRect(view->model()->index(0, 0));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, first.center());
    } else if (how == "Close") {
        window.ClickButton("CloseButton");
    } else if (how == "Escape") {
        // The key goes to the box being edited, where a user's cursor would be, and has to close
        // the window from there.
        QTest::keyClick(window.Box("TitleEdit"), Qt::Key_Escape);
    } else {
        window.Form().close();  // what the title bar's close box does
    }

    if (answer.isEmpty()) {
        QCOMPARE(catcher.Texts(), QStringList());
    } else {
        QCOMPARE(catcher.Texts(), QStringList{"Save the changes to the file: " + folder_.PathOf("song.mp3") +
                                              "\nThe boxes hold edits that were not saved; they are lost unless saved."});
        VerifyQuestionBox(catcher.Boxes()[0], {"Save", "Discard", "Cancel"}, "Save", "Cancel");
    }
    // Read by a tag object of its own, so the check rests on the file and not on what the window
    // shows. Only Save may have changed the title; Discard, Cancel and no edit leave the old one.
    TID3v2 file;
    QVERIFY(file.ReadTag(QFile::encodeName(folder_.PathOf("song.mp3")).toStdString()));
    QCOMPARE(QString::fromStdString(file.Title()), answer == "Save" ? QStringLiteral("Unsaved") : QStringLiteral("Morning Song"));

    const bool stayed = answer == "Cancel";
    // The window stays open after Cancel, whatever the way, and otherwise after the four ways that
    // only change the file or folder. The pattern picks out the three that close it, by their row
    // names.
    QCOMPARE(window.Form().isVisible(), stayed || !how.contains(QRegularExpression("Close|Escape|title bar")));
    if (stayed) {
        QCOMPARE(window.Boxes(), shown);
        QCOMPARE(window.List("FileList")->selectedItems().size(), qsizetype(1));
        QCOMPARE(window.List("FileList")->selectedItems()[0]->text(), QStringLiteral("song.mp3"));
        QCOMPARE(folders->currentItem()->text(), folderBefore);
        QCOMPARE(drives->currentText(), driveBefore);
    } else if (how == "another file") {
        // zzz.mp3 has no tag, so the boxes show that and nothing of the file just left.
        QCOMPARE(window.Boxes(), NoTagBoxes());
    } else if (window.Form().isVisible()) {
        // The folder was changed: another one is current, and no file is chosen in it yet. When
        // the window has closed there is nothing more to check.
        QVERIFY(folders->currentItem()->text() != folderBefore);
        QCOMPARE(window.Boxes(), EmptyBoxes());
    }
}

// A save asked for on leaving that fails keeps the user on the file, with
// its message and reason.
void MainFormTest::leavingEditsWhoseSaveFailsStays()
{
    WriteFile(folder_.PathOf("song.mp3"), FullTag() + Audio());
    WriteFile(folder_.PathOf("zzz.mp3"), Audio());
    WindowDriver window(folder_.Path());
    MessageBoxCatcher catcher;
    catcher.AnswerQuestionsWith(QStringLiteral("Save"));
    window.ClickFile("song.mp3");
    window.Type("TitleEdit", QStringLiteral("Unsaved"));
    // Locked only after the file was chosen and edited, since an exclusive lock keeps the window
    // from reading it too. The lock holds until the test ends, so both attempts to leave meet it.
    const FileLock lock(folder_.PathOf("song.mp3"));
    QVERIFY(lock.Held());
    window.ClickFile("zzz.mp3");
    window.Form().close();

    // Two attempts, each with a question and then a failure: the questions are at 0 and 2, the
    // failures at 1 and 3.
    QCOMPARE(catcher.Texts().size(), qsizetype(4));
    QCOMPARE(catcher.Texts()[1], "Can not save tag to the file: " + folder_.PathOf("song.mp3") + "\n" + kLocked);
    QCOMPARE(catcher.Texts()[3], catcher.Texts()[1]);
    QVERIFY(window.Form().isVisible());
    QCOMPARE(window.List("FileList")->selectedItems()[0]->text(), QStringLiteral("song.mp3"));
    QCOMPARE(window.Boxes()[3], QStringLiteral("Unsaved"));
    QCOMPARE(ReadFile(folder_.PathOf("song.mp3")), FullTag() + Audio());
}

void MainFormTest::clickingSelectedFileAgainKeepsTyping()
{
    WriteFile(folder_.PathOf("a.mp3"), FullTag() + Audio());
    WriteFile(folder_.PathOf("b.mp3"), Audio());
    WindowDriver window(folder_.Path());
    MessageBoxCatcher catcher;
    // Should the second click on a.mp3 wrongly count as leaving, this answer would throw the typed
    // title away, and the check below would notice.
    catcher.AnswerQuestionsWith(QStringLiteral("Discard"));
    window.ClickFile("a.mp3");
    window.Type("TitleEdit", QStringLiteral("Typed since"));
    // The file is already chosen, so this click must neither ask nor read the tag again.
    window.ClickFile("a.mp3");
    QCOMPARE(window.Box("TitleEdit")->text(), QStringLiteral("Typed since"));
    QCOMPARE(window.Box("ArtistEdit")->text(), QStringLiteral("The Lumbrels"));

    QCOMPARE(catcher.Texts(), QStringList());
    // This does leave the file, so the question comes and Discard drops the edit. Going back then
    // reads the tag anew from the file, with its old title.
    window.ClickFile("b.mp3");
    window.ClickFile("a.mp3");
    QCOMPARE(window.Box("TitleEdit")->text(), QStringLiteral("Morning Song"));
    // The way back from b.mp3 asks nothing, as nothing was typed there.
    QCOMPARE(catcher.Texts().size(), qsizetype(1));  // asked once, on leaving a.mp3
}

void MainFormTest::nameThatIsNotUtf8()
{
    const std::string folder = QFile::encodeName(folder_.Path()).toStdString();
    // The single byte E9 is not valid UTF-8, so the name is built from bytes; a QString turned
    // into a file name would give other bytes. The file must be there before the window lists the
    // folder.
    const ByteNamedFile file(folder + "/caf\xE9.mp3", FullTag() + Audio());
    // The byte is shown as the Latin-1 letter it stands for. This text is only for display: turned
    // back into UTF-8 it would name a different file.
    const QString shown = QStringLiteral(u"café.mp3");
    const QString shownPath = folder_.Path() + QLatin1Char('/') + shown;

    WindowDriver window(folder_.Path());
    MessageBoxCatcher catcher;
    catcher.AnswerQuestionsWith(QStringLiteral("Remove"));
    QCOMPARE(window.Files(), QStringList{shown});
    window.ClickFile(shown);
    QCOMPARE(window.Boxes()[3], QStringLiteral("Morning Song"));

    window.Type("TitleEdit", QStringLiteral("Renamed"));
    window.ClickButton("SaveButton");
    // The title read back proves that the save found its way from the name on show to the file's
    // real bytes.
    QCOMPARE(window.Boxes()[3], QStringLiteral("Renamed"));
    QCOMPARE(window.Boxes()[4], QStringLiteral("The Lumbrels"));

    window.ClickButton("RemoveButton");
    QCOMPARE(catcher.Texts(), QStringList{RemoveQuestion(shownPath)});
    // Read by the byte name: the file itself was changed, not one newly made under the name on
    // show.
    QCOMPARE(ReadFile(file.Path()), Audio());

    window.ClickButton("RemoveButton");  // no tag left
    // The second click asks no question, because no tag is left to remove; its message joins the
    // earlier question in the list.
    QCOMPARE(catcher.Texts(), (QStringList{RemoveQuestion(shownPath),
                                           "Can not remove tag from the file: " + shownPath + "\nThe file has no tag."}));
    VerifyFileMessageBox(catcher.Boxes()[1]);
}

// Makes the application object that widgets need and runs the tests. The .moc file is included at
// the end because the class with Q_OBJECT is declared in a .cpp file, so its generated code must
// be compiled after the declaration.
QTEST_MAIN(MainFormTest)
#include "MainFormTest.moc"
