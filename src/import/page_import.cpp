#include "import/page_import.h"

#include "codegen/menu_script.h"
#include "import/html_document.h"
#include "import/menu_block.h"
#include "io/error.h"
#include "model/item_text.h"
#include "model/lines.h"

#include <algorithm>
#include <optional>

namespace tarvinex {

namespace {

bool isBlank(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return c == ' ' || c == '\t' || c == '\f'; });
}

std::string_view trimmed(std::string_view text) {
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\f'; };
    while (!text.empty() && space(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && space(text.back()))
        text.remove_suffix(1);
    return text;
}

bool isLineEnd(char c) {
    return c == '\r' || c == '\n';
}

// Where the line holding offset begins, and where it ends (before its line end).
std::size_t lineStart(std::string_view text, std::size_t offset) {
    while (offset > 0 && !isLineEnd(text[offset - 1]))
        --offset;
    return offset;
}

std::size_t lineEnd(std::string_view text, std::size_t offset) {
    while (offset < text.size() && !isLineEnd(text[offset]))
        ++offset;
    return offset;
}

// Past the line end at offset (CR LF, LF or CR), if one stands there.
std::size_t pastLineEnd(std::string_view text, std::size_t offset) {
    if (offset < text.size() && text[offset] == '\r')
        ++offset;
    if (offset < text.size() && text[offset] == '\n')
        ++offset;
    return offset;
}

// A lines option whose lines are exactly these: joined with CR LF, and an empty last line kept
// by a line end after it.
std::string linesText(const std::vector<std::string>& lines) {
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            out += "\r\n";
        out += lines[i];
    }
    if (!lines.empty() && lines.back().empty())
        out += "\r\n";
    return out;
}

std::vector<std::string> linesOf(std::string_view text) {
    std::vector<std::string> lines;
    forEachLine(text, false, [&](std::string_view line) { lines.emplace_back(line); });
    return lines;
}

// The menu items of the "menuItems" value: one per line as the generator writes them, or, in a
// value without line ends, one after the other ("{Home,index.htm}{Products}").
void readItems(std::string_view value, ImportedPage& page) {
    std::vector<std::string_view> inners;
    std::vector<std::string> skipped;
    if (value.find_first_of("\r\n") == std::string_view::npos) {
        std::string_view rest = trimmed(value);
        while (!rest.empty()) {
            const std::size_t open = rest.find('{');
            if (open != 0) {
                skipped.emplace_back(trimmed(rest.substr(0, open)));
                if (open == std::string_view::npos)
                    break;
            }
            std::size_t close = rest.find("}{", open);
            close = close == std::string_view::npos ? rest.rfind('}') : close;
            if (close == std::string_view::npos || close < open) {
                skipped.emplace_back(rest.substr(open));
                break;
            }
            inners.push_back(rest.substr(open + 1, close - open - 1));
            rest = trimmed(rest.substr(close + 1));
        }
    } else {
        forEachLine(value, false, [&](std::string_view line) {
            const std::string_view item = trimmed(line);
            if (item.empty())
                return;
            if (item.size() < 2 || item.front() != '{' || item.back() != '}') {
                skipped.emplace_back(item);
                return;
            }
            inners.push_back(item.substr(1, item.size() - 2));
        });
    }
    for (const std::string_view line : skipped) {
        if (!line.empty())
            page.warnings.push_back("Not a menu item, skipped: \"" + std::string(line) + "\"");
    }

    std::uint32_t previous = 0;
    for (std::string_view inner : inners) {
        std::uint32_t level = 0;
        while (!inner.empty() && inner.front() == '|') {
            ++level;
            inner.remove_prefix(1);
        }
        const std::uint32_t most = page.items.empty() ? 0 : previous + 1;
        if (level > most) {
            page.warnings.push_back("Item \"" + std::string(inner) + "\" stands " +
                                    std::to_string(level - previous) +
                                    " levels below the item before it; read as one level below");
            level = most;
        }
        previous = level;
        // The label ends at the first comma or bracket, so that it holds none the item text
        // would read as its own.
        const std::size_t end = std::min(inner.find_first_of(",[]"), inner.size());
        page.items.push_back(
            {level, std::string(inner.substr(0, end)), {}, std::string(inner.substr(end))});
    }
}

// What a parameter sets. Returns false for a parameter the generator does not write.
bool readParam(const std::string& name, std::string_view value, OptionSettings& s,
               ImportedPage& page) {
    if (name == "copyright")
        return true; // the generator writes its own notice
    if (name == "menuitems") {
        readItems(value, page);
        return true;
    }
    return readAppletParam(name, value, s, page.warnings);
}

// The applet tag's attributes.
void readTag(HtmlNode applet, OptionSettings& s) {
    s.text(Opt::AppletCode, attribute(applet, "code").value_or(""));
    s.text(Opt::AppletArchive, attribute(applet, "archive").value_or(""));
    s.text(Opt::AppletName, attribute(applet, "name").value_or(""));
    const std::optional<std::string_view> codebase = attribute(applet, "codebase");
    s.on(Opt::UseCodebase, codebase.has_value());
    if (codebase)
        s.text(Opt::AppletCodebase, *codebase);
    // A percentage is written without quotes; a quoted value is taken as it stands.
    const auto dimension = [&](const char* name, Opt percent, Opt edit) {
        const std::optional<std::string_view> written = writtenAttribute(applet, name);
        if (!written)
            return;
        const std::string_view value = *attribute(applet, name);
        const bool quoted =
            !written->empty() && (written->front() == '"' || written->front() == '\'');
        const bool inPercent = !quoted && !value.empty() && value.back() == '%';
        s.on(percent, inPercent);
        s.text(edit, inPercent ? value.substr(0, value.size() - 1) : value);
    };
    dimension("width", Opt::PercentToggle, Opt::WidthEdit);
    dimension("height", Opt::PercentToggle2, Opt::HeightEdit);
    s.on(Opt::MayScript, attribute(applet, "mayscript").has_value());
}

} // namespace

ImportedPage readAppletPage(std::string pageBytes, const PageImportRequest& request) {
    const HtmlDocument document(pageText(std::move(pageBytes)));
    const std::string_view text = document.text();

    const std::vector<HtmlNode> candidates = menuApplets(document);

    ImportedPage page;
    page.language = request.language;
    HtmlNode applet;
    if (request.appletName.empty()) {
        if (candidates.empty())
            throw Error("The page holds no apPopupMenu applet");
        applet = candidates.front();
        if (candidates.size() > 1)
            page.warnings.push_back("The page holds " + std::to_string(candidates.size()) +
                                    " menu applets; the first, \"" +
                                    std::string(attribute(applet, "name").value_or("")) +
                                    "\", was read (its name picks another)");
    } else {
        applet = chooseMenuApplet(candidates, request.appletName);
        if (!applet)
            throw Error("The page holds no apPopupMenu applet named \"" + request.appletName +
                        "\"");
    }

    OptionSettings settings;
    readTag(applet, settings);

    // Parameters the generator writes set options; what a missing one means comes first.
    readMissingAppletParams(settings);
    const std::vector<HtmlNode> params = appletParams(applet);
    struct Range {
        std::size_t begin;
        std::size_t end;
    };
    std::vector<Range> known; // where the known parameters stand in the text
    std::optional<std::size_t> itemsAt;
    for (HtmlNode param : params) {
        const std::string name = paramName(param);
        if (!readParam(name, attribute(param, "value").value_or(""), settings, page))
            continue;
        const std::size_t begin = startOffset(param);
        if (name == "menuitems")
            itemsAt = begin;
        known.push_back({begin, startTagEnd(param)});
    }
    if (!itemsAt)
        page.warnings.push_back("The applet has no \"menuItems\" parameter: the menu is empty");

    // The menu as plain links for readers without the script: a list after the parameters.
    // The generator writes it again from the items.
    HtmlNode plainLinks;
    for (const HtmlNode child : itemsAt ? children(applet) : std::vector<HtmlNode>()) {
        if (isElement(child, HtmlTag::Ul) && startOffset(child) > *itemsAt) {
            plainLinks = child;
            break;
        }
    }
    settings.on(Opt::IncludePlainLinks, static_cast<bool>(plainLinks));
    if (plainLinks) {
        const std::size_t begin = startOffset(plainLinks);
        known.push_back({begin, endTagEnd(plainLinks).value_or(begin + 1)});
    }

    // The block: the applet's start tag to its end tag. Without an end tag, the block ends with
    // its last parameter, and what follows is the page after it, as it shows in a browser.
    const std::size_t tagBegin = startOffset(applet);
    const std::size_t tagEnd = startTagEnd(applet);
    std::size_t bodyEnd;
    std::size_t after;
    if (const std::optional<std::size_t> end = endTagEnd(applet)) {
        bodyEnd = *endTagStart(applet);
        after = *end;
    } else {
        bodyEnd = tagEnd;
        for (HtmlNode param : params)
            bodyEnd = std::max(bodyEnd, startTagEnd(param));
        after = bodyEnd;
        page.warnings.push_back("The applet has no end tag (</applet>): what follows its "
                                "parameters was read as the page after it");
    }

    // Lines inside the block that are not the generator's parameters: the user's own.
    std::vector<std::string> paramLines;
    for (std::size_t pos = tagEnd; pos <= bodyEnd;) {
        const std::size_t end = std::min(lineEnd(text, pos), bodyEnd);
        const std::string_view line = text.substr(pos, end - pos);
        const bool first = pos == tagEnd;
        const bool last = end == bodyEnd;
        const bool isKnown = std::any_of(known.begin(), known.end(), [&](const Range& r) {
            return r.begin < std::max(end, pos + 1) && pos < r.end;
        });
        if (!isKnown && !((first || last) && isBlank(line)))
            paramLines.emplace_back(line);
        if (end >= bodyEnd)
            break;
        pos = pastLineEnd(text, end);
    }
    settings.text(Opt::ParamLines, linesText(paramLines));

    // The lines before and after the block.
    std::vector<std::string> pre = linesOf(text.substr(0, lineStart(text, tagBegin)));
    if (const std::string_view lead =
            text.substr(lineStart(text, tagBegin), tagBegin - lineStart(text, tagBegin));
        !isBlank(lead))
        pre.emplace_back(lead);
    std::vector<std::string> post;
    const std::size_t afterLine = lineEnd(text, after);
    if (const std::string_view tail = text.substr(after, afterLine - after); !isBlank(tail))
        post.emplace_back(tail);
    for (std::string& line : linesOf(text.substr(pastLineEnd(text, afterLine))))
        post.push_back(std::move(line));
    const bool script = !post.empty() && post.front() == kMenuScriptLine;
    if (script)
        post.erase(post.begin());
    settings.on(Opt::IncludeBasicHTML, !pre.empty() || !post.empty());
    settings.text(Opt::PreAppletLines, linesText(pre));
    settings.text(Opt::PostAppletLines, linesText(post));
    settings.on(Opt::IncludeMenuScript, script);

    page.settings = std::move(settings.list);
    return page;
}

void addOtherLanguage(ImportedPage& page, const ImportedPage& other) {
    const std::size_t common = std::min(page.items.size(), other.items.size());
    for (std::size_t i = 0; i <= common; ++i) {
        const bool ended = i == common;
        if (ended && page.items.size() == other.items.size())
            break;
        if (!ended && page.items[i].level == other.items[i].level)
            continue;
        const auto describe = [&](const ImportedPage& p) {
            if (i >= p.items.size())
                return std::string("no item");
            return "\"" + p.items[i].label + p.items[i].remainder + "\" at level " +
                   std::to_string(p.items[i].level);
        };
        throw Error("The two pages' menus part at item " + std::to_string(i + 1) + ": " +
                    describe(page) + " on the first page, " + describe(other) + " on the other");
    }
    for (std::size_t i = 0; i < common; ++i)
        page.items[i].otherLabel = other.items[i].label;
    page.hasOtherLanguage = true;
}

TreeCopy importedTree(const ImportedPage& page) {
    TreeCopy tree;
    tree.levels.reserve(page.items.size());
    tree.texts.reserve(page.items.size());
    for (const ImportedItem& item : page.items) {
        std::string other = item.otherLabel;
        // A separator is one in both languages.
        if (!page.hasOtherLanguage && item.label == "-" && item.remainder.empty())
            other = "-";
        const std::string& first = page.language == 1 ? item.label : other;
        const std::string& second = page.language == 1 ? other : item.label;
        tree.levels.push_back(item.level);
        tree.texts.push_back(first + "[" + second + "]" + item.remainder);
    }
    return tree;
}

void applyImportedSettings(GeneratorOptions& options, const ImportedPage& page) {
    applySettings(options, page.settings);
}

} // namespace tarvinex
