#pragma once

#include "import/html_document.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The menu applet of a page and where its block stands in the page's text: what import page reads
// and what publishing to a site replaces.
//
//   page text -> HtmlDocument -> the menu applets -> the one chosen (the first, or the one of a
//   name) -> its block: the applet element, and the menu script line right after it
//
// findMenuBlock gives the parser's answer for every page, and for most pages finds it without the
// parser, whose tree of a page takes ten times as long to make as the page takes to read: one
// pass over the text (menu_block_scan.cpp) cuts it into tokens as the parser's tokenizer does
// (tags and their attributes, comments, doctypes, scripts, styles and the other raw texts) and
// answers while the page keeps to what the pass follows: at most one applet, no <template>,
// <select>, <noscript>, frames, SVG or MathML, no "<!--" inside a script, and an applet that
// holds parameters, a plain links list and comments and ends with its end tag. At the first
// thing it does not follow it leaves the page to the parser. A fuzz target holds the two answers
// together.

namespace tarvinex {

// The applets of the page that hold a menu, in document order: those whose code is apPopupMenu
// (with or without ".class"), or, when none is, those with a "menuItems" parameter. Applets in a
// <template> are inert and do not count.
std::vector<HtmlNode> menuApplets(const HtmlDocument& document);
// The first of the applets, or the first whose name attribute is name when name is not empty; no
// node when there is none.
HtmlNode chooseMenuApplet(const std::vector<HtmlNode>& applets, std::string_view name);

// The applet's parameters in document order; nested applets and objects keep theirs.
std::vector<HtmlNode> appletParams(HtmlNode applet);
// A parameter's name in lower case.
std::string paramName(HtmlNode param);
// The plain links list for readers without the script: the first <ul> child of the applet after
// its "menuItems" parameter; no node when there is none.
HtmlNode plainLinksList(HtmlNode applet);

struct MenuBlockPlace {
    std::size_t begin = 0; // where the applet's start tag begins
    // Past the applet's end tag; without one, past its last parameter or its plain links list,
    // whichever ends later. Past the menu script line when one follows.
    std::size_t end = 0;
    bool endTag = true;      // the applet has an end tag
    bool scriptLine = false; // the menu script line follows the applet and is in the block
    bool operator==(const MenuBlockPlace&) const = default;
};

// Whether a script's src names the menu script: apmenu.js, in any folder.
bool namesMenuScript(std::string_view src);

// The block of a menu applet of the document. The menu script line is a <script> element with no
// content whose src names apmenu.js (in any folder), after the applet on its line or the next
// one with nothing but blanks between.
MenuBlockPlace menuBlockPlace(const HtmlDocument& document, HtmlNode applet);

// The block of the page's menu applet (the first, or the one named name): nothing when the page
// holds none. text: the page as UTF-8. Throws Error when the page is left to the parser and its
// markup is past the limits the parser keeps to (markup_limits.h); the pass, which reads any page
// in time proportional to its size, needs none.
std::optional<MenuBlockPlace> findMenuBlock(std::string_view text, std::string_view name);

// The same through the parser alone.
std::optional<MenuBlockPlace> parsedMenuBlock(std::string_view text, std::string_view name);

// The pass alone: the block, or no block when the page holds no menu applet (of that name); or
// nothing at all when the page has markup the pass leaves to the parser.
struct ScannedMenuBlock {
    std::optional<MenuBlockPlace> block;
};
std::optional<ScannedMenuBlock> scanMenuBlock(std::string_view text, std::string_view name);

// Where the menu script line may begin after a block that ends at end: past blanks, at most one
// line end and blanks again.
std::size_t scriptLineStart(std::string_view text, std::size_t end);

// Whether the applet code names the menu applet: apPopupMenu, with or without ".class", in any
// case, blanks around it.
bool isMenuCode(std::string_view code);

} // namespace tarvinex
