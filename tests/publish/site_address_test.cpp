/*
 * These tests check how addresses written in a menu relate to the site's folder. rebasedAddress
 * puts one "../" per folder level in front of relative addresses, and leaves alone anything that
 * is absolute, rooted, a fragment, a query or a scheme. resolveInSite resolves an address against
 * a page's site path, as a browser would, into a path, a query and the number of levels it climbs
 * above the site folder. It yields nothing for addresses that lead outside the site. The remaining
 * functions convert between file names and percent-escaped site paths, and treat a folder's index
 * page as the folder itself.
 */
#include "publish/site_address.h"

#include <gtest/gtest.h>

namespace tarvinex {
namespace {

// One rebasing case: an address, the page's depth below the site folder, and the expected result.
struct RebaseCase {
    const char* name;
    const char* address;
    std::size_t depth;
    const char* expected;
};

class RebaseTest : public testing::TestWithParam<RebaseCase> {};

TEST_P(RebaseTest, RelativeAddressesClimbToTheSiteFolder) {
    EXPECT_EQ(rebasedAddress(GetParam().address, GetParam().depth), GetParam().expected);
}

// Backslashes and leading blanks are kept as written, with the prefix placed after the blank. A
// drive letter counts as absolute, and an empty address stays empty at any depth.
INSTANTIATE_TEST_SUITE_P(
    Addresses, RebaseTest,
    testing::Values(RebaseCase{"page_at_root", "products.htm", 0, "products.htm"},
                    RebaseCase{"page_two_down", "products.htm", 2, "../../products.htm"},
                    RebaseCase{"folder", "docs/", 1, "../docs/"},
                    RebaseCase{"backslashes", "pics\\home.gif", 1, "../pics\\home.gif"},
                    RebaseCase{"out_of_the_site", "../other/x.htm", 1, "../../other/x.htm"},
                    RebaseCase{"leading_blank_kept", " x.htm", 1, " ../x.htm"},
                    RebaseCase{"dot_segment", "./x.htm?a=1#b", 1, ".././x.htm?a=1#b"},
                    RebaseCase{"absolute", "https://example.com/x.htm", 2,
                               "https://example.com/x.htm"},
                    RebaseCase{"other_host", "//example.com/x.htm", 2, "//example.com/x.htm"},
                    RebaseCase{"rooted", "/products.htm", 2, "/products.htm"},
                    RebaseCase{"fragment", "#top", 2, "#top"},
                    RebaseCase{"query", "?lang=de", 2, "?lang=de"},
                    RebaseCase{"mail", "mailto:a@example.com", 2, "mailto:a@example.com"},
                    RebaseCase{"script", "javascript:go(1,2)", 2, "javascript:go(1,2)"},
                    RebaseCase{"drive_letter", "C:\\pics\\x.gif", 1, "C:\\pics\\x.gif"},
                    RebaseCase{"empty", "", 3, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// `above` counts how many levels the address climbs past the site folder. `path` and `query` are
// expected only when `resolves` is true.
struct ResolveCase {
    const char* name;
    const char* address;
    const char* page;
    bool resolves;
    const char* path;
    const char* query;
    std::size_t above;
};

class ResolveTest : public testing::TestWithParam<ResolveCase> {};

TEST_P(ResolveTest, LeadsWhereABrowserGoes) {
    const ResolveCase& c = GetParam();
    const std::optional<SiteTarget> target = resolveInSite(c.address, c.page);
    ASSERT_EQ(target.has_value(), c.resolves);
    if (!target)
        return;
    EXPECT_EQ(target->path, c.path);
    EXPECT_EQ(target->query, c.query);
    EXPECT_EQ(target->above, c.above);
}

// From "docs/a.htm", "../../x.htm" goes up once to the site folder and once more. That gives path
// "x.htm" with above 1. Escaped dots count as dots, and blanks and tabs are dropped. Bytes a
// browser would escape are percent-escaped, while existing escapes are kept.
INSTANTIATE_TEST_SUITE_P(
    Addresses, ResolveTest,
    testing::Values(ResolveCase{"sibling", "x.htm", "docs/a.htm", true, "docs/x.htm", "", 0},
                    ResolveCase{"up", "../x.htm", "docs/api/a.htm", true, "docs/x.htm", "", 0},
                    ResolveCase{"rooted", "/x.htm", "docs/api/a.htm", true, "x.htm", "", 0},
                    ResolveCase{"backslash", "pics\\a.gif", "", true, "pics/a.gif", "", 0},
                    ResolveCase{"dots", "a/./b/../c.htm", "", true, "a/c.htm", "", 0},
                    ResolveCase{"escaped_dots", "a/%2e%2E/c.htm", "", true, "c.htm", "", 0},
                    ResolveCase{"folder", "docs/", "", true, "docs/", "", 0},
                    ResolveCase{"folder_by_dot", "docs/.", "", true, "docs/", "", 0},
                    ResolveCase{"site_folder", "./", "", true, "", "", 0},
                    ResolveCase{"leaves_the_site", "../../x.htm", "docs/a.htm", true, "x.htm", "",
                                1},
                    ResolveCase{"query_and_fragment", "x.htm?a=1#top", "", true, "x.htm", "a=1", 0},
                    ResolveCase{"query_alone", "?a=1", "docs/a.htm", true, "docs/a.htm", "a=1", 0},
                    ResolveCase{"blanks_and_tabs", " x\t.htm\n", "", true, "x.htm", "", 0},
                    ResolveCase{"escaped_as_a_browser_does", "my page\xC3\xA9.htm", "", true,
                                "my%20page%C3%A9.htm", "", 0},
                    ResolveCase{"escapes_kept", "my%20page.htm", "", true, "my%20page.htm", "", 0},
                    ResolveCase{"fragment_alone", "#top", "a.htm", false, "", "", 0},
                    ResolveCase{"elsewhere", "https://example.com/", "a.htm", false, "", "", 0},
                    ResolveCase{"other_host", "\\\\server\\x.htm", "a.htm", false, "", "", 0},
                    ResolveCase{"script", "javascript:void(0)", "a.htm", false, "", "", 0},
                    ResolveCase{"nothing", "  ", "a.htm", false, "", "", 0}),
    [](const auto& info) { return std::string(info.param.name); });

// A blank, a percent sign, "?" and "#" are escaped so a file name can be a path. An escape cut
// short, as in "bad%2", is left as it stands when turning back into a file name.
TEST(SiteAddressTest, FilesAndTheirSitePaths) {
    EXPECT_EQ(sitePathOfFile("docs/my page.htm"), "docs/my%20page.htm");
    EXPECT_EQ(sitePathOfFile("50%?#.htm"), "50%25%3F%23.htm");
    EXPECT_EQ(filePathOfSitePath("docs/my%20page%C3%A9.htm"), "docs/my page\xC3\xA9.htm");
    EXPECT_EQ(filePathOfSitePath("bad%2"), "bad%2");
}

// Only the exact lower-case names index.html and index.htm stand for their folder. "index.htm" at
// the root is the empty address.
TEST(SiteAddressTest, AFolderIsItsIndexPage) {
    EXPECT_EQ(pageAddressOf("docs/index.html"), "docs/");
    EXPECT_EQ(pageAddressOf("docs/index.htm"), "docs/");
    EXPECT_EQ(pageAddressOf("index.htm"), "");
    EXPECT_EQ(pageAddressOf("docs/myindex.htm"), "docs/myindex.htm");
    EXPECT_EQ(pageAddressOf("docs/Index.htm"), "docs/Index.htm");
}

} // namespace
} // namespace tarvinex
