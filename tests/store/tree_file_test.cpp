/*
 * Checks the plain-text tree format by writing trees with writeTreeFile and reading them back with
 * readTreeFile or readTreeText. Each node is one line whose leading tabs or spaces give its level;
 * lines are written with tabs and CR LF, read with LF, CR or CR LF, and reading stops at a NUL.
 * The dump helper turns a tree into "level:text" strings in preorder, so trees compare as plain
 * vectors. The last tests cover a line indented too deep and a text that starts with a space.
 */
#include "io/error.h"
#include "model/menu_tree.h"
#include "model/text_encoding.h"
#include "store/tree_file.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tarvinex {
namespace {

using namespace std::string_literals;
using test::readBytes;
using test::TempDir;
using test::writeBytes;

// Lists nodes in preorder as level, colon and text; a top-level node has level 0, so a child of it
// reads "1:Tools[Werkzeuge],tools.htm,_self".
std::vector<std::string> dump(const MenuTree& tree) {
    std::vector<std::string> out;
    tree.forEachPreorder([&](NodeId id, int level) {
        out.push_back(std::to_string(level) + ":" + std::string(tree.text(id)));
    });
    return out;
}

// Each child sits one tab deeper than its parent, and every line, the last one too, ends in CR LF;
// node texts are written unchanged, brackets and commas included.
TEST(TreeFileTest, WritesTheExampleByteForByte) {
    MenuTree tree;
    tree.appendChild(kNoNode, "Home[Start],index.htm,_top,home.gif");
    const NodeId products = tree.appendChild(kNoNode, "Products[Produkte],products.htm");
    tree.appendChild(products, "Tools[Werkzeuge],tools.htm,_self");
    tree.appendChild(products, "-[-]");
    tree.appendChild(products, "Parts[Teile],parts.htm");
    const std::string expected = "Home[Start],index.htm,_top,home.gif\r\n"
                                 "Products[Produkte],products.htm\r\n"
                                 "\tTools[Werkzeuge],tools.htm,_self\r\n"
                                 "\t-[-]\r\n"
                                 "\tParts[Teile],parts.htm\r\n";
    TempDir dir;
    writeTreeFile(tree, dir.file("menu.txt"));
    EXPECT_EQ(readBytes(dir.file("menu.txt")), expected);

    MenuTree back;
    readTreeFile(back, dir.file("menu.txt"));
    EXPECT_EQ(dump(back), dump(tree));
}

// The tree holds "old" before the read and nothing after it, so reading replaces the tree's nodes
// rather than adding to them.
TEST(TreeFileTest, EmptyTreeIsAnEmptyFile) {
    TempDir dir;
    MenuTree tree;
    writeTreeFile(tree, dir.file("empty.txt"));
    EXPECT_EQ(readBytes(dir.file("empty.txt")), "");
    tree.appendChild(kNoNode, "old");
    readTreeFile(tree, dir.file("empty.txt"));
    EXPECT_TRUE(tree.empty());
}

// A tab inside a text, a trailing space and non-ASCII letters all come back, since only the
// indentation at the start of a line is read as levels.
TEST(TreeFileTest, UnicodeAndOddBytesRoundTrip) {
    MenuTree tree;
    const NodeId a = tree.appendChild(kNoNode, "Über[Über uns],ü.htm ");
    tree.appendChild(a, "x\ty[z]");
    TempDir dir;
    writeTreeFile(tree, dir.file("t.txt"));
    MenuTree back;
    readTreeFile(back, dir.file("t.txt"));
    EXPECT_EQ(dump(back), dump(tree));
}

struct ReadCase {
    const char* name;
    std::string bytes;
    std::vector<std::string> nodes;

    friend void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }
};

class TreeReadTest : public testing::TestWithParam<ReadCase> {};

// Twenty levels down, tabs and spaces mixed past sixteen of them, then back to the top.
std::string deepText() {
    std::string text;
    for (int level = 0; level <= 20; ++level)
        text += std::string(static_cast<std::size_t>(level), level % 2 ? ' ' : '\t') + "L" +
                std::to_string(level) + "\n";
    // Seventeen tabs and two spaces make nineteen indentation characters, one level up from L20,
    // which matches "19:x" in deepNodes; "Top" has no line end.
    return text + std::string(17, '\t') + "  x\nTop";
}

std::vector<std::string> deepNodes() {
    std::vector<std::string> nodes;
    for (int level = 0; level <= 20; ++level)
        nodes.push_back(std::to_string(level) + ":L" + std::to_string(level));
    nodes.push_back("19:x");
    nodes.push_back("0:Top");
    return nodes;
}

TEST_P(TreeReadTest, BuildsTheTree) {
    MenuTree tree;
    readTreeText(tree, GetParam().bytes);
    EXPECT_EQ(dump(tree), GetParam().nodes);
}

// A CR right after an LF starts a second line, so LF CR yields an empty top-level node. Each tab
// or space counts as one level, so " \t\tD" is level 3. A NUL ends the text, dropping "C" and "D".
// A first line is level 0 whatever its indent.
INSTANTIATE_TEST_SUITE_P(
    Formats, TreeReadTest,
    testing::Values(ReadCase{"LfOnly", "A\n\tB\nC\n", {"0:A", "1:B", "0:C"}},
                    ReadCase{"CrOnly", "A\r\tB\rC", {"0:A", "1:B", "0:C"}},
                    ReadCase{"LastLineWithoutEnd", "A\r\n\tB", {"0:A", "1:B"}},
                    ReadCase{"LfCrLeavesEmptyLine", "A\n\rB\n", {"0:A", "0:", "0:B"}},
                    ReadCase{"NulEndsText", std::string("A\r\nB\0C\r\nD", 9), {"0:A", "0:B"}},
                    ReadCase{"SpacesAndTabsMix",
                             "A\n B\n\t C\n \t\tD\n \tE\n",
                             {"0:A", "1:B", "2:C", "3:D", "2:E"}},
                    ReadCase{"TrailingSpacesKept", "A  \n", {"0:A  "}},
                    ReadCase{"FirstLineIndentedIsTopLevel", "\t\tA\n\tB\n", {"0:A", "1:B"}},
                    ReadCase{"EmptyLineIsTopLevelNode", "A\n\nB\n", {"0:A", "0:", "0:B"}},
                    ReadCase{"TabsOnlyLine", "A\n\tB\n\t\n", {"0:A", "1:B", "1:"}},
                    ReadCase{"BackSeveralLevels",
                             "A\n\tB\n\t\tC\n\t\t\tD\n\tE\nF\n",
                             {"0:A", "1:B", "2:C", "3:D", "1:E", "0:F"}},
                    ReadCase{"DeepIndentation", deepText(), deepNodes()},
                    ReadCase{"ZeroBytes", "", {}}),
    [](const testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

struct EncodingCase {
    const char* name;
    std::string file;
    std::vector<std::string> nodes; // in UTF-8

    friend void PrintTo(const EncodingCase& c, std::ostream* os) { *os << c.name; }
};

class TreeFileEncodingTest : public testing::TestWithParam<EncodingCase> {};

// A file is UTF-8 or, when it is not valid UTF-8 as a whole, Windows-1252 (as the Windows
// program wrote it); either way the texts are UTF-8, and so is the file saved from them.
TEST_P(TreeFileEncodingTest, ReadsIntoUtf8AndSavesUtf8) {
    const EncodingCase& c = GetParam();
    TempDir dir;
    writeBytes(dir.file("menu.txt"), c.file);
    MenuTree tree;
    readTreeFile(tree, dir.file("menu.txt"));
    EXPECT_EQ(dump(tree), c.nodes);
    // The texts lie in the buffer read, in UTF-8, line for line.
    EXPECT_TRUE(isValidUtf8(tree.bulkText()));

    writeTreeFile(tree, dir.file("saved.txt"));
    std::string expected;
    tree.forEachPreorder([&](NodeId id, int level) {
        expected += std::string(static_cast<std::size_t>(level), '\t') +
                    std::string(tree.text(id)) + "\r\n";
    });
    const std::string saved = readBytes(dir.file("saved.txt"));
    EXPECT_EQ(saved, expected);
    EXPECT_TRUE(isValidUtf8(saved));
    // Only these UTF-8 cases without a NUL already use tabs and CR LF throughout, so only they can
    // equal the saved bytes; a NUL keeps the bytes after it out of the tree.
    if (isValidUtf8(c.file) && c.file.find('\0') == std::string::npos) {
        EXPECT_EQ(saved, c.file) << "UTF-8 comes back byte for byte";
        EXPECT_EQ(tree.bulkText(), c.file) << "and is loaded where it was read";
    }
}

// In Utf8ThenWindows1252 one later byte makes the whole file Windows-1252, so the earlier two-byte
// sequence is read as two characters, each converted on its own; a byte past a NUL still decides
// the encoding.
INSTANTIATE_TEST_SUITE_P(
    Encodings, TreeFileEncodingTest,
    testing::Values(
        EncodingCase{"Windows1252",
                     "Caf\xe9[Kaffee],caf\xe9.htm\r\n"
                     "\tM\xfcller \x96 Team[\x93Wir\x94],\x80.htm\r\n",
                     {"0:Caf\xc3\xa9[Kaffee],caf\xc3\xa9.htm",
                      "1:M\xc3\xbcller \xe2\x80\x93 Team[\xe2\x80\x9cWir\xe2\x80\x9d],"
                      "\xe2\x82\xac.htm"}},
        EncodingCase{"Utf8",
                     "Caf\xc3\xa9[Kaffee],caf\xc3\xa9.htm\r\n"
                     "\tM\xc3\xbcller \xe2\x80\x93 Team[\xe2\x80\x9cWir\xe2\x80\x9d],"
                     "\xe2\x82\xac.htm\r\n",
                     {"0:Caf\xc3\xa9[Kaffee],caf\xc3\xa9.htm",
                      "1:M\xc3\xbcller \xe2\x80\x93 Team[\xe2\x80\x9cWir\xe2\x80\x9d],"
                      "\xe2\x82\xac.htm"}},
        // The first characters would do as UTF-8; a later byte makes the whole file Windows-1252.
        EncodingCase{"Utf8ThenWindows1252",
                     "Caf\xc3\xa9\r\n\tM\xfcller\r\n",
                     {"0:Caf\xc3\x83\xc2\xa9", "1:M\xc3\xbcller"}},
        // Bytes after a NUL are no lines, but they are part of the file.
        EncodingCase{
            "Windows1252AfterNul", "Caf\xc3\xa9\r\n\0\xe9"s, {"0:Caf\xc3\x83\xc2\xa9", "0:"}},
        EncodingCase{"AsciiWithNul", "A\r\n\tB\0\xc3\xa9"s, {"0:A", "1:B"}}),
    [](const testing::TestParamInfo<EncodingCase>& info) { return std::string(info.param.name); });

// A line's level is its count of leading tabs, but the first line counts as 0 despite two tabs.
// The next line's three tabs are more than one deeper, so reading throws with the raw count 3 and
// the text after the indentation.
TEST(TreeFileTest, TooDeepLineStopsWithLevelMessage) {
    MenuTree tree;
    try {
        readTreeText(tree, "\t\tA\r\n\t\t\tB x\r\nC\r\n");
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "Invalid level (3) for item \"B x\"");
    }
    // Nodes read before the bad line stay in the tree, and "C" is never read.
    EXPECT_EQ(dump(tree), (std::vector<std::string>{"0:A"}));
}

// The text " B" is written at level 0 with its space first, so reading counts that space as one
// level and strips it, which gives "B" under A.
TEST(TreeFileTest, LeadingSpaceInTextCountsAsIndentation) {
    MenuTree tree;
    const NodeId a = tree.appendChild(kNoNode, "A");
    tree.appendChild(kNoNode, " B");
    MenuTree back;
    readTreeText(back, treeFileBytes(tree));
    EXPECT_EQ(dump(back), (std::vector<std::string>{"0:A", "1:B"}));

    tree.appendChild(a, " C"); // written as tab + space: two levels below A
    // The line for " C" comes right after A at level 0, and a line two levels deeper than the
    // previous one is rejected.
    EXPECT_THROW(readTreeText(back, treeFileBytes(tree)), Error);
}

} // namespace
} // namespace tarvinex
