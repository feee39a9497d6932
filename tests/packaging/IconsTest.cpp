// The icons drawn at build time for the desktop's icon theme: each is the
// window's 16-pixel logo scaled by a whole multiple, pixel for pixel, so a
// launcher's large icon stays as crisp as the small one and shows the same
// design.
#include "app/controls/Logo.h"

#include <QImage>
#include <QObject>
#include <QString>
#include <QTest>

namespace {

QImage Icon(int size)
{
    return QImage(QStringLiteral(LUMBREL_ICON_FOLDER "/%1.png").arg(size)).convertToFormat(QImage::Format_ARGB32);
}

}  // namespace

class IconsTest : public QObject {
    Q_OBJECT
private slots:
    void EveryIconIsTheDesignScaledUp_data()
    {
        QTest::addColumn<int>("size");
        for (const int size : {LUMBREL_ICON_SIZES})
            QTest::addRow("%d", size) << size;
    }

    void EveryIconIsTheDesignScaledUp()
    {
        QFETCH(int, size);
        const QImage design = LogoPixmap(16).toImage().convertToFormat(QImage::Format_ARGB32);
        const QImage icon = Icon(size);
        QVERIFY2(!icon.isNull(), "the icon cannot be read");
        QCOMPARE(icon.size(), QSize(size, size));
        const int unit = size / 16;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                if (icon.pixel(x, y) != design.pixel(x / unit, y / unit))
                    QFAIL(qPrintable(QStringLiteral("pixel (%1, %2) is not the design's (%3, %4)")
                                         .arg(x).arg(y).arg(x / unit).arg(y / unit)));
            }
        }
    }
};

QTEST_MAIN(IconsTest)
#include "IconsTest.moc"
