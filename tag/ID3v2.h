// The tag object: the one interface between the ID3v2 tag at the start of an
// MP3 file and the rest of the program.
//
// Texts are UTF-8 byte strings and may hold zero bytes; reading decodes
// every text encoding of a tag into UTF-8, and writing writes each frame in
// Latin-1 where its characters allow and in UTF-16 otherwise (a byte that
// is no part of a well-formed UTF-8 sequence is written as the Latin-1
// character of that byte). File names are the path's bytes as the
// operating system takes them. The object remembers no file name: every file
// operation opens and closes the file within the call, and reports failure
// as a false result, never as an exception.
#pragma once

#include "tag/file/Failure.h"
#include "tag/format/Fields.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace ID3v2 {
struct FileTag;
}

class TID3v2 {
public:
    TID3v2();

    // What the last ReadTag found; changed only by ReadTag and Clear.
    bool Exists() const { return exists_; }
    std::uint8_t Version() const { return version_; }
    std::int32_t Size() const { return size_; }
    // Whether the file ends with an ID3v1 tag. Where it does not begin with
    // an ID3v2 tag, the fields are those of the ID3v1 tag.
    bool HasId3v1() const { return hasId3v1_; }

    const std::string& Title() const { return title_; }
    const std::string& Artist() const { return artist_; }
    const std::string& Album() const { return album_; }
    std::uint8_t Track() const { return track_; }  // 0: no track number
    // The number of tracks, from "3/12" of the track frame; 0 for none.
    std::uint32_t TrackTotal() const { return trackTotal_; }
    // Whether SetTrackTotal gave the total since the object was made or
    // last read. A save writes a given total, and otherwise keeps the total
    // of the track frame the file holds when it runs, as its digits stand.
    bool TrackTotalGiven() const { return trackTotalGiven_; }
    const std::string& Year() const { return year_; }
    const std::string& Genre() const { return genre_; }
    const std::string& Comment() const { return comment_; }

    // The text setters drop a trailing run of bytes 0 to 32, so no stored
    // text ever ends in one.
    void SetTitle(const std::string& value);
    void SetArtist(const std::string& value);
    void SetAlbum(const std::string& value);
    void SetTrack(std::uint8_t value);
    void SetTrackTotal(std::uint32_t value);  // 0: none, whatever the file holds
    void SetYear(const std::string& value);
    void SetGenre(const std::string& value);
    void SetComment(const std::string& value);

    // The field of a slot as a text, the track number in decimal (empty for
    // none) with "/" and its total where there is one; and set from one: the
    // track through the whole-number conversion of what comes before a "/",
    // none for a text that gives no number from 1 to 255, and the total
    // given by the digits after it ("7/9"). A track text without a total
    // gives none, so that a save keeps the file's.
    std::string Text(ID3v2::Slot slot) const;
    void SetText(ID3v2::Slot slot, const std::string& value);

    void Clear();

    // False when the file's first ten bytes cannot be read: no such file, no
    // access, not a regular file, another process holding an exclusive lock
    // on it, or shorter than ten bytes. True otherwise, with Exists()
    // telling whether the file begins with a tag; the fields are read from
    // tags of versions 2, 3 and 4.
    bool ReadTag(const std::string& fileName);

    // Rewrites the file with an ID3v2.3 tag: the seven fields, then every
    // other frame of the tag the file holds when the save runs, as
    // tag/OldTag.h keeps them; with no frame at all, without a tag. An
    // ID3v1 tag at the end is written anew from the seven fields
    // (tag/Id3v1Writing.h); a file without one gets none. The file keeps
    // its permission bits, read-only ones too. The object is not changed.
    bool WriteTag(const std::string& fileName);

    // The seven fields as a caller showed them, in slot order, each as
    // Text() gave it after a ReadTag; none for a field the caller does not
    // need kept as shown (the user typed over it).
    using ShownTexts = std::array<std::optional<std::string>, ID3v2::kSlotCount>;

    // The same, but only while the tag that the save itself reads, from the
    // file it replaces, holds each shown text still: where a field reads
    // otherwise, nothing is written and the failure is kChangedSinceShown.
    bool WriteTag(const std::string& fileName, const ShownTexts& shown);

    // Rewrites the file without its tag and without an ID3v1 tag at the
    // end; false when it has neither.
    bool RemoveTag(const std::string& fileName);

    // Why the last ReadTag, WriteTag or RemoveTag gave false: the reason
    // the failing step saw, with the system's text where a call failed and
    // the file or folder concerned. Its kind is kNone after one that gave
    // true. Clear leaves it.
    const ID3v2::Failure& LastFailure() const { return failure_; }

private:
    bool Write(const std::string& fileName, const ShownTexts* shown);
    // What a reading found, as ReadTag keeps it.
    void Take(const ID3v2::FileTag& tag);

    bool exists_;
    bool hasId3v1_;
    std::uint8_t version_;
    std::int32_t size_;
    std::string title_;
    std::string artist_;
    std::string album_;
    std::uint8_t track_;
    std::uint32_t trackTotal_;
    bool trackTotalGiven_;
    std::string year_;
    std::string genre_;
    std::string comment_;
    ID3v2::Failure failure_;
};
