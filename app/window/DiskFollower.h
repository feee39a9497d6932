// The lists and the shown tag following what changes outside the window:
// other programs changing the current folder or the shown file, the folder
// removed or renamed, file systems mounted and unmounted, and F5.
#pragma once

#include <QObject>

#include <functional>
#include <string>

class TDriveList;
class TFileList;
class TFolderList;
class TFolderWatcher;
struct FolderEvents;

class TDiskFollower : public QObject {
    Q_OBJECT
public:
    // What the follower needs of the window beside its lists.
    struct ShownTag {
        // The file whose tag the window shows; empty for none.
        std::function<std::string()> file;
        // Reads that file's tag again and shows it, the user's edits kept.
        std::function<void()> showAgain;
    };

    // Follows the folder that the folder list shows and the file the window
    // shows, from now on. The lists must outlive the follower. To be made
    // after the window has connected its own handler of the file list's
    // Change: the file is watched once the window has read it.
    TDiskFollower(TDriveList& drives, TFolderList& folders, TFileList& files, ShownTag shown, QObject* parent);

    // Reads the folder and the shown file's tag again, as after a change of
    // both.
    void ReadAllAgain();

private:
    void FollowFolder(const FolderEvents& events);
    void ShowTagAgain();
    void LeaveLostFolder();
    void FollowMounts();

    TDriveList& drives_;
    TFolderList& folders_;
    TFileList& files_;
    ShownTag shown_;
    TFolderWatcher* watcher_;
};
