// Writes the program's logo as the PNG files of the desktop's icon theme, one
// for each size given, drawn by the same code that draws it in the window.
//   lumbrel-logo-icons FOLDER SIZE...   writes FOLDER/SIZE.png for each SIZE
#include "app/controls/Logo.h"

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char* argv[])
{
    // A pixmap needs a GUI application; the build has no display, so the
    // offscreen platform is used unless another is asked for.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);

    if (argc < 3) {
        std::fprintf(stderr, "usage: %s FOLDER SIZE...\n", argv[0]);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    for (int index = 2; index < argc; ++index) {
        const int size = std::atoi(argv[index]);
        if (size <= 0) {
            std::fprintf(stderr, "%s: not a size: %s\n", argv[0], argv[index]);
            return 2;
        }
        const QImage image = LogoPixmap(size).toImage();
        const QString path = folder + QStringLiteral("/%1.png").arg(size);
        if (image.width() != size || image.height() != size || !image.save(path, "PNG")) {
            std::fprintf(stderr, "%s: cannot write %s\n", argv[0], qPrintable(path));
            return 1;
        }
    }
    return 0;
}
