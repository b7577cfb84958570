/*
 * Writes "file:line: internal error: message" to standard error, adds " (condition)" unless the
 * condition is null as TARVINEX_FAIL passes it, flushes, and aborts.
 */
#include "io/assertion.h"

#include <cstdio>
#include <cstdlib>

namespace tarvinex {

void assertionFailed(const char* condition, std::string_view message, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: internal error: %.*s", file, line,
                 static_cast<int>(message.size()), message.data());
    if (condition)
        std::fprintf(stderr, " (%s)", condition);
    std::fputc('\n', stderr);
    std::fflush(stderr);
    std::abort();
}

} // namespace tarvinex
