#pragma once

#include "model/menu_tree.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

// Checking a menu against its site: whether each address of the menu leads to a file of the
// site's folder, which pages of the site the menu never reaches, and which pages it does (for a
// sitemap). Nothing is written, no network is used, and nothing outside the site's folder is
// opened.
//
//   tree: each item's link (and a top-level item's picture), as the menus of both label
//   languages read it, once per item -> its kind (site_address.h): a relative or "/"-rooted
//   address -> resolveInSite from the site's folder (the query set aside) -> SiteFiles
//   (site_files.h): the file a web server sends, or what is wrong -> a "#fragment" on a page:
//   the page's places (page_places.h): an element of that id or an <a> of that name
//   options: the background picture and, when the sounds are on, the sounds, the same way
//   listSitePages (site_walk.h): the pages no link reaches are not in the menu
//
// The window: checkSiteLinks in a worker thread, the tree and options unchanged while it runs
// (it reads them, as planSite does); its findings listed with findingLine's fields. A finding's
// node is its item in that tree (kNoNode for the background, the sounds and a page), valid while
// the tree has not changed since the check.
namespace tarvinex {

class GeneratorOptions;

enum class FindingKind {
    Broken,     // the address leads to no file of the site, or to no place on its page
    NotChecked, // an address elsewhere ("https:", "mailto:", "javascript:", "//host"), or one
                // that means a place on each page ("#top") or each page itself ("?q")
    NotInMenu,  // a page of the site that no address of the menu reaches
};

// What the address of a finding is.
enum class AddressRole {
    Link,       // an item's link
    Picture,    // a top-level item's picture
    Background, // the background picture
    ClickSound,
    OverSound, // the mouse-over sound
    Page,      // a page not in the menu
};

struct LinkFinding {
    FindingKind kind = FindingKind::Broken;
    AddressRole role = AddressRole::Link;
    NodeId node = kNoNode; // the item (Link and Picture)
    std::size_t item = 0;  // the item's number in tree order, from 0 (its tree file line - 1)
    std::string itemPath;  // "Products > Tools" in the language asked for ("(no label)" for
                           // an item without one); "(background picture)", "(click sound)",
                           // "(mouse-over sound)"; empty for a page
    std::string address;   // as typed; for a page, its path below the site's folder
    std::string problem;   // "no such file", "outside the site", "no id or name \"x\" on
                           // the page", "not checked (https:)", "not in the menu", ...
};

// A page of the site that an address of the menu leads to.
struct ReachedPage {
    std::string path;    // below the site's folder, links followed: "docs/index.html"
    std::string address; // the site path it is best known by: "docs/", "my%20page.htm"
};

struct LinkCheckRequest {
    std::string site; // the site's folder
    const GeneratorOptions* options = nullptr;
    const MenuTree* tree = nullptr;
    int language = 1; // the labels of the item paths: 1 or 2
};

struct LinkCheck {
    std::string folder; // the site's folder, links followed
    // The broken addresses, then those not checked, each in tree order (the background and the
    // sounds after the items), then the pages not in the menu in the order of their paths. Each
    // once: an item whose two languages read the same address has one finding for it.
    std::vector<LinkFinding> findings;
    // The pages (.htm, .html) the menu's addresses reach, each once, in the order of the first
    // address that reaches it.
    std::vector<ReachedPage> reachedPages;
    bool cancelled = false; // stopped by the progress callback: findings so far only

    std::size_t count(FindingKind kind) const;
};

// Called after each item is checked, with how many are and how many the tree has; returns
// false to stop.
using CheckProgressCallback = std::function<bool(std::size_t itemsChecked, std::size_t items)>;

// Throws Error when the site's folder cannot be read or the request has no options or tree.
LinkCheck checkSiteLinks(const LinkCheckRequest& request,
                         const CheckProgressCallback& progress = {});

// One line for a finding: "item path<TAB>address<TAB>what is wrong", tabs and line ends inside
// the fields written as spaces. No line end.
std::string findingLine(const LinkFinding& finding);

// "2 broken, 3 not checked, 1 page not in the menu"
std::string checkSummary(const LinkCheck& check);

} // namespace tarvinex
