// The rows the tree view shows: the block list against a plain vector, the view's rows against a
// walk of the tree through every kind of change, and the keys and clicks that fold and unfold.
#include "ui/controls/tree_view/menu_tree_model.h"
#include "ui/controls/tree_view/menu_tree_view.h"
#include "ui/controls/tree_view/visible_rows.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <algorithm>
#include <memory>
#include <random>
#include <set>
#include <vector>

using tarvinex::kNoNode;
using tarvinex::MenuTree;
using tarvinex::NodeId;
using tarvinex::ui::MenuTreeModel;
using tarvinex::ui::MenuTreeView;
using tarvinex::ui::VisibleRows;

namespace {

// What the view should show: the top level, and the children of every expanded node that shows.
std::vector<NodeId> expectedRows(const MenuTree& tree, const MenuTreeView& view,
                                 const MenuTreeModel& model) {
    std::vector<NodeId> rows;
    tree.forEachPreorder([&](NodeId id, int) {
        for (NodeId p = tree.parent(id); p != kNoNode; p = tree.parent(p)) {
            if (!view.isExpanded(model.indexOf(p)))
                return;
        }
        rows.push_back(id);
    });
    return rows;
}

std::vector<NodeId> shownRows(const MenuTreeView& view, const MenuTreeModel& model) {
    std::vector<NodeId> rows;
    for (int row = 0; row < view.visibleRowCount(); ++row)
        rows.push_back(model.nodeOf(view.indexAtRow(row)));
    return rows;
}

// A tree with a model and a view over it, the view shown on screen.
struct ShownTree {
    MenuTree tree;
    std::unique_ptr<MenuTreeModel> model;
    MenuTreeView view;

    // Call once the tree is filled.
    bool show() {
        model = std::make_unique<MenuTreeModel>(tree);
        view.setModel(model.get());
        view.resize(300, 200);
        view.show();
        return QTest::qWaitForWindowExposed(&view);
    }
};

} // namespace

class VisibleRowsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs of every length inserted and removed anywhere, so that blocks split and merge; after
    // each step the rows, the row of every id and the ids that no longer show agree with a vector.
    void blocksAgreeWithAPlainList() {
        VisibleRows rows;
        std::vector<NodeId> reference;
        std::mt19937 random(11);
        const auto pick = [&](std::size_t n) {
            return std::uniform_int_distribution<std::size_t>(0, n)(random);
        };
        NodeId nextId = 0;
        std::vector<NodeId> gone;
        for (int step = 0; step < 300; ++step) {
            if (step % 3 != 2 || reference.empty()) {
                // Runs of 1 to 3000 ids, the long ones larger than a block.
                const std::size_t length = step % 5 == 0 ? 1 + pick(2999) : 1 + pick(40);
                std::vector<NodeId> run(length);
                for (NodeId& id : run)
                    id = nextId++;
                const std::size_t at = pick(reference.size());
                rows.insert(at, run);
                reference.insert(reference.begin() + static_cast<std::ptrdiff_t>(at), run.begin(),
                                 run.end());
            } else {
                const std::size_t at = pick(reference.size() - 1);
                const std::size_t count = 1 + pick(std::min<std::size_t>(reference.size() - at - 1,
                                                                         step % 4 ? 30 : 2500));
                gone.assign(reference.begin() + static_cast<std::ptrdiff_t>(at),
                            reference.begin() + static_cast<std::ptrdiff_t>(at + count));
                rows.remove(at, count);
                reference.erase(reference.begin() + static_cast<std::ptrdiff_t>(at),
                                reference.begin() + static_cast<std::ptrdiff_t>(at + count));
            }
            QCOMPARE(rows.size(), reference.size());
            std::size_t wrong = VisibleRows::npos;
            for (std::size_t i = 0; i < reference.size() && wrong == VisibleRows::npos; ++i) {
                if (rows.at(i) != reference[i] || rows.rowOf(reference[i]) != i)
                    wrong = i;
            }
            QVERIFY2(wrong == VisibleRows::npos,
                     qPrintable(QStringLiteral("step %1, row %2").arg(step).arg(wrong)));
            QVERIFY(std::none_of(gone.begin(), gone.end(), [&](NodeId id) {
                return rows.contains(id) || rows.rowOf(id) != VisibleRows::npos;
            }));
        }
        rows.remove(0, rows.size());
        QVERIFY(rows.empty());
        QVERIFY(!rows.contains(reference.front()));
        rows.assign(reference);
        QCOMPARE(rows.rowOf(reference.back()), reference.size() - 1);
    }

    // Folding, unfolding, inserts, removals, moves within and between lists, copies put back,
    // text changes and reloads, in random order over a tree with long lists: after every step the
    // view shows exactly the rows a walk of the tree gives, and finds each of them.
    void viewRowsFollowEveryChange() {
        MenuTree tree;
        MenuTreeModel model(tree);
        MenuTreeView view;
        view.setModel(&model);
        view.resize(300, 200);
        std::mt19937 random(5);
        const auto pick = [&](std::size_t n) {
            return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
        };
        const auto anyNode = [&] { return tree.nodeAt(pick(tree.size())); };
        const auto fill = [&] {
            tree.clear();
            for (int i = 0; i < 90; ++i) {
                const NodeId top = tree.appendChild(kNoNode, "top");
                if (i % 10 == 0) {
                    for (int j = 0; j < 80; ++j) {
                        const NodeId child = tree.appendChild(top, "child");
                        if (j % 20 == 0)
                            tree.appendChild(tree.appendChild(child, "grandchild"), "deep");
                    }
                }
            }
        };
        fill();
        for (int step = 0; step < 600; ++step) {
            switch (step % 11) {
            case 0:
            case 1:
            case 2:
                view.expand(model.indexOf(anyNode()));
                break;
            case 3:
                view.collapse(model.indexOf(anyNode()));
                break;
            case 4:
            case 5: {
                const NodeId parent = step % 2 ? anyNode() : kNoNode;
                tree.insertNode(parent, pick(tree.childCount(parent) + 1), "new");
                break;
            }
            case 6:
                if (tree.size() > 50)
                    tree.removeSubtree(anyNode());
                break;
            case 7: {
                const NodeId node = anyNode();
                const NodeId target = anyNode();
                if (!tree.isInSubtree(target, node))
                    tree.moveBefore(node, target);
                break;
            }
            case 8: {
                // A subtree taken out and put back, as undoing a delete does.
                const NodeId node = anyNode();
                const NodeId parent = tree.parent(node);
                const std::size_t row = tree.row(node);
                const tarvinex::TreeCopy copy = tree.copy(node);
                tree.removeSubtree(node);
                tree.insertCopy(parent, row, copy);
                break;
            }
            case 9:
                tree.setText(anyNode(), "renamed");
                break;
            default:
                if (step % 110 == 10)
                    view.expandAll();
                else if (step % 110 == 54)
                    view.collapseAll();
                else if (step % 220 == 120)
                    fill();
                else
                    view.scrollTo(model.indexOf(anyNode()));
                break;
            }
            const std::vector<NodeId> expected = expectedRows(tree, view, model);
            QCOMPARE(shownRows(view, model), expected);
            for (std::size_t i = 0; i < expected.size(); i += 7)
                QCOMPARE(view.rowOfIndex(model.indexOf(expected[i])), static_cast<int>(i));
        }
        // Nodes that come back in freed slots start folded.
        tree.clear();
        QCOMPARE(view.visibleRowCount(), 0);
        const NodeId fresh = tree.appendChild(kNoNode, "fresh");
        tree.appendChild(fresh, "child");
        QVERIFY(!view.isExpanded(model.indexOf(fresh)));
        QCOMPARE(view.visibleRowCount(), 1);
    }

    // Keys and clicks over a small tree: Home[Products[Tools[Parts]], About].
    void keysAndClicksFoldAndStep_data() {
        QTest::addColumn<QString>("start");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("current");
        QTest::addColumn<bool>("productsOpen");
        QTest::addColumn<int>("rows");

        QTest::newRow("Right unfolds a folded node")
            << "Products" << int(Qt::Key_Right) << int(Qt::NoModifier) << "Products" << true << 4;
        QTest::newRow("Right on an unfolded node steps in")
            << "Products+" << int(Qt::Key_Right) << int(Qt::NoModifier) << "Tools" << true << 4;
        QTest::newRow("Left folds an unfolded node")
            << "Products+" << int(Qt::Key_Left) << int(Qt::NoModifier) << "Products" << false << 3;
        QTest::newRow("Left on a child steps to its parent")
            << "Tools" << int(Qt::Key_Left) << int(Qt::NoModifier) << "Products" << true << 4;
        QTest::newRow("Down steps over a folded node's children")
            << "Products" << int(Qt::Key_Down) << int(Qt::NoModifier) << "About" << false << 3;
        QTest::newRow("Down enters an unfolded node")
            << "Products+" << int(Qt::Key_Down) << int(Qt::NoModifier) << "Tools" << true << 4;
        QTest::newRow("End goes to the last row")
            << "Home" << int(Qt::Key_End) << int(Qt::NoModifier) << "About" << false << 3;
        QTest::newRow("minus folds")
            << "Products+" << int(Qt::Key_Minus) << int(Qt::NoModifier) << "Products" << false << 3;
        QTest::newRow("plus typed with Shift unfolds")
            << "Products" << int(Qt::Key_Plus) << int(Qt::ShiftModifier) << "Products" << true << 4;
        QTest::newRow("asterisk unfolds the whole branch")
            << "Products" << int(Qt::Key_Asterisk) << int(Qt::ShiftModifier) << "Products" << true
            << 5;
        QTest::newRow("typing finds a node by its start")
            << "Home" << int(Qt::Key_A) << int(Qt::NoModifier) << "About" << false << 3;
    }

    void keysAndClicksFoldAndStep() {
        QFETCH(QString, start);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, current);
        QFETCH(bool, productsOpen);
        QFETCH(int, rows);

        ShownTree shown;
        MenuTree& tree = shown.tree;
        tree.appendChild(kNoNode, "Home");
        const NodeId products = tree.appendChild(kNoNode, "Products");
        const NodeId tools = tree.appendChild(products, "Tools");
        tree.appendChild(tools, "Parts");
        tree.appendChild(kNoNode, "About");
        QVERIFY(shown.show());
        MenuTreeView& view = shown.view;
        const MenuTreeModel& model = *shown.model;

        const bool open = start.endsWith(u'+');
        if (open || start == QStringLiteral("Tools"))
            view.expand(model.indexOf(products));
        if (open)
            start.chop(1);
        const auto find = [&](const QString& text) {
            for (int row = 0; row < view.visibleRowCount(); ++row) {
                if (view.indexAtRow(row).data().toString() == text)
                    return view.indexAtRow(row);
            }
            return QModelIndex();
        };
        view.setCurrentIndex(find(start));
        QTest::keyClick(&view, static_cast<Qt::Key>(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(view.currentIndex().data().toString(), current);
        QCOMPARE(view.isExpanded(model.indexOf(products)), productsOpen);
        QCOMPARE(view.visibleRowCount(), rows);

        // A click on the fold arrow toggles without selecting, but a current node it folds away
        // hands the current row to the folded node; the row's text is where it shows.
        const QModelIndex productsIndex = model.indexOf(products);
        const QRect item = view.visualRect(productsIndex);
        QCOMPARE(view.indexAt(item.center()), productsIndex);
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {},
                          QPoint(item.left() - view.indentation() / 2, item.center().y()));
        QCOMPARE(view.isExpanded(productsIndex), !productsOpen);
        const bool foldedAway = productsOpen && current == QStringLiteral("Tools");
        QCOMPARE(view.currentIndex().data().toString(),
                 foldedAway ? QStringLiteral("Products") : current);
    }

    // A double click on a fold arrow toggles once (its first press does it), a double click on a
    // row's text toggles it as well, and a click on a leaf's arrow column does nothing.
    void doubleClicksFoldOnce_data() {
        QTest::addColumn<QString>("where"); // "arrow", "text", "leaf arrow"
        QTest::addColumn<bool>("opensProducts");
        QTest::newRow("on the arrow") << "arrow" << true;
        QTest::newRow("on the text") << "text" << true;
        QTest::newRow("on a leaf's arrow column") << "leaf arrow" << false;
    }
    void doubleClicksFoldOnce() {
        QFETCH(QString, where);
        QFETCH(bool, opensProducts);
        ShownTree shown;
        MenuTree& tree = shown.tree;
        const NodeId home = tree.appendChild(kNoNode, "Home");
        const NodeId products = tree.appendChild(kNoNode, "Products");
        tree.appendChild(products, "Tools");
        QVERIFY(shown.show());
        MenuTreeView& view = shown.view;
        const QModelIndex target = shown.model->indexOf(where == u"leaf arrow" ? home : products);
        const QRect item = view.visualRect(target);
        const QPoint point = where == u"text"
                                 ? item.center()
                                 : QPoint(item.left() - view.indentation() / 2, item.center().y());
        // As a window system delivers it: the second press comes as the double click.
        QWidget* viewport = view.viewport();
        const auto send = [&](QEvent::Type type, Qt::MouseButtons buttons) {
            QMouseEvent event(type, point, viewport->mapToGlobal(point), Qt::LeftButton, buttons,
                              Qt::NoModifier);
            QApplication::sendEvent(viewport, &event);
        };
        send(QEvent::MouseButtonPress, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, Qt::NoButton);
        send(QEvent::MouseButtonDblClick, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, Qt::NoButton);
        QCOMPARE(view.isExpanded(shown.model->indexOf(products)), opensProducts);
        QCOMPARE(view.visibleRowCount(), opensProducts ? 3 : 2);
    }

    // Typing finds the next row that starts with the letters typed, from the top when no row is
    // current, round the end, and the same letter again steps on.
    void typingFindsARow_data() {
        QTest::addColumn<QString>("current"); // empty: none
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("found");
        QTest::newRow("no current row: from the top") << QString() << "p"
                                                      << "Paint";
        QTest::newRow("no current row: the first row too") << QString() << "h"
                                                           << "Home";
        QTest::newRow("below the current row") << "Paint"
                                               << "p"
                                               << "Parts";
        QTest::newRow("round the end") << "Parts"
                                       << "p"
                                       << "Paint";
        QTest::newRow("more letters") << QString() << "par"
                                      << "Parts";
        QTest::newRow("any case") << QString() << "PA"
                                  << "Paint";
        QTest::newRow("nothing starts so") << "Home"
                                           << "x"
                                           << "Home";
    }
    void typingFindsARow() {
        QFETCH(QString, current);
        QFETCH(QString, typed);
        QFETCH(QString, found);
        ShownTree shown;
        for (const char* text : {"Home", "Paint", "Help", "Contact", "Parts"})
            shown.tree.appendChild(kNoNode, text);
        QVERIFY(shown.show());
        MenuTreeView& view = shown.view;
        view.setFocus();
        // Taking the focus makes the first row current; a tree can still have none.
        view.selectionModel()->clearCurrentIndex();
        for (int row = 0; row < view.visibleRowCount(); ++row) {
            if (view.indexAtRow(row).data().toString() == current)
                view.setCurrentIndex(view.indexAtRow(row));
        }
        QCOMPARE(view.currentIndex().isValid(), !current.isEmpty());
        QTest::keyClicks(&view, typed);
        QCOMPARE(view.currentIndex().data().toString(), found);
    }

    // A row far down a long list comes into view, and the view finds it where it draws it.
    void scrollsToAnyRow() {
        ShownTree shown;
        for (int i = 0; i < 5000; ++i)
            shown.tree.appendChild(kNoNode, "item");
        QVERIFY(shown.show());
        MenuTreeView& view = shown.view;
        const MenuTreeModel& model = *shown.model;
        for (const int row : {4000, 17, 4999, 2500}) {
            const QModelIndex index = model.index(row, 0);
            view.scrollTo(index);
            const QRect rect = view.visualRect(index);
            QVERIFY2(view.viewport()->rect().contains(rect), qPrintable(QString::number(row)));
            QCOMPARE(view.indexAt(rect.center()), index);
        }
        view.scrollTo(model.index(3000, 0), QAbstractItemView::PositionAtTop);
        QCOMPARE(view.indexAt(QPoint(view.indentation() + 2, 1)), model.index(3000, 0));
    }
};

QTEST_MAIN(VisibleRowsTest)
#include "visible_rows_test.moc"
