#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// The characters a menu label cannot carry, and the look-alike that stands in for each.
//
// A label has no escape on its way to the page. The item text holds it as Label1 "[" Label2 "]"
// ",link...", so a "[" or "]" ends a label and a comma, read as the first field separator, takes
// the rest of the label into the link. The page's menu holds it as "{" bars label ",link...}",
// so a "{" starts a new item where it stands, a "}" ends the item there, and a "|" at the
// label's start reads as one level more. The look-alikes are none of these, and the menu script
// and the generator read them as plain text.
//
// The fonts of a standard Debian desktop draw every look-alike, where the full-width forms
// (U+FF0C, U+FF3B, ...) showed as empty boxes:
//   U+201A and U+01C0 are in DejaVu Sans, Serif and Sans Mono and in Liberation Sans, Serif and
//     Mono, in every style;
//   U+2045 and U+2046 are in DejaVu Sans, Serif and Sans Mono, every style;
//   U+2774 and U+2775 are in DejaVu Sans, every style, and DejaVu Sans Mono (Book, Bold).
// Where the font in use lacks one (Liberation, which stands in for the browsers' Times New Roman
// and Arial), the font fallback draws it from DejaVu, which Debian installs with fontconfig.

namespace tarvinex {

class MenuTree;

struct LabelLookAlike {
    char character;             // what a label cannot carry
    bool leadingOnly;           // only as a label's first character
    std::string_view lookAlike; // what stands in for it, UTF-8
};

inline constexpr std::array<LabelLookAlike, 6> kLabelLookAlikes = {{
    {',', false, "\xE2\x80\x9A"}, // U+201A SINGLE LOW-9 QUOTATION MARK
    {'[', false, "\xE2\x81\x85"}, // U+2045 LEFT SQUARE BRACKET WITH QUILL
    {']', false, "\xE2\x81\x86"}, // U+2046 RIGHT SQUARE BRACKET WITH QUILL
    {'{', false, "\xE2\x9D\xB4"}, // U+2774 MEDIUM LEFT CURLY BRACKET ORNAMENT
    {'}', false, "\xE2\x9D\xB5"}, // U+2775 MEDIUM RIGHT CURLY BRACKET ORNAMENT
    {'|', true, "\xC7\x80"},      // U+01C0 LATIN LETTER DENTAL CLICK
}};

// For each byte, whether a label cannot carry it at its start, and anywhere else.
struct UnfitBytes {
    std::array<bool, 256> atStart{};
    std::array<bool, 256> after{};
};
inline constexpr UnfitBytes kUnfitBytes = [] {
    UnfitBytes table;
    for (const LabelLookAlike& entry : kLabelLookAlikes) {
        const auto byte = static_cast<unsigned char>(entry.character);
        table.atStart[byte] = true;
        table.after[byte] = !entry.leadingOnly;
    }
    return table;
}();

#if defined(__SSE2__)
// A bit for each of the sixteen bytes from p on that no label can carry after its start.
inline unsigned unfitAfterStartMask(const char* p) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    __m128i hits = _mm_setzero_si128();
    for (const LabelLookAlike& entry : kLabelLookAlikes) {
        if (!entry.leadingOnly)
            hits = _mm_or_si128(hits, _mm_cmpeq_epi8(v, _mm_set1_epi8(entry.character)));
    }
    return static_cast<unsigned>(_mm_movemask_epi8(hits));
}
#endif

// The place of the first character label cannot carry, or npos when it carries them all.
// readableEnd: how far memory may be read past the label (at least its own end). Where the
// processor has SSE2 the label is looked at sixteen bytes at a time: the generator asks this of
// every item it streams, and labels run to sixty bytes and more. The bytes after the last whole
// block are read as a block reaching past the label where that much may be read, else as the
// label's last sixteen bytes; only a label shorter than that at the end of what may be read is
// looked at byte by byte.
inline std::size_t firstUnfitCharacter(std::string_view label, const char* readableEnd = nullptr) {
    const std::size_t size = label.size();
    if (size == 0)
        return std::string_view::npos;
    const char* const p = label.data();
    if (kUnfitBytes.atStart[static_cast<unsigned char>(p[0])])
        return 0;
    const auto byteByByte = [&] {
        for (std::size_t i = 1; i < size; ++i) {
            if (kUnfitBytes.after[static_cast<unsigned char>(p[i])])
                return i;
        }
        return std::string_view::npos;
    };
#if defined(__SSE2__)
    std::size_t i = 0;
    for (; i + 16 <= size; i += 16) {
        if (const unsigned found = unfitAfterStartMask(p + i))
            return i + static_cast<std::size_t>(__builtin_ctz(found));
    }
    const std::size_t rest = size - i; // under sixteen
    if (rest == 0)
        return std::string_view::npos;
    unsigned found = 0;
    if (readableEnd && readableEnd - (p + i) >= 16)
        found = unfitAfterStartMask(p + i) & ((1u << rest) - 1);
    else if (size >= 16)
        found = unfitAfterStartMask(p + size - 16) >> (16 - rest);
    else
        return byteByByte();
    return found ? i + static_cast<std::size_t>(__builtin_ctz(found)) : std::string_view::npos;
#else
    (void)readableEnd;
    return byteByByte();
#endif
}

// The entry of kLabelLookAlikes for a character firstUnfitCharacter found.
const LabelLookAlike& lookAlikeOf(char character);

// label with every character it cannot carry written as its look-alike.
std::string fitLabel(std::string_view label);

// The first item of a menu whose label holds a character it cannot carry.
struct UnfitLabel {
    std::size_t item; // its place in tree order, from 0 (the tree file's line, from 0)
    std::string text; // its item text
    char character;   // the first such character of its label

    friend bool operator==(const UnfitLabel&, const UnfitLabel&) = default;
};

// Looks at the label of language (1 or 2) of every item, in tree order.
std::optional<UnfitLabel> firstUnfitLabel(const MenuTree& tree, int language);

} // namespace tarvinex
