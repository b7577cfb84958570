// The item model over the menu tree, checked by Qt's model tester through resets and loads.
#include "ui/controls/tree_view/menu_tree_model.h"

#include <QAbstractItemModelTester>
#include <QIcon>
#include <QPersistentModelIndex>
#include <QSignalSpy>
#include <QTest>
#include <QTreeView>
#include <random>

using tarvinex::kNoNode;
using tarvinex::MenuTree;
using tarvinex::NodeId;
using tarvinex::ui::MenuTreeModel;

namespace {

QString textOf(const QAbstractItemModel& model, const QModelIndex& index) {
    return model.data(index, Qt::DisplayRole).toString();
}

QImage picture(const QIcon& icon, QIcon::Mode mode) {
    return icon.pixmap(QSize(16, 16), mode).toImage();
}

} // namespace

class MenuTreeModelTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void shapeTextsAndIcons() {
        MenuTree filled;
        MenuTreeModel filledModel(filled);
        QAbstractItemModelTester filledTester(
            &filledModel, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Loading: one reset for the whole tree.
        filled.beginReset({});
        const NodeId h = filled.appendChild(kNoNode, "Home[Start],index.html");
        const NodeId p = filled.appendChild(kNoNode, "Products[Produkte]");
        const NodeId t = filled.appendChild(p, "Tools[Werkzeuge]");
        filled.appendChild(t, "Hammer[Hammer]");
        filled.appendChild(p, "-[-]");
        filled.endReset();

        QCOMPARE(filledModel.rowCount(), 2);
        const QModelIndex productsIndex = filledModel.index(1, 0);
        QCOMPARE(textOf(filledModel, productsIndex), QStringLiteral("Products[Produkte]"));
        QCOMPARE(filledModel.rowCount(productsIndex), 2);
        const QModelIndex toolsIndex = filledModel.index(0, 0, productsIndex);
        QCOMPARE(filledModel.nodeOf(toolsIndex), t);
        QCOMPARE(filledModel.parent(toolsIndex), productsIndex);
        QCOMPARE(filledModel.indexOf(t), toolsIndex);
        QCOMPARE(textOf(filledModel, filledModel.index(0, 0, toolsIndex)),
                 QStringLiteral("Hammer[Hammer]"));
        QCOMPARE(textOf(filledModel, filledModel.index(1, 0, productsIndex)),
                 QStringLiteral("-[-]"));
        QVERIFY(!filledModel.index(2, 0, productsIndex).isValid());
        QCOMPARE(filledModel.indexOf(h), filledModel.index(0, 0));

        // A folder and a page look different; selected, each shows its selected picture.
        const auto folder = filledModel.data(productsIndex, Qt::DecorationRole).value<QIcon>();
        const auto page =
            filledModel.data(filledModel.index(0, 0), Qt::DecorationRole).value<QIcon>();
        QVERIFY(picture(folder, QIcon::Normal) != picture(page, QIcon::Normal));
        QVERIFY(picture(folder, QIcon::Normal) != picture(folder, QIcon::Selected));
        QVERIFY(picture(page, QIcon::Normal) != picture(page, QIcon::Selected));
        QCOMPARE(tarvinex::ui::nodeIcon(filled, p, true), tarvinex::ui::kIconOpenFolder);
        QCOMPARE(tarvinex::ui::nodeIcon(filled, h, true), tarvinex::ui::kIconSelectedPage);
        // A node that loses its last child turns into a page.
        filled.removeSubtree(filled.firstChild(t));
        QCOMPARE(
            picture(filledModel.data(filledModel.indexOf(t), Qt::DecorationRole).value<QIcon>(),
                    QIcon::Normal),
            picture(page, QIcon::Normal));

        // A view over it copes with clearing and reloading.
        QTreeView view;
        view.setModel(&filledModel);
        view.expandAll();
        filled.clear();
        QCOMPARE(filledModel.rowCount(), 0);
        filled.beginReset({});
        filled.appendChild(filled.appendChild(kNoNode, "A[A]"), "B[B]");
        filled.endReset();
        view.expandAll();
        QCOMPARE(filledModel.rowCount(), 1);
        QCOMPARE(filledModel.rowCount(filledModel.index(0, 0)), 1);
    }

    void testerThroughEditsAndLoads() {
        // The tester and a view are attached before any data and watch every kind of change.
        MenuTree tree;
        MenuTreeModel model(tree);
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        QTreeView view;
        view.setModel(&model);
        view.resize(300, 400);
        view.show();

        const NodeId a = tree.appendChild(kNoNode, "A[A]");
        const NodeId b = tree.appendChild(kNoNode, "B[B]");
        const NodeId a1 = tree.appendChild(a, "A1[A1]");
        view.expandAll();
        const QPersistentModelIndex held(model.indexOf(a1));
        // Moving a subtree carries persistent indexes along.
        QVERIFY(tree.moveNode(a, b, 0));
        QCOMPARE(model.nodeOf(held), a1);
        QCOMPARE(held.parent(), model.indexOf(a));
        QCOMPARE(model.rowCount(), 1);
        // A node that gains its first child repaints its picture; so does one that loses it.
        QSignalSpy repaint(&model, &QAbstractItemModel::dataChanged);
        const NodeId b1 = tree.insertNode(a1, 0, "x");
        QCOMPARE(repaint.count(), 1);
        QCOMPARE(model.nodeOf(repaint.at(0).at(0).value<QModelIndex>()), a1);
        tree.removeSubtree(b1);
        QCOMPARE(repaint.count(), 2);
        tree.setText(a1, "Renamed");
        QCOMPARE(textOf(model, held), QStringLiteral("Renamed"));
        // Removing the last node leaves a valid, empty model; slots are reused afterwards.
        tree.removeSubtree(b);
        QVERIFY(!held.isValid());
        QCOMPARE(model.rowCount(), 0);

        // Every node's index names its place in the tree as it now stands; asking for all of them
        // after each change also means that every kept row was known before the next change.
        const auto placesAgree = [&] {
            bool agree = true;
            tree.forEachPreorder([&](NodeId id, int) {
                const QModelIndex index = model.indexOf(id);
                agree = agree && index.row() == static_cast<int>(tree.row(id)) &&
                        model.parent(index) == model.indexOf(tree.parent(id)) &&
                        model.index(index.row(), 0, model.parent(index)) == index;
            });
            return agree;
        };
        std::mt19937 random(7);
        for (int round = 0; round < 3; ++round) {
            for (int step = 0; step < 400; ++step) {
                std::vector<NodeId> nodes;
                tree.forEachPreorder([&](NodeId id, int) { nodes.push_back(id); });
                const auto pick = [&] { return nodes[random() % nodes.size()]; };
                const unsigned what = nodes.empty() ? 0 : random() % 5;
                if (what <= 1) {
                    const NodeId parent = nodes.empty() || random() % 3 == 0 ? kNoNode : pick();
                    tree.insertNode(parent, random() % (tree.childCount(parent) + 1), "n");
                } else if (what == 2 && nodes.size() > 20) {
                    tree.removeSubtree(pick());
                } else if (what == 3) {
                    const NodeId parent = random() % 4 == 0 ? kNoNode : pick();
                    tree.moveNode(pick(), parent, random() % (tree.childCount(parent) + 1));
                } else {
                    tree.setText(pick(), std::to_string(step));
                }
                if (step % 50 == 0)
                    view.expandAll();
                QVERIFY2(placesAgree(), qPrintable(QStringLiteral("step %1").arg(step)));
            }
            // A load between rounds: one reset.
            tree.beginReset({});
            tree.appendChild(tree.appendChild(kNoNode, "L[L]"), "M[M]");
            tree.endReset();
            QVERIFY(placesAgree());
        }
        while (!tree.empty())
            tree.removeSubtree(tree.firstTopLevel());
        QCOMPARE(model.rowCount(), 0);
    }

    void editingGoesThroughTheHandler() {
        MenuTree tree;
        MenuTreeModel model(tree);
        const NodeId a = tree.appendChild(kNoNode, "A[A]");
        // No handler: captions cannot be edited.
        QVERIFY(!(model.flags(model.indexOf(a)) & Qt::ItemIsEditable));
        QVERIFY(!model.setData(model.indexOf(a), QStringLiteral("x")));
        NodeId seen = kNoNode;
        QString typed;
        model.setEditHandler([&](NodeId node, const QString& text) {
            seen = node;
            typed = text;
        });
        QVERIFY(model.flags(model.indexOf(a)) & Qt::ItemIsEditable);
        QVERIFY(model.setData(model.indexOf(a), QStringLiteral("Typed [x")));
        QCOMPARE(seen, a);
        QCOMPARE(typed, QStringLiteral("Typed [x"));
        QCOMPARE(tree.text(a), "A[A]"); // the handler decides what happens to the tree
    }

    void manyTopLevelRowsInOrder() {
        // Walking consecutive rows uses the model's cursor; random access must agree with it.
        MenuTree tree;
        MenuTreeModel model(tree);
        tree.beginReset({});
        for (int i = 0; i < 500; ++i)
            tree.appendChild(kNoNode, "Item" + std::to_string(i));
        tree.endReset();
        for (int row : {0, 1, 2, 3, 250, 251, 17, 499, 498, 0})
            QCOMPARE(textOf(model, model.index(row, 0)), QStringLiteral("Item%1").arg(row));
        QVERIFY(!model.index(500, 0).isValid());
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        // After each change, a node near an end of the list is found by a short walk and any
        // other by numbering the list again; both give the tree's rows, in any order of asking.
        tree.insertNode(kNoNode, 250, "New");
        tree.removeSubtree(tree.childAt(kNoNode, 3));
        for (int row : {499, 0, 250, 1, 40, 498, 249, 460, 499})
            QCOMPARE(model.indexOf(tree.childAt(kNoNode, std::size_t(row))).row(), row);
        tree.moveNode(tree.childAt(kNoNode, 499), kNoNode, 0);
        for (int row : {250, 499, 0, 1, 498})
            QCOMPARE(model.indexOf(tree.childAt(kNoNode, std::size_t(row))).row(), row);
    }
};

QTEST_MAIN(MenuTreeModelTest)
#include "menu_tree_model_test.moc"
