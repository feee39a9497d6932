// The check of a Save that should go through: the same for every tag the
// window opens, edited or not.
#pragma once

#include <QString>
#include <QStringList>

class MessageBoxCatcher;
class WindowDriver;

// Clicks Save and checks what it did: no message, the boxes show a
// version-3 tag of these seven fields, the audio stays behind it, and
// mutagen reads the same fields in the file at path (or the test skips
// that last check where mutagen cannot run).
void SaveAndVerify(WindowDriver& window, const MessageBoxCatcher& catcher, const QString& path,
                   const QStringList& fields);
