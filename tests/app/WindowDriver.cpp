/*
 * Makes the main window in a chosen folder and works it with QTest's mouse and key events.
 * Controls are looked up by object name at each call, so only the window itself is kept between
 * calls. A file or folder name from a test is first turned into the number of the one row that
 * shows it, and the click then goes to the middle of that row. What a test reads back is the text
 * the boxes and lists hold at that moment.
 */
#include "WindowDriver.h"

#include <QDir>
#include <QPushButton>
#include <QTest>

const char* const kBoxNames[10] = {"TagExistsValue", "VersionValue", "SizeValue", "TitleEdit", "ArtistEdit",
                                   "AlbumEdit",      "TrackEdit",    "YearEdit",  "GenreEdit", "CommentEdit"};

QStringList EmptyBoxes()
{
    return QStringList(10, QString());
}

QStringList NoTagBoxes()
{
    QStringList boxes = EmptyBoxes();
    boxes[0] = QStringLiteral("No");
    return boxes;
}

WindowDriver::WindowDriver(const QString& folder)
{
    // The current folder belongs to the whole process, so it is put back as soon as the window is
    // made; relative paths used later by a test keep their meaning.
    const QString before = QDir::currentPath();
    QDir::setCurrent(folder);
    form_ = std::make_unique<TMainForm>();
    QDir::setCurrent(before);
    form_->show();
    form_->activateWindow();
    // Keys and clicks sent to a window that is not active prove nothing.
    if (!QTest::qWaitForWindowActive(form_.get(), kStateWait))
        qFatal("the window did not become active");
}

WindowDriver::~WindowDriver() = default;

QWidget* WindowDriver::Control(const char* name) const
{
    return form_->findChild<QWidget*>(QString::fromLatin1(name));
}

// Null when the window has no QLineEdit of that name; a widget of another class with the same name
// is not found.
QLineEdit* WindowDriver::Box(const char* name) const
{
    return form_->findChild<QLineEdit*>(QString::fromLatin1(name));
}

QListWidget* WindowDriver::List(const char* name) const
{
    return form_->findChild<QListWidget*>(QString::fromLatin1(name));
}

QStringList WindowDriver::Boxes() const
{
    QStringList texts;
    for (const char* name : kBoxNames)
        texts << Box(name)->text();
    return texts;
}

QStringList WindowDriver::Files() const
{
    QStringList rows;
    const QListWidget* list = List("FileList");
    for (int row = 0; row < list->count(); ++row)
        rows << list->item(row)->text();
    return rows;
}

namespace {

// The row of the list that shows the name; stops the test when there is no
// single one.
int RowOf(const QListWidget& list, const QString& shownName)
{
    const QList<QListWidgetItem*> found = list.findItems(shownName, Qt::MatchExactly);
    if (found.size() != 1)
        qFatal("no single row %s in %s", qPrintable(shownName), qPrintable(list.objectName()));
    return list.row(found.front());
}

}  // namespace

void WindowDriver::ClickFile(const QString& shownName)
{
    QListWidget& list = *List("FileList");
    ClickRow(list, RowOf(list, shownName));
}

void WindowDriver::DoubleClickFolder(const QString& shownName)
{
    QListWidget& list = *List("FolderList");
    DoubleClickRow(list, RowOf(list, shownName));
}

void WindowDriver::ClickButton(const char* name)
{
    QTest::mouseClick(form_->findChild<QPushButton*>(QString::fromLatin1(name)), Qt::LeftButton);
}

// Clearing by the Delete key rather than setText makes the box report an edit, as it does for a
// user. An empty text leaves the box empty.
void WindowDriver::Type(const char* boxName, const QString& text)
{
    QLineEdit* box = Box(boxName);
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    TypeText(box, text);
}

// The rectangle is in the viewport's coordinates, so the click goes to the viewport and not to the
// list around it.
void ClickRow(QListWidget& list, int row, Qt::KeyboardModifiers modifiers)
{
    const QRect rect = list.visualItemRect(list.item(row));
    QTest::mouseClick(list.viewport(), Qt::LeftButton, modifiers, rect.center());
}

void DoubleClickRow(QListWidget& list, int row)
{
    // QTest's double click is the second click alone; the first comes before.
    const QRect rect = list.visualItemRect(list.item(row));
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, rect.center());
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, rect.center());
}

void TypeText(QWidget* widget, const QString& text)
{
    // QTest::keyClicks sends Latin-1 only; these key events carry any
    // character, a pair of surrogates as one.
    for (qsizetype i = 0; i < text.size(); ++i) {
        // With "a" and then a character outside the basic plane, the size is 3: the first round
        // sends one unit, the second sends two and moves i past both. A high surrogate at the very
        // end goes alone.
        const qsizetype length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, text.mid(i, length), Qt::NoModifier);
        i += length - 1;
    }
}
