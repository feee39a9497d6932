// A Save that the library refuses says why on the message's next line and
// keeps what the user typed, so that once the cause is mended a second Save
// writes it without retyping.
#include "FileFlags.h"
#include "BindfsFolder.h"
#include "FatImage.h"
#include "Fixtures.h"
#include "LoopImage.h"
#include "MessageBoxCatcher.h"
#include "WindowDriver.h"

#include "tag/ID3v2.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <functional>
#include <memory>

namespace {

QByteArray OldTag()
{
    return TagOf(3, TextFrame("TIT2", "Morning Song") + TextFrame("TPE1", "The Lumbrels"));
}

std::int64_t FreeBytes(const std::string& path)
{
    struct statvfs system {};
    ::statvfs(path.c_str(), &system);
    return static_cast<std::int64_t>(system.f_bavail) * static_cast<std::int64_t>(system.f_frsize);
}

// One cause of a refused save, made in a place of its own, and its mending.
struct Cause {
    std::unique_ptr<fixtures::MountedFileSystem> mounted;  // none: a temporary folder
    std::unique_ptr<fixtures::TempFolder> plain;
    std::string folder;                                     // where song.mp3 is
    std::string reason;                                     // the message's second line
    std::function<bool()> mend;  // none: only another drive mends it
    int lock = -1;  // an flock through a descriptor of its own, as another program holds it
};

}  // namespace

class MainFormRefusedSaveTest : public QObject {
    Q_OBJECT
private slots:
    void refusedSaveSaysWhyAndKeepsTheEdits_data();
    void refusedSaveSaysWhyAndKeepsTheEdits();
};

void MainFormRefusedSaveTest::refusedSaveSaysWhyAndKeepsTheEdits_data()
{
    QTest::addColumn<QString>("cause");
    QTest::newRow("a lock held by another program") << "lock";
    QTest::newRow("an append-only folder") << "append-only";
    QTest::newRow("a full drive") << "full";
    QTest::newRow("a file system that ignores a change of mode") << "ignores mode";
    QTest::newRow("FAT through fusefat") << "fusefat";
}

void MainFormRefusedSaveTest::refusedSaveSaysWhyAndKeepsTheEdits()
{
    QFETCH(QString, cause);
    Cause made;
    QByteArray audio = Audio();
    if (cause == "lock") {
        made.plain = std::make_unique<fixtures::TempFolder>();
        made.folder = made.plain->Path("");
        made.reason = "Another program is using the file; close it and try again.";
    } else if (cause == "append-only" || cause == "full") {
        auto image = std::make_unique<fixtures::LoopImage>(std::vector<std::string>{"mkfs.ext4", "-q"}, 16 << 20);
        if (!image->Missing().empty())
            QSKIP(image->Missing().c_str());
        QVERIFY(image->Mounted());
        made.folder = image->Path("music");
        made.mounted = std::move(image);
        QCOMPARE(::mkdir(made.folder.c_str(), 0755), 0);
        if (cause == "append-only") {
            made.reason = "Its folder " + made.folder +
                          " is append-only or immutable (chattr +a or +i), so no file in it can be replaced.";
        } else {
            made.reason = "There is no room left on the drive (or in your quota); free some space and try again.";
            audio = Audio(256 << 10);
        }
    } else if (cause == "fusefat") {
        auto fat = std::make_unique<fixtures::FatImage>();
        if (!fat->Missing().empty())
            QSKIP(fat->Missing().c_str());
        QVERIFY(fat->Mounted());
        made.folder = fat->Path("");
        made.reason = "This drive's FAT driver (fusefat) damages a file that is replaced; mount it with the system's "
                      "own FAT driver to save here.";
        made.mounted = std::move(fat);
    } else {
        auto bind = std::make_unique<fixtures::BindfsFolder>(std::vector<std::string>{"--chown-ignore", "--chmod-ignore"});
        if (!bind->Missing().empty())
            QSKIP(bind->Missing().c_str());
        QVERIFY(bind->Mounted());
        made.folder = bind->Path("");
        made.reason = "The drive does not keep the file's permissions.";
        made.mounted = std::move(bind);
    }
    if (made.folder.size() > 1 && made.folder.back() == '/')
        made.folder.pop_back();
    const std::string path = made.folder + "/song.mp3";
    WriteFile(path, OldTag() + audio);

    WindowDriver window(QFile::decodeName(made.folder.c_str()));
    MessageBoxCatcher catcher;
    window.ClickFile("song.mp3");
    window.Type("TitleEdit", QStringLiteral("Evening Song"));

    // The cause comes about once the file is shown.
    if (cause == "lock") {
        made.lock = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        QVERIFY(made.lock >= 0 && ::flock(made.lock, LOCK_EX | LOCK_NB) == 0);
        made.mend = [&made] { return ::close(made.lock) == 0; };
    } else if (cause == "append-only") {
        const int flags = fixtures::GetFlags(made.folder);
        QVERIFY(flags >= 0 && fixtures::SetFlags(made.folder, flags | FS_APPEND_FL));
        made.mend = [&made, flags] { return fixtures::SetFlags(made.folder, flags); };
    } else if (cause == "full") {
        // Room for less than the file once more.
        const std::string filler = made.folder + "/filler";
        WriteFile(filler, QByteArray(static_cast<qsizetype>(FreeBytes(made.folder) - (128 << 10)), 'f'));
        ::sync();
        QVERIFY(FreeBytes(made.folder) < (256 << 10));
        made.mend = [filler] { return ::unlink(filler.c_str()) == 0; };
    } else if (cause == "ignores mode") {
        // The new file is made with mode 0600 and stays so: 0640 is lost.
        const std::string beneath = static_cast<fixtures::BindfsFolder&>(*made.mounted).Beneath("song.mp3");
        QCOMPARE(::chmod(beneath.c_str(), 0640), 0);
        made.mend = [beneath] { return ::chmod(beneath.c_str(), 0600) == 0; };
    }

    window.ClickButton("SaveButton");

    QCOMPARE(catcher.Texts(), QStringList{"Can not save tag to the file: " + QFile::decodeName(path.c_str()) + "\n" +
                                          QString::fromStdString(made.reason)});
    VerifyFileMessageBox(catcher.Boxes()[0]);
    const QString size = QString::number(OldTag().size()) + " bytes";
    // The tag information shows the file as it stands: one locked
    // exclusively cannot be read either.
    const QStringList facts = cause == "lock" ? QStringList{"?", "", "Can not read"} : QStringList{"Yes", "2.3", size};
    QCOMPARE(window.Boxes(), (facts + QStringList{"Evening Song", "The Lumbrels", "", "", "", "", ""}));
    QCOMPARE(ReadFile(path), OldTag() + audio);

    if (!made.mend)
        return;
    QVERIFY(made.mend());
    window.ClickButton("SaveButton");
    QCOMPARE(catcher.Texts().size(), qsizetype(1));
    TID3v2 saved;
    QVERIFY(saved.ReadTag(path));
    QCOMPARE(saved.Title(), std::string("Evening Song"));
    QCOMPARE(saved.Artist(), std::string("The Lumbrels"));
    QCOMPARE(window.Boxes()[3], QStringLiteral("Evening Song"));
}

QTEST_MAIN(MainFormRefusedSaveTest)
#include "MainFormRefusedSaveTest.moc"
