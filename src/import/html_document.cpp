/*
 * Wraps the Gumbo HTML5 parser so that the imports see a page only through HtmlNode handles and
 * the free functions here. An HtmlDocument keeps the page text, runs the markup limit check on it
 * and only then parses it into a Parsed, which owns the parser's output and frees it when
 * destroyed. Each function turns its handle back into a GumboNode through HtmlNodeAccess and reads
 * the parser's fields: children, tag, attributes, text and where the written tags stand. Handles,
 * and the views the functions return, point into the parse output, so they are usable only while
 * the document lives.
 */
#include "import/html_document.h"

#include "import/markup_limits.h"
#include "model/text_encoding.h"

#include <cstring>
#include <gumbo.h>

namespace tarvinex {

// The one friend of HtmlNode: it turns a parser node into a handle and back, which lets the header
// keep the handle's pointer untyped.
struct HtmlNodeAccess {
    static HtmlNode handle(const GumboNode* node) { return HtmlNode(node); }
    static const GumboNode* node(HtmlNode handle) {
        return static_cast<const GumboNode*>(handle.m_node);
    }
};

namespace {

HtmlNode handle(const GumboNode* node) {
    return HtmlNodeAccess::handle(node);
}

const GumboNode* gumboNode(HtmlNode handle) {
    return HtmlNodeAccess::node(handle);
}

// The imports' tag names in the parser's terms. Other has no parser tag, and isElement rejects it
// before comparing, so an element of an unknown name never reads as Other.
GumboTag gumboTag(HtmlTag tag) {
    switch (tag) {
    case HtmlTag::A:
        return GUMBO_TAG_A;
    case HtmlTag::Applet:
        return GUMBO_TAG_APPLET;
    case HtmlTag::Hr:
        return GUMBO_TAG_HR;
    case HtmlTag::Img:
        return GUMBO_TAG_IMG;
    case HtmlTag::Li:
        return GUMBO_TAG_LI;
    case HtmlTag::Menu:
        return GUMBO_TAG_MENU;
    case HtmlTag::Nav:
        return GUMBO_TAG_NAV;
    case HtmlTag::Object:
        return GUMBO_TAG_OBJECT;
    case HtmlTag::Ol:
        return GUMBO_TAG_OL;
    case HtmlTag::Param:
        return GUMBO_TAG_PARAM;
    case HtmlTag::Script:
        return GUMBO_TAG_SCRIPT;
    case HtmlTag::Ul:
        return GUMBO_TAG_UL;
    case HtmlTag::Other:
        break;
    }
    return GUMBO_TAG_UNKNOWN;
}

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Null for a null handle or for a node that is not an element. Names compare by length first, then
// letter by letter without ASCII case; the first match in the element's list is returned.
const GumboAttribute* findAttribute(const GumboNode* element, const char* name) {
    if (!element || element->type != GUMBO_NODE_ELEMENT)
        return nullptr;
    const GumboVector& attributes = element->v.element.attributes;
    const std::size_t length = std::strlen(name);
    for (unsigned i = 0; i < attributes.length; ++i) {
        const auto* a = static_cast<const GumboAttribute*>(attributes.data[i]);
        if (std::strlen(a->name) != length)
            continue;
        bool same = true;
        for (std::size_t k = 0; k < length && same; ++k)
            same = lower(a->name[k]) == lower(name[k]);
        if (same)
            return a;
    }
    return nullptr;
}

// Children are pushed last first, so the first child is popped next and the text comes out in
// document order. The skip test and the script and style rule apply to node itself as well as to
// what it holds. Comments and other node kinds add nothing, and a <br> adds a space so that the
// words around it stay apart.
void appendText(std::string& out, const GumboNode* node,
                const std::function<bool(HtmlNode)>& skip) {
    // Iterative, so that a page nested deep does not run the stack out.
    std::vector<const GumboNode*> pending{node};
    while (!pending.empty()) {
        const GumboNode* n = pending.back();
        pending.pop_back();
        switch (n->type) {
        case GUMBO_NODE_TEXT:
        case GUMBO_NODE_WHITESPACE:
        case GUMBO_NODE_CDATA:
            out += n->v.text.text;
            break;
        case GUMBO_NODE_ELEMENT:
        case GUMBO_NODE_TEMPLATE: {
            const GumboTag tag = n->v.element.tag;
            if (tag == GUMBO_TAG_SCRIPT || tag == GUMBO_TAG_STYLE || (skip && skip(handle(n))))
                break;
            if (tag == GUMBO_TAG_BR)
                out += ' ';
            const GumboVector& children = n->v.element.children;
            for (unsigned i = children.length; i > 0; --i)
                pending.push_back(static_cast<const GumboNode*>(children.data[i - 1]));
            break;
        }
        default:
            break;
        }
    }
}

} // namespace

struct HtmlDocument::Parsed {
    GumboOptions options = kGumboDefaultOptions;
    GumboOutput* output = nullptr;

    explicit Parsed(std::string_view text) {
        // The parse errors are not used; recording each one copies the stack of open elements.
        options.max_errors = 0;
        // The parser reads the caller's buffer. HtmlDocument passes its m_text, which is declared
        // before m_parsed and therefore destroyed after it.
        output = gumbo_parse_with_options(&options, text.data(), text.size());
    }
    // The output is freed with the same options it was made with; copying is deleted so that this
    // happens once.
    ~Parsed() {
        if (output)
            gumbo_destroy_output(&options, output);
    }
    Parsed(const Parsed&) = delete;
    Parsed& operator=(const Parsed&) = delete;
};

HtmlDocument::HtmlDocument(std::string text) : m_text(std::move(text)) {
    // The check runs before the parse, so a page past the limits throws and is never handed to the
    // parser.
    checkMarkupLimits(m_text);
    m_parsed = std::make_unique<Parsed>(m_text);
}

HtmlDocument::~HtmlDocument() = default;

HtmlNode HtmlDocument::root() const {
    return handle(m_parsed->output->document);
}

// A UTF-8 byte order mark at the start is removed first, so it is neither kept as page text nor
// seen by utf8FromFileText.
std::string pageText(std::string bytes) {
    if (bytes.size() >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0)
        bytes.erase(0, 3);
    return utf8FromFileText(std::move(bytes));
}

// The document node itself is never passed to visit, but its children are walked; text and comment
// nodes are neither visited nor entered. Children are pushed in reverse so they pop in document
// order. A false from visit skips only that element's inside: its later siblings are still
// visited.
void forEachElement(HtmlNode node, const std::function<bool(HtmlNode)>& visit) {
    std::vector<const GumboNode*> pending{gumboNode(node)};
    while (!pending.empty()) {
        const GumboNode* n = pending.back();
        pending.pop_back();
        const GumboVector* children = nullptr;
        if (n->type == GUMBO_NODE_DOCUMENT) {
            children = &n->v.document.children;
        } else if (n->type == GUMBO_NODE_ELEMENT || n->type == GUMBO_NODE_TEMPLATE) {
            if (!visit(handle(n)))
                continue;
            children = &n->v.element.children;
        }
        if (!children)
            continue;
        for (unsigned i = children->length; i > 0; --i)
            pending.push_back(static_cast<const GumboNode*>(children->data[i - 1]));
    }
}

// A text, a comment or any other node without a child list gives an empty vector.
std::vector<HtmlNode> children(HtmlNode node) {
    const GumboNode* n = gumboNode(node);
    const GumboVector* list = nullptr;
    if (n->type == GUMBO_NODE_DOCUMENT)
        list = &n->v.document.children;
    else if (n->type == GUMBO_NODE_ELEMENT || n->type == GUMBO_NODE_TEMPLATE)
        list = &n->v.element.children;
    std::vector<HtmlNode> out;
    for (unsigned i = 0; list && i < list->length; ++i)
        out.push_back(handle(static_cast<const GumboNode*>(list->data[i])));
    return out;
}

// A template has a node type of its own, so isElement never matches one; this is how callers
// recognize it.
bool isTemplate(HtmlNode node) {
    const GumboNode* n = gumboNode(node);
    return n && n->type == GUMBO_NODE_TEMPLATE;
}

bool isElement(HtmlNode node, HtmlTag tag) {
    const GumboNode* n = gumboNode(node);
    return n && n->type == GUMBO_NODE_ELEMENT && tag != HtmlTag::Other &&
           n->v.element.tag == gumboTag(tag);
}

// The parser's decoded value, a view into its output that lasts as long as the document.
std::optional<std::string_view> attribute(HtmlNode element, const char* name) {
    if (const GumboAttribute* a = findAttribute(gumboNode(element), name))
        return std::string_view(a->value);
    return std::nullopt;
}

// original_value is a piece of the page text as the parser read it. A missing attribute gives
// nothing, not an empty view.
std::optional<std::string_view> writtenAttribute(HtmlNode element, const char* name) {
    if (const GumboAttribute* a = findAttribute(gumboNode(element), name))
        return std::string_view(a->original_value.data, a->original_value.length);
    return std::nullopt;
}

// For an element, its children are collected, so skip is asked about what it holds and not about
// the element itself. The collapse keeps one pending-space flag: a run of white space sets it only
// once something was written, and it becomes a single space only before the next visible
// character. Example: "  Home \n page  " gives "Home page".
std::string shownText(HtmlNode element, const std::function<bool(HtmlNode)>& skip) {
    const GumboNode* node = gumboNode(element);
    std::string raw;
    if (node->type == GUMBO_NODE_ELEMENT || node->type == GUMBO_NODE_TEMPLATE) {
        const GumboVector& children = node->v.element.children;
        for (unsigned i = 0; i < children.length; ++i)
            appendText(raw, static_cast<const GumboNode*>(children.data[i]), skip);
    } else {
        appendText(raw, node, skip);
    }
    std::string out;
    bool space = false;
    for (const char c : raw) {
        if (isSpace(c)) {
            space = !out.empty();
            continue;
        }
        if (space)
            out += ' ';
        space = false;
        out += c;
    }
    return out;
}

// Example: an original tag of "</></><b>" skips 6 bytes, so the element starts 6 bytes after
// start_pos. An element the parser made up has no original tag text and skips nothing.
std::size_t startOffset(HtmlNode element) {
    // An end tag without a name ("</>") is dropped by the tokenizer, but the parser counts its
    // bytes into the text of the start tag after it: the element starts where its own tag does.
    const GumboElement& e = gumboNode(element)->v.element;
    std::string_view tag(e.original_tag.data ? e.original_tag.data : "", e.original_tag.length);
    std::size_t skipped = 0;
    while (tag.substr(skipped, 3) == "</>")
        skipped += 3;
    return e.start_pos.offset + skipped;
}

// Counted from start_pos, not from startOffset, so any "</>" bytes the parser counted in front of
// the tag lie inside the span.
std::size_t startTagEnd(HtmlNode element) {
    const GumboElement& e = gumboNode(element)->v.element;
    return e.start_pos.offset + e.original_tag.length;
}

// The length of the written end tag tells whether one was in the text; an element closed
// implicitly has an empty one.
std::optional<std::size_t> endTagStart(HtmlNode element) {
    const GumboElement& e = gumboNode(element)->v.element;
    if (e.original_end_tag.length == 0)
        return std::nullopt;
    return e.end_pos.offset;
}

std::optional<std::size_t> endTagEnd(HtmlNode element) {
    const GumboElement& e = gumboNode(element)->v.element;
    if (e.original_end_tag.length == 0)
        return std::nullopt;
    return e.end_pos.offset + e.original_end_tag.length;
}

} // namespace tarvinex
