// The program started without a display it can open says so in one line
// and ends, instead of aborting with Qt's messages about its platform
// plug-in; asked for its use or version it says them and ends, display or
// none.
#include "app/startup/Application.h"
#include "app/startup/CommandLine.h"

#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>

// Each row starts the built program as a process of its own and compares its exit code and both
// output streams.
class StartupTest : public QObject {
    Q_OBJECT
private slots:
    void withoutADisplayOneLineAndAnError_data();
    void withoutADisplayOneLineAndAnError();
    void useAndVersion_data();
    void useAndVersion();
};

void StartupTest::withoutADisplayOneLineAndAnError_data()
{
    QTest::addColumn<QStringList>("set");  // NAME=value, over an environment without any display
    QTest::newRow("no display named") << QStringList();
    // A variable that is set but empty must count as no display, just like one that is missing.
    QTest::newRow("both empty") << QStringList{"DISPLAY=", "WAYLAND_DISPLAY="};
    QTest::newRow("Qt platform empty") << QStringList{"QT_QPA_PLATFORM="};
    QTest::newRow("a display that is not there") << QStringList{"DISPLAY=:4097"};
}

void StartupTest::withoutADisplayOneLineAndAnError()
{
    QFETCH(QStringList, set);
    // A local X display :4097 has its socket at this path. If it exists, the last row's display
    // might open, and the program would then run on instead of ending.
    if (QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X4097")))
        QSKIP("this machine has a display :4097");
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Works on a copy, so the test's own environment stays as it is. The removal has to come
    // before the row's settings go in, or it would take them out again.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE"})
        environment.remove(QString::fromLatin1(name));
    // Splits at the first equals sign only: "DISPLAY=:4097" gives DISPLAY and ":4097", and
    // "DISPLAY=" gives an empty value, which is still set.
    for (const QString& setting : set)
        environment.insert(setting.section(QLatin1Char('='), 0, 0), setting.section(QLatin1Char('='), 1));

    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(LUMBREL_PROGRAM), {});
    // False when the program could not start or still runs after 30 seconds; the exit code and
    // output below count only once it has ended.
    QVERIFY(program.waitForFinished(30000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 1);
    QCOMPARE(program.readAllStandardOutput(), QByteArray());
    const QByteArray said = program.readAllStandardError();
    QCOMPARE(said, QByteArray(kNoDisplayLine));
    // The comparison above would also pass if the constant itself grew to several lines; this
    // count and the check of the ending hold it to one.
    QCOMPARE(said.count('\n'), 1);
    QVERIFY(said.endsWith('\n'));
}

void StartupTest::useAndVersion_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("platform");  // QT_QPA_PLATFORM, or none at all
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<QByteArray>("err");
    const QByteArray usage(kUsageLine);
    const QByteArray version("ID3v2 Lumbrel " LUMBREL_VERSION "\n");
    QTest::newRow("help, no display") << QStringList{"--help"} << QString() << 0 << usage << QByteArray();
    // The path comes first, yet the option after it decides: the use is printed and the exit code
    // is 0.
    QTest::newRow("help after a path") << QStringList{"/nowhere.mp3", "-h"} << QString() << 0 << usage << QByteArray();
    QTest::newRow("version, no display") << QStringList{"--version"} << QString() << 0 << version << QByteArray();
    QTest::newRow("help on a display") << QStringList{"--help"} << "offscreen" << 0 << usage << QByteArray();
    // A wrong option ends with 2, where a missing display ends with 1. The complaint and the use
    // both go to standard error, leaving standard output empty.
    QTest::newRow("an option not known") << QStringList{"--bogus"} << "offscreen" << 2 << QByteArray()
                                         << "id3v2-lumbrel: unknown option --bogus\n" + usage;
}

void StartupTest::useAndVersion()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, platform);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, out);
    QFETCH(QByteArray, err);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE"})
        environment.remove(QString::fromLatin1(name));
    // An empty platform in the row means the variable is not set at all, which with the removals
    // above leaves no display named.
    if (!platform.isEmpty())
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(LUMBREL_PROGRAM), arguments);
    QVERIFY(program.waitForFinished(30000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), exitCode);
    QCOMPARE(program.readAllStandardOutput(), out);
    // Qt may warn first about the platform it was given.
    const QByteArray said = program.readAllStandardError();
    // Where nothing is expected, standard error must be quite empty; otherwise only its end is
    // compared, so lines before it do no harm. A failure prints all that was said.
    QVERIFY2(err.isEmpty() ? said.isEmpty() : said.endsWith(err), said.constData());
}

QTEST_GUILESS_MAIN(StartupTest)
#include "StartupTest.moc"
