// Opening a file or folder that the window is given (on the command line,
// or dropped on it) rather than one the user walks the lists to.
#pragma once

#include <string>

class QWidget;
class TFileList;
class TFolderList;

class TPathOpener {
public:
    // Opens in these lists; a path that cannot be opened is told in an
    // error box over the window. The lists and the window must outlive it.
    TPathOpener(TFolderList& folders, TFileList& files, QWidget& window);

    // A file: its folder in the folder list, the file chosen in the file
    // list (which raises the file list's Change). A folder: that folder.
    // Where the path cannot be opened, the lists stay.
    void Open(const std::string& path);

private:
    TFolderList& folders_;
    TFileList& files_;
    QWidget& window_;
};
