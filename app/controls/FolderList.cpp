/*
 * Shows the way down to the current folder with its subfolders beneath, and moves to another
 * folder in a fixed order: read it, ask the leave check, and only then replace folder_ and
 * contents_, so that a failure or a refusal leaves both untouched. Each row carries its full path
 * as item data, and a double click and Enter both hand that path to OpenFolder. Reload reads the
 * same folder again without asking or emitting.
 */
#include "app/controls/FolderList.h"

#include "app/controls/ListRowDelegate.h"
#include "app/controls/MessageBoxes.h"
#include "app/disk/FileSystem.h"
#include "app/disk/Paths.h"

#include <QByteArray>
#include <QKeyEvent>
#include <QScrollBar>
#include <QStyle>

#include <cstring>

namespace {

constexpr int kPathRole = Qt::UserRole;  // the row's full path, a QByteArray

// Takes the bytes by length and unconverted, since a file name need not be valid text and must
// still open the same folder.
QByteArray Bytes(const std::string& text)
{
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

TFolderList::TFolderList(int rowHeight, QWidget* parent) : QListWidget(parent)
{
    setSelectionMode(SingleSelection);
    setUniformItemSizes(true);
    // With a row height of 20 the icon is 18 wide and each level is indented by 18 - 4 = 14.
    const int iconSide = rowHeight - 2;
    setIconSize(QSize(iconSide, iconSide));
    setItemDelegate(new TListRowDelegate(rowHeight, iconSide - iconSide / 4, this));
    connect(this, &QListWidget::itemDoubleClicked, this, &TFolderList::OpenRow);
}

bool TFolderList::OpenFolder(const std::string& folder)
{
    // Nothing is read again here; Reload does that for the current folder.
    if (folder == folder_)
        return true;
    int error = 0;
    std::optional<FolderContents> contents = ReadFolder(folder, error);
    if (!contents) {
        ShowError(this, QStringLiteral("Can not open the folder: %1\n%2")
                            .arg(PathForDisplay(folder), QString::fromLocal8Bit(std::strerror(error))));
        return false;
    }
    // A double click has already moved the selection to the row clicked, so it is put back before
    // the question. With no check set, the folder may always be left.
    if (mayLeave_) {
        // While a question is up, the list shows the folder it would leave.
        ShowCurrentRow();
        if (!mayLeave_())
            return false;
    }
    // Fill reads both members, so they are set first; the signal comes last, so that its receivers
    // find Folder(), Contents() and the rows in agreement.
    folder_ = folder;
    contents_ = std::move(*contents);
    Fill(folder_);
    emit FolderChanged(folder_);
    return true;
}

bool TFolderList::Reload()
{
    int error = 0;
    std::optional<FolderContents> contents = ReadFolder(folder_, error);
    if (!contents)
        return false;
    contents_ = std::move(*contents);
    const QListWidgetItem* selected = currentItem();
    // The path is copied out because Fill deletes the items.
    const QByteArray path = selected != nullptr ? selected->data(kPathRole).toByteArray() : QByteArray();
    const int scrolled = verticalScrollBar()->value();
    {
        const QSignalBlocker quiet(this);
        Fill(selected != nullptr ? std::string(path.constData(), static_cast<std::size_t>(path.size())) : folder_);
    }
    verticalScrollBar()->setValue(scrolled);
    return true;
}

void TFolderList::Fill(const std::string& selectedPath)
{
    clear();
    const QIcon openIcon = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closedIcon = style()->standardIcon(QStyle::SP_DirClosedIcon);
    const std::vector<PathStep> steps = PathSteps(folder_);
    const QByteArray wanted = Bytes(selectedPath);
    // Rises by one after each step of the path: with rows for /, srv and music at levels 0, 1 and
    // 2, the subfolders of music all stand at 3.
    int level = 0;
    QListWidgetItem* own = nullptr;
    QListWidgetItem* current = nullptr;
    const auto add = [&](const QIcon& icon, const std::string& name, const std::string& path) {
        // Given the list as its parent, the item is appended to it and owned by it, until clear()
        // deletes it.
        auto* item = new QListWidgetItem(icon, PathForDisplay(name), this);
        item->setData(kPathRole, Bytes(path));
        item->setData(TListRowDelegate::kLevelRole, level);
        if (item->data(kPathRole).toByteArray() == wanted)
            current = item;
        return item;
    };
    // The folder's own row is the last on the way down to it.
    for (const PathStep& step : steps) {
        own = add(openIcon, step.name, step.path);
        ++level;
    }
    for (const std::string& name : contents_.subfolders)
        add(closedIcon, name, JoinPath(folder_, name));
    // The wanted row may be gone, as when Reload finds the selected subfolder deleted.
    if (current == nullptr)
        current = own;
    if (current != nullptr) {
        setCurrentItem(current);
        scrollToItem(current);
    }
}

void TFolderList::ShowCurrentRow()
{
    const QByteArray current = Bytes(folder_);
    for (int row = 0; row < count(); ++row) {
        if (item(row)->data(kPathRole).toByteArray() == current) {
            setCurrentRow(row);
            return;
        }
    }
}

void TFolderList::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Enter on the numeric keypad carries the keypad modifier, which is masked out so that it
    // counts as a plain key.
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        const QList<QListWidgetItem*> selected = selectedItems();
        if (!selected.isEmpty())
            OpenRow(selected.front());
        return;
    }
    QListWidget::keyPressEvent(event);
}

void TFolderList::OpenRow(const QListWidgetItem* item)
{
    if (item == nullptr)
        return;
    // Opening the folder refills the list and deletes this item, so its path is taken first and
    // the item is not touched afterwards.
    const QByteArray path = item->data(kPathRole).toByteArray();
    OpenFolder(std::string(path.constData(), static_cast<std::size_t>(path.size())));
}
