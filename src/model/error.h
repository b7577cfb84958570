#pragma once

#include <stdexcept>
#include <string>

namespace tarvinex {

// The one error type of the core. Its message is the text the user sees in the program's
// error box (or on standard error in the command-line tool), already formatted.
class Error : public std::runtime_error {
public:
    explicit Error(const std::string& message) : std::runtime_error(message) {}
};

} // namespace tarvinex
