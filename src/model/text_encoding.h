#pragma once

#include "io/text_file.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Text held by the program is UTF-8. Files written by older programs on Windows hold their text in
// the single-byte Windows-1252 code page; such a file is recognised by not being valid UTF-8.

namespace tarvinex {

bool isValidUtf8(std::string_view bytes);
// How many bytes at the front of `bytes` are whole, valid UTF-8 characters.
std::size_t validUtf8Length(std::string_view bytes);
// `bytes` appended to out with every byte that begins no valid character (a stray continuation
// byte, a broken or cut-short sequence's lead byte) written as U+FFFD.
void appendValidUtf8(std::string& out, std::string_view bytes);

inline bool isUtf8Continuation(unsigned char b) {
    return (b & 0xC0) == 0x80;
}

// The code point whose sequence starts at p in valid UTF-8, and the sequence's length.
inline char32_t decodeUtf8(const char* s, std::size_t& length) {
    const auto* p = reinterpret_cast<const unsigned char*>(s);
    const unsigned char b = p[0];
    if (b < 0x80) {
        length = 1;
        return b;
    }
    if (b < 0xE0) {
        length = 2;
        return (char32_t(b & 0x1F) << 6) | (p[1] & 0x3F);
    }
    if (b < 0xF0) {
        length = 3;
        return (char32_t(b & 0x0F) << 12) | (char32_t(p[1] & 0x3F) << 6) | (p[2] & 0x3F);
    }
    length = 4;
    return (char32_t(b & 0x07) << 18) | (char32_t(p[1] & 0x3F) << 12) |
           (char32_t(p[2] & 0x3F) << 6) | (p[3] & 0x3F);
}

// Tells whether bytes that come in pieces are valid UTF-8; a character may be split across pieces.
class Utf8Check {
public:
    // Takes the next piece. False once the bytes so far cannot begin valid UTF-8.
    bool add(std::string_view piece);
    // Whether all the bytes taken are valid UTF-8, with no character left unfinished.
    bool valid() const { return !m_broken && m_pendingSize == 0; }

private:
    char m_pending[3] = {}; // the start of a character the next piece finishes
    std::size_t m_pendingSize = 0;
    bool m_broken = false;
};

// Each byte as its Windows-1252 character, in UTF-8. The five bytes the code page leaves
// undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) become the control characters of the same number.
std::string windows1252ToUtf8(std::string_view bytes);
// The same, appended to out.
void appendWindows1252AsUtf8(std::string& out, std::string_view bytes);

// The text itself when it is valid UTF-8, else read as Windows-1252.
std::string utf8FromFileText(std::string bytes);

// One character (a code point up to U+10FFFF) in UTF-8, appended to out.
void appendUtf8(std::string& out, std::uint32_t codePoint);
// UTF-16 in little-endian byte order as UTF-8; nothing for an odd length or a lone surrogate.
std::optional<std::string> utf16LeToUtf8(std::string_view bytes);

// utf8FromFileText for a file read in pieces (readFileInPieces, with its read-ahead): hands the
// pieces on to `use` as the reading of the whole file gives them. As long as the file is ASCII
// both readings agree and the pieces pass as they are. At the first byte that is not, the rest of
// the file is read ahead once to tell: valid UTF-8 passes on as it is, anything else is converted
// from Windows-1252, a piece at a time, to the end. So a file that is ASCII, as most are, is read
// once; only one with other characters is read twice from the first of them on.
class Utf8FromFilePieces {
public:
    explicit Utf8FromFilePieces(PieceReader use) : m_use(std::move(use)) {}
    Utf8FromFilePieces(const Utf8FromFilePieces&) = delete;
    Utf8FromFilePieces& operator=(const Utf8FromFilePieces&) = delete;

    // A LookingPieceReader: takes the file's bytes, returns how many it used.
    std::size_t operator()(std::string_view bytes, bool last, ReadAhead& ahead);

private:
    enum class Reading { Ascii, Utf8, Windows1252 };

    PieceReader m_use;
    Reading m_reading = Reading::Ascii;
    std::size_t m_checked = 0; // bytes at the front of the next piece already found ASCII
    std::string m_converted;   // converted bytes `use` has left unused
};

} // namespace tarvinex
