#pragma once

#include <functional>
#include <gumbo.h>
#include <optional>
#include <string>
#include <string_view>

// An HTML page read the way a browser reads it: the HTML5 parsing rules (through the Gumbo
// parser), so that attribute order, quotes, case, entities, line ends and missing end tags come
// out as in any browser. The document keeps the page's text; every element records where its
// tags stand in that text.

namespace tarvinex {

class HtmlDocument {
public:
    // text: the page as UTF-8.
    explicit HtmlDocument(std::string text);
    ~HtmlDocument();
    HtmlDocument(const HtmlDocument&) = delete;
    HtmlDocument& operator=(const HtmlDocument&) = delete;

    const std::string& text() const { return m_text; }
    const GumboNode* root() const;

private:
    std::string m_text;
    GumboOutput* m_output = nullptr;
};

// A page file's bytes as UTF-8: text that is not valid UTF-8 is read as Windows-1252, as pages
// written on Windows are.
std::string pageText(std::string bytes);

// Calls visit for every element under node (node included when it is one), in document order;
// visit returns false to leave that element's inside out.
void forEachElement(const GumboNode* node, const std::function<bool(const GumboNode*)>& visit);

bool isElement(const GumboNode* node, GumboTag tag);
// The value of an attribute (names are compared without case), or nothing when it is missing.
std::optional<std::string_view> attribute(const GumboNode* element, const char* name);
// How the attribute was written: its value with the quotes around it, if any.
std::optional<std::string_view> writtenAttribute(const GumboNode* element, const char* name);

// The text a browser shows for the node, with runs of white space made one space and none at
// either end. Elements for which skip returns true are left out with all they hold; scripts
// and styles always are.
std::string shownText(const GumboNode* node,
                      const std::function<bool(const GumboNode*)>& skip = nullptr);

// Where the element's start tag begins in the text, and where its end tag ends (the start tag's
// end when there is no end tag in the text).
std::size_t startOffset(const GumboNode* element);
std::optional<std::size_t> endTagEnd(const GumboNode* element);

} // namespace tarvinex
