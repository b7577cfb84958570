#include "import/html_document.h"

#include "model/text_encoding.h"

#include <cstring>
#include <vector>

namespace tarvinex {

namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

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

void appendText(std::string& out, const GumboNode* node,
                const std::function<bool(const GumboNode*)>& skip) {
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
            if (tag == GUMBO_TAG_SCRIPT || tag == GUMBO_TAG_STYLE || (skip && skip(n)))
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

HtmlDocument::HtmlDocument(std::string text) : m_text(std::move(text)) {
    m_output = gumbo_parse_with_options(&kGumboDefaultOptions, m_text.data(), m_text.size());
}

HtmlDocument::~HtmlDocument() {
    if (m_output)
        gumbo_destroy_output(&kGumboDefaultOptions, m_output);
}

const GumboNode* HtmlDocument::root() const {
    return m_output->document;
}

std::string pageText(std::string bytes) {
    if (bytes.size() >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0)
        bytes.erase(0, 3);
    return utf8FromFileText(std::move(bytes));
}

void forEachElement(const GumboNode* node, const std::function<bool(const GumboNode*)>& visit) {
    std::vector<const GumboNode*> pending{node};
    while (!pending.empty()) {
        const GumboNode* n = pending.back();
        pending.pop_back();
        const GumboVector* children = nullptr;
        if (n->type == GUMBO_NODE_DOCUMENT) {
            children = &n->v.document.children;
        } else if (n->type == GUMBO_NODE_ELEMENT || n->type == GUMBO_NODE_TEMPLATE) {
            if (!visit(n))
                continue;
            children = &n->v.element.children;
        }
        if (!children)
            continue;
        for (unsigned i = children->length; i > 0; --i)
            pending.push_back(static_cast<const GumboNode*>(children->data[i - 1]));
    }
}

bool isElement(const GumboNode* node, GumboTag tag) {
    return node && node->type == GUMBO_NODE_ELEMENT && node->v.element.tag == tag;
}

std::optional<std::string_view> attribute(const GumboNode* element, const char* name) {
    if (const GumboAttribute* a = findAttribute(element, name))
        return std::string_view(a->value);
    return std::nullopt;
}

std::optional<std::string_view> writtenAttribute(const GumboNode* element, const char* name) {
    if (const GumboAttribute* a = findAttribute(element, name))
        return std::string_view(a->original_value.data, a->original_value.length);
    return std::nullopt;
}

std::string shownText(const GumboNode* node, const std::function<bool(const GumboNode*)>& skip) {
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

std::size_t startOffset(const GumboNode* element) {
    return element->v.element.start_pos.offset;
}

std::optional<std::size_t> endTagEnd(const GumboNode* element) {
    const GumboElement& e = element->v.element;
    if (e.original_end_tag.length == 0)
        return std::nullopt;
    return e.end_pos.offset + e.original_end_tag.length;
}

} // namespace tarvinex
