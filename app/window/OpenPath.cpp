// The window opening a file or folder that it is given, rather than one
// the user walks the lists to.
#include "app/window/Main.h"

#include "app/controls/FileList.h"
#include "app/disk/FileSystem.h"
#include "app/controls/FolderList.h"
#include "app/controls/MessageBoxes.h"
#include "app/disk/Paths.h"
#include "app/disk/PathToOpen.h"

#include <QPushButton>

void TMainForm::OpenPath(const std::string& given)
{
    const PathToOpen target = ResolvePathToOpen(given, CurrentFolder());
    if (target.kind == PathToOpen::Kind::Unusable) {
        ShowError(this, QStringLiteral("Can not open: %1\n%2")
                            .arg(PathForDisplay(given), QString::fromLocal8Bit(target.reason.c_str())));
        return;
    }
    if (FolderList->OpenFolder(target.folder) && target.kind == PathToOpen::Kind::File &&
        !FileList->Choose(target.name)) {
        // A file that came after the folder was last read.
        if (FolderList->Reload())
            FileList->Update(FolderList->Contents().files);
        FileList->Choose(target.name);
    }
    CloseButton->setFocus();
}
