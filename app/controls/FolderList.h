// The folder list: the path from the root down to the current folder, one
// row a folder, then the current folder's subfolders one level further in.
// A double click on a row, or Enter on the selected row, opens that folder.
#pragma once

#include "app/disk/FileSystem.h"

#include <QListWidget>

#include <functional>
#include <string>

class TFolderList : public QListWidget {
    Q_OBJECT
public:
    TFolderList(int rowHeight, QWidget* parent);

    // Makes the folder current and raises FolderChanged. Opening the current
    // folder changes nothing. A folder that cannot be read is reported in an
    // error box and the list stays as it was; the result is then false, as
    // it is when the leave check, asked once the folder has been read (the
    // list showing the current folder's row meanwhile), says no.
    bool OpenFolder(const std::string& folder);
    void SetLeaveCheck(std::function<bool()> mayLeave) { mayLeave_ = std::move(mayLeave); }
    // Reads the current folder again and shows its subfolders as they now
    // are, the selected row kept where it still is; raises nothing. False,
    // with the list as it was, when the folder can no longer be read.
    bool Reload();
    const std::string& Folder() const { return folder_; }
    // What the current folder held when it was opened: its subfolders, and
    // the files that the file list shows a part of.
    const FolderContents& Contents() const { return contents_; }

signals:
    void FolderChanged(const std::string& folder);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Shows the path down to the folder and the subfolders of contents_;
    // the row of selectedPath is made current, or else the folder's own.
    void Fill(const std::string& selectedPath);
    void OpenRow(const QListWidgetItem* item);
    // Puts the selection back on the current folder's row.
    void ShowCurrentRow();

    std::string folder_;
    FolderContents contents_;
    std::function<bool()> mayLeave_;
};
