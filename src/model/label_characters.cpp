#include "model/label_characters.h"

#include "model/item_text.h"
#include "model/menu_tree.h"

namespace tarvinex {

namespace {

// For each byte: whether a label cannot carry it anywhere.
constexpr std::array<bool, 256> kUnfitAnywhere = [] {
    std::array<bool, 256> table{};
    for (const LabelLookAlike& entry : kLabelLookAlikes)
        table[static_cast<unsigned char>(entry.character)] = !entry.leadingOnly;
    return table;
}();

bool unfitAnywhere(char c) {
    return kUnfitAnywhere[static_cast<unsigned char>(c)];
}

bool unfitFirst(char c) {
    for (const LabelLookAlike& entry : kLabelLookAlikes) {
        if (entry.character == c)
            return true;
    }
    return false;
}

} // namespace

std::size_t firstUnfitCharacter(std::string_view label) {
    if (label.empty())
        return std::string_view::npos;
    if (unfitFirst(label[0]))
        return 0;
    for (std::size_t i = 1; i < label.size(); ++i) {
        if (unfitAnywhere(label[i]))
            return i;
    }
    return std::string_view::npos;
}

const LabelLookAlike& lookAlikeOf(char character) {
    for (const LabelLookAlike& entry : kLabelLookAlikes) {
        if (entry.character == character)
            return entry;
    }
    return kLabelLookAlikes.front();
}

std::string fitLabel(std::string_view label) {
    std::string out;
    out.reserve(label.size());
    for (std::size_t i = 0; i < label.size(); ++i) {
        const char c = label[i];
        if (i == 0 ? unfitFirst(c) : unfitAnywhere(c))
            out += lookAlikeOf(c).lookAlike;
        else
            out += c;
    }
    return out;
}

std::optional<UnfitLabel> firstUnfitLabel(const MenuTree& tree, int language) {
    std::optional<UnfitLabel> found;
    std::size_t item = 0;
    tree.forEachPreorder([&](NodeId id, int) {
        const std::string_view text = tree.text(id);
        const std::string_view label = languageLabel(text, language);
        const std::size_t at = firstUnfitCharacter(label);
        if (at != std::string_view::npos) {
            found = UnfitLabel{item, std::string(text), label[at]};
            return false;
        }
        ++item;
        return true;
    });
    return found;
}

} // namespace tarvinex
