#pragma once

#include <QPersistentModelIndex>
#include <QTimer>
#include <QTreeView>

namespace tarvinex::ui {

// The tree view of page 3. It reports a change of the selection 50 ms after it happens, through
// the event loop, so that the handler that changed the selection has finished first; reports can
// be switched off while a drop rearranges the tree. A node dragged with the mouse is dropped
// through dropRequested: the view itself never rearranges the model.
class MenuTreeView : public QTreeView {
    Q_OBJECT

public:
    static constexpr int kChangeDelayMs = 50;

    explicit MenuTreeView(QWidget* parent = nullptr);

    void setChangeReports(bool on) { m_reports = on; }
    QModelIndex draggedIndex() const { return m_dragged; }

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
    void dropEvent(QDropEvent* event) override;

private:
    QTimer m_changeTimer;
    QPersistentModelIndex m_dragged;
    bool m_reports = true;
};

} // namespace tarvinex::ui
