/*
 * Builds sitemaps.org XML from the reached pages. writeSitemap turns each page's address into a
 * percent-encoded URL under a base URL that sitemapBaseUrl has checked, drops URLs longer than
 * kSitemapUrlLength, and stamps each entry with its file's modification time. SitemapFiles holds
 * one file's entries at a time. When the next entry would pass the URL or byte limit, it writes
 * them as a numbered file and adds an index entry carrying that part's newest lastmod. finish
 * writes a lone part as sitemap.xml, or else the last numbered part and then sitemap.xml as the
 * index; a dry run records names and counts without writing.
 */
#include "publish/sitemap.h"

#include "io/error.h"
#include "io/text_file.h"
#include "model/ascii.h"
#include "publish/site_address.h"

#include <cstdlib>
#include <ctime>
#include <memory>
#include <optional>
#include <sys/stat.h>

namespace tarvinex {

namespace {

constexpr std::string_view kIndexName = "sitemap.xml";
constexpr std::string_view kHead = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
constexpr std::string_view kUrlsetStart =
    "<urlset xmlns=\"http://www.sitemaps.org/schemas/sitemap/0.9\">\n";
constexpr std::string_view kUrlsetEnd = "</urlset>\n";
constexpr std::string_view kIndexStart =
    "<sitemapindex xmlns=\"http://www.sitemaps.org/schemas/sitemap/0.9\">\n";
constexpr std::string_view kIndexEnd = "</sitemapindex>\n";

bool isAlnum(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool isHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The characters a URL path holds as they are: the unreserved ones, the sub-delimiters, ":",
// "@" and "/".
bool isPathChar(char c) {
    return isAlnum(c) || std::string_view("-._~!$&'()*+,;=:@/").find(c) != std::string_view::npos;
}

// The characters of a host and port, and of user information before "@".
bool isAuthorityChar(char c) {
    return isPathChar(c) || c == '[' || c == ']';
}

// Two upper-case hex digits: a blank (0x20) becomes "%20".
void appendEscape(std::string& out, unsigned char c) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    out += '%';
    out += kHex[c >> 4];
    out += kHex[c & 15];
}

// Escapes all five XML special characters; "&" and "'" are path characters, so a URL such as "a&b"
// still needs this and becomes "a&amp;b".
void appendXmlText(std::string& out, std::string_view text) {
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&apos;";
            break;
        default:
            out += c;
        }
    }
}

// A file's time of last change as a W3C date and time in UTC; nothing when it cannot be read.
std::optional<std::string> fileTime(const std::string& file) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0)
        return std::nullopt;
    std::tm utc{};
    // gmtime_r gives UTC, which is why the format writes a fixed "+00:00" offset; strftime returns
    // 0 when the text would not fit in 32 bytes, and then no lastmod is given.
    if (!::gmtime_r(&st.st_mtime, &utc))
        return std::nullopt;
    char text[32];
    if (std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S+00:00", &utc) == 0)
        return std::nullopt;
    return std::string(text);
}

// Builds one line for both a page's url element and the index's sitemap element; lastmod is left
// out when absent.
std::string entry(std::string_view element, std::string_view loc,
                  const std::optional<std::string>& lastmod) {
    std::string out = "<";
    out += element;
    out += "><loc>";
    appendXmlText(out, loc);
    out += "</loc>";
    if (lastmod) {
        out += "<lastmod>";
        out += *lastmod;
        out += "</lastmod>";
    }
    out += "</";
    out += element;
    out += ">\n";
    return out;
}

std::string realPath(const std::string& path) {
    std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.c_str(), nullptr), &std::free);
    return real ? std::string(real.get()) : std::string();
}

// A sitemap file of the site, refused when it is a link that leads out of the site or to
// nothing: the safe writer would write where the link ends.
std::string siteFile(const std::string& folder, std::string_view name) {
    // For a link, the target must resolve and lie under root + "/"; an absent file or a regular
    // file is returned as it is.
    const std::string root = folder == "/" ? std::string() : folder;
    std::string file = root + "/" + std::string(name);
    struct stat st {};
    if (::lstat(file.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        const std::string real = realPath(file);
        if (real.empty() || real.compare(0, root.size() + 1, root + "/") != 0)
            throw Error("Cannot create file " + file + ": a link that leads out of the site");
    }
    return file;
}

// The files being made. The entries of one file are held until the next begins or the last is
// done: then it is written, as sitemap.xml when it is the only one, else numbered, and the
// index after the last.
class SitemapFiles {
public:
    explicit SitemapFiles(const SitemapRequest& request) : m_request(request) {}

    // Adds an entry to the current file, or to a new one when the current one is full.
    void add(std::string_view entry, const std::optional<std::string>& lastmod) {
        // The frame is the head and urlset tags that every numbered file adds around its entries.
        const std::size_t frame = kHead.size() + kUrlsetStart.size() + kUrlsetEnd.size();
        const bool full = m_part.urls >= m_request.limits.urls ||
                          frame + m_part.bytes.size() + entry.size() > m_request.limits.bytes;
        // A part that is still empty always takes the entry, even one larger than the byte limit
        // alone, so no written part is empty.
        if (m_part.urls > 0 && full)
            writePart();
        m_part.bytes += entry;
        ++m_part.urls;
        // All lastmod strings share one fixed UTC format, so for four-digit years string order is
        // time order.
        if (lastmod && (!m_part.newest || *lastmod > *m_part.newest))
            m_part.newest = lastmod;
    }

    SitemapResult finish(std::vector<std::string> tooLong) {
        m_result.tooLong = std::move(tooLong);
        // No entries: no file is written and files stays empty.
        if (m_part.urls == 0)
            return std::move(m_result);
        // A single part is written directly as sitemap.xml, unnumbered, and no index is made.
        if (m_result.files.empty()) {
            write(kIndexName, kUrlsetStart, m_part.bytes, kUrlsetEnd);
            m_result.files.push_back({std::string(kIndexName), m_part.urls, false});
            return std::move(m_result);
        }
        // The last part is written as a numbered file before the count is checked, so every
        // numbered file exists before the index is refused or written.
        writePart();
        const std::size_t sitemaps = m_result.files.size();
        if (sitemaps > kSitemapIndexEntries)
            throw Error("Too many pages for a sitemap index: " + std::to_string(sitemaps) +
                        " sitemaps, of which an index lists " +
                        std::to_string(kSitemapIndexEntries));
        write(kIndexName, kIndexStart, m_index, kIndexEnd);
        // The index's urls field counts sitemaps, not pages.
        m_result.files.push_back({std::string(kIndexName), sitemaps, true});
        return std::move(m_result);
    }

private:
    struct Part {
        std::string bytes; // the entries
        std::size_t urls = 0;
        std::optional<std::string> newest; // the latest lastmod
    };

    // The current file as the next numbered one, and its entry in the index.
    void writePart() {
        // Numbered by the files written so far: the first part is sitemap1.xml, the second
        // sitemap2.xml.
        const std::string name = "sitemap" + std::to_string(m_result.files.size() + 1) + ".xml";
        write(name, kUrlsetStart, m_part.bytes, kUrlsetEnd);
        m_result.files.push_back({name, m_part.urls, false});
        // The index entry's loc is the base URL + the file name, escaped for XML by entry.
        m_index += entry("sitemap", m_request.baseUrl + name, m_part.newest);
        m_part = Part();
    }

    void write(std::string_view name, std::string_view start, std::string_view entries,
               std::string_view end) const {
        // A dry run skips only the disk write; the callers still record names and counts.
        if (m_request.dryRun)
            return;
        SafeFileWriter writer(siteFile(m_request.folder, name), FileAccess::Usual,
                              InPlaceWrite::Refused);
        writer.write(kHead);
        writer.write(start);
        writer.write(entries);
        writer.write(end);
        writer.commit();
    }

    // Held by reference, so the request must outlive this object; writeSitemap keeps both on its
    // stack.
    const SitemapRequest& m_request;
    Part m_part;
    std::string m_index; // the entries of the index
    SitemapResult m_result;
};

} // namespace

std::string sitemapBaseUrl(std::string_view url) {
    const auto refuse = [url](std::string_view why) {
        // Throws, so no later check runs after a refusal.
        throw Error("The base URL of a sitemap is an absolute http: or https: address such as "
                    "https://example.com/: '" +
                    std::string(url) + "' " + std::string(why));
    };
    std::string scheme;
    const std::size_t colon = url.find(':');
    if (colon != std::string_view::npos) {
        for (const char c : url.substr(0, colon))
            scheme += ascii::lower(c);
    }
    if ((scheme != "http" && scheme != "https") || url.substr(colon + 1, 2) != "//")
        refuse("does not begin with http:// or https://");
    const std::string_view rest = url.substr(colon + 3);
    // The authority ends at the first "/", "?" or "#", or at the end of the URL.
    const std::size_t pathStart = std::min(rest.find_first_of("/?#"), rest.size());
    const std::string_view authority = rest.substr(0, pathStart);
    const std::size_t at = authority.rfind('@');
    const std::string_view host =
        at == std::string_view::npos ? authority : authority.substr(at + 1);
    if (host.empty() || host.front() == ':')
        refuse("has no host");
    // The character tests are ASCII only, so any byte of a non-ASCII host is refused.
    for (const char c : authority) {
        if (!isAuthorityChar(c) && c != '%')
            refuse("has a character its host cannot hold: write the host in ASCII");
    }
    const std::string_view path = rest.substr(pathStart);
    for (std::size_t i = 0; i < path.size(); ++i) {
        const char c = path[i];
        if (c == '?' || c == '#')
            refuse("has a query or fragment, after which no page's path can go");
        // "%2F" passes; a "%" with fewer than two hex digits after it, such as a trailing "%2", is
        // refused.
        if (c == '%' && !(i + 2 < path.size() && isHex(path[i + 1]) && isHex(path[i + 2])))
            refuse("has a \"%\" that begins no percent escape");
        if (!isPathChar(c) && c != '%')
            refuse("has a blank or another character to percent-encode");
    }
    std::string base(url);
    if (base.back() != '/')
        base += '/';
    return base;
}

std::string sitemapUrl(std::string_view baseUrl, std::string_view address) {
    std::string url(baseUrl);
    // A byte outside the path characters, "%" included, is escaped: "a b%" becomes "a%20b%25".
    for (const char c : filePathOfSitePath(address)) {
        if (isPathChar(c))
            url += c;
        else
            appendEscape(url, static_cast<unsigned char>(c));
    }
    return url;
}

SitemapResult writeSitemap(const SitemapRequest& request) {
    if (!request.pages)
        throw Error("No pages for the sitemap");
    SitemapFiles files(request);
    std::vector<std::string> tooLong;
    const std::string root = request.folder == "/" ? std::string() : request.folder;
    for (const ReachedPage& page : *request.pages) {
        const std::string url = sitemapUrl(request.baseUrl, page.address);
        // The length is that of the whole escaped URL; a page over the limit is left out and
        // reported by its path.
        if (url.size() > kSitemapUrlLength) {
            tooLong.push_back(page.path);
            continue;
        }
        // A file that cannot be read gives an entry with no lastmod.
        const std::optional<std::string> lastmod = fileTime(root + "/" + page.path);
        files.add(entry("url", url, lastmod), lastmod);
    }
    return files.finish(std::move(tooLong));
}

std::string sitemapFileLine(const SitemapFile& file, bool written) {
    std::string line = written ? "wrote " : "would write ";
    line += file.name;
    if (file.index)
        line += " (the index of " + std::to_string(file.urls) + " sitemaps)";
    else
        line += " (" + std::to_string(file.urls) + (file.urls == 1 ? " page)" : " pages)");
    return line;
}

} // namespace tarvinex
