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

// The first CR or LF (or NUL too, with stopAtNul) from p on, or end. Sixteen bytes at a time
// where the processor has SSE2.
inline const char* findLineEnd(const char* p, const char* end, bool stopAtNul) {
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i nul = stopAtNul ? _mm_setzero_si128() : cr;
    while (end - p >= 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf)),
                                         _mm_cmpeq_epi8(v, nul));
        if (const int mask = _mm_movemask_epi8(hit); mask != 0)
            return p + __builtin_ctz(static_cast<unsigned>(mask));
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
