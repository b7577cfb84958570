// Writes a generated menu tree file: make_tree NODES FILE
#include "io/text_file.h"
#include "tree_maker.h"

#include <cstdlib>
#include <iostream>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: tarvinex_make_tree NODES FILE\n";
        return 2;
    }
    const auto nodes = static_cast<std::size_t>(std::strtoull(argv[1], nullptr, 10));
    tarvinex::writeFileSafely(argv[2], tarvinex::bench::makeTreeFile(nodes));
    return 0;
}
