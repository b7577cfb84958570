#pragma once

#include <string>

// The menu tree file: one line per node in pre-order, as many tabs as the node's level, the
// Item text byte for byte, then CR LF. Reading accepts CR LF, LF or CR line ends, tabs or spaces
// (one level each) as indentation, and stops at a NUL character.
//
// Texts are UTF-8, and so is a written file. A file that is not valid UTF-8 as a whole (the
// Windows program wrote its files in Windows-1252) is read as Windows-1252; a valid one is taken
// byte for byte.

namespace tarvinex {

class MenuTree;

std::string treeFileBytes(const MenuTree& tree);
void writeTreeFile(const MenuTree& tree, const std::string& path);

// Replaces the tree by the file's content. Throws Error "Cannot open file <path>" (the tree is
// unchanged), "Invalid level (N) for item "TEXT"" or, for a file beyond what a tree can hold,
// "Menu tree too large (...)" (in both the nodes of the lines before stay).
void readTreeFile(MenuTree& tree, const std::string& path);
// The same from bytes already in memory.
void readTreeText(MenuTree& tree, std::string bytes);

} // namespace tarvinex
