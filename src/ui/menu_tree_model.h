#pragma once

#include "model/menu_tree.h"

#include <QAbstractItemModel>
#include <QIcon>
#include <array>

namespace tarvinex::ui {

// A Qt item model over the core's MenuTree, for the tree view on page 3. An index's internal id
// is its NodeId; the display text is the node's Item text, the decoration its node picture (the
// selected picture as the icon's Selected mode). Whole-tree resets reach the view through
// MenuTree::Observer.
//
// Rows are found by walking sibling lists; a one-entry cursor remembers the last (parent, row)
// lookup so that a view asking for consecutive rows costs one step each.
class MenuTreeModel : public QAbstractItemModel, private MenuTree::Observer {
    Q_OBJECT

public:
    explicit MenuTreeModel(MenuTree& tree, QObject* parent = nullptr);
    ~MenuTreeModel() override;

    NodeId nodeOf(const QModelIndex& index) const;
    QModelIndex indexOf(NodeId node) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    void treeAboutToBeReset() override;
    void treeReset() override;
    NodeId childAt(NodeId parent, int row) const;

    MenuTree& m_tree;
    std::array<QIcon, 4> m_icons;
    mutable NodeId m_cursorParent = kNoNode;
    mutable int m_cursorRow = -1;
    mutable NodeId m_cursorNode = kNoNode;
};

} // namespace tarvinex::ui
