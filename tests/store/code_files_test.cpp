/*
 * Checks the store layer's code-file functions. Each writer must replace whatever file was at the
 * path rather than write over its start. readFragmentFile must turn every kind of line break into
 * CR LF, convert single-byte text to UTF-8 and leave text that is already UTF-8 as it is.
 */
#include "model/menu_tree.h"
#include "model/options.h"
#include "store/code_files.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace tarvinex {
namespace {

using test::readBytes;
using test::TempDir;
using test::writeBytes;

TEST(CodeFilesTest, WritesReplaceTheFile) {
    TempDir dir;
    const std::string path = dir.file("menu.txt");
    // The old content is longer than every later write, so any tail left over from it would show
    // in the compared bytes.
    writeBytes(path, "old content that is longer");
    MenuTree tree;
    tree.appendChild(kNoNode, "A[B]");
    writeMenuItemsFile(tree, 2, path);
    EXPECT_EQ(readBytes(path), "{B}\r\n");

    GeneratedCode code;
    code.appendLine("one");
    // An empty line still gets its own CR LF, so two appended lines end in two breaks.
    code.appendLine("");
    writeGeneratedCode(code, path);
    EXPECT_EQ(readBytes(path), "one\r\n\r\n");

    GeneratorOptions options; // generated straight into the file
    writeGeneratedCode(options, tree, GenerationMode::FullPage, 1, path);
    // The overload that writes straight into the file must give exactly the bytes that generate()
    // followed by toFileBytes() gives for the same arguments.
    EXPECT_EQ(readBytes(path), generate(options, tree, GenerationMode::FullPage, 1).toFileBytes());
}

struct FragmentCase {
    const char* name;
    const char* bytes;
    const char* text;

    // Lets gtest name the case in its output instead of printing the raw bytes of the fields.
    friend void PrintTo(const FragmentCase& c, std::ostream* os) { *os << c.name; }
};

class FragmentReadTest : public testing::TestWithParam<FragmentCase> {};

TEST_P(FragmentReadTest, LineEndsBecomeCrLf) {
    TempDir dir;
    const std::string path = dir.file("f.txt");
    writeBytes(path, GetParam().bytes);
    EXPECT_EQ(readFragmentFile(path), GetParam().text);
}

// LfCr shows that an LF followed by a CR counts as two breaks. Only CR then LF is taken as one
// pair.
INSTANTIATE_TEST_SUITE_P(
    LineEnds, FragmentReadTest,
    testing::Values(FragmentCase{"CrLf", "a\r\nb\r\n", "a\r\nb\r\n"},
                    FragmentCase{"LfOnly", "a\nb\n", "a\r\nb\r\n"},
                    FragmentCase{"CrOnly", "a\rb", "a\r\nb"},
                    FragmentCase{"LfCr", "a\n\rb", "a\r\n\r\nb"},
                    FragmentCase{"NoFinalBreak", "<p>\nlast", "<p>\r\nlast"},
                    FragmentCase{"Empty", "", ""},
                    // Written on Windows in its single-byte code page.
                    FragmentCase{"Windows1252", "caf\xe9 \x80 \x93x\x94\n",
                                 "caf\xc3\xa9 \xe2\x82\xac "
                                 "\xe2\x80\x9cx\xe2\x80\x9d\r\n"},
                    FragmentCase{"Utf8StaysAsItIs", "caf\xc3\xa9", "caf\xc3\xa9"}),
    [](const testing::TestParamInfo<FragmentCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace tarvinex
