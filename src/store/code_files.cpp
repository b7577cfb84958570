#include "store/code_files.h"

#include "codegen/generator.h"
#include "io/text_file.h"
#include "model/lines.h"
#include "model/text_encoding.h"

namespace tarvinex {

void FileCodeSink::write(std::string_view bytes) {
    m_file.write(bytes);
}

void writeMenuItemsFile(const MenuTree& tree, int language, const std::string& path) {
    SafeFileWriter file(path);
    FileCodeSink sink(file);
    menuItemsFileInto(sink, tree, language);
    file.commit();
}

void writeGeneratedCode(const GeneratedCode& code, const std::string& path) {
    writeFileSafely(path, code.toFileBytes());
}

void writeGeneratedCode(const GeneratorOptions& options, const MenuTree& tree, GenerationMode mode,
                        int language, const std::string& path) {
    SafeFileWriter file(path);
    FileCodeSink sink(file);
    generateInto(sink, options, tree, mode, language);
    file.commit();
}

void generateFromTreeFile(TreeTextGenerator& generator, const std::string& treePath,
                          std::size_t pieceSize) {
    // The file's text as readTreeFile takes it: Windows-1252 where the file is not UTF-8.
    Utf8FromFilePieces text(
        [&](std::string_view bytes, bool last) { return generator.items(bytes, last); });
    readFileInPieces(
        treePath,
        [&](std::string_view bytes, bool last, ReadAhead& ahead) {
            return text(bytes, last, ahead);
        },
        pieceSize);
    generator.finish();
}

std::string readFragmentFile(const std::string& path) {
    // A file written on Windows in its single-byte code page reads as Windows-1252, so that no
    // character is lost on the next save (which writes UTF-8).
    return normalizeLineBreaks(utf8FromFileText(readWholeFile(path)));
}

void writeFragmentFile(std::string_view text, const std::string& path) {
    writeFileSafely(path, text);
}

} // namespace tarvinex
