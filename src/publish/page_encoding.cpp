/*
 * Works out the character encoding a page is written in from its bytes, then moves between those
 * bytes and UTF-8 text. The constructor checks for a byte-order mark first. Failing that, it takes
 * a charset from a prescan of the first 1024 bytes (declaredCharset, using nextAttribute and
 * charsetOfContent), and failing that it tests the page for valid UTF-8. The Kind it picks then
 * chooses one of three paths in text/decode, byteOffset and encode. UTF-8 passes bytes through,
 * Windows-1252 uses a table built once on first use, and every other encoding opens a fresh Iconv
 * per call, driven by convertPiece and convertAll.
 */
#include "publish/page_encoding.h"

#include "io/error.h"
#include "model/ascii.h"
#include "model/text_encoding.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <iconv.h>
#include <memory>
#include <unordered_map>

namespace tarvinex {

namespace {

// Lower-cases only the text side, so word must be given in lower case; an at past the end leaves
// no room and gives false.
bool startsWithNoCase(std::string_view text, std::size_t at, std::string_view word) {
    if (text.size() - std::min(at, text.size()) < word.size())
        return false;
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (ascii::lower(text[at + i]) != word[i])
            return false;
    }
    return true;
}

// ASCII letters only: after '<' or "</" this tells a tag name from other markup.
bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// One attribute of a tag as the encoding prescan reads it; false at the tag's end.
bool nextAttribute(std::string_view text, std::size_t& at, std::string& name, std::string& value) {
    // Skips spaces and slashes before the name. A name runs until a space, '/', '>' or an '=' that
    // is not its first character, so "=x" reads as a name beginning with '='.
    name.clear();
    value.clear();
    while (at < text.size() && (ascii::isHtmlSpace(text[at]) || text[at] == '/'))
        ++at;
    if (at >= text.size() || text[at] == '>')
        return false;
    for (; at < text.size(); ++at) {
        const char c = text[at];
        if (c == '=' && !name.empty())
            break;
        if (ascii::isHtmlSpace(c) || c == '/' || c == '>')
            break;
        name += ascii::lower(c);
    }
    while (at < text.size() && ascii::isHtmlSpace(text[at]))
        ++at;
    // An attribute with no '=' has an empty value, and at is left on whatever follows it.
    if (at >= text.size() || text[at] != '=')
        return true;
    ++at;
    while (at < text.size() && ascii::isHtmlSpace(text[at]))
        ++at;
    // A quoted value runs to the matching quote, or to the end of text when none follows. Name and
    // value are both lower-cased, so callers compare them with lower-case words.
    if (at < text.size() && (text[at] == '"' || text[at] == '\'')) {
        const char quote = text[at++];
        for (; at < text.size() && text[at] != quote; ++at)
            value += ascii::lower(text[at]);
        ++at;
        return true;
    }
    // An unquoted value ends at a space or '>', which is left for the caller to see.
    for (; at < text.size() && !ascii::isHtmlSpace(text[at]) && text[at] != '>'; ++at)
        value += ascii::lower(text[at]);
    return true;
}

// The charset of a content-type value: "text/html; charset=windows-1252".
std::string charsetOfContent(std::string_view content) {
    // Tries each "charset" in turn; one not followed by '=' (after spaces) is passed over and the
    // search goes on one character further. Example: "text/html; charset=windows-1252" gives
    // "windows-1252".
    for (std::size_t at = content.find("charset"); at != std::string_view::npos;
         at = content.find("charset", at + 1)) {
        // 7 is the length of "charset".
        std::size_t i = at + 7;
        while (i < content.size() && ascii::isHtmlSpace(content[i]))
            ++i;
        if (i >= content.size() || content[i] != '=')
            continue;
        ++i;
        while (i < content.size() && ascii::isHtmlSpace(content[i]))
            ++i;
        // A quoted value needs its closing quote. Without one, the whole content gives an empty
        // charset and no later occurrence is tried.
        if (i < content.size() && (content[i] == '"' || content[i] == '\'')) {
            const char quote = content[i];
            const std::size_t end = content.find(quote, i + 1);
            if (end == std::string_view::npos)
                return {};
            return std::string(content.substr(i + 1, end - i - 1));
        }
        // An unquoted value stops at a space or ';', so "charset=utf-8; x" gives "utf-8".
        std::size_t end = i;
        while (end < content.size() && !ascii::isHtmlSpace(content[end]) && content[end] != ';')
            ++end;
        return std::string(content.substr(i, end - i));
    }
    return {};
}

// The UTF-8 form of each Windows-1252 byte, and the byte of each character the code page holds.
struct Windows1252Table {
    // Indexed by the byte read as unsigned. byteOffset sums these lengths, and encode looks
    // characters up in bytes.
    std::array<std::string, 256> utf8;
    std::unordered_map<char32_t, char> bytes;
    Windows1252Table() {
        for (int b = 0; b < 256; ++b) {
            utf8[b] = windows1252ToUtf8(std::string(1, static_cast<char>(b)));
            std::size_t length = 0;
            // emplace keeps the first entry, so when two bytes decode to the same character the
            // lower byte value is the one encode writes.
            bytes.emplace(decodeUtf8(utf8[b].data(), length), static_cast<char>(b));
        }
    }
};

// Built once, on first use, and shared by every PageEncoding.
const Windows1252Table& windows1252() {
    static const Windows1252Table table;
    return table;
}

// Writes c as a decimal numeric character reference: U+4E2D gives "&#20013;".
void appendReference(std::string& out, char32_t c) {
    out += "&#";
    out += std::to_string(static_cast<std::uint32_t>(c));
    out += ';';
}

// Owns one iconv descriptor. A failed iconv_open leaves the (iconv_t)-1 value that ok() tests, and
// the destructor closes only a descriptor that opened. Copying is deleted so the descriptor is
// closed once.
class Iconv {
public:
    Iconv(const std::string& to, const std::string& from)
        : m_cd(::iconv_open(to.c_str(), from.c_str())) {}
    ~Iconv() {
        if (ok())
            ::iconv_close(m_cd);
    }
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;
    bool ok() const { return m_cd != reinterpret_cast<iconv_t>(-1); }
    // Converts as much of in as fits into out; returns -1 with errno set where it stops short.
    std::size_t convert(const char*& in, std::size_t& inLeft, char*& out, std::size_t& outLeft) {
        // The const_cast fits the POSIX signature, whose input is char**. iconv moves in and out
        // forward and lowers both counts as it converts.
        return ::iconv(m_cd, const_cast<char**>(&in), &inLeft, &out, &outLeft);
    }
    // Back to the initial shift state, writing what that takes.
    void finish(std::string& out) {
        // iconv with a null input writes the sequence that brings a stateful encoding back to its
        // initial state; 64 bytes of room are given for it.
        char buffer[64];
        char* to = buffer;
        std::size_t left = sizeof buffer;
        ::iconv(m_cd, nullptr, nullptr, &to, &left);
        out.append(buffer, sizeof buffer - left);
    }

private:
    iconv_t m_cd;
};

// Converts in, appending to out; on a character the target cannot hold, calls
// refuse(in, left), which must step past it. Returns false when the input stops short or is no
// text in the source encoding.
template <class Refuse>
bool convertPiece(Iconv& cd, std::string_view in, std::string& out, Refuse&& refuse) {
    // Converts through a 4096-byte buffer, appending what each call produced before looking at why
    // it stopped.
    const char* from = in.data();
    std::size_t left = in.size();
    char buffer[4096];
    while (left > 0) {
        char* to = buffer;
        std::size_t room = sizeof buffer;
        const std::size_t result = cd.convert(from, left, to, room);
        out.append(buffer, sizeof buffer - room);
        // A result other than -1 means all the rest converted, which ends the loop. E2BIG only
        // means the buffer filled, so the loop goes round again with it emptied.
        if (result != static_cast<std::size_t>(-1) || errno == E2BIG)
            continue;
        // EILSEQ is a sequence that is invalid or cannot be represented: the refuse hook may step
        // past it and go on. EINVAL (an incomplete sequence at the end of in) and any other error
        // end with false.
        if (errno == EILSEQ && refuse(from, left))
            continue;
        return false;
    }
    return true;
}

// Refuses every such sequence, so any one of them makes the whole conversion fail.
bool refuseAll(const char*&, std::size_t&) {
    return false;
}

// The whole of in, ending in the initial shift state.
template <class Refuse>
bool convertAll(Iconv& cd, std::string_view in, std::string& out, Refuse&& refuse) {
    // finish runs only after all the input converted, so any shift-back sequence lands at the very
    // end.
    if (!convertPiece(cd, in, out, std::forward<Refuse>(refuse)))
        return false;
    cd.finish(out);
    return true;
}

} // namespace

// Walks the markup of the first 1024 bytes as a browser's prescan does, skipping comments and
// other tags, and returns from the first <meta> that yields a charset.
std::string declaredCharset(std::string_view bytes) {
    const std::string_view text = bytes.substr(0, std::min<std::size_t>(bytes.size(), 1024));
    std::string name;
    std::string value;
    for (std::size_t at = 0; at < text.size();) {
        // A comment ends at the first "-->" searched from its second character, so "<!-->" already
        // closes it. An unclosed comment ends the scan with no label.
        if (text.compare(at, 4, "<!--") == 0) {
            const std::size_t end = text.find("-->", at + 2);
            if (end == std::string_view::npos)
                break;
            at = end + 3;
        } else if (startsWithNoCase(text, at, "<meta") && at + 5 < text.size() &&
                   (ascii::isHtmlSpace(text[at + 5]) || text[at + 5] == '/')) {
            // A <meta> needs a space or '/' after its name. Only its first content and first
            // charset attribute count.
            at += 5;
            bool pragma = false;
            std::string charset;
            std::string content;
            while (nextAttribute(text, at, name, value)) {
                if (name == "http-equiv" && value == "content-type")
                    pragma = true;
                else if (name == "content" && content.empty())
                    content = value;
                else if (name == "charset" && charset.empty())
                    charset = value;
            }
            // A charset attribute wins over content, and content counts only with
            // http-equiv="content-type". A <meta> that yields neither lets the scan go on to later
            // tags.
            if (!charset.empty())
                return std::string(ascii::trimmed(charset, ascii::isHtmlSpace));
            if (pragma && !content.empty()) {
                if (std::string found = charsetOfContent(content); !found.empty())
                    return std::string(ascii::trimmed(found, ascii::isHtmlSpace));
            }
        } else if (text[at] == '<' &&
                   ((at + 1 < text.size() && isLetter(text[at + 1])) ||
                    (at + 2 < text.size() && text[at + 1] == '/' && isLetter(text[at + 2])))) {
            // Any other start or end tag: its name is skipped, then its attributes are read, so
            // that a '>' inside a quoted value does not end the tag.
            while (at < text.size() && !ascii::isHtmlSpace(text[at]) && text[at] != '>')
                ++at;
            while (nextAttribute(text, at, name, value)) {
            }
            // Steps past the '>' the attribute reader stopped on.
            ++at;
        } else if (text[at] == '<' && at + 1 < text.size() &&
                   (text[at + 1] == '!' || text[at + 1] == '/' || text[at + 1] == '?')) {
            // "<!", "</" not followed by a letter, and "<?" each run to the next '>'. With none,
            // the scan stops.
            const std::size_t end = text.find('>', at);
            if (end == std::string_view::npos)
                break;
            at = end + 1;
        } else {
            ++at;
        }
    }
    return {};
}

PageEncoding::PageEncoding(std::string_view bytes) {
    // A UTF-8 mark keeps the defaults (UTF-8, no conversion) and only records the 3 bytes to skip.
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") {
        m_markSize = 3;
        return;
    }
    // A UTF-16 mark takes its byte order from the first byte and wins over any <meta>.
    if (bytes.substr(0, 2) == "\xFF\xFE" || bytes.substr(0, 2) == "\xFE\xFF") {
        m_kind = Kind::Iconv;
        m_name = bytes[0] == '\xFF' ? "UTF-16LE" : "UTF-16BE";
        m_markSize = 2;
        return;
    }
    const std::string label = declaredCharset(bytes);
    // Labels come lower-cased from declaredCharset, which is why every key here is lower case.
    static const std::unordered_map<std::string_view, std::string_view> kLabels = {
        // Browsers read these as Windows-1252.
        {"ansi_x3.4-1968", "windows-1252"},
        {"ascii", "windows-1252"},
        {"cp1252", "windows-1252"},
        {"cp819", "windows-1252"},
        {"csisolatin1", "windows-1252"},
        {"ibm819", "windows-1252"},
        {"iso-8859-1", "windows-1252"},
        {"iso-ir-100", "windows-1252"},
        {"iso8859-1", "windows-1252"},
        {"iso88591", "windows-1252"},
        {"iso_8859-1", "windows-1252"},
        {"iso_8859-1:1987", "windows-1252"},
        {"l1", "windows-1252"},
        {"latin1", "windows-1252"},
        {"us-ascii", "windows-1252"},
        {"windows-1252", "windows-1252"},
        {"x-cp1252", "windows-1252"},
        // A <meta> cannot name UTF-16: such a page is read as UTF-8.
        {"utf-16", "UTF-8"},
        {"utf-16le", "UTF-8"},
        {"utf-16be", "UTF-8"},
        {"unicode-1-1-utf-8", "UTF-8"},
        {"utf8", "UTF-8"},
        {"utf-8", "UTF-8"},
        // Labels browsers read as a larger encoding than they name.
        {"iso-8859-9", "WINDOWS-1254"},
        {"latin5", "WINDOWS-1254"},
        {"l5", "WINDOWS-1254"},
        {"iso-8859-11", "WINDOWS-874"},
        {"tis-620", "WINDOWS-874"},
        {"gb2312", "GBK"},
        {"x-gbk", "GBK"},
        {"euc-kr", "CP949"},
        {"ks_c_5601-1987", "CP949"},
        {"shift_jis", "CP932"},
        {"sjis", "CP932"},
        {"x-sjis", "CP932"},
        {"windows-31j", "CP932"},
        {"ms932", "CP932"},
    };
    std::string name;
    if (label.empty()) {
        // With no label, the whole page (not only its first 1024 bytes) is tested for UTF-8 before
        // Windows-1252 is assumed.
        name = isValidUtf8(bytes) ? "UTF-8" : "windows-1252";
    } else if (const auto known = kLabels.find(label); known != kLabels.end()) {
        name = known->second;
    } else {
        // An unknown label is upper-cased, ASCII letters only, and handed to iconv as it stands.
        name = label;
        std::transform(name.begin(), name.end(), name.begin(),
                       [](char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; });
    }
    if (name == "UTF-8")
        return;
    if (name == "windows-1252") {
        m_kind = Kind::Windows1252;
        m_name = name;
        return;
    }
    // Both directions must open: text, decode and byteOffset convert from the page's encoding, and
    // encode converts into it.
    if (!Iconv("UTF-8", name).ok() || !Iconv(name, "UTF-8").ok())
        throw Error("The page's character encoding \"" + label + "\" is not known here");
    m_kind = Kind::Iconv;
    m_name = name;
    // The bytes must be text in it, or no place in them could be found again.
    std::string ignored;
    // The whole page after the mark is converted once and the result dropped. refuseAll turns any
    // invalid or incomplete sequence into an Error.
    Iconv check("UTF-8", m_name);
    if (!convertAll(check, bytes.substr(m_markSize), ignored, refuseAll))
        throw Error("The page is not text in its character encoding " + label);
}

std::string PageEncoding::text(std::string_view bytes) const {
    // The min guards bytes shorter than the mark.
    return decode(bytes.substr(std::min(m_markSize, bytes.size())));
}

std::string PageEncoding::decode(std::string_view bytes) const {
    switch (m_kind) {
    case Kind::Utf8:
        return std::string(bytes);
    case Kind::Windows1252:
        return windows1252ToUtf8(bytes);
    case Kind::Iconv:
        break;
    }
    // A new descriptor per call, so every part is read from the encoding's initial state; bytes
    // that are not text in it throw.
    Iconv cd("UTF-8", m_name);
    std::string out;
    out.reserve(bytes.size() * 2);
    if (!convertAll(cd, bytes, out, refuseAll))
        throw Error("The page is not text in its character encoding " + m_name);
    return out;
}

std::size_t PageEncoding::byteOffset(std::string_view bytes, std::size_t textOffset) const {
    switch (m_kind) {
    case Kind::Utf8:
        // UTF-8 text is the bytes after the mark, unchanged.
        return m_markSize + textOffset;
    case Kind::Windows1252: {
        const Windows1252Table& table = windows1252();
        // Sums each byte's UTF-8 length until textOffset is reached. For "a", then a byte with a
        // three-byte form, then "b", textOffset 4 stops after the second byte and gives 2. No mark
        // is added, because this kind never has one.
        std::size_t at = 0;
        for (std::size_t made = 0; made < textOffset && at < bytes.size(); ++at)
            made += table.utf8[static_cast<unsigned char>(bytes[at])].size();
        return at;
    }
    case Kind::Iconv:
        break;
    }
    // Convert the bytes into exactly textOffset bytes of room: the conversion stops at the
    // character that no longer fits, which is the one at textOffset.
    Iconv cd("UTF-8", m_name);
    const char* from = bytes.data() + m_markSize;
    std::size_t left = bytes.size() - m_markSize;
    std::unique_ptr<char[]> room(new char[textOffset + 1]);
    char* to = room.get();
    std::size_t space = textOffset;
    // Only where the input stopped matters. Since the constructor found the bytes convertible,
    // iconv stops with E2BIG at the character that would pass textOffset, or at the end of the
    // bytes.
    cd.convert(from, left, to, space);
    // from is counted from the start of bytes, so the mark is included in the offset.
    return static_cast<std::size_t>(from - bytes.data());
}

std::string PageEncoding::encode(std::string_view text) const {
    switch (m_kind) {
    case Kind::Utf8:
        return std::string(text);
    case Kind::Windows1252: {
        const Windows1252Table& table = windows1252();
        std::string out;
        out.reserve(text.size());
        for (std::size_t at = 0; at < text.size();) {
            const auto b = static_cast<unsigned char>(text[at]);
            // ASCII bytes are the same in Windows-1252 and are copied as they are.
            if (b < 0x80) {
                out += text[at++];
                continue;
            }
            const std::size_t valid = validUtf8Length(text.substr(at, 4));
            // A byte that starts no valid UTF-8 character becomes '?', and only that one byte is
            // consumed.
            if (valid == 0) {
                out += '?';
                ++at;
                continue;
            }
            std::size_t length = 0;
            const char32_t c = decodeUtf8(text.data() + at, length);
            at += length;
            // A character the code page lacks is written as a numeric reference, which is ASCII
            // and so fits in Windows-1252.
            if (const auto found = table.bytes.find(c); found != table.bytes.end())
                out += found->second;
            else
                appendReference(out, c);
        }
        return out;
    }
    case Kind::Iconv:
        break;
    }
    // The hook below turns each refused character into its reference and converts that through the
    // same descriptor.
    Iconv cd(m_name, "UTF-8");
    std::string out;
    out.reserve(text.size() * 2);
    convertAll(cd, text, out, [&](const char*& from, std::size_t& left) {
        // A character the encoding cannot hold: its reference, which is ASCII, in the encoding,
        // through the same conversion so that a shift state stays right.
        std::size_t length = 1;
        // Invalid UTF-8 becomes '?' and steps past one byte, since length stays 1. A valid
        // character gives its reference and steps past its full length.
        std::string reference = "?";
        if (validUtf8Length(std::string_view(from, std::min<std::size_t>(left, 4))) > 0) {
            reference.clear();
            appendReference(reference, decodeUtf8(from, length));
        }
        from += length;
        left -= length;
        // If the reference itself cannot be converted, the hook returns false and the conversion
        // stops with what out holds so far.
        return convertPiece(cd, reference, out, refuseAll);
    });
    return out;
}

} // namespace tarvinex
