#pragma once

#include "model/menu_tree.h"
#include "ui/controls/tree_view/visible_rows.h"

#include <QAbstractItemView>
#include <QElapsedTimer>
#include <QPersistentModelIndex>
#include <QTimer>
#include <functional>
#include <vector>

class QAccessibleEvent;
class QMimeData;

namespace tarvinex::ui {

class MenuTreeModel;

// The tree view of page 3, over a MenuTreeModel.
//
// It draws and lays out only the rows on screen. The rows that show (top-level nodes, and the
// children of every expanded node that shows) are kept as a VisibleRows list of node ids, which
// an insertion, removal or move of a node changes by the node's own rows alone; expanding or
// folding a node changes it by that node's rows. So an edit of a tree with a million nodes costs
// the view about as much as one of a hundred. Rows have one height; the view scrolls by rows.
// Keys, mouse, in-place editing, hot tracking and the accessible tree behave as in a standard
// tree view: Left and Right fold, unfold and step between parent and child, a click on the arrow
// or a double click unfolds, typing finds a node by the start of its text. The accessible tree is
// in menu_tree_accessible.h; the view reports the current row, the selection and folding to it.
//
// It reports a change of the selection 50 ms after it happens, through the event loop, so that the
// handler that changed the selection has finished first; reports can be switched off while a drop
// rearranges the tree. A node dragged with the mouse is dropped through dropRequested: the view
// itself never rearranges the model. While a node is dragged, a line shows where it will go:
// above the node under the mouse (a dropped node goes directly before it), below the last node of
// a list (it goes after it), or below the last row (the end of the top level); where a drop does
// nothing (on the node itself, inside it) no line shows. A drag names its node in its data (the
// model's), so a drag from elsewhere, another window's tree included, is refused.
class MenuTreeView : public QAbstractItemView {
    Q_OBJECT

public:
    static constexpr int kChangeDelayMs = 50;

    explicit MenuTreeView(QWidget* parent = nullptr);
    ~MenuTreeView() override;

    // Takes a MenuTreeModel only.
    void setModel(QAbstractItemModel* model) override;

    int indentation() const { return m_indentation; }
    void setIndentation(int pixels);

    bool isExpanded(const QModelIndex& index) const;
    void setExpanded(const QModelIndex& index, bool expanded);

    // The rows that show, top to bottom.
    int visibleRowCount() const { return static_cast<int>(m_rows.size()); }
    QModelIndex indexAtRow(int row) const;
    // The row of an index that shows, or -1.
    int rowOfIndex(const QModelIndex& index) const;
    // Whether a node shows; cheaper than finding its row.
    bool showsNode(NodeId node) const { return m_rows.contains(node); }
    int rowHeight() const { return m_rowHeight; }

    void setChangeReports(bool on) { m_reports = on; }
    // Decides whether a drag over the tree may drop here (by default: when it carries a node of
    // the view's model, see MenuTreeModel::draggedNode).
    using DragOverHandler = std::function<bool(const QMimeData* data)>;
    void setDragOverHandler(DragOverHandler handler) { m_dragOver = std::move(handler); }
    // The node a drag carries, when it is one of this view's and the drag may drop.
    QModelIndex draggedIndex(const QMimeData* data) const;

    // Where a drop of `dragged` at a point of the viewport puts it: directly before the node
    // under the point; after the last node of a list, on the lower half of that node's row while
    // no children of it show; at the end of the top level, on the empty space below the rows.
    struct DropPlace {
        enum class Kind { Nowhere, Before, After };
        Kind kind = Kind::Nowhere;
        QModelIndex node; // Before: the node it goes before; After: the node it follows
    };
    DropPlace dropPlaceAt(const QModelIndex& dragged, const QPoint& at) const;
    // Where the drop line is drawn now, in viewport coordinates; empty while none shows.
    QRect dropMarker() const { return m_dropMarker; }
    // Shows the drop line for dragging `dragged` over a point of the viewport.
    void markDrop(const QModelIndex& dragged, const QPoint& at);
    void clearDropMarker();

    QRect visualRect(const QModelIndex& index) const override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    QModelIndex indexAt(const QPoint& point) const override;
    void keyboardSearch(const QString& search) override;
    void reset() override;

public Q_SLOTS:
    void expand(const QModelIndex& index);
    void collapse(const QModelIndex& index);
    void expandAll();
    void collapseAll();

Q_SIGNALS:
    // The selection changed kChangeDelayMs earlier.
    void selectionChangeReported();
    // A click anywhere in the tree (on a node or not).
    void clickedInTree();
    // The node being dragged was dropped at a point of the viewport.
    void dropRequested(const QModelIndex& dragged, const QPoint& at);
    void expanded(const QModelIndex& index);
    void collapsed(const QModelIndex& index);
    // The rows that show changed: nodes came, went or moved, a node was folded or unfolded, or
    // the model was reset.
    void visibleRowsChanged();

protected:
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    int horizontalOffset() const override;
    int verticalOffset() const override;
    bool isIndexHidden(const QModelIndex& index) const override;
    void setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) override;
    QRegion visualRegionForSelection(const QItemSelection& selection) const override;
    void rowsInserted(const QModelIndex& parent, int start, int end) override;
    void rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end) override;
    void updateGeometries() override;
    void scrollContentsBy(int dx, int dy) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void selectionChanged(const QItemSelection& selected,
                          const QItemSelection& deselected) override;

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void rowsAboutToBeMoved(const QModelIndex& sourceParent, int start, int end);
    void rowsMoved(const QModelIndex& parent, int start, int end, const QModelIndex& destination,
                   int row);

    NodeId nodeOf(const QModelIndex& index) const;
    QModelIndex indexOfNode(NodeId node) const;
    const MenuTree& tree() const;
    bool nodeExpanded(NodeId node) const { return node < m_expanded.size() && m_expanded[node]; }
    void setNodeExpanded(NodeId node, bool on);
    // Whether the children of a node (kNoNode: the top level) show.
    bool childrenShow(NodeId node) const;
    // Appends the rows that root brings along when it shows (kNoNode: the whole tree): root and,
    // below it, the children of every expanded node among them.
    void collectRows(NodeId root, std::vector<NodeId>& rows) const;
    // The number of rows that node and what shows below it take.
    std::size_t rowSpan(NodeId node, std::size_t row) const;
    void showNode(NodeId node);
    void hideNode(NodeId node);
    void rebuildRows();
    void forgetExpanded(NodeId node);
    void relayout();
    // relayout() after the rows that show changed, and visibleRowsChanged.
    void rowsChanged();
    // After a fold: a current node that no longer shows hands the current row, and the selection
    // when it was selected, to its nearest ancestor that shows.
    void keepCurrentShown();
    // Sends an accessibility event about the row of index, when it shows and a reader listens.
    void sendAccessibleEvent(QAccessibleEvent& event, const QModelIndex& index);
    void reportFolding(const QModelIndex& index);

    int firstRow() const;
    int rowsPerPage() const;
    int rowTop(int row) const;
    int indentFor(NodeId node) const;
    bool onArrow(NodeId node, const QPoint& at) const;
    QStyleOptionViewItem rowOption(const QModelIndex& index) const;
    void drawBranches(QPainter& painter, const QRect& rowRect, NodeId node) const;
    void updateRowHeight();
    void updateNodeRow(NodeId node);
    void setHoverNode(NodeId node);

    MenuTreeModel* m_model = nullptr;
    VisibleRows m_rows;
    std::vector<bool> m_expanded; // by node id
    int m_indentation = 20;
    int m_rowHeight = 20;
    NodeId m_hover = kNoNode;
    QTimer m_changeTimer;
    DragOverHandler m_dragOver;
    QRect m_dropMarker;
    bool m_reports = true;
    std::vector<NodeId> m_moving; // between the model's two move notifications
    QElapsedTimer m_searchTyped;
    QString m_searchText;
};

} // namespace tarvinex::ui
