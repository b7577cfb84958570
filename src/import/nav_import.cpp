#include "import/nav_import.h"

#include "import/html_document.h"
#include "io/error.h"
#include "model/item_text.h"

#include <vector>

namespace tarvinex {

namespace {

bool isList(const GumboNode* node) {
    return isElement(node, GUMBO_TAG_UL) || isElement(node, GUMBO_TAG_OL) ||
           isElement(node, GUMBO_TAG_MENU);
}

// The first element under node (not node itself) for which take is true, in document order,
// not looking inside elements for which stop is true.
const GumboNode* firstUnder(const GumboNode* node, bool (*take)(const GumboNode*),
                            bool (*stop)(const GumboNode*) = nullptr) {
    const GumboNode* found = nullptr;
    forEachElement(node, [&](const GumboNode* n) {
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

bool isLink(const GumboNode* node) {
    return isElement(node, GUMBO_TAG_A) && attribute(node, "href").has_value();
}

// One entry of a list: a separator, or an item with its label, link, target and sub-lists.
struct Entry {
    const GumboNode* node;
    bool separator;
};

// The entries of a list: its <li> and <hr> elements, also inside wrappers, but not inside
// another list.
std::vector<Entry> entriesOf(const GumboNode* list) {
    std::vector<Entry> entries;
    forEachElement(list, [&](const GumboNode* n) {
        if (n == list)
            return true;
        if (isElement(n, GUMBO_TAG_LI)) {
            entries.push_back({n, false});
            return false;
        }
        if (isElement(n, GUMBO_TAG_HR)) {
            entries.push_back({n, true});
            return false;
        }
        return !isList(n);
    });
    return entries;
}

// The lists that hold an item's sub-items: those inside it that are inside no other of its lists.
std::vector<const GumboNode*> subListsOf(const GumboNode* item) {
    std::vector<const GumboNode*> lists;
    forEachElement(item, [&](const GumboNode* n) {
        if (n != item && isList(n)) {
            lists.push_back(n);
            return false;
        }
        return true;
    });
    return lists;
}

// Replaces what an item text cannot hold in a label by characters that look the same.
std::string fitLabel(std::string label, bool& changed) {
    std::string out;
    for (std::size_t i = 0; i < label.size(); ++i) {
        const char c = label[i];
        if (c == ',') {
            out += "\xEF\xBC\x8C"; // FULLWIDTH COMMA
        } else if (c == '[') {
            out += "\xEF\xBC\xBB"; // FULLWIDTH LEFT SQUARE BRACKET
        } else if (c == ']') {
            out += "\xEF\xBC\xBD"; // FULLWIDTH RIGHT SQUARE BRACKET
        } else if (c == '|' && out.empty()) {
            out += "\xEF\xBD\x9C"; // FULLWIDTH VERTICAL LINE: a leading bar reads as a level
        } else {
            out += c;
            continue;
        }
        changed = true;
    }
    return out;
}

// A comma in a link would end it: written as the address escape that means the same.
std::string fitLink(std::string_view link) {
    std::string out;
    for (const char c : link) {
        if (c == ',')
            out += "%2C";
        else if (c != '\r' && c != '\n' && c != '\t')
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
        const GumboNode* li = entry.node;
        // The item's own text: its sub-lists, and the navigation blocks that hold them, are
        // items of their own.
        const auto skipLists = [](const GumboNode* n) {
            return isList(n) || isElement(n, GUMBO_TAG_NAV);
        };
        const GumboNode* link = isLink(li) ? li : firstUnder(li, isLink, isList);
        std::string label = shownText(link ? link : li, skipLists);
        if (label.empty() && link) {
            for (const char* name : {"aria-label", "title"}) {
                if (const auto value = attribute(link, name); value && !value->empty()) {
                    label = std::string(*value);
                    break;
                }
            }
            if (label.empty()) {
                if (const GumboNode* image = firstUnder(
                        link, [](const GumboNode* n) { return isElement(n, GUMBO_TAG_IMG); }))
                    label = std::string(attribute(image, "alt").value_or(""));
            }
        }
        const bool separator =
            !link && label.empty() &&
            (attribute(li, "role") == std::string_view("separator") || onlyRule(li));
        if (separator) {
            push(level, std::string(kSeparatorItem));
        } else {
            bool changed = false;
            const std::string fitted = fitLabel(label, changed);
            if (changed)
                result.warnings.push_back("Label \"" + label +
                                          "\": commas and brackets, which a menu label cannot "
                                          "hold, were written as look-alikes");
            std::string remainder;
            if (link) {
                remainder = "," + fitLink(*attribute(link, "href"));
                const std::string target(attribute(link, "target").value_or(""));
                if (target.find(',') != std::string::npos)
                    result.warnings.push_back("Target \"" + target + "\" of \"" + label +
                                              "\" holds a comma and was left out");
                else if (!target.empty())
                    remainder += "," + target;
            }
            push(level, (language == 1 ? fitted + "[]" : "[" + fitted + "]") + remainder);
        }
        for (const GumboNode* list : subListsOf(li)) {
            for (const Entry& sub : entriesOf(list))
                add(level + 1, sub);
        }
    }

    static bool onlyRule(const GumboNode* li) {
        bool rule = false;
        bool other = false;
        forEachElement(li, [&](const GumboNode* n) {
            if (n == li)
                return true;
            if (isElement(n, GUMBO_TAG_HR))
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
    const GumboNode* root = document.root();
    const GumboNode* list = nullptr;
    const GumboNode* linksOnly = nullptr; // a <nav> of bare links
    if (!request.elementId.empty()) {
        const GumboNode* element = nullptr;
        forEachElement(root, [&](const GumboNode* n) {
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
        forEachElement(root, [&](const GumboNode* n) {
            if (list || !isElement(n, GUMBO_TAG_NAV))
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
        forEachElement(linksOnly, [&](const GumboNode* n) {
            if (!isLink(n))
                return true;
            builder.add(0, Entry{n, false});
            return false;
        });
    }
    return std::move(builder.result);
}

} // namespace tarvinex
