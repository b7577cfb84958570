#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace tarvinex::bench {

// A menu tree file of `nodes` lines with levels 0 to 7 (each line at most one level deeper than
// the one before) and item texts of 20 to 80 bytes, the same for the same seed.
std::string makeTreeFile(std::size_t nodes, std::uint32_t seed = 1);

} // namespace tarvinex::bench
