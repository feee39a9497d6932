/*
 * Tests a frame's flag bytes against the masks of its version, as one bit means different things
 * in versions 3 and 4; for other versions the tests answer false and the payload offset is 0.
 */
#include "tag/format/FrameFlags.h"

namespace ID3v2 {

bool DiscardedOnChange(int version, std::uint8_t status)
{
    if (version == 3)
        return (status & kTagAlterPreservationV23) != 0;
    return version == 4 && (status & kTagAlterPreservationV24) != 0;
}

bool IsSealed(int version, std::uint8_t format)
{
    if (version == 3)
        return (format & (kCompressedV23 | kEncryptedV23)) != 0;
    return version == 4 && (format & (kCompressedV24 | kEncryptedV24)) != 0;
}

bool IsGrouped(int version, std::uint8_t format)
{
    if (version == 3)
        return (format & kGroupedV23) != 0;
    return version == 4 && (format & kGroupedV24) != 0;
}

bool IsUnsynchronisedFrame(int version, std::uint8_t format)
{
    return version == 4 && (format & kUnsynchronisedV24) != 0;
}

std::size_t PayloadOffset(int version, std::uint8_t format)
{
    const std::size_t group = IsGrouped(version, format) ? kGroupByteSize : 0;
    // In version 4 a format of 0x41 gives 1 + 4 = 5; version 3 adds the group byte at most.
    const std::size_t length = version == 4 && (format & kDataLengthV24) ? kDataLengthSize : 0;
    return group + length;
}

std::uint8_t StatusV23Of(std::uint8_t statusV24)
{
    // 0x70 becomes 0x60: 0x20 moves to 0x40, 0x10 to 0x20, and 0x40 is dropped.
    return static_cast<std::uint8_t>(((statusV24 & kFileAlterPreservationV24) ? kFileAlterPreservationV23 : 0) |
                                     ((statusV24 & kReadOnlyV24) ? kReadOnlyV23 : 0));
}

}  // namespace ID3v2
