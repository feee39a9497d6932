// What a screen reader is told of the window's own classes, where Qt's
// interfaces for their base classes say too little or the wrong thing: the
// main window is a window (a plain widget would be a "client" area), the
// frame around the tag's labels and boxes a grouping (not a "border",
// which reaches a screen reader as another window), and
// the drive list is a combo box named by what it is ("Drive"), its value
// the drive shown (Qt's own names a combo box on Linux by its current
// entry, so the user would hear "/" without knowing what it belongs to).
#pragma once

// Installs the interfaces; the first call alone does anything.
void UseAccessibleInterfaces();
