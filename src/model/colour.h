#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Colour texts and colour values. A colour text is six hexadecimal digits red, green, blue
// ("FFCC99"); a colour value holds red in the low byte: red + green * 256 + blue * 65536. Also the
// contrast of two colours as WCAG 2 measures it.

namespace tarvinex {

// Fewer than six characters give 0 (black); characters after the sixth are ignored. A pair that
// is not two hexadecimal digits throws Error "'$XY' is not a valid integer value".
std::uint32_t hexToColor(std::string_view text);

// Six upper-case hexadecimal digits in the order red, green, blue.
std::string colorToHex(std::uint32_t value);

// A colour text the way the menu script reads it in the browser: blanks around it, an optional
// "#", six hexadecimal digits, anything after the sixth character ignored. None for any other
// text (where the script falls back to a colour of its own).
std::optional<std::uint32_t> readColourText(std::string_view text);

// WCAG 2 relative luminance: 0 for black up to 1 for white.
double relativeLuminance(std::uint32_t value);
// WCAG 2 contrast ratio of two colours, in either order: 1 (the same) up to 21 (black, white).
double contrastRatio(std::uint32_t a, std::uint32_t b);

inline constexpr std::uint32_t colorValue(int red, int green, int blue) {
    return static_cast<std::uint32_t>(red) | static_cast<std::uint32_t>(green) << 8 |
           static_cast<std::uint32_t>(blue) << 16;
}
inline constexpr int redOf(std::uint32_t value) {
    return static_cast<int>(value & 0xFF);
}
inline constexpr int greenOf(std::uint32_t value) {
    return static_cast<int>(value >> 8 & 0xFF);
}
inline constexpr int blueOf(std::uint32_t value) {
    return static_cast<int>(value >> 16 & 0xFF);
}

} // namespace tarvinex
