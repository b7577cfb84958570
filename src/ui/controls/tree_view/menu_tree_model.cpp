/*
 * Adapts a MenuTree to Qt's item model, one column deep, with each index's internal id holding its
 * NodeId and every row, parent and child count asked of the tree. The constructor registers the
 * model as the tree's observer and the destructor unregisters it. In between, each tree
 * notification becomes the matching Qt begin/end call, so every "about to" call must be followed
 * by its finishing call before the next change. Caption edits leave through the edit handler. A
 * drag carries the model's address and the node id as text, which draggedNode checks on the way
 * back in.
 */
#include "ui/controls/tree_view/menu_tree_model.h"

#include "ui/controls/tree_view/node_pictures.h"

#include <QMimeData>

namespace tarvinex::ui {

// Only structure and the flag decide the picture: a node with children is a folder, one without is
// a page, and selected picks the open or yellow variant of each.
NodeIcon nodeIcon(const MenuTree& tree, NodeId node, bool selected) {
    if (tree.hasChildren(node))
        return selected ? kIconOpenFolder : kIconClosedFolder;
    return selected ? kIconSelectedPage : kIconPage;
}

MenuTreeModel::MenuTreeModel(MenuTree& tree, QObject* parent)
    : QAbstractItemModel(parent), m_tree(tree) {
    // Normal picture, selected picture: folders open when selected, pages turn yellow.
    m_icons[kIconClosedFolder] = pictures::nodeIcon(kIconClosedFolder, kIconOpenFolder);
    m_icons[kIconPage] = pictures::nodeIcon(kIconPage, kIconSelectedPage);
    m_icons[kIconOpenFolder] = pictures::nodeIcon(kIconOpenFolder, kIconOpenFolder);
    m_icons[kIconSelectedPage] = pictures::nodeIcon(kIconSelectedPage, kIconSelectedPage);
    // From here on the tree reports its changes to this model; the destructor clears this so the
    // tree does not call into a destroyed model.
    m_tree.setObserver(this);
}

MenuTreeModel::~MenuTreeModel() {
    m_tree.setObserver(nullptr);
}

NodeId MenuTreeModel::nodeOf(const QModelIndex& index) const {
    // The invalid index, Qt's root, becomes kNoNode, which index and rowCount pass to the tree to
    // mean the top level.
    return index.isValid() ? static_cast<NodeId>(index.internalId()) : kNoNode;
}

QModelIndex MenuTreeModel::indexOf(NodeId node) const {
    // An id the tree no longer holds gives an invalid index rather than one for whatever fills
    // that slot.
    if (node == kNoNode || !m_tree.isValid(node))
        return {};
    return createIndex(rowOf(node), 0, static_cast<quintptr>(node));
}

int MenuTreeModel::rowOf(NodeId node) const {
    return static_cast<int>(m_tree.row(node));
}

QModelIndex MenuTreeModel::index(int row, int column, const QModelIndex& parent) const {
    // Only column 0 exists, so any other column, or a negative row, has no index; a row past the
    // end is caught when childAt answers kNoNode.
    if (row < 0 || column != 0 || (parent.isValid() && parent.column() != 0))
        return {};
    const NodeId node = m_tree.childAt(nodeOf(parent), static_cast<std::size_t>(row));
    if (node == kNoNode)
        return {};
    return createIndex(row, 0, static_cast<quintptr>(node));
}

QModelIndex MenuTreeModel::parent(const QModelIndex& child) const {
    const NodeId node = nodeOf(child);
    if (node == kNoNode)
        return {};
    // A top-level node's parent is kNoNode, which indexOf turns into the invalid root index.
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
    // The root has children exactly when the tree is not empty; this answers without counting
    // them.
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
    case Qt::AccessibleTextRole: {
        const std::string_view text = m_tree.text(node);
        // The length is passed explicitly, so the text needs no terminator.
        return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    }
    case Qt::DecorationRole:
        // Always the unselected picture; the icon built in the constructor carries the selected
        // one as well.
        return m_icons[static_cast<std::size_t>(nodeIcon(m_tree, node, false))];
    default:
        return {};
    }
}

Qt::ItemFlags MenuTreeModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    Qt::ItemFlags f =
        Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
    if (m_editHandler)
        f |= Qt::ItemIsEditable;
    return f;
}

bool MenuTreeModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    const NodeId node = nodeOf(index);
    if (node == kNoNode || role != Qt::EditRole || !m_editHandler)
        return false;
    // The model writes nothing itself; if the handler changes the tree, the new text comes back
    // through textChanged.
    m_editHandler(node, value.toString());
    return true;
}

namespace {

const QString kNodeMime = QStringLiteral("application/x-tarvinex-menu-node");

} // namespace

QStringList MenuTreeModel::mimeTypes() const {
    return {kNodeMime};
}

QMimeData* MenuTreeModel::mimeData(const QModelIndexList& indexes) const {
    // One node per drag: only the first index is carried.
    const NodeId node = indexes.isEmpty() ? kNoNode : nodeOf(indexes.first());
    if (node == kNoNode)
        return nullptr;
    auto* data = new QMimeData;
    // The model's address tells this model's drags from those of another window's.
    data->setData(kNodeMime, QByteArray::number(reinterpret_cast<quintptr>(this), 16) + ' ' +
                                 QByteArray::number(node));
    return data;
}

NodeId MenuTreeModel::draggedNode(const QMimeData* data) const {
    if (!data || !data->hasFormat(kNodeMime))
        return kNoNode;
    const QList<QByteArray> parts = data->data(kNodeMime).split(' ');
    bool ownModel = false;
    bool isNumber = false;
    // Both parts must parse, and the address must be this model's, or the data is no node of ours.
    if (parts.size() != 2 ||
        parts[0].toULongLong(&ownModel, 16) != reinterpret_cast<quintptr>(this) || !ownModel)
        return kNoNode;
    const qulonglong node = parts[1].toULongLong(&isNumber);
    // Values at or above kNoNode are refused before the cast. The isValid check refuses a node
    // removed since the drag began.
    if (!isNumber || node >= kNoNode || !m_tree.isValid(static_cast<NodeId>(node)))
        return kNoNode;
    return static_cast<NodeId>(node);
}

Qt::DropActions MenuTreeModel::supportedDragActions() const {
    return Qt::MoveAction;
}

Qt::DropActions MenuTreeModel::supportedDropActions() const {
    return Qt::MoveAction;
}

void MenuTreeModel::pictureChanged(NodeId node) {
    if (node == kNoNode)
        return;
    const QModelIndex at = indexOf(node);
    Q_EMIT dataChanged(at, at, {Qt::DecorationRole});
}

void MenuTreeModel::treeAboutToBeReset() {
    beginResetModel();
}

void MenuTreeModel::treeReset() {
    endResetModel();
}

void MenuTreeModel::nodeAboutToBeInserted(NodeId parent, std::size_t row) {
    const int r = static_cast<int>(row);
    // The tree reports one node at a time, so each insert is a single row. nodeInserted closes the
    // pair.
    beginInsertRows(indexOf(parent), r, r);
}

void MenuTreeModel::nodeInserted(NodeId node) {
    endInsertRows();
    // A child count of one means the parent has just gained its first child, so its picture turns
    // from page to folder.
    if (m_tree.childCount(m_tree.parent(node)) == 1)
        pictureChanged(m_tree.parent(node));
}

void MenuTreeModel::nodeAboutToBeRemoved(NodeId parent, std::size_t row) {
    const int r = static_cast<int>(row);
    beginRemoveRows(indexOf(parent), r, r);
}

void MenuTreeModel::nodeRemoved(NodeId formerParent) {
    endRemoveRows();
    // A former parent left without children turns back from folder to page.
    if (formerParent != kNoNode && !m_tree.hasChildren(formerParent))
        pictureChanged(formerParent);
}

void MenuTreeModel::nodeAboutToBeMoved(NodeId sourceParent, std::size_t sourceRow,
                                       NodeId destinationParent, std::size_t destinationRow) {
    const int r = static_cast<int>(sourceRow);
    // Qt reads destinationRow as a row of the destination list before the node leaves it.
    const bool accepted = beginMoveRows(indexOf(sourceParent), r, r, indexOf(destinationParent),
                                        static_cast<int>(destinationRow));
    Q_ASSERT(accepted); // the tree refuses every move that Qt would
    Q_UNUSED(accepted);
}

void MenuTreeModel::nodeMoved(NodeId node, NodeId formerParent) {
    endMoveRows();
    const NodeId parent = m_tree.parent(node);
    // A move within one list changes no one's children, so no picture changes.
    if (parent != formerParent) {
        if (m_tree.childCount(parent) == 1)
            pictureChanged(parent);
        if (formerParent != kNoNode && !m_tree.hasChildren(formerParent))
            pictureChanged(formerParent);
    }
}

void MenuTreeModel::textChanged(NodeId node) {
    const QModelIndex at = indexOf(node);
    // These are the three roles data fills from the node's text.
    Q_EMIT dataChanged(at, at, {Qt::DisplayRole, Qt::EditRole, Qt::AccessibleTextRole});
}

} // namespace tarvinex::ui
