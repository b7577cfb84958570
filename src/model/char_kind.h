#pragma once

#include <cstdint>

// What a character is to caret and word steps in text: the Unicode general category, folded into
// the four kinds those steps tell apart.

namespace tarvinex {

enum class CharKind : std::uint8_t {
    Other,
    Space, // separators (Zs, Zl, Zp) and NEL (U+0085)
    Word,  // letters and numbers (L*, N*)
    Mark,  // marks that combine with the character before them (M*)
};

// The kind of a code point (one up to U+10FFFF; others are Other).
CharKind charKind(char32_t c);

// The version of the Unicode character database the kinds come from.
struct UnicodeVersion {
    int majorVersion;
    int minorVersion;
};
UnicodeVersion charKindUnicodeVersion();

} // namespace tarvinex
