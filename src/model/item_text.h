#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Item text: the one string a menu node carries.
//
//   Label1 "[" Label2 "]" Remainder        Remainder = "" | ("," field)+
//
// The generator uses the two extractions (languageLabel, itemRemainder); the item editor
// translates between an Item text and its five fields (decodeItem, composeItem).

namespace tarvinex {

inline constexpr std::string_view kSeparatorItem = "-[-]";
inline constexpr std::string_view kNewItemText = "Empty[Empty]";
inline constexpr std::string_view kNewItemLabel = "Empty";
// The DefaultTarget text that means "new links get no default target".
inline constexpr std::string_view kNoDefaultTarget = "<don't use default>";

struct ItemFields {
    std::string label1;
    std::string label2;
    std::string link;
    std::string target;
    std::string image;

    friend bool operator==(const ItemFields&, const ItemFields&) = default;
};

// How an item image (and, in the window, a picked media file) is written.
enum class ImagePathMode {
    None,         // no radio button of the group is on
    FileNameOnly, // "Use filenames only"
    FullPath,     // "Use full path/filename"
    DefaultPath,  // "Use this default path:"
};

struct ComposedItem {
    std::string text;   // the node's new Item text
    std::string target; // the Target field after composing
};

// language is 1 or 2; any other value is treated as 2.
std::string_view languageLabel(std::string_view itemText, int language);
std::string_view itemRemainder(std::string_view itemText);

// languageLabel(itemText, language) and itemRemainder(itemText), found in one pass over the text.
struct LabelAndRemainder {
    std::string_view label;
    std::string_view remainder;
};
LabelAndRemainder labelAndRemainder(std::string_view itemText, int language);
// The same where the places of the text's first "[" and first "]" are known (npos for none).
inline LabelAndRemainder labelAndRemainder(std::string_view itemText, int language,
                                           std::size_t open, std::size_t close) {
    constexpr std::size_t npos = std::string_view::npos;
    LabelAndRemainder out;
    out.remainder = close == npos ? itemText : itemText.substr(close + 1);
    // An item with no label of the language gets an empty label that still points into the
    // item text, so that it can be read like any other piece of it.
    if (language == 1)
        out.label = itemText.substr(0, open == npos ? 0 : open);
    else if (close == npos || (open != npos && close < open))
        out.label = itemText.substr(0, 0);
    else if (open == npos)
        out.label = itemText.substr(0, close);
    else
        out.label = itemText.substr(open + 1, close - open - 1);
    return out;
}

ItemFields decodeItem(std::string_view itemText, int level);
ComposedItem composeItem(const ItemFields& fields, std::string_view defaultTarget,
                         ImagePathMode mode, std::string_view defaultImagePath);

// Path parts. "\", ":" and "/" all end a folder.
std::string_view fileNamePart(std::string_view path);
std::string_view folderPart(std::string_view path);

} // namespace tarvinex
