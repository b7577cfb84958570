#pragma once

#include "model/menu_tree.h"
#include "model/options.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// The applet blocks of one publishing run: what the options and the tree make for a page at each
// depth below the site's folder, and which item is the page's own.
//
//   options + tree -> for each depth asked for: the addresses rebased (item links and pictures,
//   the background picture, the sounds, the script's src) -> generateAppletBlock, once -> a page's
//   block: its current item marked aria-current="page" in the plain links list, its line ends
//
// A block is made once per depth and kept with the place of each item's link in it, so the block
// of any page is a copy of its depth's with one attribute put in.

namespace tarvinex {

class SiteBlocks {
public:
    // language: 1 or 2.
    SiteBlocks(const GeneratorOptions& options, const MenuTree& tree, int language);
    ~SiteBlocks();
    SiteBlocks(const SiteBlocks&) = delete;
    SiteBlocks& operator=(const SiteBlocks&) = delete;

    static constexpr std::size_t kNoItem = static_cast<std::size_t>(-1);

    // The first item (its number in pre-order) whose link leads to the page at pagePath (a site
    // path, site_address.h), or kNoItem. A link leads to a page when it resolves to its address,
    // fragment aside, with no query (an empty one counts as none); a folder is its index.html or
    // index.htm; paths are compared case by case.
    std::size_t currentItem(std::string_view pagePath) const;

    // Makes the block of a depth, when it is not made yet.
    void prepare(std::size_t depth);
    // The block of a page at depth (prepared), item current marked (kNoItem: none), its lines
    // joined by lineEnd, in UTF-8. No line end after its last line.
    std::string block(std::size_t depth, std::size_t current, std::string_view lineEnd) const;

private:
    struct Depth {
        std::string text;                  // lines joined by "\n", one after the last
        std::vector<std::size_t> linkEnds; // per item, the ">" of its link in text, or npos
    };

    GeneratorOptions m_options;
    TreeCopy m_tree;
    int m_language;
    std::unordered_map<std::string, std::size_t> m_pages; // page address -> first item
    std::vector<std::unique_ptr<Depth>> m_depths;
};

} // namespace tarvinex
