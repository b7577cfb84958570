/*
 * Tests the code generator by comparing its whole output with expected lines: an applet page or
 * its menu items alone, in label language 1 or 2. The WorkedExample fixture holds one set of
 * options and a five-item tree, and `header()`, `kItems1`, `kItems2` and `kClose` are pieces of
 * its expected page that each test joins with `concat`. Parameterized suites check the plain links
 * list for small trees and single options on an empty tree through the lines `grep` picks out. The
 * last tests pass output through the `Pieces` sink via `generateInto` and `menuItemsFileInto` and
 * require the same bytes as `generate(...).toFileBytes()` and `menuItemsFileBytes`.
 */
#include "codegen/generator.h"
#include "model/menu_tree.h"
#include "model/options.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tarvinex {
namespace {

using Lines = std::vector<std::string>;

// The generator writes each parameter line with this leading run of spaces. Expected lines are
// built as `P` plus the tag, so a change to that indentation only needs a change here. Lines typed
// into ParamLines are not indented this way.
const std::string P = "        "; // parameter line indentation

// The options and tree of the worked example.
struct WorkedExample : testing::Test {
    // Set by the constructor to match `header()`. Tests may change it further, and gtest builds a
    // new fixture for each test, so one test's changes never reach another.
    GeneratorOptions o;
    // The first item is top level, and each later item hangs under the node it is appended to. The
    // levels become the bars in the items, e.g. Tools sits two levels down and is written
    // `{||Tools,tools.html}`.
    MenuTree tree;

    WorkedExample() {
        // With basic HTML off, no pre- or post-applet fragments are written, so the page starts
        // with the `<applet` line.
        o.setOn(Opt::IncludeBasicHTML, false);
        o.setText(Opt::AppletName, "MyMenu");
        o.setOn(Opt::UseCodebase, false);
        // Percent width on writes the typed number unquoted with a percent sign (`width=100%`).
        // Percent height off writes it quoted (`height="20"`).
        o.setOn(Opt::PercentToggle, true);
        o.setText(Opt::WidthEdit, "100");
        o.setOn(Opt::PercentToggle2, false);
        o.setText(Opt::HeightEdit, "20");
        o.setOn(Opt::MayScript, true);
        // Entry index 2 is written as `buttonType` value "2".
        o.setIndex(Opt::ButtonType, 2);
        // With popupOver off, `header()` has no popupOver line. `OptionalParameterLinesInOrder`
        // turns it on and gets `popupOver` value "true".
        o.setOn(Opt::popupOver, false);
        o.setOn(Opt::Border3D, true);
        o.setOn(Opt::isHorizontal, true);
        o.setOn(Opt::AlignCenter, true);
        o.setOn(Opt::UseArrows, true);
        o.setOn(Opt::ArrowSolid, true);
        // With sound off, no clickSound or overSound line appears, even though the sound names are
        // not checked here.
        o.setOn(Opt::UseSound, false);
        o.setOn(Opt::BoldButton, true);
        // Off, `header()` has no systemSubFont line. `OptionalParameterLinesInOrder` turns it on
        // and gets `systemSubFont` value "true".
        o.setOn(Opt::SubUsesSame, false);
        o.setOn(Opt::ShowLink, true);

        // Item text is the language-1 label, then the language-2 label in brackets, then the link
        // and an optional target after commas. "Home[Start],index.html" becomes
        // `{Home,index.html}` in language 1 and `{Start,index.html}` in language 2.
        tree.appendChild(kNoNode, "Home[Start],index.html");
        const NodeId products = tree.appendChild(kNoNode, "Products[Produkte],products.html,_self");
        const NodeId software = tree.appendChild(products, "Software[Software],soft.html,_blank");
        tree.appendChild(software, "Tools[Werkzeuge],tools.html");
        // "-[-]" is a separator. Here it is a child of Products, so it is written `{|-}`.
        tree.appendChild(products, "-[-]");
    }

    // `language` picks the label, 1 for the text before the brackets and 2 for the bracketed one.
    // `mode` picks between the whole page and the item lines alone.
    Lines run(GenerationMode mode, int language) {
        return generate(o, tree, mode, language).lines();
    }
};

// Expected lines from the applet tag up to the menuItems line for the worked example. The
// menuItems line ends inside its open value attribute, after a tab, so the items follow on lines
// of their own until `kClose`.
Lines header() {
    return {
        R"(<applet code="apPopupMenu" archive="apPopupMenu.jar" name="MyMenu" width=100% height="20" MAYSCRIPT>)",
        P + R"(<param name="Copyright" value=")" + std::string(kNoticeText) + R"(">)",
        P + R"(<param name="buttonType" value="2">)",
        P + R"(<param name="3DBorder" value="true">)",
        P + R"(<param name="isHorizontal" value="true">)",
        P + R"(<param name="alignText" value="center">)",
        P + R"(<param name="solidArrows" value="true">)",
        P + R"(<param name="backColor" value="FFCC99">)",
        P + R"(<param name="backHighColor" value="FF5D00">)",
        P + R"(<param name="fontColor" value="DF7000">)",
        P + R"(<param name="fontHighColor" value="FEEFE6">)",
        P + R"(<param name="font" value="Arial,12,1">)",
        P + R"(<param name="statusString" value="Use this to navigate my website">)",
        P + R"(<param name="status" value="link">)",
        P + "<param name=\"menuItems\"\tvalue=\"",
    };
}

// `a` is taken by value, so the caller's list is left as it was and nested calls can chain.
Lines concat(Lines a, const Lines& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Expected items in language 1. Each level below the top adds one bar after the opening brace.
const Lines kItems1 = {"{Home,index.html}", "{Products,products.html,_self}",
                       "{|Software,soft.html,_blank}", "{||Tools,tools.html}", "{|-}"};
// Expected items in language 2. Only the labels differ from `kItems1`; Software and the separator
// read the same in both languages.
const Lines kItems2 = {"{Start,index.html}", "{Produkte,products.html,_self}",
                       "{|Software,soft.html,_blank}", "{||Werkzeuge,tools.html}", "{|-}"};
// Closes the menuItems value attribute, then the applet element.
const Lines kClose = {"\">", "</applet>"};

TEST_F(WorkedExample, FullPageLanguage1) {
    const Lines out = run(GenerationMode::FullPage, 1);
    // 22 lines: 15 from `header()`, 5 items and the 2 closing lines.
    EXPECT_EQ(out.size(), 22u);
    EXPECT_EQ(out, concat(concat(header(), kItems1), kClose));
}

TEST_F(WorkedExample, FullPageLanguage2) {
    EXPECT_EQ(run(GenerationMode::FullPage, 2), concat(concat(header(), kItems2), kClose));
}

TEST_F(WorkedExample, ItemsOnly) {
    EXPECT_EQ(run(GenerationMode::MenuItemsOnly, 1), kItems1);
    EXPECT_EQ(run(GenerationMode::MenuItemsOnly, 2), kItems2);
}

// Every line ends with CR LF, the last one as well.
TEST_F(WorkedExample, FileBytesEndEveryLineWithCrLf) {
    const std::string bytes = generate(o, tree, GenerationMode::MenuItemsOnly, 1).toFileBytes();
    EXPECT_EQ(bytes, "{Home,index.html}\r\n{Products,products.html,_self}\r\n"
                     "{|Software,soft.html,_blank}\r\n{||Tools,tools.html}\r\n{|-}\r\n");
}

// Off, the page is what it always was; on, one line more right after the applet (before the
// post-applet lines), and never in the menu items alone.
TEST_F(WorkedExample, MenuScriptLineFollowsTheApplet) {
    // The fragments are only written with basic HTML on. The `!basics` pass therefore expects them
    // to be absent and the page equal to the worked example.
    o.setText(Opt::PreAppletLines, "<body>");
    // The CR LF inside the post-applet text splits it into two output lines, "<p>after</p>" and
    // "</body>".
    o.setText(Opt::PostAppletLines, "<p>after</p>\r\n</body>");
    for (const bool basics : {false, true}) {
        SCOPED_TRACE(basics ? "with HTML basics" : "without HTML basics");
        o.setOn(Opt::IncludeBasicHTML, basics);
        o.setOn(Opt::IncludeMenuScript, false);
        const Lines without = run(GenerationMode::FullPage, 1);
        if (!basics) {
            EXPECT_EQ(without, concat(concat(header(), kItems1), kClose));
        }
        o.setOn(Opt::IncludeMenuScript, true);
        Lines expected = without;
        // Expected output is the output without the script plus one line after `</applet>`. With
        // basics on this includes the `<body>` line, which never has to be spelled out here.
        const auto applet = std::find(expected.begin(), expected.end(), "</applet>");
        ASSERT_NE(applet, expected.end());
        expected.insert(applet + 1, R"(<script src="apmenu.js"></script>)");
        const Lines with = run(GenerationMode::FullPage, 1);
        EXPECT_EQ(with, expected);
        if (basics) {
            // The script line comes before the post-applet lines, not after them.
            EXPECT_EQ(Lines(with.end() - 4, with.end()),
                      (Lines{"</applet>", R"(<script src="apmenu.js"></script>)", "<p>after</p>",
                             "</body>"}));
        }
        // Items-only output never takes the script line.
        EXPECT_EQ(run(GenerationMode::MenuItemsOnly, 1), kItems1);
    }
}

// The plain links list: off, the page is what it always was (the tests above); on, the list of
// the items' links follows the parameters inside the applet element, before the script line, and
// never comes with the menu items alone.
TEST_F(WorkedExample, PlainLinksFollowTheParametersInsideTheApplet) {
    // An item with children opens its `li` without closing it, nests a `ul` for them, and closes
    // with "</ul></li>" once they end. A separator is `<li><hr></li>`. An item without a target
    // gets no target attribute.
    const Lines list1 = {
        "<ul>",
        R"(<li><a href="index.html">Home</a></li>)",
        R"(<li><a href="products.html" target="_self">Products</a>)",
        "<ul>",
        R"(<li><a href="soft.html" target="_blank">Software</a>)",
        "<ul>",
        R"(<li><a href="tools.html">Tools</a></li>)",
        "</ul></li>",
        "<li><hr></li>",
        "</ul></li>",
        "</ul>",
    };
    // Only indices 1, 2 and 6 change for language 2. Software (index 4) and the separator read the
    // same in both languages.
    Lines list2 = list1;
    list2[1] = R"(<li><a href="index.html">Start</a></li>)";
    list2[2] = R"(<li><a href="products.html" target="_self">Produkte</a>)";
    list2[6] = R"(<li><a href="tools.html">Werkzeuge</a></li>)";
    const Lines script = {R"(<script src="apmenu.js"></script>)"};

    o.setOn(Opt::IncludePlainLinks, true);
    // The list sits after the closing `">` of the parameters and before `</applet>`.
    EXPECT_EQ(run(GenerationMode::FullPage, 1),
              concat(concat(concat(concat(header(), kItems1), {"\">"}), list1), {"</applet>"}));
    EXPECT_EQ(run(GenerationMode::FullPage, 2),
              concat(concat(concat(concat(header(), kItems2), {"\">"}), list2), {"</applet>"}));
    o.setOn(Opt::IncludeMenuScript, true);
    // With the script on, the list stays inside the applet and the script line follows
    // `</applet>`.
    EXPECT_EQ(
        run(GenerationMode::FullPage, 1),
        concat(concat(concat(concat(concat(header(), kItems1), {"\">"}), list1), {"</applet>"}),
               script));
    EXPECT_EQ(run(GenerationMode::MenuItemsOnly, 1), kItems1);
}

// The block alone, for a page of a site: the applet and the script line, none of the HTML around
// them, the script loaded from where the page says; each link's start tag end is found.
TEST_F(WorkedExample, AppletBlockAloneForASitePage) {
    o.setOn(Opt::IncludeBasicHTML, true);
    o.setText(Opt::PreAppletLines, "<body>");
    o.setText(Opt::PostAppletLines, "</body>");
    o.setOn(Opt::IncludePlainLinks, true);
    o.setOn(Opt::IncludeMenuScript, true);
    std::vector<std::size_t> linkEnds;
    // Builds only the applet element and the script line, in language 1, with the given script
    // path. `linkEnds` gets one offset per item, in tree order, into `toFileBytes()`.
    const GeneratedCode block = generateAppletBlock(o, tree, 1, "../../apmenu.js", &linkEnds);
    Lines expected = run(GenerationMode::FullPage, 1);
    ASSERT_EQ(expected.front(), "<body>");
    ASSERT_EQ(expected.back(), "</body>");
    // The pre- and post-applet fragments are one line each here, so dropping the first and last
    // line removes them. The last remaining line is the script line, which takes the path passed
    // in.
    expected = Lines(expected.begin() + 1, expected.end() - 1);
    expected.back() = R"(<script src="../../apmenu.js"></script>)";
    EXPECT_EQ(block.lines(), expected);

    const std::string& bytes = block.toFileBytes();
    // For each item, the start tag (without its closing `>`) that the offset must end. The empty
    // entry belongs to the separator, which has no link.
    const std::vector<std::string> tagsBefore = {
        R"(<a href="index.html")", R"(<a href="products.html" target="_self")",
        R"(<a href="soft.html" target="_blank")", R"(<a href="tools.html")", ""};
    ASSERT_EQ(linkEnds.size(), tagsBefore.size());
    for (std::size_t i = 0; i < linkEnds.size(); ++i) {
        SCOPED_TRACE(i);
        if (tagsBefore[i].empty()) {
            EXPECT_EQ(linkEnds[i], std::string::npos); // the separator
            continue;
        }
        ASSERT_LT(linkEnds[i], bytes.size());
        EXPECT_EQ(bytes[linkEnds[i]], '>');
        // Guards the subtraction below against wrapping. For item 0 the tag `<a href="index.html"`
        // is 20 bytes, so those 20 bytes must sit right before the `>` at `linkEnds[0]`.
        ASSERT_GE(linkEnds[i], tagsBefore[i].size());
        EXPECT_EQ(bytes.substr(linkEnds[i] - tagsBefore[i].size(), tagsBefore[i].size()),
                  tagsBefore[i]);
    }
}

struct PlainLinksCase {
    const char* name;
    // Each entry's level may be at most one more than the previous entry's, because the test takes
    // its parent from the last node kept on the level above.
    std::vector<std::pair<int, std::string>> tree; // level and item text, in order
    Lines list;                                    // the lines between "\">" and "</applet>"

    // Lets gtest print a failing case by its name instead of dumping the struct's bytes.
    friend void PrintTo(const PlainLinksCase& c, std::ostream* os) { *os << c.name; }
};

class PlainLinksTest : public testing::TestWithParam<PlainLinksCase> {};

TEST_P(PlainLinksTest, ListsTheItemsAsTheMenuShowsThem) {
    GeneratorOptions o;
    o.setOn(Opt::IncludePlainLinks, true);
    MenuTree tree;
    std::vector<NodeId> parents;
    for (const auto& [level, text] : GetParam().tree) {
        // Drops the nodes deeper than this level, so `back()` is the last node one level up. For
        // levels 0, 1, 2, 0 the final resize(0) empties the list and the item goes to the top.
        parents.resize(static_cast<std::size_t>(level));
        parents.push_back(tree.appendChild(level ? parents.back() : kNoNode, text));
    }
    const Lines out = generate(o, tree, GenerationMode::FullPage, 1).lines();
    // The first `">` line closes the menuItems value. With an empty tree the range between it and
    // `</applet>` is empty, as `NoItemsNoList` expects.
    const auto open = std::find(out.begin(), out.end(), "\">");
    const auto close = std::find(out.begin(), out.end(), "</applet>");
    // Without both lines in this order the range built below would be invalid.
    ASSERT_LT(open, close);
    EXPECT_EQ(Lines(open + 1, close), GetParam().list);
}

// Cases shown here: `&`, `<`, `"` and `'` in labels become references, as do `&` and `"` in links
// and targets. An item with no link, a blank link or a javascript link is written as plain text. A
// blank label below the top level shows its link as text. A third field that is a picture is not
// taken as a target. A separator's children are listed beside it. Each step back up closes one
// "</ul></li>".
INSTANTIATE_TEST_SUITE_P(
    Trees, PlainLinksTest,
    testing::Values(
        PlainLinksCase{"NoItemsNoList", {}, {}},
        PlainLinksCase{"HtmlInTextsIsEscaped",
                       {{0, "Fish & Chips <3 \"x\" 'y'[x],a.htm?x=1&y=2,_top\"x"}},
                       {"<ul>",
                        "<li><a href=\"a.htm?x=1&amp;y=2\" target=\"_top&quot;x\">Fish &amp; "
                        "Chips &lt;3 &quot;x&quot; &#39;y&#39;</a></li>",
                        "</ul>"}},
        // What a label says in the applet's attribute it says in the list.
        PlainLinksCase{"CharacterReferencesStay",
                       {{0, "Tom&#39;s &quot;Best&quot; &amp; Co[x],best.htm"}},
                       {"<ul>",
                        "<li><a href=\"best.htm\">Tom&#39;s &quot;Best&quot; &amp; Co</a></li>",
                        "</ul>"}},
        PlainLinksCase{"NoLinkOrAScriptLinkIsText",
                       {{0, "Support[Hilfe]"},
                        {1, "Contact[Kontakt],javascript:mail('a', 1),_top"},
                        {1, "Phone[Telefon], "}},
                       {"<ul>", "<li>Support", "<ul>", "<li>Contact</li>", "<li>Phone</li>",
                        "</ul></li>", "</ul>"}},
        // A top-level picture without words is named by its file; the picture itself stays out.
        PlainLinksCase{"PicturesAndEmptyLabels",
                       {{0, "[Logo],logo.gif"},
                        {0, "[Heim],index.htm,_top,pics\\home.gif"},
                        {0, "Home[Heim],index.htm,home.gif"},
                        {1, " [x],page.htm"}},
                       {"<ul>", "<li>logo</li>",
                        "<li><a href=\"index.htm\" target=\"_top\">home</a></li>",
                        "<li><a href=\"index.htm\">Home</a>", "<ul>",
                        "<li><a href=\"page.htm\">page.htm</a></li>", "</ul></li>", "</ul>"}},
        // The script hangs a separator's children beside it.
        PlainLinksCase{"SeparatorsTakeNoChildren",
                       {{0, "-[-]"}, {0, "A[a]"}, {1, "-[-]"}, {2, "Under[u],u.htm"}, {1, "B[b]"}},
                       {"<ul>", "<li><hr></li>", "<li>A", "<ul>", "<li><hr></li>",
                        "<li><a href=\"u.htm\">Under</a></li>", "<li>B</li>", "</ul></li>",
                        "</ul>"}},
        PlainLinksCase{"BackSeveralLevels",
                       {{0, "A[a]"}, {1, "B[b]"}, {2, "C[c]"}, {3, "D[d],d.htm"}, {0, "E[e]"}},
                       {"<ul>", "<li>A", "<ul>", "<li>B", "<ul>", "<li>C", "<ul>",
                        "<li><a href=\"d.htm\">D</a></li>", "</ul></li>", "</ul></li>",
                        "</ul></li>", "<li>E</li>", "</ul>"}},
        PlainLinksCase{"EndsDeep",
                       {{0, "A[a]"}, {1, "B[b]"}, {2, "C[c]"}},
                       {"<ul>", "<li>A", "<ul>", "<li>B", "<ul>", "<li>C</li>", "</ul></li>",
                        "</ul></li>", "</ul>"}}),
    [](const testing::TestParamInfo<PlainLinksCase>& info) {
        // Each case's name becomes the test name, so names must be unique and usable as gtest
        // identifiers.
        return std::string(info.param.name);
    });

// Returns the generated lines that contain `needle`.
Lines grep(const Lines& lines, const std::string& needle) {
    Lines out;
    for (const std::string& l : lines)
        if (l.find(needle) != std::string::npos)
            out.push_back(l);
    return out;
}

struct OptionCase {
    const char* name;
    // A capture-less lambda that turns into this pointer. It changes default options before
    // generating from an empty tree.
    void (*set)(GeneratorOptions&);
    const char* needle;
    // Empty when no generated line may contain the needle.
    Lines expected; // the lines that hold the needle

    friend void PrintTo(const OptionCase& c, std::ostream* os) { *os << c.name; }
};

class OptionEdgeTest : public testing::TestWithParam<OptionCase> {};

TEST_P(OptionEdgeTest, ShapesTheOutput) {
    const OptionCase& c = GetParam();
    GeneratorOptions o;
    MenuTree tree;
    c.set(o);
    // The tree is empty, so only the options shape the lines the needle picks out.
    EXPECT_EQ(grep(generate(o, tree, GenerationMode::FullPage, 1).lines(), c.needle), c.expected);
}

// Default options write `name="apPopmenuApplet"`, `width="300"`, `height="20"` and MAYSCRIPT, and
// `buttonType` 0 when no entry is chosen. With the isHorizontal or AlignLeft radio button turned
// off, the other member of that group applies (vertical, right). An empty status string is still
// written. ShowText on switches the status value from link to text.
INSTANTIATE_TEST_SUITE_P(
    EdgeCases, OptionEdgeTest,
    testing::Values(
        OptionCase{
            "PixelWidth",
            [](GeneratorOptions& o) { o.setText(Opt::WidthEdit, "100"); },
            "<applet",
            {R"(<applet code="apPopupMenu" archive="apPopupMenu.jar" name="apPopmenuApplet" width="100" height="20" MAYSCRIPT>)"}},
        OptionCase{
            "PercentHeightTypedTextAsTyped",
            [](GeneratorOptions& o) {
                // A percent height is written unquoted and exactly as typed, leading space
                // included, so " 5x" gives `height= 5x%`.
                o.setOn(Opt::PercentToggle2, true);
                o.setText(Opt::HeightEdit, " 5x");
            },
            "<applet",
            {R"(<applet code="apPopupMenu" archive="apPopupMenu.jar" name="apPopmenuApplet" width="300" height= 5x% MAYSCRIPT>)"}},
        OptionCase{"CodebaseEmptyNoMayScriptBlankArchive",
                   [](GeneratorOptions& o) {
                       // Codebase on with empty text still writes `codebase=""`. An empty name
                       // drops the name attribute. An empty code and a blank archive are written
                       // as they are.
                       o.setOn(Opt::UseCodebase, true);
                       o.setText(Opt::AppletCodebase, "");
                       o.setOn(Opt::MayScript, false);
                       o.setText(Opt::AppletArchive, " ");
                       o.setText(Opt::AppletName, "");
                       o.setText(Opt::AppletCode, "");
                   },
                   "<applet",
                   {R"(<applet code="" archive=" " codebase="" width="300" height="20">)"}},
        OptionCase{
            "CodebaseExample",
            [](GeneratorOptions& o) {
                // The default codebase text is written as `codebase=".\"`. MayScript off drops
                // MAYSCRIPT.
                o.setOn(Opt::UseCodebase, true);
                o.setOn(Opt::MayScript, false);
                o.setText(Opt::AppletName, "");
            },
            "<applet",
            {R"(<applet code="apPopupMenu" archive="apPopupMenu.jar" codebase=".\" width="300" height="20">)"}},
        OptionCase{"NoButtonTypeWritesZero",
                   [](GeneratorOptions&) {},
                   "buttonType",
                   {P + R"(<param name="buttonType" value="0">)"}},
        OptionCase{"BoldAndItalic",
                   [](GeneratorOptions& o) {
                       // The font value's last field is 1 for bold (the worked example), 2 for
                       // italic, 3 for both and 0 for neither.
                       o.setOn(Opt::BoldButton, true);
                       o.setOn(Opt::ItalicButton, true);
                   },
                   "\"font\"",
                   {P + R"(<param name="font" value="Arial,12,3">)"}},
        OptionCase{"ItalicOnlyTypedSize",
                   [](GeneratorOptions& o) {
                       o.setOn(Opt::ItalicButton, true);
                       // A typed size is written as typed, so "1,000" adds another comma to the
                       // comma-separated font value.
                       o.setText(Opt::FontSize, "1,000");
                   },
                   "\"font\"",
                   {P + R"(<param name="font" value="Arial,1,000,2">)"}},
        OptionCase{"SoundOnBothEmpty",
                   [](GeneratorOptions& o) { o.setOn(Opt::UseSound, true); },
                   "Sound",
                   {}},
        OptionCase{"SoundOffBothFilled",
                   [](GeneratorOptions& o) {
                       // With sound off no sound line appears, even with both names filled. The
                       // default options also write none while both names are empty.
                       o.setOn(Opt::UseSound, false);
                       o.setText(Opt::UseSoundclick, "c.au");
                       o.setText(Opt::UseSoundfilename, "o.au");
                   },
                   "Sound",
                   {}},
        OptionCase{"ClickSoundBeforeOverSound",
                   [](GeneratorOptions& o) {
                       // Sound is left at its default here and both lines appear, clickSound
                       // first.
                       o.setText(Opt::UseSoundclick, "c.au");
                       o.setText(Opt::UseSoundfilename, "o.au");
                   },
                   "Sound",
                   {P + R"(<param name="clickSound" value="c.au">)",
                    P + R"(<param name="overSound" value="o.au">)"}},
        OptionCase{"NoArrowsOnlyShowArrowsLine",
                   [](GeneratorOptions& o) { o.setOn(Opt::UseArrows, false); },
                   "Arrows",
                   {P + R"(<param name="showArrows" value="false">)"}},
        OptionCase{"Arrows3D",
                   [](GeneratorOptions&) {},
                   "Arrows",
                   {P + R"(<param name="solidArrows" value="false">)"}},
        OptionCase{"VerticalWhenOrientationGroupEmpty",
                   [](GeneratorOptions& o) { o.setOn(Opt::isHorizontal, false); },
                   "isHorizontal",
                   {P + R"(<param name="isHorizontal" value="false">)"}},
        OptionCase{"RightWhenAlignmentGroupEmpty",
                   [](GeneratorOptions& o) { o.setOn(Opt::AlignLeft, false); },
                   "alignText",
                   {P + R"(<param name="alignText" value="right">)"}},
        OptionCase{"EmptyStatusString",
                   [](GeneratorOptions& o) { o.setText(Opt::StatusString, ""); },
                   "statusString",
                   {P + R"(<param name="statusString" value="">)"}},
        OptionCase{"StatusTextWhenShowText",
                   [](GeneratorOptions& o) { o.setOn(Opt::ShowText, true); },
                   "\"status\"",
                   {P + R"(<param name="status" value="text">)"}}),
    [](const testing::TestParamInfo<OptionCase>& info) { return std::string(info.param.name); });

TEST(GeneratorTest, OptionalParameterLinesInOrder) {
    GeneratorOptions o;
    MenuTree tree;
    // ShadowCheck on adds shadowColor and shadowHighColor right after the four colour lines.
    o.setOn(Opt::ShadowCheck, true);
    o.setOn(Opt::popupOver, true);
    o.setText(Opt::Background, "bg.gif");
    o.setOn(Opt::SubUsesSame, true);
    // Typed parameter lines are split at CR LF and written right after the applet tag, without the
    // `P` indent, keeping their own leading spaces.
    o.setText(Opt::ParamLines, "<param name=\"x\" value=\"1\">\r\n  <param name=\"y\">");
    const Lines out = generate(o, tree, GenerationMode::FullPage, 1).lines();
    const Lines expected = {
        R"(<applet code="apPopupMenu" archive="apPopupMenu.jar" name="apPopmenuApplet" width="300" height="20" MAYSCRIPT>)",
        R"(<param name="x" value="1">)",
        R"(  <param name="y">)",
        P + R"(<param name="Copyright" value=")" + std::string(kNoticeText) + R"(">)",
        P + R"(<param name="backPic" value="bg.gif">)",
        P + R"(<param name="buttonType" value="0">)",
        P + R"(<param name="popupOver" value="true">)",
        P + R"(<param name="isHorizontal" value="true">)",
        P + R"(<param name="alignText" value="left">)",
        P + R"(<param name="solidArrows" value="false">)",
        P + R"(<param name="backColor" value="FFCC99">)",
        P + R"(<param name="backHighColor" value="FF5D00">)",
        P + R"(<param name="fontColor" value="DF7000">)",
        P + R"(<param name="fontHighColor" value="FEEFE6">)",
        P + R"(<param name="shadowColor" value="DF7000">)",
        P + R"(<param name="shadowHighColor" value="FEEFE6">)",
        P + R"(<param name="font" value="Arial,12,0">)",
        P + R"(<param name="systemSubFont" value="true">)",
        P + R"(<param name="statusString" value="Use this to navigate my website">)",
        P + R"(<param name="status" value="link">)",
        P + "<param name=\"menuItems\"\tvalue=\"",
        "\">",
        "</applet>",
    };
    EXPECT_EQ(out, expected);
}

TEST(GeneratorTest, ButtonTypeRepairIsAStepOfItsOwn) {
    GeneratorOptions o;
    MenuTree tree;
    // By default ButtonType has no entry chosen (index -1), and the generator still writes
    // `buttonType` 0 for it.
    const Lines unrepaired = generate(o, tree, GenerationMode::FullPage, 1).lines();
    EXPECT_EQ(grep(unrepaired, "buttonType"),
              (Lines{P + R"(<param name="buttonType" value="0">)"}));
    EXPECT_EQ(o.index(Opt::ButtonType), -1) << "generation changes no option";

    // Repair turns -1 into 0, which the generator already wrote, so the output stays the same.
    repairButtonType(o);
    EXPECT_EQ(o.index(Opt::ButtonType), 0);
    EXPECT_EQ(generate(o, tree, GenerationMode::FullPage, 1).lines(), unrepaired);

    o.setIndex(Opt::ButtonType, 4);
    repairButtonType(o);
    EXPECT_EQ(o.index(Opt::ButtonType), 4) << "a chosen entry stays";
}

TEST(GeneratorTest, FragmentsOnlyWithBasicHtml) {
    GeneratorOptions o;
    MenuTree tree;
    // Three lines result: "<html>", an empty line and "<body>". The trailing CR LF adds no empty
    // fourth line, since `out[3]` is the applet. The post lines are split at a bare LF as well.
    o.setText(Opt::PreAppletLines, "<html>\r\n\r\n<body>\r\n");
    o.setText(Opt::PostAppletLines, "</body>\n</html>");
    Lines out = generate(o, tree, GenerationMode::FullPage, 1).lines();
    // `rfind(..., 0) == 0` tests that the line starts with `<applet`. With basic HTML off the
    // fragments are left out.
    EXPECT_EQ(out.front().rfind("<applet", 0), 0u);
    EXPECT_EQ(out.back(), "</applet>");

    o.setOn(Opt::IncludeBasicHTML, true);
    out = generate(o, tree, GenerationMode::FullPage, 1).lines();
    EXPECT_EQ(Lines(out.begin(), out.begin() + 3), (Lines{"<html>", "", "<body>"}));
    EXPECT_EQ(out[3].rfind("<applet", 0), 0u);
    EXPECT_EQ(Lines(out.end() - 4, out.end()), (Lines{"\">", "</applet>", "</body>", "</html>"}));
}

TEST(GeneratorTest, OddItemTexts) {
    GeneratorOptions o;
    MenuTree tree;
    // Text without brackets serves both languages. "[only2]" has an empty language-1 label. "a[b]"
    // has no link. An empty text becomes `{}`.
    const NodeId a = tree.appendChild(kNoNode, "Home");
    const NodeId b = tree.appendChild(a, "[only2],x.htm");
    const NodeId c = tree.appendChild(b, "a[b]");
    tree.appendChild(c, "-[-]");
    tree.appendChild(kNoNode, "");
    EXPECT_EQ(generate(o, tree, GenerationMode::MenuItemsOnly, 1).lines(),
              (Lines{"{Home}", "{|,x.htm}", "{||a}", "{|||-}", "{}"}));
    EXPECT_EQ(generate(o, tree, GenerationMode::MenuItemsOnly, 2).lines(),
              (Lines{"{Home}", "{|only2,x.htm}", "{||b}", "{|||-}", "{}"}));
}

TEST(GeneratorTest, EmptyTree) {
    GeneratorOptions o;
    MenuTree tree;
    // Items-only output of an empty tree has no lines at all.
    EXPECT_TRUE(generate(o, tree, GenerationMode::MenuItemsOnly, 1).empty());
    const Lines out = generate(o, tree, GenerationMode::FullPage, 1).lines();
    ASSERT_GE(out.size(), 3u);
    // The full page still opens the menuItems value and closes it on the very next line.
    EXPECT_EQ(out[out.size() - 3], P + "<param name=\"menuItems\"\tvalue=\"");
    EXPECT_EQ(out[out.size() - 2], "\">");
}

TEST(GeneratorTest, MenuItemsFileIsOneLine) {
    MenuTree tree;
    const NodeId products = tree.appendChild(kNoNode, "Products[Produkte],products.html,_self");
    tree.appendChild(products, "Software[Software],soft.html,_blank");
    tree.appendChild(kNoNode, "[x],index.html");
    // All items go on one line with nothing between them and a single CR LF at the end. The empty
    // language-1 label of "[x],index.html" gives `{,index.html}`.
    EXPECT_EQ(menuItemsFileBytes(tree, 1),
              "{Products,products.html,_self}{|Software,soft.html,_blank}{,index.html}\r\n");
    EXPECT_EQ(menuItemsFileBytes(tree, 2),
              "{Produkte,products.html,_self}{|Software,soft.html,_blank}{x,index.html}\r\n");
    MenuTree empty;
    // An empty tree gives the line end alone.
    EXPECT_EQ(menuItemsFileBytes(empty, 1), "\r\n");
}

// Collects what generateInto hands on, piece by piece.
struct Pieces : CodeSink {
    std::string bytes;
    // Number of `write` calls, one per piece handed on.
    std::size_t count = 0;
    std::size_t largest = 0;
    void write(std::string_view piece) override {
        bytes += piece;
        ++count;
        largest = std::max(largest, piece.size());
    }
};

// The bytes generated in pieces are the bytes generated whole: across the pieces' seams, for a
// line longer than a piece, in both modes and languages, with the fragments around the applet.
TEST(GeneratorTest, GenerationInPiecesGivesTheSameBytes) {
    GeneratorOptions o;
    o.setOn(Opt::IncludeBasicHTML, true);
    o.setText(Opt::PreAppletLines, "<html>\r\n<body>");
    o.setText(Opt::PostAppletLines, "</body>\r\n</html>");
    MenuTree tree;
    NodeId parent = kNoNode;
    // Every 7th item is top level; the others go under `parent`, which moves to each item whose
    // index divides by 3. Chains therefore run several levels deep, and they restart at every 21st
    // item, which is both top level and the new parent.
    for (int i = 0; i < 60000; ++i) {
        const NodeId id = tree.appendChild(i % 7 == 0 ? kNoNode : parent,
                                           "Item" + std::to_string(i) + "[Punkt],p.htm,_top");
        if (i % 3 == 0)
            parent = id;
    }
    // A language-1 label of 3 × 2^20 bytes, longer than any single piece, with a five-byte
    // language-2 label.
    tree.appendChild(parent, std::string(3u << 20, 'L') + "[" + std::string(5, 'S') + "],x");
    tree.appendChild(kNoNode, "-[-]");

    for (const GenerationMode mode : {GenerationMode::FullPage, GenerationMode::MenuItemsOnly}) {
        for (const int language : {1, 2}) {
            Pieces pieces;
            generateInto(pieces, o, tree, mode, language);
            EXPECT_EQ(pieces.bytes, generate(o, tree, mode, language).toFileBytes());
            // Output this large has to arrive in at least two pieces.
            EXPECT_GE(pieces.count, 2u);
        }
    }
    Pieces items;
    menuItemsFileInto(items, tree, 2);
    EXPECT_EQ(items.bytes, menuItemsFileBytes(tree, 2));

    Pieces small; // a small page is one piece
    // The options, with their HTML fragments, stay as set; only the tree shrinks to one item.
    tree.clear();
    tree.appendChild(kNoNode, "Home[Start],index.htm");
    generateInto(small, o, tree, GenerationMode::FullPage, 1);
    EXPECT_EQ(small.count, 1u);
    EXPECT_EQ(small.bytes, generate(o, tree, GenerationMode::FullPage, 1).toFileBytes());
}

// Labels and links of every length around the blocks the generation in pieces copies them in,
// at levels up to 20 (past the bars it writes in one block), in both languages: the same bytes as
// the line-by-line generation, for the page, its items and the menu items file.
TEST(GeneratorTest, LabelsAndLinksOfEveryLengthInPieces) {
    const GeneratorOptions o;
    MenuTree tree;
    std::vector<NodeId> path; // the last item of each level so far
    std::size_t n = 0;
    // The two labels always total 100 bytes. Label lengths sit just below, at and above multiples
    // of 16, plus 100.
    for (const std::size_t label : {0, 1, 15, 16, 17, 31, 32, 33, 47, 64, 65, 100}) {
        // `remainder` is the length of what follows the brackets, comma included. 0 means no link
        // field, and 1 means a comma with an empty link.
        for (const std::size_t remainder : {0, 1, 27, 31, 32, 33, 63, 64, 65, 97}) {
            std::string text = std::string(label, 'a') + "[" + std::string(100 - label, 'b') + "]";
            if (remainder > 0)
                text += "," + std::string(remainder - 1, 'l');
            // Levels run 0 through 20 and back to 0, but never deeper than one below the previous
            // item, so `path.back()` is always a valid parent. There are 120 items in all.
            const std::size_t level = std::min(n++ % 21, path.size());
            path.resize(level);
            path.push_back(tree.appendChild(level == 0 ? kNoNode : path.back(), text));
        }
    }
    for (const int language : {1, 2}) {
        for (const GenerationMode mode :
             {GenerationMode::FullPage, GenerationMode::MenuItemsOnly}) {
            Pieces pieces;
            generateInto(pieces, o, tree, mode, language);
            EXPECT_EQ(pieces.bytes, generate(o, tree, mode, language).toFileBytes());
        }
        // The menu items file is checked once per language, since it has no mode.
        Pieces items;
        menuItemsFileInto(items, tree, language);
        EXPECT_EQ(items.bytes, menuItemsFileBytes(tree, language));
    }
}

// Items with no label of the language, among enough text that the fast copy of short pieces
// applies: the generation in pieces writes them as the line-by-line one does.
TEST(GeneratorTest, ItemsWithNoLabelOfTheLanguageInPieces) {
    GeneratorOptions o;
    MenuTree tree;
    for (int i = 0; i < 200; ++i)
        tree.appendChild(kNoNode, i % 2 ? "Item" + std::to_string(i) + ",page.htm"
                                        : "[Zweite" + std::to_string(i) + "],page.htm");
    for (const int language : {1, 2}) {
        Pieces pieces;
        generateInto(pieces, o, tree, GenerationMode::MenuItemsOnly, language);
        EXPECT_EQ(pieces.bytes,
                  generate(o, tree, GenerationMode::MenuItemsOnly, language).toFileBytes());
    }
}

} // namespace
} // namespace tarvinex
