#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Line splitting for every multi-line text the program handles: the lines options, fragment
// files and menu tree files.

namespace tarvinex {

// Splits a text into lines: CR LF, a lone CR and a lone LF each end one line, and text after the
// last line end forms a last line (so a final line end adds no empty line). With stopAtNul a NUL
// character ends the whole text. Calls f(std::string_view line) for each line.
template <class F>
void forEachLine(std::string_view text, bool stopAtNul, F&& f) {
    const char* p = text.data();
    const char* end = p + text.size();
    while (p != end) {
        const char* start = p;
        while (p != end && *p != '\r' && *p != '\n' && !(stopAtNul && *p == '\0'))
            ++p;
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

// Every lone CR, lone LF and CR LF made into CR LF.
std::string normalizeLineBreaks(std::string_view text);

} // namespace tarvinex
