// Tells the window when a file system has been mounted or unmounted (a USB
// stick plugged in or pulled out): the kernel marks the mount table as
// changed to poll(2), so nothing is read until something has changed.
#pragma once

#include "tag/file/FileHandle.h"

#include <QObject>

class QSocketNotifier;

class TMountWatcher : public QObject {
    Q_OBJECT
public:
    explicit TMountWatcher(QObject* parent);
    TMountWatcher(const TMountWatcher&) = delete;
    TMountWatcher& operator=(const TMountWatcher&) = delete;

signals:
    void MountsChanged();

private:
    ID3v2::FileHandle table_;
    QSocketNotifier* notifier_ = nullptr;
};
