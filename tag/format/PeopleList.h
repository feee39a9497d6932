// The lists of people of version 4, TIPL (each role, such as "producer",
// then its person) and TMCL (each instrument, then its musician), as the
// one list version 3 has for both:
//   TIPL, TMCL: encoding | role | zero | name | zero | ... (a text frame's values)
//   IPLS:       encoding | role | zero | name | zero | ... every text ended
// IPLS is written by the rule of the program's own frames: Latin-1 where
// every character fits, else UTF-16, each text with its byte-order mark.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ID3v2 {

bool IsPeopleListV24(std::string_view id);

// The texts of a TIPL or TMCL frame's data, as UTF-8, role and name in turn;
// a last role without a name gets an empty one. None for data without a
// known encoding.
std::optional<std::vector<std::string>> PeopleOf(std::string_view data);

// The data of an IPLS frame holding the texts in their order.
std::string PeopleListData(const std::vector<std::string>& texts);

}  // namespace ID3v2
