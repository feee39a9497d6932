/*
 * Shows a folder's MP3 files and keeps the exact bytes of their names beside the rows. SetFolder
 * fills rows and names_ in step, so a row number indexes names_, and SelectedPath builds its path
 * from the bytes rather than from the shown text. SetFolder and SelectQuietly both work with
 * signals blocked; only SetFolder then raises Change itself.
 */
#include "app/FileList.h"

#include "app/ListRowDelegate.h"
#include "app/Paths.h"

#include <QStringList>


bool IsMp3Name(const std::string& name)
{
    static constexpr char kExtension[] = ".mp3";
    constexpr std::size_t length = sizeof kExtension - 1;
    if (name.size() < length)
        return false;
    for (std::size_t i = 0; i < length; ++i) {
        // For "a.MP3" the comparison starts at 5 - 4 = 1, the dot. Only A to Z are folded,
        // whatever the locale.
        char c = name[name.size() - length + i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != kExtension[i])
            return false;
    }
    return true;
}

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
    {
        const QSignalBlocker quiet(this);
        clear();
        names_.clear();
        QStringList rows;
        for (const std::string& name : files) {
            if (!IsMp3Name(name))
                continue;
            rows.append(PathForDisplay(name));
            names_.push_back(name);
        }
        // One insertion for all rows: a folder of thousands fills at once.
        addItems(rows);
    }
    // Raised outside the block above, since the blocker would swallow this signal too.
    emit Change();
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
    clearSelection();
}

QItemSelectionModel::SelectionFlags TFileList::selectionCommand(const QModelIndex& index, const QEvent* event) const
{
    if (!index.isValid())
        return QItemSelectionModel::NoUpdate;
    const QItemSelectionModel::SelectionFlags natural = QListWidget::selectionCommand(index, event);
    if (natural == QItemSelectionModel::NoUpdate)
        return natural;
    // A Ctrl+click on the selected row would deselect it by the base's answer; any answer other
    // than NoUpdate becomes a plain selection.
    return QItemSelectionModel::ClearAndSelect;
}
