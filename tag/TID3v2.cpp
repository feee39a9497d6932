#include "tag/ID3v2.h"

#include "tag/Id3v1Writing.h"
#include "tag/OldTag.h"
#include "tag/ReplaceTag.h"
#include "tag/TagReading.h"
#include "tag/TagWriting.h"
#include "tag/format/Text.h"

#include <cerrno>
#include <new>

TID3v2::TID3v2()
{
    // The flag and the numbers have no initialisers, so Clear gives them their first values.
    Clear();
}

void TID3v2::SetTitle(const std::string& value)
{
    title_ = ID3v2::TrimRight(value);
}

void TID3v2::SetArtist(const std::string& value)
{
    artist_ = ID3v2::TrimRight(value);
}

void TID3v2::SetAlbum(const std::string& value)
{
    album_ = ID3v2::TrimRight(value);
}

void TID3v2::SetTrack(std::uint8_t value)
{
    track_ = value;
}

void TID3v2::SetTrackTotal(std::uint32_t value)
{
    trackTotal_ = value;
    trackTotalGiven_ = true;
}

void TID3v2::SetYear(const std::string& value)
{
    year_ = ID3v2::TrimRight(value);
}

void TID3v2::SetGenre(const std::string& value)
{
    genre_ = ID3v2::TrimRight(value);
}

void TID3v2::SetComment(const std::string& value)
{
    comment_ = ID3v2::TrimRight(value);
}

std::string TID3v2::Text(ID3v2::Slot slot) const
{
    switch (slot) {
    case ID3v2::kTitle:
        return title_;
    case ID3v2::kArtist:
        return artist_;
    case ID3v2::kAlbum:
        return album_;
    case ID3v2::kTrack:
        if (track_ == 0)
            return {};
        // Appended piece by piece: g++ 12's release build warns (-Wrestrict,
        // a false alarm) about the inlined "/" + std::string.
        {
            std::string track = std::to_string(track_);
            if (trackTotal_ > 0)
                track += '/' + std::to_string(trackTotal_);
            return track;
        }
    case ID3v2::kYear:
        return year_;
    case ID3v2::kGenre:
        return genre_;
    case ID3v2::kComment:
        return comment_;
    }
    return {};
}

void TID3v2::SetText(ID3v2::Slot slot, const std::string& value)
{
    switch (slot) {
    case ID3v2::kTitle:
        return SetTitle(value);
    case ID3v2::kArtist:
        return SetArtist(value);
    case ID3v2::kAlbum:
        return SetAlbum(value);
    case ID3v2::kTrack: {
        const std::size_t slash = value.find('/');
        SetTrack(ID3v2::TrackFromText(value.substr(0, slash)));
        const std::string total = ID3v2::ParseTrackTotal(value);
        if (!total.empty())
            return SetTrackTotal(ID3v2::TrackTotalNumber(total));
        trackTotal_ = 0;
        trackTotalGiven_ = false;
        return;
    }
    case ID3v2::kYear:
        return SetYear(value);
    case ID3v2::kGenre:
        return SetGenre(value);
    case ID3v2::kComment:
        return SetComment(value);
    }
}

void TID3v2::Clear()
{
    exists_ = false;
    hasId3v1_ = false;
    version_ = 0;
    size_ = 0;
    title_.clear();
    artist_.clear();
    album_.clear();
    track_ = 0;
    trackTotal_ = 0;
    trackTotalGiven_ = false;
    year_.clear();
    genre_.clear();
    comment_.clear();
}

bool TID3v2::ReadTag(const std::string& fileName)
{
    using namespace ID3v2;
    Clear();
    failure_ = {};
    try {
        FileTag tag;
        if (!ReadFileTag(fileName, tag, failure_))
            return false;
        Take(tag);
        return true;
    } catch (const std::bad_alloc&) {
        Clear();
        failure_ = FailureFromError(ENOMEM, FailureKind::kSystemError, fileName);
        return false;
    } catch (...) {
        Clear();
        failure_ = FailureOf(FailureKind::kSystemError, fileName);
        return false;
    }
}

void TID3v2::Take(const ID3v2::FileTag& tag)
{
    exists_ = tag.exists;
    hasId3v1_ = tag.hasId3v1;
    version_ = tag.version;
    size_ = tag.size;
    for (const ID3v2::Field& field : ID3v2::kFields)
        SetText(field.slot, tag.texts[field.slot]);
    trackTotal_ = tag.trackTotal;
    trackTotalGiven_ = false;
}

bool TID3v2::WriteTag(const std::string& fileName)
{
    return Write(fileName, nullptr);
}

bool TID3v2::WriteTag(const std::string& fileName, const ShownTexts& shown)
{
    return Write(fileName, &shown);
}

bool TID3v2::Write(const std::string& fileName, const ShownTexts* shown)
{
    using namespace ID3v2;
    // The old tag is read inside the save, from the very file it replaces,
    // so that what another program wrote since it was shown is kept, or
    // else refuses the save, and the save's own checks cover it. What the
    // builds throw the save catches.
    const TagBuilder build = [this, shown](int file, const TagHeader& oldHeader,
                                           Failure& why) -> std::optional<TagPieces> {
        if (shown != nullptr) {
            TID3v2 now;
            now.Take(ReadOpenFileTag(file, oldHeader));
            for (const Field& field : kFields) {
                const std::optional<std::string>& text = (*shown)[field.slot];
                if (text && *text != now.Text(field.slot)) {
                    why = FailureOf(FailureKind::kChangedSinceShown, {});
                    return std::nullopt;
                }
            }
        }
        std::optional<OldTag> old = ReadOldTag(file, oldHeader, Year(), &why);
        if (!old)
            return std::nullopt;
        std::optional<TagPieces> tag = BuildTag(*this, std::move(*old));
        // A tag must hold a frame: with none to write, the file gets no
        // tag, as a removal leaves it.
        if (tag && tag->size() == kHeaderSize)
            *tag = TagPieces();
        return tag;
    };
    const Id3v1Builder keepId3v1 = [this](int file, const TagHeader& oldHeader, const std::string& old) {
        return Id3v1InStep(*this, file, oldHeader, old);
    };
    return ReplaceTag(fileName, build, failure_, keepId3v1);
}

bool TID3v2::RemoveTag(const std::string& fileName)
{
    return ID3v2::ReplaceTag(fileName, ID3v2::TagBuilder(), failure_);
}
