/*
 * Turns the given path into a folder and perhaps a name, then drives the folder list first and the
 * file list second, because the name is looked up among that folder's files.
 */
#include "app/window/PathOpener.h"

#include "app/controls/FileList.h"
#include "app/controls/FolderList.h"
#include "app/controls/MessageBoxes.h"
#include "app/disk/FileSystem.h"
#include "app/disk/Paths.h"
#include "app/disk/PathToOpen.h"

TPathOpener::TPathOpener(TFolderList& folders, TFileList& files, QWidget& window)
    : folders_(folders), files_(files), window_(window)
{
}

void TPathOpener::Open(const std::string& given)
{
    const PathToOpen target = ResolvePathToOpen(given, CurrentFolder());
    if (target.kind == PathToOpen::Kind::Unusable) {
        ShowError(&window_, QStringLiteral("Can not open: %1\n%2")
                                .arg(PathForDisplay(given), QString::fromLocal8Bit(target.reason.c_str())));
        return;
    }
    // A folder that fails to open, or a target that is itself a folder, ends here without a lookup
    // in the file list.
    if (folders_.OpenFolder(target.folder) && target.kind == PathToOpen::Kind::File &&
        !files_.Choose(target.name)) {
        // A file that came after the folder was last read.
        if (folders_.Reload())
            files_.Update(folders_.Contents().files);
        files_.Choose(target.name);
    }
}
