#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The places on a page that the "#fragment" of an address can name: the id of every element and
// the name of every <a> element, as a browser finds them in the page's tree (what a <template>
// holds is no part of it).
//
//   page text -> the one pass over its tokens (menu_block_scan.cpp), where the page keeps to
//   markup whose tree holds an element for every start tag -> else the parser's tree
//
// The pass takes each start tag's id (and an <a>'s name) as the tokenizer reads it, so it gives
// up where the parser would make no element of a start tag or another one than it names (a
// <template>, <select>, <noscript>, <frameset>, <plaintext>, <isindex>, SVG or MathML; an id on
// a tag the parser may drop, such as a second <body> or a <td> outside a table), where an id or
// name holds a character reference, a CR or a character the parser writes as U+FFFD, where its
// tag repeats an attribute (the parser then drops those after it), and on a NUL or bytes that
// are no UTF-8. A table of pages in the tests and the block fuzz target hold the two answers
// together.

namespace tarvinex {

// Each place once, sorted. text: the page as UTF-8. Throws Error when the page is left to the
// parser and its markup is past the limits the parser keeps to (markup_limits.h).
std::vector<std::string> pagePlaces(std::string_view text);

// The same through the parser alone.
std::vector<std::string> parsedPagePlaces(std::string_view text);

// The pass alone: nothing when the page has markup it leaves to the parser.
std::optional<std::vector<std::string>> scanPagePlaces(std::string_view text);

} // namespace tarvinex
