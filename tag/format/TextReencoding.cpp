#include "tag/format/TextReencoding.h"

#include "tag/format/CommentFrame.h"
#include "tag/format/TextDecoding.h"
#include "tag/format/TextEncoding.h"

#include <utility>
#include <vector>

namespace ID3v2 {

namespace {

// The pieces of a frame's data in the order of its layout: texts in the
// frame's encoding, and bytes that stay as they are.
struct Piece {
    bool isText;
    std::string bytes;  // a text as UTF-8, or the bytes themselves
};

// Walks the data behind the encoding byte, one piece of the layout at a time.
class LayoutReader {
public:
    LayoutReader(std::uint8_t encoding, std::string_view rest) : encoding_(encoding), rest_(rest) {}

    bool Filled() const { return filled_; }

    void Bytes(std::size_t count)
    {
        if (rest_.size() < count) {
            filled_ = false;
            return;
        }
        pieces_.push_back({false, std::string(rest_.substr(0, count))});
        rest_.remove_prefix(count);
    }

    // A Latin-1 text ended by one zero byte, kept with its zero byte.
    void Latin1Terminated()
    {
        const std::size_t zero = rest_.find('\0');
        if (zero == std::string_view::npos) {
            filled_ = false;
            return;
        }
        Bytes(zero + 1);
    }

    void TerminatedText()
    {
        const std::size_t end = TerminatorEnd(encoding_, rest_);
        if (end == std::string_view::npos) {
            filled_ = false;
            return;
        }
        pieces_.push_back({true, Text(rest_.substr(0, end - TerminatorSize(encoding_)))});
        rest_.remove_prefix(end);
    }

    // The rest as the last text: zero characters at its end were its
    // terminator; with joinValues, the zero characters inside part values.
    void LastText(bool joinValues)
    {
        std::string text = Text(rest_);
        while (!text.empty() && text.back() == '\0')
            text.pop_back();
        if (joinValues)
            for (char& c : text)
                c = c == '\0' ? '/' : c;
        pieces_.push_back({true, text});
        rest_ = {};
    }

    void Rest() { Bytes(rest_.size()); }

    std::size_t Left() const { return rest_.size(); }

    const std::vector<Piece>& Pieces() const { return pieces_; }

private:
    // UTF-8 as the program's own texts take it: its bytes as they are, a
    // byte of no sequence being its Latin-1 character when written.
    std::string Text(std::string_view bytes) const
    {
        return encoding_ == kUtf8 ? std::string(bytes) : DecodeText(encoding_, bytes);
    }

    std::uint8_t encoding_;
    std::string_view rest_;
    std::vector<Piece> pieces_;
    bool filled_ = true;
};

enum class Layout { Text, TextWithValue, Link, Language, LanguageOnly, Picture, Object, Unknown, Dropped };

Layout LayoutOf(std::string_view id)
{
    if (id == "TXXX")
        return Layout::TextWithValue;
    if (!id.empty() && id[0] == 'T')
        return Layout::Text;
    if (id == "WXXX")
        return Layout::Link;
    if (id == "COMM" || id == "USLT")
        return Layout::Language;
    if (id == "USER")
        return Layout::LanguageOnly;
    if (id == "APIC")
        return Layout::Picture;
    if (id == "GEOB")
        return Layout::Object;
    if (id == "SYLT" || id == "OWNE" || id == "COMR")
        return Layout::Dropped;
    return Layout::Unknown;
}

// The fields of a picture or an object in front of its binary data.
void ReadBinaryHead(Layout layout, LayoutReader& reader)
{
    reader.Latin1Terminated();
    if (layout == Layout::Picture) {
        reader.Bytes(1);
        reader.TerminatedText();
    } else {
        reader.TerminatedText();
        reader.TerminatedText();
    }
}

void ReadLayout(Layout layout, LayoutReader& reader)
{
    switch (layout) {
    case Layout::Text:
        return reader.LastText(true);
    case Layout::TextWithValue:
        reader.TerminatedText();
        return reader.LastText(true);
    case Layout::Link:
        reader.TerminatedText();
        return reader.Rest();
    case Layout::Language:
        reader.Bytes(kLanguageSize);
        reader.TerminatedText();
        return reader.LastText(false);
    case Layout::LanguageOnly:
        reader.Bytes(kLanguageSize);
        return reader.LastText(false);
    case Layout::Picture:
    case Layout::Object:
        ReadBinaryHead(layout, reader);
        return reader.Rest();
    case Layout::Unknown:
    case Layout::Dropped:
        return;
    }
}

// Whether Version3Data changes the data or leaves the frame out.
bool Reencodes(std::string_view id, std::string_view data)
{
    if (data.empty())
        return false;
    const auto encoding = static_cast<std::uint8_t>(data[0]);
    return (encoding == kUtf16BigEndian || encoding == kUtf8) && LayoutOf(id) != Layout::Unknown;
}

}  // namespace

std::optional<std::string> Version3Data(std::string_view id, std::string_view data)
{
    if (!Reencodes(id, data))
        return std::string(data);
    const auto encoding = static_cast<std::uint8_t>(data[0]);
    const Layout layout = LayoutOf(id);
    if (layout == Layout::Dropped)
        return std::nullopt;

    LayoutReader reader(encoding, data.substr(1));
    ReadLayout(layout, reader);
    if (!reader.Filled())
        return std::nullopt;

    Encoding written = kLatin1;
    for (const Piece& piece : reader.Pieces())
        if (piece.isText && EncodingFor(piece.bytes) != kLatin1)
            written = kUtf16;
    const std::vector<Piece>& pieces = reader.Pieces();
    std::string out(1, static_cast<char>(written));
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (!pieces[i].isText) {
            out += pieces[i].bytes;
            continue;
        }
        out += EncodeIn(written, pieces[i].bytes);
        // UTF-16 texts end in 00 00 already; a Latin-1 one needs its zero
        // only where something follows it.
        if (written == kLatin1 && i + 1 < pieces.size())
            out += '\0';
    }
    return out;
}

std::optional<std::size_t> ReencodedHeadSize(std::string_view id, std::string_view start)
{
    const Layout layout = LayoutOf(id);
    if (start.empty() || (layout != Layout::Picture && layout != Layout::Object))
        return std::nullopt;
    const auto encoding = static_cast<std::uint8_t>(start[0]);
    if (encoding != kUtf16BigEndian && encoding != kUtf8)
        return std::nullopt;
    LayoutReader reader(encoding, start.substr(1));
    ReadBinaryHead(layout, reader);
    if (!reader.Filled())
        return std::nullopt;
    return start.size() - reader.Left();
}

bool ToVersion3Data(std::string_view id, std::string& data)
{
    if (!Reencodes(id, data))
        return true;
    const std::optional<std::size_t> head = ReencodedHeadSize(id, data);
    std::optional<std::string> written = Version3Data(id, head ? std::string_view(data).substr(0, *head) : data);
    if (!written)
        return false;
    if (head)
        data.replace(0, *head, *written);
    else
        data = std::move(*written);
    return true;
}

}  // namespace ID3v2
