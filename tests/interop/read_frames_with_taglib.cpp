// Prints the frames of a file's ID3v2 tag as TagLib reads them, one line a
// frame in the tag's order, the frames inside a chapter indented under it:
// read_frames_with_taglib FILE
//
// A frame's id, then its fields apart by tabs: a text frame's values, a
// picture's MIME type, type, description and the size and FNV-1a hash of
// its bytes, a comment's or lyrics' language, description and text, a
// file identifier's owner and the size and hash of its bytes, a rating's
// address, rating and count, a link's description and address, a chapter's element id,
// times and offsets, a table of contents' element id, flags and entries,
// any other frame as TagLib words it. "none" alone for no tag. TagLib
// gives a version-3 tag's frames their version-4 ids and forms (TYER and
// TDAT as TDRC, IPLS as TIPL) and a genre by number as its number; the
// number is printed as the genre TagLib names by it.
#include <taglib/attachedpictureframe.h>
#include <taglib/chapterframe.h>
#include <taglib/commentsframe.h>
#include <taglib/id3v1genres.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>
#include <taglib/popularimeterframe.h>
#include <taglib/tableofcontentsframe.h>
#include <taglib/textidentificationframe.h>
#include <taglib/uniquefileidentifierframe.h>
#include <taglib/unsynchronizedlyricsframe.h>
#include <taglib/urllinkframe.h>

#include <cstdint>
#include <iostream>
#include <string>

namespace {

// A line break as "\\n", so that every frame stays on its line.
std::string Utf8(const TagLib::String& text)
{
    std::string line;
    for (const char c : text.to8Bit(true))
        line += c == '\n' ? std::string("\\n") : std::string(1, c);
    return line;
}

std::string Hash(const TagLib::ByteVector& bytes)
{
    std::uint64_t hash = 14695981039346656037ull;
    for (const char byte : bytes)
        hash = (hash ^ static_cast<unsigned char>(byte)) * 1099511628211ull;
    return std::to_string(bytes.size()) + ":" + std::to_string(hash);
}

// A language's three bytes as they stand, zero bytes shown as "0".
std::string Latin1(const TagLib::ByteVector& bytes)
{
    std::string text(bytes.data(), bytes.size());
    for (char& c : text)
        c = c == '\0' ? '0' : c;
    return text;
}

std::string Genre(const TagLib::String& value)
{
    bool number = false;
    const int index = value.toInt(&number);
    return number ? Utf8(TagLib::ID3v1::genre(index)) : Utf8(value);
}

void Print(const TagLib::ID3v2::FrameList& frames, const std::string& indent);

void Print(const TagLib::ID3v2::Frame* frame, const std::string& indent)
{
    using namespace TagLib::ID3v2;
    std::cout << indent << std::string(frame->frameID().data(), frame->frameID().size());
    if (const auto* chapter = dynamic_cast<const ChapterFrame*>(frame)) {
        std::cout << '\t' << std::string(chapter->elementID().data(), chapter->elementID().size()) << '\t'
                  << chapter->startTime() << '\t' << chapter->endTime() << '\t' << chapter->startOffset() << '\t'
                  << chapter->endOffset() << '\n';
        return Print(chapter->embeddedFrameList(), indent + "  ");
    }
    if (const auto* contents = dynamic_cast<const TableOfContentsFrame*>(frame)) {
        std::cout << '\t' << std::string(contents->elementID().data(), contents->elementID().size()) << '\t'
                  << contents->isTopLevel() << '\t' << contents->isOrdered();
        for (const TagLib::ByteVector& child : contents->childElements())
            std::cout << '\t' << std::string(child.data(), child.size());
        std::cout << '\n';
        return Print(contents->embeddedFrameList(), indent + "  ");
    }
    if (const auto* picture = dynamic_cast<const AttachedPictureFrame*>(frame))
        std::cout << '\t' << Utf8(picture->mimeType()) << '\t' << picture->type() << '\t'
                  << Utf8(picture->description()) << '\t' << Hash(picture->picture());
    else if (const auto* comment = dynamic_cast<const CommentsFrame*>(frame))
        std::cout << '\t' << Latin1(comment->language()) << '\t' << Utf8(comment->description()) << '\t'
                  << Utf8(comment->text());
    else if (const auto* lyrics = dynamic_cast<const UnsynchronizedLyricsFrame*>(frame))
        std::cout << '\t' << Latin1(lyrics->language()) << '\t' << Utf8(lyrics->description()) << '\t'
                  << Utf8(lyrics->text());
    else if (const auto* id = dynamic_cast<const UniqueFileIdentifierFrame*>(frame))
        std::cout << '\t' << Utf8(id->owner()) << '\t' << Hash(id->identifier());
    else if (const auto* rating = dynamic_cast<const PopularimeterFrame*>(frame))
        std::cout << '\t' << Utf8(rating->email()) << '\t' << rating->rating() << '\t' << rating->counter();
    else if (const auto* link = dynamic_cast<const UserUrlLinkFrame*>(frame))
        std::cout << '\t' << Utf8(link->description()) << '\t' << Utf8(link->url());
    else if (const auto* text = dynamic_cast<const TextIdentificationFrame*>(frame))
        for (const TagLib::String& value : text->fieldList())
            std::cout << '\t' << (frame->frameID() == "TCON" ? Genre(value) : Utf8(value));
    else
        std::cout << '\t' << Utf8(frame->toString());
    std::cout << '\n';
}

void Print(const TagLib::ID3v2::FrameList& frames, const std::string& indent)
{
    for (const TagLib::ID3v2::Frame* frame : frames)
        Print(frame, indent);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: read_frames_with_taglib FILE\n";
        return 2;
    }
    TagLib::MPEG::File file(argv[1], false);
    if (!file.isValid())
        return 1;
    if (!file.hasID3v2Tag()) {
        std::cout << "none\n";
        return 0;
    }
    TagLib::ID3v2::Tag* tag = file.ID3v2Tag();
    std::cout << "tag\t2." << tag->header()->majorVersion() << '\n';
    Print(tag->frameList(), "");
    return 0;
}
