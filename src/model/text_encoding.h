#pragma once

#include <string>
#include <string_view>

// Text held by the program is UTF-8. Files written by older programs on Windows hold their text in
// the single-byte Windows-1252 code page; such a file is recognised by not being valid UTF-8.

namespace tarvinex {

bool isValidUtf8(std::string_view bytes);

// Each byte as its Windows-1252 character, in UTF-8. The five bytes the code page leaves
// undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) become the control characters of the same number.
std::string windows1252ToUtf8(std::string_view bytes);

// The text itself when it is valid UTF-8, else read as Windows-1252.
std::string utf8FromFileText(std::string bytes);

} // namespace tarvinex
