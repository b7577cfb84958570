/*
 * Classifies and rewrites menu addresses the way a browser reads them, and converts between file
 * paths and escaped site paths. addressKind and resolveInSite both start from cleaned, so the kind
 * judged and the text split always agree. rebasedAddress puts one "../" per folder in front of a
 * relative address. resolveInSite walks the address's segments, dot segments included, against the
 * page's folders to reach a site path. sitePathOfFile and filePathOfSitePath escape and unescape,
 * and pageAddressOf folds an index page into its folder.
 */
#include "publish/site_address.h"

#include "model/ascii.h"

#include <vector>

namespace tarvinex {

namespace {

bool isAlpha(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// What browsers strip at either end of an address: controls and the space.
bool isEdgeSpace(char c) {
    // Any byte up to 0x20 counts. A char holding a UTF-8 byte is compared as unsigned, so it is
    // never stripped even where char is signed.
    return static_cast<unsigned char>(c) <= 0x20;
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isEdgeSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isEdgeSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

// The address as a browser reads it: blanks at the ends gone, tabs and line ends dropped.
std::string cleaned(std::string_view address) {
    std::string out;
    out.reserve(address.size());
    for (const char c : trimmed(address)) {
        if (c != '\t' && c != '\n' && c != '\r')
            out += c;
    }
    return out;
}

// A scheme is a letter, then letters, digits, "+", "-" or ".", up to the first ":". "mailto:x" has
// one, while "a/b:c" and ":x" do not. A one-letter prefix such as "C:" also counts, so it is
// judged elsewhere.
bool hasScheme(std::string_view text) {
    if (text.empty() || !isAlpha(text[0]))
        return false;
    for (std::size_t i = 1; i < text.size(); ++i) {
        const char c = text[i];
        if (c == ':')
            return true;
        if (!isAlpha(c) && !isDigit(c) && c != '+' && c != '-' && c != '.')
            return false;
    }
    return false;
}

// A backslash counts as a slash wherever an address is split or classified here.
bool isSlash(char c) {
    return c == '/' || c == '\\';
}

bool needsEscape(unsigned char c) {
    return c <= 0x20 || c >= 0x7F || c == '"' || c == '<' || c == '>' || c == '`' || c == '{' ||
           c == '}';
}

// Always two upper-case hex digits: a space (0x20) becomes "%20" and byte 0xE9 becomes "%E9".
void appendEscape(std::string& out, unsigned char c) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    out += '%';
    out += kHex[c >> 4];
    out += kHex[c & 15];
}

bool isDot(std::string_view segment) {
    return segment == "." || segment == "%2e" || segment == "%2E";
}

// Besides "..", this accepts a dot beside an escaped dot (".%2e", "%2E.") and two escaped dots
// ("%2e%2E"), in either case. "...." fails because its last three bytes are not a dot.
bool isDoubleDot(std::string_view segment) {
    if (segment == "..")
        return true;
    if (segment.size() == 4 && (segment[0] == '.' || segment[3] == '.')) {
        const std::string_view escape =
            segment[0] == '.' ? segment.substr(1) : segment.substr(0, 3);
        return isDot(escape);
    }
    return segment.size() == 6 && isDot(segment.substr(0, 3)) && isDot(segment.substr(3));
}

} // namespace

AddressKind addressKind(std::string_view address) {
    const std::string text = cleaned(address);
    if (text.empty())
        return AddressKind::None;
    // Fragment and query are checked before the scheme, so "#a:b" and "?x:y" stay on the page.
    if (text[0] == '#')
        return AddressKind::Fragment;
    if (text[0] == '?')
        return AddressKind::Query;
    if (hasScheme(text))
        return AddressKind::Elsewhere;
    // A second slash of either kind means another host: "//cdn/x" and "/\x" are elsewhere, while
    // "/x" is rooted.
    if (isSlash(text[0]))
        return text.size() > 1 && isSlash(text[1]) ? AddressKind::Elsewhere : AddressKind::Rooted;
    return AddressKind::Relative;
}

// The kind is judged on the cleaned address, but the prefix goes into the raw one, after its
// leading blanks, which are kept. At depth 2, "  a.png" becomes "  ../../a.png". Depth 0 returns
// an unchanged copy.
std::string rebasedAddress(std::string_view address, std::size_t depth) {
    if (depth == 0 || addressKind(address) != AddressKind::Relative)
        return std::string(address);
    std::size_t lead = 0;
    while (lead < address.size() && isEdgeSpace(address[lead]))
        ++lead;
    std::string out(address.substr(0, lead));
    for (std::size_t i = 0; i < depth; ++i)
        out += "../";
    out += address.substr(lead);
    return out;
}

std::optional<SiteTarget> resolveInSite(std::string_view address, std::string_view pagePath) {
    const AddressKind kind = addressKind(address);
    if (kind == AddressKind::None || kind == AddressKind::Fragment ||
        kind == AddressKind::Elsewhere)
        return std::nullopt;
    // The fragment is cut off first, so a "?" after "#" belongs to the fragment, not the query.
    std::string text = cleaned(address);

    SiteTarget target;
    if (const std::size_t hash = text.find('#'); hash != std::string::npos) {
        target.fragment = text.substr(hash + 1);
        text.resize(hash);
    }
    std::string_view path = text;
    if (const std::size_t question = text.find('?'); question != std::string::npos) {
        target.query = text.substr(question + 1);
        path = path.substr(0, question);
    }

    // The folders the path starts from.
    std::vector<std::string> segments;
    bool rooted = false;
    if (!path.empty() && isSlash(path[0])) {
        rooted = true;
        path.remove_prefix(1);
    }
    // A relative or query-only address starts from the page's folders, which are pagePath's
    // segments before its last "/" with the page's own name dropped. "docs/api/x.htm" gives docs
    // and api; "docs/" gives docs. These are taken as already escaped.
    if (!rooted) {
        std::string_view base = pagePath;
        if (path.empty()) {
            // A query alone: the page itself.
            path = base;
            base = {};
        }
        while (!base.empty()) {
            const std::size_t slash = base.find('/');
            if (slash == std::string_view::npos)
                break; // the page's own name
            segments.emplace_back(base.substr(0, slash));
            base.remove_prefix(slash + 1);
        }
    }

    // Then the path's segments, one by one, as the browser takes them.
    bool folder = path.empty() && !segments.empty();
    // Every branch sets folder, which decides whether the result ends in "/". Trace "../img/a
    // b.png" from "docs/api/x.htm": ".." pops api, "img" is pushed with folder true, and "a b.png"
    // is last and pushed as "a%20b.png". The result is "docs/img/a%20b.png".
    while (true) {
        std::size_t end = 0;
        while (end < path.size() && !isSlash(path[end]))
            ++end;
        const std::string_view segment = path.substr(0, end);
        const bool last = end == path.size();
        // A ".." with no folder left counts one step above the site instead: "../y" from "x.htm"
        // gives path "y" with above 1.
        if (isDoubleDot(segment)) {
            if (segments.empty())
                ++target.above;
            else
                segments.pop_back();
            folder = true;
        } else if (isDot(segment)) {
            folder = true;
        } else if (!last || !segment.empty()) {
            // An empty segment inside the path ("a//b") is kept as an empty folder, while a
            // trailing empty one only marks a folder. "%" is not escaped, so escapes already typed
            // pass through.
            std::string written;
            for (const char c : segment) {
                if (needsEscape(static_cast<unsigned char>(c)))
                    appendEscape(written, static_cast<unsigned char>(c));
                else
                    written += c;
            }
            segments.push_back(std::move(written));
            folder = !last;
        } else {
            folder = true;
        }
        if (last)
            break;
        path.remove_prefix(end + 1);
    }
    // Segments are joined with "/" between them, and after the last only when the path ends on a
    // folder. No segments give "", the site's folder.
    for (std::size_t i = 0; i < segments.size(); ++i) {
        target.path += segments[i];
        if (i + 1 < segments.size() || folder)
            target.path += '/';
    }
    return target;
}

// Beyond what a browser escapes, "%", "?", "#" and "\" are escaped, since in an address they would
// start an escape, a query or a fragment, or act as a slash. "a#1.htm" becomes "a%231.htm".
std::string sitePathOfFile(std::string_view relativePath) {
    std::string out;
    out.reserve(relativePath.size());
    for (const char c : relativePath) {
        const auto b = static_cast<unsigned char>(c);
        if (needsEscape(b) || c == '%' || c == '?' || c == '#' || c == '\\')
            appendEscape(out, b);
        else
            out += c;
    }
    return out;
}

std::string filePathOfSitePath(std::string_view sitePath) {
    std::string out;
    out.reserve(sitePath.size());
    // Only "%" followed by two hex digits is decoded; a negative hexValue is taken as not hex.
    // "a%20b" gives "a b", while "100%" and "%zz" stay as written. A decoded byte may be "/" or
    // NUL, which SiteFiles::find rejects.
    for (std::size_t i = 0; i < sitePath.size(); ++i) {
        if (sitePath[i] == '%' && i + 2 < sitePath.size() &&
            ascii::hexValue(sitePath[i + 1]) >= 0 && ascii::hexValue(sitePath[i + 2]) >= 0) {
            out += static_cast<char>(ascii::hexValue(sitePath[i + 1]) * 16 +
                                     ascii::hexValue(sitePath[i + 2]));
            i += 2;
        } else {
            out += sitePath[i];
        }
    }
    return out;
}

// The index name is dropped only as a whole last name: "docs/index.htm" gives "docs/" and
// "index.html" gives "", while "myindex.html" stays. The result views sitePath, so sitePath must
// outlive it.
std::string_view pageAddressOf(std::string_view sitePath) {
    for (const std::string_view index :
         {std::string_view("index.html"), std::string_view("index.htm")}) {
        if (sitePath.size() >= index.size() &&
            sitePath.substr(sitePath.size() - index.size()) == index &&
            (sitePath.size() == index.size() ||
             sitePath[sitePath.size() - index.size() - 1] == '/'))
            return sitePath.substr(0, sitePath.size() - index.size());
    }
    return sitePath;
}

} // namespace tarvinex
