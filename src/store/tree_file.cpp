#include "store/tree_file.h"

#include "io/error.h"
#include "io/large_buffer.h"
#include "io/text_file.h"
#include "model/lines.h"
#include "model/menu_tree.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace tarvinex {

namespace {

// Calls write(std::string_view) with the file's bytes in pieces of about a mebibyte.
template <class Write>
void treeFilePieces(const MenuTree& tree, Write&& write) {
    constexpr std::size_t kPiece = std::size_t{1} << 20;
    std::string piece;
    piece.reserve(std::min(kPiece, tree.bulkText().size() + tree.size() * 8) + 256);
    prefaultBuffer(piece.data(), piece.capacity());
    tree.forEachPreorder([&](NodeId id, int level) {
        const std::string_view text = tree.text(id);
        if (piece.size() + static_cast<std::size_t>(level) + text.size() + 2 > kPiece &&
            !piece.empty()) {
            write(std::string_view(piece));
            piece.clear();
        }
        piece.append(static_cast<std::size_t>(level), '\t');
        piece.append(text);
        piece += "\r\n";
    });
    if (!piece.empty())
        write(std::string_view(piece));
}

} // namespace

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
    SafeFileWriter file(path);
    treeFilePieces(tree, [&](std::string_view piece) { file.write(piece); });
    file.commit();
}

void readTreeFile(MenuTree& tree, const std::string& path) {
    readTreeText(tree, readWholeFile(path));
}

void readTreeText(MenuTree& tree, std::string bytes) {
    tree.beginReset(std::move(bytes));
    const std::string_view all = tree.bulkText();
    tree.reserveNodes(lineCountBound(all));

    // The node placed last at each level: the previous node and its ancestors.
    std::vector<NodeId> lastAt;
    std::size_t previousLevel = 0;
    std::string error;
    const char* const begin = all.data();
    const char* const end = begin + all.size();
    const char* p = begin;
    while (p != end) {
        const char* indentEnd = p;
        while (indentEnd != end && (*indentEnd == '\t' || *indentEnd == ' '))
            ++indentEnd;
        const char* lineEnd = findLineEnd(indentEnd, end, true);
        const std::size_t level = static_cast<std::size_t>(indentEnd - p);
        std::size_t nodeLevel = level;
        if (lastAt.empty()) {
            nodeLevel = 0; // the first line is a top-level node, whatever its indentation
        } else if (level > previousLevel + 1) {
            error = "Invalid level (" + std::to_string(level) + ") for item \"" +
                    std::string(indentEnd, lineEnd) + "\"";
            break;
        }
        try {
            const NodeId id = tree.appendChildSpan(nodeLevel == 0 ? kNoNode : lastAt[nodeLevel - 1],
                                                   static_cast<std::size_t>(indentEnd - begin),
                                                   static_cast<std::size_t>(lineEnd - indentEnd));
            if (nodeLevel == lastAt.size())
                lastAt.push_back(id);
            else
                lastAt[nodeLevel] = id;
        } catch (const std::length_error& e) {
            // More items or longer item texts than a tree holds: only a huge file gets here.
            error = "Menu tree too large (" + std::string(e.what()) + ")";
            break;
        }
        previousLevel = nodeLevel;

        p = lineEnd;
        if (p == end || *p == '\0')
            break;
        if (*p == '\r')
            ++p;
        if (p != end && *p == '\n')
            ++p;
    }
    tree.endReset();
    if (!error.empty())
        throw Error(error);
}

} // namespace tarvinex
