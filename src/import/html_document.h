#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// An HTML page read the way a browser reads it: by an HTML5 parser library, so that attribute
// order, quotes, case, entities, line ends and missing end tags come out as in any browser. The
// document keeps the page's text; every element records where its tags stand in that text.
//
//   page text -> markup limits (one pass: nesting, attributes) -> parser -> HtmlNode handles
//
// The parser's own types stay in the source file: the imports see nodes only as HtmlNode
// handles and the functions below.

namespace tarvinex {

// The elements the imports look for by name; every other element is Other.
enum class HtmlTag { Other, A, Applet, Hr, Img, Li, Menu, Nav, Object, Ol, Param, Script, Ul };

// A node of a document (an element, a text, a comment): a handle that is valid while its
// document lives. A default handle is no node.
class HtmlNode {
public:
    HtmlNode() = default;
    explicit operator bool() const { return m_node != nullptr; }
    bool operator==(const HtmlNode& other) const = default;

private:
    friend struct HtmlNodeAccess;
    explicit HtmlNode(const void* node) : m_node(node) {}
    const void* m_node = nullptr;
};

class HtmlDocument {
public:
    // text: the page as UTF-8. Throws Error when the page's markup is past the limits that keep
    // reading it in time proportional to its size (markup_limits.h).

    explicit HtmlDocument(std::string text);
    ~HtmlDocument();
    HtmlDocument(const HtmlDocument&) = delete;
    HtmlDocument& operator=(const HtmlDocument&) = delete;

    const std::string& text() const { return m_text; }
    HtmlNode root() const;

private:
    struct Parsed;
    std::string m_text;
    std::unique_ptr<Parsed> m_parsed;
};

// A page file's bytes as UTF-8: text that is not valid UTF-8 is read as Windows-1252, as pages
// written on Windows are.
std::string pageText(std::string bytes);

// Calls visit for every element under node (node included when it is one), in document order;
// visit returns false to leave that element's inside out.
void forEachElement(HtmlNode node, const std::function<bool(HtmlNode)>& visit);

// The node's children, elements and others, in document order.
std::vector<HtmlNode> children(HtmlNode node);

bool isElement(HtmlNode node, HtmlTag tag);
// A <template>: what it holds is inert, no part of the page a browser shows.
bool isTemplate(HtmlNode node);
// The value of an attribute (names are compared without case), or nothing when it is missing.
std::optional<std::string_view> attribute(HtmlNode element, const char* name);
// How the attribute was written: its value with the quotes around it, if any.
std::optional<std::string_view> writtenAttribute(HtmlNode element, const char* name);

// The text a browser shows for the node, with runs of white space made one space and none at
// either end. Elements for which skip returns true are left out with all they hold; scripts
// and styles always are.
std::string shownText(HtmlNode node, const std::function<bool(HtmlNode)>& skip = nullptr);

// Where the element's start tag begins in the text and where it ends (its begin for an element
// the parser made up), and where its end tag begins and ends (nothing when there is no end tag
// in the text).
std::size_t startOffset(HtmlNode element);
std::size_t startTagEnd(HtmlNode element);
std::optional<std::size_t> endTagStart(HtmlNode element);
std::optional<std::size_t> endTagEnd(HtmlNode element);

} // namespace tarvinex
