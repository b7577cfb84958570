#pragma once

#include "publish/link_check.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// A sitemap for search engines, of the pages the menu reaches, in the sitemaps.org 0.9 format.
//
//   LinkCheck::reachedPages, in the order the menu reaches them -> each page's URL: the base
//   URL + its address, every byte a URL path may not hold percent-encoded -> its file's time as
//   lastmod (UTC) -> sitemap.xml; when the pages are more than one file holds (50 000 URLs or
//   50 MiB), sitemap1.xml, sitemap2.xml, ... and sitemap.xml as their index
//
// Each file is written through the safe writer into the site's folder, the numbered ones before
// the index. Nothing else of the site is written: robots.txt stays as it is, and a sitemap file
// that is a link leading out of the site is not written through.

namespace tarvinex {

struct SitemapLimits {
    std::size_t urls = 50000;             // a file's URLs
    std::size_t bytes = 50 * 1024 * 1024; // a file's size
};

// The longest URL a sitemap lists, and the most sitemaps an index lists.
inline constexpr std::size_t kSitemapUrlLength = 2048;
inline constexpr std::size_t kSitemapIndexEntries = 50000;

// The base URL that page addresses are put after: an absolute http: or https: address, with
// "/" added at its end when it has none. Throws Error, saying what it takes, for anything else
// (no scheme, another scheme, no host, a query or fragment, blanks or characters a URL does not
// hold as they are).
std::string sitemapBaseUrl(std::string_view url);

// A page's URL: the base URL + the page's address (a site path, site_address.h) written with
// every byte outside the URL path characters as a percent escape.
std::string sitemapUrl(std::string_view baseUrl, std::string_view address);

struct SitemapRequest {
    std::string folder;                              // the site's folder (LinkCheck::folder)
    std::string baseUrl;                             // as sitemapBaseUrl gives it
    const std::vector<ReachedPage>* pages = nullptr; // the pages, each once
    SitemapLimits limits;
    bool dryRun = false; // decide the files, write none
};

struct SitemapFile {
    std::string name;     // "sitemap.xml", "sitemap1.xml", ...
    std::size_t urls = 0; // the pages it lists; for the index, the sitemaps
    bool index = false;
};

struct SitemapResult {
    std::vector<SitemapFile> files;   // in the order written: the numbered ones, then the index
    std::vector<std::string> tooLong; // pages whose URL is longer than a sitemap takes, left out
};

// Writes the sitemap (or, dry, decides its files). No page: no file. Throws Error when a file
// cannot be written; the files before it are written.
SitemapResult writeSitemap(const SitemapRequest& request);

// "wrote sitemap.xml (12 pages)", "would write sitemap2.xml (3 pages)", "wrote sitemap.xml (the
// index of 2 sitemaps)"
std::string sitemapFileLine(const SitemapFile& file, bool written);

} // namespace tarvinex
