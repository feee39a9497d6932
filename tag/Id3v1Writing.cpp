#include "tag/Id3v1Writing.h"

#include "tag/ID3v2.h"
#include "tag/TagReading.h"
#include "tag/format/Id3v1.h"

namespace ID3v2 {

std::string Id3v1InStep(const TID3v2& tag, int fd, const TagHeader& oldHeader, const std::string& oldId3v1)
{
    const Id3v1Fields written{tag.Title(), tag.Artist(), tag.Album(), tag.Year(),
                              tag.Comment(), tag.Track(), tag.Genre()};
    // The fields as a read of the file now gives them, as the object holds
    // them once read.
    const FileTag before = ReadOpenFileTag(fd, oldHeader);
    TID3v2 shown;
    for (const Field& field : kFields)
        shown.SetText(field.slot, before.texts[field.slot]);
    const Id3v1Fields unchanged{shown.Title(), shown.Artist(), shown.Album(), shown.Year(),
                                shown.Comment(), shown.Track(), shown.Genre()};
    return EncodeId3v1(written, unchanged, oldId3v1);
}

}  // namespace ID3v2
