// Writes a generated menu tree file: make_tree NODES FILE [long|short|rich]
#include "io/text_file.h"
#include "tree_maker.h"

#include <cstdlib>
#include <iostream>
#include <string_view>

// Writes a generated menu tree of NODES nodes to FILE, each line shaped long, short or rich as the
// optional third argument says, long when it is left out.
int main(int argc, char** argv) {
    using tarvinex::bench::LineShape;
    const std::string_view shapeName = argc == 4 ? argv[3] : "long";
    // The shape name is only tested when given, since it defaults to "long"; a bad name or count
    // exits with status 2.
    if (argc < 3 || argc > 4 ||
        (shapeName != "long" && shapeName != "short" && shapeName != "rich")) {
        std::cerr << "usage: tarvinex_make_tree NODES FILE [long|short|rich]\n";
        return 2;
    }
    // A NODES that does not start with digits reads as 0.
    const auto nodes = static_cast<std::size_t>(std::strtoull(argv[1], nullptr, 10));
    const LineShape shape = shapeName == "short"  ? LineShape::Short
                            : shapeName == "rich" ? LineShape::Rich
                                                  : LineShape::Long;
    tarvinex::writeFileSafely(argv[2], tarvinex::bench::makeTreeFile(nodes, 1, shape));
    return 0;
}
