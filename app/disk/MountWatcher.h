// Tells the window when a file system has been mounted or unmounted (a USB
// stick plugged in or pulled out): the kernel marks the mount table as
// changed to poll(2), so nothing is read until something has changed.
#pragma once

#include <QObject>

class QSocketNotifier;

class TMountWatcher : public QObject {
    Q_OBJECT
public:
    explicit TMountWatcher(QObject* parent);
    ~TMountWatcher() override;
    TMountWatcher(const TMountWatcher&) = delete;
    TMountWatcher& operator=(const TMountWatcher&) = delete;

signals:
    void MountsChanged();

private:
    int table_ = -1;
    QSocketNotifier* notifier_ = nullptr;
};
