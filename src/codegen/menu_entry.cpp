#include "codegen/menu_entry.h"

#include <array>

namespace tarvinex {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (lower(text[i]) != prefix[i])
            return false;
    }
    return true;
}

// "-" alone, with blanks and commas around it; a long text is never a separator.
bool isSeparator(std::string_view body) {
    if (body.size() >= 24)
        return false;
    std::size_t i = 0;
    while (i < body.size() && isBlank(body[i]))
        ++i;
    if (i == body.size() || body[i] != '-')
        return false;
    for (++i; i < body.size(); ++i) {
        if (!isBlank(body[i]) && body[i] != ',')
            return false;
    }
    return true;
}

// Ends in ".gif", ".png", ".jpg", ".jpeg", ".bmp", ".webp", ".svg" or ".ico", in any case,
// perhaps followed by a query or fragment ("?..." or "#...").
bool namesPicture(std::string_view text) {
    static constexpr std::array<std::string_view, 8> kExtensions = {"gif", "png",  "jpg", "jpeg",
                                                                    "bmp", "webp", "svg", "ico"};
    for (std::size_t dot = text.find('.'); dot != std::string_view::npos;
         dot = text.find('.', dot + 1)) {
        for (const std::string_view extension : kExtensions) {
            const std::string_view rest = text.substr(dot + 1);
            if (!startsWithNoCase(rest, extension))
                continue;
            // The script's pattern reads the query to the end of the line: no CR in it.
            const std::size_t end = extension.size();
            if (rest.size() == end || ((rest[end] == '?' || rest[end] == '#') &&
                                       rest.find('\r', end) == std::string_view::npos))
                return true;
        }
    }
    return false;
}

int openBrackets(std::string_view text) {
    int depth = 0;
    for (const char c : text) {
        if (c == '(')
            ++depth;
        else if (c == ')')
            --depth;
    }
    return depth;
}

bool isNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool isHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The length of the character reference at the start of text ("&amp;", "&#39;", "&#x2F;"), or 0.
std::size_t referenceLength(std::string_view text) {
    std::size_t i = 1;
    if (i < text.size() && text[i] == '#') {
        ++i;
        const bool hex = i < text.size() && (text[i] == 'x' || text[i] == 'X');
        if (hex)
            ++i;
        const std::size_t digits = i;
        while (i < text.size() && (hex ? isHexDigit(text[i]) : (text[i] >= '0' && text[i] <= '9')))
            ++i;
        if (i == digits)
            return 0;
    } else {
        if (i == text.size() ||
            !((text[i] >= 'a' && text[i] <= 'z') || (text[i] >= 'A' && text[i] <= 'Z')))
            return 0;
        while (i < text.size() && isNameChar(text[i]))
            ++i;
    }
    return i < text.size() && text[i] == ';' ? i + 1 : 0;
}

} // namespace

bool isScriptLink(std::string_view link) {
    std::size_t i = 0;
    while (i < link.size() && isBlank(link[i]))
        ++i;
    return startsWithNoCase(link.substr(i), "javascript:");
}

MenuEntry readMenuEntry(std::string_view body, std::size_t level) {
    MenuEntry entry;
    entry.separator = isSeparator(body);
    std::string_view raw = body.substr(0, body.find('\n'));
    if (!raw.empty() && raw.back() == '\r')
        raw.remove_suffix(1);

    // The fields between commas, as views; a script link's fields are joined again below.
    const std::size_t labelEnd = raw.find(',');
    entry.label = raw.substr(0, labelEnd);
    if (labelEnd == std::string_view::npos)
        return entry;
    std::string_view rest = raw.substr(labelEnd + 1); // link and what follows it
    std::size_t linkEnd = rest.find(',');
    if (linkEnd != std::string_view::npos && isScriptLink(rest.substr(0, linkEnd))) {
        while (linkEnd != std::string_view::npos && openBrackets(rest.substr(0, linkEnd)) > 0)
            linkEnd = rest.find(',', linkEnd + 1);
    }
    entry.link = trimmed(rest.substr(0, linkEnd));
    if (linkEnd == std::string_view::npos) {
        if (level == 0 && namesPicture(entry.link)) {
            entry.image = entry.link;
            entry.link = {};
        }
        return entry;
    }
    rest = rest.substr(linkEnd + 1); // the fields after the link
    const std::size_t nextEnd = rest.find(',');
    const std::string_view next = trimmed(rest.substr(0, nextEnd));
    if (level == 0 && nextEnd == std::string_view::npos && namesPicture(next)) {
        entry.image = next;
    } else {
        entry.target = next;
        if (level == 0 && nextEnd != std::string_view::npos)
            entry.image = trimmed(rest.substr(nextEnd + 1));
    }
    return entry;
}

std::string_view pictureTitle(std::string_view path) {
    const std::size_t folderEnd = path.find_last_of("\\/:");
    std::string_view name = folderEnd == std::string_view::npos ? path : path.substr(folderEnd + 1);
    if (name.empty())
        name = path;
    const std::size_t dot = name.rfind('.');
    return dot == std::string_view::npos ? name : name.substr(0, dot);
}

void appendHtmlText(std::string& out, std::string_view text) {
    // Runs of characters that stand as themselves are appended whole.
    std::size_t plain = 0; // where the characters not yet appended begin
    for (std::size_t i = 0; i < text.size(); ++i) {
        std::string_view reference;
        std::size_t taken = 1; // the characters of text it stands for
        switch (text[i]) {
        case '&':
            // A reference already written is taken as it stands.
            if (const std::size_t length = referenceLength(text.substr(i))) {
                reference = text.substr(i, length);
                taken = length;
            } else {
                reference = "&amp;";
            }
            break;
        case '<':
            reference = "&lt;";
            break;
        case '>':
            reference = "&gt;";
            break;
        case '"':
            reference = "&quot;";
            break;
        case '\'':
            reference = "&#39;";
            break;
        default:
            continue;
        }
        out.append(text.substr(plain, i - plain));
        out.append(reference);
        i += taken - 1;
        plain = i + 1;
    }
    out.append(text.substr(plain));
}

} // namespace tarvinex
