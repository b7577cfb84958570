/*
 * Tests the markup limit pass against the HTML parser wrapped by HtmlDocument. The first
 * parameterized suite checks that the depth measureMarkup counts, and where it stops, agree with
 * the depth of the parser's own tree on pages that use implied end tags, raw text, foreign content
 * and table rules. The second checks that pages past a limit make HtmlDocument throw an Error with
 * the exact message, and that pages within the limits are read. A last test checks the line the
 * message names.
 */
#include "import/html_document.h"
#include "import/markup_limits.h"
#include "io/error.h"

#include <gtest/gtest.h>
#include <string>

namespace tarvinex {
namespace {

// Reserves once, since some cases build pages of a megabyte.
std::string repeat(std::string_view piece, std::size_t times) {
    std::string out;
    out.reserve(piece.size() * times);
    for (std::size_t i = 0; i < times; ++i)
        out += piece;
    return out;
}

// True when forEachElement passes node itself to the callback; the callback returns false at its
// first call.
bool isAnElement(HtmlNode node) {
    bool element = false;
    forEachElement(node, [&](HtmlNode n) {
        element = n == node;
        return false;
    });
    return element;
}

// The most elements nested in the parser's tree, <html> counted as 1.
std::size_t treeDepth(HtmlNode node, std::size_t depth = 0) {
    // The document root counts 0, so <html> is 1. For "<p>one<p>two<p>three" each p closes the one
    // before, giving html 1, body 2, p 3.
    std::size_t most = depth;
    for (const HtmlNode child : children(node)) {
        if (isAnElement(child))
            most = std::max(most, treeDepth(child, depth + 1));
    }
    return most;
}

struct DepthCase {
    const char* name;
    const char* page;
    std::size_t depth; // <html>, <body> (or <head>) and what the page nests in them
};

// Lets failure messages show the case's name instead of its bytes.
void PrintTo(const DepthCase& c, std::ostream* os) {
    *os << c.name;
}

class MarkupDepth : public testing::TestWithParam<DepthCase> {};

// The pass counts the elements open at once as the parser builds the page: the same as the
// depth of the parser's tree for pages that move nothing around.
TEST_P(MarkupDepth, CountsWhatTheParserNests) {
    const DepthCase& c = GetParam();
    const MarkupReach reach = measureMarkup(c.page);
    EXPECT_EQ(reach.depth, c.depth);
    // The pass must read each of these pages to its end.
    EXPECT_EQ(reach.stoppedAt, std::string_view(c.page).size());
    const HtmlDocument document(c.page);
    EXPECT_EQ(treeDepth(document.root()), c.depth) << "the parser's own tree";
}

// "a table gets its body and row" counts html, body, table, an implied tbody, tr and td: 6.
// Without a doctype the p stays open around the table, so the same cells stand at 7.
const DepthCase kDepthCases[] = {
    {"nested blocks", "<div><div><div>x</div></div></div><div>y</div>", 5},
    {"a paragraph ends at the next", "<p>one<p>two<p>three", 3},
    {"a list item ends at the next, nested lists do not", "<ul><li>a<li>b<ul><li>c</ul></ul>", 6},
    {"definition terms and details end each other", "<dl><dt>a<dd>b<dt>c<dd>d</dl>", 4},
    {"a table gets its body and row", "<table><tr><td>x</table>", 6},
    {"bold is reopened in the next paragraph", "<p><b>bold<p>more", 4},
    {"a script's text is no markup", "<script><div><div><div></script>", 3},
    {"a text area's text is no markup", "<textarea><div><div></textarea>", 3},
    {"a comment is no markup", "<div><!-- <div><div><div> --></div>", 3},
    {"a select box drops blocks", "<select><div><div><option>a</select>", 4},
    {"SVG elements nest as written", "<svg><g><path/><g><circle/></g></g></svg>", 6},
    {"an end tag does not reach out of a table cell", "<div><table><tr><td></div><div>x", 8},
    {"a template holds table rows", "<template><tr><td>x</td></tr></template>", 5},
    {"a table ends a paragraph in a standard page", "<!DOCTYPE html><p><table><tr><td>x", 6},
    {"but not in a page without a doctype", "<p><table><tr><td>x", 7},
    {"a link inside a link closes it", "<a href=1><div><a href=2>x", 4},
    {"five open bold elements", "<b><b><b><b><b>x", 7},
};

INSTANTIATE_TEST_SUITE_P(Pages, MarkupDepth, testing::ValuesIn(kDepthCases));

struct LimitCase {
    const char* name;
    std::string page;
    const char* message; // empty: the page is read
};

void PrintTo(const LimitCase& c, std::ostream* os) {
    *os << c.name;
}

class MarkupLimits : public testing::TestWithParam<LimitCase> {};

TEST_P(MarkupLimits, PagesPastALimitAreRefusedBeforeTheyAreParsed) {
    const LimitCase& c = GetParam();
    // An empty message means the page must pass the check alone and also through HtmlDocument.
    if (std::string(c.message).empty()) {
        EXPECT_NO_THROW(checkMarkupLimits(c.page));
        EXPECT_NO_THROW(HtmlDocument document(c.page));
        return;
    }
    try {
        const HtmlDocument document(c.page);
        ADD_FAILURE() << "read";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), c.message);
    }
}

// Builds "<p a0 a1 ...>x" with count distinct attribute names.
std::string attributes(std::size_t count) {
    std::string tag = "<p";
    for (std::size_t i = 0; i < count; ++i)
        tag += " a" + std::to_string(i);
    return tag + ">x";
}

// Formatting elements of one kind, open ones and more that close at once, with attributes all
// alike but the last.
std::string formatting(std::size_t open, std::size_t more, std::size_t attributes) {
    // The first attributes-1 attributes are alike, and the last differs by its n value, so no two
    // elements are identical. formatting(10, 2000, 4) gives ten open "<b a0=1 a1=1 a2=1 n=0>" to
    // n=9, then 2000 "<b ... n=m0></b>" and on.
    std::string same;
    for (std::size_t i = 0; i + 1 < attributes; ++i)
        same += " a" + std::to_string(i) + "=1";
    std::string page;
    for (std::size_t i = 0; i < open; ++i)
        page += "<b" + same + " n=" + std::to_string(i) + ">";
    for (std::size_t i = 0; i < more; ++i)
        page += "<b" + same + " n=m" + std::to_string(i) + "></b>";
    return page;
}

const LimitCase kLimitCases[] = {
    {"510 nested blocks: 512 with html and body", repeat("<div>", 510), ""},
    {"511 nested blocks", repeat("<div>", 511),
     "The page nests its elements more than 512 deep (line 1), deeper than browsers build a "
     "page: it was not read"},
    {"200 000 nested blocks, a megabyte", repeat("<div>", 200000),
     "The page nests its elements more than 512 deep (line 1), deeper than browsers build a "
     "page: it was not read"},
    {"100 000 nested lists", repeat("<ul>\n<li><a href=\"a.htm\">A</a>\n", 100000),
     "The page nests its elements more than 512 deep (line 510), deeper than browsers build a "
     "page: it was not read"},
    {"many shallow lists", repeat("<ul><li><a href=x>A</a><li>B</ul>\n", 3000), ""},
    {"a tag of 256 attributes", attributes(256), ""},
    {"a tag of 257 attributes", attributes(257),
     "A tag of the page has more than 256 attributes (line 1): the page was not read"},
    {"one attribute written 50 000 times", "<p" + repeat(" a=1", 50000) + ">", ""},
    {"a few hundred open formatting elements, compared pairwise", formatting(400, 2000, 16),
     "The page keeps so many formatting elements of one kind (such as <b> or <font>) open at "
     "once that reading it would take time out of all proportion to its size (line 1): it was "
     "not read"},
    {"ten open formatting elements", formatting(10, 2000, 4), ""},
    {"unclosed fonts, reopened in every paragraph",
     repeat("<p><font face=Arial size=2 color=red>text", 3000), ""},
    // The parser aborts the program on these (a select box inside a foreign select, then table
    // markup); a select box in an SVG's HTML, and a foreign select's end tag alone, are read.
    {"a select in SVG, a select box in it, then a table",
     "<table><svg><select><title><select><table>",
     "The page has a <select> inside SVG or MathML (line 1), which the HTML parser cannot read "
     "safely: the page was not read"},
    {"the same in MathML, in a cell, on line 2", "<table><tr><td>\n<math><select><mi><select><tr>",
     "The page has a <select> inside SVG or MathML (line 2), which the HTML parser cannot read "
     "safely: the page was not read"},
    {"a select box in an SVG's title", "<table><svg><title><select><table>", ""},
    {"a select end tag in SVG", "<svg><g></select></g></svg>", ""},
};

INSTANTIATE_TEST_SUITE_P(Pages, MarkupLimits, testing::ValuesIn(kLimitCases));

TEST(MarkupLimitsTest, TheLineNamedIsWhereTheLimitIsPassed) {
    const std::string page = repeat("<p>text\n", 40) + repeat("<div>\n", 600);
    try {
        checkMarkupLimits(page);
        ADD_FAILURE() << "read";
    } catch (const Error& e) {
        // 40 paragraph lines, then html, body and 510 blocks; the 511th stands on line 551.
        EXPECT_NE(std::string(e.what()).find("(line 551)"), std::string::npos) << e.what();
    }
}

} // namespace
} // namespace tarvinex
