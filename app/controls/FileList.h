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

    // Fills the list anew with the same folder's files as they now are,
    // keeping the selected file selected while it is among them. Raises
    // Change only when the selected file is gone.
    void Update(const std::vector<std::string>& files);

    // Selects the file of that exact name, raising Change as a click would;
    // false when the list does not show it.
    bool Choose(const std::string& name);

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
    // Down or Up with no file selected selects the first file, rather than
    // the one after the row that the focus came in on. A key raises Change
    // once, after the list has done with it.
    void keyPressEvent(QKeyEvent* event) override;
    // A click or key always selects the row it lands on; nothing deselects.
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event) const override;

private:
    // Puts the MP3 files among the names into the list, signals held back.
    void Fill(const std::vector<std::string>& files);

    std::string folder_;
    // The exact bytes of each row's name, in row order.
    std::vector<std::string> names_;
};
