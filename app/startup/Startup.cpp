// The program's start-up: the command line, the application, its name and
// icon, the main window (on the file or folder given, if any), and the
// event loop until that window closes.
#include "app/controls/Logo.h"
#include "app/controls/MessageBoxes.h"
#include "app/startup/Application.h"
#include "app/startup/CommandLine.h"
#include "app/window/Main.h"

#include <QApplication>

#include <cstdio>
#include <memory>

int main(int argc, char* argv[])
{
    // Use and version need no display.
    const CommandLine asked = ReadCommandLine(argc, argv);
    if (asked.action == CommandLine::Action::Help)
        return std::fputs(kUsageLine, stdout) < 0 ? 1 : 0;
    if (asked.action == CommandLine::Action::Version)
        return std::printf("%s %s\n", kApplicationTitle, LUMBREL_VERSION) < 0 ? 1 : 0;

    const std::unique_ptr<QApplication> application = MakeApplication(argc, argv);
    // Qt has taken its own options (-platform and the like) out of argv.
    const CommandLine line = ReadCommandLine(argc, argv);
    if (line.action == CommandLine::Action::Wrong) {
        // The status tells the caller even where standard error is closed.
        (void)std::fprintf(stderr, "id3v2-lumbrel: unknown option %s\n%s", line.wrongOption.c_str(), kUsageLine);
        return 2;
    }
    QApplication::setApplicationName(QString::fromLatin1(kApplicationTitle));
    QApplication::setApplicationDisplayName(QString::fromLatin1(kApplicationTitle));
    QApplication::setApplicationVersion(QStringLiteral(LUMBREL_VERSION));
    QApplication::setWindowIcon(LogoIcon());
    // Lets a Wayland desktop match the window to its launcher entry.
    QApplication::setDesktopFileName(QStringLiteral(LUMBREL_APP_ID));

    TMainForm window;
    window.show();
    if (line.path)
        window.OpenPath(*line.path);
    return QApplication::exec();
}
