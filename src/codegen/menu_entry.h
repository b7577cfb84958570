#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// One menu item as the menu script reads it in the browser (web/apmenu.js): the text between the
// braces of its "{...}" entry after the level bars, that is the item's label of the language and
// the rest of its item text. The generator's plain links list reads items the same way, so that a
// reader without the script gets the links the menu bar shows.
//
//   label "," link ["," target] ["," image]      (the image only on the top level)
//
// A link that begins with "javascript:" keeps the commas inside its brackets; on the top level a
// single field that names a picture file is the picture, and so is a second one. "-" alone (with
// blanks and commas) is a separator. A line break ends the entry.

namespace tarvinex {

struct MenuEntry {
    bool separator = false;
    std::string_view label;
    std::string_view link; // blanks around it removed
    std::string_view target;
    std::string_view image;
};

// Views into body. level: the item's level in the tree (0 for the top level).
MenuEntry readMenuEntry(std::string_view body, std::size_t level);

// Whether a link runs a script ("javascript:...") rather than going to an address.
bool isScriptLink(std::string_view link);

// The name of a picture file without its folder and extension: "pics\home.gif" -> "home".
std::string_view pictureTitle(std::string_view path);

// Appends text for HTML text or a quoted attribute value: & < > " ' become character references.
// A character reference already in the text stays as it is: item texts go into the applet's
// attribute value as they stand, where "&quot;" reads as a double quote, and the list must read
// the same.
void appendHtmlText(std::string& out, std::string_view text);

} // namespace tarvinex
