#include "store/tree_file.h"

#include "io/error.h"
#include "io/large_buffer.h"
#include "io/text_file.h"
#include "model/lines.h"
#include "model/menu_tree.h"
#include "model/text_encoding.h"
#include "model/tree_lines.h"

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
    // A file that is ASCII, as most are, or UTF-8 stays where it was read: the tree's texts point
    // into it. Telling ASCII comes with counting the lines; converting keeps the line ends.
    const LineSurvey survey = surveyLines(bytes);
    if (!survey.ascii && !isValidUtf8(bytes))
        bytes = windows1252ToUtf8(bytes);
    tree.beginReset(std::move(bytes));
    const std::string_view all = tree.bulkText();
    tree.reserveNodes(survey.lineBound);

    // The node placed last at each level: the previous node and its ancestors.
    std::vector<NodeId> lastAt;
    TreeLineScanner lines;
    try {
        lines.scan(all, true, [&](std::size_t level, std::string_view text) {
            NodeId id;
            try {
                id = tree.appendChildSpan(level == 0 ? kNoNode : lastAt[level - 1],
                                          static_cast<std::size_t>(text.data() - all.data()),
                                          text.size());
            } catch (const std::length_error& e) {
                // More items or longer item texts than a tree holds: only a huge file gets here.
                throw Error("Menu tree too large (" + std::string(e.what()) + ")");
            }
            if (level == lastAt.size())
                lastAt.push_back(id);
            else
                lastAt[level] = id;
        });
    } catch (...) {
        // The lines before the fault stay, as one reset.
        tree.endReset();
        throw;
    }
    tree.endReset();
}

} // namespace tarvinex
