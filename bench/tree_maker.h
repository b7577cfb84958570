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
};

// A menu tree file of `nodes` lines, each at most one level deeper than the one before, the same
// for the same seed.
std::string makeTreeFile(std::size_t nodes, std::uint32_t seed = 1,
                         LineShape shape = LineShape::Long);

} // namespace tarvinex::bench
