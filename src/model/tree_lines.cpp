/*
 * Builds and throws the scanner's Error for a line more than one level deeper than the line before
 * it.
 */
#include "model/tree_lines.h"

#include "io/error.h"

#include <string>

namespace tarvinex {

void TreeLineScanner::invalidLevel(std::size_t level, std::string_view text) {
    throw Error("Invalid level (" + std::to_string(level) + ") for item \"" + std::string(text) +
                "\"");
}

} // namespace tarvinex
