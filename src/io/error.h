#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace tarvinex {

// The one error type of the core. Its message is the text the user sees in the program's
// error box (or on standard error in the command-line tool), already formatted.
class Error : public std::runtime_error {
public:
    explicit Error(const std::string& message) : std::runtime_error(message) {}
};

// The text of the error box: the message, with a full stop added when its last character sorts
// after "." ("Cannot open file x" gains one, a message ending in a quote does not).
inline std::string errorBoxText(std::string_view message) {
    std::string text(message);
    if (!text.empty() && static_cast<unsigned char>(text.back()) > '.')
        text += '.';
    return text;
}

} // namespace tarvinex
