// Builders that spell out a tag's bytes one piece at a time, for files that
// the tests write into a temporary folder.
#pragma once

#include "Files.h"
#include "TempFolder.h"

#include <cstdint>
#include <initializer_list>
#include <string>

namespace fixtures {

// The given byte values as a byte string.
std::string Bytes(std::initializer_list<int> values);

// A tag header: "ID3", version, revision 0, flags, and the four size bytes
// as given (not encoded, so that malformed ones can be written).
std::string Header(int version, std::initializer_list<int> sizeBytes, int flags = 0);

// A tag header whose size field holds bodySize in 7-bit groups.
std::string HeaderFor(std::size_t bodySize, int version = 3);

// A frame: id, the data's length as a big-endian size, zero flags, data.
std::string Frame(const std::string& id, const std::string& data);

// A frame whose size field is given apart from its data.
std::string FrameWithSize(const std::string& id, std::uint32_t size, const std::string& data);

// A text frame as ID3v2.3 writers make it: encoding byte 0, then the text.
std::string TextFrame(const std::string& id, const std::string& text);

// A version-3 tag holding the given frames, with padding zero bytes after them.
std::string Tag(const std::string& frames, std::size_t padding = 0);

// Bytes that stand for audio: not a tag, and different at every offset.
std::string Audio(std::size_t size);

}  // namespace fixtures
