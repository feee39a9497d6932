// Runs the real main window in a given folder and works it as a user would:
// clicks on list rows and buttons, keys typed into boxes.
#pragma once

#include "app/window/Main.h"

#include <QLineEdit>
#include <QListWidget>
#include <QString>
#include <QStringList>

#include <memory>

// How long a test waits for a state the window reaches by itself (a change
// on the disk shown, a drive listed, a box that goes): generous, as a busy
// machine can be slow; a wait ends as soon as the state is there. These
// tests check what the window comes to show, not how soon.
constexpr int kStateWait = 20000;

class WindowDriver {
public:
    // The window is made with the folder as the process's current folder,
    // shown and activated; the current folder is then set back.
    explicit WindowDriver(const QString& folder);
    ~WindowDriver();

    TMainForm& Form() { return *form_; }
    QWidget* Control(const char* name) const;
    QLineEdit* Box(const char* name) const;
    QListWidget* List(const char* name) const;

    // The ten boxes' texts, in the order TagExistsValue, VersionValue,
    // SizeValue, TitleEdit, ArtistEdit, AlbumEdit, TrackEdit, YearEdit,
    // GenreEdit, CommentEdit.
    QStringList Boxes() const;

    // The rows of the file list as shown.
    QStringList Files() const;

    void ClickFile(const QString& shownName);
    void DoubleClickFolder(const QString& shownName);
    void ClickButton(const char* name);
    // Empties the box and types the text into it key by key.
    void Type(const char* boxName, const QString& text);

private:
    std::unique_ptr<TMainForm> form_;
};

// A click on a row of a list, and a double click, as the mouse makes them.
void ClickRow(QListWidget& list, int row, Qt::KeyboardModifiers modifiers = {});
void DoubleClickRow(QListWidget& list, int row);

// Types the text into the widget, one key event a character.
void TypeText(QWidget* widget, const QString& text);

// The names of the ten boxes, in the order of WindowDriver::Boxes.
extern const char* const kBoxNames[10];

// Ten empty box texts; "No" and nine empty ones.
QStringList EmptyBoxes();
QStringList NoTagBoxes();
