#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// Addresses in a menu (item links, pictures, sounds, the background picture), typed in the window
// for the site's folder, and what they come to for a page in a folder below it.
//
//   typed address -> its kind -> rebasedAddress: the same target from a page `depth` folders down
//                             -> resolveInSite: the site path it leads to from a page, resolved as
//                                a browser resolves it (dot segments, "\" as "/", the query and
//                                the fragment apart)
//
// A site path runs from the site's folder with "/" between folders ("docs/api/x.htm"), a folder's
// ending in "/" and the site's folder itself being ""; it is written as a browser writes the path
// of an address: bytes outside printable ASCII, blanks, quotes, "<", ">", "`", "{" and "}" as
// percent escapes, escapes already there left as they are. The site's folder counts as the web
// server's root, so "/x.htm" is x.htm of the site.

namespace tarvinex {

enum class AddressKind {
    None,      // empty or blank
    Fragment,  // "#...": a place on the page itself
    Query,     // "?...": the page itself with another query
    Relative,  // a path from the page's folder
    Rooted,    // "/...": from the site's root
    Elsewhere, // a scheme ("https:", "mailto:", "javascript:", "data:") or another host ("//host")
};

AddressKind addressKind(std::string_view address);

// The address for a page `depth` folders below the site's folder: a relative address gets one
// "../" a folder in front (after its leading blanks); every other kind stays as it is.
std::string rebasedAddress(std::string_view address, std::size_t depth);

struct SiteTarget {
    std::string path;      // the site path the address leads to
    std::string query;     // after "?", without it; empty for none or an empty one
    std::string fragment;  // after "#", without it
    std::size_t above = 0; // how many folders above the site's folder the path leaves it; 0 inside
};

// Where an address leads from the page at pagePath (a site path; "" for the site's folder
// itself): nothing for no address, a fragment alone and an address elsewhere.
std::optional<SiteTarget> resolveInSite(std::string_view address, std::string_view pagePath);

// The site path of a file, from its path below the site's folder ("docs/my page.htm" ->
// "docs/my%20page.htm"): as a browser writes the address of a file, "%", "?" and "#" included.
std::string sitePathOfFile(std::string_view relativePath);

// A site path with its percent escapes decoded: the file's path below the site's folder.
std::string filePathOfSitePath(std::string_view sitePath);

// The address of the page a site path shows: index.html or index.htm at its end dropped, so that
// a folder and its index page are one page.
std::string_view pageAddressOf(std::string_view sitePath);

} // namespace tarvinex
