// The sets of fields the interop tests write, and what a reader should
// find for each.
#pragma once

#include "tag/ID3v2.h"

#include <map>
#include <string>
#include <vector>

namespace interop {

struct FieldSet {
    std::string name;
    TID3v2 tag;
};

const std::vector<FieldSet>& FieldSets();

// The fields a reader should report for a tag written from these fields,
// under the names of PeerView: each text that is set, the track number in
// decimal when it is not 0.
std::map<std::string, std::string> FieldsOf(const TID3v2& tag);

}  // namespace interop
