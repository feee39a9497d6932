// The ID3v1 genre list with its later extensions, 0 to 191, as the tag
// readers in common use number it: the names that a genre reference such
// as "(17)" stands for.
#pragma once

#include <optional>
#include <string_view>

namespace ID3v2 {

// The name of genre number n; none outside the list.
std::optional<std::string_view> GenreName(unsigned long long n);

// The number of the genre whose name is the text in any letter case; none
// for a text that names none.
std::optional<unsigned> GenreNumber(std::string_view name);

}  // namespace ID3v2
