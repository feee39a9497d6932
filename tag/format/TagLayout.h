// The on-disk layout of ID3v2 tags, and the small routines around the
// 10-byte tag header. The program writes version 3 and reads 2, 3 and 4.
//
// Tag header, at offset 0 of the file:
//   "ID3" | major version (1) | revision (1) | flags (1) | size (4)
// size: the bytes after the header, four 7-bit groups, most significant
// first (300 is 00 00 02 2C); a version-4 footer is not counted in it.
// flags: 0x80 unsynchronisation, 0x40 extended header (version 2:
// compression), 0x10 footer (version 4).
//
// Frames follow the header (and the extended header) back to back:
//   version 2:    id (3) | size (3, big-endian) | data
//   version 3:    id (4) | size (4, big-endian, all 8 bits) | flags (2) | data
//   version 4:    id (4) | size (4, 7-bit groups) | flags (2) | data
// Text frame data: encoding byte (0 ISO-8859-1, 1 UTF-16 with a byte-order
// mark, 2 UTF-16 big-endian, 3 UTF-8), then the text. "COMM" data:
// encoding, language (3), description ended by a zero character, then the
// comment. The program writes each frame in encoding 0 with no terminating
// zero where its characters fit in Latin-1, and in encoding 1 (FF FE, UTF-16
// little-endian, 00 00) otherwise.
#pragma once

#include "tag/format/Fields.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace ID3v2 {

constexpr std::size_t kHeaderSize = 10;
constexpr std::size_t kFooterSize = 10;
constexpr std::size_t kFrameHeaderSize = 10;
constexpr std::size_t kFrameHeaderSizeV22 = 6;
constexpr std::string_view kMarker = "ID3";
constexpr std::uint8_t kWrittenVersion = 3;
// The largest value four 7-bit groups can hold.
constexpr std::uint32_t kMaxTagBodySize = (std::uint32_t{1} << 28) - 1;

constexpr std::uint8_t kUnsynchronisationFlag = 0x80;
constexpr std::uint8_t kExtendedHeaderFlag = 0x40;
constexpr std::uint8_t kFooterFlag = 0x10;

// The version-3 ids of the seven fields, in slot order: the frames this
// program writes.
constexpr std::array<std::string_view, kSlotCount> FrameIds = {
    kFields[0].v23.id, kFields[1].v23.id, kFields[2].v23.id, kFields[3].v23.id,
    kFields[4].v23.id, kFields[5].v23.id, kFields[6].v23.id};

// The ten header bytes of a tag, and the size of the file they were read
// from, which bounds the tag (0 in a header built for writing).
struct TagHeader {
    std::array<char, 3> Id{};
    std::uint8_t Version = 0;
    std::uint8_t Revision = 0;
    std::uint8_t Flags = 0;
    std::array<std::uint8_t, 4> SizeBytes{};
    std::int64_t FileSize = 0;
};

// What reading keeps of the seven fields' frames: for each field the data of
// its frame, encoding byte first, whole, with the frame's own additions
// (group byte, data length, unsynchronisation) undone, empty for no frame; a field whose frame is missing keeps
// the data of its stand-in frames in StandInText, in the order of the
// field's standIns. The data is in the version of the header it was read
// under.
struct FramesRead {
    std::array<std::string, kSlotCount> FrameText;
    std::array<std::array<std::string, kStandIns>, kSlotCount> StandInText;
};

// What a save writes of the seven fields: for each the data of its frame,
// encoding byte first, or nothing for no frame.
struct FramesToWrite {
    std::array<std::string, kSlotCount> FrameText;
};

bool HasMarker(const TagHeader& header);

// Whether an id is made of capital letters and digits alone, as every
// frame's id of the format is.
bool IsFrameId(std::string_view id);

// Takes the ten header bytes, in file order, into the record; the inverse of
// EncodeHeader.
void DecodeHeader(const char (&bytes)[kHeaderSize], TagHeader& header);

// The tag's total size, header and a version-4 footer included, or 0 when
// that would be larger than the file. Each size byte counts whole, top bit
// included.
std::int32_t TotalTagSize(const TagHeader& header);

// Where the frames (and their padding) end: the header and the bytes that its
// size field announces, whatever the file holds.
std::int64_t FramesEnd(const TagHeader& header);

// The sum, over the texts that are not empty, of the frame each one makes:
// its header and the text as its data.
std::uint64_t FramesSize(const FramesToWrite& frames);

// Sets the header of a version-3 tag to suit the frames' data and the bytes
// of further frames behind them; FileSize stays as it is.
void FillHeader(TagHeader& header, const FramesToWrite& frames, std::uint64_t furtherFrames = 0);

// The ten header bytes, in file order.
std::string EncodeHeader(const TagHeader& header);

}  // namespace ID3v2
