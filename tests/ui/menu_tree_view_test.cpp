// The menu tree view as a screen reader sees it: the tree and its rows, each row's name, state,
// place and actions, the life of the row interfaces, and the updates sent while a reader listens.
#include "accessibility_on.h"
#include "ui/controls/tree_view/menu_tree_accessible.h"
#include "ui/controls/tree_view/menu_tree_model.h"
#include "ui/controls/tree_view/menu_tree_view.h"

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <functional>
#include <memory>
#include <string>

using tarvinex::kNoNode;
using tarvinex::MenuTree;
using tarvinex::NodeId;
using tarvinex::ui::MenuTreeModel;
using tarvinex::ui::MenuTreeView;

using Change = std::function<void()>;
// Registers the function type as a metatype so that QTest data columns can hold it and QFETCH can
// take it out.
Q_DECLARE_METATYPE(Change)

namespace {

// The updates about the view's rows, as "kind row name", sent while a test listens.
QStringList* g_updates = nullptr;
// recordUpdate records only events sent for this object, and only while g_updates points at a
// list; updatesReachAReader sets both.
QObject* g_watched = nullptr;

// Turns focus, selection and expansion updates about a row into "kind row name" lines. The row is
// the event's child index. Events for the tree itself (child below 0) are dropped, and so are all
// other event types.
void recordUpdate(QAccessibleEvent* event) {
    if (!g_updates || event->object() != g_watched || event->child() < 0)
        return;
    QString kind;
    switch (event->type()) {
    case QAccessible::Focus:
        kind = QStringLiteral("focus");
        break;
    case QAccessible::SelectionAdd:
        kind = QStringLiteral("selected");
        break;
    case QAccessible::SelectionRemove:
        kind = QStringLiteral("deselected");
        break;
    case QAccessible::StateChanged:
        // State changes other than the expanded flag are not recorded.
        if (!static_cast<QAccessibleStateChangeEvent*>(event)->changedStates().expanded)
            return;
        // Whether the row is now folded or unfolded is read from the row interface's state after
        // the change. A missing interface counts as folded.
        kind = event->accessibleInterface() && event->accessibleInterface()->state().expanded
                   ? QStringLiteral("unfolded")
                   : QStringLiteral("folded");
        break;
    default:
        return;
    }
    // The interface may be null; the line then ends with an empty name.
    QAccessibleInterface* row = event->accessibleInterface();
    *g_updates << QStringLiteral("%1 %2 %3")
                      .arg(kind)
                      .arg(event->child())
                      .arg(row ? row->text(QAccessible::Name) : QString());
}

} // namespace

class MenuTreeViewTest : public QObject {
    Q_OBJECT

private:
    // The model refers to the tree and the view to the model, so cleanup releases them in reverse:
    // the window (which owns the view) first, then the model, then the tree.
    std::unique_ptr<MenuTree> tree;
    std::unique_ptr<MenuTreeModel> model;
    std::unique_ptr<QWidget> window;
    // Owned by the window through its layout; the pointer goes stale once the window is reset.
    MenuTreeView* view = nullptr;
    QLineEdit* other = nullptr; // somewhere else for the keyboard focus
    // Home, Products (Tools (Hammer), Paint), Contact
    NodeId home = kNoNode;
    NodeId products = kNoNode;
    NodeId tools = kNoNode;
    NodeId hammer = kNoNode;
    NodeId paint = kNoNode;
    NodeId contact = kNoNode;

    // Queried on every call, so tests always see the interface currently registered for the view.
    QAccessibleInterface* accessibleTree() const {
        return QAccessible::queryAccessibleInterface(view);
    }
    // The interface of a node's row; null while the node does not show.
    QAccessibleInterface* item(NodeId node) const {
        // rowOfIndex gives a negative row for a node that does not show, for example one under a
        // folded parent.
        const int row = view->rowOfIndex(model->indexOf(node));
        return row < 0 ? nullptr : accessibleTree()->child(row);
    }
    // Walks the whole tree in preorder, so the last node with that text wins. Returns kNoNode if
    // no node has the text.
    NodeId byName(const QString& name) const {
        NodeId found = kNoNode;
        tree->forEachPreorder([&](NodeId id, int) {
            if (QString::fromUtf8(tree->text(id).data(),
                                  static_cast<qsizetype>(tree->text(id).size())) == name)
                found = id;
        });
        return found;
    }
    // The names of the tree interface's children in row order, which the tests compare with the
    // rows the view shows.
    QStringList childNames() const {
        QStringList names;
        QAccessibleInterface* t = accessibleTree();
        for (int i = 0; i < t->childCount(); ++i)
            names << t->child(i)->text(QAccessible::Name);
        return names;
    }
    // Waits until the window is active, because the focus checks depend on the window holding the
    // keyboard.
    void show() {
        window->show();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }
    void fill(int count) {
        // The reset replaces the whole tree, so the node ids set in init no longer name these
        // nodes afterwards.
        tree->beginReset({});
        for (int i = 0; i < count; ++i)
            tree->appendChild(kNoNode, "Node " + std::to_string(i));
        tree->endReset();
    }

private Q_SLOTS:
    // Builds a fresh tree for each test. Products holds Tools (with Hammer) and Paint. Nothing is
    // unfolded, so only Home, Products and Contact show at first.
    void init() {
        tree = std::make_unique<MenuTree>();
        home = tree->appendChild(kNoNode, "Home");
        products = tree->appendChild(kNoNode, "Products");
        tools = tree->appendChild(products, "Tools");
        hammer = tree->appendChild(tools, "Hammer");
        paint = tree->appendChild(products, "Paint");
        contact = tree->appendChild(kNoNode, "Contact");
        model = std::make_unique<MenuTreeModel>(*tree);
        window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window.get());
        view = new MenuTreeView;
        view->setModel(model.get());
        view->setSelectionMode(QAbstractItemView::SingleSelection);
        view->setAccessibleName(QStringLiteral("Menu tree"));
        layout->addWidget(view);
        other = new QLineEdit;
        layout->addWidget(other);
        window->resize(320, 400);
    }
    void cleanup() {
        window.reset();
        model.reset();
        tree.reset();
    }

    void childrenAreTheRowsThatShow_data() {
        QTest::addColumn<Change>("change");
        QTest::addColumn<QStringList>("rows");
        // Skipping empty parts lets an empty name list mean no rows.
        const auto rows = [](const char* names) {
            return QString::fromUtf8(names).split(u',', Qt::SkipEmptyParts);
        };
        QTest::newRow("folded") << Change([] {}) << rows("Home,Products,Contact");
        QTest::newRow("one node unfolded")
            << Change([this] { view->expand(model->indexOf(products)); })
            << rows("Home,Products,Tools,Paint,Contact");
        QTest::newRow("all unfolded") << Change([this] { view->expandAll(); })
                                      << rows("Home,Products,Tools,Hammer,Paint,Contact");
        QTest::newRow("folded again") << Change([this] {
            view->expandAll();
            view->collapse(model->indexOf(products));
        }) << rows("Home,Products,Contact");
        QTest::newRow("inserted where it shows") << Change([this] {
            view->expand(model->indexOf(products));
            tree->insertNode(products, 1, "Saw");
        }) << rows("Home,Products,Tools,Saw,Paint,Contact");
        // Tools stays folded, so Saw is added under it without showing as a row.
        QTest::newRow("inserted into a folded node") << Change([this] {
            view->expand(model->indexOf(products));
            tree->insertNode(tools, 0, "Saw");
        }) << rows("Home,Products,Tools,Paint,Contact");
        QTest::newRow("a branch removed") << Change([this] {
            view->expandAll();
            tree->removeSubtree(tools);
        }) << rows("Home,Products,Paint,Contact");
        // Contact goes under the folded Tools, so it drops out of the shown rows.
        QTest::newRow("moved into a folded node") << Change([this] {
            view->expand(model->indexOf(products));
            tree->moveNode(contact, tools, 0);
        }) << rows("Home,Products,Tools,Paint");
        QTest::newRow("moved to the top") << Change([this] {
            view->expandAll();
            tree->moveBefore(hammer, home);
        }) << rows("Hammer,Home,Products,Tools,Paint,Contact");
        QTest::newRow("cleared") << Change([this] {
            view->expandAll();
            tree->clear();
        }) << QStringList();
        QTest::newRow("reloaded") << Change([this] {
            view->expandAll();
            tree->beginReset({});
            tree->appendChild(tree->appendChild(kNoNode, "A"), "B");
            tree->endReset();
        }) << rows("A");
    }
    // Each change starts from init's tree, with all rows folded. Every expected row is checked
    // against the view, the table interface and the model's display text.
    void childrenAreTheRowsThatShow() {
        QFETCH(Change, change);
        QFETCH(QStringList, rows);
        QAccessibleInterface* t = accessibleTree();
        // Rows asked for before the change must not linger as stale answers after it.
        for (int i = 0; i < t->childCount(); ++i)
            QVERIFY(t->child(i));
        change();
        QCOMPARE(t->role(), QAccessible::Tree);
        QCOMPARE(t->text(QAccessible::Name), QStringLiteral("Menu tree"));
        QCOMPARE(childNames(), rows);
        QCOMPARE(t->childCount(), view->visibleRowCount());
        QCOMPARE(t->tableInterface()->rowCount(), rows.size());
        // One past the last row gives no child.
        QVERIFY(!t->child(static_cast<int>(rows.size())));
        for (int i = 0; i < t->childCount(); ++i) {
            QAccessibleInterface* row = t->child(i);
            QCOMPARE(row->role(), QAccessible::TreeItem);
            QCOMPARE(row->parent(), t);
            QCOMPARE(t->indexOfChild(row), i);
            QCOMPARE(t->child(i), row); // kept, not made again
            QCOMPARE(t->tableInterface()->cellAt(i, 0), row);
            QCOMPARE(row->tableCellInterface()->rowIndex(), i);
            QCOMPARE(row->text(QAccessible::Name),
                     model->data(view->indexAtRow(i), Qt::DisplayRole).toString());
        }
    }

    // Each row tells its level, 1 for the top level, as a reader counts it.
    void rowsTellTheirLevel() {
        // Unfolding everything shows all six rows. Level follows depth: Hammer is at 3 (Products,
        // then Tools, then Hammer), and the tree interface itself reports 0.
        view->expandAll();
        QList<int> levels;
        for (int i = 0; i < accessibleTree()->childCount(); ++i)
            levels << tarvinex::ui::menuTreeRowLevel(accessibleTree()->child(i));
        QCOMPARE(childNames(),
                 QString::fromUtf8("Home,Products,Tools,Hammer,Paint,Contact").split(u','));
        QCOMPARE(levels, (QList<int>{1, 1, 2, 3, 2, 1}));
        QCOMPARE(tarvinex::ui::menuTreeRowLevel(accessibleTree()), 0);
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
        // From Qt 6.8 the same level is also offered through the attributes interface.
        QAccessibleAttributesInterface* attributes = item(hammer)->attributesInterface();
        QVERIFY(attributes);
        QCOMPARE(attributes->attributeValue(QAccessible::Attribute::Level).toInt(), 3);
#endif
    }

    // In every row the collapsed state is expected to be the exact opposite of expanded, for
    // expandable rows only. Products, for example, is expandable and expanded, so it is not
    // collapsed.
    void rowState_data() {
        QTest::addColumn<QString>("node");
        QTest::addColumn<bool>("focusInTree");
        QTest::addColumn<bool>("selected");
        QTest::addColumn<bool>("focused");
        QTest::addColumn<bool>("expandable");
        QTest::addColumn<bool>("expanded");
        // Products is unfolded, Tools current.
        QTest::newRow("current, tree focused") << "Tools" << true << true << true << true << false;
        QTest::newRow("current, focus elsewhere")
            << "Tools" << false << true << false << true << false;
        QTest::newRow("unfolded") << "Products" << true << false << false << true << true;
        QTest::newRow("a page") << "Home" << true << false << false << false << false;
        QTest::newRow("a page inside") << "Paint" << true << false << false << false << false;
    }
    // Products is unfolded and Tools made current. In single selection that also selects Tools,
    // which stays selected when the focus moves to the line edit; only its focused state goes.
    void rowState() {
        QFETCH(QString, node);
        QFETCH(bool, focusInTree);
        QFETCH(bool, selected);
        QFETCH(bool, focused);
        QFETCH(bool, expandable);
        QFETCH(bool, expanded);
        show();
        view->expand(model->indexOf(products));
        view->setFocus();
        view->setCurrentIndex(model->indexOf(tools));
        if (!focusInTree)
            other->setFocus();
        // Focus changes arrive through the event loop, so the comparison retries until they do.
        QTRY_COMPARE(view->hasFocus(), focusInTree);

        QAccessibleInterface* row = item(byName(node));
        QVERIFY(row);
        const QAccessible::State s = row->state();
        QCOMPARE(bool(s.selected), selected);
        QCOMPARE(bool(s.focused), focused);
        QCOMPARE(bool(s.expandable), expandable);
        QCOMPARE(bool(s.expanded), expanded);
        QCOMPARE(bool(s.collapsed), expandable && !expanded);
        QVERIFY(s.selectable && s.focusable && !s.disabled && !s.offscreen);
        QCOMPARE(row->tableCellInterface()->isSelected(), selected);
        QCOMPARE(row->text(QAccessible::Name), node);
        // The focus, as a reader asks for it, is the current row.
        QCOMPARE(accessibleTree()->focusChild(), item(tools));
        // The tree reports itself focused only while the view widget holds the keyboard.
        QCOMPARE(bool(accessibleTree()->state().focused), focusInTree);
    }

    void focusIsInTheEditorWhileEditing() {
        // Without an edit handler the model makes no row editable, so edit would open no editor.
        model->setEditHandler([](NodeId, const QString&) {});
        show();
        view->setFocus();
        view->setCurrentIndex(model->indexOf(contact));
        QCOMPARE(accessibleTree()->focusChild(), item(contact));
        view->edit(model->indexOf(contact));
        // Waits until the editor that edit opens has taken the keyboard from the view.
        QTRY_VERIFY(QApplication::focusWidget() && QApplication::focusWidget() != view);
        QAccessibleInterface* focus = accessibleTree()->focusChild();
        QVERIFY(focus);
        // While editing, the reader's focus is the editor widget, and its value is the caption
        // being edited.
        QCOMPARE(focus->object(), QApplication::focusWidget());
        QCOMPARE(focus->text(QAccessible::Value), QStringLiteral("Contact"));
    }

    // fill replaces init's tree with 2000 top-level rows. Scrolling to the last row puts the
    // scroll bar at its maximum, so the top row on screen is past row 0.
    void placesFollowTheScroll() {
        // More rows than fit, scrolled down to the end.
        fill(2000);
        show();
        const QModelIndex last = view->indexAtRow(1999);
        view->scrollTo(last);
        QCOMPARE(view->verticalScrollBar()->value(), view->verticalScrollBar()->maximum());
        QAccessibleInterface* t = accessibleTree();
        QCOMPARE(t->childCount(), 2000);
        const QWidget* viewport = view->viewport();
        // The point (1, 1) is in viewport coordinates; the row under it is the first one on
        // screen.
        const int first = view->rowOfIndex(view->indexAt(QPoint(1, 1))); // the top row on screen
        QVERIFY(first > 0);
        for (int row : {first, first + 1, 1999}) {
            QAccessibleInterface* child = t->child(row);
            const QRect local = view->visualRect(view->indexAtRow(row));
            // visualRect is relative to the viewport, so a row's screen rectangle is that
            // rectangle moved by the viewport's global position.
            QCOMPARE(child->rect(), QRect(viewport->mapToGlobal(local.topLeft()), local.size()));
            QCOMPARE(child->text(QAccessible::Name), QStringLiteral("Node %1").arg(row));
            QVERIFY(!child->state().offscreen);
            // What is under a point of the row is that row.
            QCOMPARE(t->childAt(child->rect().center().x(), child->rect().center().y()), child);
        }
        // Rows scrolled above the top of the viewport report themselves offscreen, down to the one
        // just above the first shown.
        QVERIFY(t->child(0)->state().offscreen);
        QVERIFY(t->child(first - 1)->state().offscreen);
        // The scroll bar is no row.
        const QPoint onBar = view->verticalScrollBar()->mapToGlobal(QPoint(2, 2));
        QVERIFY(view->verticalScrollBar()->isVisible());
        QVERIFY(!t->childAt(onBar.x(), onBar.y()));

        // Few rows: the space below them is no row either.
        fill(2);
        const QRect second = t->child(1)->rect();
        QCOMPARE(t->childAt(second.center().x(), second.center().y()), t->child(1));
        // A point one row height below the second, and last, row lies in empty viewport and hits
        // no row.
        QVERIFY(!t->childAt(second.center().x(), second.bottom() + second.height()));
    }

    // Each check goes through QAccessible's id registry: an id resolves to its interface only
    // while that interface exists. The tree's row interfaces must therefore go exactly when their
    // rows stop showing.
    void rowInterfacesGoWithTheirRows() {
        view->expandAll();
        QAccessibleInterface* t = accessibleTree();
        const auto idOf = [&](NodeId node) { return QAccessible::uniqueId(item(node)); };
        const QAccessible::Id toolsId = idOf(tools);
        const QAccessible::Id hammerId = idOf(hammer);
        const QAccessible::Id paintId = idOf(paint);
        const QAccessible::Id contactId = idOf(contact);
        QAccessibleInterface* contactRow = item(contact);
        QCOMPARE(QAccessible::accessibleInterface(contactId), contactRow);

        // A node keeps its interface through a move, and the interface its new row.
        QVERIFY(tree->moveBefore(contact, home));
        QCOMPARE(QAccessible::accessibleInterface(contactId), contactRow);
        QCOMPARE(t->indexOfChild(contactRow), 0);
        QCOMPARE(t->child(0), contactRow);

        // A removed node takes its interface along, and those of the nodes inside it.
        tree->removeSubtree(tools);
        QVERIFY(!QAccessible::accessibleInterface(toolsId));
        QVERIFY(!QAccessible::accessibleInterface(hammerId));
        QCOMPARE(QAccessible::accessibleInterface(paintId), item(paint));
        // A new node, perhaps in the removed one's slot, answers for itself.
        const NodeId saw = tree->insertNode(products, 0, "Saw");
        QCOMPARE(item(saw)->text(QAccessible::Name), QStringLiteral("Saw"));
        QCOMPARE(t->indexOfChild(item(saw)), view->rowOfIndex(model->indexOf(saw)));

        // Folding lets go of the rows it hides, not of the node folded.
        const QAccessible::Id productsId = idOf(products);
        // Folding Products hides Paint and Saw, whose interfaces go. Products still shows, so its
        // interface stays.
        view->collapse(model->indexOf(products));
        QVERIFY(!QAccessible::accessibleInterface(paintId));
        QVERIFY(QAccessible::accessibleInterface(productsId));

        // A reload lets go of all of them, though its nodes take the old ids and show again.
        const QAccessible::Id homeId = idOf(home);
        tree->beginReset({});
        const NodeId first = tree->appendChild(kNoNode, "First");
        tree->endReset();
        // The first node after the reset gets Home's old id. An interface kept per node id would
        // wrongly reappear here; the reset must drop it.
        QCOMPARE(first, home);
        QVERIFY(!QAccessible::accessibleInterface(homeId));
        QVERIFY(!QAccessible::accessibleInterface(contactId));
        QVERIFY(!QAccessible::accessibleInterface(productsId));
        QCOMPARE(item(first)->text(QAccessible::Name), QStringLiteral("First"));
        tree->clear();
        QCOMPARE(t->childCount(), 0);

        // So does the view, when it goes.
        tree->appendChild(kNoNode, "Left");
        const QAccessible::Id treeId = QAccessible::uniqueId(t);
        const QAccessible::Id leftId = QAccessible::uniqueId(t->child(0));
        window.reset();
        QVERIFY(!QAccessible::accessibleInterface(treeId));
        QVERIFY(!QAccessible::accessibleInterface(leftId));
    }

    // Only nodes with children offer the toggle action; the page Home does not.
    void actionsAndSelection() {
        show();
        QAccessibleInterface* t = accessibleTree();
        const QString toggle = QAccessibleActionInterface::toggleAction();
        const QString press = QAccessibleActionInterface::pressAction();
        QVERIFY(item(products)->actionInterface()->actionNames().contains(toggle));
        QVERIFY(!item(home)->actionInterface()->actionNames().contains(toggle));

        // Toggle unfolds and folds.
        item(products)->actionInterface()->doAction(toggle);
        QVERIFY(view->isExpanded(model->indexOf(products)));
        // Five rows once Products is unfolded: Home, Products, Tools, Paint, Contact.
        QCOMPARE(childNames().size(), 5);
        item(products)->actionInterface()->doAction(toggle);
        QVERIFY(!view->isExpanded(model->indexOf(products)));
        QCOMPARE(childNames().size(), 3);

        // Press makes the node current and selected; the table tells which row that is.
        item(contact)->actionInterface()->doAction(press);
        QCOMPARE(view->currentIndex(), model->indexOf(contact));
        QAccessibleTableInterface* table = t->tableInterface();
        // With Products folded again, Contact is at row 2.
        QCOMPARE(table->selectedRows(), QList<int>{2});
        QCOMPARE(table->selectedCells(), QList<QAccessibleInterface*>{item(contact)});
        QVERIFY(table->isRowSelected(2));
        // One row at a time, as with the mouse.
        QVERIFY(table->selectRow(0));
        // In single selection, selecting row 0 replaces the earlier selection. Unselecting that
        // only selected row is refused.
        QCOMPARE(table->selectedRows(), QList<int>{0});
        QVERIFY(item(home)->state().selected);
        QVERIFY(!item(contact)->state().selected);
        QVERIFY(!table->unselectRow(0));

        // Set focus brings the keyboard into the tree, on that node.
        other->setFocus();
        QTRY_VERIFY(other->hasFocus());
        view->expand(model->indexOf(products));
        // The set-focus action on Paint moves the keyboard into the view and makes Paint current
        // and focused.
        item(paint)->actionInterface()->doAction(QAccessibleActionInterface::setFocusAction());
        QTRY_VERIFY(view->hasFocus());
        QCOMPARE(view->currentIndex(), model->indexOf(paint));
        QVERIFY(item(paint)->state().focused);
    }

    // recordUpdate is handed to AccessibilityOn as the handler. The scope guard is declared after
    // it and destroyed first, so g_updates is cleared before the recorded list goes out of scope.
    void updatesReachAReader() {
        QStringList updates;
        g_updates = &updates;
        g_watched = view;
        const AccessibilityOn on(recordUpdate);
        const auto done = qScopeGuard([] { g_updates = nullptr; });
        show();
        view->setFocus();
        QTRY_VERIFY(view->hasFocus());
        view->setCurrentIndex(model->indexOf(home));
        // Drops updates caused by setting up the focus and the current row, so only the key
        // presses below are recorded.
        updates.clear();

        QTest::keyClick(view, Qt::Key_Down);  // to Products
        QTest::keyClick(view, Qt::Key_Right); // unfolds it
        QTest::keyClick(view, Qt::Key_Down);  // to Tools
        QTest::keyClick(view, Qt::Key_Left);  // back to Products
        // The first Left moves from Tools to its parent; the second, on the unfolded Products,
        // folds it. Only the three moves of the current row send focus updates.
        QTest::keyClick(view, Qt::Key_Left);  // folds it
        const QStringList keys = updates.filter(QStringLiteral("focus"));
        QCOMPARE(keys,
                 QStringList({QStringLiteral("focus 1 Products"), QStringLiteral("focus 2 Tools"),
                              QStringLiteral("focus 1 Products")}));
        // The filter matches substrings, so "folded" catches the "unfolded" lines as well.
        QCOMPARE(updates.filter(QStringLiteral("folded")),
                 QStringList(
                     {QStringLiteral("unfolded 1 Products"), QStringLiteral("folded 1 Products")}));
        // "selected" also matches "deselected". Each move selects the new row before deselecting
        // the old one.
        QCOMPARE(
            updates.filter(QStringLiteral("selected")),
            QStringList(
                {QStringLiteral("selected 1 Products"), QStringLiteral("deselected 0 Home"),
                 QStringLiteral("selected 2 Tools"), QStringLiteral("deselected 1 Products"),
                 QStringLiteral("selected 1 Products"), QStringLiteral("deselected 2 Tools")}));
        // The tree gives the reader the row the update names.
        QCOMPARE(accessibleTree()->focusChild(), item(products));
        // * unfolds the whole branch, and says so.
        updates.clear();
        // Asterisk unfolds Products and everything under it, yet only one unfold update, the one
        // for Products, is expected. Minus then folds Products again.
        QTest::keyClick(view, Qt::Key_Asterisk);
        QCOMPARE(updates.filter(QStringLiteral("folded")),
                 QStringList{QStringLiteral("unfolded 1 Products")});
        QTest::keyClick(view, Qt::Key_Minus);

        // Without the keyboard in the tree, a new current row is no focus change.
        other->setFocus();
        QTRY_VERIFY(other->hasFocus());
        updates.clear();
        // With Products folded, Contact is at row 2. The filter "selected 2" would also match a
        // "deselected 2" line; only the selection of Contact is expected.
        view->setCurrentIndex(model->indexOf(contact));
        QVERIFY(updates.filter(QStringLiteral("focus")).isEmpty());
        QCOMPARE(updates.filter(QStringLiteral("selected 2")),
                 QStringList{QStringLiteral("selected 2 Contact")});
    }
};

QTEST_MAIN(MenuTreeViewTest)
#include "menu_tree_view_test.moc"
