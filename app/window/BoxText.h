// Texts crossing between the tag object and the edit boxes, as UTF-8 both
// ways.
#pragma once

#include <QString>

#include <string>

// A tag text as a box takes it: up to its first zero character, the rest
// dropped.
QString BoxText(const std::string& tagText);

// A box's text as the bytes to store in the tag.
std::string TagText(const QString& boxText);
