// The two flag bytes of a version-3 or 4 frame header, and what they put
// in front of the frame's payload:
//   version 3: status  0x80 tag alter preservation, 0x40 file alter
//                      preservation, 0x20 read-only
//              format  0x80 compressed, 0x40 encrypted, 0x20 grouped
//   version 4: status  0x40 tag alter preservation, 0x20 file alter
//                      preservation, 0x10 read-only
//              format  0x40 grouped, 0x08 compressed, 0x04 encrypted,
//                      0x02 unsynchronised, 0x01 data length indicator
// Behind the frame header come, in this order, the group byte (grouped),
// the four-byte data length indicator (version 4) and then the payload; an
// encrypted frame, which is not read, has its method's byte among them.
// Version 2 frames have no flags.
#pragma once

#include <cstddef>
#include <cstdint>

namespace ID3v2 {

constexpr std::uint8_t kTagAlterPreservationV23 = 0x80;  // discard the frame when the tag changes
constexpr std::uint8_t kFileAlterPreservationV23 = 0x40;
constexpr std::uint8_t kReadOnlyV23 = 0x20;
constexpr std::uint8_t kTagAlterPreservationV24 = 0x40;
constexpr std::uint8_t kFileAlterPreservationV24 = 0x20;
constexpr std::uint8_t kReadOnlyV24 = 0x10;

constexpr std::uint8_t kCompressedV23 = 0x80;
constexpr std::uint8_t kEncryptedV23 = 0x40;
constexpr std::uint8_t kGroupedV23 = 0x20;
constexpr std::uint8_t kGroupedV24 = 0x40;
constexpr std::uint8_t kCompressedV24 = 0x08;
constexpr std::uint8_t kEncryptedV24 = 0x04;
constexpr std::uint8_t kUnsynchronisedV24 = 0x02;
constexpr std::uint8_t kDataLengthV24 = 0x01;

constexpr std::size_t kGroupByteSize = 1;
constexpr std::size_t kDataLengthSize = 4;

// Whether the status byte asks that the frame be discarded when the tag changes.
bool DiscardedOnChange(int version, std::uint8_t status);

// Whether the payload is compressed or encrypted, so that its content
// cannot be read.
bool IsSealed(int version, std::uint8_t format);

// Whether the frame has a group byte in front of its payload.
bool IsGrouped(int version, std::uint8_t format);

// Whether the frame's data is unsynchronised on its own (version 4 only;
// a whole tag may be too, which its header tells).
bool IsUnsynchronisedFrame(int version, std::uint8_t format);

// Where the payload starts in the frame's data, once unsynchronisation is
// undone: behind the group byte and the data length indicator the format
// byte announces.
std::size_t PayloadOffset(int version, std::uint8_t format);

// The status byte of a version-4 frame in its version-3 places: file alter
// preservation and read-only move, the rest goes.
std::uint8_t StatusV23Of(std::uint8_t statusV24);

}  // namespace ID3v2
