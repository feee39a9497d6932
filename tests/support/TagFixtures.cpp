#include "TagFixtures.h"

namespace fixtures {

std::string Bytes(std::initializer_list<int> values)
{
    std::string bytes;
    for (const int value : values)
        bytes += static_cast<char>(value);
    return bytes;
}

std::string Header(int version, std::initializer_list<int> sizeBytes, int flags)
{
    return "ID3" + Bytes({version, 0, flags}) + Bytes(sizeBytes);
}

std::string HeaderFor(std::size_t bodySize, int version)
{
    const auto group = [bodySize](int shift) { return static_cast<int>((bodySize >> shift) & 0x7F); };
    return Header(version, {group(21), group(14), group(7), group(0)});
}

std::string FrameWithSize(const std::string& id, std::uint32_t size, const std::string& data)
{
    return id + Bytes({static_cast<int>(size >> 24), static_cast<int>((size >> 16) & 0xFF),
                       static_cast<int>((size >> 8) & 0xFF), static_cast<int>(size & 0xFF), 0, 0}) +
           data;
}

std::string Frame(const std::string& id, const std::string& data)
{
    return FrameWithSize(id, static_cast<std::uint32_t>(data.size()), data);
}

std::string TextFrame(const std::string& id, const std::string& text)
{
    return Frame(id, std::string(1, '\0') + text);
}

std::string Tag(const std::string& frames, std::size_t padding)
{
    return HeaderFor(frames.size() + padding) + frames + std::string(padding, '\0');
}

std::string Audio(std::size_t size)
{
    std::string bytes(size, '\0');
    // An MPEG frame sync first, then a pattern that never repeats with a
    // period that a misplaced copy could hide behind.
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 131 + i / 251) & 0xFF);
    if (size >= 2) {
        bytes[0] = static_cast<char>(0xFF);
        bytes[1] = static_cast<char>(0xFB);
    }
    return bytes;
}

}  // namespace fixtures
