// The program's start-up: the application, its name and icon, the main
// window, and the event loop until that window closes.
#include "app/Application.h"
#include "app/Logo.h"
#include "app/Main.h"
#include "app/MessageBoxes.h"

#include <QApplication>

#include <memory>

int main(int argc, char* argv[])
{
    const std::unique_ptr<QApplication> application = MakeApplication(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(kApplicationTitle));
    QApplication::setApplicationDisplayName(QString::fromLatin1(kApplicationTitle));
    QApplication::setWindowIcon(LogoIcon());
    // Lets a Wayland desktop match the window to its launcher entry.
    QApplication::setDesktopFileName(QStringLiteral(LUMBREL_APP_ID));

    TMainForm window;
    MainForm = &window;
    window.show();
    const int result = QApplication::exec();
    MainForm = nullptr;
    return result;
}
