#pragma once

#include "model/menu_tree.h"

#include <string>
#include <vector>

// A menu made from a page's navigation: a nested list of links, as documentation generators,
// site systems and hand-written pages have them.
//
//   <nav><ul>                                  the list: the first <nav>'s, else the first list
//     <li><a href="a.htm" target="_top">A</a>    that is in no other list, or the one of an id
//       <ul><li><a href="a1.htm">A 1</a></li></ul>   a nested list: sub-items
//     </li>
//     <li>Plain text</li>                      an item with no link
//     <hr> or <li role="separator"></li>       a separator
//   </ul></nav>
//
// A label is the text the link shows, white space made one space as a browser does. The item
// texts fill the language given; the other label stays empty.

namespace tarvinex {

struct NavImportRequest {
    int language = 1;
    std::string elementId; // empty: the page's navigation, found as above
};

struct ImportedNavigation {
    TreeCopy tree;
    std::vector<std::string> warnings; // what had to be changed to fit a menu item
};

// Throws Error when the page has no such list.
ImportedNavigation readNavigationList(std::string pageBytes, const NavImportRequest& request);

} // namespace tarvinex
