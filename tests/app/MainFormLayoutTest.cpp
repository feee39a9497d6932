// The window as it is laid out and as the keyboard works it: every control
// at its place, the tab order, Escape, Enter, and what the boxes take.
#include "app/controls/FieldEdit.h"

#include "Fixtures.h"
#include "TestFolder.h"
#include "WindowDriver.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QFontInfo>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QDropEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSignalSpy>
#include <QDir>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <cmath>

namespace {

// The design is at 120 pixels per inch; the window scales it once to the
// screen's logical resolution.
double Scale()
{
    // At 120 pixels per inch this is 1.0, at 96 it is 0.8. All expected positions and font sizes
    // go through it, so the tests hold on screens of either kind.
    return QGuiApplication::primaryScreen()->logicalDotsPerInch() / 120.0;
}

int Scaled(int design)
{
    // Rounds to the nearest pixel. At 96 per inch a height of 21 is 16.8 and becomes 17, where
    // cutting off the fraction would give 16.
    return static_cast<int>(std::lround(design * Scale()));
}

// Each of the four numbers is rounded on its own, so a right edge can differ by a pixel from the
// scaled sum. At 0.8, left 138 and width 444 give 110 + 355 = 465, while 582 scaled at once is
// 466.
QRect ScaledRect(int left, int top, int width, int height)
{
    return QRect(Scaled(left), Scaled(top), Scaled(width), Scaled(height));
}

// Tab runs through these thirteen in this order and then starts again at the first. The three
// read-only value boxes are left out, as they take the focus by a click only.
const QStringList kTabOrder = {"DriveList", "FolderList", "FileList",   "TitleEdit",  "ArtistEdit",
                               "AlbumEdit", "TrackEdit",  "YearEdit",   "GenreEdit",  "CommentEdit",
                               "SaveButton", "RemoveButton", "CloseButton"};

// The seven boxes the user can edit, in tab order. Tests that must hold for each field build their
// rows from this list.
const char* const kEditNames[] = {"TitleEdit", "ArtistEdit", "AlbumEdit", "TrackEdit",
                                  "YearEdit",  "GenreEdit",  "CommentEdit"};

// How many pixels of two pictures of one size differ clearly, not by a shade.
int StronglyDifferentPixels(const QImage& a, const QImage& b)
{
    // Walks the size of the first picture, so the second must be at least as large. The
    // differences in red, green and blue are summed: white against a grey of 205 gives 3 * 50 =
    // 150 and counts, against 206 it gives 147 and does not.
    int count = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QColor p = a.pixelColor(x, y), q = b.pixelColor(x, y);
            if (std::abs(p.red() - q.red()) + std::abs(p.green() - q.green()) + std::abs(p.blue() - q.blue()) >= 150)
                ++count;
        }
    }
    return count;
}

}  // namespace

class MainFormLayoutTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void controls_data();
    void controls();
    void window();
    void logo();
    void listRowsAreSixteenHigh();
    void focusWhenFirstShown();
    void tabOrder();
    void escapeClosesWindow_data();
    void escapeClosesWindow();
    void enterPressesNoButton_data();
    void enterPressesNoButton();
    void readOnlyBoxesTakeNoTyping();
    void editBoxTakes250Characters_data();
    void editBoxTakes250Characters();
    void pasteCutByTheLimitIsShown_data();
    void pasteCutByTheLimitIsShown();
    void editBoxTakesEveryCharacter_data();
    void editBoxTakesEveryCharacter();
    void pasteFromTheContextMenuAndShiftInsert();
    void enterOrSpacePressesTheFocusedButton_data();
    void enterOrSpacePressesTheFocusedButton();
    void listsShowTheRowWithTheKeyboardFocus_data();
    void listsShowTheRowWithTheKeyboardFocus();
    void arrowIntoTheFileListChoosesTheFirstFile_data();
    void arrowIntoTheFileListChoosesTheFirstFile();

private:
    TestFolder folder_;
    // Held by pointer so that a test can close the window and open another once it has put files
    // into the folder.
    std::unique_ptr<WindowDriver> window_;
};

void MainFormLayoutTest::init()
{
    // The folder comes first, because the window is opened on its path.
    QVERIFY(folder_.Renew());
    window_ = std::make_unique<WindowDriver>(folder_.Path());
}

void MainFormLayoutTest::cleanup()
{
    // The window goes before the folder it shows, so it never sees that folder vanish.
    window_.reset();
    folder_.Remove();
}

void MainFormLayoutTest::controls_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QRect>("design");
    QTest::addColumn<QString>("text");

    // Makes one row named after the control. The numbers are left, top, width and height at 120
    // pixels per inch, relative to the window, and the text stays empty for a control without a
    // caption.
    const auto row = [](const char* name, const char* kind, int l, int t, int w, int h, const char* text = "") {
        QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(kind) << QRect(l, t, w, h)
                            << QString::fromLatin1(text);
    };
    row("DriveList", "TDriveList", 20, 20, 247, 22);
    row("FolderList", "TFolderList", 20, 59, 247, 169);
    row("FileList", "TFileList", 286, 20, 316, 208);
    // The frame around the tag's fields. The labels and boxes from here to the comment lie inside
    // it but are not its children, so their numbers count from the window's corner too.
    row("InfoBevel", "QFrame", 20, 246, 582, 257);
    row("TagExistsLabel", "QLabel", 39, 266, 90, 21, "Tag exists:");
    row("TagExistsValue", "QLineEdit", 138, 266, 60, 19);
    row("VersionLabel", "QLabel", 217, 266, 60, 21, "Version:");
    row("VersionValue", "QLineEdit", 286, 266, 60, 19);
    row("SizeLabel", "QLabel", 364, 266, 51, 21, "Size:");
    row("SizeValue", "QLineEdit", 423, 266, 159, 19);
    row("TitleLabel", "QLabel", 39, 305, 90, 21, "Title:");
    row("TitleEdit", "TFieldEdit", 138, 305, 444, 21);
    row("ArtistLabel", "QLabel", 39, 345, 90, 21, "Artist:");
    row("ArtistEdit", "TFieldEdit", 138, 345, 444, 21);
    row("AlbumLabel", "QLabel", 39, 384, 90, 21, "Album:");
    row("AlbumEdit", "TFieldEdit", 138, 384, 444, 21);
    row("TrackLabel", "QLabel", 39, 423, 90, 21, "Track:");
    row("TrackEdit", "TFieldEdit", 138, 423, 60, 21);
    row("YearLabel", "QLabel", 217, 423, 60, 21, "Year:");
    row("YearEdit", "TFieldEdit", 286, 423, 60, 21);
    row("GenreLabel", "QLabel", 364, 423, 51, 21, "Genre:");
    row("GenreEdit", "TFieldEdit", 423, 423, 159, 21);
    row("CommentLabel", "QLabel", 39, 463, 90, 21, "Comment:");
    row("CommentEdit", "TFieldEdit", 138, 463, 444, 21);
    row("SaveButton", "TPushButton", 620, 374, 100, 31, "Save");
    row("RemoveButton", "TPushButton", 620, 423, 100, 31, "Remove");
    // Slightly wider and lower than the two buttons above it, 102 by 30 against 100 by 31. The
    // difference is part of the expected layout.
    row("CloseButton", "TPushButton", 620, 473, 102, 30, "Close");
}

void MainFormLayoutTest::controls()
{
    QFETCH(QString, name);
    QFETCH(QString, kind);
    QFETCH(QRect, design);
    QFETCH(QString, text);

    const QList<QWidget*> found = window_->Form().findChildren<QWidget*>(name);
    // Exactly one widget may bear the name, since the other tests find their controls by it.
    QCOMPARE(found.size(), qsizetype(1));
    QWidget* control = found.front();
    // The geometry below is relative to the parent, so it can be compared with the design only if
    // that parent is the window.
    QCOMPARE(control->parentWidget(), &window_->Form());
    // The class at run time, not a base of it: a plain QPushButton would fail where TPushButton is
    // listed.
    QCOMPARE(QString::fromLatin1(control->metaObject()->className()), kind);
    QCOMPARE(control->geometry(), ScaledRect(design.x(), design.y(), design.width(), design.height()));
    QVERIFY(control->isVisible());

    if (auto* label = qobject_cast<QLabel*>(control)) {
        QCOMPARE(label->text(), text);
        QCOMPARE(label->alignment(), Qt::AlignLeft | Qt::AlignVCenter);
        QCOMPARE(label->buddy(), nullptr);
        QCOMPARE(label->focusPolicy(), Qt::NoFocus);
    }
    if (auto* button = qobject_cast<QPushButton*>(control)) {
        QCOMPARE(button->text(), text);  // no '&', so no accelerator
        // With neither property set, Enter in an edit box has no button to press, which
        // enterPressesNoButton() checks by key.
        QVERIFY(!button->isDefault());
        QVERIFY(!button->autoDefault());
    }
    // A screen reader says what each box, list and button is: its label's
    // text, or its caption.
    if (!qobject_cast<QLabel*>(control) && name != "InfoBevel") {
        QString spoken = text;
        if (qobject_cast<QLineEdit*>(control)) {
            // Finds the label from the name of the box: "TitleEdit" leads to "TitleLabel", whose
            // text "Title:" loses its colon and leaves "Title". A new box therefore needs a label
            // named by the same pattern.
            const QString labelName = QString(name).replace(QRegularExpression("(Value|Edit)$"), "Label");
            spoken = qobject_cast<QLabel*>(window_->Control(qPrintable(labelName)))->text().chopped(1);
        } else if (name == "DriveList") {
            spoken = "Drive";
        } else if (name == "FolderList") {
            spoken = "Folders";
        } else if (name == "FileList") {
            spoken = "Files";
        }
        QCOMPARE(control->accessibleName(), spoken);
        // On this platform a combo box is spoken by its value.
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
        QVERIFY(accessible != nullptr);
        if (name != "DriveList")
            QCOMPARE(accessible->text(QAccessible::Name), spoken);
    }
    if (auto* box = qobject_cast<QLineEdit*>(control)) {
        const bool valueBox = name.endsWith(QLatin1String("Value"));
        // The ending of the name decides: boxes ending in "Value" only show, those ending in
        // "Edit" can be changed. All are empty because no file is chosen yet.
        QCOMPARE(box->isReadOnly(), valueBox);
        QCOMPARE(box->text(), QString());
        if (!valueBox)
            QCOMPARE(qobject_cast<TFieldEdit*>(box)->MaxTypedLength(), 250);
    }
    // Everything in the frame is drawn above it.
    if (control->geometry().intersects(window_->Control("InfoBevel")->geometry()) && name != "InfoBevel") {
        // Siblings are painted in the order of this list, later ones on top. A label or box that
        // came before the frame would be painted over by it.
        const QObjectList& order = window_->Form().children();
        QVERIFY(order.indexOf(control) > order.indexOf(window_->Control("InfoBevel")));
    }
}

void MainFormLayoutTest::window()
{
    TMainForm& form = window_->Form();
    QCOMPARE(form.windowTitle(), QStringLiteral("ID3v2 Lumbrel"));
    const QSize size(Scaled(740), Scaled(523));
    QCOMPARE(form.size(), size);
    // Equal minimum and maximum sizes fix the window, which is also why it has no maximize button.
    QCOMPARE(form.minimumSize(), size);
    QCOMPARE(form.maximumSize(), size);
    QVERIFY(!(form.windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(form.windowFlags() & Qt::WindowMinimizeButtonHint);
    QVERIFY(form.windowFlags() & Qt::WindowSystemMenuHint);
    QVERIFY(form.windowFlags() & Qt::WindowCloseButtonHint);
    // Checked in pixels, since the text must scale together with the boxes around it: 14 becomes
    // 11 at 96 pixels per inch.
    QCOMPARE(form.font().pixelSize(), Scaled(14));
    QCOMPARE(form.font().styleHint(), QFont::SansSerif);
    // Each box is asked on its own, because a control can carry a font that differs from its
    // window's.
    for (const char* name : kBoxNames)
        QCOMPARE(window_->Box(name)->font().pixelSize(), Scaled(14));
}

void MainFormLayoutTest::logo()
{
    const QList<QSize> sizes = window_->Form().windowIcon().availableSizes();
    QVERIFY(sizes.contains(QSize(16, 16)));
    QVERIFY(sizes.contains(QSize(32, 32)));

    auto* image = qobject_cast<QLabel*>(window_->Control("IconImage"));
    QVERIFY(image != nullptr);
    // The position is scaled but the size is not: the picture stays 32 by 32 pixels on each
    // screen.
    QCOMPARE(image->geometry(), QRect(Scaled(650), Scaled(226), 32, 32));
    const QImage picture = image->pixmap().toImage();
    QCOMPARE(picture.size(), QSize(32, 32));
    // Converted first because two images of different formats do not compare equal, even with the
    // same colours.
    QCOMPARE(picture, window_->Form().windowIcon().pixmap(QSize(32, 32)).toImage().convertToFormat(picture.format()));
    // A drawn picture, not an empty one: its colours differ from place to place.
    QSet<QRgb> colours;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            colours.insert(picture.pixel(x, y));
    // A set keeps each colour once, so a blank picture would give 1, and a flat shape on a plain
    // ground 2.
    QVERIFY(colours.size() >= 3);
}

void MainFormLayoutTest::listRowsAreSixteenHigh()
{
    WriteFile(folder_.PathOf("a.mp3"), Audio());
    WriteFile(folder_.PathOf("b.mp3"), Audio());
    // init() opened a window on the folder while it was empty. It is closed and a new one opened,
    // so that the list is read with both files in place.
    window_.reset();
    window_ = std::make_unique<WindowDriver>(folder_.Path());
    for (const char* name : {"FolderList", "FileList"}) {
        const QListWidget* list = window_->List(name);
        // Makes sure that rows 0 and 1 exist before they are measured.
        QVERIFY(list->count() >= 2);
        for (int row = 0; row < 2; ++row)
            QCOMPARE(list->visualItemRect(list->item(row)).height(), Scaled(16));
    }
}

void MainFormLayoutTest::focusWhenFirstShown()
{
    // Until the user moves the focus, Enter or Space therefore closes the window and cannot save
    // or remove anything.
    QCOMPARE(QApplication::focusWidget(), window_->Control("CloseButton"));
}

void MainFormLayoutTest::tabOrder()
{
    window_->Control("DriveList")->setFocus();
    QStringList forward;
    // As many steps as there are controls: twelve Tabs reach the others and the thirteenth must
    // come back to the drive list. An extra stop anywhere would shift the rest and fail.
    for (int i = 0; i < kTabOrder.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        forward << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(forward, kTabOrder.mid(1) + QStringList{"DriveList"});

    QStringList backward;
    for (int i = 0; i < kTabOrder.size(); ++i) {
        // Shift and Tab together arrive as the key Backtab with Shift held, so that is what is
        // sent.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        backward << QApplication::focusWidget()->objectName();
    }
    // The forward round ended on the drive list, so the first step back reaches the Close button
    // and the last one the drive list again: the tab order read from its end.
    QStringList reversed(kTabOrder.rbegin(), kTabOrder.rend());
    QCOMPARE(backward, reversed);
}

void MainFormLayoutTest::escapeClosesWindow_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<bool>("closes");

    // Includes the three read-only boxes, which Tab does not reach but a click does. Escape must
    // work from there as well.
    for (const QString& name : kTabOrder + QStringList{"TagExistsValue", "VersionValue", "SizeValue"})
        QTest::newRow(qPrintable(name)) << name << Qt::KeyboardModifiers() << true;
    // Escape with a modifier is another key combination and must leave the window open, whether a
    // box, a list or a button has the focus.
    QTest::newRow("Shift in TitleEdit") << "TitleEdit" << Qt::KeyboardModifiers(Qt::ShiftModifier) << false;
    QTest::newRow("Ctrl in FileList") << "FileList" << Qt::KeyboardModifiers(Qt::ControlModifier) << false;
    QTest::newRow("Alt on SaveButton") << "SaveButton" << Qt::KeyboardModifiers(Qt::AltModifier) << false;
}

void MainFormLayoutTest::escapeClosesWindow()
{
    QFETCH(QString, control);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(bool, closes);

    QWidget* widget = window_->Control(qPrintable(control));
    widget->setFocus();
    QCOMPARE(QApplication::focusWidget(), widget);
    // Escape has to close the window by way of the Close button. The window's being hidden would
    // not show that, so the click is counted too.
    QSignalSpy closeClicked(qobject_cast<QPushButton*>(window_->Control("CloseButton")), &QPushButton::clicked);
    QTest::keyClick(widget, Qt::Key_Escape, modifiers);
    QCOMPARE(window_->Form().isVisible(), !closes);
    QCOMPARE(closeClicked.count(), closes ? 1 : 0);
}

void MainFormLayoutTest::enterPressesNoButton_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("key");
    for (const char* name : kEditNames) {
        // The main Enter key and the one on the keypad are different key codes, so each field is
        // tried with both.
        QTest::newRow(qPrintable(QStringLiteral("Return in %1").arg(name))) << name << int(Qt::Key_Return);
        QTest::newRow(qPrintable(QStringLiteral("Enter in %1").arg(name))) << name << int(Qt::Key_Enter);
    }
    QTest::newRow("Return in FileList") << "FileList" << int(Qt::Key_Return);
    QTest::newRow("Return in DriveList") << "DriveList" << int(Qt::Key_Return);
}

void MainFormLayoutTest::enterPressesNoButton()
{
    QFETCH(QString, control);
    QFETCH(int, key);

    // The spies are held by shared pointer because a QObject cannot be copied into a list.
    QList<std::shared_ptr<QSignalSpy>> spies;
    for (const char* name : {"SaveButton", "RemoveButton", "CloseButton"})
        spies << std::make_shared<QSignalSpy>(qobject_cast<QPushButton*>(window_->Control(name)),
                                              &QPushButton::clicked);
    QWidget* widget = window_->Control(qPrintable(control));
    widget->setFocus();
    QTest::keyClick(widget, Qt::Key(key));
    // All three buttons are watched, since a stray Enter could save or remove as easily as close.
    for (const auto& spy : spies)
        QCOMPARE(spy->count(), 0);
    QVERIFY(window_->Form().isVisible());
}

void MainFormLayoutTest::readOnlyBoxesTakeNoTyping()
{
    for (const char* name : {"TagExistsValue", "VersionValue", "SizeValue"}) {
        QLineEdit* box = window_->Box(name);
        QCOMPARE(box->focusPolicy(), Qt::ClickFocus);  // can be clicked to select and copy
        QTest::mouseClick(box, Qt::LeftButton);
        // Without the focus the typed text might go elsewhere, and an empty box would then prove
        // nothing.
        QCOMPARE(QApplication::focusWidget(), box);
        TypeText(box, QStringLiteral("typed"));
        QCOMPARE(box->text(), QString());
    }
}

const QString kEmoji = QString::fromUcs4(U"\U0001F600");  // two UTF-16 units, one character

void MainFormLayoutTest::editBoxTakes250Characters_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("character");
    for (const char* name : kEditNames) {
        // The letter takes one UTF-16 unit and the emoji two, so a limit that counted units would
        // pass the first row and stop at 125 in the second.
        QTest::newRow(qPrintable(QString::fromLatin1(name) + " letters")) << QString::fromLatin1(name) << "a";
        QTest::newRow(qPrintable(QString::fromLatin1(name) + " emoji")) << QString::fromLatin1(name) << kEmoji;
    }
}

// The limit counts characters, as reading does: 250 emoji are 500 UTF-16
// units, and all of them are taken.
void MainFormLayoutTest::editBoxTakes250Characters()
{
    QFETCH(QString, box);
    QFETCH(QString, character);
    QLineEdit* edit = window_->Box(qPrintable(box));
    // 249 characters and a final 'z' make exactly 250. The different last letter would show it if
    // further input replaced the end instead of being refused.
    const QString full = character.repeated(249) + QLatin1Char('z');
    window_->Type(qPrintable(box), full);
    QCOMPARE(edit->text(), full);
    TypeText(edit, QStringLiteral("b"));  // the 251st
    QCOMPARE(edit->text(), full);

    QApplication::clipboard()->setText(QStringLiteral("pasted"));
    // A paste into a full box adds nothing, just as typing does.
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(edit->text(), full);

    // Takes away the 'z', leaving 249. The next character must fit whole: for the emoji both of
    // its units or the count would be wrong.
    QTest::keyClick(edit, Qt::Key_Backspace);  // room for one again
    TypeText(edit, character);
    QCOMPARE(edit->text(), character.repeated(250));
}

void MainFormLayoutTest::pasteCutByTheLimitIsShown_data()
{
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("kept");  // what of it the box keeps behind 247 letters
    // Behind 247 letters there is room for three characters, so "pasted" keeps "pas".
    QTest::newRow("letters") << "pasted" << "pas";
    // Three characters here are six units, and no emoji may be cut in half. The next row mixes
    // widths: emoji, x and emoji are three characters in five units.
    QTest::newRow("emoji") << kEmoji.repeated(5) << kEmoji.repeated(3);
    QTest::newRow("a letter between emoji") << kEmoji + "x" + kEmoji + kEmoji << kEmoji + "x" + kEmoji;
}

// A paste that does not fit keeps its first characters, and the box shows
// that it was cut; one that fits is not marked.
void MainFormLayoutTest::pasteCutByTheLimitIsShown()
{
    QFETCH(QString, pasted);
    QFETCH(QString, kept);
    auto* edit = qobject_cast<TFieldEdit*>(window_->Box("CommentEdit"));
    const QString start(247, QLatin1Char('a'));
    // 100 letters typed and 147 pasted come to 247. This paste fits, so it must set neither the
    // mark nor the tool tip.
    window_->Type("CommentEdit", start.left(100));
    QApplication::clipboard()->setText(start.mid(100));
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(edit->text(), start);
    QVERIFY(!edit->ShowingCut());
    QVERIFY(edit->toolTip().isEmpty());

    // Created only after the paste that fitted, so the one signal counted below belongs to the
    // paste that was cut.
    QSignalSpy cut(edit, &TFieldEdit::InsertionCut);
    QApplication::clipboard()->setText(pasted);
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(edit->text(), start + kept);
    QCOMPARE(cut.count(), 1);
    QVERIFY(edit->ShowingCut());
    QCOMPARE(edit->toolTip(), QStringLiteral("Cut to 250 characters, the most a box takes."));
    QTRY_VERIFY_WITH_TIMEOUT(!edit->ShowingCut(), kStateWait);  // a flash, not a lasting mark
    // And the box is drawn as before, in the window's font.
    QCOMPARE(edit->font(), window_->Box("TitleEdit")->font());
    QCOMPARE(QFontInfo(edit->font()).pixelSize(), QFontInfo(window_->Form().font()).pixelSize());
}

void MainFormLayoutTest::editBoxTakesEveryCharacter_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<bool>("paste");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("text");

    const QString cafe = QStringLiteral(u"Café ÿ");
    const QString polish = QStringLiteral(u"Łódź 5 € x");
    for (const char* name : kEditNames) {
        const QString box = QString::fromLatin1(name);
        QTest::newRow(qPrintable(box + " typed Latin-1")) << box << false << cafe << cafe;
        QTest::newRow(qPrintable(box + " typed beyond Latin-1")) << box << false << polish << polish;
        QTest::newRow(qPrintable(box + " pasted Latin-1")) << box << true << cafe << cafe;
        // U+0100 is the first character past Latin-1, whose last is U+00FF.
        QTest::newRow(qPrintable(box + " pasted with U+0100")) << box << true << QStringLiteral(u"abĀ")
                                                                << QStringLiteral(u"abĀ");
    }
    // Typed or pasted, every character comes in as it is: no mapping to a
    // plain equivalent, nothing left out.
    const QString fancy = QStringLiteral(u"Rock – Pop — ‘live’ “now”… end −");
    QTest::newRow("pasted dashes, quotes, ellipsis, spaces") << "TitleEdit" << true << fancy << fancy;
    QTest::newRow("typed dashes, quotes, ellipsis, spaces") << "TitleEdit" << false << fancy << fancy;
    QTest::newRow("pasted euro and Cyrillic") << "CommentEdit" << true << QStringLiteral(u"5 € x Песня!")
                                              << QStringLiteral(u"5 € x Песня!");
    // The text is put together from pieces to hold a real zero character in its middle. The
    // comparison covers the full length of three, so a box that stopped at the zero would fail.
    QTest::newRow("pasted zero character kept as pasted")
        << "GenreEdit" << true << QString(QStringLiteral("a") + QChar(0) + QStringLiteral("b"))
        << QString(QStringLiteral("a") + QChar(0) + QStringLiteral("b"));
    QTest::newRow("pasted no-break space of Latin-1 kept") << "AlbumEdit" << true << QStringLiteral(u"a b")
                                                           << QStringLiteral(u"a b");
    QTest::newRow("typed Cyrillic") << "TitleEdit" << false << QStringLiteral(u"aПb") << QStringLiteral(u"aПb");
    QTest::newRow("typed Japanese") << "TitleEdit" << false << QStringLiteral(u"東京") << QStringLiteral(u"東京");
    QTest::newRow("typed Hebrew") << "ArtistEdit" << false << QStringLiteral(u"שלום") << QStringLiteral(u"שלום");
    // The note lies beyond U+FFFF and is stored as two units, which must stay together and in
    // order between the two letters.
    QTest::newRow("typed outside the BMP") << "CommentEdit" << false << QStringLiteral(u"a🎵b")
                                           << QStringLiteral(u"a🎵b");
    QTest::newRow("pasted outside the BMP") << "ArtistEdit" << true << QStringLiteral(u"a🎵b")
                                            << QStringLiteral(u"a🎵b");
}

void MainFormLayoutTest::editBoxTakesEveryCharacter()
{
    QFETCH(QString, box);
    QFETCH(bool, paste);
    QFETCH(QString, input);
    QFETCH(QString, text);

    QLineEdit* edit = window_->Box(qPrintable(box));
    edit->setFocus();
    if (paste) {
        QApplication::clipboard()->setText(input);
        // Shows first that the clipboard gives the text back unchanged. Otherwise a loss there
        // would look like a fault of the box.
        QCOMPARE(QApplication::clipboard()->text(), input);
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    } else {
        TypeText(edit, input);
    }
    QCOMPARE(edit->text(), text);
}

void MainFormLayoutTest::pasteFromTheContextMenuAndShiftInsert()
{
    QLineEdit* edit = window_->Box("ArtistEdit");
    edit->setFocus();
    QApplication::clipboard()->setText(QStringLiteral(u"A–B"));
    // The second key combination for pasting. It has to take the same text as Ctrl+V does.
    QTest::keyClick(edit, Qt::Key_Insert, Qt::ShiftModifier);
    QCOMPARE(edit->text(), QStringLiteral(u"A–B"));

    edit->clear();
    QApplication::clipboard()->setText(QStringLiteral(u"“quoted” €"));
    QContextMenuEvent menuEvent(QContextMenuEvent::Keyboard, edit->rect().center(),
                                edit->mapToGlobal(edit->rect().center()));
    // The event goes straight to the box, as if the menu key had been pressed. The menu opens
    // without blocking, which is why it can be picked up as the active popup on the next line.
    QApplication::sendEvent(edit, &menuEvent);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QVERIFY(menu != nullptr);
    QAction* paste = nullptr;
    // Only the start of the text is compared, because the entry can carry its shortcut after the
    // word.
    for (QAction* action : menu->actions())
        if (action->text().startsWith(QLatin1String("&Paste")))
            paste = action;
    QVERIFY(paste != nullptr);
    paste->trigger();
    menu->close();
    QCOMPARE(edit->text(), QStringLiteral(u"“quoted” €"));

    // Text dropped from another program comes in as it is; a drop follows
    // the drag entering the box.
    edit->clear();
    // Both events below only point to this object, so it has to outlive them.
    QMimeData dragged;
    dragged.setText(QStringLiteral(u"x—y ☃"));
    QDragEnterEvent enter(edit->rect().center(), Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(edit, &enter);
    QDropEvent drop(QPointF(edit->rect().center()), Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(edit, &drop);
    QCOMPARE(edit->text(), dragged.text());
}

void MainFormLayoutTest::enterOrSpacePressesTheFocusedButton_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    for (const char* name : {"SaveButton", "RemoveButton", "CloseButton"}) {
        const QString button = QString::fromLatin1(name);
        QTest::newRow(qPrintable(button + " Return")) << button << int(Qt::Key_Return) << Qt::KeyboardModifiers();
        // A real keypad key comes with this modifier, so the test sends it too: a check for "no
        // modifiers at all" in the button would otherwise go unnoticed.
        QTest::newRow(qPrintable(button + " keypad Enter"))
            << button << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier);
        QTest::newRow(qPrintable(button + " Space")) << button << int(Qt::Key_Space) << Qt::KeyboardModifiers();
    }
}

void MainFormLayoutTest::enterOrSpacePressesTheFocusedButton()
{
    QFETCH(QString, button);
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);

    // Kept by name, so that the loop at the end can expect one click on the chosen button and none
    // on the other two.
    QMap<QString, std::shared_ptr<QSignalSpy>> spies;
    for (const char* name : {"SaveButton", "RemoveButton", "CloseButton"})
        spies[QString::fromLatin1(name)] = std::make_shared<QSignalSpy>(
            qobject_cast<QPushButton*>(window_->Control(name)), &QPushButton::clicked);
    QWidget* focused = window_->Control(qPrintable(button));
    focused->setFocus();
    QCOMPARE(QApplication::focusWidget(), focused);
    // With no file selected, Save and Remove answer with a message; the
    // message box is not what this test is about.
    QObject closer;
    // Must be set before the key is sent: the message box runs its own event loop inside keyClick,
    // and only a timer already waiting can close it there. For the Close button no box is open and
    // the cast gives null. Tied to the closer object, a timer that has not fired by the end is
    // dropped with it.
    QTimer::singleShot(0, &closer, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            box->done(QMessageBox::Ok);
    });
    QTest::keyClick(focused, Qt::Key(key), modifiers);
    for (auto it = spies.begin(); it != spies.end(); ++it)
        QCOMPARE(it.value()->count(), it.key() == button ? 1 : 0);
    // Only Close hides the window. Save and Remove leave it open after their message.
    QCOMPARE(window_->Form().isVisible(), button != "CloseButton");
}

void MainFormLayoutTest::listsShowTheRowWithTheKeyboardFocus_data()
{
    QTest::addColumn<QString>("list");
    // Whether the row is selected as well as current. The two are separate in a list: the keyboard
    // can stand on a row that is not chosen.
    QTest::addColumn<bool>("selected");
    QTest::newRow("FileList, row not selected") << "FileList" << false;
    QTest::newRow("FileList, row selected") << "FileList" << true;
    QTest::newRow("FolderList, the current folder") << "FolderList" << true;
    // "FileList in sub" names no control. It makes the test change the folder first and then look
    // at the same file list.
    QTest::newRow("FileList of another folder, entered by Tab") << "FileList in sub" << false;
}

void MainFormLayoutTest::listsShowTheRowWithTheKeyboardFocus()
{
    QFETCH(QString, list);
    QFETCH(bool, selected);

    WriteFile(folder_.PathOf("a.mp3"), Audio());
    WriteFile(folder_.PathOf("b.mp3"), Audio());
    QVERIFY(QDir(folder_.Path()).mkdir(QStringLiteral("sub")));
    WriteFile(folder_.PathOf("sub/c.mp3"), Audio());
    WriteFile(folder_.PathOf("sub/d.mp3"), Audio());
    window_.reset();
    window_ = std::make_unique<WindowDriver>(folder_.Path());
    // Of the three texts, only "FolderList" leads to the folder list; the other two mean the file
    // list.
    QListWidget* view = window_->List(list == "FolderList" ? "FolderList" : "FileList");
    if (list == "FileList in sub") {
        // A row of the first folder was current; the new rows are not.
        window_->ClickFile(QStringLiteral("b.mp3"));
        window_->DoubleClickFolder(QStringLiteral("sub"));
        QCOMPARE(window_->Files(), (QStringList{"c.mp3", "d.mp3"}));
        window_->Control("FolderList")->setFocus();
        QTest::keyClick(window_->Control("FolderList"), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), view);
        // Coming in by Tab must give the list a current row, so that the user sees where the
        // keyboard is, without choosing a file.
        QVERIFY(view->currentItem() != nullptr);
        QVERIFY(view->selectedItems().isEmpty());
    } else if (list == "FileList") {
        // Row 1 becomes current either way. NoUpdate leaves the selection as it is, and
        // ClearAndSelect makes this row the only one selected.
        view->setCurrentRow(1, selected ? QItemSelectionModel::ClearAndSelect : QItemSelectionModel::NoUpdate);
        QCOMPARE(view->item(1)->isSelected(), selected);
    }
    const QRect row = view->visualItemRect(view->currentItem());
    // Needed before the copies below: given a null rectangle, QImage::copy returns the whole
    // picture, and the comparison would no longer be about one row.
    QVERIFY(row.isValid());

    // The same row is pictured twice, first with the focus on the Close button and then with it in
    // the list. The focus is given as if by Tab, since a style may draw it only for the keyboard.
    window_->Control("CloseButton")->setFocus();
    const QImage unfocused = view->viewport()->grab().toImage().copy(row);
    view->setFocus(Qt::TabFocusReason);
    QCOMPARE(QApplication::focusWidget(), view);
    const QImage focused = view->viewport()->grab().toImage().copy(row);
    // At least as many changed pixels as the row is wide, about one line across it. For a row of
    // 300 by 16 that is 300, and the check for a selected row below asks for 2400, half its area.
    QVERIFY2(StronglyDifferentPixels(focused, unfocused) >= row.width(),
             "the focused row looks (nearly) as it does without the focus");
    // A selected row (the folder list always has one) is in the highlight
    // colours only while its list has the focus, not a thin line apart.
    if (selected)
        QVERIFY2(StronglyDifferentPixels(focused, unfocused) >= row.width() * row.height() / 2,
                 "the selected row looks nearly the same with and without the focus");
    // The other rows look the same either way.
    const int other = view->currentRow() == 0 ? 1 : 0;
    // Any row that is not current will do: the second if the first is current, otherwise the
    // first. Here the pictures must be equal to the last pixel, so the mark stays within its own
    // row.
    const QRect otherRow = view->visualItemRect(view->item(other));
    window_->Control("CloseButton")->setFocus();
    const QImage otherBefore = view->viewport()->grab().toImage().copy(otherRow);
    view->setFocus(Qt::TabFocusReason);
    QCOMPARE(view->viewport()->grab().toImage().copy(otherRow), otherBefore);
}

void MainFormLayoutTest::arrowIntoTheFileListChoosesTheFirstFile_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("clickedFirst");  // a file chosen before, or none
    QTest::addColumn<QString>("chosen");
    // With nothing chosen, Down takes the first file itself. Had Tab already counted as standing
    // on it, the key would move on and skip to "b.mp3".
    QTest::newRow("Down, none chosen") << int(Qt::Key_Down) << QString() << "a.mp3";
    QTest::newRow("Up, none chosen") << int(Qt::Key_Up) << QString() << "a.mp3";
    // Once a file is chosen, the arrows move from it as usual: down from the first and up from the
    // last both lead to "b.mp3".
    QTest::newRow("Down, the first chosen") << int(Qt::Key_Down) << "a.mp3" << "b.mp3";
    QTest::newRow("Up, the last chosen") << int(Qt::Key_Up) << "c.mp3" << "b.mp3";
}

void MainFormLayoutTest::arrowIntoTheFileListChoosesTheFirstFile()
{
    QFETCH(int, key);
    QFETCH(QString, clickedFirst);
    QFETCH(QString, chosen);
    // The only file with a title. The text in the title box thus shows whether the chosen file was
    // really read, not just marked in the list.
    WriteFile(folder_.PathOf("a.mp3"), TagOf(3, TextFrame("TIT2", "First")) + Audio());
    WriteFile(folder_.PathOf("b.mp3"), Audio());
    WriteFile(folder_.PathOf("c.mp3"), Audio());
    window_.reset();
    window_ = std::make_unique<WindowDriver>(folder_.Path());
    if (!clickedFirst.isEmpty())
        window_->ClickFile(clickedFirst);
    QWidget* files = window_->Control("FileList");
    // Enters the list by Tab from its neighbour in the tab order, as a user without a mouse would.
    window_->Control("FolderList")->setFocus();
    QTest::keyClick(window_->Control("FolderList"), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), files);
    QTest::keyClick(files, static_cast<Qt::Key>(key));
    const QList<QListWidgetItem*> selected = window_->List("FileList")->selectedItems();
    // Exactly one row may be selected: the one chosen before must have been let go.
    QCOMPARE(selected.size(), 1);
    QCOMPARE(selected.front()->text(), chosen);
    QCOMPARE(window_->Box("TitleEdit")->text(), chosen == "a.mp3" ? QStringLiteral("First") : QString());
}

QTEST_MAIN(MainFormLayoutTest)
#include "MainFormLayoutTest.moc"
