// Following the disk without a window: the drive, folder and file lists of
// their own, and a stand-in for the shown tag that counts how often it is
// asked to show the tag again.
#include "Fixtures.h"
#include "TestFolder.h"
#include "WindowDriver.h"

#include "app/controls/DriveList.h"
#include "app/controls/FileList.h"
#include "app/controls/FolderList.h"
#include "app/disk/Volumes.h"
#include "app/window/DiskFollower.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <cstdio>
#include <memory>

namespace {

QStringList Rows(const QListWidget& list)
{
    QStringList rows;
    for (int row = 0; row < list.count(); ++row)
        rows << list.item(row)->text();
    return rows;
}

}  // namespace

class DiskFollowerTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void entriesComeAndGoInTheFileList();
    void theShownFileChangedIsShownAgain();
    void readingAllAgainReadsTheFolderAndTheShownTag();
    void aFolderRemovedIsLeftForTheNearestAbove();

private:
    std::string Local(const QString& path) const { return QFile::encodeName(path).toStdString(); }
    void Follow();

    TestFolder folder_;
    std::unique_ptr<QWidget> window_;
    TDriveList* drives_ = nullptr;
    TFolderList* folders_ = nullptr;
    TFileList* files_ = nullptr;
    std::unique_ptr<TDiskFollower> follower_;
    std::string shown_;
    int shownAgain_ = 0;
};

void DiskFollowerTest::init()
{
    QVERIFY(folder_.Renew());
    QVERIFY(QDir(folder_.Path()).mkpath(QStringLiteral("music/inner")));
    WriteFile(folder_.PathOf("music/a.mp3"), Audio());
    WriteFile(folder_.PathOf("music/shown.mp3"), TagOf(3, TextFrame("TIT2", "Old")) + Audio());
    window_ = std::make_unique<QWidget>();
    drives_ = new TDriveList(MountedVolumes(), window_.get());
    folders_ = new TFolderList(16, window_.get());
    files_ = new TFileList(16, window_.get());
    // As the window links them.
    connect(folders_, &TFolderList::FolderChanged, files_,
            [this](const std::string& folder) { files_->SetFolder(folder, folders_->Contents().files); });
    QVERIFY(folders_->OpenFolder(Local(folder_.PathOf("music"))));
    shown_.clear();
    shownAgain_ = 0;
}

void DiskFollowerTest::cleanup()
{
    follower_.reset();
    window_.reset();
    folder_.Remove();
}

void DiskFollowerTest::Follow()
{
    follower_ = std::make_unique<TDiskFollower>(*drives_, *folders_, *files_,
                                                TDiskFollower::ShownTag{[this] { return shown_; },
                                                                        [this] { ++shownAgain_; }},
                                                nullptr);
}

void DiskFollowerTest::entriesComeAndGoInTheFileList()
{
    Follow();
    QVERIFY(files_->Choose("a.mp3"));
    WriteFile(folder_.PathOf("music/new.mp3"), Audio());
    QTRY_COMPARE_WITH_TIMEOUT(Rows(*files_), (QStringList{"a.mp3", "new.mp3", "shown.mp3"}), kStateWait);
    QVERIFY(QFile::remove(folder_.PathOf("music/shown.mp3")));
    QTRY_COMPARE_WITH_TIMEOUT(Rows(*files_), (QStringList{"a.mp3", "new.mp3"}), kStateWait);
    // The chosen file stays chosen while it is there.
    QCOMPARE(files_->SelectedPath(), Local(folder_.PathOf("music/a.mp3")));
    QCOMPARE(shownAgain_, 0);
}

// The shown file, reached through a link from a folder elsewhere (which
// no watch of the folder sees), written in place, then replaced by a
// rename: another file under its name, which must be watched in its turn.
void DiskFollowerTest::theShownFileChangedIsShownAgain()
{
    QVERIFY(QDir(folder_.Path()).mkdir(QStringLiteral("elsewhere")));
    const QString real = folder_.PathOf("elsewhere/real.mp3");
    WriteFile(real, TagOf(3, TextFrame("TIT2", "Old")) + Audio());
    QVERIFY(QFile::link(real, folder_.PathOf("music/link.mp3")));
    QVERIFY(folders_->Reload());
    files_->Update(folders_->Contents().files);
    Follow();
    shown_ = Local(folder_.PathOf("music/link.mp3"));
    QVERIFY(files_->Choose("link.mp3"));

    WriteFile(real, TagOf(3, TextFrame("TIT2", "Newer")) + Audio());
    QTRY_COMPARE_WITH_TIMEOUT(shownAgain_, 1, kStateWait);
    WriteFile(folder_.PathOf("elsewhere/next.tmp"), TagOf(3, TextFrame("TIT2", "Renamed")) + Audio());
    QCOMPARE(std::rename(Local(folder_.PathOf("elsewhere/next.tmp")).c_str(), Local(real).c_str()), 0);
    QTRY_VERIFY_WITH_TIMEOUT(shownAgain_ >= 2, kStateWait);
    const int before = shownAgain_;
    WriteFile(real, TagOf(3, TextFrame("TIT2", "Last")) + Audio());
    QTRY_VERIFY_WITH_TIMEOUT(shownAgain_ > before, kStateWait);
}

// F5: what inotify may have missed (nothing watched it here) is read again.
void DiskFollowerTest::readingAllAgainReadsTheFolderAndTheShownTag()
{
    Follow();
    follower_->ReadAllAgain();
    QCOMPARE(shownAgain_, 0);  // no file is shown
    WriteFile(folder_.PathOf("music/new.mp3"), Audio());
    shown_ = Local(folder_.PathOf("music/shown.mp3"));
    follower_->ReadAllAgain();
    QCOMPARE(Rows(*files_), (QStringList{"a.mp3", "new.mp3", "shown.mp3"}));
    QCOMPARE(shownAgain_, 1);
}

void DiskFollowerTest::aFolderRemovedIsLeftForTheNearestAbove()
{
    QVERIFY(folders_->OpenFolder(Local(folder_.PathOf("music/inner"))));
    Follow();
    QVERIFY(QDir(folder_.PathOf("music/inner")).removeRecursively());
    QTRY_COMPARE_WITH_TIMEOUT(folders_->Folder(), Local(folder_.PathOf("music")), kStateWait);
    QCOMPARE(Rows(*files_), (QStringList{"a.mp3", "shown.mp3"}));
}

QTEST_MAIN(DiskFollowerTest)
#include "DiskFollowerTest.moc"
