// Editing the menu tree on page 3: the item fields, adding, deleting, dragging, keyboard moves,
// the separator and default-target rules, tree files, undo and redo, and the media pickers.
#include "codegen/generator.h"
#include "io/text_file.h"
#include "model/item_text.h"
#include "store/tree_file.h"
#include "test_support.h"
#include "ui/common/session.h"
#include "ui/controls/sample_button.h"
#include "ui/controls/tree_view/menu_tree_model.h"
#include "ui/controls/tree_view/menu_tree_view.h"
#include "ui/pages/appearance_editor.h"
#include "ui/pages/tree_editor.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QToolButton>
#include <QUndoStack>

using tarvinex::kNoNode;
using tarvinex::MenuTree;
using tarvinex::NodeId;
using tarvinex::Opt;
using tarvinex::ui::MenuTreeView;
using tarvinex::ui::TreeEditor;

namespace {

// Builds the expected dump lists from UTF-8 literals, one string per entry in the same order.
QStringList L(std::initializer_list<const char*> texts) {
    QStringList out;
    for (const char* t : texts)
        out << QString::fromUtf8(t);
    return out;
}

// Home, Products (Tools (Hammer), -[-], Parts), Contact.
const char* const kSample = "Home[Start],index.htm,_top,home.gif\r\n"
                            "Products[Produkte],products.htm\r\n"
                            "\tTools[Werkzeuge],tools.htm,_self\r\n"
                            "\t\tHammer[Hammer]\r\n"
                            "\t-[-]\r\n"
                            "\tParts[Teile],parts.htm\r\n"
                            "Contact[Kontakt]\r\n";

} // namespace

// Every test starts a new fixture on the page at index 2. The helpers address nodes by row paths
// and compare whole trees through dump() or the tree-file bytes.
class TreeEditorTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<FormFixture> f;

    TreeEditor& editor() { return f->form->treeEditor(); }
    MenuTree& tree() { return f->form->tree(); }
    MenuTreeView* view() const { return f->find<MenuTreeView>("MenuTree"); }
    QLineEdit* field(const char* name) const { return f->find<QLineEdit>(name); }
    QComboBox* target() const { return f->find<QComboBox>("ItemTarget"); }
    // Serialises the whole tree as a tree file, so "equal bytes before and after" proves that an
    // undo restored every node exactly.
    std::string bytes() { return tarvinex::treeFileBytes(tree()); }

    // Reads the text straight into the form's tree without adding an undo step; the undo-count
    // checks in several tests depend on this.
    void setTree(const char* text) { tarvinex::readTreeText(tree(), text); }
    // A node by its rows from the top: "1.0" is the first child of the second top-level node.
    NodeId at(const QString& path) {
        // The walk starts at kNoNode as the root. Each dotted row picks childAt of the node so
        // far, so "1.0" gives childAt(childAt(kNoNode,1),0), and an empty path gives kNoNode.
        NodeId node = kNoNode;
        for (const QString& row : path.split(u'.', Qt::SkipEmptyParts))
            node = tree().childAt(node, row.toUInt());
        return node;
    }
    QModelIndex indexAt(const QString& path) { return f->form->treeModel()->indexOf(at(path)); }
    // Selects as a click does, then waits for the delayed report to fill the fields.
    void click(const QString& path) {
        // The index is set directly, and QTRY_COMPARE then polls the event loop until the editor
        // reports the node, because the fields are filled by a delayed report.
        view()->setCurrentIndex(indexAt(path));
        QTRY_COMPARE(editor().currentNode(), at(path));
    }
    void press(const char* name) { f->find<QPushButton>(name)->click(); }
    // Menu entries are QActions found by object name, for commands that have no button on the
    // page.
    QAction* entry(const char* name) const { return f->find<QAction>(name); }
    // A preorder list of "level:text" strings with top level 0. For kSample it begins
    // "0:Home[Start],index.htm,_top,home.gif", "0:Products[Produkte],products.htm",
    // "1:Tools[Werkzeuge],tools.htm,_self".
    QStringList dump() {
        QStringList out;
        tree().forEachPreorder([&](NodeId id, int level) {
            out << QString::number(level) + u':' + qs(tree().text(id));
        });
        return out;
    }
    // Returns the five field values in the order label 1, label 2, link, target, image, which is
    // the order of every expected list in these tests.
    QStringList fields() {
        return {field("ItemLabel1")->text(), field("ItemLabel2")->text(), field("ItemLink")->text(),
                target()->currentText(), field("ItemImage")->text()};
    }

private Q_SLOTS:
    // The window is shown and the test waits until it is exposed, because visual rectangles,
    // clicks, drops and focus all need a laid-out view on screen.
    void init() {
        f = std::make_unique<FormFixture>();
        f->form->pageControl()->setCurrentIndex(2);
        f->form->show();
        QVERIFY(QTest::qWaitForWindowExposed(f->form));
    }
    void cleanup() {
        QVERIFY2(f->dialogs.faults().isEmpty(), qPrintable(f->dialogs.faults().join(u',')));
        f.reset();
    }

    void selectionFillsTheFieldsLater() {
        setTree(kSample);
        // The index is set by hand instead of through click(), so the check below can still see
        // the state before the delayed report arrives.
        view()->setCurrentIndex(indexAt(QStringLiteral("0")));
        // The report comes through the event loop, after the handler that selected.
        QCOMPARE(editor().currentNode(), kNoNode);
        QTRY_COMPARE(editor().currentNode(), at(QStringLiteral("0")));
        // "Home[Start],index.htm,_top,home.gif" splits into label 1 before the brackets, label 2
        // inside them, then link, target and image in comma order.
        QCOMPARE(fields(), (QStringList{QStringLiteral("Home"), QStringLiteral("Start"),
                                        QStringLiteral("index.htm"), QStringLiteral("_top"),
                                        QStringLiteral("home.gif")}));
        click(QStringLiteral("1.0"));
        // Tools has no fifth part, so the image field is empty rather than keeping Home's
        // "home.gif".
        QCOMPARE(fields(),
                 (QStringList{QStringLiteral("Tools"), QStringLiteral("Werkzeuge"),
                              QStringLiteral("tools.htm"), QStringLiteral("_self"), QString()}));
        // Loading the fields composes nothing.
        QCOMPARE(f->form->session().undoStack()->count(), 0);
    }

    void typingComposesAndUndoesAsOneStep() {
        setTree(kSample);
        click(QStringLiteral("2"));
        const std::string before = bytes();
        typeInto(field("ItemLink"), QStringLiteral("mail.htm"));
        // Contact had only its labels, so the link is appended after them; no target is added in
        // this case.
        QCOMPARE(qs(tree().text(at(QStringLiteral("2")))),
                 QStringLiteral("Contact[Kontakt],mail.htm"));
        typeInto(field("ItemLabel2"), QStringLiteral("Post"));
        QCOMPARE(qs(tree().text(at(QStringLiteral("2")))),
                 QStringLiteral("Contact[Post],mail.htm"));
        // One step per field of the node, however many keys were typed.
        QCOMPARE(f->form->session().undoStack()->count(), 2);
        // A typed target is kept as typed: no completion, no change of case.
        QTest::keyClicks(target()->lineEdit(), QStringLiteral("_TOP"));
        QCOMPARE(target()->currentText(), QStringLiteral("_TOP"));
        // An index of -1 shows that the combo box took the typed text without selecting any of its
        // list entries.
        QCOMPARE(target()->currentIndex(), -1);
        QCOMPARE(qs(tree().text(at(QStringLiteral("2")))),
                 QStringLiteral("Contact[Post],mail.htm,_TOP"));
        // The three undos take back the target, label 2 and link steps in reverse order, which
        // restores the original bytes.
        editor().UndoClick();
        editor().UndoClick();
        editor().UndoClick();
        QCOMPARE(bytes(), before);
        QCOMPARE(field("ItemLink")->text(), QString());
        editor().RedoClick();
        QCOMPARE(field("ItemLink")->text(), QStringLiteral("mail.htm"));
        // No node selected: typing changes no node.
        view()->selectionModel()->clearSelection();
        const std::string now = bytes();
        typeInto(field("ItemLabel1"), QStringLiteral("Lost"));
        QCOMPARE(bytes(), now);
    }

    void defaultTargetRules() {
        setTree(kSample);
        click(QStringLiteral("2"));
        // The default target is set before typing, so the link's first keystroke already composes
        // with "main".
        f->form->options().setText(Opt::DefaultTarget, "main");
        typeInto(field("ItemLink"), QStringLiteral("a.htm"));
        // Every composing of a node with a link writes the default target.
        QCOMPARE(target()->currentText(), QStringLiteral("main"));
        QCOMPARE(qs(tree().text(at(QStringLiteral("2")))),
                 QStringLiteral("Contact[Kontakt],a.htm,main"));
        // Leaving the link field: the default target, or nothing without a default; the node
        // keeps its target until the next composing.
        f->form->options().setText(Opt::DefaultTarget, "<don't use default>");
        target()->setEditText(QStringLiteral("_blank"));
        // The exit handler of the link field is called directly, with "_blank" in the target box
        // beforehand. The box is emptied, but the node text is untouched, because leaving composes
        // nothing.
        editor().ItemLinkExit();
        QCOMPARE(target()->currentText(), QString());
        QCOMPARE(qs(tree().text(at(QStringLiteral("2")))),
                 QStringLiteral("Contact[Kontakt],a.htm,main"));
    }

    // Each row gives the starting tree text, the path of the current node (empty for none), the
    // object name of the button or action to fire, the expected dump, and the path of the new
    // node.
    void newItem_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("current"); // empty: none
        QTest::addColumn<QString>("sender");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<QString>("added");
        QTest::newRow("empty tree, item")
            << QString() << QString() << "NewItem" << L({"0:Empty[Empty]"}) << "0";
        QTest::newRow("empty tree, sub-item")
            << QString() << QString() << "Menu_NewSubItem2" << L({"0:Empty[Empty]"}) << "0";
        // With C (0.1) current, a new item goes after the last child of A, at 0.3, not right after
        // C.
        QTest::newRow("item goes to the end of the level")
            << "A\r\n\tB\r\n\tC\r\n\tD\r\n"
            << "0.1"
            << "Menu_NewItem" << L({"0:A", "1:B", "1:C", "1:D", "1:Empty[Empty]"}) << "0.3";
        // A is collapsed by collapseAll, and the new sub-item still becomes its last child at 0.1;
        // the test then checks that A was unfolded.
        QTest::newRow("sub-item under a collapsed node")
            << "A\r\n\tB\r\nC\r\n"
            << "0"
            << "NewSubItem" << L({"0:A", "1:B", "1:Empty[Empty]", "0:C"}) << "0.1";
        // Menu_NewItem2 appends at the top level whatever the current node is, so the new node is
        // row 2.
        QTest::newRow("top-level item")
            << "A\r\n\tB\r\nC\r\n"
            << "0"
            << "Menu_NewItem2" << L({"0:A", "1:B", "0:C", "0:Empty[Empty]"}) << "2";
    }
    void newItem() {
        QFETCH(QString, file);
        QFETCH(QString, current);
        QFETCH(QString, sender);
        QFETCH(QStringList, after);
        QFETCH(QString, added);
        setTree(file.toUtf8().constData());
        // Everything is collapsed first, so an expanded parent afterwards proves the editor
        // unfolded it.
        view()->collapseAll();
        if (!current.isEmpty())
            click(current);
        // The sender is looked up as a plain QObject so both menu actions and buttons fit.
        // Anything that is not a QAction is taken to be a push button.
        QObject* button = f->form->findChild<QObject*>(sender);
        QVERIFY(button);
        if (auto* action = qobject_cast<QAction*>(button))
            action->trigger();
        else
            static_cast<QPushButton*>(button)->click();
        QCOMPARE(dump(), after);
        QCOMPARE(editor().currentNode(), at(added));
        QVERIFY(view()->selectionModel()->isSelected(indexAt(added)));
        // The new node shows, its ancestors unfolded; the focus is in the first field.
        if (const QModelIndex parent = indexAt(added).parent(); parent.isValid())
            QVERIFY(view()->isExpanded(parent));
        QCOMPARE(QApplication::focusWidget(), field("ItemLabel1"));
        // The fields fill through the delayed report, so QTRY polls until both labels show
        // "Empty".
        QTRY_COMPARE(fields(), (QStringList{QStringLiteral("Empty"), QStringLiteral("Empty"),
                                            QString(), QString(), QString()}));
        // Exactly one undo step is expected: the add, since setTree records none.
        QCOMPARE(f->form->session().undoStack()->count(), 1);
    }

    void deleteAsksAndRemovesTheBranch() {
        setTree(kSample);
        // Nothing selected.
        editor().DeleteItemClick();
        QCOMPARE(f->dialogs.messages.back().text,
                 QStringLiteral("No menu item selected - Please select an item first."));
        QCOMPARE(f->dialogs.messages.back().title, QStringLiteral("Information"));
        click(QStringLiteral("1"));
        // Answers are used in order: the first delete gets Cancel, the second gets Ok.
        f->dialogs.answers = {QMessageBox::Cancel, QMessageBox::Ok};
        const std::string before = bytes();
        press("DeleteItem");
        QCOMPARE(bytes(), before);
        QCOMPARE(f->dialogs.messages.back().text,
                 QStringLiteral("Are you sure you wish to delete this menu item ?"));
        QCOMPARE(f->dialogs.messages.back().icon, FakeDialogService::Icon::Warning);
        press("DeleteItem");
        // Deleting Products takes its whole branch (Tools, Hammer, the separator and Parts),
        // leaving 2 of the 7 nodes.
        QCOMPARE(dump(), (L({"0:Home[Start],index.htm,_top,home.gif", "0:Contact[Kontakt]"})));
        // The tree's choice in its place is selected and loaded at once.
        QCOMPARE(editor().currentNode(), at(QStringLiteral("1")));
        QCOMPARE(field("ItemLabel1")->text(), QStringLiteral("Contact"));
        // No nagging: no question.
        f->form->options().setOn(Opt::NoNag, true);
        const auto asked = f->dialogs.messages.size();
        press("DeleteItem");
        // With NoNag on, the number of recorded messages stays the same, so no question was asked.
        QCOMPARE(f->dialogs.messages.size(), asked);
        QCOMPARE(dump(), (L({"0:Home[Start],index.htm,_top,home.gif"})));
        // Two undos take back both deletes, the NoNag one and the confirmed one, in reverse order.
        editor().UndoClick();
        editor().UndoClick();
        QCOMPARE(bytes(), before);
    }

    void deleteAllKeepsTheFields() {
        setTree(kSample);
        click(QStringLiteral("2"));
        f->dialogs.answers = {QMessageBox::Cancel, QMessageBox::Ok};
        press("DeleteAllItems");
        // kSample has seven lines, so a size of 7 shows that the cancelled question left every
        // node in place.
        QCOMPARE(tree().size(), 7u);
        press("DeleteAllItems");
        QCOMPARE(f->dialogs.messages.back().text,
                 QStringLiteral("Are you sure you wish to DELETE the ENTIRE MENU TREE ?"));
        QVERIFY(tree().empty());
        QCOMPARE(editor().currentNode(), kNoNode);
        // The fields keep Contact's values after the tree is emptied. Typing into them afterwards
        // must not create a node.
        QCOMPARE(field("ItemLabel1")->text(), QStringLiteral("Contact"));
        typeInto(field("ItemLabel1"), QStringLiteral("Nothing"));
        QVERIFY(tree().empty());
    }

    // The tree is A (A1 (A11), A2), B, C, fully unfolded. The drop point is one pixel inside the
    // top of the target row, or one pixel above its bottom when lowerHalf is set. An empty target
    // means a point near the bottom of the viewport, below every row.
    void drop_data() {
        QTest::addColumn<QString>("dragged");
        QTest::addColumn<QString>("target"); // empty: below the last row
        QTest::addColumn<bool>("lowerHalf"); // of the target's row
        QTest::addColumn<QStringList>("after");
        const QStringList unchanged = L({"0:A", "1:A1", "2:A11", "1:A2", "0:B", "0:C"});
        QTest::newRow("on itself") << "0"
                                   << "0" << false << unchanged;
        QTest::newRow("on a descendant") << "0"
                                         << "0.0.0" << false << unchanged;
        // C is already the last top-level node, so a drop below the rows leaves the tree as it is.
        QTest::newRow("the last node below the rows") << "2" << QString() << false << unchanged;
        QTest::newRow("below the rows: the end of the top level")
            << "0.0" << QString() << false << L({"0:A", "1:A2", "0:B", "0:C", "0:A1", "1:A11"});
        // Dropping C on the top half of A1 puts it before A1, making it A's first child.
        QTest::newRow("on a first child")
            << "2"
            << "0.0" << false << L({"0:A", "1:C", "1:A1", "2:A11", "1:A2", "0:B"});
        QTest::newRow("a branch to the top")
            << "0.0"
            << "0" << false << L({"0:A1", "1:A11", "0:A", "1:A2", "0:B", "0:C"});
        QTest::newRow("down its own level")
            << "0"
            << "2" << false << L({"0:B", "0:A", "1:A1", "2:A11", "1:A2", "0:C"});
        // Dropping A1 before A2 puts it back where it already is.
        QTest::newRow("on the next sibling: stays where it is") << "0.0"
                                                                << "0.1" << false << unchanged;
        // A2 is a last child without children, so a drop on its lower half puts C after it, at the
        // same level.
        QTest::newRow("after the last of a list")
            << "2"
            << "0.1" << true << L({"0:A", "1:A1", "2:A11", "1:A2", "1:C", "0:B"});
        QTest::newRow("after the last child of a child")
            << "1"
            << "0.0.0" << true << L({"0:A", "1:A1", "2:A11", "2:B", "1:A2", "0:C"});
        QTest::newRow("lower half of a node with a next sibling: before it")
            << "2"
            << "0.0.0" << false << L({"0:A", "1:A1", "2:C", "2:A11", "1:A2", "0:B"});
        // A1 has children, so its lower half still means before A1, not after it.
        QTest::newRow("lower half of an unfolded node: before it")
            << "1"
            << "0.0" << true << L({"0:A", "1:B", "1:A1", "2:A11", "1:A2", "0:C"});
    }
    void drop() {
        QFETCH(QString, dragged);
        QFETCH(QString, target);
        QFETCH(bool, lowerHalf);
        QFETCH(QStringList, after);
        setTree("A\r\n\tA1\r\n\t\tA11\r\n\tA2\r\nB\r\nC\r\n");
        view()->expandAll();
        click(dragged);
        const NodeId moved = at(dragged);
        const std::string before = bytes();
        // The default point lies 5 px from the left and 3 px above the viewport's bottom, which is
        // below the six rows of this tree.
        QPoint point(5, view()->viewport()->height() - 3);
        if (!target.isEmpty()) {
            const QRect item = view()->visualRect(indexAt(target));
            point = QPoint(item.center().x(), lowerHalf ? item.bottom() - 1 : item.top() + 1);
        }
        // While dragging, a line shows where the node goes: above the target, or below the end of
        // the list it goes to the end of; where a drop leaves the tree as it is, no line shows.
        view()->markDrop(indexAt(dragged), point);
        const QRect marker = view()->dropMarker();
        // Below the rows, the line must show only where the drop changes the tree. On a row, it
        // must show unless the target lies in the subtree of the dragged node.
        const bool lineShows =
            target.isEmpty() ? after != dump() : !tree().isInSubtree(at(target), moved);
        QCOMPARE(!marker.isEmpty(), lineShows);
        if (lineShows) {
            // An empty rectangle here means the line must cross the target's top edge instead of a
            // row's lower edge.
            QRect below; // the row whose lower edge the line follows; none: the line is above
            int left = view()->indentation();
            if (target.isEmpty()) {
                // Below the rows, the line follows the lower edge of the last visible row and
                // starts at one indentation from the left, the top level's place.
                below = view()->visualRect(view()->indexAtRow(view()->visibleRowCount() - 1));
            } else {
                const QRect item = view()->visualRect(indexAt(target));
                left = item.left();
                // Only a lower-half drop on a last child with no children sets the line under the
                // target row. Every other target row gets the line across its top edge, within 3
                // px above it.
                if (lowerHalf && tree().nextSibling(at(target)) == kNoNode &&
                    !tree().hasChildren(at(target)))
                    below = item;
                else
                    QVERIFY(marker.top() < item.top() && marker.bottom() > item.top() - 3);
            }
            if (!below.isNull())
                QVERIFY(marker.top() <= below.bottom() && marker.bottom() > below.bottom());
            QCOMPARE(marker.left(), left);
        }
        // The marker must clear before the drop itself runs through MenuTreeDragDrop, which is
        // called directly with the same point.
        view()->clearDropMarker();
        QVERIFY(view()->dropMarker().isEmpty());
        editor().MenuTreeDragDrop(indexAt(dragged), point);
        QCOMPARE(dump(), after);
        // The moved node stays selected and current.
        QVERIFY(view()->selectionModel()->isSelected(f->form->treeModel()->indexOf(moved)));
        QCOMPARE(editor().currentNode(), moved);
        // Only a drop that changed the bytes is undone; the undo must then restore them exactly.
        if (bytes() != before) {
            editor().UndoClick();
            QCOMPARE(bytes(), before);
        }
    }

    // The view driven as a drag drives it: enter, move, leave and drop events carrying the
    // dragged node's data. A drag from anywhere else is refused and shows no line; a drag that
    // leaves takes its line along; a drop lands where the line was, in a scrolled view too.
    void dragEventsMoveNodes_data() {
        // "node" drags this tree's own node. "text" carries plain text only. "other tree" carries
        // a node of a separate model.
        QTest::addColumn<QString>("source"); // "node", "text", "other tree"
        QTest::addColumn<int>("scrollTo");   // the first row shown
        QTest::addColumn<QString>("target"); // a node's path; "below": under the last row
        QTest::addColumn<QStringList>("after");
        QTest::newRow("a text from elsewhere")
            << "text" << 0 << "0" << L({"0:N0", "0:N1", "0:N2", "0:N3"});
        QTest::newRow("a node of another window's tree")
            << "other tree" << 0 << "0" << L({"0:N0", "0:N1", "0:N2", "0:N3"});
        QTest::newRow("before a node") << "node" << 0 << "1" << L({"0:N0", "0:N3", "0:N1", "0:N2"});
        QTest::newRow("below the last row")
            << "node" << 0 << "below" << L({"0:N1", "0:N2", "0:N3", "0:N0"});
    }
    void dragEventsMoveNodes() {
        QFETCH(QString, source);
        QFETCH(int, scrollTo);
        QFETCH(QString, target);
        QFETCH(QStringList, after);
        setTree("N0\r\nN1\r\nN2\r\nN3\r\n");
        // N3 is dragged to a node's row and N0 below the last row, so each kind of move changes
        // the order.
        const QString dragged = target == u"below" ? QStringLiteral("0") : QStringLiteral("3");
        click(dragged);
        view()->verticalScrollBar()->setValue(scrollTo);
        tarvinex::MenuTree otherTree;
        otherTree.appendChild(kNoNode, "Elsewhere");
        // A second model over its own tree supplies a node from elsewhere, which this view must
        // refuse.
        tarvinex::ui::MenuTreeModel otherModel(otherTree);
        std::unique_ptr<QMimeData> data;
        if (source == u"node") {
            data.reset(f->form->treeModel()->mimeData({indexAt(dragged)}));
        } else if (source == u"other tree") {
            data.reset(otherModel.mimeData({otherModel.index(0, 0)}));
        } else {
            data = std::make_unique<QMimeData>();
            data->setText(QStringLiteral("N9"));
        }
        QVERIFY(data);
        // The point is 20 px in and 2 px below the top of the target row, or 2 px above the
        // viewport's bottom for "below".
        const QPoint at = target == u"below"
                              ? QPoint(20, view()->viewport()->height() - 2)
                              : view()->visualRect(indexAt(target)).topLeft() + QPoint(20, 2);
        const bool ours = source == u"node";
        QWidget* viewport = view()->viewport();

        QDragEnterEvent enter(at, Qt::MoveAction, data.get(), Qt::LeftButton, {});
        QApplication::sendEvent(viewport, &enter);
        // Enter and move are accepted only for this tree's own node data, and only then does a
        // line appear.
        QCOMPARE(enter.isAccepted(), ours);
        QDragMoveEvent move(at, Qt::MoveAction, data.get(), Qt::LeftButton, {});
        QApplication::sendEvent(viewport, &move);
        QCOMPARE(move.isAccepted(), ours);
        QCOMPARE(!view()->dropMarker().isEmpty(), ours);
        // Leaving takes the line along; coming back brings it again.
        QDragLeaveEvent leave;
        QApplication::sendEvent(viewport, &leave);
        QVERIFY(view()->dropMarker().isEmpty());
        QDragEnterEvent again(at, Qt::MoveAction, data.get(), Qt::LeftButton, {});
        QApplication::sendEvent(viewport, &again);
        QDragMoveEvent back(at, Qt::MoveAction, data.get(), Qt::LeftButton, {});
        QApplication::sendEvent(viewport, &back);
        QCOMPARE(!view()->dropMarker().isEmpty(), ours);
        // After the leave, a new enter and move bring the line back, so the drop lands where it
        // was shown.
        QDropEvent drop(at, Qt::MoveAction, data.get(), Qt::LeftButton, {});
        QApplication::sendEvent(viewport, &drop);
        QCOMPARE(drop.isAccepted(), ours);
        // Whether accepted or refused, the drop clears the line. Refused data leaves the four
        // nodes in order.
        QVERIFY(view()->dropMarker().isEmpty());
        QCOMPARE(dump(), after);
    }

    // A long list, scrolled: the drop goes before the node under the point where it shows now.
    void dropInAScrolledView() {
        std::string text;
        // Builds 200 top-level nodes N0 to N199, enough for the view to scroll.
        for (int i = 0; i < 200; ++i)
            text += "N" + std::to_string(i) + "\r\n";
        setTree(text.c_str());
        click(QStringLiteral("0"));
        view()->scrollTo(indexAt(QStringLiteral("150")), QAbstractItemView::PositionAtTop);
        // This check confirms that the scroll bar counts rows, so its value is the row shown at
        // the top.
        QCOMPARE(view()->indexAtRow(view()->verticalScrollBar()->value()),
                 indexAt(QStringLiteral("150")));
        const std::unique_ptr<QMimeData> data(
            f->form->treeModel()->mimeData({indexAt(QStringLiteral("0"))}));
        // The point is inside N152's row where it is drawn after scrolling; the drop goes before
        // N152.
        const QPoint point =
            view()->visualRect(indexAt(QStringLiteral("152"))).topLeft() + QPoint(20, 2);
        QDragEnterEvent enter(point, Qt::MoveAction, data.get(), Qt::LeftButton, {});
        QApplication::sendEvent(view()->viewport(), &enter);
        QDragMoveEvent move(point, Qt::MoveAction, data.get(), Qt::LeftButton, {});
        QApplication::sendEvent(view()->viewport(), &move);
        QDropEvent drop(point, Qt::MoveAction, data.get(), Qt::LeftButton, {});
        QApplication::sendEvent(view()->viewport(), &drop);
        // Taking N0 out shifts N1 to N151 up one row, and N0 goes in before N152. That puts N0 at
        // row 151, N152 at 152 and N1 at 0.
        QCOMPARE(qs(tree().text(at(QStringLiteral("151")))), QStringLiteral("N0"));
        QCOMPARE(qs(tree().text(at(QStringLiteral("152")))), QStringLiteral("N152"));
        QCOMPARE(qs(tree().text(at(QStringLiteral("0")))), QStringLiteral("N1"));
    }

    // The tree is A (A1, A2), B, C, fully unfolded. Each row gives the selected path, the key
    // pressed with Alt, the expected dump and the node's path afterwards.
    void keyboardMoves_data() {
        QTest::addColumn<QString>("selected");
        QTest::addColumn<int>("key");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<QString>("now");
        const QStringList unchanged = L({"0:A", "1:A1", "1:A2", "0:B", "0:C"});
        QTest::newRow("up, first") << "0" << int(Qt::Key_Up) << unchanged << "0";
        QTest::newRow("up") << "1" << int(Qt::Key_Up) << L({"0:B", "0:A", "1:A1", "1:A2", "0:C"})
                            << "0";
        QTest::newRow("down, last") << "2" << int(Qt::Key_Down) << unchanged << "2";
        QTest::newRow("down, sub-item")
            << "0.0" << int(Qt::Key_Down) << L({"0:A", "1:A2", "1:A1", "0:B", "0:C"}) << "0.1";
        // A1 has no previous sibling to move under, so Right leaves the tree unchanged.
        QTest::newRow("in, first") << "0.0" << int(Qt::Key_Right) << unchanged << "0.0";
        // B moves in under its previous sibling A and becomes A's last child, at 0.2.
        QTest::newRow("in, becomes last child")
            << "1" << int(Qt::Key_Right) << L({"0:A", "1:A1", "1:A2", "1:B", "0:C"}) << "0.2";
        // A2 moves under its previous sibling A1, which has no children yet, and becomes A1's only
        // child, at 0.0.0.
        QTest::newRow("in, under a leaf")
            << "0.1" << int(Qt::Key_Right) << L({"0:A", "1:A1", "2:A2", "0:B", "0:C"}) << "0.0.0";
        QTest::newRow("out, top level") << "0" << int(Qt::Key_Left) << unchanged << "0";
        // A1 moves out to the top level right after its parent A, at path 1.
        QTest::newRow("out, after its parent")
            << "0.0" << int(Qt::Key_Left) << L({"0:A", "1:A2", "0:A1", "0:B", "0:C"}) << "1";
    }
    void keyboardMoves() {
        QFETCH(QString, selected);
        QFETCH(int, key);
        QFETCH(QStringList, after);
        QFETCH(QString, now);
        setTree("A\r\n\tA1\r\n\tA2\r\nB\r\nC\r\n");
        view()->expandAll();
        click(selected);
        const NodeId node = at(selected);
        const std::string before = bytes();
        view()->setFocus();
        // The Alt modifier is what turns the arrow keys into moves instead of changes of the
        // current row.
        QTest::keyClick(view(), static_cast<Qt::Key>(key), Qt::AltModifier);
        QCOMPARE(dump(), after);
        // The same NodeId is found at the new path, so the move kept the node's identity rather
        // than copying it.
        QCOMPARE(at(now), node);
        QCOMPARE(editor().currentNode(), node);
        QVERIFY(view()->selectionModel()->isSelected(indexAt(now)));
        // A move that changed nothing must add no undo step; a real move adds exactly one.
        QCOMPARE(f->form->session().undoStack()->count(), before == bytes() ? 0 : 1);
        // Undoing on the stack directly restores the bytes in both cases, because an empty stack
        // has nothing to undo.
        f->form->session().undoStack()->undo();
        QCOMPARE(bytes(), before);
    }

    void separatorShortcut() {
        setTree(kSample);
        // 1.2 is Parts[Teile],parts.htm, a node with both labels and a link for the shortcut to
        // replace.
        click(QStringLiteral("1.2"));
        field("ItemLabel1")->setFocus();
        typeInto(field("ItemLabel1"), QStringLiteral("-"));
        // Moving the focus away from label 1 is what triggers the shortcut. The node becomes
        // "-[-]", the link is emptied, and the focus moves on to the target box.
        field("ItemLabel2")->setFocus(); // leaving the field
        QCOMPARE(qs(tree().text(at(QStringLiteral("1.2")))), QStringLiteral("-[-]"));
        QCOMPARE(field("ItemLabel2")->text(), QStringLiteral("-"));
        QCOMPARE(field("ItemLink")->text(), QString());
        QCOMPARE(QApplication::focusWidget(), target());
        // The shortcut is one step after the typing.
        editor().UndoClick();
        QCOMPARE(qs(tree().text(at(QStringLiteral("1.2")))), QStringLiteral("-[Teile],parts.htm"));
    }

    void captionEditsInPlace() {
        setTree(kSample);
        click(QStringLiteral("2"));
        // The view's own editor changes the node's whole text at once. Brackets and commas are
        // stored as typed, not parsed into fields.
        view()->edit(indexAt(QStringLiteral("2")));
        auto* editorField = view()->viewport()->findChild<QLineEdit*>();
        QVERIFY(editorField);
        editorField->setText(QStringLiteral("Any [text, kept"));
        QTest::keyClick(editorField, Qt::Key_Return);
        // The editor hands over its text only after the key is handled, hence the polling.
        QTRY_COMPARE(qs(tree().text(at(QStringLiteral("2")))), QStringLiteral("Any [text, kept"));
        editor().UndoClick();
        // One undo restores the whole earlier text, so the rename is a single step.
        QCOMPARE(qs(tree().text(at(QStringLiteral("2")))), QStringLiteral("Contact[Kontakt]"));
    }

    // An edit in place, started by F2 or by a click on the selected node: Return makes the typed
    // text the node's Item text and the fields show it, so that typing in a field composes from
    // the new text; Escape changes nothing. The rename is one undo step of its own.
    void inPlaceEditShowsInTheFields_data() {
        QTest::addColumn<bool>("byClick");
        QTest::addColumn<int>("key");
        QTest::newRow("F2, Return") << false << int(Qt::Key_Return);
        QTest::newRow("click, Return") << true << int(Qt::Key_Return);
        QTest::newRow("F2, Escape") << false << int(Qt::Key_Escape);
        QTest::newRow("click, Escape") << true << int(Qt::Key_Escape);
    }
    void inPlaceEditShowsInTheFields() {
        QFETCH(bool, byClick);
        QFETCH(int, key);
        setTree(kSample);
        click(QStringLiteral("1"));
        view()->setFocus();
        QTRY_VERIFY(view()->hasFocus());
        if (byClick)
            QTest::mouseClick(view()->viewport(), Qt::LeftButton, {},
                              view()->visualRect(indexAt(QStringLiteral("1"))).center());
        else
            QTest::keyClick(view(), Qt::Key_F2);
        QLineEdit* editorField = nullptr;
        // The assignment inside QTRY_VERIFY keeps polling until the in-place editor exists, then
        // leaves it in editorField.
        QTRY_VERIFY((editorField = view()->viewport()->findChild<QLineEdit*>()));
        editorField->setText(QStringLiteral("Produce[Erzeugnis],produce.htm"));
        QTest::keyClick(editorField, Qt::Key(key));
        // Products had two labels and a link, with no target or image.
        const QStringList old{QStringLiteral("Products"), QStringLiteral("Produkte"),
                              QStringLiteral("products.htm"), QString(), QString()};
        if (key == Qt::Key_Escape) {
            // After Escape, the editor is either gone or hidden; both count as closed.
            QTRY_VERIFY(!view()->viewport()->findChild<QLineEdit*>() ||
                        !view()->viewport()->findChild<QLineEdit*>()->isVisible());
            QCOMPARE(qs(tree().text(at(QStringLiteral("1")))),
                     QStringLiteral("Products[Produkte],products.htm"));
            QCOMPARE(fields(), old);
            QCOMPARE(f->form->session().undoStack()->count(), 0);
            return;
        }
        // The editor hands its text over once the key has been handled.
        QTRY_COMPARE(qs(tree().text(at(QStringLiteral("1")))),
                     QStringLiteral("Produce[Erzeugnis],produce.htm"));
        QCOMPARE(fields(), (QStringList{QStringLiteral("Produce"), QStringLiteral("Erzeugnis"),
                                        QStringLiteral("produce.htm"), QString(), QString()}));
        // The next keystroke in a field composes from the new text.
        QLineEdit* label = field("ItemLabel1");
        label->setFocus();
        // end(false) moves the cursor to the end without selecting, so the next key appends "s" to
        // "Produce" rather than replacing it.
        label->end(false);
        QTest::keyClick(label, Qt::Key_S);
        QCOMPARE(qs(tree().text(at(QStringLiteral("1")))),
                 QStringLiteral("Produces[Erzeugnis],produce.htm"));
        // Two undos: the first takes back the keystroke, the second the rename, and the fields
        // follow back to the old values.
        editor().UndoClick();
        QCOMPARE(qs(tree().text(at(QStringLiteral("1")))),
                 QStringLiteral("Produce[Erzeugnis],produce.htm"));
        editor().UndoClick();
        QCOMPARE(qs(tree().text(at(QStringLiteral("1")))),
                 QStringLiteral("Products[Produkte],products.htm"));
        QCOMPARE(fields(), old);
    }

    // A fold that hides the current node hands the current row and the selection to the folded
    // ancestor that shows, and the fields follow: Del then deletes what the user sees selected.
    // Left and - fold the current node itself, which stays current.
    void foldKeepsTheSelectionInView_data() {
        // "arrow <path>" clicks that node's branch arrow. "FoldButton" presses the Fold All
        // button. "Left" and "Minus" press those keys in the tree.
        QTest::addColumn<QString>("gesture");
        QTest::addColumn<QString>("current"); // before the fold
        QTest::addColumn<QString>("after");   // the current and selected node after it
        QTest::newRow("arrow of the parent") << "arrow 1.0"
                                             << "1.0.0"
                                             << "1.0";
        QTest::newRow("arrow of the grandparent") << "arrow 1"
                                                  << "1.0.0"
                                                  << "1";
        // Folding Tools while the separator 1.1 is current leaves it current, because it is not
        // inside the folded branch.
        QTest::newRow("arrow of another branch") << "arrow 1.0"
                                                 << "1.1"
                                                 << "1.1";
        QTest::newRow("Fold All") << "FoldButton"
                                  << "1.0.0"
                                  << "1";
        QTest::newRow("Left on an unfolded node") << "Left"
                                                  << "1.0"
                                                  << "1.0";
        QTest::newRow("minus on an unfolded node") << "Minus"
                                                   << "1"
                                                   << "1";
    }
    void foldKeepsTheSelectionInView() {
        QFETCH(QString, gesture);
        QFETCH(QString, current);
        QFETCH(QString, after);
        setTree(kSample);
        view()->expandAll();
        click(current);
        view()->setFocus();
        QTRY_VERIFY(view()->hasFocus());
        if (gesture.startsWith(u"arrow ")) {
            const QModelIndex parent = indexAt(gesture.mid(6));
            const QRect row = view()->visualRect(parent);
            // The click lands half an indentation left of the row's left edge, where the branch
            // arrow is drawn.
            QTest::mouseClick(view()->viewport(), Qt::LeftButton, {},
                              QPoint(row.left() - view()->indentation() / 2, row.center().y()));
            QVERIFY(!view()->isExpanded(parent));
        } else if (gesture == u"FoldButton") {
            press("FoldButton");
        } else {
            QTest::keyClick(view(), gesture == u"Left" ? Qt::Key_Left : Qt::Key_Minus);
            QVERIFY(!view()->isExpanded(indexAt(current)));
        }
        QCOMPARE(view()->currentIndex(), indexAt(after));
        // A non-negative row proves the current index is on a visible row and not inside a folded
        // branch.
        QVERIFY(view()->rowOfIndex(view()->currentIndex()) >= 0);
        QCOMPARE(view()->selectionModel()->selectedRows(), QModelIndexList{indexAt(after)});
        QTRY_COMPARE(editor().currentNode(), at(after));
        // The fields must hold the label that decodeItem reads from the node's text at its level,
        // so they follow the new current node.
        QCOMPARE(field("ItemLabel1")->text(),
                 qs(tarvinex::decodeItem(tree().text(at(after)), tree().level(at(after))).label1));
        f->form->options().setOn(Opt::NoNag, true);
        const std::size_t shown = tree().size();
        std::size_t removed = 0;
        // Counts the nodes that forEachInSubtree visits from the selected node; Del must remove
        // exactly that many.
        tree().forEachInSubtree(at(after), [&](NodeId, int) { ++removed; });
        view()->setFocus();
        QTest::keyClick(view(), Qt::Key_Delete);
        QCOMPARE(tree().size(), shown - removed);
    }

    // Loading a tree file makes it the one Save Tree offers and the settings remember; a load
    // that fails half-way leaves the name as it was.
    void loadThenSaveWritesBackToTheLoadedFile() {
        const std::string a = f->programDir + "a.txt";
        const std::string b = f->programDir + "b.txt";
        const std::string broken = f->programDir + "broken.txt";
        // The broken file jumps two levels below its parent, so loading it fails part of the way
        // through.
        tarvinex::writeFileSafely(a, "A[A]\r\n");
        tarvinex::writeFileSafely(b, "B[B]\r\n");
        tarvinex::writeFileSafely(broken, "X\r\n\t\tdeep\r\n");
        // The file answers are used in order: a for the first load, b for the second.
        f->dialogs.files = {qs(a), qs(b)};
        press("LoadItems");
        press("LoadItems");
        QCOMPARE(f->form->project().rememberedTreeFile(), b);
        QTRY_COMPARE(field("ItemLabel1")->text(), QStringLiteral("B"));
        typeInto(field("ItemLabel1"), QStringLiteral("Bee"));
        // The save dialog offers the loaded file; taking it writes the edit back there.
        f->dialogs.files = {qs(b)};
        press("SaveItems");
        // The save dialog opens with the loaded file's name already filled in.
        QCOMPARE(f->dialogs.fileDialogs.back().fileName, qs(b));
        QCOMPARE(tarvinex::readWholeFile(b), std::string("Bee[B]\r\n"));
        // Only b is rewritten; the earlier loaded a keeps its bytes.
        QCOMPARE(tarvinex::readWholeFile(a), std::string("A[A]\r\n"));

        f->dialogs.files = {qs(broken)};
        press("LoadItems");
        QCOMPARE(f->dialogs.messages.back().text,
                 QStringLiteral("Invalid level (2) for item \"deep\""));
        // After the failed load, the remembered name is still b.
        QCOMPARE(f->form->project().rememberedTreeFile(), b);
    }

    // The tree's menu greys out what cannot apply to the selected node while it shows; its keys
    // act as before once it is closed.
    void treeMenuGreysWhatCannotApply_data() {
        QTest::addColumn<QString>("tree");
        QTest::addColumn<QString>("selected"); // empty: nothing
        QTest::addColumn<QStringList>("enabled");
        // These four entries are enabled in every row, whatever is selected or even with nothing
        // selected.
        const QStringList always{QStringLiteral("Menu_NewItem"), QStringLiteral("Menu_NewSubItem"),
                                 QStringLiteral("Menu_ImportPage"),
                                 QStringLiteral("Menu_ImportNav")};
        QTest::newRow("empty tree") << QString() << QString() << always;
        QTest::newRow("nothing selected") << QString::fromLatin1(kSample) << QString() << always;
        // The first top-level node can be deleted and moved down. It has no previous sibling to
        // move up past or move into, and no level to move out of.
        QTest::newRow("first top-level node")
            << QString::fromLatin1(kSample) << "0"
            << always + QStringList{QStringLiteral("DeleteItem1"), QStringLiteral("Menu_MoveDown")};
        QTest::newRow("middle child")
            << QString::fromLatin1(kSample) << "1.1"
            << always + QStringList{QStringLiteral("DeleteItem1"), QStringLiteral("Menu_MoveUp"),
                                    QStringLiteral("Menu_MoveDown"), QStringLiteral("Menu_MoveIn"),
                                    QStringLiteral("Menu_MoveOut")};
        // Hammer is an only child, so besides delete only moving out applies.
        QTest::newRow("only child")
            << QString::fromLatin1(kSample) << "1.0.0"
            << always + QStringList{QStringLiteral("DeleteItem1"), QStringLiteral("Menu_MoveOut")};
    }
    void treeMenuGreysWhatCannotApply() {
        QFETCH(QString, tree);
        QFETCH(QString, selected);
        QFETCH(QStringList, enabled);
        if (!tree.isEmpty())
            setTree(tree.toUtf8().constData());
        view()->expandAll();
        if (!selected.isEmpty())
            click(selected);
        QMenu* menu = f->find<QMenu>("PopupMenu1");
        menu->popup(view()->mapToGlobal(QPoint(10, 10)));
        QTRY_VERIFY(menu->isVisible());
        QStringList on;
        // Only named, non-separator, enabled entries count. Undo and redo are left out, since
        // their state follows the undo stack and not the selected node.
        for (QAction* entry : menu->actions()) {
            if (!entry->isSeparator() && entry->isEnabled() && !entry->objectName().isEmpty() &&
                !entry->objectName().startsWith(u"Menu_Undo") &&
                !entry->objectName().startsWith(u"Menu_Redo"))
                on << entry->objectName();
        }
        // Both lists are sorted, so only which entries are enabled is compared, not their menu
        // order.
        on.sort();
        enabled.sort();
        QCOMPARE(on, enabled);
        menu->hide();
        QTRY_VERIFY(!menu->isVisible());
        // Closed, every entry's key works again: Del with nothing selected says so.
        QVERIFY(entry("DeleteItem1")->isEnabled());
        if (selected.isEmpty()) {
            view()->setFocus();
            QTest::keyClick(view(), Qt::Key_Delete);
            QCOMPARE(f->dialogs.messages.back().text,
                     QStringLiteral("No menu item selected - Please select an item first."));
        }
    }

    void keysActWhereTheFocusIs() {
        setTree(kSample);
        click(QStringLiteral("2"));
        // Del in a field deletes a character; in the tree it deletes the node.
        f->form->options().setOn(Opt::NoNag, true);
        QLineEdit* label = field("ItemLabel1");
        label->setFocus();
        // With the cursor at position 0, Del removes the "C" of "Contact" and leaves the tree's
        // seven nodes alone.
        label->setCursorPosition(0);
        QTest::keyClick(label, Qt::Key_Delete);
        QCOMPARE(label->text(), QStringLiteral("ontact"));
        QCOMPARE(tree().size(), 7u);
        // F5 adds an item from any control of the page.
        QTest::keyClick(label, Qt::Key_F5);
        QCOMPARE(tree().size(), 8u);
        view()->setFocus();
        QTest::keyClick(view(), Qt::Key_Delete);
        QCOMPARE(tree().size(), 7u);
        // Undo and redo keys in the tree.
        QTest::keyClick(view(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(tree().size(), 8u);
        QTest::keyClick(view(), Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(tree().size(), 7u);
        QTest::keyClick(view(), Qt::Key_Z, Qt::ControlModifier);
        QTest::keyClick(view(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(tree().size(), 7u);
    }

    void saveAndLoad() {
        const std::string file = f->programDir + "menu.txt";
        setTree(kSample);
        // The answers are optional: the first one reset to empty cancels the first save, and the
        // second names the file.
        f->dialogs.files = {QString(), qs(file)};
        f->dialogs.files.front().reset(); // the first save is cancelled
        press("SaveItems");
        QVERIFY(!QFile::exists(qs(file)));
        // The second button uses the second answer, so the file is written by this press.
        f->find<QPushButton>("Button2")->click(); // "Save Project", the twin
        QCOMPARE(f->dialogs.fileDialogs.back().title,
                 QStringLiteral("Save menu tree as text file"));
        QCOMPARE(f->dialogs.fileDialogs.back().filter, QStringLiteral("Text files (*.txt)|*.TXT"));
        QVERIFY(f->dialogs.fileDialogs.back().confirmOverwrite);
        QFile saved(qs(file));
        QVERIFY(saved.open(QIODevice::ReadOnly));
        // The saved file matches kSample byte for byte, CRLF line ends included.
        QCOMPARE(saved.readAll().toStdString(), std::string(kSample));
        QCOMPARE(f->form->project().rememberedTreeFile(), file);
        QVERIFY(!f->form->project().isModified());

        // Loading selects the first node; the load dialog remembers no name.
        const std::string other = f->programDir + "other.txt";
        QFile out(qs(other));
        QVERIFY(out.open(QIODevice::WriteOnly));
        // LF-only lines, with "deep" two levels below Z, make the load stop at that line.
        out.write("X[Y]\nZ\n\t\tdeep\n");
        out.close();
        f->dialogs.files = {qs(other)};
        f->find<QPushButton>("Button1")->click();
        QCOMPARE(f->dialogs.fileDialogs.back().title,
                 QStringLiteral("Load menu tree from text file"));
        QCOMPARE(f->dialogs.messages.back().text,
                 QStringLiteral("Invalid level (2) for item \"deep\""));
        QCOMPARE(dump(), (L({"0:X[Y]", "0:Z"}))); // the lines before it stay
        QVERIFY(f->form->fileDialogs().loadTree().fileName.isEmpty());
        // The load dialog reopens in the folder of the last load.
        QCOMPARE(f->form->fileDialogs().loadTree().initialDir, qs(f->programDir));
        QCOMPARE(f->form->project().rememberedTreeFile(), file);
        // One undo brings back kSample, so even the part-way load was a single step.
        editor().UndoClick();
        QCOMPARE(bytes(), std::string(kSample));

        f->dialogs.files = {qs(file)};
        press("LoadItems");
        QCOMPARE(bytes(), std::string(kSample));
        // A successful load makes the first top-level node current; its label then fills in
        // through the delayed report.
        QCOMPARE(editor().currentNode(), tree().firstTopLevel());
        QTRY_COMPARE(field("ItemLabel1")->text(), QStringLiteral("Home"));
    }

    // A tree file of the Windows program, in its code page: the labels show as written, an edit
    // of another node keeps them, and the save writes them in UTF-8.
    void windows1252TreeFileKeepsItsCharacters() {
        const std::string file = f->programDir + "old.txt";
        // The bytes here are in the Windows code page, not in UTF-8.
        tarvinex::writeFileSafely(file, "Caf\xE9[Kaffee],caf\xE9.htm\r\n"
                                        "\tM\xFCsli[M\xFC"
                                        "esli \x80 2]\r\n"
                                        "Other[Andere]\r\n");
        f->dialogs.files = {qs(file)};
        press("LoadItems");
        QTRY_COMPARE(field("ItemLabel1")->text(), QStringLiteral("Caf\u00E9"));
        click(QStringLiteral("0.0"));
        QCOMPARE(field("ItemLabel2")->text(), QStringLiteral("M\u00FCesli \u20AC 2"));
        click(QStringLiteral("1"));
        // Only the Other node is edited; the nodes loaded with code-page text must come back
        // unchanged.
        typeInto(field("ItemLabel1"), QStringLiteral("Neu"));
        const std::string saved = f->programDir + "new.txt";
        f->dialogs.files = {qs(saved)};
        press("SaveItems");
        // The saved file holds the edited node plus the untouched nodes, re-encoded as UTF-8.
        QCOMPARE(tarvinex::readWholeFile(saved),
                 std::string("Caf\xC3\xA9[Kaffee],caf\xC3\xA9.htm\r\n"
                             "\tM\xC3\xBCsli[M\xC3\xBC"
                             "esli \xE2\x82\xAC 2]\r\n"
                             "Neu[Andere]\r\n"));
    }

    void imageNoteNamesThePreviewFolder() {
        const auto* note = f->find<QLabel>("ImageNote");
        QCOMPARE(note->text(), QStringLiteral("Note: for preview, copy images to application dir "
                                              "or use absolute paths!"));
        // The visible note text is fixed; the actual program folder appears only in the accessible
        // description.
        QVERIFY(note->accessibleDescription().contains(qs(f->programDir)));
    }

    // A page with the applet block replaces the tree, the options and the fragments in one
    // undoable step; the controls and the Sample follow both ways.
    void importPageAndUndo() {
        setTree(kSample);
        // The page is made by the generator itself in full-page mode from its own options and
        // tree, so an import has known values to find.
        tarvinex::GeneratorOptions pageOptions;
        pageOptions.setText(Opt::BgColor, "102030");
        pageOptions.setOn(Opt::isVertical, true);
        pageOptions.setOn(Opt::IncludeBasicHTML, true);
        pageOptions.setText(Opt::PreAppletLines, "<p>Before</p>");
        MenuTree pageTree;
        tarvinex::readTreeText(pageTree, "One[Eins],one.htm\r\n\tTwo[Zwei]\r\n");
        const std::string file = f->programDir + "page.htm";
        tarvinex::writeFileSafely(
            file, tarvinex::generate(pageOptions, pageTree, tarvinex::GenerationMode::FullPage, 1)
                      .toFileBytes());
        const std::string before = bytes();
        const std::string bgBefore = f->form->options().text(Opt::BgColor);

        f->dialogs.answers = {QMessageBox::Cancel};
        entry("Menu_ImportPage")->trigger();
        QCOMPARE(bytes(), before);
        // With Cancel, no file dialog is recorded at all, so the question comes before the file
        // choice.
        QVERIFY2(f->dialogs.fileDialogs.empty(), "the question comes first");

        f->dialogs.answers = {QMessageBox::Ok};
        f->dialogs.files = {qs(file)};
        entry("Menu_ImportPage")->trigger();
        QCOMPARE(f->dialogs.fileDialogs.back().title, QStringLiteral("Import menu from page"));
        QCOMPARE(f->dialogs.fileDialogs.back().filter,
                 QStringLiteral("HTML files (*.htm; *.html)|*.HTM;*.HTML"));
        // The imported tree keeps link and level, while the bracketed labels come out empty.
        QCOMPARE(bytes(), std::string("One[],one.htm\r\n\tTwo[]\r\n"));
        QCOMPARE(editor().currentNode(), tree().firstTopLevel());
        QCOMPARE(f->find<QLineEdit>("BgColor")->text(), QStringLiteral("102030"));
        QVERIFY(f->find<QRadioButton>("isVertical")->isChecked());
        QCOMPARE(f->form->options().text(Opt::PreAppletLines), "<p>Before</p>");
        const auto* sample = f->find<tarvinex::ui::SampleButton>("PreviewButton");
        // "102030" read as hex pairs gives red 0x10, green 0x20 and blue 0x30 on the Sample
        // button.
        QCOMPARE(sample->backgroundColor(), QColor(0x10, 0x20, 0x30));

        editor().UndoClick();
        QCOMPARE(bytes(), before);
        QCOMPARE(f->form->options().text(Opt::BgColor), bgBefore);
        QVERIFY(!f->find<QRadioButton>("isVertical")->isChecked());
        // After the undo, the Sample's colour is HexToColor of the background text from before the
        // import.
        QCOMPARE(sample->backgroundColor(), tarvinex::ui::AppearanceEditor::HexToColor(bgBefore));
        editor().RedoClick();
        QCOMPARE(f->find<QLineEdit>("BgColor")->text(), QStringLiteral("102030"));
        QCOMPARE(bytes(), std::string("One[],one.htm\r\n\tTwo[]\r\n"));
    }

    void importNavigationListAndUndo() {
        setTree(kSample);
        // With NoNag on there is no question, so no Ok answer is queued.
        f->form->options().setOn(Opt::NoNag, true); // no question
        f->form->options().setOn(Opt::DefLang2, true);
        const std::string file = f->programDir + "nav.htm";
        tarvinex::writeFileSafely(file, "<nav><ul><li><a href=\"a.htm\">A</a><ul><li>B</li></ul>"
                                        "</li></ul></nav>");
        const std::string before = bytes();
        f->dialogs.files = {qs(file)};
        entry("Menu_ImportNav")->trigger();
        // The link text and the plain list item both land in the bracketed part, with an empty
        // first label; the nested list becomes level 1.
        QCOMPARE(bytes(), std::string("[A],a.htm\r\n\t[B]\r\n"));
        editor().UndoClick();
        QCOMPARE(bytes(), before);

        // A page without a list: the error box, and the tree as it was.
        tarvinex::writeFileSafely(file, "<p>none</p>");
        f->dialogs.files = {qs(file)};
        entry("Menu_ImportNav")->trigger();
        // A page without a list is reported with the error icon, and the tree is left as it was.
        QCOMPARE(f->dialogs.messages.back().icon, FakeDialogService::Icon::Error);
        QCOMPARE(f->dialogs.messages.back().text,
                 QStringLiteral("The page holds no navigation list."));
        QCOMPARE(bytes(), before);
    }

    void undoRedoRoundTrip() {
        // Every kind of change, each one step; undoing all gives back each earlier tree file byte
        // for byte, redoing all gives back the later ones.
        setTree(kSample);
        view()->expandAll();
        std::vector<std::string> states{bytes()};
        // Records the tree bytes after each change, so states[i] is the tree after change i and
        // states[0] the starting tree.
        const auto step = [&] { states.push_back(bytes()); };
        f->form->options().setOn(Opt::NoNag, true);
        click(QStringLiteral("1.0"));
        press("NewSubItem");
        step();
        typeInto(field("ItemLabel1"), QStringLiteral("Saw"));
        step();
        typeInto(field("ItemLink"), QStringLiteral("saw.htm"));
        step();
        click(QStringLiteral("1.2"));
        view()->setFocus();
        QTest::keyClick(view(), Qt::Key_Right, Qt::AltModifier);
        step();
        QTest::keyClick(view(), Qt::Key_Left, Qt::AltModifier);
        step();
        QTest::keyClick(view(), Qt::Key_Up, Qt::AltModifier);
        step();
        // The drag is run directly with the centre of row 0 as the drop point.
        editor().MenuTreeDragDrop(indexAt(QStringLiteral("2")),
                                  view()->visualRect(indexAt(QStringLiteral("0"))).center());
        step();
        click(QStringLiteral("2"));
        press("DeleteItem");
        step();
        press("DeleteAllItems");
        step();
        press("NewItem");
        step();
        QUndoStack* stack = f->form->session().undoStack();
        // Each of the ten changes must have added exactly one undo step.
        QCOMPARE(stack->count(), int(states.size()) - 1);
        // Twice: a whole-tree step keeps only the tree not shown, and the second round trades it
        // back again.
        for (int round = 0; round < 2; ++round) {
            // Undoing from the newest step must match each earlier state in turn; redoing must
            // then go forward through them again.
            for (std::size_t i = states.size() - 1; i > 0; --i) {
                stack->undo();
                QCOMPARE(bytes(), states[i - 1]);
            }
            for (std::size_t i = 1; i < states.size(); ++i) {
                stack->redo();
                QCOMPARE(bytes(), states[i]);
            }
        }
    }

    // Each row gives the picker button, the mode option to turn on (-1 for none), the default
    // path, the field that receives the pick, and the expected field text. Every pick returns
    // /snd/click.wav.
    void mediaPicker_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("mode"); // the radio button turned on, or -1 for none of them
        QTest::addColumn<QString>("defaultPath");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("expected");
        const QString pick = QStringLiteral("/snd/click.wav");
        QTest::newRow("sound, file name")
            << "ClickSound" << int(Opt::SNDUseFile) << QString() << "UseSoundclick"
            << "click.wav";
        QTest::newRow("sound, full path")
            << "ClickSound" << int(Opt::SNDUseFilePath) << QString() << "UseSoundclick"
            << "/snd/click.wav";
        QTest::newRow("sound, default path")
            << "MouseOverSound" << int(Opt::SNDUseThisPath) << "../sounds/"
            << "UseSoundfilename"
            << "../sounds/click.wav";
        // No separator is added: "sounds" plus "click.wav" gives "soundsclick.wav".
        QTest::newRow("sound, path without separator")
            << "MouseOverSound" << int(Opt::SNDUseThisPath) << "sounds"
            << "UseSoundfilename"
            << "soundsclick.wav";
        // With an empty default path, the this-path mode yields only the file name.
        QTest::newRow("sound, empty default path")
            << "ClickSound" << int(Opt::SNDUseThisPath) << QString() << "UseSoundclick"
            << "click.wav";
        // The background picker follows the image mode, here file name only, even though it picks
        // a .wav path.
        QTest::newRow("background follows the image group")
            << "GetBkgImage" << int(Opt::IMGUseFile) << QString() << "Background"
            << "click.wav";
        QTest::newRow("no mode: the full path") << "GetBkgImage" << -1 << QString() << "Background"
                                                << "/snd/click.wav";
    }
    void mediaPicker() {
        QFETCH(QString, button);
        QFETCH(int, mode);
        QFETCH(QString, defaultPath);
        QFETCH(QString, field);
        QFETCH(QString, expected);
        auto& options = f->form->options();
        // The other group's mode must not matter.
        options.setOn(Opt::IMGUseFilePath, true);
        options.setOn(Opt::SNDUseFilePath, true);
        if (mode >= 0) {
            options.setOn(static_cast<Opt>(mode), true);
        } else {
            // With no mode, only the image group's full-path option is turned off; the row expects
            // the full path all the same.
            options.setOn(Opt::IMGUseFilePath, false);
        }
        // Both default paths get the same value, so whichever group the button reads sees it.
        options.setText(Opt::DefaultSNDpath, defaultPath.toStdString());
        options.setText(Opt::DefaultIMGpath, defaultPath.toStdString());
        f->dialogs.files = {QStringLiteral("/snd/click.wav")};
        f->form->findChild<QToolButton*>(button)->click();
        // this->field is needed because the fetched QString named field hides the helper of the
        // same name.
        QCOMPARE(this->field(field.toLatin1().constData())->text(), expected);
        const bool sound = button.contains(u"Sound");
        QCOMPARE(f->dialogs.fileDialogs.back().filter,
                 sound ? QStringLiteral("AU Soundfiles (*.au)|*.AU|WAV Soundfiles (*.wav)|*.WAV")
                       : QStringLiteral("GIF Images (*.gif)|*.GIF"));
        // After a pick, the shared open dialog's filter is left empty.
        QVERIFY(f->form->fileDialogs().open().filter.isEmpty());
    }

    void itemImagePickComposesTheNode() {
        setTree(kSample);
        click(QStringLiteral("2"));
        auto& options = f->form->options();
        options.setOn(Opt::IMGUseThisPath, true);
        // The default path ends in a backslash, so the picked file's name is appended straight
        // after it: "img\contact.gif".
        options.setText(Opt::DefaultIMGpath, "img\\");
        // The second answer is empty, which cancels the second pick.
        f->dialogs.files = {QStringLiteral("/pics/contact.gif"), std::nullopt};
        f->find<QToolButton>("GetImageButton")->click();
        QCOMPARE(field("ItemImage")->text(), QStringLiteral("img\\contact.gif"));
        // The pick composes the node at once: Contact has no link or target, and the image follows
        // the labels.
        QCOMPARE(qs(tree().text(at(QStringLiteral("2")))),
                 QStringLiteral("Contact[Kontakt],img\\contact.gif"));
        // Cancelled: nothing changes, and the filter is emptied all the same.
        f->find<QToolButton>("GetImageButton")->click();
        QCOMPARE(field("ItemImage")->text(), QStringLiteral("img\\contact.gif"));
        QVERIFY(f->form->fileDialogs().open().filter.isEmpty());
    }
};

// Creates the application and runs each private slot as a test; every *_data slot supplies the
// rows for the slot of the same name.
QTEST_MAIN(TreeEditorTest)
#include "tree_editor_test.moc"
