// Everything the window says to the user goes through one of these: a modal
// box captioned with the application's name and centred on the screen. A
// message has a single "OK" button that Enter and Escape also press; a
// question has its answers' buttons, which the arrow keys do not move
// between. Each waits until the user has closed the box.
#pragma once

#include <QString>

class QWidget;

// The caption of the window and of every message box.
inline constexpr char kApplicationTitle[] = "ID3v2 Lumbrel";

// A message about a file: the text alone, no symbol.
void ShowMessage(QWidget* parent, const QString& text);

// What to do with edits that were not saved, before they would be lost.
enum class UnsavedAnswer { Save, Discard, Cancel };

// Asks whether to save the edits to the file named by the text: Save (the
// default), Discard, or Cancel (Escape).
UnsavedAnswer AskToSaveEdits(QWidget* parent, const QString& text);

// Asks whether to remove a tag as the text describes: true for Remove,
// false for Cancel, the default and Escape's.
bool AskToRemove(QWidget* parent, const QString& text);

// Asks whether to change a read-only file as the text describes: true for
// the action's button ("Save", "Remove"), false for Cancel, the default
// and Escape's.
bool AskToChangeReadOnly(QWidget* parent, const QString& text, const QString& action);

// A failure of the browsing lists (a folder that cannot be opened), shown
// with the error symbol; the window goes on afterwards.
void ShowError(QWidget* parent, const QString& text);
