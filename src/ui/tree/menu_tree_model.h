#pragma once

#include "model/menu_tree.h"

#include <QAbstractItemModel>
#include <QIcon>
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace tarvinex::ui {

// The tree's pictures, by index into the picture list.
enum NodeIcon : int {
    kIconClosedFolder = 0, // has children
    kIconPage = 1,         // no children
    kIconOpenFolder = 2,   // has children, selected
    kIconSelectedPage = 3, // no children, selected
};

// A node's picture follows its structure.
NodeIcon nodeIcon(const MenuTree& tree, NodeId node, bool selected);

// A Qt item model over the core's MenuTree, for the tree view on page 3. An index's internal id
// is its NodeId; the display text is the node's Item text, the decoration its node picture (the
// selected picture as the icon's Selected mode). Every change of the tree reaches the view
// through MenuTree::Observer as the matching Qt notification; a node that gains its first child
// or loses its last one repaints its picture.
//
// The model never changes the tree itself: an in-place edit of a caption is handed to the edit
// handler (which makes it an undoable step); without one, captions are read-only.
//
// Rows are found by walking sibling lists; a one-entry cursor remembers the last (parent, row)
// lookup so that a view asking for consecutive rows costs one step each. The other way round, a
// node's row is numbered together with its whole sibling list and kept: a view asks for the parent
// of every row it paints, and that parent may sit far down a long list. Every change of the
// tree's shape forgets both, since rows shift and node slots are reused.
class MenuTreeModel : public QAbstractItemModel, private MenuTree::Observer {
    Q_OBJECT

public:
    explicit MenuTreeModel(MenuTree& tree, QObject* parent = nullptr);
    ~MenuTreeModel() override;

    using EditHandler = std::function<void(NodeId node, const QString& text)>;
    void setEditHandler(EditHandler handler) { m_editHandler = std::move(handler); }

    const MenuTree& tree() const { return m_tree; }
    NodeId nodeOf(const QModelIndex& index) const;
    QModelIndex indexOf(NodeId node) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::DropActions supportedDragActions() const override;
    Qt::DropActions supportedDropActions() const override;

private:
    void treeAboutToBeReset() override;
    void treeReset() override;
    void nodeAboutToBeInserted(NodeId parent, std::size_t row) override;
    void nodeInserted(NodeId node) override;
    void nodeAboutToBeRemoved(NodeId parent, std::size_t row) override;
    void nodeRemoved(NodeId formerParent) override;
    void nodeAboutToBeMoved(NodeId sourceParent, std::size_t sourceRow, NodeId destinationParent,
                            std::size_t destinationRow) override;
    void nodeMoved(NodeId node, NodeId formerParent) override;
    void textChanged(NodeId node) override;

    NodeId childAt(NodeId parent, int row) const;
    int rowOf(NodeId node) const;
    void forgetRows() const;
    void pictureChanged(NodeId node);

    MenuTree& m_tree;
    EditHandler m_editHandler;
    std::array<QIcon, 4> m_icons;
    mutable NodeId m_cursorParent = kNoNode;
    mutable int m_cursorRow = -1;
    mutable NodeId m_cursorNode = kNoNode;
    // Known rows by NodeId; an entry holds while its stamp is the current one.
    struct KnownRow {
        std::uint32_t row = 0;
        std::uint32_t stamp = 0;
    };
    mutable std::vector<KnownRow> m_rows;
    mutable std::uint32_t m_rowStamp = 1;
};

} // namespace tarvinex::ui
