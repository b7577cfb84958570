/*
 * Tests readNavigationList, which turns a navigation list in an HTML page into menu tree text for
 * one language. Each case gives a page, either a fixture from the nav data folder or inline
 * markup. It also gives a request of language and optional element id, the expected tree text and
 * how many warnings must come with it. The tree is compared whole through treeText. A second test
 * checks the exact messages for pages with no list, an id that is not there, an id without a list,
 * and nesting too deep to read.
 */
#include "import/nav_import.h"
#include "io/error.h"
#include "store/tree_file.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace tarvinex {
namespace {

// TARVINEX_IMPORT_TEST_DATA is a macro naming the test data root; navigation fixtures lie in its
// nav folder.
std::string fixture(const std::string& name) {
    return test::readBytes(std::string(TARVINEX_IMPORT_TEST_DATA) + "/nav/" + name);
}

// Loads the imported copy into a fresh tree and writes it in the tree file format. Cases can then
// compare one text: a tab per level, the label, the second language's label in brackets, then link
// and target after commas, each line ending in CR LF.
std::string treeText(const TreeCopy& copy) {
    MenuTree tree;
    tree.assign(copy);
    return treeFileBytes(tree);
}

struct NavCase {
    const char* name;
    const char* page; // a file in data/nav, or the page itself when it starts with "<"
    NavImportRequest request;
    const char* tree;
    std::size_t warnings;
};

// Prints only the description, so a failing case shows by its name rather than by the struct's
// bytes.
void PrintTo(const NavCase& c, std::ostream* os) {
    *os << c.name;
}

class NavImport : public testing::TestWithParam<NavCase> {};

TEST_P(NavImport, ListBecomesTheMenu) {
    const NavCase& c = GetParam();
    const std::string bytes = c.page[0] == '<' ? std::string(c.page) : fixture(c.page);
    // The request's first field is the language the list's text fills: with 1 it goes before the
    // brackets, with 2 inside them, as the hand-written list shows.
    const ImportedNavigation nav = readNavigationList(bytes, c.request);
    EXPECT_EQ(treeText(nav.tree), c.tree);
    EXPECT_EQ(nav.warnings.size(), c.warnings);
}

// Characters that would break the tree format come back changed. Brackets, curly brackets, a comma
// in a label and a leading bar are swapped for look-alike characters. Commas, curly brackets and
// quotes in an address are percent-escaped, and quotes in a label become entities.
const NavCase kCases[] = {
    {"documentation table of contents, no nav element",
     "sphinx_toc.htm",
     {1, {}},
     "Introduction[],intro.html\r\n"
     "\tWhy this project?[],intro.html#why\r\n"
     "\tHow it works[],intro.html#how\r\n"
     "API & reference[],api.html\r\n",
     0},
    {"site generator navigation: nested nav blocks, sections without links",
     "mkdocs_nav.htm",
     {1, {}},
     "Home[],.\r\n"
     "User guide[]\r\n"
     "\tInstalling[],guide/install/\r\n"
     "\tUsage[],guide/usage/\r\n",
     0},
    {"site system menu: targets, a comma in an address, brackets in a label, an image link",
     "cms_menu.htm",
     {1, {}},
     "Home[],https://example.org/\r\n"
     "About us[],/about/\r\n"
     "\tOur team[],https://example.org/team?a=1%2C2,_blank\r\n"
     "\tHistory \xE2\x81\x85" // U+2045, U+2046: square brackets with quills
     "1990\xE2\x80\x93"
     "2020\xE2\x81\x86[],/about/history/,_self\r\n"
     "Cart[],#\r\n",
     1},
    {"hand-written ordered list: text items, separators, the second language",
     "hand_list.htm",
     {2, {}},
     "[Chapter One],a.htm\r\n"
     "\t[Part\xE2\x80\x9A one],a1.htm\r\n" // U+201A, a low comma
     "\t[Just text bold]\r\n"
     "-[-]\r\n"
     "-[-]\r\n"
     "[Bee],b.htm\r\n",
     1},
    {"target names of a toolchain's documentation: curly brackets, a leading bar",
     "<nav><ul><li><a href=\"t.htm\">{arm,thumb}v4t-none-eabi</a>"
     "<ul><li><a href=\"p.htm\">| pipe [1]</a></li></ul></li></ul></nav>",
     {1, {}},
     "\xE2\x9D\xB4"
     "arm\xE2\x80\x9Athumb\xE2\x9D\xB5"
     "v4t-none-eabi[],t.htm\r\n"
     "\t\xC7\x80 pipe \xE2\x81\x85"
     "1\xE2\x81\x86[],p.htm\r\n",
     2},
    {"what would end a link, an entry or the parameter value: commas, curly brackets, quotes",
     "<nav><ul><li><a href='q.htm?x={1,2}&amp;s=\"a\"' target='{t}'>Say \"hi\"</a></li></ul></nav>",
     {1, {}},
     "Say &quot;hi&quot;[],q.htm?x=%7B1%2C2%7D&s=%22a%22\r\n",
     1},
    {"a list picked by its id", "hand_list.htm", {1, "footer"}, "Legal[],legal.htm\r\n", 0},
    {"a nav element of bare links",
     "<nav><a href=\"x.htm\">X</a> | <a href=\"y.htm\" target=\"_top\">Y</a></nav>"
     "<ul><li>Not this</li></ul>",
     {1, {}},
     "X[],x.htm\r\nY[],y.htm,_top\r\n",
     0},
};

// Without a name generator the tests are numbered; PrintTo gives the readable name in failure
// output.
INSTANTIATE_TEST_SUITE_P(RealShapes, NavImport, testing::ValuesIn(kCases));

TEST(NavImportTest, PagesWithoutSuchAListAreErrors) {
    struct Case {
        std::string page;
        std::string id;
        std::string message;
    };
    const Case cases[] = {
        {"<p>Nothing to see</p>", {}, "The page holds no navigation list"},
        {fixture("hand_list.htm"), "missing", "The page holds no element with the id \"missing\""},
        {fixture("hand_list.htm"), "side", "The element with the id \"side\" holds no list"},
        {[] {
             // 100000 levels of unclosed lists inside a nav, far over the 512-level limit the
             // message names, so reading must stop with the error.
             std::string deep = "<nav>";
             for (int i = 0; i < 100000; ++i)
                 deep += "<ul><li><a href=\"a.htm\">A</a>";
             return deep;
         }(),
         {},
         "The page nests its elements more than 512 deep (line 1), deeper than browsers build a "
         "page: it was not read"},
    };
    // Each page must throw an Error with exactly the given text. A page that returns normally is
    // reported, and the loop goes on to the next case either way.
    for (const Case& c : cases) {
        try {
            readNavigationList(c.page, {1, c.id});
            ADD_FAILURE() << "no error: " << c.message;
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

} // namespace
} // namespace tarvinex
