// The program started without a display says so in one line and ends,
// instead of aborting with Qt's messages about its platform plug-in.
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
    QTest::newRow("no display named") << QStringList();
    QTest::newRow("both empty") << QStringList{"DISPLAY=", "WAYLAND_DISPLAY="};
    QTest::newRow("Qt platform empty") << QStringList{"QT_QPA_PLATFORM="};
}

void StartupTest::withoutADisplayOneLineAndAnError()
{
    QFETCH(QStringList, set);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    for (const QString& setting : set)
        environment.insert(setting.section(QLatin1Char('='), 0, 0), setting.section(QLatin1Char('='), 1));

    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(LUMBREL_PROGRAM), {});
    QVERIFY(program.waitForFinished(30000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 1);
    QCOMPARE(program.readAllStandardOutput(), QByteArray());
    QCOMPARE(program.readAllStandardError(),
             QByteArray("ID3v2 Lumbrel needs a desktop: no display was found (DISPLAY and WAYLAND_DISPLAY are not set).\n"));
}

QTEST_GUILESS_MAIN(StartupTest)
#include "StartupTest.moc"
