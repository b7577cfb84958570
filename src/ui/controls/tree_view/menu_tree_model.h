#pragma once

#include "model/menu_tree.h"

#include <QAbstractItemModel>
#include <QIcon>
#include <QStringList>
#include <array>
#include <functional>
#include <vector>

class QMimeData;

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
// Rows are the tree's own: a node's row and the child in a row come from MenuTree, which keeps
// long sibling lists indexed.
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
    QStringList mimeTypes() const override;
    // A dragged node: its id, and which model it belongs to, so that a drop finds it again and a
    // drag from anywhere else is no node.
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    NodeId draggedNode(const QMimeData* data) const;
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

    int rowOf(NodeId node) const;
    void pictureChanged(NodeId node);

    MenuTree& m_tree;
    EditHandler m_editHandler;
    std::array<QIcon, 4> m_icons;
};

} // namespace tarvinex::ui
