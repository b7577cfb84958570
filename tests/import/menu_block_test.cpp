/*
 * Checks three ways of finding the menu applet block in a page against each other. parsedMenuBlock
 * reads the page with an HTML parser and gives the block's place. scanMenuBlock makes one quick
 * pass that either answers or declines. findMenuBlock must give the parser's answer in every case.
 * Each case hides the block in text that is not markup, such as comments, scripts, styles,
 * attributes and templates, or surrounds it with markup the parser rebuilds, to show where the
 * pass hands over to the parser.
 */
#include "import/menu_block.h"

#include <gtest/gtest.h>

namespace tarvinex {
namespace {

// A block as generated: an applet whose menuItems parameter spans lines, then fallback list
// markup, so cases can cut it at the parameters by finding "\n<ul>".
const std::string kBlock = "<applet code=\"apPopupMenu\" width=\"300\">\n"
                           "        <param name=\"menuItems\"\tvalue=\"\n{Home,index.htm}\n\">\n"
                           "<ul>\n<li><a href=\"index.htm\">Home</a></li>\n<li><hr></li>\n</ul>\n"
                           "</applet>";
// When this script line follows the applet on the next line, after blanks only, the block takes it
// in as well. Two lines down, with content or with another file, it stays outside.
const std::string kScript = "<script src=\"apmenu.js\"></script>";

struct BlockCase {
    const char* name;
    std::string page;
    std::string block; // the text the block covers, the last of its kind; empty for none
    bool scanned;      // the one pass answers without the parser
    // Empty in most cases, where any menu applet is found. With a name only the applet of that
    // name counts, as the two_applets_to_the_parser and not_of_that_name cases show.
    const char* appletName = "";
};

class MenuBlockTest : public testing::TestWithParam<BlockCase> {};

// Both readings find the block the case names, and the pass answers where it should.
TEST_P(MenuBlockTest, FindsTheBlockAsTheParserDoes) {
    const BlockCase& c = GetParam();
    const std::optional<MenuBlockPlace> parsed = parsedMenuBlock(c.page, c.appletName);
    // The parser finds a block exactly when the case gives its text, so an empty text means no
    // block at all.
    ASSERT_EQ(parsed.has_value(), !c.block.empty());
    if (parsed) {
        EXPECT_EQ(c.page.substr(parsed->begin, parsed->end - parsed->begin), c.block);
        // rfind ties the place to the last copy of the text. In in_a_textarea the page holds the
        // block twice, and only the copy after the textarea may be taken.
        EXPECT_EQ(c.page.rfind(c.block), parsed->begin);
    }
    const std::optional<ScannedMenuBlock> scanned = scanMenuBlock(c.page, c.appletName);
    // Declining is no failure: it only leaves the page to the parser, and the case says where that
    // is expected.
    EXPECT_EQ(scanned.has_value(), c.scanned);
    if (scanned) {
        // When the pass answers, it must give the parser's optional place, including the answer
        // that there is no block.
        EXPECT_EQ(scanned->block, parsed);
    }
    // Whether or not the pass declined, the combined lookup must end at the parser's answer.
    EXPECT_EQ(findMenuBlock(c.page, c.appletName), parsed);
}

// Each case name becomes the test's name through the last argument, so names must be distinct and
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Pages, MenuBlockTest,
    testing::Values(
        BlockCase{"generated", "<body>\n" + kBlock + "\n" + kScript + "\n</body>",
                  kBlock + "\n" + kScript, true},
        BlockCase{"script_line_after_blanks", "<p>" + kBlock + "  \r\n\t" + kScript + "</p>",
                  kBlock + "  \r\n\t" + kScript, true},
        BlockCase{"script_line_two_lines_down", kBlock + "\n\n" + kScript, kBlock, true},
        BlockCase{"script_with_content", kBlock + "\n<script src=apmenu.js>x()</script>", kBlock,
                  true},
        BlockCase{"other_script", kBlock + "\n<script src=\"menu.js\"></script>", kBlock, true},
        BlockCase{"written_by_hand",
                  "<P><APPLET CODE=apPopupMenu.CLASS NAME='m'><PARAM NAME=x VALUE=\"a>b\">"
                  "</APPLET >\n<SCRIPT defer SRC='js/apmenu.js?v=2'></SCRIPT >",
                  "<APPLET CODE=apPopupMenu.CLASS NAME='m'><PARAM NAME=x VALUE=\"a>b\">"
                  "</APPLET >\n<SCRIPT defer SRC='js/apmenu.js?v=2'></SCRIPT >",
                  true},
        BlockCase{"menu_items_alone", "<applet code=Other><param name=MenuItems value=x></applet>",
                  "<applet code=Other><param name=MenuItems value=x></applet>", true},
        BlockCase{"no_menu_applet", "<applet code=Other><param name=x></applet>", "", true},
        BlockCase{"in_a_comment", "<!-- " + kBlock + " -->", "", true},
        BlockCase{"after_short_comments", "<!--><!---><!-- --!> -->" + kBlock, kBlock, true},
        BlockCase{"comment_ends_with_bang", "<!-- a --!-> b --!>" + kBlock, kBlock, true},
        BlockCase{"in_a_script_string", "<script>s = '" + kBlock + "';</script>", "", true},
        BlockCase{"after_a_script_end_look_alike", "<script>s = '</scripty>';</script >" + kBlock,
                  kBlock, true},
        BlockCase{"script_escapes_to_the_parser", "<script><!-- s = '" + kBlock + "' --></script>",
                  "", false},
        BlockCase{"in_a_style", "<style>" + kBlock + "</style>", "", true},
        BlockCase{"in_a_title", "<title>" + kBlock + "</TITLE>", "", true},
        BlockCase{"in_a_textarea", "<textarea>" + kBlock + "</textarea>" + kBlock, kBlock, true},
        BlockCase{"in_an_attribute", "<a title=\"" + kBlock + "\">x</a>", "", true},
        BlockCase{"in_a_bogus_comment", "<? " + kBlock + " ?>", "", true},
        BlockCase{"in_a_template", "<template>" + kBlock + "</template>", "", false},
        // The parser names an applet in SVG an applet too; the list leaves SVG, and the applet
        // with it, so the block ends with the parameters.
        BlockCase{"in_svg", "<svg>" + kBlock + "</svg>", kBlock.substr(0, kBlock.find("\n<ul>")),
                  false},
        BlockCase{"after_a_select", "<select><option>a</select>" + kBlock, kBlock, false},
        BlockCase{"in_a_table", "<table><tr>" + kBlock + "<td>x</table>", kBlock, true},
        // "</>" is dropped; the parser counts it into the next tag's text, the block does not.
        BlockCase{"after_a_nameless_end_tag", "<p>a</></>" + kBlock, kBlock, true},
        BlockCase{"after_a_nameless_end_tag_in_svg", "<svg></>" + kBlock + "</svg>",
                  kBlock.substr(0, kBlock.find("\n<ul>")), false},
        BlockCase{"two_applets_to_the_parser",
                  "<applet code=apPopupMenu name=a></applet><applet code=apPopupMenu name=b>"
                  "</applet>",
                  "<applet code=apPopupMenu name=b></applet>", false, "b"},
        BlockCase{"not_of_that_name", kBlock, "", true, "Other"},
        BlockCase{"missing_end_tag", "<applet code=apPopupMenu><param name=menuItems value=x>\n<p>",
                  "<applet code=apPopupMenu><param name=menuItems value=x>", false},
        BlockCase{"other_element_inside", "<applet code=apPopupMenu><p>x</p></applet>",
                  "<applet code=apPopupMenu><p>x</p></applet>", false},
        BlockCase{"code_with_a_reference", "<applet code=\"apPopup&#77;enu\"></applet>",
                  "<applet code=\"apPopup&#77;enu\"></applet>", false}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace tarvinex
