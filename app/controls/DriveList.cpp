/*
 * Keeps the combo box's rows and volumes_ in the same order, so that a row's index also finds the
 * exact path of its volume, whatever PathForDisplay made of it for the eye. A choice by the user
 * goes out as DriveChosen, while SetVolumes and ShowFolder move the box without raising it.
 */
#include "app/controls/DriveList.h"

#include "app/disk/Paths.h"
#include "app/disk/Volumes.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QStyle>

#include <algorithm>

TDriveList::TDriveList(std::vector<std::string> volumes, QWidget* parent)
    : QComboBox(parent), volumes_(std::move(volumes))
{
    Fill();
    // Qt raises activated for the user's choice alone, not for setCurrentIndex, so ShowFolder
    // cannot set off DriveChosen.
    connect(this, &QComboBox::activated, this, [this](int index) {
        if (index >= 0 && static_cast<std::size_t>(index) < volumes_.size())
            emit DriveChosen(volumes_[static_cast<std::size_t>(index)]);
    });
    view()->installEventFilter(this);
    view()->setAccessibleName(QStringLiteral("Drives"));
}

void TDriveList::SetVolumes(std::vector<std::string> volumes, const std::string& folder)
{
    if (volumes == volumes_)
        return;
    volumes_ = std::move(volumes);
    // Clearing and refilling move the current index (the first row added becomes current); none of
    // that is to be heard outside.
    const QSignalBlocker quiet(this);
    clear();
    Fill();
    ShowFolder(folder);
}

void TDriveList::Fill()
{
    const QIcon icon = style()->standardIcon(QStyle::SP_DriveHDIcon);
    for (const std::string& volume : volumes_)
        addItem(icon, PathForDisplay(volume));
}

bool TDriveList::eventFilter(QObject* watched, QEvent* event)
{
    // A shortcut override taken by the drop-down makes the key its own.
    if (watched == view() && event->type() == QEvent::ShortcutOverride &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        event->accept();
        return true;
    }
    return QComboBox::eventFilter(watched, event);
}

void TDriveList::ShowFolder(const std::string& folder)
{
    const std::string volume = VolumeOf(volumes_, folder);
    const auto found = std::find(volumes_.begin(), volumes_.end(), volume);
    // The second volume gives 1; a volume that is not in the list gives -1, which leaves the box
    // showing none.
    setCurrentIndex(found == volumes_.end() ? -1 : static_cast<int>(found - volumes_.begin()));
}
