// The window following what changes outside it: other programs changing
// the shown file or the current folder, file systems mounted and
// unmounted, files dropped from a file manager, and F5; and a Save that
// would write over what another program changed unseen.
#include "app/window/Main.h"

#include "app/window/BoxText.h"
#include "app/controls/DriveList.h"
#include "app/window/DropOpener.h"
#include "app/window/FailureText.h"
#include "app/controls/FieldEdit.h"
#include "app/controls/FileList.h"
#include "app/disk/FileSystem.h"
#include "app/controls/FolderList.h"
#include "app/disk/FolderWatcher.h"
#include "app/controls/MessageBoxes.h"
#include "app/disk/MountWatcher.h"
#include "app/disk/Paths.h"
#include "app/disk/Volumes.h"
#include "tag/ID3v2.h"

#include <QLineEdit>
#include <QShortcut>

#include <algorithm>

void TMainForm::FollowDesktop()
{
    FolderWatcher = new TFolderWatcher(this);
    FolderWatcher->WatchFolder(FolderList->Folder());
    connect(FolderList, &TFolderList::FolderChanged, FolderWatcher, &TFolderWatcher::WatchFolder);
    // Connected after FileListChange: the file is watched once it is read.
    connect(FileList, &TFileList::Change, this, [this] { FolderWatcher->WatchFile(FileList->SelectedPath()); });
    connect(FolderWatcher, &TFolderWatcher::Changed, this, &TMainForm::FollowFolder);

    auto* mounts = new TMountWatcher(this);
    connect(mounts, &TMountWatcher::MountsChanged, this, &TMainForm::FollowMounts);

    new TDropOpener(*this, [this](const std::string& path) { OpenPath(path); });

    auto* reload = new QShortcut(QKeySequence(Qt::Key_F5), this);
    connect(reload, &QShortcut::activated, this, [this] { FollowFolder({true, true, false}); });
}

void TMainForm::FollowFolder(const FolderEvents& events)
{
    if (events.folderGone)
        FolderWatcher->WatchFolder(FolderList->Folder());
    if (events.entries || events.folderGone) {
        if (!FolderList->Reload()) {
            LeaveLostFolder();
            return;
        }
        // Raises Change, which empties the boxes, when the shown file is
        // no longer there.
        FileList->Update(FolderList->Contents().files);
    }
    if (events.shownFile)
        ShowTagAgain();
}

void TMainForm::ShowTagAgain()
{
    // The file the boxes show, which the list may have left already (a
    // question about its edits is open).
    const std::string path = ShownPath;
    if (path.empty())
        return;
    FolderWatcher->WatchFile(path);
    // What cannot be read now (another program halfway through writing it)
    // shows as such; its next change shows it again. The user's own texts
    // stay in their boxes.
    ClearFacts();
    const bool read = TagObject->ReadTag(path);
    if (read)
        ShowFacts();
    else
        ShowUnreadable(path);
    const bool exists = read && TagObject->Exists();
    for (const ID3v2::Field& field : ID3v2::kFields) {
        TFieldEdit* box = FieldEdit(field.slot);
        if (box->Edited())
            continue;
        if (exists)
            box->ShowText(BoxText(TagObject->Text(field.slot)));
        else
            box->clear();
    }
}

bool TMainForm::ShowChangedTag(const std::string& path)
{
    // The boxes remember what they were last shown; the file's fields as
    // they now are, shown the same way, must be just that, but where the
    // user's own text is to take the field's place.
    TID3v2 now;
    if (path.empty() || !now.ReadTag(path))
        return false;  // Save says what it says for such a file
    bool changed = false;
    for (const ID3v2::Field& field : ID3v2::kFields) {
        const TFieldEdit* box = FieldEdit(field.slot);
        const QString onDisk = now.Exists() ? BoxText(now.Text(field.slot)) : QString();
        changed = changed || (!box->Edited() && onDisk != box->Shown());
    }
    if (!changed)
        return false;
    ShowTagAgain();
    ShowMessage(this, FileMessage(kSaveSentence, path, ChangedSinceShownText()));
    return true;
}

void TMainForm::LeaveLostFolder()
{
    // A folder removed or renamed: the nearest folder above it that is
    // still there. A drive that has gone: the home folder.
    std::string folder = FolderList->Folder();
    const std::string volume = VolumeOf(DriveList->Volumes(), folder);
    const std::vector<std::string> mounted = MountedVolumes();
    if (std::find(mounted.begin(), mounted.end(), volume) == mounted.end())
        folder = HomeFolder();
    for (;;) {
        int error = 0;
        if (!folder.empty() && ReadFolder(folder, error) && FolderList->OpenFolder(folder))
            break;
        if (folder.empty() || folder == "/") {
            FolderList->OpenFolder("/");
            break;
        }
        const std::string::size_type slash = folder.rfind('/');
        folder = slash == 0 || slash == std::string::npos ? std::string("/") : folder.substr(0, slash);
    }
    DriveList->SetVolumes(mounted, FolderList->Folder());
    DriveList->ShowFolder(FolderList->Folder());
}

void TMainForm::FollowMounts()
{
    const std::string folder = FolderList->Folder();
    const std::string volume = VolumeOf(DriveList->Volumes(), folder);
    std::vector<std::string> mounted = MountedVolumes();
    // Left while the drive list still knows the folder's drive.
    if (std::find(mounted.begin(), mounted.end(), volume) == mounted.end())
        LeaveLostFolder();
    else
        DriveList->SetVolumes(std::move(mounted), folder);
}
