#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Colour texts and colour values. A colour text is six hexadecimal digits red, green, blue
// ("FFCC99"); a colour value holds red in the low byte: red + green * 256 + blue * 65536.

namespace tarvinex {

// Fewer than six characters give 0 (black); characters after the sixth are ignored. A pair that
// is not two hexadecimal digits throws Error "'$XY' is not a valid integer value".
std::uint32_t hexToColor(std::string_view text);

// Six upper-case hexadecimal digits in the order red, green, blue.
std::string colorToHex(std::uint32_t value);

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
