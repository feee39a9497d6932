// Tells the window when the folder it shows, or the file it shows, has
// changed on disk, through the kernel's inotify: entries added, removed or
// renamed; the shown file written, its times or attributes changed, or put
// in place by a rename; the folder itself removed, renamed or unmounted.
// What comes in is gathered for a short while and told in one signal, so
// that another program filling a folder costs the window one listing a
// while, not one an entry.
#pragma once

#include "tag/file/FileHandle.h"

#include <QObject>
#include <QTimer>

#include <string>

class QSocketNotifier;

struct FolderEvents {
    bool entries = false;     // names came or went in the folder
    bool shownFile = false;   // the shown file may be another now
    bool folderGone = false;  // the folder is no longer where it was
};

class TFolderWatcher : public QObject {
    Q_OBJECT
public:
    explicit TFolderWatcher(QObject* parent);
    TFolderWatcher(const TFolderWatcher&) = delete;
    TFolderWatcher& operator=(const TFolderWatcher&) = delete;

    // Watches this folder from now on, the empty path for none.
    void WatchFolder(const std::string& folder);
    // Watches the shown file, in the folder or through a link elsewhere;
    // the empty path for none. Called again after each reading, since a
    // file put in its place by a rename is another file.
    void WatchFile(const std::string& path);

signals:
    void Changed(const FolderEvents& events);

private:
    void ReadEvents();
    void Tell();

    ID3v2::FileHandle inotify_;
    QSocketNotifier* notifier_ = nullptr;
    int folderWatch_ = -1;
    int fileWatch_ = -1;
    std::string fileName_;  // the shown file's name in the folder
    FolderEvents pending_;
    QTimer gather_;
};
