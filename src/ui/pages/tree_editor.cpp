/*
 * Drives the menu structure page: it keeps the selected tree node and the item fields in step,
 * turns field edits into node text, and runs the page's buttons and menu entries on the Session's
 * tree. Selection changes call MenuTreeClick, which decodes the node's text into the fields. Field
 * edits call ItemChange, which composes the fields into text for Session::setText. m_treeChanging
 * stays raised while nodes are inserted or removed, so the fields are not refilled meanwhile.
 * m_current holds the index of the node whose fields are shown. Every handler runs through handle
 * and so through guarded.
 */
#include "ui/pages/tree_editor.h"

#include "import/nav_import.h"
#include "import/page_import.h"
#include "io/text_file.h"
#include "model/item_text.h"
#include "model/language.h"
#include "store/project.h"
#include "ui/common/dialog_service.h"
#include "ui/common/file_dialogs.h"
#include "ui/common/guarded.h"
#include "ui/common/qt_text.h"
#include "ui/common/session.h"
#include "ui/controls/tree_view/menu_tree_model.h"
#include "ui/controls/tree_view/menu_tree_view.h"
#include "ui/pages/label_note.h"
#include "ui/pages/structure_page.h"

#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QToolButton>
#include <QUndoStack>
#include <filesystem>

namespace tarvinex::ui {

TreeEditor::TreeEditor(Session& session, DialogService& dialogs, StructurePage& page,
                       QWidget* window, FileDialogs& files)
    : m_session(session), m_dialogs(dialogs), m_page(page), m_window(window), m_files(files) {
    // The model is set before connectControls, since the view gets its selection model only from
    // setModel, and selectedNode and makeCurrent read it.
    m_page.tree()->setModel(m_session.model());
    connectControls();
}

template <class F>
void TreeEditor::handle(F&& handler) {
    guarded(m_dialogs, m_window, std::forward<F>(handler));
}

void TreeEditor::connectControls() {
    MenuTreeView* tree = m_page.tree();
    connect(tree, &MenuTreeView::clickedInTree, this,
            [this] { handle([this] { MenuTreeClick(); }); });
    connect(tree, &MenuTreeView::selectionChangeReported, this,
            [this] { handle([this] { MenuTreeChange(); }); });
    // A drag is accepted only when MenuTreeDragOver finds a node of this model in its data.
    tree->setDragOverHandler([this](const QMimeData* data) { return MenuTreeDragOver(data); });
    connect(tree, &MenuTreeView::dropRequested, this,
            [this](const QModelIndex& dragged, const QPoint& at) {
                // The inner lambda runs within the slot, so the dragged and at it captures by
                // reference are still alive when used.
                handle([&] { MenuTreeDragDrop(dragged, at); });
            });
    // The session asks for a node to be shown, as after an undo or redo; kNoNode clears the
    // selection.
    connect(&m_session, &Session::selectionRequested, this,
            [this](NodeId node) { handle([&] { selectNode(node); }); });
    // A caption edited in place is the selected node's new text: the fields show it at once, so
    // that the next keystroke in a field composes from it.
    connect(&m_session, &Session::captionEdited, this, [this](NodeId node) {
        handle([&] {
            if (node == selectedNode())
                MenuTreeClick();
        });
    });

    // Typed or set by the program: every change composes, unless the refresh fills the fields.
    const std::pair<QLineEdit*, ItemField> edits[] = {
        {m_page.itemLabel1(), ItemField::Label1},
        {m_page.itemLabel2(), ItemField::Label2},
        {m_page.itemLink(), ItemField::Link},
        {m_page.itemImage(), ItemField::Image},
    };
    // field = field copies the binding, because structured bindings cannot be captured before
    // C++20. textChanged also fires for setText, which is why showFields blocks these signals.
    for (const auto& [edit, field] : edits) {
        connect(edit, &QLineEdit::textChanged, this,
                [this, field = field] { handle([&] { ItemChange(field); }); });
    }
    // The target composes when the user types or picks, never when the program sets it.
    QComboBox* target = m_page.itemTarget();
    // textEdited and activated fire only for the user's input, so the program's setEditText calls
    // compose nothing.
    connect(target->lineEdit(), &QLineEdit::textEdited, this,
            [this] { handle([this] { ItemChange(ItemField::Target); }); });
    connect(target, &QComboBox::activated, this,
            [this] { handle([this] { ItemChange(ItemField::Target); }); });
    // Only label 1 and the link act when the focus leaves them (see eventFilter).
    m_page.itemLabel1()->installEventFilter(this);
    m_page.itemLink()->installEventFilter(this);

    const auto onClick = [this](QAbstractButton* button, auto handler) {
        connect(button, &QAbstractButton::clicked, this, [this, handler] { handle(handler); });
    };
    const auto onEntry = [this](QAction* entry, auto handler) {
        connect(entry, &QAction::triggered, this, [this, handler] { handle(handler); });
    };
    // One handler each, shared by the button and by the entries of both menus.
    const auto newItem = [this] { NewItemClick(NewItemKind::SameLevel); };
    const auto newSubItem = [this] { NewItemClick(NewItemKind::SubItem); };
    const StructurePage::Buttons& b = m_page.buttons();
    onClick(b.newItem, newItem);
    onClick(b.newSubItem, newSubItem);
    onClick(b.deleteItem, [this] { DeleteItemClick(); });
    onClick(b.deleteAllItems, [this] { DeleteAllItemsClick(); });
    onClick(b.unfold, [this] { UnfoldButtonClick(); });
    onClick(b.fold, [this] { FoldButtonClick(); });
    onClick(b.loadItems, [this] { LoadItemsClick(); });
    onClick(b.saveItems, [this] { SaveItemsClick(); });

    const StructurePage::Entries& e = m_page.entries();
    for (QAction* entry : {e.newItem, e.newItem2})
        onEntry(entry, newItem);
    for (QAction* entry : {e.newSubItem, e.newSubItem2})
        onEntry(entry, newSubItem);
    onEntry(e.deleteItem, [this] { DeleteItemClick(); });
    onEntry(e.moveUp, [this] { MoveUpClick(); });
    onEntry(e.moveDown, [this] { MoveDownClick(); });
    onEntry(e.moveIn, [this] { MoveInClick(); });
    onEntry(e.moveOut, [this] { MoveOutClick(); });
    onEntry(e.importPage, [this] { ImportPageClick(); });
    onEntry(e.importNav, [this] { ImportNavClick(); });

    // The tree's menu greys out what cannot apply to the selected node while it shows; the keys
    // of its entries work as before once it closes (Del with nothing selected says so).
    QMenu* treeMenu = m_page.treeMenu();
    connect(treeMenu, &QMenu::aboutToShow, this, [this] { enableTreeEntries(true); });
    connect(treeMenu, &QMenu::aboutToHide, this, [this] { enableTreeEntries(false); });

    // The undo entries are usable exactly when there is something to undo or redo.
    QUndoStack* stack = m_session.undoStack();
    for (QAction* undo : {e.undo, e.undo2}) {
        onEntry(undo, [this] { UndoClick(); });
        // The action's state is set once here and then follows the stack's signals. The action is
        // also the connection's context, so the connection ends with it.
        undo->setEnabled(stack->canUndo());
        connect(stack, &QUndoStack::canUndoChanged, undo, &QAction::setEnabled);
    }
    for (QAction* redo : {e.redo, e.redo2}) {
        onEntry(redo, [this] { RedoClick(); });
        redo->setEnabled(stack->canRedo());
        connect(stack, &QUndoStack::canRedoChanged, redo, &QAction::setEnabled);
    }
}

void TreeEditor::enableTreeEntries(bool forSelection) {
    const StructurePage::Entries& e = m_page.entries();
    const MenuTree& tree = m_session.tree();
    // With forSelection false, node is kNoNode and all is true, so every entry is enabled.
    const NodeId node = forSelection ? selectedNode() : kNoNode;
    const bool all = !forSelection;
    e.deleteItem->setEnabled(all || node != kNoNode);
    e.moveUp->setEnabled(all || (node != kNoNode && tree.previousSibling(node) != kNoNode));
    e.moveDown->setEnabled(all || (node != kNoNode && tree.nextSibling(node) != kNoNode));
    // Moving in needs an item above to become the parent, which is the same test as Move Up.
    e.moveIn->setEnabled(all || (node != kNoNode && tree.previousSibling(node) != kNoNode));
    e.moveOut->setEnabled(all || (node != kNoNode && tree.parent(node) != kNoNode));
}

bool TreeEditor::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut) {
        // Leaving the field for another control of the window; switching windows is no exit.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // Losing the focus to another window or to a pop-up menu runs no exit handler.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            if (watched == m_page.itemLabel1())
                handle([this] { ItemLabel1Exit(); });
            else if (watched == m_page.itemLink())
                handle([this] { ItemLinkExit(); });
        }
    }
    // The event always goes on; the filter only watches.
    return QObject::eventFilter(watched, event);
}

NodeId TreeEditor::currentNode() const {
    // The node comes from m_current, the index last made current or clicked, and not from the
    // selection.
    return m_session.model()->nodeOf(m_current);
}

NodeId TreeEditor::selectedNode() const {
    const QItemSelectionModel* selection = m_page.tree()->selectionModel();
    if (!selection)
        return kNoNode;
    const QModelIndexList rows = selection->selectedRows();
    // With several rows selected the first one counts; the view allows only one.
    return rows.isEmpty() ? kNoNode : m_session.model()->nodeOf(rows.first());
}

void TreeEditor::setField(QLineEdit* field, const std::string& text) {
    // A change runs the field's change handler at once; the same text runs nothing.
    const QString value = toQt(text);
    // Example: putting "Home" into a field that already holds "Home" emits no textChanged, so
    // ItemChange does not run and the node's text stays as it is.
    if (field->text() != value)
        field->setText(value);
}

void TreeEditor::showFields(const ItemFields& fields) {
    // While these blockers are in place, textChanged does not reach ItemChange, so showing a node
    // never rewrites its text. They release at the end of the scope.
    const QSignalBlocker label1(m_page.itemLabel1());
    const QSignalBlocker label2(m_page.itemLabel2());
    const QSignalBlocker link(m_page.itemLink());
    const QSignalBlocker image(m_page.itemImage());
    setField(m_page.itemLabel1(), fields.label1);
    setField(m_page.itemLabel2(), fields.label2);
    setField(m_page.itemLink(), fields.link);
    // The target needs no blocker, since only the user's edits compose it.
    m_page.itemTarget()->setEditText(toQt(fields.target));
    setField(m_page.itemImage(), fields.image);
    m_page.labelNote()->follow(); // it hears no change of the labels while they are blocked
}

void TreeEditor::makeCurrent(NodeId node) {
    MenuTreeView* view = m_page.tree();
    const MenuTree& tree = m_session.tree();
    // Every ancestor, nearest first, is expanded so the node is visible before the view scrolls to
    // it.
    for (NodeId p = tree.parent(node); p != kNoNode; p = tree.parent(p))
        view->expand(m_session.model()->indexOf(p));
    const QModelIndex index = m_session.model()->indexOf(node);
    view->scrollTo(index);
    m_current = index;
    // ClearAndSelect makes node the only selected row as well as the current one.
    view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
}

void TreeEditor::selectNode(NodeId node) {
    if (node == kNoNode) {
        m_page.tree()->selectionModel()->clearSelection();
        return;
    }
    makeCurrent(node);
    // An undone or redone step shows its node's fields at once.
    MenuTreeClick();
}

// ---- The item fields ----------------------------------------------------------------------

void TreeEditor::MenuTreeClick() {
    const MenuTree& tree = m_session.tree();
    // Nothing is shown for an empty tree or while m_treeChanging is raised. With no selection, the
    // fields keep what they show.
    if (tree.empty() || m_treeChanging)
        return;
    if (const NodeId node = selectedNode(); node != kNoNode) {
        m_current = m_session.model()->indexOf(node);
        // The node's level goes to decodeItem along with its text.
        showFields(decodeItem(tree.text(node), tree.level(node)));
    }
    // The node pictures follow the structure; the view repaints them as it changes.
}

void TreeEditor::MenuTreeChange() {
    MenuTreeClick();
}

void TreeEditor::ItemChange(ItemField field) {
    const NodeId node = selectedNode();
    // An edit with nothing selected changes no node.
    if (node == kNoNode)
        return;
    const GeneratorOptions& options = m_session.project().options();
    ItemFields fields;
    fields.label1 = m_page.itemLabel1()->text().toStdString();
    fields.label2 = m_page.itemLabel2()->text().toStdString();
    fields.link = m_page.itemLink()->text().toStdString();
    fields.target = m_page.itemTarget()->currentText().toStdString();
    fields.image = m_page.itemImage()->text().toStdString();
    // The options supply the default target, the image path mode and the default image path.
    const ComposedItem composed =
        composeItem(fields, options.text(Opt::DefaultTarget), options.imagePathMode(),
                    options.text(Opt::DefaultIMGpath));
    // Showing the changed target through setEditText composes nothing more, since only textEdited
    // and activated do.
    if (composed.target != fields.target)
        m_page.itemTarget()->setEditText(toQt(composed.target));
    // The field's number goes to setText along with the composed text.
    m_session.setText(node, composed.text, static_cast<int>(field));
}

void TreeEditor::ItemLabel1Exit() {
    // Only a label 1 of exactly "-" turns the item into a separator.
    if (m_page.itemLabel1()->text() != QLatin1String("-"))
        return;
    const NodeId current = currentNode();
    // A step opens only if something would change: a selected item's fields still differ from a
    // separator's, or the current node's text is not yet kSeparatorItem. Example: label 2 "-" and
    // an empty link on a node already holding kSeparatorItem leave changes false.
    const bool changes = (selectedNode() != kNoNode && (m_page.itemLabel2()->text() != u"-" ||
                                                        !m_page.itemLink()->text().isEmpty())) ||
                         (current != kNoNode && m_session.tree().text(current) != kSeparatorItem);
    if (changes)
        m_session.beginStep(tr("Separator"));
    // The step ends however the method leaves, a thrown error included.
    const auto endStep = qScopeGuard([&] {
        if (changes)
            m_session.endStep();
    });
    // These calls emit textChanged, so ItemChange runs for each one inside the step. Together with
    // the final setText they form one "Separator" step.
    setField(m_page.itemLabel2(), "-");
    setField(m_page.itemLink(), "");
    m_page.itemTarget()->setEditText({});
    m_page.itemTarget()->setFocus(Qt::OtherFocusReason);
    if (const NodeId node = currentNode(); node != kNoNode)
        m_session.setText(node, std::string(kSeparatorItem));
}

void TreeEditor::ItemLinkExit() {
    const std::string& defaultTarget = m_session.project().options().text(Opt::DefaultTarget);
    QComboBox* target = m_page.itemTarget();
    // A non-empty link gets the default target unless that is kNoDefaultTarget; an empty link
    // clears the target. Either way a typed target is replaced, and since this is setEditText, the
    // node is not recomposed here.
    if (!m_page.itemLink()->text().isEmpty() && defaultTarget != kNoDefaultTarget)
        target->setEditText(toQt(defaultTarget));
    else
        target->setEditText({});
}

// ---- Adding, deleting, folding ------------------------------------------------------------

void TreeEditor::NewItemClick(NewItemKind kind) {
    {
        // The flag stays raised through the insertion and is lowered by the rollback at the end of
        // the block.
        const QScopedValueRollback changing(m_treeChanging, true);
        // The fields show the new item's labels before the item exists. Their signals are blocked,
        // so nothing composes.
        showFields({std::string(kNewItemLabel), std::string(kNewItemLabel), {}, {}, {}});
        const MenuTree& tree = m_session.tree();
        const NodeId current = currentNode();
        NodeId parent = kNoNode;
        // Example: with current node C under parent P, a sub item goes last under C and a
        // same-level item last under P. With an empty tree or no current node, the item goes last
        // at the top level.
        if (!tree.empty() && current != kNoNode)
            parent = kind == NewItemKind::SubItem ? current : tree.parent(current);
        makeCurrent(m_session.insertNode(parent, tree.childCount(parent), std::string(kNewItemText),
                                         kind == NewItemKind::SubItem ? tr("New SubItem")
                                                                      : tr("New Item")));
    }
    // The focus moves to label 1 only after the block, once the flag is back.
    m_page.itemLabel1()->setFocus(Qt::OtherFocusReason);
}

void TreeEditor::DeleteItemClick() {
    const NodeId node = selectedNode();
    if (node == kNoNode) {
        // This path is also reached through Del in the tree.
        m_dialogs.showMessage(m_window, DialogService::Icon::Information, tr("Information"),
                              tr("No menu item selected - Please select an item first."));
        return;
    }
    {
        // The flag also stays raised through the confirmation. A cancel returns inside the block,
        // and the rollback lowers the flag.
        const QScopedValueRollback changing(m_treeChanging, true);
        if (!m_dialogs.confirm(m_window, m_session.project().options().isOn(Opt::NoNag),
                               DialogService::Icon::Warning, tr("Warning"),
                               tr("Are you sure you wish to delete this menu item ?"),
                               QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok))
            return;
        m_session.removeNode(node);
        // The tree's choice of the node in its place becomes the selected one.
        MenuTreeView* view = m_page.tree();
        // The view's current index after the removal becomes the only selected row, if there is
        // one.
        if (const QModelIndex next = view->currentIndex(); next.isValid())
            view->selectionModel()->select(next, QItemSelectionModel::ClearAndSelect);
    }
    // This runs after the flag is lowered, so the fields show the newly selected node.
    MenuTreeClick();
}

void TreeEditor::DeleteAllItemsClick() {
    const QScopedValueRollback changing(m_treeChanging, true);
    if (!m_dialogs.confirm(m_window, m_session.project().options().isOn(Opt::NoNag),
                           DialogService::Icon::Warning, tr("Warning"),
                           tr("Are you sure you wish to DELETE the ENTIRE MENU TREE ?"),
                           QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok))
        return;
    // Clearing the whole tree is one undoable step.
    m_session.changeWholeTree(tr("Delete all"), [this] { m_session.tree().clear(); });
    // No node is current any more.
    m_current = QPersistentModelIndex();
}

void TreeEditor::UnfoldButtonClick() {
    MenuTreeView* view = m_page.tree();
    // A hidden view does not repaint, so it is painted once when shown again.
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

bool TreeEditor::MenuTreeDragOver(const QMimeData* data) const {
    // Dragged data is accepted only when it names a node of this model.
    return m_session.model()->draggedNode(data) != kNoNode;
}

void TreeEditor::MenuTreeDragDrop(const QModelIndex& dragged, const QPoint& at) {
    MenuTreeView* view = m_page.tree();
    const MenuTreeModel* model = m_session.model();
    const MenuTreeView::DropPlace place = view->dropPlaceAt(dragged, at);
    const NodeId node = model->nodeOf(dragged);
    const NodeId target = model->nodeOf(place.node);
    // Nothing moves when the drop place is nowhere or either node is unknown.
    if (place.kind == MenuTreeView::DropPlace::Kind::Nowhere || node == kNoNode ||
        target == kNoNode)
        return;
    // No refresh runs during the move; the moved node stays selected.
    view->setChangeReports(false);
    const auto reportsBack = qScopeGuard([view] { view->setChangeReports(true); });
    // Every kind other than Before puts the node last among the target's siblings. Example:
    // dropping onto the second of three children of P moves the node after the third.
    if (place.kind == MenuTreeView::DropPlace::Kind::Before) {
        m_session.moveBefore(node, target);
    } else {
        const NodeId parent = m_session.tree().parent(target);
        m_session.moveNode(node, parent, m_session.tree().childCount(parent), tr("Move Item"));
    }
    // The moved node's new parent is expanded, so the node stays in view.
    if (const NodeId parent = m_session.tree().parent(node); parent != kNoNode)
        view->expand(model->indexOf(parent));
}

void TreeEditor::keyboardMove(NodeId parent, std::size_t row, const QString& action) {
    const NodeId node = selectedNode();
    // moveNode returns whether the node moved; only then is it made current again, which expands
    // its parents and scrolls to it.
    if (m_session.moveNode(node, parent, row, action))
        makeCurrent(node);
}

void TreeEditor::MoveUpClick() {
    const NodeId node = selectedNode();
    const MenuTree& tree = m_session.tree();
    if (node == kNoNode || tree.previousSibling(node) == kNoNode)
        return;
    // Example: a node at row 2 is given row 1 under the same parent.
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
    const NodeId above = tree.previousSibling(node);
    // The node becomes the last child of the sibling above it.
    keyboardMove(above, tree.childCount(above), tr("Move into Item Above"));
}

void TreeEditor::MoveOutClick() {
    const NodeId node = selectedNode();
    const MenuTree& tree = m_session.tree();
    if (node == kNoNode || tree.parent(node) == kNoNode)
        return;
    const NodeId parent = tree.parent(node);
    // The node goes to the row just after its old parent, one level up.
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
    saveTreeThroughDialog();
}

// Returns false when the dialog is cancelled, leaving the remembered name and the saved state as
// they were.
bool TreeEditor::saveTreeThroughDialog() {
    Project& project = m_session.project();
    FileDialogState& dialog = m_files.saveTree();
    // The dialog opens on the remembered tree file.
    dialog.fileName = fromLocalPath(project.rememberedTreeFile());
    if (!m_dialogs.runFileDialog(m_window, dialog))
        return false;
    // The save dialog keeps its choice: the remembered tree file.
    project.setRememberedTreeFile(localPath(dialog.fileName));
    project.saveTree(project.rememberedTreeFile());
    // Once the tree is written, the session counts it as saved.
    m_session.markSaved();
    return true;
}

void TreeEditor::LoadItemsClick() {
    FileDialogState& dialog = m_files.loadTree();
    const bool chosen = m_dialogs.runFileDialog(m_window, dialog);
    // The name is copied before the clear below.
    const QString fileName = dialog.fileName;
    // The load dialog forgets the name, and reopens in the folder of the last load.
    dialog.fileName.clear();
    if (chosen)
        loadTreeFile(localPath(fileName));
}

void TreeEditor::loadTreeFile(const std::string& path) {
    // The next load dialog opens in this file's folder, given with a trailing "/".
    m_files.loadTree().initialDir =
        QFileInfo(fromLocalPath(path)).absolutePath() + QLatin1Char('/');
    // Loading replaces the tree as one undoable step, after which the session counts the tree as
    // saved.
    m_session.changeWholeTree(tr("Load Tree"), [&] { m_session.project().loadTree(path); });
    m_session.markSaved();
    // The file loaded is the one Save Tree offers and the settings remember, so that saving
    // writes back to it. A load that failed half-way leaves the name as it was: saving the part
    // that was read over the file would lose the rest of it.
    m_session.project().setRememberedTreeFile(
        std::filesystem::absolute(path).lexically_normal().string());
    // The first top-level node, when there is one, becomes current and selected.
    if (const NodeId first = m_session.tree().firstTopLevel(); first != kNoNode)
        makeCurrent(first);
}

// ---- Imports ------------------------------------------------------------------------------

std::optional<std::string> TreeEditor::chooseImport(const QString& title) {
    Project& project = m_session.project();
    // An empty tree is replaced without asking.
    if (!m_session.tree().empty() &&
        !m_dialogs.confirm(m_window, project.options().isOn(Opt::NoNag),
                           DialogService::Icon::Warning, tr("Warning"),
                           tr("The imported menu replaces the menu tree.") + QLatin1Char('\r') +
                               tr("Import it now?"),
                           QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok))
        return std::nullopt;
    FileDialogState& dialog = m_files.import();
    dialog.title = title;
    if (!m_dialogs.runFileDialog(m_window, dialog))
        return std::nullopt;
    // The next import dialog opens in the chosen file's folder.
    dialog.initialDir = QFileInfo(dialog.fileName).absolutePath() + QLatin1Char('/');
    return readWholeFile(localPath(dialog.fileName));
}

void TreeEditor::showWarnings(const std::vector<std::string>& warnings) {
    if (warnings.empty())
        return;
    QString text = tr("The menu was imported; some of the page could not be taken:");
    // Each warning goes on a line of its own after the introduction.
    for (const std::string& w : warnings)
        text += QLatin1Char('\r') + toQt(w);
    m_dialogs.showMessage(m_window, DialogService::Icon::Information, tr("Information"), text);
}

void TreeEditor::ImportPageClick() {
    const std::optional<std::string> bytes = chooseImport(tr("Import menu from page"));
    if (!bytes)
        return;
    Project& project = m_session.project();
    // The number of the preview language goes to the reader.
    const int language = languageNumber(previewLanguage(project.options()));
    const ImportedPage page = readAppletPage(*bytes, {language, {}});
    // An imported page brings settings as well as a tree, so both change as one project step.
    m_session.changeProject(tr("Import Menu"), [&] {
        applyImportedSettings(project.options(), page);
        m_session.tree().assign(importedTree(page));
    });
    if (const NodeId first = m_session.tree().firstTopLevel(); first != kNoNode)
        makeCurrent(first);
    showWarnings(page.warnings);
}

void TreeEditor::ImportNavClick() {
    const std::optional<std::string> bytes = chooseImport(tr("Import navigation list"));
    if (!bytes)
        return;
    const int language = languageNumber(previewLanguage(m_session.project().options()));
    const ImportedNavigation nav = readNavigationList(*bytes, {language, {}});
    // A navigation list brings only a tree, so only the tree changes.
    m_session.changeWholeTree(tr("Import Navigation List"),
                              [&] { m_session.tree().assign(nav.tree); });
    if (const NodeId first = m_session.tree().firstTopLevel(); first != kNoNode)
        makeCurrent(first);
    showWarnings(nav.warnings);
}

void TreeEditor::openTreeFile(const std::string& path) {
    // Relative to the folder the program was started in, which a later run need not share.
    loadTreeFile(std::filesystem::absolute(path).lexically_normal().string());
}

} // namespace tarvinex::ui
