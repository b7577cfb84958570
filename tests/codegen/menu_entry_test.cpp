// Items read the way the menu script reads them, and texts made safe for HTML.
#include "codegen/menu_entry.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace tarvinex {
namespace {

// A backslash before t, r or n gives a tab, carriage return or newline; before any other character
// it gives that character, so a doubled backslash gives one. A lone backslash at the end is kept.
std::string unescape(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        const char c = text[++i];
        out += c == 't' ? '\t' : c == 'r' ? '\r' : c == 'n' ? '\n' : c;
    }
    return out;
}

// One table row: level and text go in, the other fields are what readMenuEntry must give.
struct EntryRow {
    std::size_t level = 0;
    std::string text;
    bool separator = false;
    std::string label, link, target, image;
};

// The table the script's tests read too (tests/web/script/items.test.js).
std::vector<EntryRow> entryTable() {
    // If the file cannot be opened the loop reads nothing; the size check in the test then fails.
    std::ifstream file(std::string(TARVINEX_CODEGEN_TEST_DATA) + "/menu_entries.tsv");
    std::vector<EntryRow> rows;
    std::string line;
    while (std::getline(file, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::vector<std::string> cells;
        std::size_t start = 0;
        // Cells are split on real tabs before they are unescaped, so an escaped tab inside a cell
        // does not split it.
        for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
            cells.push_back(unescape(line.substr(start, tab - start)));
        cells.push_back(unescape(line.substr(start)));
        // A malformed row is reported and skipped, so the remaining rows are still checked.
        if (cells.size() != 7) {
            ADD_FAILURE() << "a row of seven cells: " << line;
            continue;
        }
        // Only "1" marks a separator; any other value reads as false.
        rows.push_back({std::stoul(cells[0]), cells[1], cells[2] == "1", cells[3], cells[4],
                        cells[5], cells[6]});
    }
    return rows;
}

TEST(MenuEntryTest, ItemsReadAsTheScriptReadsThem) {
    const std::vector<EntryRow> rows = entryTable();
    // Guards against a missing or truncated table passing with no rows checked.
    ASSERT_GT(rows.size(), 30u);
    for (const EntryRow& row : rows) {
        const MenuEntry e = readMenuEntry(row.text, row.level);
        // The fields are compared as one vector, so a failing row shows every field at once.
        EXPECT_EQ((std::vector<std::string>{e.separator ? "1" : "0", std::string(e.label),
                                            std::string(e.link), std::string(e.target),
                                            std::string(e.image)}),
                  (std::vector<std::string>{row.separator ? "1" : "0", row.label, row.link,
                                            row.target, row.image}))
            << "level " << row.level << ": " << row.text;
    }
}

TEST(MenuEntryTest, ScriptLinks) {
    // Leading spaces and any letter case are accepted, but the scheme must open the link and end
    // in a colon.
    for (const char* link : {"javascript:go()", "  JavaScript:x", "JAVASCRIPT:"})
        EXPECT_TRUE(isScriptLink(link)) << link;
    for (const char* link : {"index.htm", "java.htm", "x javascript:y", "javascript", ""})
        EXPECT_FALSE(isScriptLink(link)) << link;
}

TEST(MenuEntryTest, PictureTitles) {
    // The title is the part after the last slash or backslash, without a query and the last
    // extension: "C:/a/b.c.jpg" gives "b.c". "a/" has nothing after its slash and stays whole.
    const std::pair<const char*, const char*> cases[] = {
        {"logo.gif", "logo"},        {"pics\\home.png", "home"}, {"C:/a/b.c.jpg", "b.c"},
        {"http://x/z.gif?v=1", "z"}, {"noext", "noext"},         {"a/", "a/"},
    };
    for (const auto& [path, title] : cases)
        EXPECT_EQ(pictureTitle(path), title) << path;
}

TEST(MenuEntryTest, HtmlTextEscapesAndKeepsCharacterReferences) {
    const std::pair<const char*, const char*> cases[] = {
        {"Fish & Chips", "Fish &amp; Chips"},
        {"<b>x</b>", "&lt;b&gt;x&lt;/b&gt;"},
        {R"(Say "Hi", it's)", "Say &quot;Hi&quot;, it&#39;s"},
        {"a.htm?x=1&y=2", "a.htm?x=1&amp;y=2"},
        // A reference already written reads the same in the applet's attribute and in the list.
        {"Tom&#39;s &quot;Best&quot; &amp; Co", "Tom&#39;s &quot;Best&quot; &amp; Co"},
        {"&#x2F;&#X2f;&auml;&nbsp;", "&#x2F;&#X2f;&auml;&nbsp;"},
        // Not references: escaped.
        {"&; &#; &#x; &# 1; &1a; &amp &x-y;",
         "&amp;; &amp;#; &amp;#x; &amp;# 1; &amp;1a; &amp;amp &amp;x-y;"},
        {"&", "&amp;"},
        {"", ""},
        {"plain ü text", "plain ü text"},
    };
    for (const auto& [text, html] : cases) {
        // Starting with "<" checks that appendHtmlText appends and leaves text already in the
        // string unescaped.
        std::string out = "<";
        appendHtmlText(out, text);
        EXPECT_EQ(out, std::string("<") + html) << text;
    }
}

} // namespace
} // namespace tarvinex
