#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// How the settings store writes booleans and integers as text, and reads them back.

namespace tarvinex {

// Leading blanks, an optional sign, then decimal digits, or hexadecimal digits after "$", "x",
// "X", "0x" or "0X". Anything else (empty, trailing characters, out of the signed 32-bit range)
// gives 0.
std::int32_t textToInteger(std::string_view text);
// The same, with nothing for a text that does not convert.
std::optional<std::int32_t> parseStoredInteger(std::string_view text);
// True when the text converts to a non-zero integer.
bool textToBool(std::string_view text);

std::string integerToText(std::int32_t value);
std::string boolToText(bool value);

} // namespace tarvinex
