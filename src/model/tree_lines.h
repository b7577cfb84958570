#pragma once

#include "model/lines.h"

#include <cstddef>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// The lines of a menu tree file as the tree reads them, in the file's order, which is the tree's
// pre-order: each line's level (the tabs and spaces before its text; the first line is top-level
// whatever its indentation) and its text. A NUL ends the file. A line more than one level deeper
// than the line before it stops the reading with Error "Invalid level (N) for item "TEXT"".
//
// The bytes may come in pieces: scan() takes the whole lines of a piece and reports how many bytes
// they used; the rest is handed in again at the front of the next piece.

namespace tarvinex {

// The first byte from p on that is neither a tab nor a space, or end. Sixteen bytes at a time
// where the processor has SSE2: indentation depths vary from line to line, and a byte-by-byte
// loop mispredicts its end on most lines.
inline const char* skipIndentation(const char* p, const char* end) {
#if defined(__SSE2__)
    const __m128i tab = _mm_set1_epi8('\t');
    const __m128i space = _mm_set1_epi8(' ');
    while (end - p >= 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const unsigned blank = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, tab), _mm_cmpeq_epi8(v, space))));
        if (blank != 0xFFFFu)
            return p + __builtin_ctz(~blank);
        p += 16;
    }
#endif
    while (p != end && (*p == '\t' || *p == ' '))
        ++p;
    return p;
}

class TreeLineScanner {
public:
    // Calls f(std::size_t level, std::string_view text) for every whole line in bytes (with
    // last, every line: no more bytes come). Returns the number of bytes used. After a NUL,
    // further bytes are ignored (reported as used).
    template <class F>
    std::size_t scan(std::string_view bytes, bool last, F&& f);
    // The lines reported so far; inside f, the place of its line, from 0.
    std::size_t lineCount() const { return m_lines; }

private:
    // Throws the level message for a line's level and text.
    [[noreturn]] static void invalidLevel(std::size_t level, std::string_view text);

    std::size_t m_previousLevel = 0;
    std::size_t m_lines = 0;
    bool m_done = false;
};

template <class F>
std::size_t TreeLineScanner::scan(std::string_view bytes, bool last, F&& f) {
    if (m_done)
        return bytes.size();
    const char* const begin = bytes.data();
    const char* const end = begin + bytes.size();
    const char* p = begin;
    while (p != end) {
        const char* indentEnd = skipIndentation(p, end);
        const char* lineEnd = findLineEnd(indentEnd, end, true);
        // Not yet a whole line: its end, or whether a CR has an LF after it, is in the next piece.
        if (!last && (lineEnd == end || (*lineEnd == '\r' && lineEnd + 1 == end)))
            break;
        const std::size_t level = static_cast<std::size_t>(indentEnd - p);
        std::size_t lineLevel = level;
        if (m_lines == 0)
            lineLevel = 0;
        else if (level > m_previousLevel + 1)
            invalidLevel(
                level, std::string_view(indentEnd, static_cast<std::size_t>(lineEnd - indentEnd)));
        f(lineLevel, std::string_view(indentEnd, static_cast<std::size_t>(lineEnd - indentEnd)));
        m_previousLevel = lineLevel;
        ++m_lines;

        p = lineEnd;
        if (p == end)
            break;
        if (*p == '\0') {
            m_done = true;
            return bytes.size();
        }
        if (*p == '\r')
            ++p;
        if (p != end && *p == '\n')
            ++p;
    }
    return static_cast<std::size_t>(p - begin);
}

} // namespace tarvinex
