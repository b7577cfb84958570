#include "model/char_kind.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace tarvinex {

namespace {

#include "model/char_kind_table.inc"

} // namespace

CharKind charKind(char32_t c) {
    if (c > 0x10FFFF)
        return CharKind::Other;
    // The last run that starts at or before c.
    const auto run = std::upper_bound(std::begin(kRuns), std::end(kRuns),
                                      static_cast<std::uint32_t>(c) << 2 | 3);
    return static_cast<CharKind>(*std::prev(run) & 3);
}

UnicodeVersion charKindUnicodeVersion() {
    return {static_cast<int>(kUnicodeMajor), static_cast<int>(kUnicodeMinor)};
}

} // namespace tarvinex
