#include "tree_maker.h"

#include <algorithm>
#include <random>

namespace tarvinex::bench {

std::string makeTreeFile(std::size_t nodes, std::uint32_t seed) {
    std::mt19937 rng(seed);
    std::string out;
    out.reserve(nodes * 56);
    static constexpr std::string_view kTargets[] = {"", "_self", "_blank", "_top"};
    int level = 0;
    std::string text;
    for (std::size_t i = 0; i < nodes; ++i) {
        if (i > 0) {
            const int deeper = std::min(level + 1, 7);
            level = std::uniform_int_distribution<int>(0, deeper)(rng);
        }
        const std::size_t length = std::uniform_int_distribution<std::size_t>(20, 80)(rng);
        text = "Item" + std::to_string(i) + "[Punkt" + std::to_string(i) + "],";
        const std::string_view target = kTargets[rng() % 4];
        const std::size_t tail = target.empty() ? 0 : target.size() + 1;
        // Fill the link to reach the wanted length, then the target.
        text += "page";
        while (text.size() + 5 + tail < length)
            text += static_cast<char>('a' + rng() % 26);
        text += ".htm";
        if (!target.empty()) {
            text += ',';
            text += target;
        }
        if (text.size() > 80)
            text.resize(80);
        out.append(static_cast<std::size_t>(level), '\t');
        out += text;
        out += "\r\n";
    }
    return out;
}

} // namespace tarvinex::bench
