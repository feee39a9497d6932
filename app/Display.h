// Whether the program has a display to open its window on.
#pragma once

// True where the environment names a display (DISPLAY for X11,
// WAYLAND_DISPLAY for Wayland) or names a Qt platform of its own
// (QT_QPA_PLATFORM, such as offscreen), which then decides.
bool HasDisplay();
