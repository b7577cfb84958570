#include "ui/tree/menu_tree_view.h"

#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMouseEvent>
#include <QPainter>

namespace tarvinex::ui {

MenuTreeView::MenuTreeView(QWidget* parent) : QTreeView(parent) {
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
    setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
}

void MenuTreeView::selectionChanged(const QItemSelection& selected,
                                    const QItemSelection& deselected) {
    QTreeView::selectionChanged(selected, deselected);
    if (m_reports)
        m_changeTimer.start();
}

void MenuTreeView::mouseReleaseEvent(QMouseEvent* event) {
    QTreeView::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton)
        Q_EMIT clickedInTree();
}

void MenuTreeView::startDrag(Qt::DropActions supportedActions) {
    // The node under the mouse is the one that moves, and it is selected.
    m_dragged = currentIndex();
    QTreeView::startDrag(supportedActions);
    m_dragged = QPersistentModelIndex();
}

void MenuTreeView::dragEnterEvent(QDragEnterEvent* event) {
    if (event->source() == this)
        event->acceptProposedAction();
    else
        event->ignore();
}

QModelIndex MenuTreeView::dropTargetAt(const QModelIndex& dragged, const QPoint& at) const {
    const QModelIndex target = indexAt(at);
    if (!target.isValid() || !dragged.isValid())
        return {};
    for (QModelIndex p = target; p.isValid(); p = p.parent()) {
        if (p == dragged)
            return {}; // the node itself or a node inside it
    }
    return target;
}

void MenuTreeView::markDrop(const QModelIndex& dragged, const QPoint& at) {
    QRect marker;
    if (const QModelIndex target = dropTargetAt(dragged, at); target.isValid()) {
        const QRect item = visualRect(target);
        marker = QRect(item.left(), item.top() - 1, viewport()->width() - item.left(), 3);
    }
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
    // Every place in the tree accepts the drop; the drop decides what happens.
    QTreeView::dragMoveEvent(event);
    if (event->source() == this) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
        markDrop(m_dragged, event->position().toPoint());
    }
}

void MenuTreeView::dragLeaveEvent(QDragLeaveEvent* event) {
    QTreeView::dragLeaveEvent(event);
    clearDropMarker();
}

void MenuTreeView::paintEvent(QPaintEvent* event) {
    QTreeView::paintEvent(event);
    if (m_dropMarker.isEmpty())
        return;
    QPainter painter(viewport());
    const QColor colour = palette().color(QPalette::Active, QPalette::Text);
    painter.fillRect(m_dropMarker.adjusted(0, 1, 0, -1), colour);
    // A small tick at the start, so the line reads as "before this item".
    painter.fillRect(QRect(m_dropMarker.left(), m_dropMarker.top() - 2, 2, 7), colour);
}

void MenuTreeView::dropEvent(QDropEvent* event) {
    clearDropMarker();
    if (event->source() != this || !m_dragged.isValid()) {
        event->ignore();
        return;
    }
    const QModelIndex dragged = m_dragged;
    // Accepted as a copy, so that the view does not remove the dragged rows itself.
    event->setDropAction(Qt::CopyAction);
    event->accept();
    stopAutoScroll();
    setState(NoState);
    viewport()->update();
    Q_EMIT dropRequested(dragged, event->position().toPoint());
}

} // namespace tarvinex::ui
