// Text to integer and colour texts against plain readings of their rules.
//
// textToInteger: leading blanks, an optional sign, then decimal digits or hexadecimal digits after
// "$", "x", "X", "0x" or "0X"; anything else, or a number outside the signed 32-bit range, is 0.
// parseWholeNumber (typed spinner numbers): an optional sign and decimal digits, in range.
// hexToColor: fewer than six characters are black, three hexadecimal pairs red, green, blue, a
// pair that is not one fails with "'$XY' is not a valid integer value".
#include "fuzz_check.h"
#include "io/error.h"
#include "model/colour.h"
#include "model/options.h"
#include "store/value_text.h"

#include <charconv>
#include <cstdint>
#include <optional>
#include <string>

namespace {

using namespace tarvinex;

// Digits in base 10 or 16 as a magnitude, none when empty, not all digits, or above 2^31.
std::optional<std::int64_t> magnitude(std::string_view digits, int base) {
    std::uint64_t value = 0;
    const char* end = digits.data() + digits.size();
    const auto [ptr, ec] = std::from_chars(digits.data(), end, value, base);
    if (digits.empty() || ec != std::errc{} || ptr != end || value > (std::uint64_t{1} << 31))
        return std::nullopt;
    return static_cast<std::int64_t>(value);
}

std::int32_t integerPlainly(std::string_view text) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    int base = 10;
    if (text.starts_with("0x") || text.starts_with("0X")) {
        base = 16;
        text.remove_prefix(2);
    } else if (text.starts_with("$") || text.starts_with("x") || text.starts_with("X")) {
        base = 16;
        text.remove_prefix(1);
    }
    const auto m = magnitude(text, base);
    if (!m)
        return 0;
    const std::int64_t value = negative ? -*m : *m;
    return value > INT32_MAX ? 0 : static_cast<std::int32_t>(value);
}

std::optional<int> wholeNumberPlainly(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    const auto m = magnitude(text, 10);
    if (!m)
        return std::nullopt;
    const std::int64_t value = negative ? -*m : *m;
    if (value > INT32_MAX)
        return std::nullopt;
    return static_cast<int>(value);
}

bool isHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz::asText(data, size);

    const std::int32_t value = textToInteger(text);
    FUZZ_CHECK(value == integerPlainly(text));
    FUZZ_CHECK(textToBool(text) == (value != 0));
    FUZZ_CHECK(textToInteger(integerToText(value)) == value);
    FUZZ_CHECK(parseWholeNumber(text) == wholeNumberPlainly(text));

    std::string message;
    std::uint32_t colour = 0;
    try {
        colour = hexToColor(text);
    } catch (const Error& e) {
        message = e.what();
    }
    if (text.size() < 6) {
        FUZZ_CHECK(message.empty() && colour == 0);
    } else {
        std::string expected;
        for (std::size_t i = 0; i < 6 && expected.empty(); i += 2) {
            if (!isHex(text[i]) || !isHex(text[i + 1]))
                expected = "'$" + std::string(text.substr(i, 2)) + "' is not a valid integer value";
        }
        // what() is a C string: a NUL in the bad pair ends the message there.
        FUZZ_CHECK(message == expected.substr(0, expected.find('\0')));
        if (expected.empty()) {
            std::string upper(text.substr(0, 6));
            for (char& c : upper)
                c = c >= 'a' && c <= 'f' ? static_cast<char>(c - 'a' + 'A') : c;
            FUZZ_CHECK(colorToHex(colour) == upper);
        }
    }
    if (size >= 3) {
        const std::uint32_t rgb = colorValue(data[0], data[1], data[2]);
        FUZZ_CHECK(hexToColor(colorToHex(rgb)) == rgb);
    }
    return 0;
}
