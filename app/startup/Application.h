// Making the Qt application, which opens the display.
#pragma once

#include <QApplication>

#include <memory>

// What the program says, in one line on standard error, where it finds no
// display to open.
inline constexpr char kNoDisplayLine[] = "ID3v2 Lumbrel needs a desktop: no display could be opened.\n";

// The application, made with the program's arguments (argc must outlive it).
// Where Qt cannot open a display, which it reports with warnings about its
// platform plug-in and a fatal message that aborts, the program writes
// kNoDisplayLine instead and ends with status 1; what the platform plug-ins
// write to standard error on their own is then not written either.
std::unique_ptr<QApplication> MakeApplication(int& argc, char** argv);
