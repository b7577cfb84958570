/*
 * Generates repeatable test inputs: menu tree files of item lines, and a small web site of pages
 * with a menu tree linked to them. makeTreeFile seeds one mt19937 and, for each line, picks a
 * level and builds the text with the helper for the chosen shape; it writes the level as leading
 * tabs and ends the line with CR LF. The Rich shape's level step reads the previous line's text so
 * that nothing is nested under a separator. sitePagePath maps a page number to a nested path,
 * makeSitePage pads a page around a given menu block up to a byte count, and makeSiteMenu links
 * sections, topics and pages to those paths.
 */
#include "tree_maker.h"

#include <algorithm>
#include <random>
#include <span>
#include <string_view>

namespace tarvinex::bench {

namespace {

void appendLongText(std::string& text, std::size_t i, std::mt19937& rng) {
    static constexpr std::string_view kTargets[] = {"", "_self", "_blank", "_top"};
    const std::size_t length = std::uniform_int_distribution<std::size_t>(20, 80)(rng);
    // The text is replaced, not appended to, so the caller's buffer is reused for each line.
    text = "Item" + std::to_string(i) + "[Punkt" + std::to_string(i) + "],";
    // The empty target means the line gets no target field, and tail stays 0.
    const std::string_view target = kTargets[rng() % 4];
    const std::size_t tail = target.empty() ? 0 : target.size() + 1;
    // Fill the link to reach the wanted length, then the target.
    text += "page";
    // Worked through for i = 3, length 30 and target "_blank" (tail 7): the prefix
    // "Item3[Punkt3],page" is 18 bytes and 18 + 12 is not below 30, so no letters are added, and
    // the line ends as 22 bytes plus ",_blank".
    while (text.size() + 5 + tail < length)
        text += static_cast<char>('a' + rng() % 26);
    text += ".htm";
    if (!target.empty()) {
        text += ',';
        text += target;
    }
    // For large i the fixed prefix alone can pass 80 bytes, so the cut may fall inside the link or
    // the target.
    if (text.size() > 80)
        text.resize(80);
}

void appendShortText(std::string& text, std::mt19937& rng) {
    struct Word {
        std::string_view label1, label2, link;
    };
    static constexpr Word kWords[] = {
        {"Home", "Start", "index"},
        {"Products", "Produkte", "products"},
        {"Tools", "Werkzeuge", "tools"},
        {"Parts", "Teile", "parts"},
        {"News", "Neues", "news"},
        {"About", "Info", "about"},
        {"Shop", "Laden", "shop"},
        {"Help", "Hilfe", "help"},
        {"Team", "Team", "team"},
        {"Jobs", "Stellen", "jobs"},
        {"Contact", "Kontakt", "mail"},
        {"FAQ", "FAQ", "faq"},
        {"Downloads", "Downloads", "downloads"},
        {"Services", "Dienste", "services"},
        {"Support", "Hilfe", "support"},
        {"Company", "Firma", "company"},
    };
    // One draw decides everything: 1 in 20 gives a separator, bits above the low eight pick the
    // word, and pick % 4 == 1 adds ",_top". For example, pick 261 gives
    // "Products[Produkte],products.html,_top".
    const std::uint32_t pick = rng();
    if (pick % 20 == 0) {
        text = "-[-]";
        return;
    }
    const Word& w = kWords[(pick >> 8) % std::size(kWords)];
    text = w.label1;
    text += '[';
    text += w.label2;
    text += "],";
    text += w.link;
    text += ".html";
    if (pick % 4 == 1)
        text += ",_top";
}

// Words until the label is `length` characters long; the last one cut where it reaches it.
void appendLabel(std::string& text, std::span<const std::string_view> words, std::size_t length,
                 std::mt19937& rng) {
    const std::size_t start = text.size();
    // Example with length 10: "Products" (8) is short, so a space and "for" are added (12), and
    // the resize cuts it to "Products f".
    while (text.size() - start < length) {
        if (text.size() > start)
            text += ' ';
        text += words[rng() % words.size()];
    }
    text.resize(start + length);
    // A cut that ends on a space would leave a trailing blank, so it becomes 's'. Callers pass
    // lengths of at least 20, so back() always has a character.
    if (text.back() == ' ')
        text.back() = 's';
}

// An item text of a large site's menu, or now and then a separator below the top level.
void appendRichText(std::string& text, int level, std::mt19937& rng) {
    static constexpr std::string_view kWords1[] = {
        "Products",  "Services",  "Industrial", "Solutions", "for",      "and",
        "&",         "the",       "Measuring",  "Tools",     "Spare",    "Parts",
        "Customer",  "Support",   "Downloads",  "Training",  "Courses",  "Overview",
        "Catalogue", "Technical", "Data",       "Sheets",    "News",     "Press",
        "Releases",  "Careers",   "Contact",    "Partners",  "Worldwide"};
    static constexpr std::string_view kWords2[] = {
        "Produkte", "Dienste", "Industrielle", "Loesungen",  "fuer",       "und",
        "&",        "die",     "Messtechnik",  "Werkzeuge",  "Ersatz",     "Teile",
        "Service",  "Kurse",   "Unterlagen",   "Schulungen", "Ueberblick", "Katalog",
        "Technik",  "Presse",  "Neuigkeiten",  "Karriere",   "Kontakt",    "Partner"};
    static constexpr std::string_view kPaths[] = {"products", "services", "support", "downloads",
                                                  "training", "company",  "news",    "shop"};
    static constexpr std::string_view kPages[] = {"index.htm",   "overview.html", "list.php",
                                                  "details.asp", "catalogue.htm", "search.cgi"};
    static constexpr std::string_view kTargets[] = {"_blank", "_self", "_top", "_parent", "main"};
    // Separators appear only below the top level, about 1 line in 16.
    if (level > 0 && rng() % 16 == 0) {
        text = "-[-]";
        return;
    }
    std::uniform_int_distribution<std::size_t> labelLength(20, 60);
    text.clear();
    appendLabel(text, kWords1, labelLength(rng), rng);
    text += '[';
    appendLabel(text, kWords2, labelLength(rng), rng);
    text += "],";
    // The link: one to three folders, a page and a query of one to three values.
    for (std::uint32_t folders = 1 + rng() % 3; folders > 0; --folders) {
        text += kPaths[rng() % std::size(kPaths)];
        text += '/';
    }
    text += kPages[rng() % std::size(kPages)];
    text += "?id=";
    text += std::to_string(rng() % 100000);
    if (rng() % 2 == 0)
        text += "&lang=de";
    if (rng() % 3 == 0)
        text += "&sort=name&view=list";
    // Three lines in four get a target. A top-level line always gets the comma, even with no
    // target, so the picture stays in the fourth field.
    const bool target = rng() % 4 != 0;
    if (target || level == 0) {
        text += ',';
        if (target)
            text += kTargets[rng() % std::size(kTargets)];
    }
    if (level == 0) {
        text += ",images/bar/";
        text += kPaths[rng() % std::size(kPaths)];
        text += std::to_string(rng() % 100);
        text += ".gif";
    }
}

// The next line's level in a rich tree: one deeper, as deep, or back up, so every level to the
// deepest is reached; nothing hangs under a separator.
int nextRichLevel(int level, bool afterSeparator, std::mt19937& rng) {
    constexpr int kDeepest = 12;
    const std::uint32_t pick = rng() % 100;
    // A pick below 40 goes one deeper (capped at 12), unless the line before was a separator; in
    // that case the pick falls through to the same-level branch.
    if (pick < 40 && !afterSeparator)
        return std::min(level + 1, kDeepest);
    if (pick < 75 || level == 0)
        return level;
    // Otherwise the walk climbs to a shallower level chosen uniformly, e.g. from level 3 to 0, 1
    // or 2. Level 0 never reaches this line, so the range is never empty.
    return std::uniform_int_distribution<int>(0, level - 1)(rng);
}

} // namespace

std::string makeTreeFile(std::size_t nodes, std::uint32_t seed, LineShape shape) {
    std::mt19937 rng(seed);
    std::string out;
    // The per-line byte estimates only size the reservation; lines may be longer or shorter.
    out.reserve(nodes * (shape == LineShape::Rich ? 160 : shape == LineShape::Long ? 56 : 32));
    const int deepest = shape == LineShape::Long ? 7 : 8;
    int level = 0;
    std::string text;
    for (std::size_t i = 0; i < nodes; ++i) {
        if (i > 0 && shape == LineShape::Rich) {
            // At this point text still holds the previous line, which is how a separator is
            // detected.
            level = nextRichLevel(level, text == "-[-]", rng);
        } else if (i > 0) {
            const int deeper = std::min(level + 1, deepest);
            // The level is drawn from 0 to one deeper than the last line, so no line skips a
            // level.
            level = std::uniform_int_distribution<int>(0, deeper)(rng);
        }
        if (shape == LineShape::Long)
            appendLongText(text, i, rng);
        else if (shape == LineShape::Short)
            appendShortText(text, rng);
        else
            appendRichText(text, level, rng);
        // The tabs are appended first, then the text.
        out.append(static_cast<std::size_t>(level), '\t');
        out += text;
        out += "\r\n";
    }
    return out;
}

std::string sitePagePath(std::size_t i) {
    const std::string name = "p" + std::to_string(i) + ".htm";
    // Example for i = 1234: 1234 % 4 is 2, 1234 / 4 % 10 is 8 and 1234 / 40 % 10 is 0, giving
    // "s8/t0/p1234.htm".
    switch (i % 4) {
    case 0:
        return name;
    case 1:
        return "s" + std::to_string(i / 4 % 10) + "/" + name;
    case 2:
        return "s" + std::to_string(i / 4 % 10) + "/t" + std::to_string(i / 40 % 10) + "/" + name;
    default:
        return "s" + std::to_string(i / 4 % 10) + "/t" + std::to_string(i / 40 % 10) + "/u" +
               std::to_string(i / 400 % 10) + "/" + name;
    }
}

std::string makeSitePage(std::size_t i, std::size_t bytes, std::string_view block) {
    // The engine is seeded from the page number, so each page's links and table values depend only
    // on i.
    std::mt19937 rng(static_cast<std::uint32_t>(i) + 7);
    std::string page = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
                       "<title>Page " +
                       std::to_string(i) +
                       "</title>\n<style>\nbody { font-family: sans-serif; }\n"
                       "td > p { margin: 0 }\n</style>\n<script>\n"
                       "if (a < b && c > d) { document.title += ' <ok>'; }\n</script>\n"
                       "</head>\n<body>\n<div class=\"header\"><h1>Page " +
                       std::to_string(i) + "</h1></div>\n<nav>\n";
    page += block;
    page += "\n</nav>\n<div class=\"content\" id=\"content\">\n";
    // The loop stops once the page plus a 200-byte reserve for the footer reaches bytes, so the
    // last paragraph can push the page past that reserve. If the head and block already fill
    // bytes, no content is added.
    const std::size_t footer = 200;
    for (std::size_t n = 0; page.size() + footer < bytes; ++n) {
        // Every eighth chunk is a four-row table instead of a paragraph.
        if (n % 8 == 7) {
            page += "<table class=\"data\">\n<tr><th>Name</th><th>Value</th></tr>\n";
            for (int r = 0; r < 4; ++r)
                page += "<tr><td>Row " + std::to_string(r) + "</td><td>" +
                        std::to_string(rng() % 1000) + "</td></tr>\n";
            page += "</table>\n";
            continue;
        }
        page += "<p>Paragraph " + std::to_string(n) + " of page " + std::to_string(i) +
                " tells about <a href=\"p" + std::to_string(rng() % 10000) +
                ".htm\">another page</a>, with <b>bold</b> and <em>stressed</em> words &amp; "
                "an entity, and some more text to fill the line.</p>\n";
    }
    page +=
        "</div>\n<!-- footer -->\n<div class=\"footer\">&copy; Example</div>\n</body>\n</html>\n";
    return page;
}

std::string makeSiteMenu(std::size_t nodes, std::size_t pages) {
    std::string out;
    // Ten sections of nine sub-sections each hold the rest as pages, a link each.
    std::size_t page = 0;
    // Each call steps the page by 7 and wraps modulo pages, so pages must not be zero. With 100
    // pages the links run 0, 7, ..., 98, then 5.
    const auto link = [&] {
        const std::string path = sitePagePath(page % pages);
        page += 7;
        return path;
    };
    std::size_t made = 0;
    // A full section is 1 + 9 × (1 + 10) = 100 items, and made stops the walk mid-section. For
    // example, 250 nodes give two full sections and 50 items of a third.
    for (std::size_t s = 0; made < nodes; ++s) {
        out += "Section " + std::to_string(s) + "[Abschnitt " + std::to_string(s) + "]," + link() +
               "\r\n";
        ++made;
        for (std::size_t t = 0; t < 9 && made < nodes; ++t) {
            out += "\tTopic " + std::to_string(s) + "." + std::to_string(t) + "[Thema " +
                   std::to_string(s) + "." + std::to_string(t) + "]," + link() + "\r\n";
            ++made;
            for (std::size_t p = 0; p < 10 && made < nodes; ++p, ++made)
                out += "\t\tPage " + std::to_string(page) + "[Seite " + std::to_string(page) +
                       "]," + link() + ",_self\r\n";
        }
    }
    return out;
}

} // namespace tarvinex::bench
