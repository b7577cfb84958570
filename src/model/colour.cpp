/*
 * Converts between six-digit hexadecimal colour texts and packed colour values, and measures WCAG
 * 2 luminance and contrast from those values. hexToColor throws on a bad digit pair, while
 * readColourText, which also accepts blanks and a '#' before the digits, gives none instead.
 */
#include "model/colour.h"

#include "io/error.h"
#include "model/ascii.h"

#include <algorithm>
#include <cmath>

namespace tarvinex {

namespace {

// Reads the first two bytes of pair, and callers pass exactly two: "CC" gives 12 * 16 + 12 = 204.
int pairValue(std::string_view pair) {
    const int high = ascii::hexValue(pair[0]);
    const int low = ascii::hexValue(pair[1]);
    if (high < 0 || low < 0)
        throw Error("'$" + std::string(pair) + "' is not a valid integer value");
    return high * 16 + low;
}

// An sRGB channel (0..255) as linear light (0..1).
double linearChannel(int channel) {
    // Below the 0.04045 cut-off the sRGB curve is a straight line, and above it the power curve
    // applies, so 255 gives exactly 1 and 10 (0.039) gives 0.039 / 12.92.
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

} // namespace

std::uint32_t hexToColor(std::string_view text) {
    // A text shorter than six bytes gives black before any pair is read, so a short text never
    // throws.
    if (text.size() < 6)
        return 0;
    const int red = pairValue(text.substr(0, 2));
    const int green = pairValue(text.substr(2, 2));
    const int blue = pairValue(text.substr(4, 2));
    return colorValue(red, green, blue);
}

std::string colorToHex(std::uint32_t value) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out(6, '0');
    const int channels[] = {redOf(value), greenOf(value), blueOf(value)};
    for (int i = 0; i < 3; ++i) {
        out[2 * i] = kDigits[channels[i] >> 4];
        out[2 * i + 1] = kDigits[channels[i] & 0xF];
    }
    return out;
}

std::optional<std::uint32_t> readColourText(std::string_view text) {
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    if (!text.empty() && text.front() == '#')
        text.remove_prefix(1);
    if (text.size() < 6)
        return std::nullopt;
    // Every digit is checked before any value is built, so "12G456" gives none rather than part of
    // a colour.
    int digits[6];
    for (int i = 0; i < 6; ++i) {
        digits[i] = ascii::hexValue(text[static_cast<std::size_t>(i)]);
        if (digits[i] < 0)
            return std::nullopt;
    }
    return colorValue(digits[0] * 16 + digits[1], digits[2] * 16 + digits[3],
                      digits[4] * 16 + digits[5]);
}

double relativeLuminance(std::uint32_t value) {
    return 0.2126 * linearChannel(redOf(value)) + 0.7152 * linearChannel(greenOf(value)) +
           0.0722 * linearChannel(blueOf(value));
}

double contrastRatio(std::uint32_t a, std::uint32_t b) {
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    // Putting the lighter colour over the darker keeps the ratio at 1 or more in either order;
    // white against black gives (1 + 0.05) / (0 + 0.05) = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace tarvinex
