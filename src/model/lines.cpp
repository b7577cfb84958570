#include "model/lines.h"

namespace tarvinex {

std::vector<std::string_view> splitLines(std::string_view text) {
    std::vector<std::string_view> out;
    forEachLine(text, false, [&](std::string_view line) { out.push_back(line); });
    return out;
}

std::size_t lineCountBound(std::string_view text) {
    return surveyLines(text).lineBound;
}

LineSurvey surveyLines(std::string_view text) {
    // One more than the line ends: every LF, and every CR not followed by an LF.
    std::size_t count = 1;
    unsigned char high = 0; // the bytes' top bits, or-ed together
    const char* p = text.data();
    const char* end = p + text.size();
#if defined(__SSE2__)
    // Each line end subtracts -1 from its byte's counter (a byte ends at most one line); the
    // counters are summed before they can overflow.
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    __m128i bytes = _mm_setzero_si128(); // every byte seen, or-ed together
    while (end - p > 16) {
        __m128i counters = _mm_setzero_si128();
        for (int round = 0; round < 255 && end - p > 16; ++round, p += 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            const __m128i following = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 1));
            bytes = _mm_or_si128(bytes, v);
            counters = _mm_sub_epi8(counters, _mm_cmpeq_epi8(v, lf));
            counters = _mm_sub_epi8(
                counters, _mm_andnot_si128(_mm_cmpeq_epi8(following, lf), _mm_cmpeq_epi8(v, cr)));
        }
        const __m128i sums = _mm_sad_epu8(counters, _mm_setzero_si128());
        count += static_cast<std::size_t>(_mm_cvtsi128_si32(sums)) +
                 static_cast<std::size_t>(_mm_extract_epi16(sums, 4));
    }
    high = _mm_movemask_epi8(bytes) != 0 ? 0x80 : 0;
#endif
    for (; p != end; ++p) {
        high |= static_cast<unsigned char>(*p);
        count += *p == '\n' || (*p == '\r' && (p + 1 == end || p[1] != '\n'));
    }
    return {count, (high & 0x80) == 0};
}

std::string normalizeLineBreaks(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r') {
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            out += "\r\n";
        } else if (c == '\n') {
            out += "\r\n";
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace tarvinex
