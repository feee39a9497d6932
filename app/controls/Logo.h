// The program's logo: the letters ID3 above v2 in a small pixel type, drawn
// here rather than loaded, at 16 x 16 and 32 x 32 pixels.
#pragma once

#include <QIcon>
#include <QPixmap>

// The logo at 16 or 32 pixels a side (any other size is drawn at the
// nearest whole multiple of the 16-pixel design).
QPixmap LogoPixmap(int size);

// Both sizes together, for the window and the application.
QIcon LogoIcon();
