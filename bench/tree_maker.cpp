#include "tree_maker.h"

#include <algorithm>
#include <random>
#include <string_view>

namespace tarvinex::bench {

namespace {

void appendLongText(std::string& text, std::size_t i, std::mt19937& rng) {
    static constexpr std::string_view kTargets[] = {"", "_self", "_blank", "_top"};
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
}

void appendShortText(std::string& text, std::mt19937& rng) {
    struct Word {
        std::string_view label1, label2, link;
    };
    static constexpr Word kWords[] = {
        {"Home", "Start", "index"},
        {"Products", "Produkte", "products"},
        {"Tools", "Werkzeuge", "tools"},
        {"Parts", "Teile", "parts"},
        {"News", "Neues", "news"},
        {"About", "Info", "about"},
        {"Shop", "Laden", "shop"},
        {"Help", "Hilfe", "help"},
        {"Team", "Team", "team"},
        {"Jobs", "Stellen", "jobs"},
        {"Contact", "Kontakt", "mail"},
        {"FAQ", "FAQ", "faq"},
        {"Downloads", "Downloads", "downloads"},
        {"Services", "Dienste", "services"},
        {"Support", "Hilfe", "support"},
        {"Company", "Firma", "company"},
    };
    const std::uint32_t pick = rng();
    if (pick % 20 == 0) {
        text = "-[-]";
        return;
    }
    const Word& w = kWords[(pick >> 8) % std::size(kWords)];
    text = w.label1;
    text += '[';
    text += w.label2;
    text += "],";
    text += w.link;
    text += ".html";
    if (pick % 4 == 1)
        text += ",_top";
}

} // namespace

std::string makeTreeFile(std::size_t nodes, std::uint32_t seed, LineShape shape) {
    std::mt19937 rng(seed);
    std::string out;
    out.reserve(nodes * (shape == LineShape::Long ? 56 : 32));
    const int deepest = shape == LineShape::Long ? 7 : 8;
    int level = 0;
    std::string text;
    for (std::size_t i = 0; i < nodes; ++i) {
        if (i > 0) {
            const int deeper = std::min(level + 1, deepest);
            level = std::uniform_int_distribution<int>(0, deeper)(rng);
        }
        if (shape == LineShape::Long)
            appendLongText(text, i, rng);
        else
            appendShortText(text, rng);
        out.append(static_cast<std::size_t>(level), '\t');
        out += text;
        out += "\r\n";
    }
    return out;
}

} // namespace tarvinex::bench
