// The sitemap of the pages a menu reaches: its files byte for byte where that is short, and every
// file checked by xmllint against the structure of a sitemap and a sitemap index
// (data/sitemap.xsd).
#include "io/error.h"
#include "io/text_file.h"
#include "publish/link_check.h"
#include "publish/sitemap.h"
#include "store/project.h"
#include "store/tree_file.h"
#include "support/run_process.h"
#include "support/temp_dir.h"

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tarvinex {
namespace {

using test::TempDir;
namespace fs = std::filesystem;

// xmllint from the PATH, or nothing (Debian package libxml2-utils).
std::string xmllint() {
    // With PATH unset, the two usual program folders are searched instead.
    const char* path = std::getenv("PATH");
    std::string_view rest = path ? path : "/usr/bin:/bin";
    while (!rest.empty()) {
        // For the last entry find returns npos, so min caps the entry at the end of the string.
        const std::size_t colon = std::min(rest.find(':'), rest.size());
        const std::string program = std::string(rest.substr(0, colon)) + "/xmllint";
        if (::access(program.c_str(), X_OK) == 0)
            return program;
        // After the last entry colon + 1 would pass the end, so min empties the rest instead and
        // ends the loop.
        rest.remove_prefix(std::min(colon + 1, rest.size()));
    }
    return {};
}

// Whether xmllint finds the file a sitemap (or sitemap index) as the schema states it.
void expectValid(const std::string& file) {
    // When xmllint is missing, the check is skipped rather than failed. Otherwise any nonzero exit
    // status fails, printing xmllint's error output.
    const std::string program = xmllint();
    if (program.empty())
        GTEST_SKIP() << "xmllint is not installed (libxml2-utils; scripts/install-deps.sh)";
    const test::ProcessResult r =
        test::runProcess(program, {"--noout", "--schema", TARVINEX_SITEMAP_SCHEMA, file});
    EXPECT_EQ(r.status, 0) << file << ": " << r.err;
}

void setTime(const std::string& file, std::time_t seconds) {
    // Access and modification times are both set to whole seconds, so the expected lastmod values
    // carry no fraction.
    const timespec times[2] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0) << file;
}

SitemapRequest request(const std::string& folder, const std::string& base,
                       const std::vector<ReachedPage>& pages, SitemapLimits limits = {},
                       bool dryRun = false) {
    // The request holds a pointer to the pages, so the vector must outlive it.
    return {folder, base, &pages, limits, dryRun};
}

constexpr std::time_t k2021 = 1614834367; // 2021-03-04T05:06:07Z
// The XML declaration that begins each sitemap file.
const char* const kHead = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

// One base-address case. An empty base means sitemapBaseUrl must throw Error.
struct BaseCase {
    const char* name;
    const char* url;
    const char* base; // empty: refused
};

// Prints only the case name, so failure messages stay readable.
void PrintTo(const BaseCase& c, std::ostream* os) {
    *os << c.name;
}

class SitemapBaseTest : public testing::TestWithParam<BaseCase> {};

TEST_P(SitemapBaseTest, TakesAbsoluteWebAddresses) {
    const BaseCase& c = GetParam();
    // Tests the first byte to tell an expected base from an expected refusal.
    if (*c.base) {
        EXPECT_EQ(sitemapBaseUrl(c.url), c.base);
    } else {
        EXPECT_THROW(sitemapBaseUrl(c.url), Error);
    }
}

// Accepted are http and https with a host, with any case of scheme and host kept and a slash added
// after a bare folder. Refused are other schemes, missing or empty hosts, queries, fragments,
// blanks, non-ASCII bytes, a lone percent sign, quotes and the empty string.
INSTANTIATE_TEST_SUITE_P(
    Urls, SitemapBaseTest,
    testing::Values(BaseCase{"HostAlone", "https://example.com", "https://example.com/"},
                    BaseCase{"Folder", "http://example.com/site/", "http://example.com/site/"},
                    BaseCase{"FolderWithoutSlash", "HTTPS://Example.com/site",
                             "HTTPS://Example.com/site/"},
                    BaseCase{"PortAndUser", "https://me@example.com:8080/a%20b/",
                             "https://me@example.com:8080/a%20b/"},
                    BaseCase{"Ip6", "http://[::1]/", "http://[::1]/"},
                    BaseCase{"OtherScheme", "ftp://example.com/", ""},
                    BaseCase{"NoScheme", "example.com/", ""}, BaseCase{"Relative", "/site/", ""},
                    BaseCase{"OneSlash", "https:/example.com/", ""},
                    BaseCase{"NoHost", "https://", ""}, BaseCase{"PortAlone", "https://:8080/", ""},
                    BaseCase{"Query", "https://example.com/?lang=de", ""},
                    BaseCase{"QueryAfterHost", "https://example.com?lang=de", ""},
                    BaseCase{"Fragment", "https://example.com/#top", ""},
                    BaseCase{"Blank", "https://example.com/my site/", ""},
                    BaseCase{"BlankInHost", "https://exa mple.com/", ""},
                    BaseCase{"NotAscii",
                             "https://b\xC3\xBC"
                             "cher.de/",
                             ""},
                    BaseCase{"LonePercent", "https://example.com/100%/", ""},
                    BaseCase{"Quote", "https://example.com/\"x\"/", ""}, BaseCase{"Empty", "", ""}),
    [](const testing::TestParamInfo<BaseCase>& info) { return std::string(info.param.name); });

struct UrlCase {
    const char* name;
    const char* address;
    const char* url;
};

void PrintTo(const UrlCase& c, std::ostream* os) {
    *os << c.name;
}

class SitemapUrlTest : public testing::TestWithParam<UrlCase> {};

// The base always ends in "/", so each address is appended directly.
TEST_P(SitemapUrlTest, EscapesWhatAPathCannotHold) {
    EXPECT_EQ(sitemapUrl("https://example.com/", GetParam().address), GetParam().url);
}

// The input addresses are already escaped site paths, and their escapes are kept. Characters a
// browser leaves unescaped but a sitemap cannot hold, such as "|", "^", brackets and braces, are
// escaped. Sub-delimiters such as "&", "'", "(", "+" and "=" stay as they are.
INSTANTIATE_TEST_SUITE_P(
    Addresses, SitemapUrlTest,
    testing::Values(UrlCase{"SiteFolder", "", "https://example.com/"},
                    UrlCase{"Folder", "docs/", "https://example.com/docs/"},
                    UrlCase{"Blank", "my%20page.htm", "https://example.com/my%20page.htm"},
                    UrlCase{"Utf8", "caf%C3%A9.htm", "https://example.com/caf%C3%A9.htm"},
                    UrlCase{"Percent", "100%25.htm", "https://example.com/100%25.htm"},
                    UrlCase{"Hash", "a%23b.htm", "https://example.com/a%23b.htm"},
                    UrlCase{"BrowserLeavesThem", "a|b^c[1]{x}.htm",
                            "https://example.com/a%7Cb%5Ec%5B1%5D%7Bx%7D.htm"},
                    UrlCase{"Delimiters", "x&y'z(1)+=.htm", "https://example.com/x&y'z(1)+=.htm"}),
    [](const testing::TestParamInfo<UrlCase>& info) { return std::string(info.param.name); });

// A site whose menu reaches pages with names that need escaping, twice some of them.
struct SitemapSite {
    TempDir dir;
    Project project;

    std::string root() const { return dir.file("site"); }
    // Each page gets the given modification time, which is what becomes its lastmod.
    void put(const std::string& path, std::time_t time) const {
        const std::string file = root() + "/" + path;
        fs::create_directories(fs::path(file).parent_path());
        test::writeBytes(file, "<p>page</p>");
        setTime(file, time);
    }
    // Reads the menu and runs the link check. The check's folder and reached pages are what the
    // sitemap requests use.
    LinkCheck check(const std::string& tree) {
        project.applyDefaults();
        readTreeText(project.tree(), tree);
        return checkSiteLinks({root(), &project.options(), &project.tree(), 1});
    }
    std::string get(const std::string& name) const { return readWholeFile(root() + "/" + name); }
};

// Only pages the menu reaches are listed, each once. Home and "/" are both index.html, and docs/
// and "docs/index.htm#top" are both the folder's index. A query is dropped, so the café page
// counts once. lone.htm, the picture, the link out and robots.txt are not listed. Addresses are
// escaped for a path and then for XML, and the folder's lastmod comes from its index page.
TEST(SitemapTest, ListsEachPageTheMenuReachesOnce) {
    SitemapSite site;
    site.put("index.html", k2021);
    site.put("docs/index.htm", k2021 + 60);
    site.put("R&D's <best> page.htm", k2021 + 3600);
    site.put("caf\xC3\xA9.htm", k2021 + 86400);
    site.put("lone.htm", k2021);
    site.put("pics/a.gif", k2021);
    test::writeBytes(site.root() + "/robots.txt", "User-agent: *\nDisallow: /private/\n");
    const LinkCheck check = site.check("Home[Start],index.html,_top,pics/a.gif\r\n"
                                       "Docs[Doku],docs/\r\n"
                                       "\tIndex[Index],docs/index.htm#top\r\n"
                                       "Best[Beste],R&D's <best> page.htm\r\n"
                                       "Cafe[Cafe],caf%C3%A9.htm?x=1\r\n"
                                       "Again[Nochmal],/\r\n"
                                       "Web[Netz],https://example.com/elsewhere.htm\r\n");
    // The base has no trailing slash, and "/" is added before the page addresses.
    const SitemapResult result = writeSitemap(
        request(check.folder, sitemapBaseUrl("https://example.com/my%20site"), check.reachedPages));
    ASSERT_EQ(result.files.size(), 1u);
    EXPECT_EQ(sitemapFileLine(result.files[0], true), "wrote sitemap.xml (4 pages)");
    EXPECT_EQ(site.get("sitemap.xml"),
              std::string(kHead) +
                  "<urlset xmlns=\"http://www.sitemaps.org/schemas/sitemap/0.9\">\n"
                  "<url><loc>https://example.com/my%20site/</loc>"
                  "<lastmod>2021-03-04T05:06:07+00:00</lastmod></url>\n"
                  "<url><loc>https://example.com/my%20site/docs/</loc>"
                  "<lastmod>2021-03-04T05:07:07+00:00</lastmod></url>\n"
                  "<url><loc>https://example.com/my%20site/R&amp;D&apos;s%20%3Cbest%3E%20page.htm"
                  "</loc><lastmod>2021-03-04T06:06:07+00:00</lastmod></url>\n"
                  "<url><loc>https://example.com/my%20site/caf%C3%A9.htm</loc>"
                  "<lastmod>2021-03-05T05:06:07+00:00</lastmod></url>\n"
                  "</urlset>\n");
    // robots.txt is left byte for byte as it was.
    EXPECT_EQ(site.get("robots.txt"), "User-agent: *\nDisallow: /private/\n");
}

// Escaped names and an "&" in the base must still form a sitemap the schema accepts.
TEST(SitemapTest, IsValid) {
    SitemapSite site;
    site.put("index.html", k2021);
    site.put("R&D's <best> page.htm", k2021);
    site.put("caf\xC3\xA9 au lait.htm", k2021);
    const LinkCheck check = site.check("Home[Start],index.html\r\n"
                                       "Best[Beste],R&D's <best> page.htm\r\n"
                                       "Cafe[Cafe],caf\xC3\xA9 au lait.htm\r\n");
    writeSitemap(
        request(check.folder, sitemapBaseUrl("https://example.com/a&b"), check.reachedPages));
    expectValid(site.root() + "/sitemap.xml");
}

// More pages than a file takes: numbered files of at most so many, and sitemap.xml their index,
// each sitemap's time that of its newest page.
TEST(SitemapTest, SplitsIntoNumberedFilesAndAnIndex) {
    // p1 is one day newer than the rest, so the first sitemap's lastmod is that of p1. The others
    // are the newest of p3 to p5 (+5 seconds) and p6 (+6 seconds).
    SitemapSite site;
    std::string tree;
    for (int i = 0; i < 7; ++i) {
        site.put("p" + std::to_string(i) + ".htm", k2021 + (i == 1 ? 86400 : i));
        tree += "P" + std::to_string(i) + "[P],p" + std::to_string(i) + ".htm\r\n";
    }
    const LinkCheck check = site.check(tree);
    const SitemapResult result = writeSitemap(
        request(check.folder, "https://example.com/", check.reachedPages, {3, 50 * 1024 * 1024}));
    std::vector<std::string> lines;
    for (const SitemapFile& file : result.files)
        lines.push_back(sitemapFileLine(file, true));
    EXPECT_EQ(lines, (std::vector<std::string>{"wrote sitemap1.xml (3 pages)",
                                               "wrote sitemap2.xml (3 pages)",
                                               "wrote sitemap3.xml (1 page)",
                                               "wrote sitemap.xml (the index of 3 sitemaps)"}));
    EXPECT_EQ(site.get("sitemap.xml"),
              std::string(kHead) +
                  "<sitemapindex xmlns=\"http://www.sitemaps.org/schemas/sitemap/0.9\">\n"
                  "<sitemap><loc>https://example.com/sitemap1.xml</loc>"
                  "<lastmod>2021-03-05T05:06:07+00:00</lastmod></sitemap>\n"
                  "<sitemap><loc>https://example.com/sitemap2.xml</loc>"
                  "<lastmod>2021-03-04T05:06:12+00:00</lastmod></sitemap>\n"
                  "<sitemap><loc>https://example.com/sitemap3.xml</loc>"
                  "<lastmod>2021-03-04T05:06:13+00:00</lastmod></sitemap>\n"
                  "</sitemapindex>\n");
    EXPECT_EQ(site.get("sitemap3.xml"),
              std::string(kHead) +
                  "<urlset xmlns=\"http://www.sitemaps.org/schemas/sitemap/0.9\">\n"
                  "<url><loc>https://example.com/p6.htm</loc>"
                  "<lastmod>2021-03-04T05:06:13+00:00</lastmod></url>\n"
                  "</urlset>\n");
    for (const char* name : {"sitemap.xml", "sitemap1.xml", "sitemap2.xml", "sitemap3.xml"})
        expectValid(site.root() + "/" + name);

    // Files of at most so many bytes: the head and the urlset's tags (110 bytes) and two
    // entries of 93 bytes each.
    const std::size_t limit = 110 + 2 * 93;
    // Seven pages at two per file give 2, 2, 2, 1, and then the index with its four entries.
    const SitemapResult bySize = writeSitemap(
        request(check.folder, "https://example.com/", check.reachedPages, {50000, limit}));
    std::vector<std::size_t> urls;
    for (const SitemapFile& file : bySize.files) {
        urls.push_back(file.urls);
        if (!file.index) {
            // A full file hits the byte limit exactly, 296 bytes, and the last one is one entry
            // shorter, 203 bytes.
            EXPECT_EQ(site.get(file.name).size(), file.urls == 2 ? limit : limit - 93);
        }
    }
    EXPECT_EQ(urls, (std::vector<std::size_t>{2, 2, 2, 1, 4}));
}

// At the limit the protocol sets: 50 000 pages are one sitemap, one more makes two and an index.
// The pages need not exist for that: a page whose file cannot be read has no lastmod.
TEST(SitemapTest, SplitsPastFiftyThousandPages) {
    TempDir dir;
    std::vector<ReachedPage> pages;
    // Spread over 100 folders that are never created, so no entry gets a lastmod.
    for (int i = 0; i < 50000; ++i) {
        const std::string path = "s" + std::to_string(i % 100) + "/p" + std::to_string(i) + ".htm";
        pages.push_back({path, path});
    }
    SitemapResult result = writeSitemap(request(dir.path(), "https://example.com/", pages));
    ASSERT_EQ(result.files.size(), 1u);
    EXPECT_EQ(result.files[0].urls, 50000u);
    expectValid(dir.file("sitemap.xml"));
    const std::string full = test::readBytes(dir.file("sitemap.xml"));

    pages.push_back({"last.htm", "last.htm"});
    // The 50 001st page forces a split: sitemap1.xml holds exactly the earlier single file's
    // bytes, sitemap2.xml holds the new page, and sitemap.xml becomes the index. The index has no
    // lastmod because no page has one.
    result = writeSitemap(request(dir.path(), "https://example.com/", pages));
    ASSERT_EQ(result.files.size(), 3u);
    EXPECT_EQ(result.files[0].urls, 50000u);
    EXPECT_EQ(result.files[1].urls, 1u);
    EXPECT_EQ(test::readBytes(dir.file("sitemap1.xml")), full);
    EXPECT_EQ(test::readBytes(dir.file("sitemap2.xml")),
              std::string(kHead) +
                  "<urlset xmlns=\"http://www.sitemaps.org/schemas/sitemap/0.9\">\n"
                  "<url><loc>https://example.com/last.htm</loc></url>\n"
                  "</urlset>\n");
    EXPECT_EQ(test::readBytes(dir.file("sitemap.xml")),
              std::string(kHead) +
                  "<sitemapindex xmlns=\"http://www.sitemaps.org/schemas/sitemap/0.9\">\n"
                  "<sitemap><loc>https://example.com/sitemap1.xml</loc></sitemap>\n"
                  "<sitemap><loc>https://example.com/sitemap2.xml</loc></sitemap>\n"
                  "</sitemapindex>\n");
}

TEST(SitemapTest, DryRunWritesNothing) {
    SitemapSite site;
    site.put("a.htm", k2021);
    site.put("b.htm", k2021);
    const LinkCheck check = site.check("A[A],a.htm\r\nB[B],b.htm\r\n");
    // One URL per file for two pages gives two sitemaps and an index. The last argument makes it a
    // dry run, so the lines say "would write" and no file appears.
    const SitemapResult result = writeSitemap(
        request(check.folder, "https://example.com/", check.reachedPages, {1, 1 << 20}, true));
    std::vector<std::string> lines;
    for (const SitemapFile& file : result.files)
        lines.push_back(sitemapFileLine(file, false));
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "would write sitemap1.xml (1 page)", "would write sitemap2.xml (1 page)",
                         "would write sitemap.xml (the index of 2 sitemaps)"}));
    EXPECT_FALSE(fs::exists(site.root() + "/sitemap.xml"));
    EXPECT_FALSE(fs::exists(site.root() + "/sitemap1.xml"));
}

TEST(SitemapTest, NoPageNoSitemap) {
    SitemapSite site;
    site.put("a.htm", k2021);
    // Neither the link out nor the missing b.htm reaches a page, so no sitemap file is written at
    // all.
    const LinkCheck check = site.check("Web[Netz],https://example.com/\r\nGone[Weg],b.htm\r\n");
    const SitemapResult result =
        writeSitemap(request(check.folder, "https://example.com/", check.reachedPages));
    EXPECT_TRUE(result.files.empty());
    EXPECT_FALSE(fs::exists(site.root() + "/sitemap.xml"));
}

TEST(SitemapTest, LeavesOutAddressesTooLong) {
    TempDir dir;
    // Far longer than any other address here, so this page is left out. Its name is reported in
    // tooLong while the other page is still written.
    const std::string longName = std::string(2100, 'x') + ".htm";
    const std::vector<ReachedPage> pages = {{"a.htm", "a.htm"}, {longName, longName}};
    const SitemapResult result = writeSitemap(request(dir.path(), "https://example.com/", pages));
    ASSERT_EQ(result.files.size(), 1u);
    EXPECT_EQ(result.files[0].urls, 1u);
    EXPECT_EQ(result.tooLong, std::vector<std::string>{longName});
}

// A sitemap.xml that is a link out of the site is not written through, nor is one that leads to
// nothing; a link to a file inside the site is.
TEST(SitemapTest, WritesNothingOutsideTheSite) {
    // A sitemap.xml link leading outside the site, or to nothing, makes writeSitemap throw Error
    // and leaves the outside file or the missing name as it was. A link to a file inside the site
    // is written through, and the link stays.
    SitemapSite site;
    site.put("a.htm", k2021);
    const LinkCheck check = site.check("A[A],a.htm\r\n");
    const SitemapRequest mine = request(check.folder, "https://example.com/", check.reachedPages);
    test::writeBytes(site.dir.file("elsewhere.xml"), "mine");
    fs::create_symlink("../elsewhere.xml", site.root() + "/sitemap.xml");
    EXPECT_THROW(writeSitemap(mine), Error);
    EXPECT_EQ(test::readBytes(site.dir.file("elsewhere.xml")), "mine");

    fs::remove(site.root() + "/sitemap.xml");
    fs::create_symlink("../nothing.xml", site.root() + "/sitemap.xml");
    EXPECT_THROW(writeSitemap(mine), Error);
    EXPECT_FALSE(fs::exists(site.dir.file("nothing.xml")));

    fs::remove(site.root() + "/sitemap.xml");
    fs::create_directories(site.root() + "/maps");
    test::writeBytes(site.root() + "/maps/sitemap.xml", "old");
    fs::create_symlink("maps/sitemap.xml", site.root() + "/sitemap.xml");
    // The content goes into maps/sitemap.xml, replacing "old".
    writeSitemap(mine);
    EXPECT_NE(site.get("maps/sitemap.xml").find("<loc>https://example.com/a.htm</loc>"),
              std::string::npos);
}

} // namespace
} // namespace tarvinex
