/*
 * Shows the MP3 files of one folder and turns the selected row back into an exact path. Fill
 * builds the rows and names_ together, so one row number serves for both. Refilling and quiet
 * selection run with signals blocked, and SetFolder, Update and the key handler then emit Change
 * themselves where it is due; a click or Choose raises it through the selection signal connected
 * in the constructor.
 */
#include "app/controls/FileList.h"

#include "app/controls/ListRowDelegate.h"
#include "app/disk/Paths.h"

#include <QKeyEvent>
#include <QScrollBar>
#include <QStringList>

#include <algorithm>

TFileList::TFileList(int rowHeight, QWidget* parent) : QListWidget(parent)
{
    setSelectionMode(SingleSelection);
    setUniformItemSizes(true);
    setItemDelegate(new TListRowDelegate(rowHeight, 0, this));
    // The selection model reports only real changes, so clicking the
    // selected file again raises nothing.
    connect(this, &QListWidget::itemSelectionChanged, this, &TFileList::Change);
}

void TFileList::SetFolder(const std::string& folder, const std::vector<std::string>& files)
{
    folder_ = folder;
    Fill(files);
    emit Change();
}

void TFileList::Update(const std::vector<std::string>& files)
{
    const QList<QListWidgetItem*> selected = selectedItems();
    if (selected.isEmpty()) {
        Fill(files);
        return;
    }
    // Copied, not referenced: Fill empties names_.
    const std::string chosen = names_[static_cast<std::size_t>(row(selected.front()))];
    const int scrolled = verticalScrollBar()->value();
    Fill(files);
    const auto found = std::find(names_.begin(), names_.end(), chosen);
    if (found == names_.end()) {
        emit Change();
        return;
    }
    const QSignalBlocker quiet(this);
    setCurrentRow(static_cast<int>(found - names_.begin()), QItemSelectionModel::ClearAndSelect);
    // Comes last because refilling and setCurrentRow may both scroll the list; the user's view of
    // it is to stay put.
    verticalScrollBar()->setValue(scrolled);
}

bool TFileList::Choose(const std::string& name)
{
    const auto found = std::find(names_.begin(), names_.end(), name);
    if (found == names_.end())
        return false;
    setCurrentRow(static_cast<int>(found - names_.begin()), QItemSelectionModel::ClearAndSelect);
    scrollToItem(currentItem());
    return true;
}

void TFileList::Fill(const std::vector<std::string>& files)
{
    // A blocker restores the state it found, so a caller may hold one of its own around this.
    const QSignalBlocker quiet(this);
    clear();
    names_.clear();
    QStringList rows;
    for (const std::string& name : files) {
        // Skipped names get neither a row nor an entry: a.mp3, b.txt, c.MP3 give rows 0 and 1, and
        // names_ holds a.mp3 and c.MP3.
        if (!IsMp3Name(name))
            continue;
        rows.append(PathForDisplay(name));
        names_.push_back(name);
    }
    // One insertion for all rows: a folder of thousands fills at once.
    addItems(rows);
}

std::string TFileList::SelectedPath() const
{
    const QList<QListWidgetItem*> selected = selectedItems();
    if (selected.isEmpty())
        return {};
    return JoinPath(folder_, names_[static_cast<std::size_t>(row(selected.front()))]);
}

void TFileList::SelectQuietly(const std::string& path)
{
    const QSignalBlocker quiet(this);
    for (std::size_t row = 0; row < names_.size(); ++row) {
        if (JoinPath(folder_, names_[row]) == path) {
            setCurrentRow(static_cast<int>(row), QItemSelectionModel::ClearAndSelect);
            return;
        }
    }
    // This drops the selection but not the current row, which is why the other methods ask
    // selectedItems() and not currentRow() whether a file is chosen.
    clearSelection();
}

void TFileList::keyPressEvent(QKeyEvent* event)
{
    const bool upOrDown = event->key() == Qt::Key_Down || event->key() == Qt::Key_Up;
    if (upOrDown && event->modifiers() == Qt::NoModifier && selectedItems().isEmpty() && count() > 0) {
        setCurrentRow(0, QItemSelectionModel::ClearAndSelect);
        return;
    }
    // A key may select twice over (the current row, then the row again);
    // Change comes once, after the key, so that what answers it has the
    // last word on the selection.
    const std::string before = SelectedPath();
    {
        const QSignalBlocker quiet(this);
        QListWidget::keyPressEvent(event);
    }
    // Down on the last row, for one, leaves the path as it was and raises nothing.
    if (SelectedPath() != before)
        emit Change();
}

QItemSelectionModel::SelectionFlags TFileList::selectionCommand(const QModelIndex& index, const QEvent* event) const
{
    // A click below the last row has no valid index; Qt's own answer could clear the selection.
    if (!index.isValid())
        return QItemSelectionModel::NoUpdate;
    const QItemSelectionModel::SelectionFlags natural = QListWidget::selectionCommand(index, event);
    if (natural == QItemSelectionModel::NoUpdate)
        return natural;
    // Replaces Qt's answer to a Ctrl+click on the selected row, which would deselect it.
    return QItemSelectionModel::ClearAndSelect;
}
