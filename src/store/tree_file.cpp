#include "store/tree_file.h"

#include "io/error.h"
#include "io/text_file.h"
#include "model/lines.h"
#include "model/menu_tree.h"

#include <algorithm>
#include <stdexcept>

namespace tarvinex {

std::string treeFileBytes(const MenuTree& tree) {
    std::string out;
    out.reserve(tree.bulkText().size() + tree.size() * 4);
    tree.forEachPreorder([&](NodeId id, int level) {
        out.append(static_cast<std::size_t>(level), '\t');
        out.append(tree.text(id));
        out += "\r\n";
    });
    return out;
}

void writeTreeFile(const MenuTree& tree, const std::string& path) {
    writeFileSafely(path, treeFileBytes(tree));
}

void readTreeFile(MenuTree& tree, const std::string& path) {
    readTreeText(tree, readWholeFile(path));
}

void readTreeText(MenuTree& tree, std::string bytes) {
    tree.beginReset(std::move(bytes));
    const std::string_view all = tree.bulkText();
    tree.reserveNodes(static_cast<std::size_t>(std::count(all.begin(), all.end(), '\n')) + 1);

    NodeId previous = kNoNode;
    int previousLevel = 0;
    std::string error;
    forEachLine(all, true, [&](std::string_view line) {
        if (!error.empty())
            return;
        std::size_t indent = 0;
        while (indent < line.size() && (line[indent] == '\t' || line[indent] == ' '))
            ++indent;
        const std::size_t offset = static_cast<std::size_t>(line.data() - all.data()) + indent;
        const std::size_t length = line.size() - indent;
        const long long level = static_cast<long long>(indent);

        NodeId parent;
        int nodeLevel;
        if (previous == kNoNode) {
            parent = kNoNode;
            nodeLevel = 0;
        } else if (level == previousLevel) {
            parent = tree.parent(previous);
            nodeLevel = previousLevel;
        } else if (level == previousLevel + 1) {
            parent = previous;
            nodeLevel = previousLevel + 1;
        } else if (level < previousLevel) {
            NodeId ancestor = previous;
            for (long long l = previousLevel; l > level; --l)
                ancestor = tree.parent(ancestor);
            parent = tree.parent(ancestor);
            nodeLevel = static_cast<int>(level);
        } else {
            error = "Invalid level (" + std::to_string(level) + ") for item \"" +
                    std::string(line.substr(indent)) + "\"";
            return;
        }
        try {
            previous = tree.appendChildSpan(parent, offset, length);
        } catch (const std::length_error& e) {
            // More items or a longer item text than a tree holds: only a huge file gets here.
            error = "Menu tree too large (" + std::string(e.what()) + ")";
            return;
        }
        previousLevel = nodeLevel;
    });
    tree.endReset();
    if (!error.empty())
        throw Error(error);
}

} // namespace tarvinex
