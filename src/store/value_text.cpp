/*
 * Converts stored setting texts to 32-bit integers and booleans, and back. parseStoredInteger does
 * all the parsing; textToInteger and textToBool turn its failure into 0 and false, and writing
 * gives plain decimal or "1" and "0".
 */
#include "store/value_text.h"

namespace tarvinex {

std::optional<std::int32_t> parseStoredInteger(std::string_view text) {
    // Only the space character counts as a leading blank; a tab, or a trailing space, fails later
    // in the digit loop.
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    int base = 10;
    if (i < text.size() && (text[i] == '$' || text[i] == 'x' || text[i] == 'X')) {
        base = 16;
        ++i;
    } else if (i + 1 < text.size() && text[i] == '0' &&
               (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    // A sign or prefix with no digits after it, such as "-", "$" or "0x", fails here instead of
    // giving 0.
    if (i == text.size())
        return std::nullopt;

    std::int64_t value = 0;
    // Digits build up a magnitude, so the bound is one past INT32_MAX to let "-2147483648"
    // through; 64 bits keep value * 16 + 15 from overflowing before the check.
    constexpr std::int64_t kLimit = std::int64_t{1} << 31; // |INT32_MIN|
    for (; i < text.size(); ++i) {
        const char c = text[i];
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return std::nullopt;
        value = value * base + digit;
        if (value > kLimit)
            return std::nullopt;
    }
    if (negative)
        value = -value;
    // A positive 2147483648 passed the magnitude check and is refused only here.
    if (value > INT32_MAX)
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

std::int32_t textToInteger(std::string_view text) {
    return parseStoredInteger(text).value_or(0);
}

bool textToBool(std::string_view text) {
    return textToInteger(text) != 0;
}

std::string integerToText(std::int32_t value) {
    return std::to_string(value);
}

std::string boolToText(bool value) {
    return value ? "1" : "0";
}

} // namespace tarvinex
