#include "import/nav_import.h"

#include "import/html_document.h"
#include "io/error.h"
#include "model/item_text.h"
#include "model/label_characters.h"

#include <vector>

namespace tarvinex {

namespace {

bool isList(HtmlNode node) {
    return isElement(node, HtmlTag::Ul) || isElement(node, HtmlTag::Ol) ||
           isElement(node, HtmlTag::Menu);
}

// The first element under node (not node itself) for which take is true, in document order,
// not looking inside elements for which stop is true.
HtmlNode firstUnder(HtmlNode node, bool (*take)(HtmlNode), bool (*stop)(HtmlNode) = nullptr) {
    HtmlNode found;
    forEachElement(node, [&](HtmlNode n) {
        if (found)
            return false;
        if (n == node)
            return true;
        if (take(n)) {
            found = n;
            return false;
        }
        return !(stop && stop(n));
    });
    return found;
}

bool isLink(HtmlNode node) {
    return isElement(node, HtmlTag::A) && attribute(node, "href").has_value();
}

// One entry of a list: a separator, or an item with its label, link, target and sub-lists.
struct Entry {
    HtmlNode node;
    bool separator;
};

// The entries of a list: its <li> and <hr> elements, also inside wrappers, but not inside
// another list.
std::vector<Entry> entriesOf(HtmlNode list) {
    std::vector<Entry> entries;
    forEachElement(list, [&](HtmlNode n) {
        if (n == list)
            return true;
        if (isElement(n, HtmlTag::Li)) {
            entries.push_back({n, false});
            return false;
        }
        if (isElement(n, HtmlTag::Hr)) {
            entries.push_back({n, true});
            return false;
        }
        return !isList(n);
    });
    return entries;
}

// The lists that hold an item's sub-items: those inside it that are inside no other of its lists.
std::vector<HtmlNode> subListsOf(HtmlNode item) {
    std::vector<HtmlNode> lists;
    forEachElement(item, [&](HtmlNode n) {
        if (n != item && isList(n)) {
            lists.push_back(n);
            return false;
        }
        return true;
    });
    return lists;
}

// A comma in a link would end it: written as the address escape that means the same.
// What an item text's link cannot hold, written as the address escapes that mean the same: a
// comma would end the link, a curly bracket the menu entry, a double quote the applet's
// parameter value.
std::string fitLink(std::string_view link) {
    std::string out;
    for (const char c : link) {
        if (c == ',')
            out += "%2C";
        else if (c == '{')
            out += "%7B";
        else if (c == '}')
            out += "%7D";
        else if (c == '"')
            out += "%22";
        else if (c != '\r' && c != '\n' && c != '\t')
            out += c;
    }
    return out;
}

// A double quote in a label would end the applet's parameter value: the page gets it as the
// character reference, which the menu shows as the quote.
std::string quoteFree(std::string label) {
    std::string out;
    for (const char c : label) {
        if (c == '"')
            out += "&quot;";
        else
            out += c;
    }
    return out;
}

struct Builder {
    int language;
    ImportedNavigation result;

    void add(std::uint32_t level, const Entry& entry) {
        if (entry.separator) {
            push(level, std::string(kSeparatorItem));
            return;
        }
        HtmlNode li = entry.node;
        // The item's own text: its sub-lists, and the navigation blocks that hold them, are
        // items of their own.
        const auto skipLists = [](HtmlNode n) { return isList(n) || isElement(n, HtmlTag::Nav); };
        HtmlNode link = isLink(li) ? li : firstUnder(li, isLink, isList);
        std::string label = shownText(link ? link : li, skipLists);
        if (label.empty() && link) {
            for (const char* name : {"aria-label", "title"}) {
                if (const auto value = attribute(link, name); value && !value->empty()) {
                    label = std::string(*value);
                    break;
                }
            }
            if (label.empty()) {
                if (HtmlNode image =
                        firstUnder(link, [](HtmlNode n) { return isElement(n, HtmlTag::Img); }))
                    label = std::string(attribute(image, "alt").value_or(""));
            }
        }
        const bool separator =
            !link && label.empty() &&
            (attribute(li, "role") == std::string_view("separator") || onlyRule(li));
        if (separator) {
            push(level, std::string(kSeparatorItem));
        } else {
            const std::string fitted = fitLabel(label);
            if (fitted != label)
                result.warnings.push_back("Label \"" + label +
                                          "\": commas, brackets and a leading \"|\", which a "
                                          "menu label cannot hold, were written as look-alikes");
            std::string remainder;
            if (link) {
                remainder = "," + fitLink(*attribute(link, "href"));
                const std::string target(attribute(link, "target").value_or(""));
                if (target.find_first_of(",{}\"") != std::string::npos)
                    result.warnings.push_back("Target \"" + target + "\" of \"" + label +
                                              "\" holds a comma, a curly bracket or a double "
                                              "quote and was left out");
                else if (!target.empty())
                    remainder += "," + target;
            }
            const std::string shown = quoteFree(fitted);
            push(level, (language == 1 ? shown + "[]" : "[" + shown + "]") + remainder);
        }
        for (HtmlNode list : subListsOf(li)) {
            for (const Entry& sub : entriesOf(list))
                add(level + 1, sub);
        }
    }

    static bool onlyRule(HtmlNode li) {
        bool rule = false;
        bool other = false;
        forEachElement(li, [&](HtmlNode n) {
            if (n == li)
                return true;
            if (isElement(n, HtmlTag::Hr))
                rule = true;
            else
                other = true;
            return false;
        });
        return rule && !other;
    }

    void push(std::uint32_t level, std::string text) {
        result.tree.levels.push_back(level);
        result.tree.texts.push_back(std::move(text));
    }
};

} // namespace

ImportedNavigation readNavigationList(std::string pageBytes, const NavImportRequest& request) {
    const HtmlDocument document(pageText(std::move(pageBytes)));
    HtmlNode root = document.root();
    HtmlNode list;
    HtmlNode linksOnly; // a <nav> of bare links
    if (!request.elementId.empty()) {
        HtmlNode element;
        forEachElement(root, [&](HtmlNode n) {
            if (!element && attribute(n, "id") == std::string_view(request.elementId))
                element = n;
            return !element;
        });
        if (!element)
            throw Error("The page holds no element with the id \"" + request.elementId + "\"");
        list = isList(element) ? element : firstUnder(element, isList);
        if (!list)
            throw Error("The element with the id \"" + request.elementId + "\" holds no list");
    } else {
        forEachElement(root, [&](HtmlNode n) {
            if (list || !isElement(n, HtmlTag::Nav))
                return !list;
            list = firstUnder(n, isList);
            if (!list && !linksOnly && firstUnder(n, isLink))
                linksOnly = n;
            return false;
        });
        if (!list && !linksOnly)
            list = firstUnder(root, isList);
        if (!list && !linksOnly)
            throw Error("The page holds no navigation list");
    }

    Builder builder{request.language, {}};
    if (list) {
        for (const Entry& entry : entriesOf(list))
            builder.add(0, entry);
    } else {
        forEachElement(linksOnly, [&](HtmlNode n) {
            if (!isLink(n))
                return true;
            builder.add(0, Entry{n, false});
            return false;
        });
    }
    return std::move(builder.result);
}

} // namespace tarvinex
