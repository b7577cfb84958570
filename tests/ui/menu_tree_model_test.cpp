// The item model over the menu tree, checked by Qt's model tester through resets and loads.
#include "ui/menu_tree_model.h"

#include <QAbstractItemModelTester>
#include <QIcon>
#include <QTest>
#include <QTreeView>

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
    }
};

QTEST_MAIN(MenuTreeModelTest)
#include "menu_tree_model_test.moc"
