// Everything the window says to the user goes through one of these: a modal
// box captioned with the application's name, centred on the screen, with a
// single "OK" button that Enter and Escape also press. Both wait until the
// user has closed the box.
#pragma once

#include <QString>

class QWidget;

// The caption of the window and of every message box.
inline constexpr char kApplicationTitle[] = "ID3v2 Lumbrel";

// A message about a file: the text alone, no symbol.
void ShowMessage(QWidget* parent, const QString& text);

// A failure of the browsing lists (a folder that cannot be opened), shown
// with the error symbol; the window goes on afterwards.
void ShowError(QWidget* parent, const QString& text);
