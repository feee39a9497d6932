// Texts crossing between the tag object and the edit boxes, one byte a
// character both ways (Latin-1). The boxes only ever hold characters that
// fit in one byte (see TLatin1Validator and PastableText), so nothing is
// lost on the way back.
#pragma once

#include <QString>

#include <string>

// A tag text as a box takes it: up to its first zero byte, the rest dropped.
QString BoxText(const std::string& tagText);

// A box's text as the bytes to store in the tag.
std::string TagText(const QString& boxText);
