// Writes a generated menu tree file: make_tree NODES FILE [long|short]
#include "io/text_file.h"
#include "tree_maker.h"

#include <cstdlib>
#include <iostream>
#include <string_view>

int main(int argc, char** argv) {
    using tarvinex::bench::LineShape;
    if (argc < 3 || argc > 4 ||
        (argc == 4 && std::string_view(argv[3]) != "long" &&
         std::string_view(argv[3]) != "short")) {
        std::cerr << "usage: tarvinex_make_tree NODES FILE [long|short]\n";
        return 2;
    }
    const auto nodes = static_cast<std::size_t>(std::strtoull(argv[1], nullptr, 10));
    const LineShape shape =
        argc == 4 && std::string_view(argv[3]) == "short" ? LineShape::Short : LineShape::Long;
    tarvinex::writeFileSafely(argv[2], tarvinex::bench::makeTreeFile(nodes, 1, shape));
    return 0;
}
