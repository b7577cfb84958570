// The one pass of findMenuBlock and of pagePlaces (page_places.h): the page's tokens as the
// parser's tokenizer cuts them, and the parser's answer where the page keeps to markup whose tree
// needs no more than the tokens.
//
// The parser's tree building decides two things the tokens alone do not: which element a start
// tag makes (and so which text after it is raw text), and which elements an end tag closes. The
// pass follows the first for every start tag outside the few that change how the parser reads
// on (<template>, <select>, <noscript>, <frameset>, <plaintext>, <svg>, <math>), and gives up at
// those. It needs the second only inside the applet, where it allows no element that could keep
// the applet's end tag from closing it (no scope boundary, no nested applet or object).
#include "import/menu_block.h"
#include "import/page_places.h"
#include "model/text_encoding.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace tarvinex {

namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool sameNoCase(std::string_view text, std::size_t at, std::string_view word) {
    if (at > text.size() || text.size() - at < word.size())
        return false;
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (lower(text[at + i]) != word[i])
            return false;
    }
    return true;
}

struct Attribute {
    std::string name;
    std::string_view value;
};

struct Tag {
    bool end = false;
    std::string name;
    std::vector<Attribute> attributes; // each name once, the first as written
    bool repeated = false;             // a name came again (the parser drops what follows)
    std::size_t begin = 0;             // the "<"
    std::size_t finish = 0;            // past the ">"

    // The attribute's value when it reads as written (no character reference, no CR, which
    // the parser would change); nothing when it is missing. Sets doubtful for one it would.
    std::optional<std::string_view> value(std::string_view attribute, bool& doubtful) const {
        for (const Attribute& a : attributes) {
            if (a.name != attribute)
                continue;
            if (a.value.find_first_of("&\r") != std::string_view::npos)
                doubtful = true;
            return a.value;
        }
        return std::nullopt;
    }
};

enum class Step {
    Token,  // a token was read
    End,    // the text ended: what is left is no markup of interest
    GiveUp, // the parser must decide
};

class Scanner {
public:
    explicit Scanner(std::string_view text) : m_text(text) {}

    std::size_t position() const { return m_at; }
    void moveTo(std::size_t at) { m_at = at; }

    // The next tag, passing over text, comments, doctypes and bogus comments.
    Step nextTag(Tag& tag) {
        for (;;) {
            const void* found = std::memchr(m_text.data() + m_at, '<', m_text.size() - m_at);
            if (!found)
                return Step::End;
            m_at = static_cast<std::size_t>(static_cast<const char*>(found) - m_text.data());
            const std::size_t lt = m_at;
            if (lt + 1 >= m_text.size())
                return Step::End;
            const char next = m_text[lt + 1];
            if (isLetter(next))
                return readTag(tag, false);
            if (next == '/') {
                if (lt + 2 >= m_text.size())
                    return Step::End;
                if (isLetter(m_text[lt + 2]))
                    return readTag(tag, true);
                if (m_text[lt + 2] == '>') {
                    m_at = lt + 3;
                    continue;
                }
                if (!skipPast('>', lt + 2))
                    return Step::End;
                continue;
            }
            if (next == '!') {
                if (m_text.compare(lt, 4, "<!--") == 0) {
                    if (!skipComment(lt + 4))
                        return Step::End;
                    continue;
                }
                if (!skipPast('>', lt + 2))
                    return Step::End;
                continue;
            }
            if (next == '?') {
                if (!skipPast('>', lt + 2))
                    return Step::End;
                continue;
            }
            m_at = lt + 1; // a "<" that begins no markup is text
        }
    }

    // Raw text up to the end tag of name ("script", "style", ...): moves past that end tag. In
    // a script, a "<!--" brings in the tokenizer's escapes, which the pass leaves to the parser.
    Step skipRawText(std::string_view name, bool script) {
        const std::size_t start = m_at;
        for (std::size_t at = start;;) {
            const void* found = std::memchr(m_text.data() + at, '<', m_text.size() - at);
            if (!found)
                return Step::End;
            at = static_cast<std::size_t>(static_cast<const char*>(found) - m_text.data());
            if (script && m_text.compare(at, 4, "<!--") == 0)
                return Step::GiveUp;
            if (at + 1 < m_text.size() && m_text[at + 1] == '/' &&
                sameNoCase(m_text, at + 2, name) && at + 2 + name.size() < m_text.size()) {
                const char after = m_text[at + 2 + name.size()];
                if (isSpace(after) || after == '/' || after == '>') {
                    m_at = at;
                    Tag end;
                    return readTag(end, true);
                }
            }
            at += 1;
        }
    }

private:
    bool skipPast(char c, std::size_t from) {
        const void* found = std::memchr(m_text.data() + from, c, m_text.size() - from);
        if (!found)
            return false;
        m_at = static_cast<std::size_t>(static_cast<const char*>(found) - m_text.data()) + 1;
        return true;
    }

    // A comment from after its "<!--": the tokenizer's comment states.
    bool skipComment(std::size_t at) {
        const std::string_view t = m_text;
        if (at < t.size() && t[at] == '>') {
            m_at = at + 1;
            return true;
        }
        if (t.compare(at, 2, "->") == 0) {
            m_at = at + 2;
            return true;
        }
        for (;;) {
            const void* found = std::memchr(t.data() + at, '-', t.size() - at);
            if (!found)
                return false;
            at = static_cast<std::size_t>(static_cast<const char*>(found) - t.data());
            if (at + 1 >= t.size() || t[at + 1] != '-') {
                ++at;
                continue;
            }
            // "--": the comment end state, which more dashes keep.
            at += 2;
            while (at < t.size() && t[at] == '-')
                ++at;
            if (at < t.size() && t[at] == '>') {
                m_at = at + 1;
                return true;
            }
            if (t.compare(at, 2, "!>") == 0) {
                m_at = at + 2;
                return true;
            }
            if (at < t.size() && t[at] == '!')
                ++at; // "--!" then more: back in the comment (a dash there ends nothing alone)
        }
    }

    // A start or end tag from its "<": name and attributes as the tokenizer reads them.
    Step readTag(Tag& tag, bool end) {
        const std::string_view t = m_text;
        tag.end = end;
        tag.begin = m_at;
        tag.name.clear();
        tag.attributes.clear();
        tag.repeated = false;
        std::size_t at = m_at + (end ? 2 : 1);
        while (at < t.size() && !isSpace(t[at]) && t[at] != '/' && t[at] != '>')
            tag.name += lower(t[at++]);
        for (;;) {
            while (at < t.size() && (isSpace(t[at]) || t[at] == '/'))
                ++at;
            if (at >= t.size())
                return Step::GiveUp; // a tag cut off by the end: dropped by the parser
            if (t[at] == '>') {
                tag.finish = at + 1;
                m_at = tag.finish;
                return Step::Token;
            }
            const std::size_t nameStart = at++;
            while (at < t.size() && !isSpace(t[at]) && t[at] != '/' && t[at] != '>' && t[at] != '=')
                ++at;
            std::string name(t.substr(nameStart, at - nameStart));
            std::transform(name.begin(), name.end(), name.begin(), lower);
            while (at < t.size() && isSpace(t[at]))
                ++at;
            std::string_view value;
            if (at < t.size() && t[at] == '=') {
                ++at;
                while (at < t.size() && isSpace(t[at]))
                    ++at;
                if (at < t.size() && (t[at] == '"' || t[at] == '\'')) {
                    const std::size_t close = t.find(t[at], at + 1);
                    if (close == std::string_view::npos)
                        return Step::GiveUp;
                    value = t.substr(at + 1, close - at - 1);
                    at = close + 1;
                } else {
                    const std::size_t from = at;
                    while (at < t.size() && !isSpace(t[at]) && t[at] != '>')
                        ++at;
                    value = t.substr(from, at - from);
                }
            }
            const bool known = std::any_of(tag.attributes.begin(), tag.attributes.end(),
                                           [&](const Attribute& a) { return a.name == name; });
            if (!known)
                tag.attributes.push_back({std::move(name), value});
            else
                tag.repeated = true;
        }
    }

    std::string_view m_text;
    std::size_t m_at = 0;
};

bool oneOf(std::string_view name, std::initializer_list<std::string_view> names) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// What the pass found of the page's one applet.
struct FoundApplet {
    std::size_t begin = 0;
    std::size_t end = 0; // past its end tag
    bool menuCode = false;
    bool menuItems = false;
    std::optional<std::string_view> name;
};

// The applet from its start tag to its end tag, when it holds what the generator writes in it
// (parameters, a list of links, separators) and comments; GiveUp otherwise.
Step readApplet(Scanner& scanner, const Tag& start, FoundApplet& applet) {
    bool doubtful = false;
    const std::optional<std::string_view> code = start.value("code", doubtful);
    applet.begin = start.begin;
    applet.menuCode = code && isMenuCode(*code);
    applet.name = start.value("name", doubtful);
    if (doubtful)
        return Step::GiveUp;
    Tag tag;
    for (;;) {
        const Step step = scanner.nextTag(tag);
        if (step != Step::Token)
            return Step::GiveUp; // no end tag: the parser decides where the applet ends
        if (tag.end && tag.name == "applet") {
            applet.end = tag.finish;
            return Step::Token;
        }
        if (tag.end && oneOf(tag.name, {"ul", "li", "a"}))
            continue;
        if (!tag.end && oneOf(tag.name, {"ul", "li", "a", "hr"}))
            continue;
        if (!tag.end && tag.name == "param") {
            std::optional<std::string_view> name = tag.value("name", doubtful);
            if (doubtful)
                return Step::GiveUp;
            if (name) {
                std::string lowered(*name);
                std::transform(lowered.begin(), lowered.end(), lowered.begin(), lower);
                applet.menuItems = applet.menuItems || lowered == "menuitems";
            }
            continue;
        }
        return Step::GiveUp;
    }
}

// The menu script line at `at`: an empty script element whose src names apmenu.js. Its end, or
// nothing; GiveUp when the parser must say.
Step scriptLineAt(std::string_view text, std::size_t at, std::size_t& end) {
    if (at >= text.size() || text[at] != '<' || !sameNoCase(text, at + 1, "script") ||
        at + 7 >= text.size())
        return Step::End;
    const char after = text[at + 7];
    if (!isSpace(after) && after != '/' && after != '>')
        return Step::End;
    Scanner scanner(text);
    scanner.moveTo(at);
    Tag tag;
    if (scanner.nextTag(tag) != Step::Token)
        return Step::GiveUp;
    bool doubtful = false;
    const std::optional<std::string_view> src = tag.value("src", doubtful);
    if (doubtful || (src && src->find('\n') != std::string_view::npos))
        return Step::GiveUp;
    const std::size_t contentStart = tag.finish;
    if (!src || !namesMenuScript(*src) || !sameNoCase(text, contentStart, "</script"))
        return Step::End;
    if (contentStart + 8 >= text.size())
        return Step::End;
    const char delimiter = text[contentStart + 8];
    if (!isSpace(delimiter) && delimiter != '/' && delimiter != '>')
        return Step::End;
    scanner.moveTo(contentStart);
    if (scanner.nextTag(tag) != Step::Token)
        return Step::GiveUp;
    end = tag.finish;
    return Step::Token;
}

// Whether the parser keeps a value as it is written: it writes each control character other
// than a blank (C0 and C1), and each noncharacter, as U+FFFD. value: valid UTF-8.
bool keptAsWritten(std::string_view value) {
    for (std::size_t i = 0; i < value.size();) {
        const auto b = static_cast<unsigned char>(value[i]);
        std::size_t length = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        std::uint32_t c = length == 1 ? b : b & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k)
            c = c << 6 | (static_cast<unsigned char>(value[i + k]) & 0x3F);
        const bool control = (c < 0x20 && c != '\t' && c != '\n' && c != '\f' && c != '\r') ||
                             (c >= 0x7F && c <= 0x9F);
        const bool noncharacter = (c >= 0xFDD0 && c <= 0xFDEF) || (c & 0xFFFE) == 0xFFFE;
        if (control || noncharacter)
            return false;
        i += length;
    }
    return true;
}

// The start tags whose element holds its raw text up to its end tag.
bool isRawTextTag(std::string_view name) {
    return oneOf(name,
                 {"script", "style", "xmp", "iframe", "noembed", "noframes", "textarea", "title"});
}

} // namespace

std::optional<std::vector<std::string>> scanPagePlaces(std::string_view text) {
    if (std::memchr(text.data(), '\0', text.size()) || !isValidUtf8(text))
        return std::nullopt;
    Scanner scanner(text);
    std::vector<std::string> places;
    Tag tag;
    for (;;) {
        const Step step = scanner.nextTag(tag);
        if (step == Step::GiveUp)
            return std::nullopt;
        if (step == Step::End)
            break;
        if (tag.end)
            continue;
        // Tags that make another element or none, or change how the parser reads on.
        if (oneOf(tag.name, {"template", "select", "noscript", "frameset", "plaintext", "svg",
                             "math", "isindex", "image"}))
            return std::nullopt;
        bool doubtful = false;
        const std::optional<std::string_view> id = tag.value("id", doubtful);
        const std::optional<std::string_view> name =
            tag.name == "a" ? tag.value("name", doubtful) : std::nullopt;
        for (const std::optional<std::string_view>& place : {id, name}) {
            if (!place || place->empty())
                continue;
            // The parser keeps no attribute after a repeated one (names it writes otherwise may
            // repeat), and writes some characters otherwise.
            const bool namesKept =
                std::all_of(tag.attributes.begin(), tag.attributes.end(),
                            [](const Attribute& a) { return keptAsWritten(a.name); });
            if (doubtful || tag.repeated || !namesKept || !keptAsWritten(*place))
                return std::nullopt;
            places.emplace_back(*place);
        }
        // Tags the parser drops where they stand out of place, or merges into an element that
        // may have an id of its own.
        if (id && !id->empty() &&
            oneOf(tag.name, {"html", "head", "body", "form", "frame", "caption", "col", "colgroup",
                             "tbody", "thead", "tfoot", "tr", "td", "th"}))
            return std::nullopt;
        if (isRawTextTag(tag.name)) {
            const Step raw = scanner.skipRawText(tag.name, tag.name == "script");
            if (raw == Step::GiveUp)
                return std::nullopt;
            if (raw == Step::End)
                break; // raw text to the end of the page
        }
    }
    std::sort(places.begin(), places.end());
    places.erase(std::unique(places.begin(), places.end()), places.end());
    return places;
}

std::optional<ScannedMenuBlock> scanMenuBlock(std::string_view text, std::string_view name) {
    if (std::memchr(text.data(), '\0', text.size()) || !isValidUtf8(text))
        return std::nullopt;
    Scanner scanner(text);
    std::optional<FoundApplet> applet;
    Tag tag;
    for (;;) {
        const Step step = scanner.nextTag(tag);
        if (step == Step::GiveUp)
            return std::nullopt;
        if (step == Step::End)
            break;
        if (tag.end)
            continue;
        if (oneOf(tag.name,
                  {"template", "select", "noscript", "frameset", "plaintext", "svg", "math"}))
            return std::nullopt;
        if (tag.name == "script" || oneOf(tag.name, {"style", "xmp", "iframe", "noembed",
                                                     "noframes", "textarea", "title"})) {
            const Step raw = scanner.skipRawText(tag.name, tag.name == "script");
            if (raw == Step::GiveUp)
                return std::nullopt;
            if (raw == Step::End)
                break; // raw text to the end of the page
            continue;
        }
        if (tag.name == "applet") {
            if (applet)
                return std::nullopt; // more than one: the parser orders them
            FoundApplet found;
            if (readApplet(scanner, tag, found) != Step::Token)
                return std::nullopt;
            applet = found;
        }
    }

    ScannedMenuBlock answer;
    if (!applet || !(applet->menuCode || applet->menuItems))
        return answer;
    if (!name.empty() && applet->name != name)
        return answer;
    MenuBlockPlace place;
    place.begin = applet->begin;
    place.end = applet->end;
    std::size_t scriptEnd = 0;
    const Step script = scriptLineAt(text, scriptLineStart(text, place.end), scriptEnd);
    if (script == Step::GiveUp)
        return std::nullopt;
    if (script == Step::Token) {
        place.end = scriptEnd;
        place.scriptLine = true;
    }
    answer.block = place;
    return answer;
}

} // namespace tarvinex
