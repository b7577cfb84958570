#pragma once

#include <cstdio>
#include <cstdlib>
#include <string_view>

// A broken invariant: says which, and aborts, which libFuzzer reports with the input.
#define FUZZ_CHECK(condition)                                                                      \
    ((condition) ? void(0) : ::tarvinex::fuzz::broken(#condition, __FILE__, __LINE__))

namespace tarvinex::fuzz {

[[noreturn]] inline void broken(const char* condition, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: invariant broken: %s\n", file, line, condition);
    std::abort();
}

inline std::string_view asText(const unsigned char* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

} // namespace tarvinex::fuzz
