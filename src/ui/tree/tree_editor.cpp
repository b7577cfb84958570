/*
 * Drives page 3 of the window: it wires the tree view, the item fields, the item buttons and the
 * pop-up menu entries to handlers that each run under guarded(), and turns what they do into
 * Session calls. Those calls are inserts, removals, moves, whole-tree changes and item text
 * changes, each recorded as an undo step. Selecting a node loads its decoded item text into the
 * fields, and editing a field composes the fields back into the node's text. Three pieces of state
 * tie the handlers together. m_current is the node the editor last made current. m_fieldsLoading
 * stops field changes made by the program from being recorded as edits. m_treeChanging stops the
 * fields from being reloaded while the tree's shape is being changed.
 */
#include "ui/tree/tree_editor.h"

#include "model/item_text.h"
#include "store/project.h"
#include "ui/common/dialog_service.h"
#include "ui/common/guarded.h"
#include "ui/tree/menu_tree_model.h"
#include "ui/tree/menu_tree_view.h"
#include "ui/tree/structure_page.h"
#include "ui/common/qt_text.h"
#include "ui/tree/session.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QToolButton>
#include <QUndoStack>

namespace tarvinex::ui {

namespace {

// Which field a change came from; a run of changes to one field of one node is one undo step.
enum FieldKey { kLabel1, kLabel2, kLink, kTarget, kImage };

} // namespace

TreeEditor::TreeEditor(Session& session, DialogService& dialogs, StructurePage& page,
                       QWidget* window, FileDialogState& loadTreeDialog,
                       FileDialogState& saveTreeDialog)
    : m_session(session), m_dialogs(dialogs), m_page(page), m_window(window),
      m_loadTreeDialog(loadTreeDialog), m_saveTreeDialog(saveTreeDialog) {
    // Setting the model first gives the view its selection model, which selectedNode and
    // selectNode rely on.
    m_page.tree()->setModel(m_session.model());
    connectControls();
}

// Any error thrown by a handler ends that handler and shows the error box over m_window; the slot
// itself returns normally.
template <class F>
void TreeEditor::handle(F&& handler) {
    guarded(m_dialogs, m_window, std::forward<F>(handler));
}

void TreeEditor::connectControls() {
    MenuTreeView* tree = m_page.tree();
    // This fires on every left-button release in the tree, including on empty space, and reloads
    // the fields at once.
    connect(tree, &MenuTreeView::clickedInTree, this,
            [this] { handle([this] { MenuTreeClick(); }); });
    // This arrives kChangeDelayMs after a selection change, so whatever changed the selection has
    // finished by then.
    connect(tree, &MenuTreeView::selectionChangeReported, this,
            [this] { handle([this] { MenuTreeChange(); }); });
    connect(tree, &MenuTreeView::dropRequested, this,
            [this](const QModelIndex& dragged, const QPoint& at) {
                // handle() runs the lambda at once inside the slot, so capturing the signal's
                // arguments by reference stays valid.
                handle([&] { MenuTreeDragDrop(dragged, at); });
            });
    // A request with kNoNode clears the selection; any other node is shown, selected and loaded
    // into the fields.
    connect(&m_session, &Session::selectionRequested, this,
            [this](NodeId node) { handle([&] { selectNode(node); }); });

    // textChanged also fires for setText calls made by the program; ItemChange ignores those while
    // m_fieldsLoading is set.
    for (QLineEdit* field :
         {m_page.itemLabel1(), m_page.itemLabel2(), m_page.itemLink(), m_page.itemImage()}) {
        // Typed or set by the program: every change composes.
        connect(field, &QLineEdit::textChanged, this,
                [this, field] { handle([&] { ItemChange(field); }); });
    }
    QComboBox* target = m_page.itemTarget();
    // Only typing (textEdited) and picking from the list (activated) count as changes; setEditText
    // calls made by this class run neither, so ItemChange cannot re-enter itself.
    connect(target->lineEdit(), &QLineEdit::textEdited, this,
            [this, target] { handle([&] { ItemChange(target); }); });
    connect(target, &QComboBox::activated, this,
            [this, target] { handle([&] { ItemChange(target); }); });
    // Only these two fields have exit handlers, so only they are watched for losing focus.
    m_page.itemLabel1()->installEventFilter(this);
    m_page.itemLink()->installEventFilter(this);

    // The button is passed on as the sender so that NewItemClick can tell a sub-item from its
    // objectName.
    const auto onClick = [this](const char* name, auto method) {
        QPushButton* button = m_page.button(name);
        connect(button, &QPushButton::clicked, this,
                [this, button, method] { handle([&] { method(this, button); }); });
    };
    onClick("NewItem", [](TreeEditor* e, QObject* s) { e->NewItemClick(s); });
    onClick("NewSubItem", [](TreeEditor* e, QObject* s) { e->NewItemClick(s); });
    onClick("DeleteItem", [](TreeEditor* e, QObject*) { e->DeleteItemClick(); });
    onClick("DeleteAllItems", [](TreeEditor* e, QObject*) { e->DeleteAllItemsClick(); });
    onClick("UnfoldButton", [](TreeEditor* e, QObject*) { e->UnfoldButtonClick(); });
    onClick("FoldButton", [](TreeEditor* e, QObject*) { e->FoldButtonClick(); });
    onClick("LoadItems", [](TreeEditor* e, QObject*) { e->LoadItemsClick(); });
    onClick("SaveItems", [](TreeEditor* e, QObject*) { e->SaveItemsClick(); });

    const auto onEntry = [this](const char* name, auto method) {
        QAction* entry = m_page.entry(name);
        connect(entry, &QAction::triggered, this,
                [this, entry, method] { handle([&] { method(this, entry); }); });
    };
    // All four entries share one handler, which decides between item and sub-item from the entry's
    // name.
    for (const char* add : {"Menu_NewItem", "Menu_NewSubItem", "Menu_NewItem2", "Menu_NewSubItem2"})
        onEntry(add, [](TreeEditor* e, QObject* s) { e->NewItemClick(s); });
    onEntry("DeleteItem1", [](TreeEditor* e, QObject*) { e->DeleteItemClick(); });
    onEntry("Menu_MoveUp", [](TreeEditor* e, QObject*) { e->MoveUpClick(); });
    onEntry("Menu_MoveDown", [](TreeEditor* e, QObject*) { e->MoveDownClick(); });
    onEntry("Menu_MoveIn", [](TreeEditor* e, QObject*) { e->MoveInClick(); });
    onEntry("Menu_MoveOut", [](TreeEditor* e, QObject*) { e->MoveOutClick(); });
    for (const char* undo : {"Menu_Undo", "Menu_Undo2"})
        onEntry(undo, [](TreeEditor* e, QObject*) { e->UndoClick(); });
    for (const char* redo : {"Menu_Redo", "Menu_Redo2"})
        onEntry(redo, [](TreeEditor* e, QObject*) { e->RedoClick(); });

    // The undo entries are usable exactly when there is something to undo or redo.
    QUndoStack* stack = m_session.undoStack();
    // Each entry takes the stack's current state now and then follows every later change of it.
    for (const char* name : {"Menu_Undo", "Menu_Undo2"}) {
        QAction* a = m_page.entry(name);
        a->setEnabled(stack->canUndo());
        connect(stack, &QUndoStack::canUndoChanged, a, &QAction::setEnabled);
    }
    for (const char* name : {"Menu_Redo", "Menu_Redo2"}) {
        QAction* a = m_page.entry(name);
        a->setEnabled(stack->canRedo());
        connect(stack, &QUndoStack::canRedoChanged, a, &QAction::setEnabled);
    }
}

bool TreeEditor::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut) {
        // Leaving the field for another control of the window; switching windows is no exit.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // Focus leaving for another window or for a pop-up menu is not treated as leaving the
        // field.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            if (watched == m_page.itemLabel1())
                handle([this] { ItemLabel1Exit(); });
            else if (watched == m_page.itemLink())
                handle([this] { ItemLinkExit(); });
        }
    }
    // The event is only observed here, never consumed; the field still receives it.
    return QObject::eventFilter(watched, event);
}

NodeId TreeEditor::currentNode() const {
    // This is the node of m_current, which can differ from the selection, for example while a new
    // node is being inserted.
    return m_session.model()->nodeOf(m_current);
}

NodeId TreeEditor::selectedNode() const {
    const QItemSelectionModel* selection = m_page.tree()->selectionModel();
    if (!selection)
        return kNoNode;
    // Only the first selected row counts; the result is kNoNode when nothing is selected or the
    // view has no selection model yet.
    const QModelIndexList rows = selection->selectedRows();
    return rows.isEmpty() ? kNoNode : m_session.model()->nodeOf(rows.first());
}

void TreeEditor::setField(QLineEdit* field, const std::string& text) {
    // A change runs the field's change handler at once; the same text runs nothing.
    const QString value = toQt(text);
    // Skipping equal text avoids a textChanged signal, and with it an extra ItemChange.
    if (field->text() != value)
        field->setText(value);
}

void TreeEditor::showNode(NodeId node) {
    MenuTreeView* view = m_page.tree();
    const MenuTree& tree = m_session.tree();
    // Every ancestor from the parent up to the top level is expanded, so the node's row exists in
    // the view before it is scrolled to.
    for (NodeId p = tree.parent(node); p != kNoNode; p = tree.parent(p))
        view->expand(m_session.model()->indexOf(p));
    view->scrollTo(m_session.model()->indexOf(node));
}

void TreeEditor::selectNode(NodeId node) {
    MenuTreeView* view = m_page.tree();
    if (node == kNoNode) {
        view->selectionModel()->clearSelection();
        return;
    }
    // The fields are refilled at once rather than waiting for the delayed selection report.
    const QModelIndex index = m_session.model()->indexOf(node);
    showNode(node);
    view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    m_current = index;
    // An undone or redone step shows its node's fields at once.
    MenuTreeClick();
}

// ---- The item fields ----------------------------------------------------------------------

void TreeEditor::MenuTreeClick() {
    const MenuTree& tree = m_session.tree();
    // During an insert, delete or clear, the fields are left as the changing handler set them.
    if (tree.empty() || m_treeChanging)
        return;
    // While the flag is set, the field changes below are not composed into the node's text; the
    // scope guard clears it even if decoding throws.
    m_fieldsLoading = true;
    const auto done = qScopeGuard([this] { m_fieldsLoading = false; });
    if (const NodeId node = selectedNode(); node != kNoNode) {
        m_current = m_session.model()->indexOf(node);
        // decodeItem is given the node's depth in the tree as well as its text.
        const ItemFields fields = decodeItem(tree.text(node), tree.level(node));
        setField(m_page.itemLabel1(), fields.label1);
        setField(m_page.itemLabel2(), fields.label2);
        setField(m_page.itemLink(), fields.link);
        m_page.itemTarget()->setEditText(toQt(fields.target));
        setField(m_page.itemImage(), fields.image);
    }
    // The node pictures follow the structure; the view repaints them as it changes.
}

void TreeEditor::MenuTreeChange() {
    MenuTreeClick();
}

// All five fields are recomposed into the item text on every change, not just the field that
// changed.
void TreeEditor::ItemChange(QObject* sender) {
    if (m_fieldsLoading)
        return;
    const NodeId node = selectedNode();
    if (node == kNoNode)
        return;
    const GeneratorOptions& options = m_session.project().options();
    ItemFields fields;
    fields.label1 = m_page.itemLabel1()->text().toStdString();
    fields.label2 = m_page.itemLabel2()->text().toStdString();
    fields.link = m_page.itemLink()->text().toStdString();
    fields.target = m_page.itemTarget()->currentText().toStdString();
    fields.image = m_page.itemImage()->text().toStdString();
    const ComposedItem composed =
        composeItem(fields, options.text(Opt::DefaultTarget), options.imagePathMode(),
                    options.text(Opt::DefaultIMGpath));
    // The composed target can differ from the one typed, and it is written back to the combo box;
    // setEditText does not emit textEdited, so this does not loop.
    if (composed.target != fields.target)
        m_page.itemTarget()->setEditText(toQt(composed.target));
    // The key lets a run of edits to one field of one node merge into a single undo step; a sender
    // not in this list keeps -1.
    int key = -1;
    if (sender == m_page.itemLabel1())
        key = kLabel1;
    else if (sender == m_page.itemLabel2())
        key = kLabel2;
    else if (sender == m_page.itemLink())
        key = kLink;
    else if (sender == m_page.itemTarget())
        key = kTarget;
    else if (sender == m_page.itemImage())
        key = kImage;
    m_session.setText(node, composed.text, key);
}

void TreeEditor::ItemLabel1Exit() {
    if (m_page.itemLabel1()->text() != QLatin1String("-"))
        return;
    const NodeId current = currentNode();
    // Whether anything will change is decided before the fields are reset. A node that is already
    // a separator, with fields that already match, therefore opens no empty undo step.
    const bool changes = (selectedNode() != kNoNode && (m_page.itemLabel2()->text() != u"-" ||
                                                        !m_page.itemLink()->text().isEmpty())) ||
                         (current != kNoNode && m_session.tree().text(current) != kSeparatorItem);
    // The step is opened before the setField calls, because each of them runs ItemChange and
    // setText, and those must fall inside the one "Separator" step.
    if (changes)
        m_session.beginStep(tr("Separator"));
    const auto endStep = qScopeGuard([&] {
        if (changes)
            m_session.endStep();
    });
    setField(m_page.itemLabel2(), "-");
    setField(m_page.itemLink(), "");
    m_page.itemTarget()->setEditText({});
    // Focus moves to the target field, so the cursor leaves the separator's label.
    m_page.itemTarget()->setFocus(Qt::OtherFocusReason);
    if (const NodeId node = currentNode(); node != kNoNode)
        m_session.setText(node, std::string(kSeparatorItem));
}

void TreeEditor::ItemLinkExit() {
    const std::string& defaultTarget = m_session.project().options().text(Opt::DefaultTarget);
    QComboBox* target = m_page.itemTarget();
    // A non-empty link gets the default target unless the option holds kNoDefaultTarget; an empty
    // link clears the target.
    if (!m_page.itemLink()->text().isEmpty() && defaultTarget != kNoDefaultTarget)
        target->setEditText(toQt(defaultTarget));
    else
        target->setEditText({});
}

// ---- Adding, deleting, folding ------------------------------------------------------------

void TreeEditor::NewItemClick(QObject* sender) {
    const QString name = sender ? sender->objectName() : QString();
    // Only these three sender names add a sub-item; any other sender, or none, adds an item at the
    // current node's level.
    const bool subItem =
        name == u"NewSubItem" || name == u"Menu_NewSubItem" || name == u"Menu_NewSubItem2";
    m_treeChanging = true;
    const auto done = qScopeGuard([this] { m_treeChanging = false; });
    {
        // The fields are reset to the new-item values before the node exists, and the flag keeps
        // those changes from being recorded against the old node.
        m_fieldsLoading = true;
        const auto loaded = qScopeGuard([this] { m_fieldsLoading = false; });
        setField(m_page.itemLabel1(), std::string(kNewItemLabel));
        setField(m_page.itemLabel2(), std::string(kNewItemLabel));
        setField(m_page.itemLink(), "");
        m_page.itemTarget()->setEditText({});
        setField(m_page.itemImage(), "");
    }
    const MenuTree& tree = m_session.tree();
    const NodeId current = currentNode();
    NodeId parent = kNoNode;
    // A sub-item goes under the current node, and an item goes beside it under the same parent.
    // With an empty tree or no current node, the new node goes at the top level. In every case it
    // is appended after the parent's last child.
    if (!tree.empty() && current != kNoNode)
        parent = subItem ? current : tree.parent(current);
    const NodeId node =
        m_session.insertNode(parent, tree.childCount(parent), std::string(kNewItemText),
                             subItem ? tr("New SubItem") : tr("New Item"));
    const QModelIndex index = m_session.model()->indexOf(node);
    m_current = index;
    showNode(node);
    m_page.tree()->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    // The flag is cleared here, before focusing label 1, so the delayed selection report can load
    // the new node's fields.
    m_treeChanging = false;
    m_page.itemLabel1()->setFocus(Qt::OtherFocusReason);
}

void TreeEditor::DeleteItemClick() {
    m_treeChanging = true;
    const auto done = qScopeGuard([this] { m_treeChanging = false; });
    const NodeId node = selectedNode();
    if (node == kNoNode) {
        m_dialogs.showMessage(m_window, DialogService::Icon::Information, tr("Information"),
                              tr("No menu item selected - Please select an item first."));
        return;
    }
    // Unless NoNag is on, anything other than Ok, including closing the box, cancels the delete.
    if (!m_session.project().options().isOn(Opt::NoNag) &&
        m_dialogs.ask(m_window, DialogService::Icon::Warning, tr("Warning"),
                      tr("Are you sure you wish to delete this menu item ?"),
                      QMessageBox::Ok | QMessageBox::Cancel) != QMessageBox::Ok)
        return;
    m_session.removeNode(node);
    // The tree's choice of the node in its place becomes the selected one.
    MenuTreeView* view = m_page.tree();
    // After the removal, the view's current index is the node the tree put in the removed node's
    // place; selecting it and then reloading the fields keeps the fields in step with the
    // selection.
    if (const QModelIndex next = view->currentIndex(); next.isValid())
        view->selectionModel()->select(next, QItemSelectionModel::ClearAndSelect);
    m_treeChanging = false;
    MenuTreeClick();
}

void TreeEditor::DeleteAllItemsClick() {
    m_treeChanging = true;
    const auto done = qScopeGuard([this] { m_treeChanging = false; });
    if (!m_session.project().options().isOn(Opt::NoNag) &&
        m_dialogs.ask(m_window, DialogService::Icon::Warning, tr("Warning"),
                      tr("Are you sure you wish to DELETE the ENTIRE MENU TREE ?"),
                      QMessageBox::Ok | QMessageBox::Cancel) != QMessageBox::Ok)
        return;
    // The whole clear is a single undo step. m_current is reset because its node no longer exists.
    m_session.changeWholeTree(tr("Delete all"), [this] { m_session.tree().clear(); });
    m_current = QPersistentModelIndex();
}

void TreeEditor::UnfoldButtonClick() {
    MenuTreeView* view = m_page.tree();
    // The view is hidden while every node is unfolded, so it is not repainted for each one.
    view->hide();
    view->expandAll();
    view->show();
}

void TreeEditor::FoldButtonClick() {
    MenuTreeView* view = m_page.tree();
    view->hide();
    view->collapseAll();
    view->show();
}

// ---- Moving nodes -------------------------------------------------------------------------

bool TreeEditor::MenuTreeDragOver() const {
    return true; // every place accepts the drop; the drop decides
}

void TreeEditor::MenuTreeDragDrop(const QModelIndex& dragged, const QPoint& at) {
    MenuTreeView* view = m_page.tree();
    const MenuTreeModel* model = m_session.model();
    const NodeId node = model->nodeOf(dragged);
    const NodeId target = model->nodeOf(view->indexAt(at));
    // A drop on the dragged node or anywhere inside its subtree is ignored.
    if (node == kNoNode || target == kNoNode || m_session.tree().isInSubtree(target, node))
        return;
    // No refresh runs during the move; the moved node stays selected.
    view->setChangeReports(false);
    const auto reportsBack = qScopeGuard([view] { view->setChangeReports(true); });
    // The node goes directly before the target, under the target's parent, and this is recorded as
    // one undo step.
    m_session.moveBefore(node, target);
    // The new parent is expanded so the moved node stays visible.
    if (const NodeId parent = m_session.tree().parent(node); parent != kNoNode)
        view->expand(model->indexOf(parent));
}

void TreeEditor::keyboardMove(NodeId parent, std::size_t row, const QString& action) {
    const NodeId node = selectedNode();
    // When moveNode reports that nothing moved, the selection and the view are left untouched.
    if (!m_session.moveNode(node, parent, row, action))
        return;
    m_current = m_session.model()->indexOf(node);
    showNode(node);
    m_page.tree()->setCurrentIndex(m_current);
}

void TreeEditor::MoveUpClick() {
    const NodeId node = selectedNode();
    const MenuTree& tree = m_session.tree();
    if (node == kNoNode || tree.previousSibling(node) == kNoNode)
        return;
    // The node moves to the row above its own under the same parent; for example, row 2 becomes
    // row 1.
    keyboardMove(tree.parent(node), tree.row(node) - 1, tr("Move Up"));
}

void TreeEditor::MoveDownClick() {
    const NodeId node = selectedNode();
    const MenuTree& tree = m_session.tree();
    if (node == kNoNode || tree.nextSibling(node) == kNoNode)
        return;
    keyboardMove(tree.parent(node), tree.row(node) + 1, tr("Move Down"));
}

void TreeEditor::MoveInClick() {
    const NodeId node = selectedNode();
    const MenuTree& tree = m_session.tree();
    if (node == kNoNode || tree.previousSibling(node) == kNoNode)
        return;
    // The node becomes the last child of the sibling above it. For example, with siblings A and B,
    // moving B in makes it the last child of A.
    const NodeId above = tree.previousSibling(node);
    keyboardMove(above, tree.childCount(above), tr("Move into Item Above"));
}

void TreeEditor::MoveOutClick() {
    const NodeId node = selectedNode();
    const MenuTree& tree = m_session.tree();
    if (node == kNoNode || tree.parent(node) == kNoNode)
        return;
    const NodeId parent = tree.parent(node);
    // The node leaves its parent and is placed directly after that parent among the parent's own
    // siblings. For example, with B under A at row 0, B goes to row 1 beside A.
    keyboardMove(tree.parent(parent), tree.row(parent) + 1, tr("Move out of Parent Item"));
}

void TreeEditor::UndoClick() {
    m_session.undoStack()->undo();
}

void TreeEditor::RedoClick() {
    m_session.undoStack()->redo();
}

// ---- The tree file ------------------------------------------------------------------------

void TreeEditor::SaveItemsClick() {
    // The button ignores whether the save happened.
    saveTreeThroughDialog();
}

bool TreeEditor::saveTreeThroughDialog() {
    Project& project = m_session.project();
    // The dialog starts at the remembered tree file; on cancel, false is returned and nothing is
    // remembered or saved.
    m_saveTreeDialog.fileName = fromLocalPath(project.rememberedTreeFile());
    if (!m_dialogs.runFileDialog(m_window, m_saveTreeDialog))
        return false;
    // The save dialog keeps its choice: the remembered tree file.
    project.setRememberedTreeFile(localPath(m_saveTreeDialog.fileName));
    // The choice is remembered before saving. If saveTree throws, markSaved is not reached, so the
    // project still counts as unsaved.
    project.saveTree(project.rememberedTreeFile());
    m_session.markSaved();
    return true;
}

void TreeEditor::LoadItemsClick() {
    const bool chosen = m_dialogs.runFileDialog(m_window, m_loadTreeDialog);
    const std::string path = localPath(m_loadTreeDialog.fileName);
    // The name is cleared whether or not a file was chosen, so the next load starts with an empty
    // name.
    m_loadTreeDialog.fileName.clear(); // the load dialog remembers nothing
    if (!chosen)
        return;
    // The load is a single undo step; the freshly loaded tree then counts as saved.
    m_session.changeWholeTree(tr("Load Tree"), [&] { m_session.project().loadTree(path); });
    m_session.markSaved();
    const MenuTree& tree = m_session.tree();
    if (tree.empty())
        return;
    // After a load that produced nodes, the first top-level node becomes current and selected.
    const QModelIndex first = m_session.model()->indexOf(tree.firstTopLevel());
    m_current = first;
    m_page.tree()->selectionModel()->setCurrentIndex(first, QItemSelectionModel::ClearAndSelect);
}

} // namespace tarvinex::ui
