// A change another program makes after the window read the tag and before
// the save reads it: the save itself sees it, refuses, and the window
// shows it. Run with the fault shim preloaded, which holds the save at its
// first call until the other program has written.
#include "Fixtures.h"
#include "MessageBoxCatcher.h"
#include "TestFolder.h"
#include "WindowDriver.h"

#include <QFile>
#include <QTest>

#include <dlfcn.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

using Switch = void (*)();

QByteArray TagWithTitle(const QByteArray& title)
{
    return TagOf(3, TextFrame("TIT2", title) + TextFrame("TPE1", "Their artist"));
}

}  // namespace

class LateChangeTest : public QObject {
    Q_OBJECT
private slots:
    // The shim is for this process alone: the readers the test runs (mutagen)
    // are other programs.
    void initTestCase() { qunsetenv("LD_PRELOAD"); }
    void init() { QVERIFY(folder_.Renew()); }
    void cleanup() { folder_.Remove(); }

    void aChangeJustBeforeTheSavesOwnReadIsNotWrittenOver();

private:
    TestFolder folder_;
};

void LateChangeTest::aChangeJustBeforeTheSavesOwnReadIsNotWrittenOver()
{
    const auto arm = reinterpret_cast<Switch>(::dlsym(RTLD_DEFAULT, "LumbrelFaultArm"));
    const auto disarm = reinterpret_cast<Switch>(::dlsym(RTLD_DEFAULT, "LumbrelFaultDisarm"));
    if (arm == nullptr || disarm == nullptr)
        QSKIP("the fault shim is not preloaded");
    const QString path = folder_.PathOf("song.mp3");
    const QByteArray otherProgramsFile = TagWithTitle("Their title") + Audio();
    WriteFile(path, TagWithTitle("Old title") + Audio());
    WindowDriver window(folder_.Path());
    MessageBoxCatcher catcher;
    window.ClickFile("song.mp3");
    window.Type("ArtistEdit", QStringLiteral("Mine"));

    // The save's first call made, the save is held until the other program
    // has written the file and removed the mark of the hold.
    const QByteArray held = QFile::encodeName(folder_.PathOf("held"));
    qputenv("LUMBREL_FAULTS", "realpath:1:delay60000");
    qputenv("LUMBREL_FAULT_HELD", held);
    std::atomic<bool> clicked{false};
    std::atomic<bool> written{false};
    std::thread other([&] {
        while (!clicked && !QFile::exists(QString::fromLocal8Bit(held)))
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        if (clicked)
            return;
        WriteFile(path, otherProgramsFile);
        written = true;
        QFile::remove(QString::fromLocal8Bit(held));
    });
    arm();
    window.ClickButton("SaveButton");
    disarm();
    clicked = true;
    other.join();
    QVERIFY2(written, "the save was never held");

    QCOMPARE(catcher.Texts(), QStringList{"Can not save tag to the file: " + path + "\n" +
                                          "Another program changed the tag since it was shown; the boxes now show "
                                          "its fields, your own edits kept. Press Save again to save them."});
    QCOMPARE(ReadFile(path), otherProgramsFile);
    QCOMPARE(window.Boxes().mid(3), (QStringList{"Their title", "Mine", "", "", "", "", ""}));
    COMPARE_MUTAGEN_FIELDS(path, (QStringList{"Their title", "Their artist", "", "", "", "", ""}));
}

QTEST_MAIN(LateChangeTest)
#include "LateChangeTest.moc"
