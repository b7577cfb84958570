#include "ui/tree/menu_tree_view.h"

#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMouseEvent>

namespace tarvinex::ui {

MenuTreeView::MenuTreeView(QWidget* parent) : QTreeView(parent) {
    m_changeTimer.setSingleShot(true);
    m_changeTimer.setInterval(kChangeDelayMs);
    connect(&m_changeTimer, &QTimer::timeout, this, &MenuTreeView::selectionChangeReported);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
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

void MenuTreeView::dragMoveEvent(QDragMoveEvent* event) {
    // Every place in the tree accepts the drop; the drop decides what happens.
    QTreeView::dragMoveEvent(event);
    if (event->source() == this) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
    }
}

void MenuTreeView::dropEvent(QDropEvent* event) {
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
