/*
 * A hand-made item view that shows the model's nodes as a flat, scrolling list of rows, in place
 * of Qt's tree view. m_expanded holds one fold flag per NodeId, and m_rows holds, top to bottom,
 * the ids of the nodes that show. Row i is painted at (i minus the scroll value) times the row
 * height, and the scroll bar counts rows. Model notifications patch m_rows through showNode and
 * hideNode; moves go through the two hand-connected slots, which park the moved nodes in m_moving
 * in between. Every change of rows ends in rowsChanged. A drop only emits dropRequested.
 */
#include "ui/controls/tree_view/menu_tree_view.h"

#include "ui/controls/tree_view/menu_tree_accessible.h"
#include "ui/controls/tree_view/menu_tree_model.h"

#include <QAccessible>
#include <QApplication>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

namespace tarvinex::ui {

MenuTreeView::MenuTreeView(QWidget* parent) : QAbstractItemView(parent) {
    installMenuTreeAccessibility();
    // The timer restarts on every selection change, so selectionChangeReported fires once,
    // kChangeDelayMs after the last change of a burst.
    m_changeTimer.setSingleShot(true);
    m_changeTimer.setInterval(kChangeDelayMs);
    connect(&m_changeTimer, &QTimer::timeout, this, &MenuTreeView::selectionChangeReported);
    setDragEnabled(true);
    setAcceptDrops(true);
    // The view's own indicator would also offer "below" and "onto" a node, which a drop never
    // does: the view draws its own line.
    setDropIndicatorShown(false);
    setDragDropMode(QAbstractItemView::InternalMove);
    setDefaultDropAction(Qt::MoveAction);
    // Double click is left out of the edit triggers because a double click folds and unfolds a
    // node.
    setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    // Rows are always as wide as the viewport, so there is never anything to scroll sideways.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    updateRowHeight();
}

MenuTreeView::~MenuTreeView() = default;

void MenuTreeView::setModel(QAbstractItemModel* model) {
    if (m_model)
        disconnect(m_model, nullptr, this, nullptr);
    // A model of any other type becomes no model; debug builds assert.
    m_model = qobject_cast<MenuTreeModel*>(model);
    Q_ASSERT(m_model || !model);
    QAbstractItemView::setModel(m_model);
    if (m_model) {
        // QAbstractItemView has no overridable handler for moves, so the two move signals are
        // connected here and disconnected when the model changes.
        connect(m_model, &QAbstractItemModel::rowsAboutToBeMoved, this,
                &MenuTreeView::rowsAboutToBeMoved);
        connect(m_model, &QAbstractItemModel::rowsMoved, this, &MenuTreeView::rowsMoved);
    }
    // Fold flags are kept by NodeId, which means nothing in another model, so a new model starts
    // fully folded.
    m_expanded.clear();
    rebuildRows();
}

// ---- Nodes and rows --------------------------------------------------------------------------

const MenuTree& MenuTreeView::tree() const {
    // Needs a model; the callers in this file reach it only with one set.
    return m_model->tree();
}

NodeId MenuTreeView::nodeOf(const QModelIndex& index) const {
    // An index of any other model gives kNoNode rather than being read as a node id.
    return m_model && index.model() == m_model ? m_model->nodeOf(index) : kNoNode;
}

QModelIndex MenuTreeView::indexOfNode(NodeId node) const {
    return m_model ? m_model->indexOf(node) : QModelIndex();
}

void MenuTreeView::setNodeExpanded(NodeId node, bool on) {
    if (node >= m_expanded.size()) {
        if (!on)
            return;
        // The flags grow only to unfold, doubling or reaching the id, whichever is more. For
        // example, 8 flags and node 20 give 21; 8 flags and node 10 give 16.
        m_expanded.resize(std::max<std::size_t>(std::size_t{node} + 1, m_expanded.size() * 2));
    }
    m_expanded[node] = on;
}

bool MenuTreeView::childrenShow(NodeId node) const {
    // kNoNode stands for the top level, whose children always show; any other node's children show
    // only while it is unfolded and shows itself.
    return node == kNoNode || (nodeExpanded(node) && m_rows.contains(node));
}

// Appends root and every node under it that shows, in pre-order, going down only into unfolded
// nodes with children. kNoNode walks the whole tree from the first top-level node.
void MenuTreeView::collectRows(NodeId root, std::vector<NodeId>& rows) const {
    const MenuTree& t = tree();
    NodeId id = root == kNoNode ? t.firstTopLevel() : root;
    while (id != kNoNode) {
        rows.push_back(id);
        if (nodeExpanded(id) && t.hasChildren(id)) {
            id = t.firstChild(id);
            continue;
        }
        // On to the next sibling of the node or of its nearest ancestor that has one, within root.
        while (id != root && t.nextSibling(id) == kNoNode)
            id = t.parent(id);
        id = id == root ? kNoNode : t.nextSibling(id);
    }
}

// Counts the rows taken by node and the descendants that show, given node's row. For example, node
// at row 3 with the following node at row 7 gives 4.
std::size_t MenuTreeView::rowSpan(NodeId node, std::size_t row) const {
    // Up to the first node after node's subtree: it shows whenever node does.
    const MenuTree& t = tree();
    NodeId after = node;
    while (after != kNoNode && t.nextSibling(after) == kNoNode)
        after = t.parent(after);
    // Nothing follows the subtree, so it runs to the last row.
    if (after == kNoNode)
        return m_rows.size() - row;
    return m_rows.rowOf(t.nextSibling(after)) - row;
}

void MenuTreeView::showNode(NodeId node) {
    const MenuTree& t = tree();
    // Nothing is added if the node already shows, or if its parent is folded or hidden.
    if (m_rows.contains(node) || !childrenShow(t.parent(node)))
        return;
    NodeId after = node;
    while (after != kNoNode && t.nextSibling(after) == kNoNode)
        after = t.parent(after);
    // The new rows go in before the node that follows the subtree in pre-order, found as in
    // rowSpan, or at the end.
    const std::size_t row = after == kNoNode ? m_rows.size() : m_rows.rowOf(t.nextSibling(after));
    std::vector<NodeId> rows;
    collectRows(node, rows);
    m_rows.insert(row, rows);
}

void MenuTreeView::hideNode(NodeId node) {
    if (!m_rows.contains(node))
        return;
    const std::size_t row = m_rows.rowOf(node);
    // The node and all of its shown rows go out as one range.
    m_rows.remove(row, rowSpan(node, row));
}

void MenuTreeView::forgetExpanded(NodeId node) {
    // Removed nodes' ids are reused by later nodes, which start folded.
    if (m_expanded.empty())
        return;
    // Called before the model removes the node, while the subtree can still be walked.
    tree().forEachInSubtree(node, [this](NodeId id, int) {
        if (id < m_expanded.size())
            m_expanded[id] = false;
    });
}

void MenuTreeView::rebuildRows() {
    if (!m_model || tree().empty()) {
        m_rows.clear();
        m_hover = kNoNode;
        rowsChanged();
        return;
    }
    std::vector<NodeId> rows;
    collectRows(kNoNode, rows);
    m_rows.assign(rows);
    // The hovered node is dropped if it no longer shows, so painting and updateNodeRow never look
    // for it.
    if (m_hover != kNoNode && !m_rows.contains(m_hover))
        m_hover = kNoNode;
    rowsChanged();
}

void MenuTreeView::relayout() {
    updateGeometries();
    viewport()->update();
}

// Every change of the row list should end here, so that the scroll range, the painting and the
// visibleRowsChanged listeners agree with m_rows.
void MenuTreeView::rowsChanged() {
    relayout();
    Q_EMIT visibleRowsChanged();
}

void MenuTreeView::sendAccessibleEvent(QAccessibleEvent& event, const QModelIndex& index) {
    // Nothing is built while no reader listens. Nodes without a row are not reported, since the
    // accessible tree's child i is row i.
    if (!QAccessible::isActive())
        return;
    const int row = rowOfIndex(index);
    if (row < 0)
        return;
    event.setChild(row);
    QAccessible::updateAccessibility(&event);
}

void MenuTreeView::reportFolding(const QModelIndex& index) {
    QAccessible::State folding;
    // A state-change event names the flags that changed, not their new values, so both folding
    // flags are set.
    folding.expanded = true;
    folding.collapsed = true;
    QAccessibleStateChangeEvent event(this, folding);
    sendAccessibleEvent(event, index);
}

QModelIndex MenuTreeView::indexAtRow(int row) const {
    if (row < 0 || row >= visibleRowCount())
        return {};
    // Rows outside 0 to the last row give an invalid index.
    return indexOfNode(m_rows.at(static_cast<std::size_t>(row)));
}

int MenuTreeView::rowOfIndex(const QModelIndex& index) const {
    const NodeId node = nodeOf(index);
    if (node == kNoNode)
        return -1;
    const std::size_t row = m_rows.rowOf(node);
    return row == VisibleRows::npos ? -1 : static_cast<int>(row);
}

// ---- Folding ---------------------------------------------------------------------------------

bool MenuTreeView::isExpanded(const QModelIndex& index) const {
    return nodeExpanded(nodeOf(index));
}

void MenuTreeView::setExpanded(const QModelIndex& index, bool expanded) {
    if (expanded)
        expand(index);
    else
        collapse(index);
}

void MenuTreeView::expand(const QModelIndex& index) {
    const NodeId node = nodeOf(index);
    if (node == kNoNode || nodeExpanded(node))
        return;
    // Taking the node out and putting it back collects its subtree again, which also brings back
    // descendants that were left unfolded.
    if (m_rows.contains(node)) {
        // Its rows go in after it: drop it and show it again, unfolded.
        hideNode(node);
        setNodeExpanded(node, true);
        showNode(node);
    } else {
        // A node that does not show only records the flag; its children appear once it shows.
        setNodeExpanded(node, true);
    }
    rowsChanged();
    reportFolding(index);
    Q_EMIT expanded(index);
}

void MenuTreeView::collapse(const QModelIndex& index) {
    const NodeId node = nodeOf(index);
    if (node == kNoNode || !nodeExpanded(node))
        return;
    if (m_rows.contains(node)) {
        const std::size_t row = m_rows.rowOf(node);
        // The node keeps its own row; the rest of its span goes. For example, node at row 4 with
        // span 6 removes rows 5 to 9. Descendants keep their flags, so unfolding again restores
        // them.
        m_rows.remove(row + 1, rowSpan(node, row) - 1);
    }
    setNodeExpanded(node, false);
    if (m_hover != kNoNode && !m_rows.contains(m_hover))
        m_hover = kNoNode;
    rowsChanged();
    reportFolding(index);
    // A current node just folded away hands its place to the nearest ancestor that shows.
    keepCurrentShown();
    Q_EMIT collapsed(index);
}

void MenuTreeView::expandAll() {
    if (!m_model)
        return;
    // Every node shows: the rows are the whole tree in pre-order.
    const MenuTree& t = tree();
    std::vector<NodeId> rows;
    rows.reserve(t.size());
    // With every node shown, the rows are simply the pre-order walk, and each node with children
    // is marked unfolded on the way.
    t.forEachPreorder([this, &t, &rows](NodeId id, int) {
        rows.push_back(id);
        if (t.hasChildren(id))
            setNodeExpanded(id, true);
    });
    m_rows.assign(rows);
    relayout();
}

void MenuTreeView::collapseAll() {
    m_expanded.clear();
    rebuildRows();
    keepCurrentShown();
}

void MenuTreeView::keepCurrentShown() {
    QItemSelectionModel* selection = selectionModel();
    const QModelIndex current = currentIndex();
    // Nothing happens when there is no selection model, no current index, or the current node
    // already shows.
    if (!selection || !current.isValid() || rowOfIndex(current) >= 0)
        return;
    QModelIndex shown = current.parent();
    while (shown.isValid() && rowOfIndex(shown) < 0)
        shown = shown.parent();
    if (!shown.isValid())
        return;
    const bool selected = selection->isSelected(current);
    // The selection follows only if the hidden node was selected; otherwise just the current index
    // moves.
    selection->setCurrentIndex(shown, selected ? QItemSelectionModel::ClearAndSelect
                                               : QItemSelectionModel::NoUpdate);
}

// ---- Model changes ---------------------------------------------------------------------------

void MenuTreeView::reset() {
    QAbstractItemView::reset();
    // After a reset, node ids may name other nodes, so all folding is forgotten.
    m_expanded.clear();
    m_hover = kNoNode;
    rebuildRows();
}

void MenuTreeView::rowsInserted(const QModelIndex& parent, int start, int end) {
    for (int row = start; row <= end; ++row)
        showNode(nodeOf(m_model->index(row, 0, parent)));
    QAbstractItemView::rowsInserted(parent, start, end);
    rowsChanged();
}

void MenuTreeView::rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end) {
    // The view picks the node in the removed one's place as the current one first.
    QAbstractItemView::rowsAboutToBeRemoved(parent, start, end);
    // The rows are measured and the fold flags cleared while the tree still holds the nodes,
    // before the model removes them.
    for (int row = start; row <= end; ++row) {
        const NodeId node = nodeOf(m_model->index(row, 0, parent));
        hideNode(node);
        forgetExpanded(node);
    }
    m_hover = kNoNode;
    rowsChanged();
}

void MenuTreeView::rowsAboutToBeMoved(const QModelIndex& sourceParent, int start, int end) {
    m_moving.clear();
    for (int row = start; row <= end; ++row) {
        const NodeId node = nodeOf(m_model->index(row, 0, sourceParent));
        // Spans are measured in the old layout, before the move; rowsMoved puts the parked nodes
        // back where the tree then has them.
        hideNode(node);
        m_moving.push_back(node);
    }
}

void MenuTreeView::rowsMoved(const QModelIndex&, int, int, const QModelIndex&, int) {
    for (NodeId node : m_moving)
        showNode(node);
    m_moving.clear();
    rowsChanged();
}

// ---- Geometry --------------------------------------------------------------------------------

void MenuTreeView::setIndentation(int pixels) {
    m_indentation = pixels;
    // Indentation changes x positions only, not rows, so a repaint is enough.
    viewport()->update();
}

void MenuTreeView::updateRowHeight() {
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.features |= QStyleOptionViewItem::HasDisplay | QStyleOptionViewItem::HasDecoration;
    // A sample with a tall letter and a descending one, plus a picture, sizes the row for any
    // caption.
    option.text = QStringLiteral("Xg");
    const QSize size = style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), this);
    // At least 1, so the divisions by the row height in rowsPerPage, indexAt and setSelection
    // never divide by zero.
    m_rowHeight = std::max({size.height(), fontMetrics().height(), 1});
}

int MenuTreeView::firstRow() const {
    return verticalScrollBar()->value();
}

int MenuTreeView::rowsPerPage() const {
    // At least one row, so paging always moves.
    return std::max(1, viewport()->height() / m_rowHeight);
}

int MenuTreeView::rowTop(int row) const {
    // For example, row 12 with first row 10 and height 20 gives 40. Rows above the first give
    // negative tops.
    return (row - firstRow()) * m_rowHeight;
}

int MenuTreeView::indentFor(NodeId node) const {
    // The first column of indentation holds the top level's fold arrows.
    return (tree().level(node) + 1) * m_indentation;
}

void MenuTreeView::updateGeometries() {
    const int perPage = rowsPerPage();
    QScrollBar* bar = verticalScrollBar();
    // The range stops where the last page is full. For example, 100 rows at 20 per page give 0 to
    // 80.
    bar->setRange(0, std::max(0, visibleRowCount() - perPage));
    bar->setPageStep(perPage);
    bar->setSingleStep(1);
    horizontalScrollBar()->setRange(0, 0);
    QAbstractItemView::updateGeometries();
}

void MenuTreeView::scrollContentsBy(int /*dx*/, int /*dy*/) {
    // Rows are painted from firstRow, so a scroll repaints everything and moves open editors with
    // their rows.
    updateEditorGeometries();
    viewport()->update();
}

int MenuTreeView::horizontalOffset() const {
    return 0;
}

int MenuTreeView::verticalOffset() const {
    // Qt asks for the offset in pixels; the scroll bar holds rows.
    return firstRow() * m_rowHeight;
}

bool MenuTreeView::isIndexHidden(const QModelIndex& /*index*/) const {
    return false;
}

QRect MenuTreeView::visualRect(const QModelIndex& index) const {
    const int row = rowOfIndex(index);
    // A node that does not show has no rectangle.
    if (row < 0)
        return {};
    const int x = indentFor(nodeOf(index));
    // The item starts after its indentation, so the branch columns to its left are not part of it.
    return {x, rowTop(row), std::max(0, viewport()->width() - x), m_rowHeight};
}

QModelIndex MenuTreeView::indexAt(const QPoint& point) const {
    if (point.y() < 0 || point.x() < 0 || point.x() >= viewport()->width())
        return {};
    // Below the last row, indexAtRow gives no index.
    return indexAtRow(firstRow() + point.y() / m_rowHeight);
}

void MenuTreeView::scrollTo(const QModelIndex& index, ScrollHint hint) {
    const int row = rowOfIndex(index);
    if (row < 0)
        return;
    // The range must match the current rows before the value is set, since the scroll bar clamps
    // it. So PositionAtBottom near the top ends at 0.
    updateGeometries();
    const int perPage = rowsPerPage();
    const int top = firstRow();
    int to = top;
    switch (hint) {
    case EnsureVisible:
        if (row < top)
            to = row;
        else if (row >= top + perPage)
            to = row - perPage + 1;
        break;
    case PositionAtTop:
        to = row;
        break;
    case PositionAtBottom:
        to = row - perPage + 1;
        break;
    case PositionAtCenter:
        to = row - perPage / 2;
        break;
    }
    verticalScrollBar()->setValue(to);
}

QModelIndex MenuTreeView::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers) {
    QModelIndex current = currentIndex();
    // A current node inside a folded one moves from the node that shows in its place.
    while (current.isValid() && rowOfIndex(current) < 0)
        current = current.parent();
    if (!current.isValid())
        return indexAtRow(0);
    const int row = rowOfIndex(current);
    const int last = visibleRowCount() - 1;
    const NodeId node = nodeOf(current);
    switch (cursorAction) {
    case MoveUp:
    case MovePrevious:
        return indexAtRow(std::max(0, row - 1));
    case MoveDown:
    case MoveNext:
        return indexAtRow(std::min(last, row + 1));
    case MovePageUp:
        return indexAtRow(std::max(0, row - rowsPerPage()));
    case MovePageDown:
        return indexAtRow(std::min(last, row + rowsPerPage()));
    case MoveHome:
        return indexAtRow(0);
    case MoveEnd:
        return indexAtRow(last);
    case MoveLeft:
        if (tree().hasChildren(node) && nodeExpanded(node)) {
            collapse(current);
            // Returning the same node keeps the cursor on it once it is folded.
            return current;
        }
        // A folded node or a page goes to its parent; a top-level one stays.
        return current.parent().isValid() ? current.parent() : current;
    case MoveRight:
        if (!tree().hasChildren(node))
            return current;
        if (!nodeExpanded(node)) {
            expand(current);
            return current;
        }
        // The first press unfolds; the next goes to the first child.
        return indexOfNode(tree().firstChild(node));
    }
    return current;
}

void MenuTreeView::setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) {
    if (!selectionModel())
        return;
    const QRect r = rect.normalized();
    // The pixel rectangle becomes a span of rows. For example, y from 15 to 65 at height 20 with
    // first row 10 gives rows 10 to 13.
    const int top = std::max(0, firstRow() + r.top() / m_rowHeight);
    const int bottom = std::min(visibleRowCount() - 1, firstRow() + r.bottom() / m_rowHeight);
    QItemSelection selection;
    for (int row = top; row <= bottom; ++row) {
        const QModelIndex index = indexAtRow(row);
        selection.select(index, index);
    }
    selectionModel()->select(selection, command);
}

QRegion MenuTreeView::visualRegionForSelection(const QItemSelection& selection) const {
    QRegion region;
    for (const QItemSelectionRange& range : selection) {
        // Qt's ranges count rows of one parent's list in the model, not shown rows, so each is
        // mapped through visualRect, and rows that do not show are skipped.
        if (range.height() > rowsPerPage() + 2)
            return viewport()->rect(); // more than a screenful: all of it
        for (int row = range.top(); row <= range.bottom(); ++row) {
            const QRect item = visualRect(m_model->index(row, 0, range.parent()));
            if (item.isValid())
                region += QRect(0, item.top(), viewport()->width(), item.height());
        }
    }
    return region;
}

// ---- Painting --------------------------------------------------------------------------------

QStyleOptionViewItem MenuTreeView::rowOption(const QModelIndex& index) const {
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.rect = visualRect(index);
    option.showDecorationSelected =
        style()->styleHint(QStyle::SH_ItemView_ShowDecorationSelected, nullptr, this) != 0;
    option.viewItemPosition = QStyleOptionViewItem::OnlyOne;
    if (selectionModel() && selectionModel()->isSelected(index))
        option.state |= QStyle::State_Selected;
    if (index == currentIndex() && hasFocus())
        option.state |= QStyle::State_HasFocus;
    // The hovered node is taken from m_hover, which viewportEvent keeps, rather than from the
    // style's own tracking.
    if (nodeOf(index) == m_hover)
        option.state |= QStyle::State_MouseOver;
    else
        option.state &= ~QStyle::State_MouseOver;
    if (!isEnabled())
        option.state &= ~QStyle::State_Enabled;
    return option;
}

void MenuTreeView::drawBranches(QPainter& painter, const QRect& rowRect, NodeId node) const {
    const MenuTree& t = tree();
    QStyleOption option;
    option.initFrom(this);
    // Hover is dropped from the base state so that only the node's own column shows it, not its
    // ancestors' lines.
    const QStyle::State base = option.state & ~QStyle::State_MouseOver;
    int level = t.level(node);
    // The node's own column sits at level times the indentation; it draws the fold arrow if the
    // node has children, and the line on down if a sibling follows.
    option.rect = QRect(level * m_indentation, rowRect.top(), m_indentation, rowRect.height());
    option.state = base | QStyle::State_Item;
    if (t.nextSibling(node) != kNoNode)
        option.state |= QStyle::State_Sibling;
    if (t.hasChildren(node)) {
        option.state |= QStyle::State_Children;
        if (nodeExpanded(node))
            option.state |= QStyle::State_Open;
    }
    if (node == m_hover)
        option.state |= QStyle::State_MouseOver;
    style()->drawPrimitive(QStyle::PE_IndicatorBranch, &option, &painter, this);
    // The lines of the ancestors that have siblings below.
    for (NodeId p = t.parent(node); p != kNoNode; p = t.parent(p)) {
        --level;
        option.rect = QRect(level * m_indentation, rowRect.top(), m_indentation, rowRect.height());
        option.state = base;
        if (t.nextSibling(p) != kNoNode)
            option.state |= QStyle::State_Sibling;
        style()->drawPrimitive(QStyle::PE_IndicatorBranch, &option, &painter, this);
    }
}

void MenuTreeView::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(viewport());
    if (m_model) {
        const int first = firstRow();
        // One row past the page is painted, so that a partly shown row at the bottom is drawn.
        const int last = std::min(visibleRowCount() - 1, first + rowsPerPage() + 1);
        for (int row = first; row <= last; ++row) {
            const NodeId node = m_rows.at(static_cast<std::size_t>(row));
            const QModelIndex index = indexOfNode(node);
            const QRect rowRect(0, rowTop(row), viewport()->width(), m_rowHeight);
            QStyleOptionViewItem option = rowOption(index);
            QStyleOptionViewItem panel = option;
            panel.rect = rowRect;
            style()->drawPrimitive(QStyle::PE_PanelItemViewRow, &panel, &painter, this);
            drawBranches(painter, rowRect, node);
            itemDelegateForIndex(index)->paint(&painter, option, index);
        }
    }
    // The drop marker is painted last, so it lies on top of the rows.
    if (m_dropMarker.isEmpty())
        return;
    const QColor colour = palette().color(QPalette::Active, QPalette::Text);
    // The marker is 3 pixels tall, and its middle pixel row is filled.
    painter.fillRect(m_dropMarker.adjusted(0, 1, 0, -1), colour);
    // A small tick at the start, so the line reads as "before this item".
    painter.fillRect(QRect(m_dropMarker.left(), m_dropMarker.top() - 2, 2, 7), colour);
}

void MenuTreeView::updateNodeRow(NodeId node) {
    const std::size_t row = m_rows.rowOf(node);
    if (row != VisibleRows::npos)
        viewport()->update(
            QRect(0, rowTop(static_cast<int>(row)), viewport()->width(), m_rowHeight));
}

void MenuTreeView::setHoverNode(NodeId node) {
    if (node == m_hover)
        return;
    const NodeId before = m_hover;
    m_hover = node;
    // Only the old and the new hovered rows are repainted.
    if (before != kNoNode)
        updateNodeRow(before);
    if (node != kNoNode)
        updateNodeRow(node);
}

void MenuTreeView::changeEvent(QEvent* event) {
    QAbstractItemView::changeEvent(event);
    // Style and font decide the row height, and everything scrolls and paints by it.
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::FontChange) {
        updateRowHeight();
        relayout();
    }
}

// ---- Mouse and keys --------------------------------------------------------------------------

bool MenuTreeView::onArrow(NodeId node, const QPoint& at) const {
    if (node == kNoNode || !tree().hasChildren(node))
        return false;
    // The arrow column is the node's own branch column, one indentation wide at level times the
    // indentation, and only nodes with children have one.
    const int x = tree().level(node) * m_indentation;
    return at.x() >= x && at.x() < x + m_indentation;
}

void MenuTreeView::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    const QModelIndex index = indexAt(at);
    if (event->button() == Qt::LeftButton && onArrow(nodeOf(index), at)) {
        // The base class is not called, so a click on the arrow folds or unfolds without changing
        // the current node or the selection.
        setExpanded(index, !isExpanded(index));
        event->accept();
        return;
    }
    QAbstractItemView::mousePressEvent(event);
}

void MenuTreeView::mouseReleaseEvent(QMouseEvent* event) {
    // Emitted after the base class, so listeners see the selection as this click left it.
    QAbstractItemView::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton)
        Q_EMIT clickedInTree();
}

void MenuTreeView::mouseDoubleClickEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    const QModelIndex index = indexAt(at);
    if (onArrow(nodeOf(index), at)) {
        // The first click toggled it; the second one of a double click leaves it so.
        event->accept();
        return;
    }
    QAbstractItemView::mouseDoubleClickEvent(event);
    // A double click elsewhere on a node with children toggles it, unless the click started an
    // edit.
    if (event->button() == Qt::LeftButton && index.isValid() && state() != EditingState &&
        tree().hasChildren(nodeOf(index)))
        setExpanded(index, !isExpanded(index));
}

void MenuTreeView::keyPressEvent(QKeyEvent* event) {
    const QModelIndex current = currentIndex();
    // Shift may be needed to type the sign; with Ctrl, Alt or Meta a key is a shortcut.
    const bool plain =
        !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (current.isValid() && state() != EditingState && plain) {
        switch (event->key()) {
        case Qt::Key_Plus:
            expand(current);
            event->accept();
            return;
        case Qt::Key_Minus:
            collapse(current);
            event->accept();
            return;
        case Qt::Key_Asterisk: {
            // Unfolds the whole branch.
            const NodeId node = nodeOf(current);
            // The same take-out-and-put-back as in expand, so the branch's new rows land after the
            // node.
            const bool shown = m_rows.contains(node);
            if (shown)
                hideNode(node);
            tree().forEachInSubtree(node, [this](NodeId id, int) {
                if (tree().hasChildren(id))
                    setNodeExpanded(id, true);
            });
            if (shown)
                showNode(node);
            rowsChanged();
            if (tree().hasChildren(node))
                reportFolding(current);
            event->accept();
            return;
        }
        default:
            break;
        }
    }
    QAbstractItemView::keyPressEvent(event);
}

void MenuTreeView::keyboardSearch(const QString& search) {
    // Letters typed within the keyboard input interval add up to one search; the same letter
    // typed again steps to the next node starting with it.
    const bool continues =
        m_searchTyped.isValid() && m_searchTyped.elapsed() <= QApplication::keyboardInputInterval();
    m_searchTyped.start();
    m_searchText = continues ? m_searchText + search : search;
    const bool sameKey =
        m_searchText.size() > 1 && m_searchText.count(m_searchText.back()) == m_searchText.size();
    const QString wanted = sameKey ? QString(m_searchText.back()) : m_searchText;
    const int count = visibleRowCount();
    if (wanted.isEmpty() || count == 0)
        return;
    // A new search, or the same letter again, starts below the current row.
    const int currentRow = rowOfIndex(currentIndex());
    // A continued search of new letters starts at the current row, so a current node that still
    // matches stays. A new search or a repeated letter starts one row below.
    int start = std::max(0, currentRow);
    if (currentRow >= 0 && (!continues || sameKey))
        ++start;
    const auto prefixBytes = static_cast<std::size_t>(wanted.toUtf8().size()) * 4;
    for (int i = 0; i < count; ++i) {
        // The search wraps around past the last row, and only over rows that show.
        const int row = (start + i) % count;
        const std::string_view text = tree().text(m_rows.at(static_cast<std::size_t>(row)));
        // Enough of the text to hold as many characters in any case.
        const QString head = QString::fromUtf8(text.substr(0, prefixBytes));
        if (head.startsWith(wanted, Qt::CaseInsensitive)) {
            selectionModel()->setCurrentIndex(indexAtRow(row), QItemSelectionModel::ClearAndSelect);
            return;
        }
    }
}

bool MenuTreeView::viewportEvent(QEvent* event) {
    switch (event->type()) {
    case QEvent::HoverEnter:
    case QEvent::HoverMove:
        // The hovered node follows the mouse over the viewport; the base class still handles the
        // event.
        setHoverNode(nodeOf(indexAt(static_cast<QHoverEvent*>(event)->position().toPoint())));
        break;
    case QEvent::HoverLeave:
        setHoverNode(kNoNode);
        break;
    default:
        break;
    }
    return QAbstractItemView::viewportEvent(event);
}

void MenuTreeView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QAbstractItemView::currentChanged(current, previous);
    // A reader follows the keyboard through the rows by this.
    if (hasFocus()) {
        QAccessibleEvent event(this, QAccessible::Focus);
        sendAccessibleEvent(event, current);
    }
}

void MenuTreeView::selectionChanged(const QItemSelection& selected,
                                    const QItemSelection& deselected) {
    QAbstractItemView::selectionChanged(selected, deselected);
    // The first node of each change, as Qt's own views report it.
    if (!selected.isEmpty()) {
        QAccessibleEvent event(this, QAccessible::SelectionAdd);
        sendAccessibleEvent(event, selected.first().topLeft());
    }
    if (!deselected.isEmpty()) {
        QAccessibleEvent event(this, QAccessible::SelectionRemove);
        sendAccessibleEvent(event, deselected.first().topLeft());
    }
    // Each change restarts the single-shot timer, so only the last change of a burst reaches
    // selectionChangeReported.
    if (m_reports)
        m_changeTimer.start();
}

// ---- Dragging --------------------------------------------------------------------------------

QModelIndex MenuTreeView::draggedIndex(const QMimeData* data) const {
    if (!m_model)
        return {};
    // A drag check, when set, decides which data is acceptable instead of the model. The index
    // still comes from the model, so data from elsewhere that the check accepts gives no index.
    if (m_dragOver ? !m_dragOver(data) : m_model->draggedNode(data) == kNoNode)
        return {};
    return indexOfNode(m_model->draggedNode(data));
}

void MenuTreeView::dragEnterEvent(QDragEnterEvent* event) {
    if (draggedIndex(event->mimeData()).isValid())
        event->acceptProposedAction();
    else
        event->ignore();
}

MenuTreeView::DropPlace MenuTreeView::dropPlaceAt(const QModelIndex& dragged,
                                                  const QPoint& at) const {
    const NodeId node = nodeOf(dragged);
    // Nothing is offered for a point outside the viewport or a node that is not this model's.
    if (node == kNoNode || at.x() < 0 || at.x() >= viewport()->width() || at.y() < 0)
        return {};
    const MenuTree& t = tree();
    const QModelIndex target = indexAt(at);
    if (!target.isValid()) {
        // Below the last row: the end of the top level.
        const NodeId last = t.lastTopLevel();
        // Dropping the last top-level node after itself is no move.
        if (last == kNoNode || last == node)
            return {};
        return {DropPlace::Kind::After, indexOfNode(last)};
    }
    const NodeId targetNode = nodeOf(target);
    if (t.isInSubtree(targetNode, node))
        return {}; // the node itself or a node inside it
    // For example, a row height of 20 and a point 12 pixels into the row give 24, which is at
    // least 20: the lower half.
    const bool lowerHalf = (at.y() - visualRect(target).top()) * 2 >= m_rowHeight;
    const bool lastOfList = t.nextSibling(targetNode) == kNoNode;
    const bool childrenShow = t.hasChildren(targetNode) && nodeExpanded(targetNode);
    // "After" is offered only in the lower half of the last node of a list whose children do not
    // show; every other place is "before" the target.
    if (lowerHalf && lastOfList && !childrenShow)
        return {DropPlace::Kind::After, target};
    return {DropPlace::Kind::Before, target};
}

void MenuTreeView::markDrop(const QModelIndex& dragged, const QPoint& at) {
    QRect marker;
    const DropPlace place = dropPlaceAt(dragged, at);
    if (place.kind != DropPlace::Kind::Nowhere) {
        const QRect item = visualRect(place.node);
        // "Before" draws the line one pixel above the target, starting at its indentation.
        int y = item.top() - 1;
        int x = item.left();
        if (place.kind == DropPlace::Kind::After) {
            // Below the last row that shows under the node: the end of its list.
            const NodeId node = nodeOf(place.node);
            const std::size_t row = m_rows.rowOf(node);
            // For example, a node at row 5 with a span of 3 puts the line at the bottom of row 7.
            const int lastRow = static_cast<int>(row + rowSpan(node, row)) - 1;
            y = rowTop(lastRow) + m_rowHeight - 1;
        }
        marker = QRect(x, y, viewport()->width() - x, 3);
    }
    // The old and new marker areas are repainted only when the marker changes.
    if (marker == m_dropMarker)
        return;
    viewport()->update(m_dropMarker.adjusted(0, -1, 0, 1));
    m_dropMarker = marker;
    viewport()->update(m_dropMarker.adjusted(0, -1, 0, 1));
}

void MenuTreeView::clearDropMarker() {
    viewport()->update(m_dropMarker.adjusted(0, -1, 0, 1));
    m_dropMarker = {};
}

void MenuTreeView::dragMoveEvent(QDragMoveEvent* event) {
    // Every place in the tree accepts the drop of a node of its own; the drop decides.
    QAbstractItemView::dragMoveEvent(event);
    const QModelIndex dragged = draggedIndex(event->mimeData());
    if (!dragged.isValid()) {
        event->ignore();
        clearDropMarker();
        return;
    }
    event->setDropAction(Qt::MoveAction);
    event->accept();
    markDrop(dragged, event->position().toPoint());
}

void MenuTreeView::dragLeaveEvent(QDragLeaveEvent* event) {
    QAbstractItemView::dragLeaveEvent(event);
    clearDropMarker();
}

void MenuTreeView::dropEvent(QDropEvent* event) {
    clearDropMarker();
    const QModelIndex dragged = draggedIndex(event->mimeData());
    if (!dragged.isValid()) {
        event->ignore();
        return;
    }
    // Accepted as a copy, so that the view does not remove the dragged rows itself.
    event->setDropAction(Qt::CopyAction);
    event->accept();
    // The base class's dropEvent is not called, so its auto-scroll and drag state are ended here.
    stopAutoScroll();
    setState(NoState);
    viewport()->update();
    // The view moves nothing itself; its rows change only when the model reports a move.
    Q_EMIT dropRequested(dragged, event->position().toPoint());
}

} // namespace tarvinex::ui
