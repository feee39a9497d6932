// The program's start-up: the application, its name and icon, the main
// window, and the event loop until that window closes.
#include "app/Display.h"
#include "app/Logo.h"
#include "app/Main.h"
#include "app/MessageBoxes.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char* argv[])
{
    // Without a display Qt prints several lines about its platform plug-in
    // and aborts; the user is told what is missing instead.
    if (!HasDisplay()) {
        // Nothing more can be done if even this cannot be written.
        (void)std::fputs(
            "ID3v2 Lumbrel needs a desktop: no display was found (DISPLAY and WAYLAND_DISPLAY are not set).\n", stderr);
        return 1;
    }
    QApplication application(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(kApplicationTitle));
    QApplication::setApplicationDisplayName(QString::fromLatin1(kApplicationTitle));
    QApplication::setWindowIcon(LogoIcon());
    // Lets a Wayland desktop match the window to its launcher entry.
    QApplication::setDesktopFileName(QStringLiteral("org.lumbrel.ID3v2Lumbrel"));

    TMainForm window;
    MainForm = &window;
    window.show();
    const int result = QApplication::exec();
    MainForm = nullptr;
    return result;
}
