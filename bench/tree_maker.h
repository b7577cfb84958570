#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace tarvinex::bench {

enum class LineShape {
    // Item texts of 20 to 80 bytes, levels 0 to 7.
    Long,
    // Lines like a real menu's, about 28 bytes with indentation and CR LF
    // ("Products[Produkte],products.htm"), a separator now and then, levels 0 to 8.
    Short,
    // A large site's menu: both labels of 20 to 60 characters, links with query strings, most
    // with a target, a picture on every top-level item, levels 0 to 12 all in use, separators.
    // About 140 bytes a line.
    Rich,
};

// A menu tree file of `nodes` lines, each at most one level deeper than the one before, the same
// for the same seed.
std::string makeTreeFile(std::size_t nodes, std::uint32_t seed = 1,
                         LineShape shape = LineShape::Long);

} // namespace tarvinex::bench
