#include "app/disk/MountWatcher.h"

#include <QSocketNotifier>

#include <fcntl.h>

TMountWatcher::TMountWatcher(QObject* parent) : QObject(parent)
{
    table_ = ID3v2::FileHandle(open("/proc/self/mounts", O_RDONLY | O_CLOEXEC));
    if (!table_)
        return;
    // A change shows as an exceptional condition (POLLPRI), which the poll
    // itself clears.
    notifier_ = new QSocketNotifier(table_.Get(), QSocketNotifier::Exception, this);
    connect(notifier_, &QSocketNotifier::activated, this, &TMountWatcher::MountsChanged);
}
