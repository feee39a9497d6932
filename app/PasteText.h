// What pasting into an edit box makes of text from elsewhere: the boxes hold
// one byte a character (Latin-1).
#pragma once

#include <QString>

// The text with each character above U+00FF that has a plain equivalent
// turned into it (dashes and the minus sign into "-", curly quotes into ' and
// ", the ellipsis into "...", other spaces into a space) and every other one
// left out, as is a zero character.
QString PastableText(const QString& text);
