/*
 * Adapts MenuTree to Qt's item-model interface. Every index carries its NodeId as its internal id,
 * and an invalid index stands for the root, given to the tree as kNoNode. index() turns rows into
 * nodes through childAt, whose cursor turns a view's row-by-row walk into sibling steps, while
 * parent() and indexOf() get rows back from the tree. data() reads text and pictures straight from
 * the tree. The model is the tree's observer from construction to destruction, and the reset pair
 * is the only change notice it passes to views; it also drops the cursor.
 */
#include "ui/menu_tree_model.h"

#include "ui/pictures.h"

namespace tarvinex::ui {

// Each icon pairs a normal picture with a selected one. The open folder and selected page slots
// pair with themselves, so data() can index this array by the picture number the tree returns.
MenuTreeModel::MenuTreeModel(MenuTree& tree, QObject* parent)
    : QAbstractItemModel(parent), m_tree(tree) {
    // Normal picture, selected picture: folders open when selected, pages turn yellow.
    m_icons[kIconClosedFolder] = pictures::nodeIcon(kIconClosedFolder, kIconOpenFolder);
    m_icons[kIconPage] = pictures::nodeIcon(kIconPage, kIconSelectedPage);
    m_icons[kIconOpenFolder] = pictures::nodeIcon(kIconOpenFolder, kIconOpenFolder);
    m_icons[kIconSelectedPage] = pictures::nodeIcon(kIconSelectedPage, kIconSelectedPage);
    m_tree.setObserver(this);
}

MenuTreeModel::~MenuTreeModel() {
    // Unregistering here keeps the tree from calling into a destroyed model.
    m_tree.setObserver(nullptr);
}

NodeId MenuTreeModel::nodeOf(const QModelIndex& index) const {
    return index.isValid() ? static_cast<NodeId>(index.internalId()) : kNoNode;
}

QModelIndex MenuTreeModel::indexOf(NodeId node) const {
    // kNoNode or an id the tree rejects gives the invalid index, which Qt reads as the root;
    // parent() relies on this for top-level nodes.
    if (node == kNoNode || !m_tree.isValid(node))
        return {};
    return createIndex(static_cast<int>(m_tree.row(node)), 0, static_cast<quintptr>(node));
}

NodeId MenuTreeModel::childAt(NodeId parent, int row) const {
    NodeId node = kNoNode;
    // Example: after row 3 under parent P, asking for row 3 again returns the cached node, and row
    // 4 returns its next sibling. Any other row or parent goes to the tree's own childAt.
    if (m_cursorParent == parent && m_cursorRow >= 0 && m_cursorNode != kNoNode &&
        (row == m_cursorRow || row == m_cursorRow + 1)) {
        node = row == m_cursorRow ? m_cursorNode : m_tree.nextSibling(m_cursorNode);
    } else {
        node = m_tree.childAt(parent, static_cast<std::size_t>(row));
    }
    // The cursor moves on a hit or a miss; the members are mutable because this runs inside const
    // queries. A row past the end stores -1, so the next lookup cannot step from it.
    m_cursorParent = parent;
    m_cursorRow = node == kNoNode ? -1 : row;
    m_cursorNode = node;
    return node;
}

QModelIndex MenuTreeModel::index(int row, int column, const QModelIndex& parent) const {
    if (row < 0 || column != 0 || (parent.isValid() && parent.column() != 0))
        return {};
    const NodeId node = childAt(nodeOf(parent), row);
    if (node == kNoNode)
        return {};
    return createIndex(row, 0, static_cast<quintptr>(node));
}

QModelIndex MenuTreeModel::parent(const QModelIndex& child) const {
    const NodeId node = nodeOf(child);
    if (node == kNoNode)
        return {};
    return indexOf(m_tree.parent(node));
}

int MenuTreeModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid() && parent.column() != 0)
        return 0;
    return static_cast<int>(m_tree.childCount(nodeOf(parent)));
}

int MenuTreeModel::columnCount(const QModelIndex& /*parent*/) const {
    return 1;
}

bool MenuTreeModel::hasChildren(const QModelIndex& parent) const {
    if (!parent.isValid())
        return !m_tree.empty();
    return parent.column() == 0 && m_tree.hasChildren(nodeOf(parent));
}

QVariant MenuTreeModel::data(const QModelIndex& index, int role) const {
    const NodeId node = nodeOf(index);
    if (node == kNoNode)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
    case Qt::AccessibleTextRole:
        return QString::fromStdString(std::string(m_tree.text(node)));
    case Qt::DecorationRole:
        // This is always the normal picture; the selected picture comes from the icon's Selected
        // mode.
        return m_icons[static_cast<std::size_t>(m_tree.icon(node, false))];
    default:
        return {};
    }
}

Qt::ItemFlags MenuTreeModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

void MenuTreeModel::treeAboutToBeReset() {
    beginResetModel();
}

void MenuTreeModel::treeReset() {
    // The cursor is cleared before endResetModel because views query again right away, and a
    // cached NodeId may no longer sit at the same row.
    m_cursorParent = kNoNode;
    m_cursorRow = -1;
    m_cursorNode = kNoNode;
    endResetModel();
}

} // namespace tarvinex::ui
