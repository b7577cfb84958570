/*
 * Finds a page's menu applet in the parser's tree and the stretch of text its block covers.
 * menuApplets gathers the candidate applets, chooseMenuApplet picks one, and menuBlockPlace
 * measures it: from its start tag to its end tag (or, without one, to its last parameter or plain
 * links list), then over a menu script line that follows. findMenuBlock asks the one-pass scan
 * first and builds an HtmlDocument only when the scan leaves the page to the parser.
 */
#include "import/menu_block.h"

#include "codegen/menu_script.h"

#include <algorithm>

namespace tarvinex {

namespace {

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string lowered(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), lower);
    return out;
}

// Blanks leave out line ends, so scriptLineStart can allow exactly one of them between its two
// runs of blanks.
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\f';
}

bool isSpace(char c) {
    return isBlank(c) || c == '\r' || c == '\n';
}

std::string_view trimmed(std::string_view text, bool (*space)(char)) {
    while (!text.empty() && space(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && space(text.back()))
        text.remove_suffix(1);
    return text;
}

bool hasMenuItems(HtmlNode applet) {
    const std::vector<HtmlNode> params = appletParams(applet);
    return std::any_of(params.begin(), params.end(),
                       [](HtmlNode p) { return paramName(p) == "menuitems"; });
}

} // namespace

bool isMenuCode(std::string_view code) {
    // Only blanks are trimmed. " APPopupMenu.class " lowers to "appopupmenu.class", loses ".class"
    // and matches. A bare ".class" (size 6) is kept whole and does not match.
    std::string c = lowered(trimmed(code, isBlank));
    if (c.size() > 6 && c.compare(c.size() - 6, 6, ".class") == 0)
        c.resize(c.size() - 6);
    return c == "appopupmenu";
}

std::size_t scriptLineStart(std::string_view text, std::size_t at) {
    while (at < text.size() && isBlank(text[at]))
        ++at;
    // A CRLF counts as a single line end. A second line end stays where it is, so the caller finds
    // no '<' at the returned offset.
    if (at < text.size() && text[at] == '\r')
        at += text.compare(at, 2, "\r\n") == 0 ? 2 : 1;
    else if (at < text.size() && text[at] == '\n')
        ++at;
    while (at < text.size() && isBlank(text[at]))
        ++at;
    return at;
}

bool namesMenuScript(std::string_view src) {
    src = trimmed(src, isSpace);
    // Query and fragment go before the folder is cut: "js/apmenu.js?v=2#x" becomes "js/apmenu.js",
    // then "apmenu.js".
    src = src.substr(0, std::min(src.find_first_of("?#"), src.size()));
    const std::size_t slash = src.find_last_of("/\\");
    return src.substr(slash == std::string_view::npos ? 0 : slash + 1) == kMenuScriptFileName;
}

std::vector<HtmlNode> menuApplets(const HtmlDocument& document) {
    std::vector<HtmlNode> byCode;
    std::vector<HtmlNode> withItems;
    forEachElement(document.root(), [&](HtmlNode n) {
        if (isTemplate(n))
            return false; // inert
        if (!isElement(n, HtmlTag::Applet))
            return true;
        if (const auto code = attribute(n, "code"); code && isMenuCode(*code))
            byCode.push_back(n);
        else if (byCode.empty() && hasMenuItems(n))
            withItems.push_back(n);
        return true;
    });
    return byCode.empty() ? withItems : byCode;
}

HtmlNode chooseMenuApplet(const std::vector<HtmlNode>& applets, std::string_view name) {
    if (name.empty())
        return applets.empty() ? HtmlNode() : applets.front();
    for (HtmlNode applet : applets) {
        // A missing name attribute compares unequal to any nonempty name.
        if (attribute(applet, "name") == name)
            return applet;
    }
    return {};
}

std::vector<HtmlNode> appletParams(HtmlNode applet) {
    std::vector<HtmlNode> params;
    forEachElement(applet, [&](HtmlNode n) {
        // The applet itself is the walk's root and must not be cut. Only nested applets and
        // objects keep their parameters to themselves.
        if (n != applet && (isElement(n, HtmlTag::Applet) || isElement(n, HtmlTag::Object)))
            return false;
        if (isElement(n, HtmlTag::Param))
            params.push_back(n);
        return true;
    });
    return params;
}

std::string paramName(HtmlNode param) {
    return lowered(attribute(param, "name").value_or(""));
}

HtmlNode plainLinksList(HtmlNode applet) {
    std::optional<std::size_t> itemsAt;
    for (HtmlNode param : appletParams(applet)) {
        // Only the first menuItems parameter sets where the list may start. The list must be a
        // direct child <ul> that begins after it.
        if (paramName(param) == "menuitems") {
            itemsAt = startOffset(param);
            break;
        }
    }
    if (!itemsAt)
        return {};
    for (const HtmlNode child : children(applet)) {
        if (isElement(child, HtmlTag::Ul) && startOffset(child) > *itemsAt)
            return child;
    }
    return {};
}

MenuBlockPlace menuBlockPlace(const HtmlDocument& document, HtmlNode applet) {
    MenuBlockPlace place;
    place.begin = startOffset(applet);
    if (const std::optional<std::size_t> end = endTagEnd(applet)) {
        place.end = *end;
    } else {
        // With no end tag, the block ends at whichever ends last: the start tag, a parameter's
        // start tag, or the links list (its end tag, else its start tag).
        place.endTag = false;
        place.end = startTagEnd(applet);
        for (HtmlNode param : appletParams(applet))
            place.end = std::max(place.end, startTagEnd(param));
        if (const HtmlNode list = plainLinksList(applet))
            place.end = std::max(place.end, endTagEnd(list).value_or(startTagEnd(list)));
    }

    // The script line: blanks, at most one line end, blanks, then the script element.
    const std::string_view text = document.text();
    const std::size_t at = scriptLineStart(text, place.end);
    // Without a '<' at the line's start there is no script line, and the tree walk is skipped.
    if (at >= text.size() || text[at] != '<')
        return place;
    forEachElement(document.root(), [&](HtmlNode n) {
        if (place.scriptLine)
            return false;
        if (!isElement(n, HtmlTag::Script))
            return true;
        // Scripts that begin before at let the walk go on. Only the script that begins exactly at
        // at is examined.
        if (startOffset(n) != at)
            return startOffset(n) < at;
        const std::optional<std::string_view> src = attribute(n, "src");
        // An end tag that starts where the start tag ends means the script has no content.
        if (src && namesMenuScript(*src) && endTagStart(n) == startTagEnd(n)) {
            place.end = *endTagEnd(n);
            place.scriptLine = true;
        }
        return false;
    });
    return place;
}

std::optional<MenuBlockPlace> findMenuBlock(std::string_view text, std::string_view name) {
    // A scan answer, including "no menu applet", is returned without the parser. Only an empty
    // optional falls through to it.
    if (const std::optional<ScannedMenuBlock> scanned = scanMenuBlock(text, name))
        return scanned->block;
    return parsedMenuBlock(text, name);
}

std::optional<MenuBlockPlace> parsedMenuBlock(std::string_view text, std::string_view name) {
    const HtmlDocument document{std::string(text)};
    const HtmlNode applet = chooseMenuApplet(menuApplets(document), name);
    if (!applet)
        return std::nullopt;
    return menuBlockPlace(document, applet);
}

} // namespace tarvinex
