#pragma once

#include "model/lines.h"

#include <cstddef>
#include <cstdint>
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

// A line's end as findLineEnd(p, end, true) finds it, and the places from p of the first "[" and
// the first "]" before it (npos for none): what the generator needs of an item's line, found in
// one pass over its bytes rather than one for the end and another for the brackets.
struct LineEndAndBrackets {
    const char* end;
    std::size_t open;
    std::size_t close;
};

#if defined(__SSE2__)
// Bits for each of the sixteen bytes from p on: line ends (CR, LF, NUL), "[" and "]".
struct ItemLineBits {
    unsigned ends;
    unsigned opens;
    unsigned closes;
};
inline ItemLineBits itemLineBits(const char* p) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const auto bits = [&](char c) {
        return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8(c))));
    };
    return {lineEndMask(p, true), bits('['), bits(']')};
}
#endif

inline LineEndAndBrackets findLineEndAndBrackets(const char* p, const char* end) {
    constexpr std::size_t npos = std::string_view::npos;
    const char* const start = p;
    std::size_t open = npos;
    std::size_t close = npos;
#if defined(__SSE2__)
    // The first of the bits of the block at p, unless the place was found in a block before.
    const auto first = [&](std::size_t& place, std::uint32_t bits) {
        if (place == npos && bits != 0)
            place =
                static_cast<std::size_t>(p - start) + static_cast<std::size_t>(__builtin_ctz(bits));
    };
    // Up to which end the brackets of a block count: all of them, or those before the line's end.
    const auto take = [&](std::uint32_t ends, std::uint32_t opens, std::uint32_t closes) {
        if (ends != 0) {
            const std::uint32_t before = (std::uint32_t{1} << __builtin_ctz(ends)) - 1;
            opens &= before;
            closes &= before;
        }
        first(open, opens);
        first(close, closes);
        return ends != 0;
    };
    // 32 bytes at a time, then sixteen, as findLineEnd looks.
    while (end - p >= 32) {
        const ItemLineBits low = itemLineBits(p);
        const ItemLineBits high = itemLineBits(p + 16);
        const std::uint32_t ends = low.ends | high.ends << 16;
        if (take(ends, low.opens | high.opens << 16, low.closes | high.closes << 16))
            return {p + __builtin_ctz(ends), open, close};
        p += 32;
    }
    if (end - p >= 16) {
        const ItemLineBits bits = itemLineBits(p);
        if (take(bits.ends, bits.opens, bits.closes))
            return {p + __builtin_ctz(bits.ends), open, close};
        p += 16;
    }
#endif
    for (; p != end && *p != '\r' && *p != '\n' && *p != '\0'; ++p) {
        if (*p == '[' && open == npos)
            open = static_cast<std::size_t>(p - start);
        else if (*p == ']' && close == npos)
            close = static_cast<std::size_t>(p - start);
    }
    return {p, open, close};
}

class TreeLineScanner {
public:
    // Calls f(std::size_t level, std::string_view text) for every whole line in bytes (with
    // last, every line: no more bytes come). Returns the number of bytes used. After a NUL,
    // further bytes are ignored (reported as used).
    template <class F>
    std::size_t scan(std::string_view bytes, bool last, F&& f) {
        return scanLines<false>(bytes, last, f);
    }
    // As scan, calling f(std::size_t level, std::string_view text, std::size_t open,
    // std::size_t close) with the places in text of its first "[" and first "]" (npos for none),
    // found as its line's end is.
    template <class F>
    std::size_t scanItems(std::string_view bytes, bool last, F&& f) {
        return scanLines<true>(bytes, last, f);
    }
    // The lines reported so far; inside f, the place of its line, from 0.
    std::size_t lineCount() const { return m_lines; }

private:
    template <bool withBrackets, class F>
    std::size_t scanLines(std::string_view bytes, bool last, F& f);
    // Throws the level message for a line's level and text.
    [[noreturn]] static void invalidLevel(std::size_t level, std::string_view text);

    std::size_t m_previousLevel = 0;
    std::size_t m_lines = 0;
    bool m_done = false;
};

template <bool withBrackets, class F>
std::size_t TreeLineScanner::scanLines(std::string_view bytes, bool last, F& f) {
    if (m_done)
        return bytes.size();
    const char* const begin = bytes.data();
    const char* const end = begin + bytes.size();
    const char* p = begin;
    while (p != end) {
        const char* indentEnd = skipIndentation(p, end);
        const char* lineEnd;
        LineEndAndBrackets found{};
        if constexpr (withBrackets) {
            found = findLineEndAndBrackets(indentEnd, end);
            lineEnd = found.end;
        } else {
            lineEnd = findLineEnd(indentEnd, end, true);
        }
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
        const std::string_view text(indentEnd, static_cast<std::size_t>(lineEnd - indentEnd));
        if constexpr (withBrackets)
            f(lineLevel, text, found.open, found.close);
        else
            f(lineLevel, text);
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
