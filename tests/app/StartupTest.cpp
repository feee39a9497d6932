// The program started without a display it can open says so in one line
// and ends, instead of aborting with Qt's messages about its platform
// plug-in.
#include "app/Application.h"

#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>

class StartupTest : public QObject {
    Q_OBJECT
private slots:
    void withoutADisplayOneLineAndAnError_data();
    void withoutADisplayOneLineAndAnError();
};

void StartupTest::withoutADisplayOneLineAndAnError_data()
{
    QTest::addColumn<QStringList>("set");  // NAME=value, over an environment without any display
    // With nothing set over it, the environment lacks all four variables that the test removes.
    QTest::newRow("no display named") << QStringList();
    QTest::newRow("both empty") << QStringList{"DISPLAY=", "WAYLAND_DISPLAY="};
    QTest::newRow("Qt platform empty") << QStringList{"QT_QPA_PLATFORM="};
    QTest::newRow("a display that is not there") << QStringList{"DISPLAY=:4097"};
}

void StartupTest::withoutADisplayOneLineAndAnError()
{
    QFETCH(QStringList, set);
    // An X server for display :4097 has its socket under this name; with one running, the last row
    // would not fail to connect.
    if (QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X4097")))
        QSKIP("this machine has a display :4097");
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Taken out so that the row alone decides what the program sees; the rest of the environment
    // stays as it is.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE"})
        environment.remove(QString::fromLatin1(name));
    // "DISPLAY=:4097" gives the name "DISPLAY" and the value ":4097". "DISPLAY=" gives an empty
    // value, which is a variable that is set and so differs from one removed.
    for (const QString& setting : set)
        environment.insert(setting.section(QLatin1Char('='), 0, 0), setting.section(QLatin1Char('='), 1));

    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(LUMBREL_PROGRAM), {});
    // False when the program could not be started, or still runs after 30 seconds.
    QVERIFY(program.waitForFinished(30000));
    // Checked before the exit code, which means something only after a normal exit; an abort would
    // show here as a crash.
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 1);
    QCOMPARE(program.readAllStandardOutput(), QByteArray());
    const QByteArray said = program.readAllStandardError();
    // An exact match, so a single extra message from Qt fails the test.
    QCOMPARE(said, QByteArray(kNoDisplayLine));
    QCOMPARE(said.count('\n'), 1);
    QVERIFY(said.endsWith('\n'));
}

QTEST_GUILESS_MAIN(StartupTest)
#include "StartupTest.moc"
