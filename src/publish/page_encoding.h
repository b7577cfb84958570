#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The character encoding a page is written in, found as a browser finds it, and the way between
// the page's bytes and the UTF-8 text the program reads and makes.
//
//   page bytes -> encoding: a byte-order mark; else a <meta charset> or <meta http-equiv
//   content-type> in the first 1024 bytes; else UTF-8 when the bytes are valid UTF-8, else
//   Windows-1252 (as every file of the program is read)
//   -> text(): the page as UTF-8, for the parser -> byteOffset(): where a place in that text is
//   in the bytes -> encode(): text made for the page in its encoding, a character the encoding
//   cannot hold written as a numeric character reference ("&#8364;")
//
// Labels are read as browsers read them: "iso-8859-1", "latin1" and "us-ascii" are Windows-1252,
// "utf-16" in a <meta> is UTF-8. Encodings other than UTF-8 and Windows-1252 go through iconv.

namespace tarvinex {

class PageEncoding {
public:
    // Throws Error when the page names an encoding this system does not know, or its bytes are
    // not text in the encoding it names.
    explicit PageEncoding(std::string_view bytes);

    // "UTF-8", "windows-1252", or the name iconv knows the encoding by.
    const std::string& name() const { return m_name; }
    // The byte-order mark's size: the text begins after it.
    std::size_t markSize() const { return m_markSize; }

    // The page's text (after the mark) as UTF-8. Bytes of a UTF-8 page that are no valid UTF-8
    // stay as they are, as the parser takes them.
    std::string text(std::string_view bytes) const;
    // A part of the page's bytes (not its start: no mark) as UTF-8, read from the encoding's
    // first state.
    std::string decode(std::string_view part) const;
    // Whether the encoding reads each part of a page alone: UTF-8, Windows-1252 and the other
    // encodings iconv reads without a shift state; for those with one, a part of the page may
    // read otherwise from the first state than in its place.
    bool readsPartsAlone() const { return m_kind != Kind::Iconv; }
    // Where the place at textOffset of text(bytes), the start of a character, is in bytes.
    std::size_t byteOffset(std::string_view bytes, std::size_t textOffset) const;
    // UTF-8 text in the page's encoding.
    std::string encode(std::string_view text) const;

private:
    enum class Kind { Utf8, Windows1252, Iconv };
    Kind m_kind = Kind::Utf8;
    std::string m_name = "UTF-8";
    std::size_t m_markSize = 0;
};

// The encoding a page names in its first 1024 bytes, lower-cased, as the label stands; empty
// when it names none.
std::string declaredCharset(std::string_view bytes);

} // namespace tarvinex
