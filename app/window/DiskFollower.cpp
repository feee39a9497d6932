#include "app/window/DiskFollower.h"

#include "app/controls/DriveList.h"
#include "app/controls/FileList.h"
#include "app/controls/FolderList.h"
#include "app/disk/FileSystem.h"
#include "app/disk/FolderWatcher.h"
#include "app/disk/MountWatcher.h"
#include "app/disk/Volumes.h"

#include <algorithm>

TDiskFollower::TDiskFollower(TDriveList& drives, TFolderList& folders, TFileList& files, ShownTag shown,
                             QObject* parent)
    : QObject(parent), drives_(drives), folders_(folders), files_(files), shown_(std::move(shown)),
      watcher_(new TFolderWatcher(this))
{
    watcher_->WatchFolder(folders_.Folder());
    connect(&folders_, &TFolderList::FolderChanged, watcher_, &TFolderWatcher::WatchFolder);
    connect(&files_, &TFileList::Change, this, [this] { watcher_->WatchFile(shown_.file()); });
    connect(watcher_, &TFolderWatcher::Changed, this, &TDiskFollower::FollowFolder);

    auto* mounts = new TMountWatcher(this);
    connect(mounts, &TMountWatcher::MountsChanged, this, &TDiskFollower::FollowMounts);
}

void TDiskFollower::ReadAllAgain()
{
    FollowFolder({true, true, false});
}

void TDiskFollower::FollowFolder(const FolderEvents& events)
{
    if (events.folderGone)
        watcher_->WatchFolder(folders_.Folder());
    if (events.entries || events.folderGone) {
        if (!folders_.Reload()) {
            LeaveLostFolder();
            return;
        }
        // Raises Change, which empties the boxes, when the shown file is
        // no longer there.
        files_.Update(folders_.Contents().files);
    }
    if (events.shownFile)
        ShowTagAgain();
}

void TDiskFollower::ShowTagAgain()
{
    // The file the window shows, which the list may have left already (a
    // question about its edits is open).
    const std::string path = shown_.file();
    if (path.empty())
        return;
    // A file put in its place by a rename is another file.
    watcher_->WatchFile(path);
    shown_.showAgain();
}

void TDiskFollower::LeaveLostFolder()
{
    // A folder removed or renamed: the nearest folder above it that is
    // still there. A drive that has gone: the home folder.
    std::string folder = folders_.Folder();
    const std::string volume = VolumeOf(drives_.Volumes(), folder);
    const std::vector<std::string> mounted = MountedVolumes();
    if (std::find(mounted.begin(), mounted.end(), volume) == mounted.end())
        folder = HomeFolder();
    for (;;) {
        int error = 0;
        if (!folder.empty() && ReadFolder(folder, error) && folders_.OpenFolder(folder))
            break;
        if (folder.empty() || folder == "/") {
            folders_.OpenFolder("/");
            break;
        }
        const std::string::size_type slash = folder.rfind('/');
        folder = slash == 0 || slash == std::string::npos ? std::string("/") : folder.substr(0, slash);
    }
    drives_.SetVolumes(mounted, folders_.Folder());
    drives_.ShowFolder(folders_.Folder());
}

void TDiskFollower::FollowMounts()
{
    const std::string folder = folders_.Folder();
    const std::string volume = VolumeOf(drives_.Volumes(), folder);
    std::vector<std::string> mounted = MountedVolumes();
    // Left while the drive list still knows the folder's drive.
    if (std::find(mounted.begin(), mounted.end(), volume) == mounted.end())
        LeaveLostFolder();
    else
        drives_.SetVolumes(std::move(mounted), folder);
}
