#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Line splitting for every multi-line text the program handles: the lines options, fragment
// files and menu tree files.

namespace tarvinex {

#if defined(__SSE2__)
// A bit for each of the sixteen bytes from p on that is a CR, an LF or (with stopAtNul) a NUL.
inline unsigned lineEndMask(const char* p, bool stopAtNul) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i nul = stopAtNul ? _mm_setzero_si128() : cr;
    const __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf)),
                                     _mm_cmpeq_epi8(v, nul));
    return static_cast<unsigned>(_mm_movemask_epi8(hit));
}
#endif

// The first CR or LF (or NUL too, with stopAtNul) from p on, or end. 32 bytes at a time where the
// processor has SSE2, then sixteen: lines of menu tree files run to 150 bytes and more.
inline const char* findLineEnd(const char* p, const char* end, bool stopAtNul) {
#if defined(__SSE2__)
    while (end - p >= 32) {
        const unsigned hits = lineEndMask(p, stopAtNul) | lineEndMask(p + 16, stopAtNul) << 16;
        if (hits != 0)
            return p + __builtin_ctz(hits);
        p += 32;
    }
    if (end - p >= 16) {
        if (const unsigned hits = lineEndMask(p, stopAtNul); hits != 0)
            return p + __builtin_ctz(hits);
        p += 16;
    }
#endif
    while (p != end && *p != '\r' && *p != '\n' && !(stopAtNul && *p == '\0'))
        ++p;
    return p;
}

// Splits a text into lines: CR LF, a lone CR and a lone LF each end one line, and text after the
// last line end forms a last line (so a final line end adds no empty line). With stopAtNul a NUL
// character ends the whole text. Calls f(std::string_view line) for each line.
template <class F>
void forEachLine(std::string_view text, bool stopAtNul, F&& f) {
    const char* p = text.data();
    const char* end = p + text.size();
    while (p != end) {
        const char* start = p;
        p = findLineEnd(p, end, stopAtNul);
        f(std::string_view(start, static_cast<std::size_t>(p - start)));
        if (p == end || *p == '\0')
            return;
        if (*p == '\r')
            ++p;
        if (p != end && *p == '\n')
            ++p;
    }
}

std::vector<std::string_view> splitLines(std::string_view text);

// At least the number of lines forEachLine finds, and at most one more: one more than the line
// ends (CR LF, lone CR, lone LF).
std::size_t lineCountBound(std::string_view text);

// lineCountBound, and whether every byte is ASCII, in one pass: a loader of a large file learns
// both for the price of one.
struct LineSurvey {
    std::size_t lineBound;
    bool ascii;
};
LineSurvey surveyLines(std::string_view text);

// Every lone CR, lone LF and CR LF made into CR LF.
std::string normalizeLineBreaks(std::string_view text);

} // namespace tarvinex
