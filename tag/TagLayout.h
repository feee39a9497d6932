// The on-disk layout of the ID3v2.3 subset that this program reads and
// writes, and the small routines around the 10-byte tag header.
//
// Tag header, at offset 0 of the file:
//   "ID3" | major version (1) | revision (1) | flags (1) | size (4)
// size: the bytes after the header, four 7-bit groups, most significant
// first (300 is 00 00 02 2C).
//
// Frames follow the header back to back:
//   id (4) | size (4, big-endian, all 8 bits) | flags (2) | data (size)
// Text frame data: encoding byte (0 = ISO-8859-1), then the text, no
// terminating zero. "COMM" data: encoding, language (3), description ended
// by a zero byte, then the comment.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace ID3v2 {

constexpr std::size_t kHeaderSize = 10;
constexpr std::size_t kFrameHeaderSize = 10;
constexpr std::string_view kMarker = "ID3";
constexpr std::uint8_t kWrittenVersion = 3;
// The largest value four 7-bit groups can hold.
constexpr std::uint32_t kMaxTagBodySize = (std::uint32_t{1} << 28) - 1;

constexpr std::size_t kSlotCount = 7;
enum Slot : std::size_t { kTitle, kArtist, kAlbum, kTrack, kYear, kGenre, kComment };

// The frames this program knows, in slot order.
constexpr std::array<std::string_view, kSlotCount> FrameIds = {
    "TIT2", "TPE1", "TALB", "TRCK", "TYER", "TCON", "COMM"};

// One tag header, the size of its file and the seven frame texts. Read from a
// file, a text holds the frame's first data bytes, encoding byte first; built
// for writing, it holds the text to be written.
struct TagInfo {
    std::array<char, 3> Id{};
    std::uint8_t Version = 0;
    std::uint8_t Revision = 0;
    std::uint8_t Flags = 0;
    std::array<std::uint8_t, 4> SizeBytes{};
    std::int64_t FileSize = 0;
    std::array<std::string, kSlotCount> FrameText;
};

// A frame header as read; Size holds the stored bytes as they stand.
struct FrameHeader {
    std::array<char, 4> Id{};
    std::uint32_t Size = 0;
    std::array<std::uint8_t, 2> Flags{};
};

bool HasMarker(const TagInfo& info);

// Reads the header bytes at offset 0 and the file's size from an open file;
// true when all ten bytes were there.
bool ReadHeader(int fd, TagInfo& info);

// The same for a file whose size the caller has just measured: the stat
// made when it was opened serves, and no second one is needed.
bool ReadHeader(int fd, std::int64_t fileSize, TagInfo& info);

// Opens the named file for reading, as other programs may, and reads its
// header. False when the file cannot be opened, another process holds an
// exclusive lock on it, or it is shorter than the header.
bool LoadHeader(const std::string& fileName, TagInfo& info);

// The tag's total size, header included, or 0 when that would be larger than
// the file. Each size byte counts whole, top bit included.
std::int32_t TotalTagSize(const TagInfo& info);

// The value whose bytes, lowest address first, are b0 b1 b2 b3 becomes
// b0·2^24 + b1·2^16 + b2·2^8 + b3: a stored big-endian frame size put into a
// value as it stands gives the size, and back.
std::uint32_t SwapInt32(std::uint32_t value);

// The sum, over the texts that are not empty, of the frame each one makes.
std::uint64_t FramesSize(const TagInfo& info);

// Sets the header of a version-3 tag to suit the texts in FrameText.
void FillHeader(TagInfo& info);

// The ten header bytes, in file order.
std::string EncodeHeader(const TagInfo& info);

}  // namespace ID3v2
