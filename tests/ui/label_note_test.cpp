// The note beside the item fields on page 3 while a label holds what the menu cannot carry.
#include "store/tree_file.h"
#include "test_support.h"
#include "ui/controls/tree_view/menu_tree_model.h"
#include "ui/controls/tree_view/menu_tree_view.h"
#include "ui/pages/tree_editor.h"

#include <QAccessible>
#include <QLabel>

using tarvinex::kNoNode;
using tarvinex::NodeId;
using tarvinex::ui::MenuTreeView;

// Every test function gets a new form, shown on the tab at index 2, holding a two-item tree with
// the first item selected. The typed-label rows and the item-switching test therefore start with
// both fields holding "Home" and "Start", and no note showing.
class LabelNoteTest : public QObject {
    Q_OBJECT

private:
    // Rebuilt in init and released in cleanup, so nothing typed in one test function or data row
    // carries into the next.
    std::unique_ptr<FormFixture> f;

    // A language of 1 picks ItemLabel1, and any other value picks ItemLabel2.
    QLineEdit* field(int language) const {
        return f->find<QLineEdit>(language == 1 ? "ItemLabel1" : "ItemLabel2");
    }
    QLabel* note() const { return f->find<QLabel>("LabelNote"); }
    QLabel* imageNote() const { return f->find<QLabel>("ImageNote"); }
    // Selects the top-level item in row as a click does, and waits for the fields to follow.
    void select(std::size_t row) {
        // Passing kNoNode as the parent asks for a top-level item, so row 0 is "Home[Start]" and
        // row 1 is "Hello {x}[Hallo]" from the tree read in init.
        const NodeId node = f->form->tree().childAt(kNoNode, row);
        f->find<MenuTreeView>("MenuTree")->setCurrentIndex(f->form->treeModel()->indexOf(node));
        // QTRY_COMPARE keeps processing events and retrying until the editor reports the node, and
        // it fails at its timeout if the editor never catches up.
        QTRY_COMPARE(f->form->treeEditor().currentNode(), node);
    }
    // An empty expected text means LabelNote is hidden and ImageNote is shown, and any other text
    // means the reverse. The note must then match exactly and fit its label: a note 300 pixels
    // wide in the label's font, in a 280-pixel label, fails with "the note is cut off: 300
    // pixels".
    void checkNote(const QString& expected) {
        QCOMPARE(note()->isHidden(), expected.isEmpty());
        QCOMPARE(imageNote()->isHidden(), !expected.isEmpty());
        if (expected.isEmpty())
            return;
        QCOMPARE(note()->text(), expected);
        const int width = note()->fontMetrics().horizontalAdvance(expected);
        QVERIFY2(width <= note()->width(),
                 qPrintable(QStringLiteral("the note is cut off: %1 pixels").arg(width)));
    }

private Q_SLOTS:
    // The page is chosen and the window exposed before the tree is read, so the label widths that
    // checkNote measures against are real.
    void init() {
        f = std::make_unique<FormFixture>();
        f->form->pageControl()->setCurrentIndex(2);
        f->form->show();
        QVERIFY(QTest::qWaitForWindowExposed(f->form));
        // The second item's first label holds "{x}", which selectedItems relies on to bring up a
        // note about label 1 by selection alone.
        tarvinex::readTreeText(f->form->tree(), "Home[Start],index.htm\r\n"
                                                "Hello {x}[Hallo],h.htm\r\n");
        select(0);
    }
    void cleanup() {
        // Any fault the fake dialog service collected during the test fails it here, listed
        // comma-separated, before the form is destroyed.
        QVERIFY2(f->dialogs.faults().isEmpty(), qPrintable(f->dialogs.faults().join(u',')));
        f.reset();
    }

    // The about column is 0 when no note is expected, and otherwise 1 or 2 for the field whose
    // accessible description must carry the note.
    void typedLabels_data() {
        QTest::addColumn<QString>("label1");
        QTest::addColumn<QString>("label2");
        QTest::addColumn<QString>("expected"); // empty: no note, the image note shows
        QTest::addColumn<int>("about");        // the field the note is about
        // The expected notes hold UTF-8 byte escapes, so they are decoded explicitly rather than
        // passed through the default conversion.
        const auto text = [](const char* text) { return QString::fromUtf8(text); };
        QTest::newRow("labels it can carry") << "Home"
                                             << "Start" << QString() << 0;
        // A bar that is not leading, blanks, parentheses, angle brackets, an ampersand and quotes
        // all leave the note hidden.
        QTest::newRow("a bar inside, blanks and other punctuation") << "a|b (c) <d> & \"e\""
                                                                    << " |x" << QString() << 0;
        QTest::newRow("a comma in the first")
            << "A, B"
            << "Start"
            << text("Note: \",\" in label 1 breaks the menu; \"\xE2\x80\x9A\" looks the "
                    "same.")
            << 1;
        QTest::newRow("a curly bracket in the second")
            << "Home"
            << "Hallo {x}"
            << text("Note: \"{\" in label 2 breaks the menu; \"\xE2\x9D\xB4\" looks the "
                    "same.")
            << 2;
        QTest::newRow("a bar in front")
            << "|Home"
            << "Start"
            << text("Note: a leading \"|\" in label 1 breaks the menu; \"\xC7\x80\" "
                    "looks the same.")
            << 1;
        // Both fields hold characters the menu cannot carry, yet the note names only label 1's
        // "]". When both fields have trouble, the first field wins.
        QTest::newRow("both: the first field's first")
            << "x]y{"
            << "[z"
            << text("Note: \"]\" in label 1 breaks the menu; \"\xE2\x81\x86\" looks the "
                    "same.")
            << 1;
    }
    void typedLabels() {
        QFETCH(QString, label1);
        QFETCH(QString, label2);
        QFETCH(QString, expected);
        QFETCH(int, about);
        // Both descriptions are captured before typing so the test can later prove that typing the
        // labels back restores them exactly.
        const QString descriptions[] = {field(1)->accessibleDescription(),
                                        field(2)->accessibleDescription()};
        typeInto(field(1), label1);
        typeInto(field(2), label2);
        checkNote(expected);

        // The labels stay as typed, in the fields and in the item.
        QCOMPARE(field(1)->text(), label1);
        QCOMPARE(field(2)->text(), label2);
        const NodeId item = f->form->treeEditor().currentNode();
        // The item's stored text joins label1, "[", label2, "]" and its link. For example, "Home"
        // and "Hallo {x}" give "Home[Hallo {x}],index.htm", so the typed characters are kept and
        // the link survives the edits.
        QCOMPARE(qs(f->form->tree().text(item)),
                 label1 + u'[' + label2 + QStringLiteral("],index.htm"));

        // A screen reader hears the note with the field it is about.
        if (about != 0)
            QCOMPARE(field(about)->accessibleDescription(), expected);
        else
            QCOMPARE(field(1)->accessibleDescription(), descriptions[0]);
        // The note label's own accessible description must contain "no escape" in every row,
        // including rows where the note is hidden.
        QAccessibleInterface* said = QAccessible::queryAccessibleInterface(note());
        QVERIFY(said);
        QVERIFY(said->text(QAccessible::Description).contains(QStringLiteral("no escape")));

        // Typed away again, the note goes.
        typeInto(field(1), QStringLiteral("Home"));
        // Typing "Home" and "Start" back is the same state init left, so no note may remain.
        typeInto(field(2), QStringLiteral("Start"));
        checkNote({});
        QCOMPARE(field(1)->accessibleDescription(), descriptions[0]);
        QCOMPARE(field(2)->accessibleDescription(), descriptions[1]);
    }

    // The fields follow the selected item, and the note follows the fields.
    void selectedItems() {
        // Item 0 ("Home[Start]") shows no note. Item 1's "{x}" in label 1 shows one, and going
        // back to item 0 hides it again without any typing.
        checkNote({});
        select(1);
        checkNote(QString::fromUtf8(
            "Note: \"{\" in label 1 breaks the menu; \"\xE2\x9D\xB4\" looks the same."));
        select(0);
        checkNote({});
    }
};

QTEST_MAIN(LabelNoteTest)
#include "label_note_test.moc"
