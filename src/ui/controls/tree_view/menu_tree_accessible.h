#pragma once

class QAccessibleInterface;

namespace tarvinex::ui {

// The accessible tree of a MenuTreeView. Qt gives an item-view interface to its own views only,
// so without this a screen reader would find an empty scroll area.
//
// The view is a Tree whose children are the rows that show, top to bottom, as TreeItems: child i
// is the node in row i. A row's interface is made when a reader first asks for it and is kept, one
// per node, while the node shows; once the node no longer shows (folded away, removed, the model
// reset) or the view goes, its interface is deleted and its id is no longer valid. So a tree of a
// million nodes costs interfaces only for the rows a reader has visited, and every question about
// a row is answered from that row alone. The tree also answers as a one-column table, as Qt's own
// tree views do: that is how a reader learns which rows are selected and that it should not walk
// all of them.
//
// Each row tells its level, 1 for the top level, as the object attribute "level" where Qt passes
// object attributes on to readers (from Qt 6.8 on).
//
// Items offer three actions: press (make the node current and selected), set focus (the same,
// with the keyboard focus in the tree) and, on a node with children, toggle (unfold or fold it).

// Makes Qt's accessibility give every MenuTreeView that interface. Safe to call more than once.
void installMenuTreeAccessibility();

// The level of a row interface of such a tree (1 for the top level), 0 for any other interface.
int menuTreeRowLevel(QAccessibleInterface* row);

} // namespace tarvinex::ui
