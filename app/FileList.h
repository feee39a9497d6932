// The list of the MP3 files in one folder, from which the user picks the
// file to work on.
#pragma once

#include <QListWidget>

#include <string>
#include <vector>

class TFileList : public QListWidget {
    Q_OBJECT
public:
    TFileList(int rowHeight, QWidget* parent);

    // Fills the list anew with those of the folder's files (regular,
    // non-hidden, sorted, as ReadFolder gives them) whose names end in
    // ".mp3" in any letter case, none selected, and raises Change.
    void SetFolder(const std::string& folder, const std::vector<std::string>& files);

    // The selected file's full path, with the exact bytes of its name; the
    // empty text when no file is selected.
    std::string SelectedPath() const;

    // Selects the file of that full path again, or none when it is not in
    // the list, without raising Change.
    void SelectQuietly(const std::string& path);

signals:
    // Another file has been selected, or the list has been filled anew with
    // no file selected. Selecting the selected file again raises nothing.
    void Change();

protected:
    // A click or key always selects the row it lands on; nothing deselects.
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event) const override;

private:
    std::string folder_;
    // The exact bytes of each row's name, in row order.
    std::vector<std::string> names_;
};

// Whether a file name matches the mask "*.mp3", letter case aside.
bool IsMp3Name(const std::string& name);
