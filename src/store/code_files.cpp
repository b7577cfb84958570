#include "store/code_files.h"

#include "codegen/generator.h"
#include "io/text_file.h"
#include "model/lines.h"

namespace tarvinex {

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
