// The window as it is laid out and as the keyboard works it: every control
// at its place, the tab order, Escape, Enter, and what the boxes take.
#include "Fixtures.h"
#include "WindowDriver.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

namespace {

// The design is at 120 pixels per inch; the window scales it once to the
// screen's logical resolution.
double Scale()
{
    return QGuiApplication::primaryScreen()->logicalDotsPerInch() / 120.0;
}

int Scaled(int design)
{
    return static_cast<int>(std::lround(design * Scale()));
}

QRect ScaledRect(int left, int top, int width, int height)
{
    return QRect(Scaled(left), Scaled(top), Scaled(width), Scaled(height));
}

const QStringList kTabOrder = {"DriveList", "FolderList", "FileList",   "TitleEdit",  "ArtistEdit",
                               "AlbumEdit", "TrackEdit",  "YearEdit",   "GenreEdit",  "CommentEdit",
                               "SaveButton", "RemoveButton", "CloseButton"};

const char* const kEditNames[] = {"TitleEdit", "ArtistEdit", "AlbumEdit", "TrackEdit",
                                  "YearEdit",  "GenreEdit",  "CommentEdit"};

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
    void focusWhenFirstShown();
    void tabOrder();
    void escapeClosesWindow_data();
    void escapeClosesWindow();
    void enterPressesNoButton_data();
    void enterPressesNoButton();
    void readOnlyBoxesTakeNoTyping();
    void editBoxTakes250Characters_data();
    void editBoxTakes250Characters();
    void editBoxRefusesCharactersBeyondOneByte_data();
    void editBoxRefusesCharactersBeyondOneByte();

private:
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<WindowDriver> window_;
};

void MainFormLayoutTest::init()
{
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    window_ = std::make_unique<WindowDriver>(dir_->path());
}

void MainFormLayoutTest::cleanup()
{
    window_.reset();
    dir_.reset();
}

void MainFormLayoutTest::controls_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QRect>("design");
    QTest::addColumn<QString>("text");

    const auto row = [](const char* name, const char* kind, int l, int t, int w, int h, const char* text = "") {
        QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(kind) << QRect(l, t, w, h)
                            << QString::fromLatin1(text);
    };
    row("DriveList", "TDriveList", 20, 20, 247, 22);
    row("FolderList", "TFolderList", 20, 59, 247, 169);
    row("FileList", "TFileList", 286, 20, 316, 208);
    row("InfoBevel", "QFrame", 20, 246, 582, 257);
    row("TagExistsLabel", "QLabel", 39, 266, 90, 21, "Tag exists:");
    row("TagExistsValue", "QLineEdit", 138, 266, 60, 19);
    row("VersionLabel", "QLabel", 217, 266, 60, 21, "Version:");
    row("VersionValue", "QLineEdit", 286, 266, 60, 19);
    row("SizeLabel", "QLabel", 364, 266, 51, 21, "Size:");
    row("SizeValue", "QLineEdit", 423, 266, 159, 19);
    row("TitleLabel", "QLabel", 39, 305, 90, 21, "Title:");
    row("TitleEdit", "QLineEdit", 138, 305, 444, 21);
    row("ArtistLabel", "QLabel", 39, 345, 90, 21, "Artist:");
    row("ArtistEdit", "QLineEdit", 138, 345, 444, 21);
    row("AlbumLabel", "QLabel", 39, 384, 90, 21, "Album:");
    row("AlbumEdit", "QLineEdit", 138, 384, 444, 21);
    row("TrackLabel", "QLabel", 39, 423, 90, 21, "Track:");
    row("TrackEdit", "QLineEdit", 138, 423, 60, 21);
    row("YearLabel", "QLabel", 217, 423, 60, 21, "Year:");
    row("YearEdit", "QLineEdit", 286, 423, 60, 21);
    row("GenreLabel", "QLabel", 364, 423, 51, 21, "Genre:");
    row("GenreEdit", "QLineEdit", 423, 423, 159, 21);
    row("CommentLabel", "QLabel", 39, 463, 90, 21, "Comment:");
    row("CommentEdit", "QLineEdit", 138, 463, 444, 21);
    row("SaveButton", "QPushButton", 620, 374, 100, 31, "Save");
    row("RemoveButton", "QPushButton", 620, 423, 100, 31, "Remove");
    row("CloseButton", "QPushButton", 620, 473, 102, 30, "Close");
}

void MainFormLayoutTest::controls()
{
    QFETCH(QString, name);
    QFETCH(QString, kind);
    QFETCH(QRect, design);
    QFETCH(QString, text);

    const QList<QWidget*> found = window_->Form().findChildren<QWidget*>(name);
    QCOMPARE(found.size(), qsizetype(1));
    QWidget* control = found.front();
    QCOMPARE(control->parentWidget(), &window_->Form());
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
        QVERIFY(!button->isDefault());
        QVERIFY(!button->autoDefault());
    }
    if (auto* box = qobject_cast<QLineEdit*>(control)) {
        const bool valueBox = name.endsWith(QLatin1String("Value"));
        QCOMPARE(box->isReadOnly(), valueBox);
        QCOMPARE(box->text(), QString());
        if (!valueBox)
            QCOMPARE(box->maxLength(), 250);
    }
    // Everything in the frame is drawn above it.
    if (control->geometry().intersects(window_->Control("InfoBevel")->geometry()) && name != "InfoBevel") {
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
    QCOMPARE(form.minimumSize(), size);
    QCOMPARE(form.maximumSize(), size);
    QVERIFY(!(form.windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(form.windowFlags() & Qt::WindowMinimizeButtonHint);
    QVERIFY(form.windowFlags() & Qt::WindowSystemMenuHint);
    QVERIFY(form.windowFlags() & Qt::WindowCloseButtonHint);
    QCOMPARE(form.font().pixelSize(), Scaled(14));
    QCOMPARE(form.font().styleHint(), QFont::SansSerif);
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
    QCOMPARE(image->geometry(), QRect(Scaled(650), Scaled(226), 32, 32));
    const QImage picture = image->pixmap().toImage();
    QCOMPARE(picture.size(), QSize(32, 32));
    QCOMPARE(picture, window_->Form().windowIcon().pixmap(QSize(32, 32)).toImage().convertToFormat(picture.format()));
    // A drawn picture, not an empty one: its colours differ from place to place.
    QSet<QRgb> colours;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            colours.insert(picture.pixel(x, y));
    QVERIFY(colours.size() >= 3);
}

void MainFormLayoutTest::focusWhenFirstShown()
{
    QCOMPARE(QApplication::focusWidget(), window_->Control("CloseButton"));
}

void MainFormLayoutTest::tabOrder()
{
    window_->Control("DriveList")->setFocus();
    QStringList forward;
    for (int i = 0; i < kTabOrder.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        forward << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(forward, kTabOrder.mid(1) + QStringList{"DriveList"});

    QStringList backward;
    for (int i = 0; i < kTabOrder.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        backward << QApplication::focusWidget()->objectName();
    }
    QStringList reversed(kTabOrder.rbegin(), kTabOrder.rend());
    QCOMPARE(backward, reversed);
}

void MainFormLayoutTest::escapeClosesWindow_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<bool>("closes");

    for (const QString& name : kTabOrder + QStringList{"TagExistsValue", "VersionValue", "SizeValue"})
        QTest::newRow(qPrintable(name)) << name << Qt::KeyboardModifiers() << true;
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

    QList<std::shared_ptr<QSignalSpy>> spies;
    for (const char* name : {"SaveButton", "RemoveButton", "CloseButton"})
        spies << std::make_shared<QSignalSpy>(qobject_cast<QPushButton*>(window_->Control(name)),
                                              &QPushButton::clicked);
    QWidget* widget = window_->Control(qPrintable(control));
    widget->setFocus();
    QTest::keyClick(widget, Qt::Key(key));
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
        QCOMPARE(QApplication::focusWidget(), box);
        TypeText(box, QStringLiteral("typed"));
        QCOMPARE(box->text(), QString());
    }
}

void MainFormLayoutTest::editBoxTakes250Characters_data()
{
    QTest::addColumn<QString>("box");
    for (const char* name : kEditNames)
        QTest::newRow(name) << QString::fromLatin1(name);
}

void MainFormLayoutTest::editBoxTakes250Characters()
{
    QFETCH(QString, box);
    QLineEdit* edit = window_->Box(qPrintable(box));
    const QString full = QString(249, QLatin1Char('a')) + QLatin1Char('z');
    window_->Type(qPrintable(box), full);
    QCOMPARE(edit->text(), full);
    TypeText(edit, QStringLiteral("b"));  // the 251st
    QCOMPARE(edit->text(), full);

    QApplication::clipboard()->setText(QStringLiteral("pasted"));
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(edit->text(), full);

    QTest::keyClick(edit, Qt::Key_Backspace);  // room for one again
    TypeText(edit, QStringLiteral("c"));
    QCOMPARE(edit->text(), full.left(249) + QLatin1Char('c'));
}

void MainFormLayoutTest::editBoxRefusesCharactersBeyondOneByte_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<bool>("paste");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("text");

    const QString cafe = QStringLiteral(u"Café ÿ");
    for (const char* name : kEditNames) {
        const QString box = QString::fromLatin1(name);
        QTest::newRow(qPrintable(box + " typed Latin-1")) << box << false << cafe << cafe;
        QTest::newRow(qPrintable(box + " typed euro")) << box << false << QStringLiteral(u"5 € x")
                                                        << QStringLiteral("5  x");
        QTest::newRow(qPrintable(box + " pasted Latin-1")) << box << true << cafe << cafe;
        QTest::newRow(qPrintable(box + " pasted with U+0100")) << box << true << QStringLiteral(u"abĀ")
                                                                << QString();
    }
    QTest::newRow("typed Cyrillic") << "TitleEdit" << false << QStringLiteral(u"aПb") << QStringLiteral("ab");
    QTest::newRow("typed outside the BMP") << "CommentEdit" << false << QStringLiteral(u"a🎵b")
                                           << QStringLiteral("ab");
    QTest::newRow("pasted outside the BMP") << "ArtistEdit" << true << QStringLiteral(u"🎵") << QString();
}

void MainFormLayoutTest::editBoxRefusesCharactersBeyondOneByte()
{
    QFETCH(QString, box);
    QFETCH(bool, paste);
    QFETCH(QString, input);
    QFETCH(QString, text);

    QLineEdit* edit = window_->Box(qPrintable(box));
    edit->setFocus();
    if (paste) {
        QApplication::clipboard()->setText(input);
        QCOMPARE(QApplication::clipboard()->text(), input);
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    } else {
        TypeText(edit, input);
    }
    QCOMPARE(edit->text(), text);
}

QTEST_MAIN(MainFormLayoutTest)
#include "MainFormLayoutTest.moc"
