// Generation straight from a tree file, read in pieces, against loading the tree and generating
// from it: the same bytes, or the same error, for every output and every way the file's lines
// can fall across the pieces.
#include "codegen/generator.h"
#include "io/error.h"
#include "model/menu_tree.h"
#include "model/options.h"
#include "store/code_files.h"
#include "store/tree_file.h"
#include "support/temp_dir.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace tarvinex {
namespace {

using namespace std::string_literals;
using test::TempDir;
using test::writeBytes;

struct Collect : CodeSink {
    std::string bytes;
    void write(std::string_view piece) override { bytes += piece; }
};

enum class Output { FullPage, PageWithPlainLinks, ItemsOnly, MenuFile };

constexpr Output kOutputs[] = {Output::FullPage, Output::PageWithPlainLinks, Output::ItemsOnly,
                               Output::MenuFile};

struct Result {
    std::string bytes;
    std::string error;
};

GeneratorOptions pageOptions(Output output) {
    GeneratorOptions o;
    o.setOn(Opt::IncludeBasicHTML, true);
    o.setText(Opt::PreAppletLines, "<html>\r\n<body>");
    o.setText(Opt::PostAppletLines, "</body>\r\n</html>");
    o.setOn(Opt::IncludeMenuScript, true);
    o.setOn(Opt::IncludePlainLinks, output == Output::PageWithPlainLinks);
    return o;
}

GenerationMode modeOf(Output output) {
    return output == Output::ItemsOnly ? GenerationMode::MenuItemsOnly : GenerationMode::FullPage;
}

// Loads the tree, then generates from it; on a reading error, the error alone.
Result throughTheTree(const std::string& text, Output output, int language) {
    const GeneratorOptions o = pageOptions(output);
    MenuTree tree;
    Result r;
    try {
        readTreeText(tree, text);
    } catch (const Error& e) {
        r.error = e.what();
        return r;
    }
    Collect sink;
    if (output == Output::MenuFile)
        menuItemsFileInto(sink, tree, language);
    else
        generateInto(sink, o, tree, modeOf(output), language);
    r.bytes = sink.bytes;
    return r;
}

Result fromTheFile(const std::string& path, std::size_t pieceSize, Output output, int language) {
    const GeneratorOptions o = pageOptions(output);
    Collect sink;
    Result r;
    try {
        if (output == Output::MenuFile) {
            TreeTextGenerator generator(sink, language, 0);
            generateFromTreeFile(generator, path, pieceSize);
        } else {
            TreeTextGenerator generator(sink, o, modeOf(output), language, 0);
            generateFromTreeFile(generator, path, pieceSize);
        }
    } catch (const Error& e) {
        r.error = e.what();
        return r;
    }
    r.bytes = sink.bytes;
    return r;
}

struct TextCase {
    const char* name;
    std::string text;

    friend void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }
};

class TreeTextGenerationTest : public testing::TestWithParam<TextCase> {};

TEST_P(TreeTextGenerationTest, SameBytesAsThroughTheTree) {
    TempDir dir;
    const std::string path = dir.file("tree.txt");
    writeBytes(path, GetParam().text);
    for (const Output output : kOutputs) {
        for (const int language : {1, 2}) {
            const Result expected = throughTheTree(GetParam().text, output, language);
            // Pieces of one byte upwards put every line end, CR LF pair and tab at a seam.
            for (const std::size_t piece : {1, 2, 3, 5, 16, 4096}) {
                SCOPED_TRACE("output " + std::to_string(static_cast<int>(output)) + ", language " +
                             std::to_string(language) + ", piece " + std::to_string(piece));
                const Result got = fromTheFile(path, piece, output, language);
                EXPECT_EQ(got.error, expected.error);
                EXPECT_EQ(got.bytes, expected.bytes);
            }
        }
    }
}

// Eighteen levels down, the last line either one level back or two too deep.
std::string deepText(bool tooDeep) {
    std::string text;
    for (std::size_t level = 0; level < 18; ++level)
        text += std::string(level, '\t') + "Item[Punkt],p.htm\r\n";
    return text + std::string(tooDeep ? 19 : 16, '\t') + "Last[Letzter]";
}

// A large site's menu: both labels of 20 to 60 characters, links with query strings, targets,
// pictures on the top level, separators, down to level 12 and back.
std::string richText() {
    std::string text;
    std::size_t level = 0;
    for (std::size_t i = 0; i < 40; ++i) {
        if (i > 0)
            level = i < 13 || i % 3 != 0 ? std::min<std::size_t>(level + 1, 12) : level / 4;
        const std::size_t width = 20 + (i * 11) % 41;
        text += std::string(level, '\t');
        if (level > 0 && i % 9 == 4) {
            text += "-[-]\r\n";
            continue;
        }
        text += std::string(width, 'E') + " & more[" + std::string(80 - width, 'D') +
                "],support/list.php?id=" + std::to_string(i * 977) + "&lang=de&sort=name";
        if (i % 4 != 0 || level == 0)
            text += i % 4 != 0 ? ",_blank" : ",";
        if (level == 0)
            text += ",images/bar/item" + std::to_string(i) + ".gif";
        text += "\r\n";
    }
    return text;
}

// Brackets in every order a hand-written file may hold them, at places around the blocks of 16
// and 32 bytes the lines are looked at in.
std::string bracketsText() {
    const std::string shapes[] = {
        "A[B],x.htm",       "]A[B],x.htm",     "A]B[C],x.htm", "A[B[C]D],x.htm",   "A[B]C]D,x.htm",
        "NoBrackets,x.htm", "[OnlyTwo],x.htm", "Open[",        "Close]only,x.htm", "[]",
        "A[,x.htm"};
    std::string text;
    for (std::size_t pad = 0; pad < 40; ++pad) {
        for (const std::string& shape : shapes)
            text += std::string(pad % 2, '\t') + std::string(pad, 'p') + shape + "\r\n";
    }
    return text;
}

const std::string kLongLine = std::string(5000, 'L') + "[" + std::string(3000, 'S') + "],x.htm";

// A file of the Windows program: é, ü, –, “, ”, € in Windows-1252.
const std::string kWindows1252 = "Caf\xe9[Kaffee],caf\xe9.htm\r\n"
                                 "\tM\xfcller \x96 Team[\x93Wir\x94],\x80.htm\r\n";

INSTANTIATE_TEST_SUITE_P(
    Texts, TreeTextGenerationTest,
    testing::Values(TextCase{"WorkedExample", "Products[Produkte],products.html,_self\r\n"
                                              "\tSoftware[Software],soft.html\r\n"
                                              "\t-[-]\r\n"
                                              "\t\tTools[Werkzeuge],javascript:go('t'),_top\r\n"
                                              "Contact[Kontakt],mailto:me@example.com\r\n"},
                    TextCase{"MixedLineEnds", "A[a]\n\tB[b]\rC[c]\r\n\tD\n\rE"},
                    TextCase{"CrAtTheVeryEnd", "A\r\n\tB\r"},
                    TextCase{"FirstLineIndented", "\t\t\tA[a]\r\n\tB[b]\r\n"},
                    TextCase{"SpacesAndBlankLines", "A\n B\n\t C\n\n\t\n"},
                    TextCase{"NulEndsTheFile", "A\r\n\tB\0\t\t\t\tC\r\nD"s},
                    TextCase{"LongLine",
                             "A[a]\r\n\t" + kLongLine + "\r\n\t\t" + kLongLine + "\r\nB"},
                    TextCase{"InvalidLevel", "A\r\n\tB\r\n\t\t\t\tC [deep]\r\nD\r\n"},
                    TextCase{"InvalidLevelAfterLongLine", kLongLine + "\r\n\t\tX"},
                    TextCase{"DeepIndentation", deepText(false)}, TextCase{"RichLines", richText()},
                    TextCase{"BracketsInEveryOrder", bracketsText()},
                    TextCase{"PlainLinksOfEveryKind",
                             "-[-]\r\nFish & <Chips> \"x\"[Fisch],a.htm?x=1&y=2,_top\r\n"
                             "\t-[-]\r\n\t\tUnder[Unter],u.htm\r\n\tNo link[Kein Link]\r\n"
                             "\t\tScript[Skript],javascript:go('a', 1)\r\n"
                             "\t\t\t[Bild],pic.gif\r\n[Logo],index.htm,_top,logo.gif\r\n"},
                    TextCase{"DeepInvalidLevel", deepText(true)}, TextCase{"Empty", ""},
                    TextCase{"Windows1252", kWindows1252},
                    TextCase{"Utf8", "Caf\xc3\xa9[Kaffee],caf\xc3\xa9.htm\r\n"
                                     "\tM\xc3\xbcller \xe2\x80\x93 Team[\xe2\x80\x9cWir"
                                     "\xe2\x80\x9d],\xe2\x82\xac.htm\r\n"},
                    // UTF-8 up to a byte past the first 4096, which makes it Windows-1252.
                    TextCase{"Utf8ThenWindows1252", "Caf\xc3\xa9[\xe2\x82\xac],x.htm\r\n\t" +
                                                        kLongLine + "\r\n\tM\xfcller\r\n"},
                    TextCase{"Windows1252InvalidLevel", "A\r\n\t\t\tM\xfcller [\x80]\r\nB"},
                    TextCase{"Windows1252AfterNul", "A\xc3\xa9[\xc3\xbc]\r\n\tB\0\xe9"s},
                    TextCase{"Windows1252LongLine",
                             "A\r\n\t" + kLongLine + "\x93\x94" + kLongLine + "\r\nB\x80"}),
    [](const testing::TestParamInfo<TextCase>& info) { return std::string(info.param.name); });

// A plain links list larger than what is kept in memory while the items stream past: the rest
// waits in a temporary file and comes back in order.
TEST(TreeTextGenerationTest, LargePlainLinksList) {
    std::string text;
    for (int i = 0; i < 40000; ++i)
        text += std::string(static_cast<std::size_t>(i % 4), '\t') + "Item " + std::to_string(i) +
                " & more[Punkt],page" + std::to_string(i) + ".htm,_self\r\n";
    TempDir dir;
    const std::string path = dir.file("tree.txt");
    writeBytes(path, text);
    const Result expected = throughTheTree(text, Output::PageWithPlainLinks, 1);
    ASSERT_EQ(expected.error, "");
    ASSERT_GT(expected.bytes.size(), std::size_t{3} << 20);
    for (const std::size_t piece : {std::size_t{4096}, std::size_t{1} << 20}) {
        const Result got = fromTheFile(path, piece, Output::PageWithPlainLinks, 1);
        EXPECT_EQ(got.error, "");
        EXPECT_TRUE(got.bytes == expected.bytes) << "piece " << piece;
    }
}

} // namespace
} // namespace tarvinex
