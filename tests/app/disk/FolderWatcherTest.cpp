// The watch on the shown folder and file: what comes in is gathered and
// told, however much comes and however fast.
#include "app/disk/FolderWatcher.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

#include <fstream>
#include <vector>

namespace {

// How many events the kernel queues for one inotify instance before it
// drops the rest and queues an overflow in their place.
int QueuedEventsLimit()
{
    std::ifstream limit("/proc/sys/fs/inotify/max_queued_events");
    int events = 0;
    limit >> events;
    return events;
}

void Touch(const QString& path)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Append));
    QVERIFY(file.write("x", 1) == 1);
}

}  // namespace

class FolderWatcherTest : public QObject {
    Q_OBJECT
private slots:
    void init();

    void anOverflowTellsTheShownFileAndTheEntries();
    void aFolderChangingFasterThanTheGatheringIsToldMeanwhile();

private:
    std::unique_ptr<QTemporaryDir> folder_;
    std::unique_ptr<TFolderWatcher> watcher_;
    std::vector<FolderEvents> told_;
};

void FolderWatcherTest::init()
{
    folder_ = std::make_unique<QTemporaryDir>();
    QVERIFY(folder_->isValid());
    Touch(folder_->filePath(QStringLiteral("shown.mp3")));
    Touch(folder_->filePath(QStringLiteral("a.mp3")));
    Touch(folder_->filePath(QStringLiteral("b.mp3")));
    told_.clear();
    watcher_ = std::make_unique<TFolderWatcher>(nullptr);
    connect(watcher_.get(), &TFolderWatcher::Changed, this, [this](const FolderEvents& events) { told_.push_back(events); });
    watcher_->WatchFolder(QFile::encodeName(folder_->path()).toStdString());
    watcher_->WatchFile(QFile::encodeName(folder_->filePath(QStringLiteral("shown.mp3"))).toStdString());
}

// The kernel drops what it cannot queue: a change to the shown file and a
// new entry among it. The overflow alone says so, and the window must then
// read both again.
void FolderWatcherTest::anOverflowTellsTheShownFileAndTheEntries()
{
    const int limit = QueuedEventsLimit();
    if (limit <= 0 || limit > (1 << 20))
        QSKIP("the kernel's queue of inotify events is not of a size to fill here");
    // Changes to two other files in turn (the kernel folds repeats of one
    // event together), none of them an entry or the shown file, all before
    // the watcher reads any: the queue fills.
    const QByteArray a = QFile::encodeName(folder_->filePath(QStringLiteral("a.mp3")));
    const QByteArray b = QFile::encodeName(folder_->filePath(QStringLiteral("b.mp3")));
    for (int i = 0; i <= limit; ++i)
        QCOMPARE(::chmod(i % 2 == 0 ? a.constData() : b.constData(), i % 4 < 2 ? 0644 : 0640), 0);
    Touch(folder_->filePath(QStringLiteral("shown.mp3")));
    Touch(folder_->filePath(QStringLiteral("new.mp3")));

    QTRY_VERIFY_WITH_TIMEOUT(!told_.empty(), 5000);
    QVERIFY(told_.front().shownFile);
    QVERIFY(told_.front().entries);
}

// Another program filling the folder without a pause as long as the
// gathering: the window is still told, while it goes on, not only once it
// stops.
void FolderWatcherTest::aFolderChangingFasterThanTheGatheringIsToldMeanwhile()
{
    // Each round waits at least 20 ms, so the gathering's 150 ms have passed
    // long before the last; only a gathering started again by every change
    // would still be waiting then.
    for (int round = 0; round < 100 && told_.empty(); ++round) {
        Touch(folder_->filePath(QStringLiteral("new%1.mp3").arg(round)));
        QTest::qWait(20);
    }
    QVERIFY(!told_.empty());
    QVERIFY(told_.front().entries);
}

QTEST_GUILESS_MAIN(FolderWatcherTest)
#include "FolderWatcherTest.moc"
