#include "model/lines.h"

namespace tarvinex {

std::vector<std::string_view> splitLines(std::string_view text) {
    std::vector<std::string_view> out;
    forEachLine(text, false, [&](std::string_view line) { out.push_back(line); });
    return out;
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
