// The window and texts of every script: tags in UTF-16 and UTF-8 show their
// texts exactly and keep them through a Save, any character typed or pasted
// is saved, a text longer than the typing limit shows whole, and the
// browsing lists sort and show names as the user reads them.
#include "Fixtures.h"
#include "MessageBoxCatcher.h"
#include "SaveCheck.h"
#include "TagFixtures.h"
#include "TestFolder.h"
#include "WindowDriver.h"

#include "tag/ID3v2.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHelpEvent>
#include <QLocale>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>

#include <memory>
#include <optional>
#include <string>

using namespace std::string_literals;

namespace {

using fixtures::FrameV24;
using fixtures::Utf16LE;
using fixtures::Utf8;

// The size is taken from the string, not from a terminator, so the zero bytes inside tags and
// UTF-16 texts survive the conversion.
QByteArray AsQt(const std::string& bytes)
{
    return QByteArray::fromStdString(bytes);
}

// A version-3 text frame in UTF-16 with its byte-order mark, as mutagen and
// most players write texts beyond Latin-1.
std::string Utf16Frame(const char* id, std::u16string_view text)
{
    // The leading byte 1 is the ID3v2 encoding mark for UTF-16 with a byte-order mark. The s
    // suffix makes it a std::string, so that + joins the bytes.
    return fixtures::Frame(id, "\x01"s + Utf16LE(text));
}

// The version-4 counterpart of Utf16Frame: encoding byte 3 says UTF-8, which needs no byte-order
// mark, and the frame is built by FrameV24, since version 2.4 writes frame sizes differently from
// 2.3.
std::string Utf8FrameV24(const char* id, std::u16string_view text)
{
    return FrameV24(id, "\x03"s + Utf8(text));
}

QByteArray CyrillicUtf16Tag()
{
    // A COMM frame holds encoding, three-letter language, description, terminator and text; here
    // the description is empty and its UTF-16 terminator takes two zero bytes. The literal is
    // split because a hex escape swallows every hex digit after it: "\x01eng" would begin with the
    // single byte 0x1E and lose the "e".
    const std::string comment = "\x01" "eng"s + Utf16LE(u"") + std::string(2, '\0') + Utf16LE(u"Нормально");
    // Version 2.3 keeps the year in TYER, where the 2.4 tag below uses TDRC.
    return AsQt(fixtures::TagOf(3, Utf16Frame("TIT2", u"Группа крови") + Utf16Frame("TPE1", u"Кино") +
                                     Utf16Frame("TALB", u"Łódź — Żółć") + Utf16Frame("TRCK", u"3/12") +
                                     Utf16Frame("TYER", u"1988") + Utf16Frame("TCON", u"Rock") +
                                     fixtures::Frame("COMM", comment)));
}

QByteArray JapaneseUtf8Tag()
{
    // In UTF-8 the empty description ends with one zero byte, not two. It is added as a
    // std::string because a zero inside a plain literal would end the text there.
    const std::string comment = "\x03" "eng"s + std::string(1, '\0') + Utf8(u"名曲です");
    // TDRC holds a full date, 1991-02-06, while the expected field is the year alone, 1991.
    return AsQt(fixtures::TagOf(4, Utf8FrameV24("TIT2", u"ラブ・ストーリーは突然に") + Utf8FrameV24("TPE1", u"小田和正") +
                                     Utf8FrameV24("TALB", u"東京") + Utf8FrameV24("TRCK", u"1") +
                                     Utf8FrameV24("TDRC", u"1991-02-06") + Utf8FrameV24("TCON", u"Pop") +
                                     FrameV24("COMM", comment)));
}

// The tags of other scripts and the seven fields they show.
void OtherScripts()
{
    // Both tests that call this rely on the order of the fields: title, artist, album, track,
    // year, genre, comment. Index 4 is therefore the year; a change of order must be followed
    // wherever a field is picked by number.
    QTest::addColumn<QByteArray>("tag");
    QTest::addColumn<QString>("version");
    QTest::addColumn<QStringList>("fields");
    QTest::newRow("v2.3 UTF-16 Cyrillic and Polish")
        << CyrillicUtf16Tag() << "2.3"
        << QStringList{QStringLiteral(u"Группа крови"), QStringLiteral(u"Кино"), QStringLiteral(u"Łódź — Żółć"), "3/12",
                       "1988", "Rock", QStringLiteral(u"Нормально")};
    QTest::newRow("v2.4 UTF-8 Japanese")
        << JapaneseUtf8Tag() << "2.4"
        << QStringList{QStringLiteral(u"ラブ・ストーリーは突然に"), QStringLiteral(u"小田和正"), QStringLiteral(u"東京"), "1",
                       "1991", "Pop", QStringLiteral(u"名曲です")};
}

}  // namespace

// Qt Test calls init before and cleanup after each test function, and again for each data row, so
// no row sees files left by another. A slot ending in _data fills the table for the slot of the
// same name without the ending.
class MainFormTextsTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void otherScriptsShowExactly_data();
    void otherScriptsShowExactly();
    void changingTheYearKeepsTheOtherSix_data();
    void changingTheYearKeepsTheOtherSix();
    void typedAndPastedTextsAreSaved_data();
    void typedAndPastedTextsAreSaved();
    void longTextShowsWholeFromItsStartAndSurvivesSave_data();
    void longTextShowsWholeFromItsStartAndSurvivesSave();
    void textsLongerThanABoxHoldsAreSavedWhole();
    void escapeWithTheDriveDropDownOpenClosesOnlyIt();
    void namesWithAccentsSortBesideTheirLetters();
    void nameCutByTheListShowsAsToolTip();

private:

    TestFolder folder_;
};

void MainFormTextsTest::init()
{
    // A failure here makes Qt Test skip the test function itself, so no test runs on a folder that
    // could not be renewed.
    QVERIFY(folder_.Renew());
}

void MainFormTextsTest::cleanup()
{
    folder_.Remove();
}

void MainFormTextsTest::otherScriptsShowExactly_data()
{
    OtherScripts();
}

void MainFormTextsTest::otherScriptsShowExactly()
{
    QFETCH(QByteArray, tag);
    QFETCH(QString, version);
    QFETCH(QStringList, fields);
    // The file is written before the window is built on the folder, so that it is there to be
    // listed and clicked.
    WriteFile(folder_.PathOf("song.mp3"), tag + Audio());
    WindowDriver window(folder_.Path());
    MessageBoxCatcher catcher;
    window.ClickFile("song.mp3");
    QCOMPARE(catcher.Texts(), QStringList());
    // The ten boxes are three about the tag (present, version, size) and then the seven fields.
    // The size expected is that of the whole tag, without the audio after it.
    QCOMPARE(window.Boxes(), (QStringList{"Yes", version, QString::number(tag.size()) + " bytes"} + fields));
}

void MainFormTextsTest::changingTheYearKeepsTheOtherSix_data()
{
    OtherScripts();
}

void MainFormTextsTest::changingTheYearKeepsTheOtherSix()
{
    QFETCH(QByteArray, tag);
    QFETCH(QStringList, fields);
    WriteFile(folder_.PathOf("song.mp3"), tag + Audio());
    WindowDriver window(folder_.Path());
    MessageBoxCatcher catcher;
    window.ClickFile("song.mp3");
    window.Type("YearEdit", QStringLiteral("2001"));

    QStringList saved = fields;
    // Slot 4 is the year, the one field typed into; the other six must come back as the tag first
    // held them.
    saved[4] = QStringLiteral("2001");
    SaveAndVerify(window, catcher, folder_.PathOf("song.mp3"), saved);
}

void MainFormTextsTest::typedAndPastedTextsAreSaved_data()
{
    QTest::addColumn<int>("slot");  // of the seven fields
    QTest::addColumn<bool>("paste");
    QTest::addColumn<QString>("text");
    // Three texts, each typed and pasted, make six rows. The pointer from qPrintable lasts only to
    // the end of its statement, which is enough because newRow copies the name.
    for (const bool paste : {false, true}) {
        const char* how = paste ? "pasted" : "typed";
        QTest::newRow(qPrintable(QStringLiteral("%1 Polish title").arg(how))) << 0 << paste << QStringLiteral(u"Łódź");
        QTest::newRow(qPrintable(QStringLiteral("%1 Japanese comment").arg(how)))
            << 6 << paste << QStringLiteral(u"東京");
        // The note lies beyond the 16-bit range and takes two UTF-16 units, so this row also
        // covers a surrogate pair going through the box and the Save.
        QTest::newRow(qPrintable(QStringLiteral("%1 both in the artist").arg(how)))
            << 1 << paste << QStringLiteral(u"Łódź 東京 🎵");
    }
}

void MainFormTextsTest::typedAndPastedTextsAreSaved()
{
    QFETCH(int, slot);
    QFETCH(bool, paste);
    QFETCH(QString, text);
    WriteFile(folder_.PathOf("song.mp3"), Audio());
    WindowDriver window(folder_.Path());
    MessageBoxCatcher catcher;
    window.ClickFile("song.mp3");
    // The first three box names belong to the boxes about the tag, so the fields start at 3: slot
    // 0 is box 3, the title, and slot 6 is box 9, the comment.
    QLineEdit* edit = window.Box(kBoxNames[3 + slot]);
    edit->setFocus();
    if (paste) {
        QApplication::clipboard()->setText(text);
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    } else {
        TypeText(edit, text);
    }
    // Checked before the Save, so that a character lost on entry is told apart from one lost in
    // writing.
    QCOMPARE(edit->text(), text);
    window.ClickButton("SaveButton");
    QCOMPARE(catcher.Texts(), QStringList());

    // The file starts with no tag, so every field but the one entered must stay empty.
    QStringList fields(7, QString());
    fields[slot] = text;
    QCOMPARE(window.Boxes().mid(3), fields);
    COMPARE_MUTAGEN_FIELDS(folder_.PathOf("song.mp3"), fields);
}

void MainFormTextsTest::longTextShowsWholeFromItsStartAndSurvivesSave_data()
{
    QTest::addColumn<QByteArray>("frame");
    QTest::addColumn<QString>("title");

    // Each text begins and ends apart, so that a cut or a scroll shows.
    const auto text = [](int length, char16_t filler) {
        // "Start" and "End" take 8 characters and the filler the rest: a length of 321 gives 313
        // fillers. All lengths used are above the typing limit of 250.
        return QStringLiteral("Start") + QString(length - 8, QChar(filler)) + QStringLiteral("End");
    };
    // toStdString gives UTF-8, which has the same bytes as Latin-1 only because this text is pure
    // ASCII; a filler beyond ASCII would need another conversion.
    const QString latin1 = text(1000, u'a');
    QTest::newRow("1,000 Latin-1 characters")
        << AsQt(fixtures::TextFrame("TIT2", latin1.toStdString())) << latin1;
    const QString cut = text(321, u'b');
    QTest::newRow("321 Latin-1 characters") << AsQt(fixtures::TextFrame("TIT2", cut.toStdString())) << cut;
    const QString cyrillic = text(1000, u'Ж');
    QTest::newRow("1,000 characters in UTF-16")
        << AsQt(Utf16Frame("TIT2", cyrillic.toStdU16String())) << cyrillic;
}

void MainFormTextsTest::longTextShowsWholeFromItsStartAndSurvivesSave()
{
    QFETCH(QByteArray, frame);
    QFETCH(QString, title);
    WriteFile(folder_.PathOf("long.mp3"), AsQt(fixtures::TagOf(3, frame.toStdString())) + Audio());
    WriteFile(folder_.PathOf("short.mp3"), AsQt(fixtures::TagOf(3, fixtures::TextFrame("TIT2", "Short"))) + Audio());
    WindowDriver window(folder_.Path());
    MessageBoxCatcher catcher;
    // The unsaved typing further down raises a question when another file is clicked; this answer
    // lets the window move on without saving.
    catcher.AnswerQuestionsWith(QStringLiteral("Discard"));
    QLineEdit* edit = window.Box("TitleEdit");

    window.ClickFile("short.mp3");
    // The cursor is first moved to the end of the short text, so that finding it at 0 afterwards
    // shows that loading a file puts it there.
    edit->end(false);
    window.ClickFile("long.mp3");
    QCOMPARE(edit->text(), title);
    QCOMPARE(edit->cursorPosition(), 0);
    // The text's start is in view: the cursor stands at the box's left.
    QVERIFY(edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().left() < edit->width() / 4);

    // Saved with nothing edited: the text must still be whole in the box, and the cursor again at
    // its start.
    window.ClickButton("SaveButton");
    QCOMPARE(catcher.Texts(), QStringList());
    QCOMPARE(edit->text(), title);
    QCOMPARE(edit->cursorPosition(), 0);

    // The whole text may be edited, but typing makes it no longer; emptied,
    // the box takes typing up to the limit, as the box of a short text does.
    edit->setFocus();
    // The box is full at the length of the loaded text, so the "x" is refused. After one Backspace
    // there is room for a single character: of "xy" the "x" goes in and the "y" does not.
    edit->end(false);
    TypeText(edit, QStringLiteral("x"));
    QCOMPARE(edit->text(), title);
    QTest::keyClick(edit, Qt::Key_Backspace);
    TypeText(edit, QStringLiteral("xy"));
    QCOMPARE(edit->text(), title.chopped(1) + QLatin1Char('x'));
    // Cut down to the limit exactly, it takes no more typing.
    edit->setSelection(250, static_cast<int>(edit->text().size()) - 250);
    // The selection runs from position 250 to the end, 750 of 1,000 characters for instance, so
    // one Backspace leaves exactly 250. The "x" that replaced the last character goes with it,
    // which is why the rest equals the start of the title.
    QTest::keyClick(edit, Qt::Key_Backspace);
    TypeText(edit, QStringLiteral("x"));
    QCOMPARE(edit->text(), title.left(250));
    // Typing over the whole text is typing a new one: up to the limit.
    edit->selectAll();
    // One character more than the limit is typed, so the last must be dropped.
    TypeText(edit, QString(251, QLatin1Char('y')));
    QCOMPARE(edit->text(), QString(250, QLatin1Char('y')));
    window.Type("TitleEdit", QString(251, QLatin1Char('z')));
    QCOMPARE(edit->text(), QString(250, QLatin1Char('z')));
    // Back on a short title, the room given to the long one must not remain: 251 typed characters
    // again leave 250.
    window.ClickFile("short.mp3");
    window.Type("TitleEdit", QString(251, QLatin1Char('z')));
    QCOMPARE(edit->text(), QString(250, QLatin1Char('z')));
}

// A comment of 100,000 characters (podcast show notes) is more than a line
// edit holds: the box shows its start, up to the last whole character (an
// emoji, two UTF-16 units, straddles the box's end), and a Save of another
// field writes it back whole, as it does a 2,400-character artist.
void MainFormTextsTest::textsLongerThanABoxHoldsAreSavedWhole()
{
    const QString artist = QStringLiteral("Start") + QString(2390, u'\u00e9') + QStringLiteral("End");
    // 5 + 32,761 makes 32,766 units, one short of the 32,767 a QLineEdit holds by default. The
    // emoji after it needs two, so only its first half would fit. The whole comment is 32,766 + 2
    // + 67,228 + 4 = 100,000 units.
    const QString start = QStringLiteral("Notes") + QString(32761, u'\u0416');
    const QString notes = start + QStringLiteral("\U0001F399") + QString(67228, u'\u0416') + QStringLiteral("Tail");
    const std::string comment = "\x01" "eng"s + Utf16LE(u"") + std::string(2, '\0') + Utf16LE(notes.toStdU16String());
    WriteFile(folder_.PathOf("notes.mp3"),
              AsQt(fixtures::TagOf(3, fixtures::TextFrame("TIT2", "Old") + Utf16Frame("TPE1", artist.toStdU16String()) +
                                         fixtures::Frame("COMM", comment))) +
                  Audio());
    WindowDriver window(folder_.Path());
    MessageBoxCatcher catcher;
    window.ClickFile("notes.mp3");
    QCOMPARE(window.Box("ArtistEdit")->text(), artist);
    QLineEdit* commentEdit = window.Box("CommentEdit");
    // The one unit of room left is what the emoji cannot fit into; if the box's length changed,
    // the text would no longer straddle its end and this line would fail.
    QCOMPARE(commentEdit->maxLength(), start.size() + 1);
    QCOMPARE(commentEdit->text(), start);

    // Only the title is edited. The comment box holds just the start of the notes, so a Save that
    // took every field from its box would cut them.
    window.Type("TitleEdit", QStringLiteral("New"));
    window.ClickButton("SaveButton");
    QCOMPARE(catcher.Texts(), QStringList());
    // The tag is read back from the file, because the comment box could not show whether the rest
    // of the notes was kept.
    TID3v2 back;
    QVERIFY(back.ReadTag(folder_.PathOf("notes.mp3").toStdString()));
    QCOMPARE(QString::fromStdString(back.Artist()), artist);
    QCOMPARE(QString::fromStdString(back.Comment()), notes);
    COMPARE_MUTAGEN_FIELDS(folder_.PathOf("notes.mp3"),
                           (QStringList{QStringLiteral("New"), artist, {}, {}, {}, {}, notes}));
}

void MainFormTextsTest::escapeWithTheDriveDropDownOpenClosesOnlyIt()
{
    WindowDriver window(folder_.Path());
    auto* drives = qobject_cast<QComboBox*>(window.Control("DriveList"));
    // The spy tells whether Escape reached the Close button, which the window's visibility alone
    // would not show.
    QSignalSpy closeClicked(window.Form().findChild<QPushButton*>(QStringLiteral("CloseButton")),
                            &QPushButton::clicked);
    drives->setFocus();
    drives->showPopup();
    QAbstractItemView* view = drives->view();
    // The drop-down is a window of its own; the key is sent only once it is on screen.
    QVERIFY(QTest::qWaitForWindowExposed(view->window()));
    QTest::keyClick(view, Qt::Key_Escape);
    QVERIFY(!view->window()->isVisible());
    QVERIFY(window.Form().isVisible());
    QCOMPARE(closeClicked.count(), 0);

    // With the drop-down closed, Escape closes the window as ever.
    QTest::keyClick(drives, Qt::Key_Escape);
    QVERIFY(!window.Form().isVisible());
    QCOMPARE(closeClicked.count(), 1);
}

void MainFormTextsTest::namesWithAccentsSortBesideTheirLetters()
{
    const QLocale before;
    // The locale decides how names compare, so it is set before the window is built and put back
    // right after, which keeps it from the other tests. The order checked below thus rests on what
    // the window took from the locale while being built.
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    for (const char* name : {"Zoé", "Écho", "eau", "Été", "Fable", "école", "Eagle"}) {
        const QString shown = QString::fromUtf8(name);
        WriteFile(folder_.Path() + QLatin1Char('/') + shown + QStringLiteral(".mp3"), Audio());
        QVERIFY(QDir(folder_.Path()).mkdir(shown));
    }
    WindowDriver window(folder_.Path());
    QLocale::setDefault(before);

    // Sorting by character codes would give Eagle, Fable, Zoé, eau, Écho, Été, école: capitals
    // first and accented letters after z. Here case and accents count only after the letters
    // themselves.
    const QStringList order = {"Eagle", "eau", "Écho", "école", "Été", "Fable", "Zoé"};
    QStringList files;
    for (const QString& name : order)
        files << name + QStringLiteral(".mp3");
    QCOMPARE(window.Files(), files);
    QListWidget* folders = window.List("FolderList");
    QStringList subfolders;
    // The current row and those above it are not among the folders made here, so the comparison
    // starts just below it.
    for (int row = folders->currentRow() + 1; row < folders->count(); ++row)
        subfolders << folders->item(row)->text();
    QCOMPARE(subfolders, order);
}

void MainFormTextsTest::nameCutByTheListShowsAsToolTip()
{
    const QString longName = QStringLiteral("A name far wider than the file list can show, ") +
                             QStringLiteral(u"Łódź, 東京, ") + QString(60, QLatin1Char('x')) + QStringLiteral(".mp3");
    // "A name" sorts before "short", which puts the long name in row 0 and the short one in row 1,
    // as the calls below expect.
    WriteFile(folder_.Path() + QLatin1Char('/') + longName, Audio());
    WriteFile(folder_.PathOf("short.mp3"), Audio());
    WindowDriver window(folder_.Path());
    QListWidget* files = window.List("FileList");
    QCOMPARE(window.Files(), (QStringList{longName, "short.mp3"}));

    // A tool tip goes only after a while, so the row that shows none is asked
    // first.
    const auto toolTipAt = [&](int row) {
        // visualRect gives viewport coordinates, so the event goes to the viewport, with the same
        // point mapped to the screen as its global position. sendEvent returns only when the event
        // is handled, so the tool tip can be read at once, with no hovering or waiting.
        const QPoint at = files->visualRect(files->model()->index(row, 0)).center();
        QHelpEvent help(QEvent::ToolTip, at, files->viewport()->mapToGlobal(at));
        QApplication::sendEvent(files->viewport(), &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    QCOMPARE(toolTipAt(1), QString());
    QCOMPARE(toolTipAt(0), longName);
}

// Supplies a main with a QApplication, which the widgets need. The moc file is included below
// because the Q_OBJECT class is defined in this source and not in a header.
QTEST_MAIN(MainFormTextsTest)
#include "MainFormTextsTest.moc"
