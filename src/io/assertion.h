#pragma once

#include <string_view>

// Checks for programming mistakes, such as asking an option for a value of a kind it does not
// have. A failed check writes the condition, the place and the message to standard error and
// aborts, in every build type. It is never a message for the user: those are Error.
//
//   TARVINEX_ASSERT(condition, message)   message: anything that converts to std::string_view,
//                                         evaluated only when the condition fails
//   TARVINEX_FAIL(message)                a place the program must never reach

#define TARVINEX_ASSERT(condition, message)                                                        \
    ((condition) ? void(0) : ::tarvinex::assertionFailed(#condition, (message), __FILE__, __LINE__))

#define TARVINEX_FAIL(message) ::tarvinex::assertionFailed(nullptr, (message), __FILE__, __LINE__)

namespace tarvinex {

[[noreturn]] void assertionFailed(const char* condition, std::string_view message, const char* file,
                                  int line);

} // namespace tarvinex
