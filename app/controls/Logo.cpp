#include "app/controls/Logo.h"

#include <QColor>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <array>

namespace {

// Glyphs of 3 x 5 pixels, one string a row, '#' for an inked pixel.
using Glyph = std::array<const char*, 5>;

constexpr Glyph kGlyphI = {"###", ".#.", ".#.", ".#.", "###"};
constexpr Glyph kGlyphD = {"##.", "#.#", "#.#", "#.#", "##."};
constexpr Glyph kGlyph3 = {"###", "..#", ".##", "..#", "###"};
constexpr Glyph kGlyphV = {"...", "#.#", "#.#", "#.#", ".#."};
constexpr Glyph kGlyph2 = {"###", "..#", "###", "#..", "###"};

// On the 16-pixel design: "ID3" from (2, 2), "v2" from (4, 9), one pixel
// between letters; the design is scaled up pixel for pixel.
void DrawGlyph(QPainter& painter, const Glyph& glyph, int left, int top, int unit, const QColor& ink)
{
    for (int row = 0; row < 5; ++row) {
        for (int column = 0; column < 3; ++column) {
            if (glyph[static_cast<std::size_t>(row)][column] == '#')
                painter.fillRect((left + column) * unit, (top + row) * unit, unit, unit, ink);
        }
    }
}

}  // namespace

QPixmap LogoPixmap(int size)
{
    const int unit = std::max(1, (size + 8) / 16);
    QImage image(16 * unit, 16 * unit, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);

    QPainter painter(&image);
    const QColor border(0x12, 0x2e, 0x5c);
    const QColor face(0x1f, 0x5f, 0xb0);
    const QColor letters(0xff, 0xff, 0xff);
    const QColor version(0xff, 0xb3, 0x1a);
    // A square with its corners cut off, a darker pixel line around it.
    painter.fillRect(unit, 0, 14 * unit, 16 * unit, border);
    painter.fillRect(0, unit, 16 * unit, 14 * unit, border);
    painter.fillRect(unit, unit, 14 * unit, 14 * unit, face);

    DrawGlyph(painter, kGlyphI, 2, 2, unit, letters);
    DrawGlyph(painter, kGlyphD, 6, 2, unit, letters);
    DrawGlyph(painter, kGlyph3, 10, 2, unit, letters);
    DrawGlyph(painter, kGlyphV, 4, 9, unit, version);
    DrawGlyph(painter, kGlyph2, 8, 9, unit, version);
    painter.end();

    QPixmap pixmap = QPixmap::fromImage(image);
    if (pixmap.width() != size)
        pixmap = pixmap.scaled(size, size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    return pixmap;
}

QIcon LogoIcon()
{
    QIcon icon;
    icon.addPixmap(LogoPixmap(16));
    icon.addPixmap(LogoPixmap(32));
    return icon;
}
