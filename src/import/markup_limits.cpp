/*
 * Measures a page before the real parse: the deepest nesting of its elements, the most attributes
 * on one tag, the work the list of active formatting elements costs, and whether a <select> opens
 * inside SVG or MathML. measureMarkup feeds the Scanner's tokens one by one to TreeBuilding, which
 * replays the insertion modes on a stack of Element records and a list of Formatting entries that
 * refer to elements by numeric id, with no nodes. The first token that passes a limit sets
 * m_passed and ends the run, leaving its offset in MarkupReach. checkMarkupLimits turns that
 * offset and the reach into an Error that names the limit and the line.
 */
#include "import/markup_limits.h"

#include "io/error.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <gumbo.h>
#include <initializer_list>
#include <string>
#include <vector>

// The pass is the parser's tree building reduced to what decides its stack of open elements and
// its list of active formatting elements: the same insertion modes and rules, the same tag names
// (the parser's own table of them), no nodes. The rules are those of the Gumbo version the
// program links, which differ from today's HTML standard in places: an end tag of a formatting
// element that is not open is dropped, for one, and the mode after a table or a select box is
// chosen by the element names alone.
//
//   text -> Scanner (tokens: tags with their attributes, text, comments) -> TreeBuilding (the
//   stack of open elements, the active formatting elements, the insertion mode) -> MarkupReach

namespace tarvinex {

namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

bool isAlpha(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// word must be given in lower case, since only the text side is lowered. A word that would run
// past the end of the text never matches.
bool sameWord(std::string_view text, std::size_t at, std::string_view word) {
    if (at + word.size() > text.size())
        return false;
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (lower(text[at + i]) != word[i])
            return false;
    }
    return true;
}

// A linear search, meant for the short tag lists written out at each call.
bool in(GumboTag tag, std::initializer_list<GumboTag> tags) {
    return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

// What the tree building asks of an HTML element's name, one bit each.
enum TagClass : std::uint32_t {
    kSpecial = 1u << 0,     // a block that stops the search for a list item or an end tag
    kImpliedEnd = 1u << 1,  // closed by the start of what cannot stand in it (<p>, <li>, ...)
    kScopeMarker = 1u << 2, // bounds the search for an open element
    kHeading = 1u << 3,     // <h1> to <h6>
    kBlockStart = 1u << 4,  // its start tag ends an open paragraph
    kBlockEnd = 1u << 5,    // its end tag closes the element and all above it
    kFormatting = 1u << 6,  // reopened across blocks (<b>, <font>, ...; not <a> and <nobr>)
    kAdoptedEnd = 1u << 7,  // its end tag runs the adoption agency
    kBreakOut = 1u << 8,    // its start tag closes SVG and MathML content
    kFromHead = 1u << 9,    // in the body, handled as in the head
    kVoid = 1u << 10,       // opened and closed at once, after reopening the formatting
    kTablePart = 1u << 11,  // dropped in the body
    kMathText = 1u << 12,   // a MathML element that holds HTML text
    kImpliedEndThoroughly = 1u << 13, // closed at the end of a template
};

// Built once, on first use, from the lists below. A tag in several lists gets the OR of their
// bits, so <b> carries kFormatting, kAdoptedEnd and kBreakOut. The array has one entry for each
// value from 0 to GUMBO_TAG_LAST, and a tag that no list names stays 0.
const std::array<std::uint32_t, GUMBO_TAG_LAST + 1>& tagClasses() {
    static const std::array<std::uint32_t, GUMBO_TAG_LAST + 1> table = [] {
        std::array<std::uint32_t, GUMBO_TAG_LAST + 1> t{};
        const auto set = [&t](std::uint32_t c, std::initializer_list<GumboTag> tags) {
            for (const GumboTag tag : tags)
                t[tag] |= c;
        };
        // clang-format off
        set(kSpecial, {
            GUMBO_TAG_ADDRESS, GUMBO_TAG_APPLET, GUMBO_TAG_AREA, GUMBO_TAG_ARTICLE, GUMBO_TAG_ASIDE,
            GUMBO_TAG_BASE, GUMBO_TAG_BASEFONT, GUMBO_TAG_BGSOUND, GUMBO_TAG_BLOCKQUOTE,
            GUMBO_TAG_BODY, GUMBO_TAG_BR, GUMBO_TAG_BUTTON, GUMBO_TAG_CAPTION, GUMBO_TAG_CENTER,
            GUMBO_TAG_COL, GUMBO_TAG_COLGROUP, GUMBO_TAG_MENUITEM, GUMBO_TAG_DD, GUMBO_TAG_DETAILS,
            GUMBO_TAG_DIR, GUMBO_TAG_DIV, GUMBO_TAG_DL, GUMBO_TAG_DT, GUMBO_TAG_EMBED,
            GUMBO_TAG_FIELDSET, GUMBO_TAG_FIGCAPTION, GUMBO_TAG_FIGURE, GUMBO_TAG_FOOTER,
            GUMBO_TAG_FORM, GUMBO_TAG_FRAME, GUMBO_TAG_FRAMESET, GUMBO_TAG_H1, GUMBO_TAG_H2,
            GUMBO_TAG_H3, GUMBO_TAG_H4, GUMBO_TAG_H5, GUMBO_TAG_H6, GUMBO_TAG_HEAD,
            GUMBO_TAG_HEADER, GUMBO_TAG_HGROUP, GUMBO_TAG_HR, GUMBO_TAG_HTML, GUMBO_TAG_IFRAME,
            GUMBO_TAG_IMG, GUMBO_TAG_INPUT, GUMBO_TAG_ISINDEX, GUMBO_TAG_LI, GUMBO_TAG_LINK,
            GUMBO_TAG_LISTING, GUMBO_TAG_MARQUEE, GUMBO_TAG_MENU, GUMBO_TAG_META, GUMBO_TAG_NAV,
            GUMBO_TAG_NOEMBED, GUMBO_TAG_NOFRAMES, GUMBO_TAG_NOSCRIPT, GUMBO_TAG_OBJECT,
            GUMBO_TAG_OL, GUMBO_TAG_P, GUMBO_TAG_PARAM, GUMBO_TAG_PLAINTEXT, GUMBO_TAG_PRE,
            GUMBO_TAG_SCRIPT, GUMBO_TAG_SECTION, GUMBO_TAG_SELECT, GUMBO_TAG_STYLE,
            GUMBO_TAG_SUMMARY, GUMBO_TAG_TABLE, GUMBO_TAG_TBODY, GUMBO_TAG_TD, GUMBO_TAG_TEMPLATE,
            GUMBO_TAG_TEXTAREA,
            GUMBO_TAG_TFOOT, GUMBO_TAG_TH, GUMBO_TAG_THEAD, GUMBO_TAG_TITLE, GUMBO_TAG_TR,
            GUMBO_TAG_UL, GUMBO_TAG_WBR, GUMBO_TAG_XMP});
        set(kImpliedEnd, {
            GUMBO_TAG_DD, GUMBO_TAG_DT, GUMBO_TAG_LI, GUMBO_TAG_OPTION, GUMBO_TAG_OPTGROUP,
            GUMBO_TAG_P, GUMBO_TAG_RP, GUMBO_TAG_RB, GUMBO_TAG_RT, GUMBO_TAG_RTC});
        set(kImpliedEndThoroughly, {
            GUMBO_TAG_CAPTION, GUMBO_TAG_COLGROUP, GUMBO_TAG_DD, GUMBO_TAG_DT, GUMBO_TAG_LI,
            GUMBO_TAG_OPTION, GUMBO_TAG_OPTGROUP, GUMBO_TAG_P, GUMBO_TAG_RP, GUMBO_TAG_RT,
            GUMBO_TAG_RTC, GUMBO_TAG_TBODY, GUMBO_TAG_TD, GUMBO_TAG_TFOOT, GUMBO_TAG_TH,
            GUMBO_TAG_HEAD, GUMBO_TAG_TR});
        set(kScopeMarker, {
            GUMBO_TAG_APPLET, GUMBO_TAG_CAPTION, GUMBO_TAG_HTML, GUMBO_TAG_TABLE, GUMBO_TAG_TD,
            GUMBO_TAG_TH, GUMBO_TAG_MARQUEE, GUMBO_TAG_OBJECT, GUMBO_TAG_TEMPLATE});
        set(kHeading, {
            GUMBO_TAG_H1, GUMBO_TAG_H2, GUMBO_TAG_H3, GUMBO_TAG_H4, GUMBO_TAG_H5, GUMBO_TAG_H6});
        set(kBlockStart | kBlockEnd, {
            GUMBO_TAG_ADDRESS, GUMBO_TAG_ARTICLE, GUMBO_TAG_ASIDE, GUMBO_TAG_BLOCKQUOTE,
            GUMBO_TAG_CENTER, GUMBO_TAG_DETAILS, GUMBO_TAG_DIR, GUMBO_TAG_DIV, GUMBO_TAG_DL,
            GUMBO_TAG_FIELDSET, GUMBO_TAG_FIGCAPTION, GUMBO_TAG_FIGURE, GUMBO_TAG_FOOTER,
            GUMBO_TAG_HEADER, GUMBO_TAG_HGROUP, GUMBO_TAG_MAIN, GUMBO_TAG_MENU, GUMBO_TAG_NAV,
            GUMBO_TAG_OL, GUMBO_TAG_SECTION, GUMBO_TAG_SUMMARY, GUMBO_TAG_UL});
        set(kBlockStart, {GUMBO_TAG_P});
        set(kBlockEnd, {GUMBO_TAG_BUTTON, GUMBO_TAG_LISTING, GUMBO_TAG_PRE});
        set(kFormatting | kAdoptedEnd, {
            GUMBO_TAG_B, GUMBO_TAG_BIG, GUMBO_TAG_CODE, GUMBO_TAG_EM, GUMBO_TAG_FONT, GUMBO_TAG_I,
            GUMBO_TAG_S, GUMBO_TAG_SMALL, GUMBO_TAG_STRIKE, GUMBO_TAG_STRONG, GUMBO_TAG_TT,
            GUMBO_TAG_U});
        set(kAdoptedEnd, {GUMBO_TAG_A, GUMBO_TAG_NOBR});
        set(kBreakOut, {
            GUMBO_TAG_B, GUMBO_TAG_BIG, GUMBO_TAG_BLOCKQUOTE, GUMBO_TAG_BODY, GUMBO_TAG_BR,
            GUMBO_TAG_CENTER, GUMBO_TAG_CODE, GUMBO_TAG_DD, GUMBO_TAG_DIV, GUMBO_TAG_DL,
            GUMBO_TAG_DT, GUMBO_TAG_EM, GUMBO_TAG_EMBED, GUMBO_TAG_H1, GUMBO_TAG_H2, GUMBO_TAG_H3,
            GUMBO_TAG_H4, GUMBO_TAG_H5, GUMBO_TAG_H6, GUMBO_TAG_HEAD, GUMBO_TAG_HR, GUMBO_TAG_I,
            GUMBO_TAG_IMG, GUMBO_TAG_LI, GUMBO_TAG_LISTING, GUMBO_TAG_MENU, GUMBO_TAG_META,
            GUMBO_TAG_NOBR, GUMBO_TAG_OL, GUMBO_TAG_P, GUMBO_TAG_PRE, GUMBO_TAG_RUBY, GUMBO_TAG_S,
            GUMBO_TAG_SMALL, GUMBO_TAG_SPAN, GUMBO_TAG_STRONG, GUMBO_TAG_STRIKE, GUMBO_TAG_SUB,
            GUMBO_TAG_SUP, GUMBO_TAG_TABLE, GUMBO_TAG_TT, GUMBO_TAG_U, GUMBO_TAG_UL,
            GUMBO_TAG_VAR});
        set(kFromHead, {
            GUMBO_TAG_BASE, GUMBO_TAG_BASEFONT, GUMBO_TAG_BGSOUND, GUMBO_TAG_MENUITEM,
            GUMBO_TAG_LINK, GUMBO_TAG_META, GUMBO_TAG_NOFRAMES, GUMBO_TAG_SCRIPT, GUMBO_TAG_STYLE,
            GUMBO_TAG_TEMPLATE, GUMBO_TAG_TITLE});
        set(kVoid, {
            GUMBO_TAG_AREA, GUMBO_TAG_BR, GUMBO_TAG_EMBED, GUMBO_TAG_IMG, GUMBO_TAG_IMAGE,
            GUMBO_TAG_KEYGEN, GUMBO_TAG_WBR, GUMBO_TAG_INPUT});
        set(kTablePart, {
            GUMBO_TAG_CAPTION, GUMBO_TAG_COL, GUMBO_TAG_COLGROUP, GUMBO_TAG_FRAME, GUMBO_TAG_HEAD,
            GUMBO_TAG_TBODY, GUMBO_TAG_TD, GUMBO_TAG_TFOOT, GUMBO_TAG_TH, GUMBO_TAG_THEAD,
            GUMBO_TAG_TR});
        set(kMathText, {
            GUMBO_TAG_MI, GUMBO_TAG_MO, GUMBO_TAG_MN, GUMBO_TAG_MS, GUMBO_TAG_MTEXT});
        // clang-format on
        return t;
    }();
    return table;
}

// A value above GUMBO_TAG_LAST belongs to no class instead of indexing past the table.
bool is(GumboTag tag, std::uint32_t tagClass) {
    return static_cast<unsigned>(tag) <= GUMBO_TAG_LAST && (tagClasses()[tag] & tagClass) != 0;
}

// ---------------------------------------------------------------------------------------------
// Tokens, as the parser's tokenizer cuts the text (without character references, which open and
// close nothing).

struct Attribute {
    std::string name; // lower case
    // A view of the value as written, between its quotes or up to a blank or '>', with character
    // references left undecoded; it is empty for an attribute without '='.
    std::string_view value;
};

// One Token is reused for the whole run. next resets kind and begin, tag() resets the tag fields,
// text() sets nonSpace and doctype() sets noQuirks. Only the fields a kind sets are meaningful for
// it; the others may still hold an earlier token's values.
struct Token {
    enum class Kind { StartTag, EndTag, Text, Comment, Doctype, End };
    Kind kind = Kind::End;
    GumboTag tag = GUMBO_TAG_UNKNOWN;
    std::string name; // lower case
    bool selfClosing = false;
    bool nonSpace = false;             // text that is not all white space
    std::vector<Attribute> attributes; // distinct names, the first of each
    bool tooManyAttributes = false;    // more than the limit; the rest was not kept
    bool noQuirks = false;             // a doctype that is exactly <!DOCTYPE html>
    std::size_t begin = 0;             // where the token starts in the text

    // Names are distinct, since keep drops repeats, so the first match is the only one.
    const Attribute* attribute(std::string_view attributeName) const {
        for (const Attribute& a : attributes) {
            if (a.name == attributeName)
                return &a;
        }
        return nullptr;
    }
};

// A cursor over the text, with a state. The tree building calls switchTo after a start tag whose
// content is read raw. In RcData, RawText and Script the scanner returns that content as text and
// then the element's end tag, which puts it back in Data. PlainText reads the rest of the text and
// never returns to Data.
class Scanner {
public:
    enum class State { Data, RcData, RawText, Script, PlainText };

    explicit Scanner(std::string_view text) : m_text(text) {}

    // The text after the current start tag, as the tree building asks: the element's text runs up
    // to its end tag.
    void switchTo(State state, std::string_view endName) {
        m_state = state;
        // The name is copied because it comes from the reused Token, whose name the next tag
        // overwrites.
        m_endName = std::string(endName);
    }

    // foreign: the current node is an SVG or MathML element (where <![CDATA[ opens a section).
    void next(Token& token, bool foreign) {
        // At the end of the text the token is left as End, with begin at the text's size.
        token.kind = Token::Kind::End;
        token.begin = m_pos;
        if (m_pos >= m_text.size())
            return;
        switch (m_state) {
        case State::Data:
            data(token, foreign);
            return;
        case State::PlainText:
            text(token, m_text.size());
            return;
        case State::RcData:
        case State::RawText:
            rawText(token, findEndTag(m_pos));
            return;
        case State::Script:
            rawText(token, scriptEnd());
            return;
        }
    }

private:
    std::string_view m_text;
    std::size_t m_pos = 0;
    State m_state = State::Data;
    std::string m_endName;

    // nonSpace is decided at the first character that is not white space; the rest of the run is
    // skipped without being looked at.
    void text(Token& token, std::size_t end) {
        token.kind = Token::Kind::Text;
        token.nonSpace = false;
        for (std::size_t i = m_pos; i < end && !token.nonSpace; ++i)
            token.nonSpace = !isSpace(m_text[i]);
        m_pos = end;
    }

    // Text up to end, then the end tag that stands there (end == size: no end tag).
    void rawText(Token& token, std::size_t end) {
        // Text before end comes first, as a token of its own. The next call, with m_pos at end,
        // steps over "</" and reads the end tag by the tag rules. When no end tag was found, end
        // is the text's size, the whole rest is one text token, and next returns End after it.
        if (end > m_pos) {
            text(token, end);
            return;
        }
        m_state = State::Data;
        m_pos += 2;
        tag(token, Token::Kind::EndTag);
    }

    // "</name" followed by white space, "/" or ">", from at on.
    bool isEndTagAt(std::size_t at) const {
        // A character must follow the name, so "</title" as the last bytes of the text is no end
        // tag. m_endName is lower case, as sameWord needs.
        if (at + 2 + m_endName.size() >= m_text.size() || m_text[at] != '<' ||
            m_text[at + 1] != '/' || !sameWord(m_text, at + 2, m_endName))
            return false;
        const char after = m_text[at + 2 + m_endName.size()];
        return isSpace(after) || after == '/' || after == '>';
    }

    // memchr jumps to each '<'; when that one is not the end tag, the loop's ++at moves past it
    // for the next search.
    std::size_t findEndTag(std::size_t from) const {
        for (std::size_t at = from; at < m_text.size(); ++at) {
            const void* lt = std::memchr(m_text.data() + at, '<', m_text.size() - at);
            if (!lt)
                break;
            at = static_cast<std::size_t>(static_cast<const char*>(lt) - m_text.data());
            if (isEndTagAt(at))
                return at;
        }
        return m_text.size();
    }

    // A script's text ends at its end tag, but not inside "<!--" ... "<script>" ... "-->", where
    // "</script>" only leaves the inner part.
    std::size_t scriptEnd() const {
        // dashes counts the '-' just read, so a '>' after two of them leaves the escaped part;
        // entering at "<!--" sets it to 2, so "<!-->" closes at once. Example: in
        // "<!--<script>x</script>--></script>", the inner "<script>" enters the double-escaped
        // part, its "</script>" only goes back to the escaped one, "-->" goes back to plain, and
        // the last "</script>" ends the script.
        enum class In { Plain, Escaped, DoubleEscaped } in = In::Plain;
        std::size_t dashes = 0;
        const auto wordThen = [&](std::size_t at, std::string_view word) {
            if (at + word.size() >= m_text.size() || !sameWord(m_text, at, word))
                return false;
            const char after = m_text[at + word.size()];
            return isSpace(after) || after == '/' || after == '>';
        };
        for (std::size_t i = m_pos; i < m_text.size(); ++i) {
            const char c = m_text[i];
            if (in == In::Plain) {
                if (c != '<')
                    continue;
                if (m_text.compare(i, 4, "<!--") == 0) {
                    in = In::Escaped;
                    dashes = 2;
                    i += 3;
                } else if (isEndTagAt(i)) {
                    return i;
                }
                continue;
            }
            if (c == '-') {
                ++dashes;
                continue;
            }
            const bool closing = c == '>' && dashes >= 2;
            dashes = 0;
            if (closing) {
                in = In::Plain;
            } else if (c == '<' && in == In::Escaped) {
                // In the escaped part, but not in the double-escaped one, the element's end tag
                // still ends the text.
                if (isEndTagAt(i))
                    return i;
                if (wordThen(i + 1, "script"))
                    in = In::DoubleEscaped;
            } else if (c == '<' && in == In::DoubleEscaped && i + 1 < m_text.size() &&
                       m_text[i + 1] == '/' && wordThen(i + 2, "script")) {
                in = In::Escaped;
            }
        }
        return m_text.size();
    }

    // Moves past the next c, or to the end of the text when there is none.
    void skipPast(char c) {
        const std::size_t at = m_text.find(c, m_pos);
        m_pos = at == std::string_view::npos ? m_text.size() : at + 1;
    }

    void comment(Token& token) {
        token.kind = Token::Kind::Comment;
        // "<!-->" and "<!--->" are whole comments; otherwise the first "-->" or "--!>" ends it.
        if (m_text.compare(m_pos, 1, ">") == 0) {
            m_pos += 1;
            return;
        }
        if (m_text.compare(m_pos, 2, "->") == 0) {
            m_pos += 2;
            return;
        }
        for (std::size_t at = m_pos; at + 1 < m_text.size(); ++at) {
            if (m_text[at] != '-' || m_text[at + 1] != '-')
                continue;
            if (m_text.compare(at + 2, 1, ">") == 0) {
                m_pos = at + 3;
                return;
            }
            if (m_text.compare(at + 2, 2, "!>") == 0) {
                m_pos = at + 4;
                return;
            }
        }
        // A comment that is never closed runs to the end of the text.
        m_pos = m_text.size();
    }

    // m_pos is just past "<!doctype". noQuirks needs the word html alone, with blanks allowed
    // around it, and a closing '>'. "<!DOCTYPE html>" sets it, while "<!DOCTYPE html PUBLIC ...>"
    // or a doctype cut off by the end of the text leaves quirks on.
    void doctype(Token& token) {
        token.kind = Token::Kind::Doctype;
        const std::size_t end = std::min(m_text.find('>', m_pos), m_text.size());
        std::size_t i = m_pos;
        while (i < end && isSpace(m_text[i]))
            ++i;
        bool html = sameWord(m_text, i, "html") && i + 4 <= end;
        i += 4;
        while (html && i < end && isSpace(m_text[i]))
            ++i;
        token.noQuirks = html && i == end && end < m_text.size();
        m_pos = end < m_text.size() ? end + 1 : end;
    }

    // Text runs up to a '<' that starts markup, that is, one followed by a letter, '/', '!' or
    // '?'. Any other '<', as in "a < b", stays in the text. Text before the markup is returned
    // first, so a markup token begins at m_pos, and token.begin is moved to its '<'. A '<' that is
    // the last byte, or a "</" with nothing after it, ends up as text.
    void data(Token& token, bool foreign) {
        const std::size_t start = m_pos;
        for (std::size_t at = start; at < m_text.size(); ++at) {
            const void* lt = std::memchr(m_text.data() + at, '<', m_text.size() - at);
            if (!lt)
                break;
            at = static_cast<std::size_t>(static_cast<const char*>(lt) - m_text.data());
            if (at + 1 >= m_text.size())
                break;
            const char c = m_text[at + 1];
            const bool endTag = c == '/' && at + 2 < m_text.size();
            if (!isAlpha(c) && !endTag && c != '!' && c != '?')
                continue;
            if (at > start) {
                text(token, at);
                return;
            }
            token.begin = at;
            if (isAlpha(c)) {
                m_pos = at + 1;
                tag(token, Token::Kind::StartTag);
            } else if (endTag && isAlpha(m_text[at + 2])) {
                m_pos = at + 2;
                tag(token, Token::Kind::EndTag);
            } else if (endTag && m_text[at + 2] == '>') {
                m_pos = at + 3; // "</>" is dropped
                token.kind = Token::Kind::Comment;
            } else if (c == '!' && m_text.compare(at + 2, 2, "--") == 0) {
                m_pos = at + 4;
                comment(token);
            } else if (c == '!' && sameWord(m_text, at + 2, "doctype")) {
                // m_pos steps over the nine bytes of "<!doctype".
                m_pos = at + 9;
                doctype(token);
            } else if (c == '!' && foreign && m_text.compare(at + 2, 7, "[CDATA[") == 0) {
                // CDATA is read only in foreign content; elsewhere "<![CDATA[" is a bogus comment.
                // The section counts as text that is not white space, and an unclosed one runs to
                // the end of the text.
                const std::size_t end = m_text.find("]]>", at + 9);
                token.kind = Token::Kind::Text;
                token.nonSpace = true;
                m_pos = end == std::string_view::npos ? m_text.size() : end + 3;
            } else {
                m_pos = at + 2; // a bogus comment, up to ">"
                skipPast('>');
                token.kind = Token::Kind::Comment;
            }
            return;
        }
        text(token, m_text.size());
    }

    // A start or end tag whose name begins at m_pos; the tag is dropped when the text ends in it.
    void tag(Token& token, Token::Kind kind) {
        // m_pos is at the first letter of the name. The name ends at a blank, '/' or '>' and is
        // looked up in the parser's own tag table, so a name the table does not know gets
        // GUMBO_TAG_UNKNOWN. End tags have their attributes read and counted just as start tags
        // do.
        token.kind = kind;
        token.name.clear();
        token.attributes.clear();
        token.selfClosing = false;
        token.tooManyAttributes = false;
        const std::size_t n = m_text.size();
        std::size_t i = m_pos;
        while (i < n && !isSpace(m_text[i]) && m_text[i] != '/' && m_text[i] != '>')
            token.name += lower(m_text[i++]);
        token.tag = gumbo_tagn_enum(token.name.data(), static_cast<unsigned>(token.name.size()));
        std::string name;
        while (i < n) {
            const char c = m_text[i];
            if (isSpace(c)) {
                ++i;
            } else if (c == '/') {
                // A '/' that is not followed by '>' is passed over like a blank.
                ++i;
                if (i < n && m_text[i] == '>') {
                    token.selfClosing = true;
                    m_pos = i + 1;
                    return;
                }
            } else if (c == '>') {
                m_pos = i + 1;
                return;
            } else {
                // An attribute: its name (the first character may be "="), then maybe a value.
                name.clear();
                name += lower(c);
                ++i;
                while (i < n && !isSpace(m_text[i]) && m_text[i] != '/' && m_text[i] != '>' &&
                       m_text[i] != '=')
                    name += lower(m_text[i++]);
                while (i < n && isSpace(m_text[i]))
                    ++i;
                std::string_view value;
                if (i < n && m_text[i] == '=') {
                    ++i;
                    while (i < n && isSpace(m_text[i]))
                        ++i;
                    if (i < n && (m_text[i] == '"' || m_text[i] == '\'')) {
                        const std::size_t close = m_text.find(m_text[i], i + 1);
                        // A quote that is never closed ends the scan as if the text ended inside
                        // the tag.
                        if (close == std::string_view::npos)
                            break;
                        value = m_text.substr(i + 1, close - i - 1);
                        i = close + 1;
                    } else {
                        // An unquoted value runs to a blank or '>', so a '/' inside it, as in
                        // href=a/b/, belongs to the value and does not close the tag.
                        const std::size_t from = i;
                        while (i < n && !isSpace(m_text[i]) && m_text[i] != '>')
                            ++i;
                        value = m_text.substr(from, i - from);
                    }
                }
                keep(token, name, value);
            }
        }
        token.kind = Token::Kind::End; // the text ended inside the tag
        m_pos = n;
    }

    // A repeated name keeps the first value and is not counted. Once kMaxTagAttributes distinct
    // names are kept, the next new one sets tooManyAttributes and nothing more is kept. run then
    // reports the count as the limit plus one, so checkMarkupLimits sees it past the limit.
    static void keep(Token& token, const std::string& name, std::string_view value) {
        if (token.tooManyAttributes || token.attribute(name))
            return;
        if (token.attributes.size() == kMaxTagAttributes) {
            token.tooManyAttributes = true;
            return;
        }
        token.attributes.push_back({name, value});
    }
};

// ---------------------------------------------------------------------------------------------
// The tree building.

enum class Ns : std::uint8_t { Html, Svg, Math };

// An open element, as the tree building needs it. The id stands for the node the parser would
// make: a Formatting entry names its element by id, reconstruct and the adoption agency give a
// reopened or cloned element a new id, and an entry whose id is on no stack entry belongs to a
// closed element.
struct Element {
    GumboTag tag;
    Ns ns;
    bool integration; // HTML may stand inside (SVG foreignObject, desc, title; some MathML)
    std::uint32_t id;
    std::string name; // a foreign element's name, for its end tag
};

// An entry of the list of active formatting elements, or a marker, which has id 0 and no tag.
// m_nextId starts at 1, so id 0 never names an element.
struct Formatting {
    bool marker = false;
    std::uint32_t id = 0;
    GumboTag tag = GUMBO_TAG_UNKNOWN;
    std::string key; // the attributes, sorted, as identical elements compare
    // The number of attributes, used for the cost of comparing entries in addFormatting.
    std::size_t attributes = 0;
};

// The insertion modes. Initial also stands for no answer: in resetMode for an element that names
// no mode, and in templateMode when no template mode is recorded.
enum class Mode {
    Initial,
    BeforeHtml,
    BeforeHead,
    InHead,
    InHeadNoscript,
    AfterHead,
    InBody,
    Text,
    InTable,
    InCaption,
    InColumnGroup,
    InTableBody,
    InRow,
    InCell,
    InSelect,
    InSelectInTable,
    InTemplate,
    AfterBody,
    InFrameset,
    AfterFrameset,
    AfterAfterBody,
    AfterAfterFrameset,
};

// The elements that end a search in inScope. Default uses the scope markers, ListItem adds <ol>
// and <ul>, and Button adds <button>; Table and Select replace these with lists of their own.
enum class Scope { Default, ListItem, Button, Table, Select };

using Kind = Token::Kind;

// Holds the parser's tree construction state and nothing else. Each insertion mode handler returns
// true when the same token must be handed on again, after it changed the mode or the stack, and
// false when the token is consumed or dropped. Once m_passed is set, handle takes no further token
// and run stops at the current one.
class TreeBuilding {
public:
    // The formatting budget grows with the text: kFormattingWorkPerByte for each byte plus
    // kFormattingWorkBase, so the work allowed stays in proportion to the page's size.
    TreeBuilding(std::string_view text, MarkupReach& reach)
        : m_scanner(text), m_reach(reach),
          m_formattingBudget(kFormattingWorkPerByte * text.size() + kFormattingWorkBase) {}

    // A tag with too many attributes stops the run before it is handled. Otherwise handle is
    // called until it returns false, at most 65 times for one token. stoppedAt is the start of the
    // token that passed a limit, or textSize once the End token was handled; checkMarkupLimits
    // treats any offset below the text's size as a stop.
    void run(std::size_t textSize) {
        Token token;
        for (;;) {
            m_scanner.next(token, !m_stack.empty() && m_stack.back().ns != Ns::Html);
            m_reach.attributes = std::max(
                m_reach.attributes, token.attributes.size() + (token.tooManyAttributes ? 1 : 0));
            if (token.tooManyAttributes) {
                m_reach.stoppedAt = token.begin;
                return;
            }
            // A token is handed on from one insertion mode to another a few times at most.
            for (int round = 0; handle(token) && round < 64; ++round) {
            }
            if (m_passed) {
                m_reach.stoppedAt = token.begin;
                return;
            }
            if (token.kind == Kind::End)
                break;
        }
        m_reach.stoppedAt = textSize;
    }

private:
    Scanner m_scanner;
    MarkupReach& m_reach;
    // The total formatting work allowed for the whole run, compared with m_reach.formattingWork.
    std::size_t m_formattingBudget;
    // Set once any limit is passed, and never cleared.
    bool m_passed = false;
    std::vector<Element> m_stack;
    std::vector<Formatting> m_formatting;
    Mode m_mode = Mode::Initial;
    // The mode to return to when a raw text element ends; set by startText.
    Mode m_original = Mode::InBody;
    // Ids count from 1, so 0 can mean none, as it does in m_form.
    std::uint32_t m_nextId = 1;
    std::uint32_t m_form = 0; // the open form, 0 for none
    // Cleared by content after which a <frameset> can no longer replace the body.
    bool m_framesetOk = true;
    // Cleared only by a doctype of exactly <!DOCTYPE html>; it decides whether <table> closes an
    // open paragraph.
    bool m_quirks = true;
    bool m_head = false;               // the head element was made
    std::vector<Mode> m_templateModes; // one for each open template

    // ---- the stack

    const Element& current() const { return m_stack.back(); }

    // False on an empty stack, and false for a foreign element with the same tag.
    bool currentIs(GumboTag tag) const {
        return !m_stack.empty() && current().ns == Ns::Html && current().tag == tag;
    }

    static bool isHtml(const Element& e, GumboTag tag) { return e.ns == Ns::Html && e.tag == tag; }

    // Depth is checked for every element, including those openAndClose never pushes. Passing
    // kMaxNestingDepth sets m_passed; a pushed element stays pushed, and run stops once the
    // current token's handler returns.
    void reached(std::size_t depth) {
        m_reach.depth = std::max(m_reach.depth, depth);
        if (depth > kMaxNestingDepth)
            m_passed = true;
    }

    // The depth recorded is the stack size after the push, so the first element reaches depth 1.
    std::uint32_t push(GumboTag tag, Ns ns = Ns::Html, std::string name = {},
                       bool integration = false) {
        const std::uint32_t id = m_nextId++;
        m_stack.push_back({tag, ns, integration, id, std::move(name)});
        reached(m_stack.size());
        return id;
    }

    // An HTML element opened from a tag keeps an empty name: only foreign end tags compare names.
    std::uint32_t push(const Token& token) { return push(token.tag); }

    // An element that is closed as soon as it is open (<img>, <br>, ...); count more for those
    // that open several.
    void openAndClose(std::size_t elements = 1) { reached(m_stack.size() + elements); }

    // Does nothing on an empty stack, so handlers may pop without checking.
    void pop() {
        if (!m_stack.empty())
            m_stack.pop_back();
    }

    // Pops through the nearest HTML element of tag, that one included. With none open it empties
    // the stack, which is why most callers test the scope first.
    void popUntil(GumboTag tag) {
        while (!m_stack.empty()) {
            const bool found = isHtml(current(), tag);
            pop();
            if (found)
                return;
        }
    }

    // As popUntil, for the nearest element of any of tags.
    void popUntilAny(std::initializer_list<GumboTag> tags) {
        while (!m_stack.empty()) {
            const bool found = current().ns == Ns::Html && in(current().tag, tags);
            pop();
            if (found)
                return;
        }
    }

    // Searched from the top; -1 means the element is not open.
    long stackIndex(std::uint32_t id) const {
        for (std::size_t i = m_stack.size(); i-- > 0;) {
            if (m_stack[i].id == id)
                return static_cast<long>(i);
        }
        return -1;
    }

    // Table scope stops only at html, table and template. Select scope stops at everything but
    // optgroup and option, so a select is in that scope only when nothing else stands above it.
    // Default, ListItem and Button stop at the HTML scope markers, at MathML text elements and
    // annotation-xml, and at SVG foreignObject, desc and title; ListItem and Button add their own.
    static bool isScopeMarker(const Element& e, Scope scope) {
        switch (scope) {
        case Scope::Table:
            return e.ns == Ns::Html &&
                   in(e.tag, {GUMBO_TAG_HTML, GUMBO_TAG_TABLE, GUMBO_TAG_TEMPLATE});
        case Scope::Select:
            return !(e.ns == Ns::Html && in(e.tag, {GUMBO_TAG_OPTGROUP, GUMBO_TAG_OPTION}));
        default:
            break;
        }
        const bool marker =
            (e.ns == Ns::Html && is(e.tag, kScopeMarker)) ||
            (e.ns == Ns::Math && (is(e.tag, kMathText) || e.tag == GUMBO_TAG_ANNOTATION_XML)) ||
            (e.ns == Ns::Svg &&
             in(e.tag, {GUMBO_TAG_FOREIGNOBJECT, GUMBO_TAG_DESC, GUMBO_TAG_TITLE}));
        if (marker)
            return true;
        if (scope == Scope::ListItem)
            return e.ns == Ns::Html && in(e.tag, {GUMBO_TAG_OL, GUMBO_TAG_UL});
        if (scope == Scope::Button)
            return isHtml(e, GUMBO_TAG_BUTTON);
        return false;
    }

    // Walks down from the current node and tests for a match before the marker test, so a marker
    // that is itself looked for, such as table in Table scope, is found.
    bool inScope(std::initializer_list<GumboTag> tags, Scope scope = Scope::Default) const {
        for (std::size_t i = m_stack.size(); i-- > 0;) {
            const Element& e = m_stack[i];
            if (e.ns == Ns::Html && in(e.tag, tags))
                return true;
            if (isScopeMarker(e, scope))
                return false;
        }
        return false;
    }

    bool inScope(GumboTag tag, Scope scope = Scope::Default) const { return inScope({tag}, scope); }

    // Default scope, searched by id, for the form element that m_form names.
    bool idInScope(std::uint32_t id) const {
        for (std::size_t i = m_stack.size(); i-- > 0;) {
            if (m_stack[i].id == id)
                return true;
            if (isScopeMarker(m_stack[i], Scope::Default))
                return false;
        }
        return false;
    }

    // The elements that end the searches in closeListItem, the adoption agency and the generic end
    // tag.
    static bool isSpecial(const Element& e) {
        if (e.ns == Ns::Math)
            return is(e.tag, kMathText) || e.tag == GUMBO_TAG_ANNOTATION_XML;
        if (e.ns == Ns::Svg)
            return in(e.tag, {GUMBO_TAG_FOREIGNOBJECT, GUMBO_TAG_DESC});
        return is(e.tag, kSpecial);
    }

    // Pops while the current node is an HTML element of kImpliedEnd other than except; the
    // default, GUMBO_TAG_LAST, stands for no exception.
    void generateImpliedEndTags(GumboTag except = GUMBO_TAG_LAST) {
        while (!m_stack.empty() && current().ns == Ns::Html && current().tag != except &&
               is(current().tag, kImpliedEnd))
            pop();
    }

    // Example: with ul, li, p open, closeImplicitly(GUMBO_TAG_LI) pops p as an implied end, stops
    // at li because li is excepted, and then popUntil pops li.
    void closeImplicitly(GumboTag tag) {
        generateImpliedEndTags(tag);
        popUntil(tag);
    }

    // Uses Button scope, so a <p> outside an open <button> is not closed from inside it.
    void closeParagraph() {
        if (inScope(GUMBO_TAG_P, Scope::Button))
            closeImplicitly(GUMBO_TAG_P);
    }

    // A new <li> (or <dd>, <dt>) ends the open one unless a block other than <address>, <div>
    // or <p> stands between them.
    void closeListItem(bool li) {
        // Example: with ul, li, div open, a new <li> passes the div, which is special but
        // excepted, reaches the li and pops both. With a <table> between them, the search stops at
        // the table and the old li stays open.
        for (std::size_t i = m_stack.size(); i-- > 0;) {
            const Element& e = m_stack[i];
            const bool item = li ? isHtml(e, GUMBO_TAG_LI)
                                 : e.ns == Ns::Html && in(e.tag, {GUMBO_TAG_DD, GUMBO_TAG_DT});
            if (item) {
                closeImplicitly(e.tag);
                return;
            }
            if (isSpecial(e) &&
                !(e.ns == Ns::Html && in(e.tag, {GUMBO_TAG_ADDRESS, GUMBO_TAG_DIV, GUMBO_TAG_P})))
                return;
        }
    }

    // Searches the whole stack, with no scope; used to tell whether a template is open.
    bool hasOpen(GumboTag tag) const {
        for (const Element& element : m_stack) {
            if (isHtml(element, tag))
                return true;
        }
        return false;
    }

    // Initial when no template mode is recorded, which resetMode takes as no answer, so it goes on
    // below the template.
    Mode templateMode() const {
        return m_templateModes.empty() ? Mode::Initial : m_templateModes.back();
    }

    // The mode the open elements call for; the parser looks at the element's name alone, in any
    // namespace.
    void resetMode() {
        // The first element from the top that names a mode sets it. Cells and head count only
        // above the bottom entry, and a bottom entry that names none gives InBody. A select looks
        // down toward the bottom for a table, stopping at a template, to choose InSelectInTable.
        // An html element gives AfterHead once a head was made, and BeforeHead otherwise.
        for (std::size_t i = m_stack.size(); i-- > 0;) {
            const bool last = i == 0;
            Mode mode = Mode::Initial;
            switch (m_stack[i].tag) {
            case GUMBO_TAG_SELECT:
                mode = Mode::InSelect;
                for (std::size_t j = i; !last && j > 0; --j) {
                    if (isHtml(m_stack[j], GUMBO_TAG_TEMPLATE))
                        break;
                    if (isHtml(m_stack[j], GUMBO_TAG_TABLE)) {
                        mode = Mode::InSelectInTable;
                        break;
                    }
                }
                break;
            case GUMBO_TAG_TD:
            case GUMBO_TAG_TH:
                if (!last)
                    mode = Mode::InCell;
                break;
            case GUMBO_TAG_TR:
                mode = Mode::InRow;
                break;
            case GUMBO_TAG_TBODY:
            case GUMBO_TAG_THEAD:
            case GUMBO_TAG_TFOOT:
                mode = Mode::InTableBody;
                break;
            case GUMBO_TAG_CAPTION:
                mode = Mode::InCaption;
                break;
            case GUMBO_TAG_COLGROUP:
                mode = Mode::InColumnGroup;
                break;
            case GUMBO_TAG_TABLE:
                mode = Mode::InTable;
                break;
            case GUMBO_TAG_TEMPLATE:
                mode = templateMode();
                break;
            case GUMBO_TAG_HEAD:
                if (!last)
                    mode = Mode::InHead;
                break;
            case GUMBO_TAG_BODY:
                mode = Mode::InBody;
                break;
            case GUMBO_TAG_FRAMESET:
                mode = Mode::InFrameset;
                break;
            case GUMBO_TAG_HTML:
                mode = m_head ? Mode::AfterHead : Mode::BeforeHead;
                break;
            default:
                break;
            }
            if (mode == Mode::Initial && last)
                mode = Mode::InBody;
            if (mode != Mode::Initial) {
                m_mode = mode;
                return;
            }
        }
        m_mode = Mode::InBody;
    }

    // ---- the list of active formatting elements

    long formattingIndex(std::uint32_t id) const {
        // Markers are skipped; -1 means the element has no entry.
        for (std::size_t i = m_formatting.size(); i-- > 0;) {
            if (!m_formatting[i].marker && m_formatting[i].id == id)
                return static_cast<long>(i);
        }
        return -1;
    }

    // Names are sorted, and each name and each value is ended by a NUL byte, so the same
    // attributes in any order give the same key. Example: <font size=2 color=red> and <font
    // color=red size=2> both give color, red, size, 2, each followed by a NUL.
    static std::string attributeKey(const Token& token) {
        std::vector<const Attribute*> sorted;
        for (const Attribute& a : token.attributes)
            sorted.push_back(&a);
        std::sort(sorted.begin(), sorted.end(),
                  [](const Attribute* a, const Attribute* b) { return a->name < b->name; });
        std::string key;
        for (const Attribute* a : sorted) {
            key += a->name;
            key += '\0';
            key += a->value;
            key += '\0';
        }
        return key;
    }

    // Adds the element just opened. The parser compares it with every element of its kind after
    // the last marker, attribute by attribute, and drops the earliest of three identical ones.
    void addFormatting(const Token& token, std::uint32_t id) {
        // Each entry of the same tag after the last marker costs 1 plus the product of the two
        // attribute counts, a measure of the parser's attribute by attribute comparison. Example:
        // a <font> with 2 attributes, compared against 5 earlier <font> entries of 3 attributes
        // each, costs 5 × (1 + 6) = 35. The sum over the run is held against m_formattingBudget;
        // passing it sets m_passed, but the entry is still added.
        Formatting entry{false, id, token.tag, attributeKey(token), token.attributes.size()};
        std::size_t identical = 0;
        std::size_t earliest = 0;
        std::size_t work = 0;
        for (std::size_t i = m_formatting.size(); i-- > 0;) {
            const Formatting& f = m_formatting[i];
            if (f.marker)
                break;
            if (f.tag != entry.tag)
                continue;
            work += 1 + f.attributes * entry.attributes;
            if (f.key == entry.key) {
                ++identical;
                earliest = i;
            }
        }
        m_reach.formattingWork += work;
        if (m_reach.formattingWork > m_formattingBudget)
            m_passed = true;
        // identical counts only the earlier entries, and earliest ends as the lowest index among
        // them, so at most three identical entries stand after the last marker once the new one is
        // added.
        if (identical >= 3)
            m_formatting.erase(m_formatting.begin() + static_cast<std::ptrdiff_t>(earliest));
        m_formatting.push_back(std::move(entry));
    }

    // Pushed for applet, marquee, object, template, caption and table cells. A marker bounds the
    // searches in addFormatting, reconstruct, the adoption agency and the <a> start tag.
    void addMarker() {
        Formatting marker;
        marker.marker = true;
        m_formatting.push_back(std::move(marker));
    }

    // Removes entries back to and including the last marker; with no marker it empties the list.
    void clearToLastMarker() {
        while (!m_formatting.empty()) {
            const bool marker = m_formatting.back().marker;
            m_formatting.pop_back();
            if (marker)
                return;
        }
    }

    // Opens again the formatting elements that were closed by the end of an element around them.
    void reconstruct() {
        // Nothing is done when the last entry is a marker or its element is still open. Otherwise
        // the walk goes back while entries are closed, to the first one after an open entry or a
        // marker, or to the start of the list. Each entry from there on is pushed again under a
        // new id, which counts toward the depth. Example: in "<p><b><i>x</p>y", the </p> pops i, b
        // and p, and the text y reopens b and then i.
        if (m_formatting.empty())
            return;
        std::size_t i = m_formatting.size() - 1;
        if (m_formatting[i].marker || stackIndex(m_formatting[i].id) >= 0)
            return;
        for (;;) {
            if (i == 0)
                break;
            --i;
            if (m_formatting[i].marker || stackIndex(m_formatting[i].id) >= 0) {
                ++i;
                break;
            }
        }
        for (; i < m_formatting.size(); ++i)
            m_formatting[i].id = push(m_formatting[i].tag);
    }

    // The end of a formatting element that may stand across blocks: the adoption agency, as the
    // parser runs it.
    void adopt(GumboTag tag) {
        // A current element of tag that has no entry, such as the earliest of three identical ones
        // after its entry was dropped, is simply popped.
        if (currentIs(tag) && formattingIndex(current().id) < 0) {
            pop();
            return;
        }
        // Up to eight rounds. Each round handles the last entry of tag after the last marker; a
        // round with a furthest block moves that entry, so the next round can find it again.
        for (int round = 0; round < 8; ++round) {
            long f = -1;
            for (std::size_t j = m_formatting.size(); j-- > 0;) {
                // A marker reached before any entry of tag ends the agency, and so does a list
                // with no such entry.
                if (m_formatting[j].marker)
                    return;
                if (m_formatting[j].tag == tag) {
                    f = static_cast<long>(j);
                    break;
                }
            }
            if (f < 0)
                return;
            const std::uint32_t formattingId = m_formatting[static_cast<std::size_t>(f)].id;
            const long at = stackIndex(formattingId);
            // An entry whose element is closed is dropped, and nothing else changes.
            if (at < 0) {
                m_formatting.erase(m_formatting.begin() + f);
                return;
            }
            // With no element of tag in default scope, the end tag is ignored.
            if (!inScope(tag))
                return;
            long furthest = -1;
            // The furthest block is the special element nearest above the formatting element on
            // the stack.
            for (std::size_t j = static_cast<std::size_t>(at); j < m_stack.size(); ++j) {
                if (isSpecial(m_stack[j])) {
                    furthest = static_cast<long>(j);
                    break;
                }
            }
            // Without one, the formatting element and everything above it are popped, and its
            // entry is removed.
            if (furthest < 0) {
                while (!m_stack.empty() && current().id != formattingId)
                    pop();
                pop();
                m_formatting.erase(m_formatting.begin() + formattingIndex(formattingId));
                return;
            }
            const std::uint32_t furthestId = m_stack[static_cast<std::size_t>(furthest)].id;
            // The bookmark starts just after the formatting element's entry and marks where that
            // entry is put back.
            long bookmark = f + 1;
            std::uint32_t node = furthestId;
            std::uint32_t lastNode = furthestId;
            long saved = furthest;
            for (int step = 1;; ++step) {
                // node walks down the stack one element at a time from the furthest block; when
                // node was taken off the stack, its old index, kept in saved, stands in for it.
                // The walk stops at the formatting element or before the bottom entry. Positions
                // are looked up again by id, because erasing shifts the stack.
                long index = stackIndex(node);
                if (index < 0)
                    index = saved;
                saved = --index;
                if (index <= 0)
                    break;
                node = m_stack[static_cast<std::size_t>(index)].id;
                if (node == formattingId)
                    break;
                const long listed = formattingIndex(node);
                // From the fourth step on, an element that still has an entry loses it; here the
                // element stays on the stack and the walk goes on below it.
                if (step > 3 && listed >= 0) {
                    m_formatting.erase(m_formatting.begin() + listed);
                    if (listed < bookmark)
                        --bookmark;
                    continue;
                }
                // An element with no entry is taken off the stack.
                if (listed < 0) {
                    m_stack.erase(m_stack.begin() + index);
                    continue;
                }
                // Otherwise the element is replaced by its clone: one new id goes on both its
                // entry and its stack slot. The first clone moves the bookmark to just after its
                // entry.
                const std::uint32_t clone = m_nextId++;
                m_formatting[static_cast<std::size_t>(listed)].id = clone;
                m_stack[static_cast<std::size_t>(index)].id = clone;
                if (lastNode == furthestId)
                    bookmark = listed + 1;
                lastNode = clone;
                node = clone;
            }
            // The formatting element's entry is put back at the bookmark under a new id. The
            // bookmark moves down by one when the old entry stood before it, and is clamped to the
            // end of the list.
            const long old = formattingIndex(formattingId);
            Formatting entry = m_formatting[static_cast<std::size_t>(old)];
            entry.id = m_nextId++;
            if (old < bookmark)
                --bookmark;
            m_formatting.erase(m_formatting.begin() + old);
            bookmark = std::min(bookmark, static_cast<long>(m_formatting.size()));
            m_formatting.insert(m_formatting.begin() + bookmark, entry);
            // On the stack, the formatting element leaves its place and stands just above the
            // furthest block with the new id, so the elements between them are no longer inside
            // it.
            Element moved = m_stack[static_cast<std::size_t>(stackIndex(formattingId))];
            moved.id = entry.id;
            m_stack.erase(m_stack.begin() + stackIndex(formattingId));
            m_stack.insert(m_stack.begin() + stackIndex(furthestId) + 1, moved);
        }
    }

    // ---- dispatch

    bool handle(const Token& token) {
        // Chooses between the HTML rules and the foreign content rules by the current node. The
        // HTML rules take every token when the stack is empty, at the end of the text and under an
        // HTML element. They also take text and start tags other than mglyph and malignmark under
        // a MathML text element, <svg> under annotation-xml, and start tags and text under an
        // integration point. Everything else goes to foreign.
        if (m_passed)
            return false;
        if (m_stack.empty() || token.kind == Kind::End || current().ns == Ns::Html)
            return html(token);
        const Element& e = current();
        const bool start = token.kind == Kind::StartTag;
        const bool text = token.kind == Kind::Text;
        const bool mathText = e.ns == Ns::Math && is(e.tag, kMathText);
        if ((mathText &&
             (text || (start && !in(token.tag, {GUMBO_TAG_MGLYPH, GUMBO_TAG_MALIGNMARK})))) ||
            (e.ns == Ns::Math && e.tag == GUMBO_TAG_ANNOTATION_XML && start &&
             token.tag == GUMBO_TAG_SVG) ||
            (e.integration && (start || text)))
            return html(token);
        return foreign(token);
    }

    // Hands the token to the handler of the current insertion mode.
    bool html(const Token& t) {
        switch (m_mode) {
        case Mode::Initial:
            return initial(t);
        case Mode::BeforeHtml:
            return beforeHtml(t);
        case Mode::BeforeHead:
            return beforeHead(t);
        case Mode::InHead:
            return inHead(t);
        case Mode::InHeadNoscript:
            return inHeadNoscript(t);
        case Mode::AfterHead:
            return afterHead(t);
        case Mode::InBody:
            return inBody(t);
        case Mode::Text:
            return inText(t);
        case Mode::InTable:
            return inTable(t);
        case Mode::InCaption:
            return inCaption(t);
        case Mode::InColumnGroup:
            return inColumnGroup(t);
        case Mode::InTableBody:
            return inTableBody(t);
        case Mode::InRow:
            return inRow(t);
        case Mode::InCell:
            return inCell(t);
        case Mode::InSelect:
            return inSelect(t);
        case Mode::InSelectInTable:
            return inSelectInTable(t);
        case Mode::InTemplate:
            return inTemplate(t);
        case Mode::AfterBody:
            return afterBody(t);
        case Mode::InFrameset:
            return inFrameset(t);
        case Mode::AfterFrameset:
            return afterFrameset(t);
        case Mode::AfterAfterBody:
            return afterAfterBody(t);
        case Mode::AfterAfterFrameset:
            return afterAfterFrameset(t);
        }
        return false;
    }

    static bool isStart(const Token& t, std::initializer_list<GumboTag> tags) {
        return t.kind == Kind::StartTag && in(t.tag, tags);
    }

    static bool isEnd(const Token& t, std::initializer_list<GumboTag> tags) {
        return t.kind == Kind::EndTag && in(t.tag, tags);
    }

    static bool isSpaceText(const Token& t) { return t.kind == Kind::Text && !t.nonSpace; }

    // Used for title, textarea, style, noframes, script, xmp, iframe and noembed: the element is
    // pushed, the scanner reads its content raw up to its end tag, and the mode is saved for
    // inText to return to.
    void startText(const Token& t, Scanner::State state) {
        push(t);
        m_scanner.switchTo(state, t.name);
        m_original = m_mode;
        m_mode = Mode::Text;
    }

    // Only a doctype of exactly <!DOCTYPE html> turns quirks off; any other first token leaves
    // quirks on and is handed to BeforeHtml. White space and comments before it are dropped.
    bool initial(const Token& t) {
        if (isSpaceText(t) || t.kind == Kind::Comment)
            return false;
        m_mode = Mode::BeforeHtml;
        if (t.kind == Kind::Doctype) {
            m_quirks = !t.noQuirks;
            return false;
        }
        m_quirks = true;
        return true;
    }

    // Anything else makes an html element and is handed on; end tags other than head, body, html
    // and br are dropped.
    bool beforeHtml(const Token& t) {
        if (t.kind == Kind::Doctype || t.kind == Kind::Comment || isSpaceText(t))
            return false;
        if (isStart(t, {GUMBO_TAG_HTML})) {
            push(t);
            m_mode = Mode::BeforeHead;
            return false;
        }
        if (t.kind == Kind::EndTag &&
            !in(t.tag, {GUMBO_TAG_HEAD, GUMBO_TAG_BODY, GUMBO_TAG_HTML, GUMBO_TAG_BR}))
            return false;
        push(GUMBO_TAG_HTML);
        m_mode = Mode::BeforeHead;
        return true;
    }

    // As in BeforeHtml, but with a head element; m_head records that one was made, for resetMode.
    bool beforeHead(const Token& t) {
        if (t.kind == Kind::Doctype || t.kind == Kind::Comment || isSpaceText(t))
            return false;
        if (isStart(t, {GUMBO_TAG_HEAD})) {
            push(t);
            m_head = true;
            m_mode = Mode::InHead;
            return false;
        }
        if (t.kind == Kind::EndTag &&
            !in(t.tag, {GUMBO_TAG_HEAD, GUMBO_TAG_BODY, GUMBO_TAG_HTML, GUMBO_TAG_BR}))
            return false;
        push(GUMBO_TAG_HEAD);
        m_head = true;
        m_mode = Mode::InHead;
        return true;
    }

    // Void head elements only count their depth. A start tag or text not handled below pops the
    // head and goes to AfterHead with the token; a second <head> and any other end tag are
    // dropped.
    bool inHead(const Token& t) {
        if (isSpaceText(t) || t.kind == Kind::Doctype || t.kind == Kind::Comment)
            return false;
        if (isStart(t, {GUMBO_TAG_HTML}))
            return inBody(t);
        if (isStart(t, {GUMBO_TAG_BASE, GUMBO_TAG_BASEFONT, GUMBO_TAG_BGSOUND, GUMBO_TAG_MENUITEM,
                        GUMBO_TAG_LINK, GUMBO_TAG_META})) {
            openAndClose();
            return false;
        }
        if (isStart(t, {GUMBO_TAG_TITLE})) {
            startText(t, Scanner::State::RcData);
            return false;
        }
        if (isStart(t, {GUMBO_TAG_NOFRAMES, GUMBO_TAG_STYLE})) {
            startText(t, Scanner::State::RawText);
            return false;
        }
        if (isStart(t, {GUMBO_TAG_NOSCRIPT})) {
            push(t);
            m_mode = Mode::InHeadNoscript;
            return false;
        }
        if (isStart(t, {GUMBO_TAG_SCRIPT})) {
            startText(t, Scanner::State::Script);
            return false;
        }
        if (isEnd(t, {GUMBO_TAG_HEAD})) {
            pop();
            m_mode = Mode::AfterHead;
            return false;
        }
        if (isEnd(t, {GUMBO_TAG_BODY, GUMBO_TAG_HTML, GUMBO_TAG_BR})) {
            pop();
            m_mode = Mode::AfterHead;
            return true;
        }
        // A template adds a marker, so the formatting opened inside it ends with it, and it adds
        // its own mode entry.
        if (isStart(t, {GUMBO_TAG_TEMPLATE})) {
            push(t);
            addMarker();
            m_framesetOk = false;
            m_mode = Mode::InTemplate;
            m_templateModes.push_back(Mode::InTemplate);
            return false;
        }
        if (isEnd(t, {GUMBO_TAG_TEMPLATE})) {
            // A </template> with no open template is dropped. Otherwise every element closed
            // thoroughly is popped, then everything up to the template, then the formatting back
            // to its marker, and the mode is chosen again.
            if (!hasOpen(GUMBO_TAG_TEMPLATE))
                return false;
            while (!m_stack.empty() && current().ns == Ns::Html &&
                   is(current().tag, kImpliedEndThoroughly))
                pop();
            popUntil(GUMBO_TAG_TEMPLATE);
            clearToLastMarker();
            if (!m_templateModes.empty())
                m_templateModes.pop_back();
            resetMode();
            return false;
        }
        if (isStart(t, {GUMBO_TAG_HEAD}) || t.kind == Kind::EndTag)
            return false;
        pop();
        m_mode = Mode::AfterHead;
        return true;
    }

    // Inside a template the first tag decides the mode its content is read in.
    bool inTemplate(const Token& t) {
        // Text, comments and doctypes go to the body rules and </template> to the head rules;
        // other end tags are dropped. At the end of the text an open template is closed and End is
        // handed on; with none open, End ends here.
        switch (t.kind) {
        case Kind::Text:
        case Kind::Comment:
        case Kind::Doctype:
            return inBody(t);
        case Kind::EndTag:
            return t.tag == GUMBO_TAG_TEMPLATE ? inHead(t) : false;
        case Kind::End:
            if (!hasOpen(GUMBO_TAG_TEMPLATE))
                return false;
            popUntil(GUMBO_TAG_TEMPLATE);
            clearToLastMarker();
            if (!m_templateModes.empty())
                m_templateModes.pop_back();
            resetMode();
            return true;
        case Kind::StartTag:
            break;
        }
        // Head elements other than <menuitem> are read by the head rules. Any other start tag
        // picks the mode that holds it: a table mode for table parts, the body for the rest. That
        // mode is recorded for the template, so resetMode returns to it, and the tag is handed on.
        if (is(t.tag, kFromHead) && t.tag != GUMBO_TAG_MENUITEM)
            return inHead(t);
        Mode mode = Mode::InBody;
        if (in(t.tag, {GUMBO_TAG_CAPTION, GUMBO_TAG_COLGROUP, GUMBO_TAG_TBODY, GUMBO_TAG_TFOOT,
                       GUMBO_TAG_THEAD}))
            mode = Mode::InTable;
        else if (t.tag == GUMBO_TAG_COL)
            mode = Mode::InColumnGroup;
        else if (t.tag == GUMBO_TAG_TR)
            mode = Mode::InTableBody;
        else if (in(t.tag, {GUMBO_TAG_TD, GUMBO_TAG_TH}))
            mode = Mode::InRow;
        if (!m_templateModes.empty())
            m_templateModes.back() = mode;
        m_mode = mode;
        return true;
    }

    // Anything else, including text that is not white space, closes the noscript and goes back to
    // the head rules with the token.
    bool inHeadNoscript(const Token& t) {
        if (t.kind == Kind::Doctype)
            return false;
        if (isStart(t, {GUMBO_TAG_HTML}))
            return inBody(t);
        if (isEnd(t, {GUMBO_TAG_NOSCRIPT})) {
            pop();
            m_mode = Mode::InHead;
            return false;
        }
        if (isSpaceText(t) || t.kind == Kind::Comment ||
            isStart(t, {GUMBO_TAG_BASEFONT, GUMBO_TAG_BGSOUND, GUMBO_TAG_LINK, GUMBO_TAG_META,
                        GUMBO_TAG_NOFRAMES, GUMBO_TAG_STYLE}))
            return inHead(t);
        if (isStart(t, {GUMBO_TAG_HEAD, GUMBO_TAG_NOSCRIPT}) ||
            (t.kind == Kind::EndTag && t.tag != GUMBO_TAG_BR))
            return false;
        pop();
        m_mode = Mode::InHead;
        return true;
    }

    bool afterHead(const Token& t) {
        if (isSpaceText(t) || t.kind == Kind::Doctype || t.kind == Kind::Comment)
            return false;
        if (isStart(t, {GUMBO_TAG_HTML}))
            return inBody(t);
        // An explicit <body> clears frameset-ok; the body made below for any other token leaves it
        // set.
        if (isStart(t, {GUMBO_TAG_BODY})) {
            push(t);
            m_framesetOk = false;
            m_mode = Mode::InBody;
            return false;
        }
        if (isStart(t, {GUMBO_TAG_FRAMESET})) {
            push(t);
            m_mode = Mode::InFrameset;
            return false;
        }
        if (isStart(t, {GUMBO_TAG_BASE, GUMBO_TAG_BASEFONT, GUMBO_TAG_BGSOUND, GUMBO_TAG_LINK,
                        GUMBO_TAG_META, GUMBO_TAG_NOFRAMES, GUMBO_TAG_SCRIPT, GUMBO_TAG_STYLE,
                        GUMBO_TAG_TEMPLATE, GUMBO_TAG_TITLE})) {
            // The head is opened again around the element.
            reached(m_stack.size() + 2);
            return inHead(t);
        }
        if (isEnd(t, {GUMBO_TAG_TEMPLATE}))
            return inHead(t);
        if (isStart(t, {GUMBO_TAG_HEAD}) ||
            (t.kind == Kind::EndTag && !in(t.tag, {GUMBO_TAG_BODY, GUMBO_TAG_HTML, GUMBO_TAG_BR})))
            return false;
        push(GUMBO_TAG_BODY);
        m_mode = Mode::InBody;
        return true;
    }

    // A raw text element sees only text and its own end tag, since the scanner reads nothing else
    // there. The end tag pops it and is consumed; at the end of the text the element is popped and
    // End is handed on to the saved mode.
    bool inText(const Token& t) {
        if (t.kind == Kind::Text)
            return false;
        pop();
        m_mode = m_original;
        return t.kind == Kind::End;
    }

    // Text first reopens the formatting that was closed around it; text that is not white space
    // also clears frameset-ok.
    bool inBody(const Token& t) {
        switch (t.kind) {
        case Kind::Text:
            reconstruct();
            if (t.nonSpace)
                m_framesetOk = false;
            return false;
        case Kind::Comment:
        case Kind::Doctype:
        case Kind::End:
            return false;
        case Kind::StartTag:
            return startInBody(t);
        case Kind::EndTag:
            return endInBody(t);
        }
        return false;
    }

    bool startInBody(const Token& t) {
        const GumboTag tag = t.tag;
        if (tag == GUMBO_TAG_HTML)
            return false;
        // Head elements, <template> among them, are read by the head rules even in the body.
        if (is(tag, kFromHead))
            return inHead(t);
        // A second <body> opens nothing; it only clears frameset-ok when a body is open and no
        // template is.
        if (tag == GUMBO_TAG_BODY) {
            if (m_stack.size() >= 2 && isHtml(m_stack[1], GUMBO_TAG_BODY) &&
                !hasOpen(GUMBO_TAG_TEMPLATE))
                m_framesetOk = false;
            return false;
        }
        // A <frameset> replaces the body only while frameset-ok holds: the stack is cut back to
        // the html element and the frameset is pushed.
        if (tag == GUMBO_TAG_FRAMESET) {
            if (m_stack.size() < 2 || !isHtml(m_stack[1], GUMBO_TAG_BODY) || !m_framesetOk)
                return false;
            m_stack.resize(1);
            clearToLastMarker();
            push(t);
            m_mode = Mode::InFrameset;
            return false;
        }
        // Blocks and <p> close an open paragraph in button scope, then open.
        if (is(tag, kBlockStart)) {
            closeParagraph();
            push(t);
            return false;
        }
        // A heading directly inside another heading closes that one first.
        if (is(tag, kHeading)) {
            closeParagraph();
            if (current().ns == Ns::Html && is(current().tag, kHeading))
                pop();
            push(t);
            return false;
        }
        if (in(tag, {GUMBO_TAG_PRE, GUMBO_TAG_LISTING})) {
            closeParagraph();
            push(t);
            m_framesetOk = false;
            return false;
        }
        // A <form> is ignored while one is open outside a template; inside a template it opens but
        // is not recorded in m_form.
        if (tag == GUMBO_TAG_FORM) {
            const bool inTemplate = hasOpen(GUMBO_TAG_TEMPLATE);
            if (m_form != 0 && !inTemplate)
                return false;
            closeParagraph();
            const std::uint32_t form = push(t);
            if (!inTemplate)
                m_form = form;
            return false;
        }
        // A new <li>, <dd> or <dt> first ends the open item of its kind, then an open paragraph.
        if (in(tag, {GUMBO_TAG_LI, GUMBO_TAG_DD, GUMBO_TAG_DT})) {
            m_framesetOk = false;
            closeListItem(tag == GUMBO_TAG_LI);
            closeParagraph();
            push(t);
            return false;
        }
        // Everything after <plaintext> is text: the scanner never leaves that state.
        if (tag == GUMBO_TAG_PLAINTEXT) {
            closeParagraph();
            push(t);
            m_scanner.switchTo(Scanner::State::PlainText, {});
            return false;
        }
        // A <button> inside an open one closes that one and is handed on, so buttons do not nest.
        if (tag == GUMBO_TAG_BUTTON) {
            if (inScope(GUMBO_TAG_BUTTON)) {
                closeImplicitly(GUMBO_TAG_BUTTON);
                return true;
            }
            reconstruct();
            push(t);
            m_framesetOk = false;
            return false;
        }
        // An <a> while another is listed after the last marker runs the adoption agency for it. If
        // an entry is still there, it is removed along with its element's stack slot, so the new
        // link does not open inside the old one.
        if (tag == GUMBO_TAG_A) {
            for (std::size_t i = m_formatting.size(); i-- > 0;) {
                if (m_formatting[i].marker)
                    break;
                if (m_formatting[i].tag == GUMBO_TAG_A) {
                    adopt(GUMBO_TAG_A);
                    break;
                }
            }
            for (std::size_t i = m_formatting.size(); i-- > 0;) {
                if (m_formatting[i].marker)
                    break;
                if (m_formatting[i].tag == GUMBO_TAG_A) {
                    const long at = stackIndex(m_formatting[i].id);
                    m_formatting.erase(m_formatting.begin() + static_cast<std::ptrdiff_t>(i));
                    if (at >= 0)
                        m_stack.erase(m_stack.begin() + at);
                    break;
                }
            }
            reconstruct();
            addFormatting(t, push(t));
            return false;
        }
        if (is(tag, kFormatting)) {
            reconstruct();
            addFormatting(t, push(t));
            return false;
        }
        // A <nobr> with one in scope runs the adoption agency for it first, then reopens the
        // formatting.
        if (tag == GUMBO_TAG_NOBR) {
            reconstruct();
            if (inScope(GUMBO_TAG_NOBR)) {
                adopt(GUMBO_TAG_NOBR);
                reconstruct();
            }
            addFormatting(t, push(t));
            return false;
        }
        // Applet, marquee and object add a marker, so the formatting opened inside them ends with
        // them.
        if (in(tag, {GUMBO_TAG_APPLET, GUMBO_TAG_MARQUEE, GUMBO_TAG_OBJECT})) {
            reconstruct();
            push(t);
            addMarker();
            m_framesetOk = false;
            return false;
        }
        if (tag == GUMBO_TAG_TABLE) {
            // Only in no-quirks mode does a <table> close an open paragraph.
            if (!m_quirks)
                closeParagraph();
            push(t);
            m_framesetOk = false;
            m_mode = Mode::InTable;
            return false;
        }
        if (is(tag, kVoid)) {
            // Void elements count one level; only an input of type hidden, in any case, keeps
            // frameset-ok.
            const Attribute* type = t.attribute("type");
            if (tag != GUMBO_TAG_INPUT || !type || !sameHidden(type->value))
                m_framesetOk = false;
            reconstruct();
            openAndClose();
            return false;
        }
        // param, source and track only count their depth, without reopening the formatting.
        if (in(tag, {GUMBO_TAG_PARAM, GUMBO_TAG_SOURCE, GUMBO_TAG_TRACK})) {
            openAndClose();
            return false;
        }
        if (tag == GUMBO_TAG_HR) {
            closeParagraph();
            openAndClose();
            m_framesetOk = false;
            return false;
        }
        if (tag == GUMBO_TAG_ISINDEX) {
            // An <isindex> is ignored while a form is open outside a template.
            if (m_form != 0 && !hasOpen(GUMBO_TAG_TEMPLATE))
                return false;
            closeParagraph();
            m_framesetOk = false;
            openAndClose(3); // a form holding a label holding an input
            return false;
        }
        if (tag == GUMBO_TAG_TEXTAREA) {
            startText(t, Scanner::State::RcData);
            m_framesetOk = false;
            return false;
        }
        if (tag == GUMBO_TAG_XMP) {
            closeParagraph();
            reconstruct();
            m_framesetOk = false;
            startText(t, Scanner::State::RawText);
            return false;
        }
        if (tag == GUMBO_TAG_IFRAME || tag == GUMBO_TAG_NOEMBED) {
            if (tag == GUMBO_TAG_IFRAME)
                m_framesetOk = false;
            startText(t, Scanner::State::RawText);
            return false;
        }
        if (tag == GUMBO_TAG_SELECT) {
            reconstruct();
            push(t);
            m_framesetOk = false;
            // The select mode follows the mode the <select> was met in: a table mode gives
            // InSelectInTable.
            const bool table = m_mode == Mode::InTable || m_mode == Mode::InCaption ||
                               m_mode == Mode::InTableBody || m_mode == Mode::InRow ||
                               m_mode == Mode::InCell;
            m_mode = table ? Mode::InSelectInTable : Mode::InSelect;
            return false;
        }
        if (in(tag, {GUMBO_TAG_OPTION, GUMBO_TAG_OPTGROUP})) {
            // A new option or optgroup closes an option that is the current node.
            if (currentIs(GUMBO_TAG_OPTION))
                pop();
            reconstruct();
            push(t);
            return false;
        }
        if (in(tag, {GUMBO_TAG_RB, GUMBO_TAG_RP, GUMBO_TAG_RT, GUMBO_TAG_RTC})) {
            // Ruby parts close the implied end elements when a ruby is in scope; <rp> and <rt>
            // leave an open <rtc> open.
            if (inScope(GUMBO_TAG_RUBY))
                generateImpliedEndTags(in(tag, {GUMBO_TAG_RP, GUMBO_TAG_RT}) ? GUMBO_TAG_RTC
                                                                             : GUMBO_TAG_LAST);
            push(t);
            return false;
        }
        if (tag == GUMBO_TAG_MATH || tag == GUMBO_TAG_SVG) {
            // The foreign root keeps its written name, in lower case, for its end tag; a
            // self-closed one is popped at once.
            reconstruct();
            push(tag, tag == GUMBO_TAG_MATH ? Ns::Math : Ns::Svg, t.name);
            if (t.selfClosing)
                pop();
            return false;
        }
        // Table parts outside a table are dropped.
        if (is(tag, kTablePart))
            return false;
        // Any other start tag, including names the parser does not know, opens an ordinary
        // element.
        reconstruct();
        push(t);
        return false;
    }

    // The raw value must be exactly "hidden", in any case; blanks around it make it differ.
    static bool sameHidden(std::string_view value) {
        return value.size() == 6 && sameWord(value, 0, "hidden");
    }

    bool endInBody(const Token& t) {
        const GumboTag tag = t.tag;
        if (tag == GUMBO_TAG_TEMPLATE)
            return inHead(t);
        // </body> and </html> only switch to AfterBody, and only when a body is in scope; the body
        // stays on the stack. </html> is handed on to AfterBody, which moves to AfterAfterBody.
        if (in(tag, {GUMBO_TAG_BODY, GUMBO_TAG_HTML})) {
            if (!inScope(GUMBO_TAG_BODY))
                return false;
            m_mode = Mode::AfterBody;
            return tag == GUMBO_TAG_HTML;
        }
        // Block end tags close their element and all above it when it is in scope; otherwise they
        // are ignored.
        if (is(tag, kBlockEnd)) {
            if (inScope(tag))
                closeImplicitly(tag);
            return false;
        }
        // Inside a template a form is not tracked by m_form, so </form> closes the nearest form in
        // scope only when, after the implied ends, it is the current node.
        if (tag == GUMBO_TAG_FORM && hasOpen(GUMBO_TAG_TEMPLATE)) {
            if (!inScope(GUMBO_TAG_FORM))
                return false;
            generateImpliedEndTags();
            if (currentIs(GUMBO_TAG_FORM))
                popUntil(GUMBO_TAG_FORM);
            return false;
        }
        if (tag == GUMBO_TAG_FORM) {
            // Outside a template, </form> clears m_form even when the form is not in scope, and
            // then removes just the form from the stack, leaving the elements above it open.
            const std::uint32_t form = m_form;
            m_form = 0;
            if (form == 0 || !idInScope(form))
                return false;
            generateImpliedEndTags();
            const long at = stackIndex(form);
            if (at >= 0)
                m_stack.erase(m_stack.begin() + at);
            return false;
        }
        if (tag == GUMBO_TAG_P) {
            // A </p> with no open paragraph makes an empty <p> and is handed on, which then closes
            // it.
            if (!inScope(GUMBO_TAG_P, Scope::Button)) {
                push(GUMBO_TAG_P);
                return true;
            }
            closeImplicitly(GUMBO_TAG_P);
            return false;
        }
        if (tag == GUMBO_TAG_LI) {
            // </li> looks in list item scope, so an <li> outside the nearest <ol> or <ul> is not
            // closed.
            if (inScope(GUMBO_TAG_LI, Scope::ListItem))
                closeImplicitly(GUMBO_TAG_LI);
            return false;
        }
        if (in(tag, {GUMBO_TAG_DD, GUMBO_TAG_DT})) {
            if (inScope(tag))
                closeImplicitly(tag);
            return false;
        }
        if (is(tag, kHeading)) {
            // Any heading end tag closes the nearest open heading of any level. Example: in
            // <h2>x</h3>, the </h3> closes the h2.
            if (inScope({GUMBO_TAG_H1, GUMBO_TAG_H2, GUMBO_TAG_H3, GUMBO_TAG_H4, GUMBO_TAG_H5,
                         GUMBO_TAG_H6})) {
                generateImpliedEndTags();
                popUntilAny({GUMBO_TAG_H1, GUMBO_TAG_H2, GUMBO_TAG_H3, GUMBO_TAG_H4, GUMBO_TAG_H5,
                             GUMBO_TAG_H6});
            }
            return false;
        }
        // End tags of formatting elements, of <a> and of <nobr> go through the adoption agency.
        if (is(tag, kAdoptedEnd)) {
            adopt(tag);
            return false;
        }
        if (in(tag, {GUMBO_TAG_APPLET, GUMBO_TAG_MARQUEE, GUMBO_TAG_OBJECT})) {
            // </applet>, </marquee> and </object> close the element when it is in table scope,
            // together with the formatting back to its marker.
            if (inScope(tag, Scope::Table)) {
                closeImplicitly(tag);
                clearToLastMarker();
            }
            return false;
        }
        if (tag == GUMBO_TAG_BR) {
            // A </br> is read as <br>.
            reconstruct();
            openAndClose();
            return false;
        }
        // Any other end tag closes the nearest element of its name, unless a block stands
        // between them.
        for (std::size_t i = m_stack.size(); i-- > 0;) {
            const Element& e = m_stack[i];
            if (isHtml(e, tag)) {
                generateImpliedEndTags(tag);
                // Implied ends other than the element itself are popped first; the resize then
                // drops the element and whatever still stands above it.
                m_stack.resize(std::min(m_stack.size(), i));
                return false;
            }
            if (isSpecial(e))
                return false;
        }
        return false;
    }

    // Pops until an HTML element of tags is current; with none open it empties the stack.
    void clearBackTo(std::initializer_list<GumboTag> tags) {
        while (!m_stack.empty() && !(current().ns == Ns::Html && in(current().tag, tags)))
            pop();
    }

    // False when no table is in table scope, which drops a nested <table> start tag. Otherwise the
    // open table closes and the start tag is handed on to open the next one.
    bool closeTable() {
        if (!inScope(GUMBO_TAG_TABLE, Scope::Table))
            return false;
        popUntil(GUMBO_TAG_TABLE);
        resetMode();
        return true;
    }

    bool inTable(const Token& t) {
        if (t.kind == Kind::Text) {
            if (t.nonSpace)
                reconstruct(); // the text is put before the table, in the formatting around it
            return false;
        }
        if (t.kind == Kind::Doctype || t.kind == Kind::Comment || t.kind == Kind::End)
            return false;
        if (isStart(t, {GUMBO_TAG_CAPTION})) {
            // A caption sits directly in the table, so whatever stands above the table is popped
            // first, and its marker stops formatting opened before the caption from being reopened
            // in it.
            clearBackTo({GUMBO_TAG_HTML, GUMBO_TAG_TABLE, GUMBO_TAG_TEMPLATE});
            addMarker();
            push(t);
            m_mode = Mode::InCaption;
            return false;
        }
        // A <col> with no colgroup gets one made and is handed on to open in it.
        if (isStart(t, {GUMBO_TAG_COLGROUP, GUMBO_TAG_COL})) {
            clearBackTo({GUMBO_TAG_HTML, GUMBO_TAG_TABLE, GUMBO_TAG_TEMPLATE});
            push(GUMBO_TAG_COLGROUP);
            m_mode = Mode::InColumnGroup;
            return t.tag == GUMBO_TAG_COL;
        }
        // A row or cell with no table section gets a tbody made and is handed on.
        if (isStart(t, {GUMBO_TAG_TBODY, GUMBO_TAG_TFOOT, GUMBO_TAG_THEAD, GUMBO_TAG_TD,
                        GUMBO_TAG_TH, GUMBO_TAG_TR})) {
            clearBackTo({GUMBO_TAG_HTML, GUMBO_TAG_TABLE, GUMBO_TAG_TEMPLATE});
            m_mode = Mode::InTableBody;
            if (in(t.tag, {GUMBO_TAG_TD, GUMBO_TAG_TH, GUMBO_TAG_TR})) {
                push(GUMBO_TAG_TBODY);
                return true;
            }
            push(t);
            return false;
        }
        if (isStart(t, {GUMBO_TAG_TABLE}))
            return closeTable();
        if (isEnd(t, {GUMBO_TAG_TABLE})) {
            closeTable();
            return false;
        }
        // End tags of table parts that are not open at this level are dropped.
        if (isEnd(t, {GUMBO_TAG_BODY, GUMBO_TAG_CAPTION, GUMBO_TAG_COL, GUMBO_TAG_COLGROUP,
                      GUMBO_TAG_HTML, GUMBO_TAG_TBODY, GUMBO_TAG_TD, GUMBO_TAG_TFOOT, GUMBO_TAG_TH,
                      GUMBO_TAG_THEAD, GUMBO_TAG_TR}))
            return false;
        if (isStart(t, {GUMBO_TAG_STYLE, GUMBO_TAG_SCRIPT, GUMBO_TAG_TEMPLATE}) ||
            isEnd(t, {GUMBO_TAG_TEMPLATE}))
            return inHead(t);
        // A hidden input stands in the table itself; any other input goes to the body rules below.
        if (isStart(t, {GUMBO_TAG_INPUT})) {
            const Attribute* type = t.attribute("type");
            if (type && sameHidden(type->value)) {
                openAndClose();
                return false;
            }
        }
        if (isStart(t, {GUMBO_TAG_FORM})) {
            if (m_form != 0 || hasOpen(GUMBO_TAG_TEMPLATE))
                return false;
            m_form = m_nextId++; // opened and closed at once, but it is the open form
            openAndClose();
            return false;
        }
        // Anything else is read by the body rules, against the same stack.
        return inBody(t);
    }

    // A table part or </table> closes the caption, with its formatting back to the marker, and is
    // handed to InTable; </caption> closes it and is consumed. Without a caption in table scope,
    // they are dropped.
    bool inCaption(const Token& t) {
        if (isStart(t,
                    {GUMBO_TAG_CAPTION, GUMBO_TAG_COL, GUMBO_TAG_COLGROUP, GUMBO_TAG_TBODY,
                     GUMBO_TAG_TD, GUMBO_TAG_TFOOT, GUMBO_TAG_TH, GUMBO_TAG_THEAD, GUMBO_TAG_TR}) ||
            isEnd(t, {GUMBO_TAG_CAPTION, GUMBO_TAG_TABLE})) {
            if (!inScope(GUMBO_TAG_CAPTION, Scope::Table))
                return false;
            generateImpliedEndTags();
            popUntil(GUMBO_TAG_CAPTION);
            clearToLastMarker();
            m_mode = Mode::InTable;
            return !isEnd(t, {GUMBO_TAG_CAPTION});
        }
        if (isEnd(t, {GUMBO_TAG_BODY, GUMBO_TAG_COL, GUMBO_TAG_COLGROUP, GUMBO_TAG_HTML,
                      GUMBO_TAG_TBODY, GUMBO_TAG_TD, GUMBO_TAG_TFOOT, GUMBO_TAG_TH, GUMBO_TAG_THEAD,
                      GUMBO_TAG_TR}))
            return false;
        return inBody(t);
    }

    // Anything else ends the column group if it is the current node and is handed to InTable; when
    // it is not, as inside a template, the token is dropped.
    bool inColumnGroup(const Token& t) {
        if (isSpaceText(t) || t.kind == Kind::Doctype || t.kind == Kind::Comment)
            return false;
        if (isStart(t, {GUMBO_TAG_HTML}) || t.kind == Kind::End)
            return inBody(t);
        if (isStart(t, {GUMBO_TAG_COL})) {
            openAndClose();
            return false;
        }
        if (isEnd(t, {GUMBO_TAG_COL}))
            return false;
        if (isStart(t, {GUMBO_TAG_TEMPLATE}) || isEnd(t, {GUMBO_TAG_TEMPLATE}))
            return inHead(t);
        if (!currentIs(GUMBO_TAG_COLGROUP))
            return false;
        pop();
        m_mode = Mode::InTable;
        return !isEnd(t, {GUMBO_TAG_COLGROUP});
    }

    // A row opens in the current table section; a cell without a row gets one made and is handed
    // on to open in it.
    bool inTableBody(const Token& t) {
        if (isStart(t, {GUMBO_TAG_TR, GUMBO_TAG_TD, GUMBO_TAG_TH})) {
            clearBackTo({GUMBO_TAG_HTML, GUMBO_TAG_TBODY, GUMBO_TAG_TFOOT, GUMBO_TAG_THEAD,
                         GUMBO_TAG_TEMPLATE});
            push(GUMBO_TAG_TR);
            m_mode = Mode::InRow;
            return t.tag != GUMBO_TAG_TR;
        }
        // A section end tag closes its section when that section is in table scope.
        if (isEnd(t, {GUMBO_TAG_TBODY, GUMBO_TAG_TFOOT, GUMBO_TAG_THEAD})) {
            if (!inScope(t.tag, Scope::Table))
                return false;
            clearBackTo({GUMBO_TAG_HTML, GUMBO_TAG_TBODY, GUMBO_TAG_TFOOT, GUMBO_TAG_THEAD,
                         GUMBO_TAG_TEMPLATE});
            pop();
            m_mode = Mode::InTable;
            return false;
        }
        if (isStart(t, {GUMBO_TAG_CAPTION, GUMBO_TAG_COL, GUMBO_TAG_COLGROUP, GUMBO_TAG_TBODY,
                        GUMBO_TAG_TFOOT, GUMBO_TAG_THEAD}) ||
            isEnd(t, {GUMBO_TAG_TABLE})) {
            if (!inScope({GUMBO_TAG_TBODY, GUMBO_TAG_THEAD, GUMBO_TAG_TFOOT}, Scope::Table))
                return false;
            clearBackTo({GUMBO_TAG_HTML, GUMBO_TAG_TBODY, GUMBO_TAG_TFOOT, GUMBO_TAG_THEAD,
                         GUMBO_TAG_TEMPLATE});
            pop();
            m_mode = Mode::InTable;
            return true;
        }
        if (isEnd(t, {GUMBO_TAG_BODY, GUMBO_TAG_CAPTION, GUMBO_TAG_COL, GUMBO_TAG_TR,
                      GUMBO_TAG_COLGROUP, GUMBO_TAG_HTML, GUMBO_TAG_TD, GUMBO_TAG_TH}))
            return false;
        return inTable(t);
    }

    // A cell opens with a marker, so formatting from outside the cell is not reopened in it, and
    // what opens in it ends with it.
    bool inRow(const Token& t) {
        if (isStart(t, {GUMBO_TAG_TD, GUMBO_TAG_TH})) {
            clearBackTo({GUMBO_TAG_HTML, GUMBO_TAG_TR, GUMBO_TAG_TEMPLATE});
            push(t);
            m_mode = Mode::InCell;
            addMarker();
            return false;
        }
        const bool tableBody = isEnd(t, {GUMBO_TAG_TBODY, GUMBO_TAG_TFOOT, GUMBO_TAG_THEAD});
        // These close the row when one is in table scope; </tr> is consumed, and the others are
        // handed to InTableBody.
        if (isEnd(t, {GUMBO_TAG_TR}) || tableBody ||
            isStart(t, {GUMBO_TAG_CAPTION, GUMBO_TAG_COL, GUMBO_TAG_COLGROUP, GUMBO_TAG_TBODY,
                        GUMBO_TAG_TFOOT, GUMBO_TAG_THEAD, GUMBO_TAG_TR}) ||
            isEnd(t, {GUMBO_TAG_TABLE})) {
            if (!inScope(GUMBO_TAG_TR, Scope::Table) ||
                (tableBody && !inScope(t.tag, Scope::Table)))
                return false;
            clearBackTo({GUMBO_TAG_HTML, GUMBO_TAG_TR, GUMBO_TAG_TEMPLATE});
            pop();
            m_mode = Mode::InTableBody;
            return !isEnd(t, {GUMBO_TAG_TR});
        }
        if (isEnd(t, {GUMBO_TAG_BODY, GUMBO_TAG_CAPTION, GUMBO_TAG_COL, GUMBO_TAG_COLGROUP,
                      GUMBO_TAG_HTML, GUMBO_TAG_TD, GUMBO_TAG_TH}))
            return false;
        return inTable(t);
    }

    // Closes the cell with everything above it, and the formatting back to the cell's marker.
    void closeCell(GumboTag cell) {
        generateImpliedEndTags();
        popUntil(cell);
        clearToLastMarker();
        m_mode = Mode::InRow;
    }

    void closeCurrentCell() {
        // The open cell is a td when one is in table scope, otherwise a th.
        closeCell(inScope(GUMBO_TAG_TD, Scope::Table) ? GUMBO_TAG_TD : GUMBO_TAG_TH);
    }

    // Table parts, and the end tags of table, sections and rows, close the cell and are handed on
    // to InRow; anything else is read by the body rules.
    bool inCell(const Token& t) {
        if (isEnd(t, {GUMBO_TAG_TD, GUMBO_TAG_TH})) {
            if (inScope(t.tag, Scope::Table))
                closeCell(t.tag);
            return false;
        }
        if (isStart(t,
                    {GUMBO_TAG_CAPTION, GUMBO_TAG_COL, GUMBO_TAG_COLGROUP, GUMBO_TAG_TBODY,
                     GUMBO_TAG_TD, GUMBO_TAG_TFOOT, GUMBO_TAG_TH, GUMBO_TAG_THEAD, GUMBO_TAG_TR})) {
            if (!inScope({GUMBO_TAG_TD, GUMBO_TAG_TH}, Scope::Table))
                return false;
            closeCurrentCell();
            return true;
        }
        if (isEnd(t, {GUMBO_TAG_BODY, GUMBO_TAG_CAPTION, GUMBO_TAG_COL, GUMBO_TAG_COLGROUP,
                      GUMBO_TAG_HTML}))
            return false;
        if (isEnd(t, {GUMBO_TAG_TABLE, GUMBO_TAG_TBODY, GUMBO_TAG_TFOOT, GUMBO_TAG_THEAD,
                      GUMBO_TAG_TR})) {
            if (!inScope(t.tag, Scope::Table))
                return false;
            closeCurrentCell();
            return true;
        }
        return inBody(t);
    }

    // Pops through the select if one is open anywhere, and chooses the mode again either way.
    void closeSelect() {
        bool open = false;
        for (const Element& e : m_stack)
            open = open || isHtml(e, GUMBO_TAG_SELECT);
        if (open)
            popUntil(GUMBO_TAG_SELECT);
        resetMode();
    }

    // Inside a select only option and optgroup open. Other start tags, apart from the few below,
    // and every other end tag are dropped, so nothing else nests in it.
    bool inSelect(const Token& t) {
        if (isStart(t, {GUMBO_TAG_HTML}))
            return inBody(t);
        if (isStart(t, {GUMBO_TAG_OPTION, GUMBO_TAG_OPTGROUP})) {
            if (currentIs(GUMBO_TAG_OPTION))
                pop();
            if (t.tag == GUMBO_TAG_OPTGROUP && currentIs(GUMBO_TAG_OPTGROUP))
                pop();
            push(t);
            return false;
        }
        if (isEnd(t, {GUMBO_TAG_OPTGROUP})) {
            if (currentIs(GUMBO_TAG_OPTION) && m_stack.size() >= 2 &&
                isHtml(m_stack[m_stack.size() - 2], GUMBO_TAG_OPTGROUP))
                pop();
            if (currentIs(GUMBO_TAG_OPTGROUP))
                pop();
            return false;
        }
        if (isEnd(t, {GUMBO_TAG_OPTION})) {
            if (currentIs(GUMBO_TAG_OPTION))
                pop();
            return false;
        }
        if (isEnd(t, {GUMBO_TAG_SELECT})) {
            if (inScope(GUMBO_TAG_SELECT, Scope::Select))
                closeSelect();
            return false;
        }
        if (isStart(t, {GUMBO_TAG_SELECT})) {
            if (inScope(GUMBO_TAG_SELECT, Scope::Select))
                closeSelect();
            return false;
        }
        if (isStart(t, {GUMBO_TAG_INPUT, GUMBO_TAG_KEYGEN, GUMBO_TAG_TEXTAREA})) {
            // An input, keygen or textarea closes the select and is handed on, when a select is in
            // select scope.
            if (!inScope(GUMBO_TAG_SELECT, Scope::Select))
                return false;
            closeSelect();
            return true;
        }
        if (isStart(t, {GUMBO_TAG_SCRIPT, GUMBO_TAG_TEMPLATE}) || isEnd(t, {GUMBO_TAG_TEMPLATE}))
            return inHead(t);
        return false;
    }

    // A table tag closes the select and is handed on; an end tag does so only when its element is
    // in table scope. Everything else follows the select rules.
    bool inSelectInTable(const Token& t) {
        const std::initializer_list<GumboTag> table = {
            GUMBO_TAG_CAPTION, GUMBO_TAG_TABLE, GUMBO_TAG_TBODY, GUMBO_TAG_TFOOT,
            GUMBO_TAG_THEAD,   GUMBO_TAG_TR,    GUMBO_TAG_TD,    GUMBO_TAG_TH};
        if (isStart(t, table)) {
            closeSelect();
            return true;
        }
        if (isEnd(t, table)) {
            if (!inScope(t.tag, Scope::Table))
                return false;
            closeSelect();
            return true;
        }
        return inSelect(t);
    }

    // White space and <html> use the body rules, </html> leads to AfterAfterBody, and anything
    // else returns to InBody and is handed on.
    bool afterBody(const Token& t) {
        if (isSpaceText(t) || isStart(t, {GUMBO_TAG_HTML}))
            return inBody(t);
        if (t.kind == Kind::Comment || t.kind == Kind::Doctype || t.kind == Kind::End)
            return false;
        if (isEnd(t, {GUMBO_TAG_HTML})) {
            m_mode = Mode::AfterAfterBody;
            return false;
        }
        m_mode = Mode::InBody;
        return true;
    }

    // </frameset> never pops the html element; popping the outermost frameset leads to
    // AfterFrameset. Text and other tags are dropped.
    bool inFrameset(const Token& t) {
        if (isStart(t, {GUMBO_TAG_HTML}))
            return inBody(t);
        if (isStart(t, {GUMBO_TAG_FRAMESET})) {
            push(t);
            return false;
        }
        if (isEnd(t, {GUMBO_TAG_FRAMESET})) {
            if (currentIs(GUMBO_TAG_HTML))
                return false;
            pop();
            if (!currentIs(GUMBO_TAG_FRAMESET))
                m_mode = Mode::AfterFrameset;
            return false;
        }
        if (isStart(t, {GUMBO_TAG_FRAME})) {
            openAndClose();
            return false;
        }
        if (isStart(t, {GUMBO_TAG_NOFRAMES}))
            return inHead(t);
        return false;
    }

    // After the frameset, only <html>, </html> and <noframes> do anything.
    bool afterFrameset(const Token& t) {
        if (isStart(t, {GUMBO_TAG_HTML}))
            return inBody(t);
        if (isEnd(t, {GUMBO_TAG_HTML})) {
            m_mode = Mode::AfterAfterFrameset;
            return false;
        }
        if (isStart(t, {GUMBO_TAG_NOFRAMES}))
            return inHead(t);
        return false;
    }

    // Comments and the end are dropped; anything other than doctypes, white space and <html> goes
    // back to InBody and is handed on.
    bool afterAfterBody(const Token& t) {
        if (t.kind == Kind::Comment || t.kind == Kind::End)
            return false;
        if (t.kind == Kind::Doctype || isSpaceText(t) || isStart(t, {GUMBO_TAG_HTML}))
            return inBody(t);
        m_mode = Mode::InBody;
        return true;
    }

    bool afterAfterFrameset(const Token& t) {
        if (t.kind == Kind::Doctype || isSpaceText(t) || isStart(t, {GUMBO_TAG_HTML}))
            return inBody(t);
        if (isStart(t, {GUMBO_TAG_NOFRAMES}))
            return inHead(t);
        return false;
    }

    // SVG and MathML content: elements nest as written, and the HTML elements that cannot stand
    // there close it.
    bool foreign(const Token& t) {
        // Text that is not white space clears frameset-ok; comments, doctypes and the end change
        // nothing.
        switch (t.kind) {
        case Kind::Text:
            if (t.nonSpace)
                m_framesetOk = false;
            return false;
        case Kind::Comment:
        case Kind::Doctype:
        case Kind::End:
            return false;
        case Kind::StartTag:
            break;
        case Kind::EndTag:
            return foreignEnd(t);
        }
        // A break-out tag, or a <font> with color, face or size, pops foreign elements until an
        // HTML element, an integration point or a MathML text element is current, and is then
        // handed on so the HTML rules read it there.
        const bool breakOut =
            is(t.tag, kBreakOut) ||
            (t.tag == GUMBO_TAG_FONT &&
             (t.attribute("color") || t.attribute("face") || t.attribute("size")));
        if (breakOut) {
            do {
                pop();
            } while (!m_stack.empty() && current().ns != Ns::Html && !current().integration &&
                     !(current().ns == Ns::Math && is(current().tag, kMathText)));
            return true;
        }
        // Recorded apart from the depth, so that checkMarkupLimits can name this cause.
        if (t.tag == GUMBO_TAG_SELECT) {
            m_reach.foreignSelect = true;
            m_passed = true;
            return false;
        }
        const Ns ns = current().ns;
        bool integration = false;
        // A child takes the current node's namespace. SVG foreignObject, desc and title are
        // integration points, and so is a MathML annotation-xml whose encoding is text/html or
        // application/xhtml+xml, in any case.
        if (ns == Ns::Svg) {
            integration = in(t.tag, {GUMBO_TAG_FOREIGNOBJECT, GUMBO_TAG_DESC, GUMBO_TAG_TITLE});
        } else if (t.tag == GUMBO_TAG_ANNOTATION_XML) {
            const Attribute* encoding = t.attribute("encoding");
            integration = encoding && (lowered(encoding->value) == "text/html" ||
                                       lowered(encoding->value) == "application/xhtml+xml");
        }
        push(t.tag, ns, t.name, integration);
        if (t.selfClosing)
            pop();
        return false;
    }

    static std::string lowered(std::string_view text) {
        std::string out(text);
        std::transform(out.begin(), out.end(), out.begin(), lower);
        return out;
    }

    bool foreignEnd(const Token& t) {
        // From the current node down to the first HTML element: the one of the end tag's name is
        // closed with all above it; without one, the end tag is taken as HTML.
        for (std::size_t i = m_stack.size() - 1; i > 0; --i) {
            // The stack is not empty here, since handle sends tokens to foreign only when there is
            // a current node. The walk stops above index 0 and at the first HTML element below the
            // current node. Names are compared in lower case, and resize(i) drops the matched
            // element and everything above it.
            const Element& e = m_stack[i];
            if (i != m_stack.size() - 1 && e.ns == Ns::Html)
                break;
            if (e.name == t.name) {
                m_stack.resize(i);
                return false;
            }
        }
        return html(t);
    }
};

// Lines count from 1: the line is one more than the number of line breaks before offset, and
// offset is clamped to the text.
std::size_t lineOf(std::string_view text, std::size_t offset) {
    return 1 + static_cast<std::size_t>(
                   std::count(text.begin(), text.begin() + std::min(offset, text.size()), '\n'));
}

} // namespace

// The TreeBuilding lives only for this call; only the reach is kept.
MarkupReach measureMarkup(std::string_view text) {
    MarkupReach reach;
    TreeBuilding(text, reach).run(text.size());
    return reach;
}

void checkMarkupLimits(std::string_view text) {
    const MarkupReach reach = measureMarkup(text);
    if (reach.stoppedAt >= text.size())
        return;
    const std::string line = std::to_string(lineOf(text, reach.stoppedAt));
    if (reach.depth > kMaxNestingDepth)
        throw Error("The page nests its elements more than " + std::to_string(kMaxNestingDepth) +
                    " deep (line " + line +
                    "), deeper than browsers build a page: it was not read");
    if (reach.foreignSelect)
        throw Error("The page has a <select> inside SVG or MathML (line " + line +
                    "), which the HTML parser cannot read safely: the page was not read");
    if (reach.attributes > kMaxTagAttributes)
        throw Error("A tag of the page has more than " + std::to_string(kMaxTagAttributes) +
                    " attributes (line " + line + "): the page was not read");
    throw Error("The page keeps so many formatting elements of one kind (such as <b> or <font>) "
                "open at once that reading it would take time out of all proportion to its size "
                "(line " +
                line + "): it was not read");
}

} // namespace tarvinex
