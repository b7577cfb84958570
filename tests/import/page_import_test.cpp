/*
 * Tests readAppletPage and its helpers, which read a page holding the menu applet back into
 * generator options and a menu tree. The main check is a round trip. A page generated from an
 * option set, a tree and a language is read back. Its settings are applied over options that start
 * at creation values or at defaults, the page is generated again, and the bytes must match. Other
 * tests merge pages of the two languages with addOtherLanguage, read hand-written and broken
 * fixture blocks, pick which applet is read, and decode a page in the Windows code page.
 */
#include "codegen/generator.h"
#include "import/page_import.h"
#include "io/error.h"
#include "model/menu_tree.h"
#include "model/options.h"
#include "store/tree_file.h"
#include "support/temp_dir.h"

#include <functional>
#include <gtest/gtest.h>

namespace tarvinex {
namespace {

// Generates the full page for one language and gives its file bytes, the form that is both
// compared and read back.
std::string page(const GeneratorOptions& options, const MenuTree& tree, int language) {
    return generate(options, tree, GenerationMode::FullPage, language).toFileBytes();
}

// The generated page read back into options that start elsewhere, generated again.
std::string roundTrip(const std::string& bytes, int language, GeneratorOptions& into) {
    // A page the generator wrote must read without any warning; the first warning is printed when
    // one appears.
    const ImportedPage imported = readAppletPage(bytes, {language, {}});
    EXPECT_TRUE(imported.warnings.empty())
        << (imported.warnings.empty() ? "" : imported.warnings.front());
    // Settings are applied over whatever into already holds. Starting from two different values
    // shows whether each setting the page carries is written back rather than left from the start.
    applyImportedSettings(into, imported);
    MenuTree tree;
    tree.assign(importedTree(imported));
    return page(into, tree, language);
}

// Both languages' labels in each entry, targets on some links, three levels and a separator, so
// every field of the tree format reaches the page.
const char* const kWorkedExample = "Home[Start],index.html\r\n"
                                   "Products[Produkte],products.html,_self\r\n"
                                   "\tSoftware[Software],soft.html,_blank\r\n"
                                   "\t\tTools[Werkzeuge],tools.html\r\n"
                                   "\t-[-]\r\n";

// A named change to a fresh GeneratorOptions; the name shows in failure output through PrintTo.
struct OptionSet {
    const char* name;
    std::function<void(GeneratorOptions&)> set;
};

// Option sets that between them reach every line and attribute the generator writes.
const OptionSet kOptionSets[] = {
    {"creation values", [](GeneratorOptions&) {}},
    {"defaults",
     [](GeneratorOptions& o) {
         MenuTree none;
         // applyDefaults takes a tree as well; an empty one is passed since only the options
         // matter here.
         applyDefaults(o, none);
     }},
    {"percent, codebase, no script, vertical, right, solid arrows",
     [](GeneratorOptions& o) {
         o.setOn(Opt::PercentToggle, true);
         o.setText(Opt::WidthEdit, "90");
         o.setOn(Opt::PercentToggle2, true);
         // A height emptied while its percent toggle is on must come back empty, not as a number.
         o.setText(Opt::HeightEdit, "");
         o.setOn(Opt::UseCodebase, true);
         // A codebase with backslashes and an empty archive and name check that unusual and blank
         // values survive the trip.
         o.setText(Opt::AppletCodebase, ".\\classes\\");
         o.setOn(Opt::MayScript, false);
         o.setOn(Opt::isVertical, true);
         o.setOn(Opt::AlignRight, true);
         o.setOn(Opt::UseArrows, true);
         o.setOn(Opt::ArrowSolid, true);
         o.setText(Opt::AppletArchive, "");
         o.setText(Opt::AppletName, "");
     }},
    {"every optional parameter",
     [](GeneratorOptions& o) {
         // Backslash paths, a font list with a comma, and a status text with outer blanks, markup
         // and a non-ASCII letter test what the page must escape and read back.
         o.setText(Opt::Background, "..\\images\\back.gif");
         o.setIndex(Opt::ButtonType, 5);
         o.setOn(Opt::popupOver, true);
         o.setOn(Opt::Border3D, true);
         o.setOn(Opt::AlignCenter, true);
         o.setOn(Opt::UseSound, true);
         o.setText(Opt::UseSoundclick, "click.au");
         o.setText(Opt::UseSoundfilename, "over.au");
         o.setOn(Opt::ShadowCheck, true);
         o.setText(Opt::ShadowColor, "112233");
         o.setText(Opt::ShadowHighColor, "445566");
         o.setText(Opt::FontName, "Trebuchet MS, Verdana");
         o.setText(Opt::FontSize, "9");
         o.setOn(Opt::BoldButton, true);
         o.setOn(Opt::ItalicButton, true);
         o.setOn(Opt::SubUsesSame, true);
         o.setOn(Opt::ShowText, true);
         o.setText(Opt::StatusString, "  Men\xC3\xBC > <b>here</b> ");
         // A width that carries its own percent sign.
         o.setText(Opt::WidthEdit, "12%");
     }},
    {"only the click sound, italic, arrows 3D",
     [](GeneratorOptions& o) {
         o.setOn(Opt::UseSound, true);
         o.setText(Opt::UseSoundclick, "click.au");
         // The over sound is emptied while sound stays on, so the page carries a click sound
         // alone.
         o.setText(Opt::UseSoundfilename, "");
         o.setOn(Opt::ItalicButton, true);
         o.setOn(Opt::UseArrows, true);
         o.setOn(Opt::Arrow3D, true);
     }},
    {"the user's HTML around and inside the block, with the menu script",
     [](GeneratorOptions& o) {
         o.setOn(Opt::IncludeBasicHTML, true);
         o.setText(Opt::PreAppletLines, "<html>\r\n<body>\r\n\r\n<p>Menu:</p>\r\n");
         // Blank lines, an indented comment and an unquoted parameter must come back byte for byte
         // as the user's lines inside the applet.
         o.setText(Opt::ParamLines, "<param name=\"target\" value=\"main\">\r\n"
                                    "  <!-- mine -->\r\n\r\n<param name=extra value=1>");
         o.setText(Opt::PostAppletLines, "\r\n</body>\r\n</html>");
         o.setOn(Opt::IncludeMenuScript, true);
     }},
    {"plain links for readers without scripts",
     [](GeneratorOptions& o) {
         o.setOn(Opt::IncludePlainLinks, true);
         o.setOn(Opt::IncludeMenuScript, true);
         o.setText(Opt::ParamLines, "<param name=\"menuLabel\" value=\"Main menu\">");
     }},
    {"fragments off: the lines are not on the page",
     [](GeneratorOptions& o) {
         o.setOn(Opt::IncludeBasicHTML, false);
         // With basic HTML off, this text stays in the options but is not written; the page must
         // still generate again to the same bytes.
         o.setText(Opt::PreAppletLines, "<html>");
         o.setOn(Opt::IncludeMenuScript, true);
     }},
};

struct RoundTripCase {
    // Points into kOptionSets, which lives for the whole run, so the cases can be copied freely.
    const OptionSet* options;
    const char* tree;
    int language;
};

void PrintTo(const RoundTripCase& c, std::ostream* os) {
    *os << c.options->name << ", language " << c.language;
}

class PageRoundTrip : public testing::TestWithParam<RoundTripCase> {};

TEST_P(PageRoundTrip, GeneratingAgainGivesTheSameBytes) {
    const RoundTripCase& c = GetParam();
    GeneratorOptions options;
    c.options->set(options);
    MenuTree tree;
    readTreeText(tree, c.tree);
    // The first generation is the reference that each read-back must reproduce exactly.
    const std::string first = page(options, tree, c.language);
    // A setting the reader leaves out would keep its starting value, and that would differ from
    // the page under at least one of the two starts.
    for (const bool fromDefaults : {false, true}) {
        SCOPED_TRACE(fromDefaults ? "into the defaults" : "into the creation values");
        GeneratorOptions into;
        if (fromDefaults) {
            MenuTree none;
            applyDefaults(into, none);
        }
        EXPECT_EQ(roundTrip(first, c.language, into), first);
    }
}

// Crosses every option set with three trees and both languages: 8 sets times 3 trees times 2
// languages gives 48 cases.
std::vector<RoundTripCase> roundTripCases() {
    // Besides the worked example, an empty tree and one of odd entries. Those entries are a label
    // alone, a second label alone, stray brackets, a bar, a blank indented line, and a comma in a
    // label with an image field.
    const char* trees[] = {
        kWorkedExample,
        "",
        "Home\r\n[Nur zwei]\r\nA]B[C],x,y\r\n\tPipe|inside[Pipe]\r\n\t\t\r\n"
        "Comma, in label[Komma],link.htm?a=1,_top,img.gif\r\n",
    };
    std::vector<RoundTripCase> cases;
    for (const OptionSet& set : kOptionSets) {
        for (const char* tree : trees) {
            for (const int language : {1, 2})
                cases.push_back({&set, tree, language});
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(OptionSetsTreesLanguages, PageRoundTrip,
                         testing::ValuesIn(roundTripCases()));

// Each page carries one language's labels; adding the other page fills in the rest, so the merged
// tree must equal the tree both pages came from, from either side.
TEST(PageImportTest, TwoPagesGiveBothLanguages) {
    GeneratorOptions options;
    MenuTree tree;
    readTreeText(tree, kWorkedExample);
    ImportedPage first = readAppletPage(page(options, tree, 1), {1, {}});
    addOtherLanguage(first, readAppletPage(page(options, tree, 2), {2, {}}));
    EXPECT_EQ(importedTree(first), tree.copy(kNoNode));

    // The same from the second language's side.
    ImportedPage second = readAppletPage(page(options, tree, 2), {2, {}});
    addOtherLanguage(second, readAppletPage(page(options, tree, 1), {1, {}}));
    EXPECT_EQ(importedTree(second), tree.copy(kNoNode));
}

// The two pages must hold the same items in the same order. The error names the first item where
// they part, counting from 1: Home is 1, Products 2, and Software 3. It also gives that item's
// text and level on each page.
TEST(PageImportTest, PagesOfDifferentMenusPartAtTheirFirstDifference) {
    GeneratorOptions options;
    MenuTree tree;
    readTreeText(tree, kWorkedExample);
    MenuTree other;
    readTreeText(other, "Home[Start],index.html\r\nProducts[Produkte]\r\nSoftware[Software]\r\n");
    ImportedPage first = readAppletPage(page(options, tree, 1), {1, {}});
    try {
        addOtherLanguage(first, readAppletPage(page(options, other, 2), {2, {}}));
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()),
                  "The two pages' menus part at item 3: \"Software,soft.html,_blank\" at level 1 "
                  "on the first page, \"Software\" at level 0 on the other");
    }
    // A second menu that stops early refuses to merge as well.
    MenuTree shorter;
    readTreeText(shorter, "Home[Start]\r\nProducts[Produkte]\r\n");
    EXPECT_THROW(addOtherLanguage(first, readAppletPage(page(options, shorter, 2), {2, {}})),
                 Error);
}

// Reads a page fixture from the pages folder of the test data root.
std::string fixture(const char* name) {
    return test::readBytes(std::string(TARVINEX_IMPORT_TEST_DATA) + "/pages/" + name);
}

// Writes the imported tree in the tree file format, for whole-text comparison.
std::string treeOf(const ImportedPage& page) {
    MenuTree tree;
    tree.assign(importedTree(page));
    return treeFileBytes(tree);
}

// A block written by hand: the tags' case, quotes of both kinds and none, entities, attributes
// in another order, parameters mixed with the user's own, line feeds alone, the menu in one line.
TEST(PageImportTest, HandWrittenBlockIsReadAsABrowserReadsIt) {
    // Entities in the applet name and status text come back decoded. The user's own parameter and
    // comment stay in ParamLines with CR LF line ends. The text before and after the applet
    // becomes the pre- and post-applet lines.
    const ImportedPage imported = readAppletPage(fixture("hand_written.htm"), {1, {}});
    EXPECT_TRUE(imported.warnings.empty());
    GeneratorOptions o;
    applyImportedSettings(o, imported);
    EXPECT_EQ(o.text(Opt::AppletCode), "apPopupMenu.class");
    EXPECT_EQ(o.text(Opt::AppletName), "Site & Menu");
    EXPECT_TRUE(o.isOn(Opt::PercentToggle));
    EXPECT_EQ(o.text(Opt::WidthEdit), "100");
    EXPECT_FALSE(o.isOn(Opt::PercentToggle2));
    EXPECT_EQ(o.text(Opt::HeightEdit), "24");
    EXPECT_TRUE(o.isOn(Opt::MayScript));
    EXPECT_EQ(o.index(Opt::ButtonType), 3);
    EXPECT_TRUE(o.isOn(Opt::isVertical));
    EXPECT_TRUE(o.isOn(Opt::AlignCenter));
    EXPECT_FALSE(o.isOn(Opt::UseArrows));
    EXPECT_EQ(o.text(Opt::BgColor), "FFFFFF");
    EXPECT_EQ(o.text(Opt::FontName), "Verdana");
    EXPECT_EQ(o.text(Opt::FontSize), "11");
    EXPECT_TRUE(o.isOn(Opt::BoldButton));
    EXPECT_EQ(o.text(Opt::StatusString), "\"Quoted\" & more");
    EXPECT_TRUE(o.isOn(Opt::ShowLink));
    EXPECT_EQ(o.text(Opt::ParamLines), "  <PARAM NAME=frame VALUE='main'>\r\n  <!-- kept -->");
    EXPECT_TRUE(o.isOn(Opt::IncludeBasicHTML));
    EXPECT_EQ(o.text(Opt::PreAppletLines), "<html><body>\r\n<h1>Caf\xC3\xA9</h1>");
    EXPECT_EQ(o.text(Opt::PostAppletLines), "<p>End</p>\r\n</body></html>");
    EXPECT_EQ(treeOf(imported), "Home[],index.htm,_top\r\n"
                                "R&D[],rd.htm\r\n"
                                "\t-[-]\r\n"
                                "\tLabs[],labs.htm\r\n");
}

// Broken blocks give the best menu that can be read and say what was skipped.
TEST(PageImportTest, BrokenBlocksGiveTheBestMenuAndSayWhatWasSkipped) {
    const ImportedPage imported = readAppletPage(fixture("broken.htm"), {1, {}});
    // Warnings come in the order the problems appear, and reading goes on past each. The bad
    // button type is dropped and a stray line skipped. An item three levels too deep is read one
    // level below the item before it. Without an end tag, the rest of the page becomes the
    // post-applet lines.
    EXPECT_EQ(imported.warnings,
              (std::vector<std::string>{
                  "Button type \"fat\" is not one of 0 to 5, skipped",
                  "Not a menu item, skipped: \"stray text\"",
                  "Item \"Deep,deep.htm\" stands 3 levels below the item before it; read as one "
                  "level below",
                  "The applet has no end tag (</applet>): what follows its parameters was read "
                  "as the page after it",
              }));
    EXPECT_EQ(treeOf(imported), "Top[],top.htm\r\n\tDeep[],deep.htm\r\n\tNext[]\r\n");
    GeneratorOptions o;
    applyImportedSettings(o, imported);
    EXPECT_EQ(o.text(Opt::PostAppletLines), "<p>after the menu</p>");
}

TEST(PageImportTest, WhichAppletIsRead) {
    const std::string two = fixture("two_menus.htm");
    // With no name asked for, the first applet is read, and a warning names it and counts the
    // others.
    const ImportedPage first = readAppletPage(two, {1, {}});
    EXPECT_EQ(treeOf(first), "Top menu[]\r\n");
    EXPECT_EQ(first.warnings, (std::vector<std::string>{
                                  "The page holds 2 menu applets; the first, \"top\", was read "
                                  "(its name picks another)"}));
    // A name picks the applet of that name, here the second.
    EXPECT_EQ(treeOf(readAppletPage(two, {1, "side"})), "Side menu[]\r\n");

    struct Case {
        std::string page;
        std::string name;
        std::string message;
    };
    const Case errors[] = {
        {"<p>No applet here</p>", {}, "The page holds no apPopupMenu applet"},
        {"<applet code=\"Other\"><param name=\"x\" value=\"1\"></applet>",
         {},
         "The page holds no apPopupMenu applet"},
        {two, "bottom", "The page holds no apPopupMenu applet named \"bottom\""},
        // A megabyte of nested blocks around the block: refused at once, not read for minutes.
        {[&] {
             // 200000 unclosed divs put the applets far beyond 512 levels, and the nesting error
             // is given instead of either menu.
             std::string deep;
             for (int i = 0; i < 200000; ++i)
                 deep += "<div>";
             return deep + two;
         }(),
         {},
         "The page nests its elements more than 512 deep (line 1), deeper than browsers build a "
         "page: it was not read"},
    };
    // Each page must throw an Error with exactly the given text; a page that reads without one is
    // reported.
    for (const Case& c : errors) {
        try {
            readAppletPage(c.page, {1, c.name});
            ADD_FAILURE() << "no error for " << c.page;
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
    // An applet of another code that carries a menu counts.
    EXPECT_EQ(treeOf(readAppletPage("<applet code=\"MyMenu\" width=\"1\" height=\"1\">"
                                    "<param name=\"menuItems\" value=\"{A}{B}\"></applet>",
                                    {2, {}})),
              "[A]\r\n[B]\r\n");
}

// A page written on Windows in its code page.
TEST(PageImportTest, Windows1252PageIsReadAsSuch) {
    // The bytes E9 and FC here are not valid UTF-8. The page is read in the Windows code page, and
    // both the status text and the menu come out in UTF-8.
    const ImportedPage imported =
        readAppletPage("<applet code=apPopupMenu><param name=statusString value=\"Men\xFC\">"
                       "<param name=menuItems value=\"{Caf\xE9,caf\xE9.htm}\"></applet>",
                       {1, {}});
    GeneratorOptions o;
    applyImportedSettings(o, imported);
    EXPECT_EQ(o.text(Opt::StatusString), "Men\xC3\xBC");
    EXPECT_EQ(treeOf(imported), "Caf\xC3\xA9[],caf\xC3\xA9.htm\r\n");
}

} // namespace
} // namespace tarvinex
