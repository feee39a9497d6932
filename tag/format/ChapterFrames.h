// The chapter frames, whose data ends in frames of their own (sub-frames:
// a chapter's title, its picture), laid out as the tag's frames are:
//   CHAP: element id | 00 | start time (4) | end time (4) | start offset (4)
//         | end offset (4) | sub-frames
//   CTOC: element id | 00 | flags (1) | entry count (1) | the entries'
//         element ids, each ended by 00 | sub-frames
// Zero bytes after the last sub-frame are padding.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace ID3v2 {

bool IsChapterFrame(std::string_view id);

// The size of what comes in front of the sub-frames of a CHAP or CTOC
// frame's data; none when the data does not hold it whole.
std::optional<std::size_t> ChapterHeadSize(std::string_view id, std::string_view data);

// One sub-frame as its header gives it; data as it stands, additions and all.
struct SubFrame {
    std::string_view id;
    std::uint8_t status = 0;
    std::uint8_t format = 0;
    std::string_view data;
};

// The version-4 sub-frames of the bytes behind a chapter frame's head, in
// their order. A size is read in 7-bit groups, or as a plain number where
// that is no 7-bit groups or where the 7-bit reading lands on no sub-frame
// and the plain one does, as some writers store it. None when a sub-frame
// does not fit in the bytes.
std::optional<std::vector<SubFrame>> SubFramesV24(std::string_view bytes);

}  // namespace ID3v2
