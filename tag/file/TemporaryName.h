// The names this library gives the new files of its rewrites, where they
// need one: ".lumbrel-", 16 lowercase hexadecimal digits, ".tmp".
#pragma once

#include <string>

namespace ID3v2 {

// A fresh such name, not guessable by another program waiting to plant
// something there.
std::string FreshTemporaryName();

// Whether name has exactly that form.
bool IsTemporaryName(const std::string& name);

}  // namespace ID3v2
