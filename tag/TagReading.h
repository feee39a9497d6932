// Reading the frames of a version 2, 3 or 4 tag, and cleaning
// up the texts of the track and genre frames.
#pragma once

#include "tag/HeaderReading.h"
#include "tag/file/Failure.h"
#include "tag/format/TagLayout.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ID3v2 {

// What ReadTag shows of a file: whether it begins with a tag, the tag's
// version and size, and the seven fields as reading cleans them (the track
// as its number in decimal), with the track's total; and whether the file
// ends with an ID3v1 tag, whose fields are shown where there is no tag at
// the start.
struct FileTag {
    bool exists = false;
    std::uint8_t version = 0;
    std::int32_t size = 0;
    std::array<std::string, kSlotCount> texts;
    std::uint32_t trackTotal = 0;
    bool hasId3v1 = false;
};

// Opens the named file for reading as other programs may and reads its tag
// into tag. False, with the reason in why, when the file cannot be opened
// or its header read; a tag that claims more than the file holds has its
// header's facts and no fields.
bool ReadFileTag(const std::string& fileName, FileTag& tag, Failure& why);

// The tag of a file open as fd, whose header ReadHeader read, and whether
// the file ends with an ID3v1 tag, whose fields are the tag's where the
// file begins with none. head: the file's first bytes where they were read
// already.
FileTag ReadOpenFileTag(int fd, const TagHeader& header, std::string_view head = {});

// Opens the named file for reading as ReadTag does, as other programs may,
// and reads its header. False when the file cannot be opened, another
// process holds an exclusive lock on it, or it is shorter than the header.
bool LoadHeader(const std::string& fileName, TagHeader& header);

// Walks the frames of an open file's tag (tag/FrameWalk.h), whose header
// ReadHeader read, and stores the seven fields' frames in frames. Only the
// frames of the seven fields are read, each whole. The walk also ends at a
// field's frame that runs past the end of the file, or of which the file,
// shorter than the header's FileSize says, holds less than the frame's
// size; that frame is not stored. False, with errno set, when a read
// failed.
bool WalkFrames(int fd, const TagHeader& header, FramesRead& frames, std::string_view head = {});

// The same, opening the named file for reading as LoadHeader does.
void LoadFrames(const std::string& fileName, const TagHeader& header, FramesRead& frames);

// What a frame is to the program: the frame of a field, or one of the
// field's stand-ins (its rank in standIns).
struct FrameRole {
    const Field* field;
    std::optional<std::size_t> standIn;
};

// The role of the frame with the id in a tag of the version; none for a
// frame the program does not show.
std::optional<FrameRole> RoleOfFrame(std::string_view id, int version);

// Puts the frame's data into its field's slot, or into the stand-in text of
// its rank; a comment frame with a description changes nothing.
void StoreFrame(const FrameRole& role, const std::string& data, FramesRead& frames);

// The same for a frame known by its id in a tag of the version; unknown ids
// change nothing.
void StoreFrame(std::string_view id, int version, const std::string& data, FramesRead& frames);

// The number before the first "/" of a track text; 0 when there is none.
std::int32_t ParseTrack(const std::string& text);

// The total of the track frame that WalkFrames stored, read in a tag of the
// version.
std::string TrackTotalOf(const FramesRead& frames, int version);

// One genre value with its references in parentheses at the start turned
// into the name they stand for, or dropped when a name follows them. In a
// version-4 tag a number alone is such a reference too.
std::string ParseGenre(const std::string& text, bool numberIsReference = false);

}  // namespace ID3v2
