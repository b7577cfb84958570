#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tarvinex::bench {

enum class LineShape {
    // Item texts of 20 to 80 bytes, levels 0 to 7.
    Long,
    // Lines like a real menu's, about 28 bytes with indentation and CR LF
    // ("Products[Produkte],products.htm"), a separator now and then, levels 0 to 8.
    Short,
    // A large site's menu: both labels of 20 to 60 characters, links with query strings, most
    // with a target, a picture on every top-level item, levels 0 to 12 all in use, separators.
    // About 140 bytes a line.
    Rich,
};

// A menu tree file of `nodes` lines, each at most one level deeper than the one before, the same
// for the same seed.
std::string makeTreeFile(std::size_t nodes, std::uint32_t seed = 1,
                         LineShape shape = LineShape::Long);

// A site of `pages` pages in nested folders, the same for the same count: page i lies i % 4
// folders deep ("p0.htm", "s1/p1.htm", "s2/t0/p2.htm", "s3/t0/u0/p3.htm", ...).
std::string sitePagePath(std::size_t i);

// A page of the site: about `bytes` bytes of its own text (a head with a style and a script, a
// header, paragraphs with links, a table, a footer), with `block` where a menu stands.
std::string makeSitePage(std::size_t i, std::size_t bytes, std::string_view block);

// A menu tree file for that site, of `nodes` items: top-level sections of sub-sections of pages,
// each item linked to a page of the site (sitePagePath), the way site menus are.
std::string makeSiteMenu(std::size_t nodes, std::size_t pages);

} // namespace tarvinex::bench
