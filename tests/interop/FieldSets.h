// The sets of fields the interop tests write, and what a reader should
// find for each.
#pragma once

#include "tag/ID3v2.h"

#include <map>
#include <string>
#include <vector>

namespace interop {

// The fields a reader should report, under the names of PeerView: each
// text that is set, in UTF-8, the track number in decimal when it is not 0.
using PeerFields = std::map<std::string, std::string>;

struct FieldSet {
    std::string name;
    TID3v2 tag;
    PeerFields reads;  // what a reader finds in the tag written from it
};

const std::vector<FieldSet>& FieldSets();

// The fields of a tag whose texts are UTF-8, as a reader reports them.
PeerFields FieldsOf(const TID3v2& tag);

}  // namespace interop
