#include "app/disk/MountWatcher.h"

#include <QSocketNotifier>

#include <fcntl.h>
#include <unistd.h>

TMountWatcher::TMountWatcher(QObject* parent) : QObject(parent)
{
    table_ = open("/proc/self/mounts", O_RDONLY | O_CLOEXEC);
    if (table_ < 0)
        return;
    // A change shows as an exceptional condition (POLLPRI), which the poll
    // itself clears.
    notifier_ = new QSocketNotifier(table_, QSocketNotifier::Exception, this);
    connect(notifier_, &QSocketNotifier::activated, this, &TMountWatcher::MountsChanged);
}

TMountWatcher::~TMountWatcher()
{
    if (table_ >= 0)
        close(table_);
}
