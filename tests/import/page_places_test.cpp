/*
 * Tests three ways of listing a page's places: the id of any element and the name of a link.
 * parsedPagePlaces reads with an HTML parser, and scanPagePlaces is one pass that answers or
 * declines. pagePlaces must match the parser in each case. Each case gives a page, the places
 * sorted and once each, and whether the pass should answer. The cases mark where the pass hands
 * over: character references, carriage returns, repeated attributes, control characters, bytes
 * that are not UTF-8, and elements the parser rebuilds or makes inert.
 */
#include "import/page_places.h"

#include <gtest/gtest.h>

namespace tarvinex {
namespace {

using Places = std::vector<std::string>;

struct PlacesCase {
    const char* name;
    std::string page;
    Places places; // sorted
    // False where the pass must decline and the answer comes from the parser alone.
    bool scanned;  // the one pass answers without the parser

    // Found through argument lookup, so failure output names the case instead of dumping its
    // bytes.
    friend void PrintTo(const PlacesCase& c, std::ostream* os) { *os << c.name; }
};

class PagePlacesTest : public testing::TestWithParam<PlacesCase> {};

// The parser finds the places the case names, and the pass the same where it answers.
TEST_P(PagePlacesTest, FindsThePlacesAsTheParserDoes) {
    const PlacesCase& c = GetParam();
    // The list is sorted in byte order and holds each place once. In the first case "intro"
    // appears twice on the page and once in the list, and "Up" comes first because capitals sort
    // before small letters.
    EXPECT_EQ(parsedPagePlaces(c.page), c.places);
    const std::optional<Places> scanned = scanPagePlaces(c.page);
    // Declining is expected only where the case says so; when the pass answers, its list must be
    // the parser's.
    EXPECT_EQ(scanned.has_value(), c.scanned);
    if (scanned) {
        EXPECT_EQ(*scanned, c.places);
    }
    // Whichever reading answered, the combined lookup must give the parser's list.
    EXPECT_EQ(pagePlaces(c.page), c.places);
}

// Empty values give no place. A carriage return in a value comes back as a line feed. A tag cut
// off by the end of the page loses its id.
INSTANTIATE_TEST_SUITE_P(
    Pages, PagePlacesTest,
    testing::Values(
        PlacesCase{"IdsAndNames",
                   "<!DOCTYPE html><html><head><title>T</title></head><body>\n"
                   "<h2 id=\"intro\">Intro</h2><p><a name=old>Old</a> <A NAME='Up'>x</A>\n"
                   "<div ID=\"caf\xC3\xA9\"><span id=\"intro\">again</span></div>\n"
                   "<table><tr><td><p id=cell>c</p></td></tr></table></body></html>\n",
                   {"Up", "caf\xC3\xA9", "cell", "intro", "old"},
                   true},
        PlacesCase{"NameOnOtherElementsIsNoPlace",
                   "<div name=\"d\"></div><img name=\"i\" src=x.gif><form name=\"f\"></form>",
                   {},
                   true},
        PlacesCase{
            "EmptyValuesAreNoPlaces", "<p id=\"\">x</p><a name=\"\" id=c>z</a>", {"c"}, true},
        PlacesCase{"MarkupThatIsNoMarkup",
                   "<!-- <p id=comment> --><script>var s = '<p id=script>';</script>"
                   "<style>p::after { content: '<b id=style>' }</style>"
                   "<textarea><b id=textarea></textarea><title><b id=title></title>"
                   "<p id=\"real\" title='<b id=attr>'>x</p><? <b id=pi> ?><!x <b id=bogus>>",
                   {"real"},
                   true},
        PlacesCase{"BlanksInAValue",
                   "<p id=\"two words\">x</p><a name=\"tab\there\">y</a>",
                   {"tab\there", "two words"},
                   true},
        PlacesCase{"CharacterReferenceLeftToTheParser",
                   "<p id=\"caf&eacute;\">x</p><a name=\"a&amp;b\">y</a>",
                   {"a&b", "caf\xC3\xA9"},
                   false},
        PlacesCase{"CarriageReturnLeftToTheParser", "<p id=\"a\rb\">x</p>", {"a\nb"}, false},
        PlacesCase{"RepeatedAttributeLeftToTheParser",
                   "<p class=x class=y id=z>t</p><p id=a id=b>y</p>",
                   {"a", "z"},
                   false},
        PlacesCase{"ControlCharacterInANameLeftToTheParser", "<p \x03 id=f>x</p>", {"f"}, false},
        PlacesCase{"ControlCharacterLeftToTheParser",
                   "<p id=\"a\x02z\">x</p><a name=\"\xC2\x85\">y</a>",
                   {"a\xEF\xBF\xBDz", "\xEF\xBF\xBD"},
                   false},
        PlacesCase{
            "TemplateIsInert", "<p id=a>x</p><template><p id=inert>y</p></template>", {"a"}, false},
        PlacesCase{"SvgIds", "<svg><g id=\"shape\"></g></svg><p id=p>x</p>", {"p", "shape"}, false},
        PlacesCase{"SelectDropsTags",
                   "<select><option id=o>1</option><div id=gone></div></select>",
                   {"o"},
                   false},
        PlacesCase{"SecondBodyMergesIntoTheFirst",
                   "<body id=first><p>x</p><body id=second></body>",
                   {"first"},
                   false},
        PlacesCase{"CellOutsideATableIsDropped",
                   "<div><td id=gone>x</td><p id=kept>y</p></div>",
                   {"kept"},
                   false},
        PlacesCase{"CellsOfATableWithoutIdsStayWithThePass",
                   "<table><tr><th>h</th></tr><tr><td><a name=n>x</a></td></tr></table>",
                   {"n"},
                   true},
        PlacesCase{"NoscriptLeftToTheParser",
                   "<noscript><p id=n>x</p></noscript><p id=p>y</p>",
                   {"n", "p"},
                   false},
        PlacesCase{"NotUtf8LeftToTheParser", "<p id=\"caf\xE9\">x</p>", {"caf\xEF\xBF\xBD"}, false},
        PlacesCase{"TagCutOffByTheEnd", "<p id=a>x</p><p id=b", {"a"}, false},
        PlacesCase{"NoMarkup", "plain text, 1 < 2", {}, true}),
    [](const testing::TestParamInfo<PlacesCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace tarvinex
