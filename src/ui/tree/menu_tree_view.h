#pragma once

#include <QPersistentModelIndex>
#include <QTimer>
#include <QTreeView>

namespace tarvinex::ui {

// The tree view of page 3. It reports a change of the selection 50 ms after it happens, through
// the event loop, so that the handler that changed the selection has finished first; reports can
// be switched off while a drop rearranges the tree. A node dragged with the mouse is dropped
// through dropRequested: the view itself never rearranges the model. While a node is dragged, a
// line above the node under the mouse shows where it will go (a dropped node goes directly before
// its target); where a drop does nothing (on the node itself, inside it, on empty space) no line
// shows.
class MenuTreeView : public QTreeView {
    Q_OBJECT

public:
    static constexpr int kChangeDelayMs = 50;

    explicit MenuTreeView(QWidget* parent = nullptr);

    void setChangeReports(bool on) { m_reports = on; }
    QModelIndex draggedIndex() const { return m_dragged; }

    // The target a drop of `dragged` at a point of the viewport would go before; invalid where a
    // drop does nothing.
    QModelIndex dropTargetAt(const QModelIndex& dragged, const QPoint& at) const;
    // Where the drop line is drawn now, in viewport coordinates; empty while none shows.
    QRect dropMarker() const { return m_dropMarker; }
    // Shows the drop line for dragging `dragged` over a point of the viewport.
    void markDrop(const QModelIndex& dragged, const QPoint& at);
    void clearDropMarker();

Q_SIGNALS:
    // The selection changed kChangeDelayMs earlier.
    void selectionChangeReported();
    // A click anywhere in the tree (on a node or not).
    void clickedInTree();
    // The node being dragged was dropped at a point of the viewport.
    void dropRequested(const QModelIndex& dragged, const QPoint& at);

protected:
    void selectionChanged(const QItemSelection& selected,
                          const QItemSelection& deselected) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QTimer m_changeTimer;
    QPersistentModelIndex m_dragged;
    QRect m_dropMarker;
    bool m_reports = true;
};

} // namespace tarvinex::ui
