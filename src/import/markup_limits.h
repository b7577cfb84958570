#pragma once

#include <cstddef>
#include <string_view>

// What a page's markup asks of the HTML parser, found in one pass over its text before the parser
// reads it, so that every page is read in time proportional to its size.
//
// The parser's time per tag grows with what is open at that point: it walks its stack of open
// elements to close a paragraph before each block (<div>, <ul>, <li>, ...) and to check scopes,
// and compares each new formatting element (<b>, <font>, ...) attribute by attribute with those
// of its kind still open. A tag's attributes are checked against each other. A page nested
// 200 000 deep would take it minutes; browsers stop nesting at a few hundred levels. The pass
// follows the HTML5 tree-building rules, as the parser applies them, for what opens and closes an
// element (implied end tags, scopes, tables, select boxes, formatting elements and their
// reopening, SVG and MathML, raw text), and where a rule is not followed exactly it counts
// deeper, never shallower.

namespace tarvinex {

// The most elements open at once, <html> and <body> included.
inline constexpr std::size_t kMaxNestingDepth = 512;
// The most attributes of one tag (distinct names: a repeated name is dropped).
inline constexpr std::size_t kMaxTagAttributes = 256;
// Attribute comparisons between formatting elements of one kind: so many per byte of the page,
// and so many in any page.
inline constexpr std::size_t kFormattingWorkPerByte = 16;
inline constexpr std::size_t kFormattingWorkBase = 1 << 20;

struct MarkupReach {
    std::size_t depth = 0;          // the most elements open at once
    std::size_t attributes = 0;     // the most attributes of one tag (counted up to past the limit)
    std::size_t formattingWork = 0; // attribute comparisons between formatting elements
    // A <select> in SVG or MathML: the parser stops the whole program on such a page when an
    // HTML select box inside it meets table markup, so no such page goes to it.
    bool foreignSelect = false;
    // Where the pass stopped (text.size() when it read the whole page).
    std::size_t stoppedAt = 0;
};

// Reads the markup as far as the limits allow: it stops at the first point past one of them.
MarkupReach measureMarkup(std::string_view text);

// Throws Error naming the limit the page passes.
void checkMarkupLimits(std::string_view text);

} // namespace tarvinex
