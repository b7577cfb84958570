/*
 * Rewrites or checks menu labels for the characters kLabelLookAlikes lists: fitLabel puts each
 * one's look-alike in its place, leaving '|' alone except at a label's start, and firstUnfitLabel
 * walks a tree in preorder for the first label of a language that holds one.
 */
#include "model/label_characters.h"

#include "model/item_text.h"
#include "model/menu_tree.h"

namespace tarvinex {

const LabelLookAlike& lookAlikeOf(char character) {
    for (const LabelLookAlike& entry : kLabelLookAlikes) {
        if (entry.character == character)
            return entry;
    }
    // A character not in the table gets the first entry, the comma's.
    return kLabelLookAlikes.front();
}

std::string fitLabel(std::string_view label) {
    std::string out;
    out.reserve(label.size());
    for (std::size_t i = 0; i < label.size(); ++i) {
        const char c = label[i];
        const auto byte = static_cast<unsigned char>(c);
        // The tables mark only ASCII bytes, so the bytes of a UTF-8 sequence are always copied
        // unchanged.
        if (i == 0 ? kUnfitBytes.atStart[byte] : kUnfitBytes.after[byte])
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
