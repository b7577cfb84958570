#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The pages of a site: every .htm and .html file (in any case: "INDEX.HTM") under the site's
// folder, sub-folders too, in the order of their paths.
//
// - Hidden files and folders (".git", ".cache", an editor's ".#page.htm") are left out.
// - A link to a folder is not followed: it leads out of the site or back into it, where the
//   folder's pages are found where they lie.
// - A link to a page inside the site is the page it leads to, found once however many links lead
//   there; a link that leads out of the site, or to nothing, is passed over and listed.
// - Files that are no regular files (a folder named "x.htm", a pipe) are no pages.

namespace tarvinex {

struct SitePage {
    std::string path;  // below the site's folder, "/" between folders: "docs/api/x.htm"
    std::string file;  // the file to read and write: the site's folder, "/", path
    std::size_t depth; // how many folders below the site's folder: 2 for "docs/api/x.htm"
};

struct PassedOver {
    std::string path; // as found below the site's folder
    std::string reason;
};

struct SiteListing {
    std::string folder; // the site's folder with its links followed
    std::vector<SitePage> pages;
    std::vector<PassedOver> passedOver; // links to pages outside the site or to nothing
    std::vector<PassedOver> unreadable; // folders that cannot be read
};

// Throws Error when the site's folder is missing or cannot be read.
SiteListing listSitePages(const std::string& siteFolder);

// Whether a file name is a page's: it ends in ".htm" or ".html", in any case.
bool isPageName(std::string_view name);

} // namespace tarvinex
