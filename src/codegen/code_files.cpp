/*
 * Moves generated text to and from files: menu items joined into one run, code written with its CR
 * LF lines, and fragments read back with normalized line breaks. Every write goes through
 * writeFileSafely.
 */
#include "codegen/code_files.h"

#include "codegen/generator.h"
#include "model/menu_tree.h"
#include "store/text_file.h"

namespace tarvinex {

std::string menuItemsFileBytes(const MenuTree& tree, int language) {
    GeneratedCode items;
    items.reserve(tree.bulkText().size() + tree.size() * 8, tree.size());
    appendMenuItemLines(items, tree, language);
    // The items are joined with nothing between them, so the file's only CR LF is the one added at
    // the end.
    std::string bytes = items.joined();
    bytes += "\r\n";
    return bytes;
}

void writeMenuItemsFile(const MenuTree& tree, int language, const std::string& path) {
    writeFileSafely(path, menuItemsFileBytes(tree, language));
}

void writeGeneratedCode(const GeneratedCode& code, const std::string& path) {
    writeFileSafely(path, code.toFileBytes());
}

std::string readFragmentFile(const std::string& path) {
    return normalizeLineBreaks(readWholeFile(path));
}

void writeFragmentFile(std::string_view text, const std::string& path) {
    writeFileSafely(path, text);
}

} // namespace tarvinex
