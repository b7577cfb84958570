#include "model/colour.h"

#include "io/error.h"

namespace tarvinex {

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

int pairValue(std::string_view pair) {
    const int high = hexDigit(pair[0]);
    const int low = hexDigit(pair[1]);
    if (high < 0 || low < 0)
        throw Error("'$" + std::string(pair) + "' is not a valid integer value");
    return high * 16 + low;
}

} // namespace

std::uint32_t hexToColor(std::string_view text) {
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

} // namespace tarvinex
