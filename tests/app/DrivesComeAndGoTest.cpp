// A file system mounted under /mnt after the window has started joins the
// drive list, and leaves it when it is unmounted; the lists then move from
// its folder to the home folder. Mounting takes root and a loop device.
#include "Fixtures.h"
#include "MessageBoxCatcher.h"
#include "TestFolder.h"
#include "WindowDriver.h"

#include "app/disk/Volumes.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

#include <unistd.h>

#include <cstdlib>

namespace {

// Runs mkfs.ext4, mount and umount as child processes on an image file in the test's folder, and
// watches the window's drive list for the mount point coming and going. Where the rights, the
// tools or a loop device are lacking, the test is skipped, not failed. The fields record what was
// made outside the test's folder, so that cleanup can undo it after a pass, a failure or a skip.
QStringList Drives(const QComboBox& list)
{
    QStringList drives;
    for (int i = 0; i < list.count(); ++i)
        drives << list.itemText(i);
    return drives;
}

// The command's verdict: empty when it ran and succeeded.
QString Run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    // False also when the program could not be started, so a missing mkfs.ext4 yields a text here
    // and leads to a skip.
    if (!process.waitForFinished(60000))
        return program + QStringLiteral(" did not finish");
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return program + QStringLiteral(": ") + QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
    return {};
}

}  // namespace

class DrivesComeAndGoTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void stickPluggedInAndPulledOut();

private:
    TestFolder folder_;
    QString mountPoint_;
    bool mounted_ = false;
};

void DrivesComeAndGoTest::init()
{
    QVERIFY(folder_.Renew());
}

void DrivesComeAndGoTest::cleanup()
{
    // Unmounting comes first: rmdir can not remove a mount point in use, and the image behind the
    // mount lies in folder_, which goes last.
    if (mounted_)
        Run(QStringLiteral("umount"), {mountPoint_});
    mounted_ = false;
    if (!mountPoint_.isEmpty())
        QDir().rmdir(mountPoint_);
    mountPoint_.clear();
    folder_.Remove();
}

void DrivesComeAndGoTest::stickPluggedInAndPulledOut()
{
    if (geteuid() != 0)
        QSKIP("mounting a file system takes root");
    const QString image = folder_.PathOf("stick.img");
    {
        QFile file(image);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.resize(16 << 20));
    }
    // -F makes mkfs.ext4 accept a plain file where it expects a block device.
    const QString made = Run(QStringLiteral("mkfs.ext4"), {"-q", "-F", image});
    if (!made.isEmpty())
        QSKIP(qPrintable("no ext4 image can be made here: " + made));
    QByteArray point("/mnt/lumbrel-stick-XXXXXX");
    // mkdtemp writes the name it chose over the six X in place, so point holds the real path
    // afterwards.
    if (mkdtemp(point.data()) == nullptr)
        QSKIP("no folder can be made under /mnt");
    mountPoint_ = QString::fromLocal8Bit(point);

    WindowDriver window(folder_.Path());
    MessageBoxCatcher catcher;
    const auto& drives = *qobject_cast<QComboBox*>(window.Control("DriveList"));
    // The folder exists by now but nothing is mounted on it; its later appearance in the list is
    // therefore due to the mount alone.
    QVERIFY(!Drives(drives).contains(mountPoint_));

    const QString mounted = Run(QStringLiteral("mount"), {"-o", "loop", image, mountPoint_});
    if (!mounted.isEmpty())
        QSKIP(qPrintable("no loop device can be mounted here: " + mounted));
    mounted_ = true;
    QTRY_VERIFY_WITH_TIMEOUT(Drives(drives).contains(mountPoint_), kStateWait);
    QCOMPARE(Drives(drives).front(), QStringLiteral("/"));

    // Browsed to and a file chosen on it, then pulled out.
    QVERIFY(QDir(mountPoint_).mkdir(QStringLiteral("Music")));
    WriteFile(mountPoint_ + QStringLiteral("/Music/a.mp3"), TagOf(3, TextFrame("TIT2", "On the stick")) + Audio());
    window.Form().OpenPath(QFile::encodeName(mountPoint_ + QStringLiteral("/Music/a.mp3")).toStdString());
    QCOMPARE(window.Box("TitleEdit")->text(), QStringLiteral("On the stick"));
    QCOMPARE(drives.currentText(), mountPoint_);

    // umount refuses while a file on the file system is held open, so this also checks that the
    // window keeps none open after showing a.mp3.
    QCOMPARE(Run(QStringLiteral("umount"), {mountPoint_}), QString());
    // Cleared only after success: if the comparison above fails, cleanup tries the unmounting
    // again.
    mounted_ = false;
    QTRY_VERIFY_WITH_TIMEOUT(!Drives(drives).contains(mountPoint_), kStateWait);
    const QString home = QFile::decodeName(QByteArray::fromStdString(HomeFolder()));
    QTRY_COMPARE_WITH_TIMEOUT(window.List("FolderList")->currentItem()->text(), QFileInfo(home).fileName(), kStateWait);
    QVERIFY(window.List("FileList")->selectedItems().isEmpty());
    QCOMPARE(window.Boxes(), EmptyBoxes());
    QCOMPARE(catcher.Texts(), QStringList());
}

QTEST_MAIN(DrivesComeAndGoTest)
#include "DrivesComeAndGoTest.moc"
