/*
 * Shows the path to the open folder as a staircase of rows, with its subfolders one level below. A
 * double click or Enter goes through OpenRow to OpenFolder, which reads the new folder before
 * touching anything, so a failed or refused move leaves the list as it was. Each row carries its
 * full path as raw bytes, because the shown text is only for display.
 */
#include "app/FolderList.h"

#include "app/FileSystem.h"
#include "app/ListRowDelegate.h"
#include "app/MessageBoxes.h"
#include "app/Paths.h"

#include <QByteArray>
#include <QKeyEvent>
#include <QStyle>

#include <cstring>

namespace {

constexpr int kPathRole = Qt::UserRole;  // the row's full path, a QByteArray

QByteArray Bytes(const std::string& text)
{
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

TFolderList::TFolderList(int rowHeight, QWidget* parent) : QListWidget(parent)
{
    setSelectionMode(SingleSelection);
    setUniformItemSizes(true);
    const int iconSide = rowHeight - 2;
    setIconSize(QSize(iconSide, iconSide));
    // With 16-pixel rows the icon is 14 a side and each level is indented by 14 - 14 / 4 = 11.
    setItemDelegate(new TListRowDelegate(rowHeight, iconSide - iconSide / 4, this));
    connect(this, &QListWidget::itemDoubleClicked, this, &TFolderList::OpenRow);
}

bool TFolderList::OpenFolder(const std::string& folder)
{
    if (folder == folder_)
        return true;
    int error = 0;
    std::optional<FolderContents> contents = ReadFolder(folder, error);
    if (!contents) {
        ShowError(this, QStringLiteral("Can not open the folder: %1\n%2")
                            .arg(PathForDisplay(folder), QString::fromLocal8Bit(std::strerror(error))));
        return false;
    }
    // Asked only once the folder has been read, so the user is not questioned about a move that
    // cannot happen. On refusal the highlight returns to the row of the folder still open.
    if (mayLeave_ && !mayLeave_()) {
        ShowCurrentRow();
        return false;
    }
    folder_ = folder;
    contents_ = std::move(*contents);

    clear();
    const QIcon openIcon = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closedIcon = style()->standardIcon(QStyle::SP_DirClosedIcon);
    const std::vector<PathStep> steps = PathSteps(folder);
    int level = 0;
    for (const PathStep& step : steps) {
        auto* item = new QListWidgetItem(openIcon, PathForDisplay(step.name), this);
        item->setData(kPathRole, Bytes(step.path));
        item->setData(TListRowDelegate::kLevelRole, level++);
    }
    // The last path step is the open folder itself. After two steps, at levels 0 and 1, the
    // subfolders get level 2.
    QListWidgetItem* current = count() > 0 ? item(count() - 1) : nullptr;
    for (const std::string& name : contents_.subfolders) {
        auto* item = new QListWidgetItem(closedIcon, PathForDisplay(name), this);
        item->setData(kPathRole, Bytes(JoinPath(folder, name)));
        item->setData(TListRowDelegate::kLevelRole, level);
    }
    if (current != nullptr) {
        setCurrentItem(current);
        scrollToItem(current);
    }

    // Comes last, because the main window's handler reads Contents() and needs the new folder's
    // files there.
    emit FolderChanged(folder_);
    return true;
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
    // Enter on the keypad carries KeypadModifier, which is masked out so that both Enter keys
    // work.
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
    // The path is copied out first: OpenFolder clears the list, which deletes this item.
    const QByteArray path = item->data(kPathRole).toByteArray();
    OpenFolder(std::string(path.constData(), static_cast<std::size_t>(path.size())));
}
