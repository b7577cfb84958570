#include "ui/controls/tree_view/menu_tree_accessible.h"

#include "ui/controls/tree_view/menu_tree_model.h"
#include "ui/controls/tree_view/menu_tree_view.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QItemSelectionModel>
#include <QPersistentModelIndex>
#include <QPointer>
#include <algorithm>
#include <unordered_map>

// Object attributes (a row's level) reach screen readers from Qt 6.8 on; the level is known to
// the row either way.
#define TARVINEX_ACCESSIBLE_ATTRIBUTES (QT_VERSION >= QT_VERSION_CHECK(6, 8, 0))

namespace tarvinex::ui {

namespace {

bool canSelect(const MenuTreeView& view) {
    return view.selectionModel() && view.selectionMode() != QAbstractItemView::NoSelection;
}

// One row of the tree: the node it shows. It holds the node's id, not a persistent index: the
// model moves every persistent index along on each edit, which with thousands of visited rows
// would make every edit of a long list slow.
class ItemAccessible : public QAccessibleInterface,
#if TARVINEX_ACCESSIBLE_ATTRIBUTES
                       public QAccessibleAttributesInterface,
#endif
                       public QAccessibleActionInterface,
                       public QAccessibleTableCellInterface {
public:
    ItemAccessible(MenuTreeView* view, const MenuTreeModel* model, NodeId node)
        : m_view(view), m_model(model), m_node(node) {}

    MenuTreeView* view() const {
        return m_view;
    }
    const MenuTreeModel* model() const {
        return m_model;
    }
    // The node's index while it shows, else invalid.
    QModelIndex index() const {
        return isValid() ? m_model->indexOf(m_node) : QModelIndex();
    }
    // The row the node shows in, or -1 once it does not.
    int row() const {
        return isValid() ? m_view->rowOfIndex(index()) : -1;
    }

    bool isValid() const override {
        return m_view && m_view->model() == m_model && m_view->showsNode(m_node);
    }
    QObject* object() const override {
        return nullptr;
    }
    QWindow* window() const override {
        QAccessibleInterface* tree = parent();
        return tree ? tree->window() : nullptr;
    }

    QAccessibleInterface* childAt(int /*x*/, int /*y*/) const override {
        return nullptr;
    }
    QAccessibleInterface* parent() const override {
        return m_view ? QAccessible::queryAccessibleInterface(m_view) : nullptr;
    }
    QAccessibleInterface* child(int /*index*/) const override {
        return nullptr;
    }
    int childCount() const override {
        return 0;
    }
    int indexOfChild(const QAccessibleInterface* /*child*/) const override {
        return -1;
    }

    QString text(QAccessible::Text t) const override {
        const QModelIndex at = index();
        if (!at.isValid())
            return {};
        if (t == QAccessible::Description)
            return at.data(Qt::AccessibleDescriptionRole).toString();
        if (t != QAccessible::Name)
            return {};
        const QString name = at.data(Qt::AccessibleTextRole).toString();
        return name.isEmpty() ? at.data(Qt::DisplayRole).toString() : name;
    }
    void setText(QAccessible::Text /*t*/, const QString& /*text*/) override {}

    QRect rect() const override {
        const QModelIndex at = index();
        if (!at.isValid())
            return {};
        const QRect r = m_view->visualRect(at);
        return {m_view->viewport()->mapToGlobal(r.topLeft()), r.size()};
    }
    QAccessible::Role role() const override {
        return QAccessible::TreeItem;
    }

    // The node's depth as readers count it: 1 for the top level.
    int level() const {
        return isValid() ? m_model->tree().level(m_node) + 1 : 0;
    }
#if TARVINEX_ACCESSIBLE_ATTRIBUTES
    QList<QAccessible::Attribute> attributeKeys() const override {
        return {QAccessible::Attribute::Level};
    }
    QVariant attributeValue(QAccessible::Attribute key) const override {
        if (key == QAccessible::Attribute::Level && isValid())
            return level();
        return {};
    }
#endif

    QAccessible::State state() const override {
        QAccessible::State s;
        const QModelIndex at = index();
        if (!at.isValid()) {
            s.invalid = true;
            return s;
        }
        const MenuTreeView& v = *m_view;
        const Qt::ItemFlags flags = at.flags();
        s.disabled = !v.isEnabled() || !flags.testFlag(Qt::ItemIsEnabled);
        s.focusable = v.focusPolicy() != Qt::NoFocus;
        s.focused = s.focusable && v.hasFocus() && v.currentIndex() == at;
        s.selectable = canSelect(v) && flags.testFlag(Qt::ItemIsSelectable);
        s.selected = v.selectionModel() && v.selectionModel()->isSelected(at);
        if (m_model->hasChildren(at)) {
            s.expandable = true;
            s.expanded = v.isExpanded(at);
            s.collapsed = !s.expanded;
        }
        // Scrolled out of the viewport.
        const QRect r = v.visualRect(at);
        s.offscreen = r.bottom() < 0 || r.top() >= v.viewport()->height();
        s.invisible = !v.isVisible();
        return s;
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ActionInterface)
            return static_cast<QAccessibleActionInterface*>(this);
        if (type == QAccessible::TableCellInterface)
            return static_cast<QAccessibleTableCellInterface*>(this);
#if TARVINEX_ACCESSIBLE_ATTRIBUTES
        if (type == QAccessible::AttributesInterface)
            return static_cast<QAccessibleAttributesInterface*>(this);
#endif
        return nullptr;
    }

    // Actions
    QStringList actionNames() const override {
        const QModelIndex at = index();
        if (!at.isValid())
            return {};
        QStringList names{pressAction(), setFocusAction()};
        if (m_model->hasChildren(at))
            names << toggleAction();
        return names;
    }
    void doAction(const QString& name) override {
        if (!isValid())
            return;
        // What the view does may drop this interface: keep what is needed here.
        const QPointer<MenuTreeView> view = m_view;
        const QPersistentModelIndex at = index();
        if (name == toggleAction()) {
            if (m_model->hasChildren(at))
                view->setExpanded(at, !view->isExpanded(at));
            return;
        }
        if (name != pressAction() && name != setFocusAction())
            return;
        if (name == setFocusAction())
            view->setFocus(Qt::OtherFocusReason);
        if (view && at.isValid() && view->selectionModel()) {
            view->selectionModel()->setCurrentIndex(at, canSelect(*view)
                                                            ? QItemSelectionModel::ClearAndSelect
                                                            : QItemSelectionModel::NoUpdate);
            view->scrollTo(at);
        }
    }
    QStringList keyBindingsForAction(const QString& /*name*/) const override {
        return {};
    }

    // The cell of a one-column table
    bool isSelected() const override {
        return state().selected;
    }
    QList<QAccessibleInterface*> columnHeaderCells() const override {
        return {};
    }
    QList<QAccessibleInterface*> rowHeaderCells() const override {
        return {};
    }
    int columnIndex() const override {
        return 0;
    }
    int rowIndex() const override {
        return row();
    }
    int columnExtent() const override {
        return 1;
    }
    int rowExtent() const override {
        return 1;
    }
    QAccessibleInterface* table() const override {
        return parent();
    }

private:
    QPointer<MenuTreeView> m_view;
    const MenuTreeModel* m_model; // used only while it is the view's model: the id is one of its
    NodeId m_node;
};

// The view: a tree of the rows that show, and the one-column table of the same rows.
class TreeAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit TreeAccessible(MenuTreeView* view) : QAccessibleWidget(view, QAccessible::Tree) {
        QObject::connect(view, &MenuTreeView::visibleRowsChanged, &m_receiver,
                         [this] { forgetHiddenRows(); });
        watchModel();
    }
    ~TreeAccessible() override { forgetAllRows(); }

    MenuTreeView* view() const { return qobject_cast<MenuTreeView*>(object()); }

    bool isValid() const override { return QAccessibleWidget::isValid() && view(); }

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TableInterface)
            return static_cast<QAccessibleTableInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        if (const MenuTreeView* v = view()) {
            const QAbstractItemView::SelectionMode mode = v->selectionMode();
            s.multiSelectable = mode == QAbstractItemView::MultiSelection ||
                                mode == QAbstractItemView::ExtendedSelection;
            s.extSelectable = mode == QAbstractItemView::ExtendedSelection;
        }
        return s;
    }

    int childCount() const override {
        const MenuTreeView* v = view();
        return v ? v->visibleRowCount() : 0;
    }
    QAccessibleInterface* child(int index) const override {
        MenuTreeView* v = view();
        if (!v || index < 0 || index >= v->visibleRowCount())
            return nullptr;
        return itemFor(*v, v->indexAtRow(index));
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        const auto* item = dynamic_cast<const ItemAccessible*>(child);
        return item && item->view() == view() ? item->row() : -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        MenuTreeView* v = view();
        if (!v)
            return nullptr;
        const QPoint at = v->viewport()->mapFromGlobal(QPoint(x, y));
        if (!v->viewport()->rect().contains(at))
            return nullptr;
        const QModelIndex index = v->indexAt(at);
        return index.isValid() ? itemFor(*v, index) : nullptr;
    }
    QAccessibleInterface* focusChild() const override {
        MenuTreeView* v = view();
        if (!v)
            return nullptr;
        // While a caption is edited in place, the editor has the focus.
        if (QWidget* focus = QApplication::focusWidget();
            focus && focus != v && v->isAncestorOf(focus))
            return QAccessible::queryAccessibleInterface(focus);
        if (v->rowOfIndex(v->currentIndex()) < 0)
            return nullptr;
        return itemFor(*v, v->currentIndex());
    }

    // The one-column table
    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override {
        return column == 0 ? child(row) : nullptr;
    }
    int selectedCellCount() const override { return static_cast<int>(selectedShowing().size()); }
    QList<QAccessibleInterface*> selectedCells() const override {
        QList<QAccessibleInterface*> cells;
        if (MenuTreeView* v = view()) {
            for (const QModelIndex& index : selectedShowing())
                cells << itemFor(*v, index);
        }
        return cells;
    }
    QString columnDescription(int /*column*/) const override { return {}; }
    QString rowDescription(int /*row*/) const override { return {}; }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return selectedCellCount(); }
    int columnCount() const override {
        const MenuTreeView* v = view();
        return v && v->model() ? 1 : 0;
    }
    int rowCount() const override { return childCount(); }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override {
        QList<int> rows;
        if (const MenuTreeView* v = view()) {
            for (const QModelIndex& index : selectedShowing())
                rows << v->rowOfIndex(index);
        }
        std::sort(rows.begin(), rows.end());
        return rows;
    }
    bool isColumnSelected(int /*column*/) const override { return false; }
    bool isRowSelected(int row) const override {
        const MenuTreeView* v = view();
        if (!v || !v->selectionModel())
            return false;
        const QModelIndex index = v->indexAtRow(row);
        return index.isValid() && v->selectionModel()->isSelected(index);
    }
    bool selectRow(int row) override {
        MenuTreeView* v = view();
        if (!v || !canSelect(*v))
            return false;
        const QModelIndex index = v->indexAtRow(row);
        if (!index.isValid())
            return false;
        v->selectionModel()->select(index, v->selectionMode() == QAbstractItemView::SingleSelection
                                               ? QItemSelectionModel::ClearAndSelect
                                               : QItemSelectionModel::Select);
        return true;
    }
    bool selectColumn(int /*column*/) override { return false; }
    bool unselectRow(int row) override {
        // As with the mouse: in single selection the selected node stays selected.
        MenuTreeView* v = view();
        if (!v || !canSelect(*v) || v->selectionMode() == QAbstractItemView::SingleSelection)
            return false;
        const QModelIndex index = v->indexAtRow(row);
        if (!index.isValid())
            return false;
        v->selectionModel()->select(index, QItemSelectionModel::Deselect);
        return true;
    }
    bool unselectColumn(int /*column*/) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent* /*event*/) override { forgetHiddenRows(); }

private:
    // The row interface of a node that shows: the one made before, or a new one.
    QAccessibleInterface* itemFor(MenuTreeView& v, const QModelIndex& index) const {
        const auto* model = qobject_cast<const MenuTreeModel*>(index.model());
        if (!model)
            return nullptr;
        const NodeId node = model->nodeOf(index);
        if (const auto known = m_items.find(node); known != m_items.end()) {
            auto* item =
                dynamic_cast<ItemAccessible*>(QAccessible::accessibleInterface(known->second));
            if (item && item->model() == model)
                return item;
            // The same id in a model the view had before.
            QAccessible::deleteAccessibleInterface(known->second);
            m_items.erase(known);
        }
        auto* item = new ItemAccessible(&v, model, node);
        m_items.emplace(node, QAccessible::registerAccessibleInterface(item));
        return item;
    }

    // Node ids are reused by later nodes, and a reset makes a whole new tree: the rows' interfaces
    // go before it. Removed nodes stop showing before they go, which forgetHiddenRows sees.
    void watchModel() {
        QObject::disconnect(m_modelReset);
        m_model = view() ? view()->model() : nullptr;
        if (m_model)
            m_modelReset = QObject::connect(m_model, &QAbstractItemModel::modelAboutToBeReset,
                                            &m_receiver, [this] { forgetAllRows(); });
    }
    void forgetAllRows() {
        for (const auto& entry : m_items)
            QAccessible::deleteAccessibleInterface(entry.second);
        m_items.clear();
    }

    // Deletes the interfaces of the nodes that no longer show.
    void forgetHiddenRows() {
        if (const MenuTreeView* v = view(); v && v->model() != m_model) {
            forgetAllRows(); // another model: its ids name other nodes
            watchModel();
            return;
        }
        for (auto it = m_items.begin(); it != m_items.end();) {
            const auto* item =
                dynamic_cast<const ItemAccessible*>(QAccessible::accessibleInterface(it->second));
            if (item && item->isValid()) {
                ++it;
                continue;
            }
            QAccessible::deleteAccessibleInterface(it->second);
            it = m_items.erase(it);
        }
    }

    // The selected nodes that show: a walk over the selection, not over the rows.
    QModelIndexList selectedShowing() const {
        QModelIndexList shown;
        const MenuTreeView* v = view();
        if (!v || !v->selectionModel())
            return shown;
        const QModelIndexList selected = v->selectionModel()->selectedIndexes();
        for (const QModelIndex& index : selected) {
            if (v->rowOfIndex(index) >= 0)
                shown << index;
        }
        return shown;
    }

    QObject m_receiver; // takes the notifications for as long as this interface lives
    QPointer<QAbstractItemModel> m_model;
    QMetaObject::Connection m_modelReset;
    mutable std::unordered_map<NodeId, QAccessible::Id> m_items;
};

QAccessibleInterface* menuTreeFactory(const QString& /*className*/, QObject* object) {
    // Qt asks with the name of every class up the object's chain, the most derived first: that
    // first ask decides, whatever the name.
    if (auto* view = qobject_cast<MenuTreeView*>(object))
        return new TreeAccessible(view);
    return nullptr;
}

} // namespace

int menuTreeRowLevel(QAccessibleInterface* row) {
    const auto* item = dynamic_cast<const ItemAccessible*>(row);
    return item ? item->level() : 0;
}

void installMenuTreeAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(menuTreeFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace tarvinex::ui
