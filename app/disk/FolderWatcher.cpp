/*
 * Turns inotify events into gathered Changed signals. The folder's and the file's watches share
 * one descriptor. When it has data the notifier calls ReadEvents, which drains it into pending_
 * and starts gather_, and the timer's end has Tell send the result. A watch number of -1 stands
 * for no watch.
 */
#include "app/disk/FolderWatcher.h"

#include <QSocketNotifier>

#include <sys/inotify.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

namespace {

// IN_ONLYDIR is no event: it makes adding the watch fail when the path is not a folder.
constexpr uint32_t kFolderEvents = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_MODIFY | IN_ATTRIB |
                                   IN_CLOSE_WRITE | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;
constexpr uint32_t kFileEvents = IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE | IN_DELETE_SELF | IN_MOVE_SELF;
constexpr uint32_t kEntryEvents = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO;
constexpr uint32_t kGoneEvents = IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT;
// Within a second of a change, as a person expects, yet a folder being
// filled is listed a few times a second at most.
constexpr int kGatherMilliseconds = 150;

}  // namespace

TFolderWatcher::TFolderWatcher(QObject* parent) : QObject(parent)
{
    gather_.setSingleShot(true);
    gather_.setInterval(kGatherMilliseconds);
    connect(&gather_, &QTimer::timeout, this, &TFolderWatcher::Tell);
    // Must not block: ReadEvents reads until nothing is left, and a blocking read would then hang
    // the window.
    inotify_ = ID3v2::FileHandle(inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
    // Without inotify (its limit of instances reached) the window works as
    // before: it shows what it read when the user chose.
    if (!inotify_)
        return;
    notifier_ = new QSocketNotifier(inotify_.Get(), QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &TFolderWatcher::ReadEvents);
}

void TFolderWatcher::WatchFolder(const std::string& folder)
{
    if (!inotify_)
        return;
    if (folderWatch_ >= 0)
        inotify_rm_watch(inotify_.Get(), folderWatch_);
    folderWatch_ = folder.empty() ? -1 : inotify_add_watch(inotify_.Get(), folder.c_str(), kFolderEvents);
    // What was gathered for the folder before must not be told as news of this one. Its events
    // still in the queue carry the old watch number, which ReadEvents no longer matches.
    pending_ = {};
    gather_.stop();
}

void TFolderWatcher::WatchFile(const std::string& path)
{
    if (!inotify_)
        return;
    const int before = fileWatch_;
    // The same file gives the same watch again.
    fileWatch_ = path.empty() ? -1 : inotify_add_watch(inotify_.Get(), path.c_str(), kFileEvents);
    // For an unchanged file both numbers are equal, and removing the old watch would end the new
    // one too.
    if (before >= 0 && before != fileWatch_)
        inotify_rm_watch(inotify_.Get(), before);
    // "/music/a.mp3" gives "a.mp3"; without a slash, npos + 1 wraps to 0 and the whole path is
    // kept.
    fileName_ = path.substr(path.rfind('/') + 1);
}

void TFolderWatcher::ReadEvents()
{
    alignas(inotify_event) std::array<char, 16384> buffer{};
    for (;;) {
        const ssize_t length = read(inotify_.Get(), buffer.data(), buffer.size());
        if (length <= 0)
            break;
        for (ssize_t at = 0; at < length;) {
            inotify_event event{};
            // Events vary in length: a 16-byte header with a 16-byte padded name puts the next
            // event 32 bytes on.
            std::memcpy(&event, buffer.data() + at, sizeof event);
            const char* name = buffer.data() + at + static_cast<ssize_t>(sizeof event);
            at += static_cast<ssize_t>(sizeof event + event.len);
            // The kernel has dropped events, so the entries and the shown file both count as
            // changed. Tested before the watch numbers because this event carries -1, which
            // folderWatch_ may hold too.
            if ((event.mask & IN_Q_OVERFLOW) != 0) {
                pending_ = {true, true, false};
                continue;
            }
            if (event.wd == folderWatch_) {
                if ((event.mask & kGoneEvents) != 0)
                    pending_.folderGone = true;
                if ((event.mask & kEntryEvents) != 0)
                    pending_.entries = true;
                // Catches a file renamed into place, which the file's own watch misses because it
                // stays with the old file.
                if (event.len > 0 && !fileName_.empty() && fileName_ == name)
                    pending_.shownFile = true;
            } else if (event.wd == fileWatch_ && event.wd >= 0) {
                pending_.shownFile = true;
            }
        }
    }
    // A running timer is not started again, or a steady stream of events would put the signal off
    // without end.
    if ((pending_.entries || pending_.shownFile || pending_.folderGone) && !gather_.isActive())
        gather_.start();
}

void TFolderWatcher::Tell()
{
    // Cleared before the signal, so that whatever a slot sets going is gathered afresh and not
    // wiped afterwards.
    const FolderEvents events = pending_;
    pending_ = {};
    emit Changed(events);
}
