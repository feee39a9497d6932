// Builders that spell out a tag's bytes one piece at a time, for files that
// the tests write into a temporary folder.
#pragma once

#include "Files.h"
#include "TempFolder.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace fixtures {

// The given byte values as a byte string.
std::string Bytes(std::initializer_list<int> values);

// A tag header: "ID3", version, revision 0, flags, and the four size bytes
// as given (not encoded, so that malformed ones can be written).
std::string Header(int version, std::initializer_list<int> sizeBytes, int flags = 0);

// A tag header whose size field holds bodySize in 7-bit groups.
std::string HeaderFor(std::size_t bodySize, int version = 3, int flags = 0);

// A frame: id, the data's length as a big-endian size, zero flags, data.
std::string Frame(const std::string& id, const std::string& data);

// A frame whose size field is given apart from its data.
std::string FrameWithSize(const std::string& id, std::uint32_t size, const std::string& data);

// A text frame's data as writers make it in Latin-1: encoding byte 0, then
// the text.
std::string TextData(const std::string& text);

// A text frame as ID3v2.3 writers make it: its data as TextData makes it.
std::string TextFrame(const std::string& id, const std::string& text);

// A version-3 tag holding the given frames, with padding zero bytes after them.
std::string Tag(const std::string& frames, std::size_t padding = 0);

// A tag of any version whose header has the given flags and announces the
// body's size; the body is the frames and whatever else goes between the
// header and the end (an extended header, padding).
std::string TagOf(int version, const std::string& body, int flags = 0);

// A value in four 7-bit groups, most significant first.
std::string SevenBitGroups(std::uint32_t value);

// A version-2 frame: a three-character id, a three-byte big-endian size.
std::string FrameV22(const std::string& id, const std::string& data);

// A version-4 frame: its size in 7-bit groups, then the two flag bytes.
std::string FrameV24(const std::string& id, const std::string& data, int statusFlags = 0, int formatFlags = 0);

// Texts in the encodings of frames: UTF-16 in either byte order, with or
// without the byte-order mark FF FE / FE FF, and UTF-8.
std::string Utf16LE(std::u16string_view text, bool mark = true);
std::string Utf16BE(std::u16string_view text, bool mark = false);
std::string Utf8(std::u16string_view text);

// The bytes unsynchronised: a zero byte put behind every FF.
std::string Unsynchronise(const std::string& bytes);

// Bytes that stand for audio: not a tag, and different at every offset.
std::string Audio(std::size_t size);

// An ID3v1 tag of the texts' bytes as given, each padded with zero bytes:
// version 1.1 with a comment of 28 bytes where track is not 0.
std::string Id3v1Tag(const std::string& title, const std::string& artist, const std::string& album,
                     const std::string& year, const std::string& comment, int track, int genre);

}  // namespace fixtures
