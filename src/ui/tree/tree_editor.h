#pragma once

#include "model/menu_tree.h"

#include <QObject>
#include <QPersistentModelIndex>

class QLineEdit;
class QPoint;
class QWidget;

namespace tarvinex::ui {

class DialogService;
class Session;
class StructurePage;
struct FileDialogState;

// What page 3 does: the item fields of the selected node, adding, deleting, folding, dragging and
// moving nodes, the separator shortcut, the default target, saving and loading the tree, undo.
//
// The selected node's Item text is decoded into the five fields by the Item-field refresh and
// composed back from them on every change of a field. Two flags keep the handlers apart:
// TreeChanging while an add or a delete rearranges the tree (no refresh), FieldsLoading while
// the program itself fills the fields (no composing). CurrentNode follows the node it names
// through moves and becomes none when that node leaves the tree.
class TreeEditor : public QObject {
    Q_OBJECT

public:
    TreeEditor(Session& session, DialogService& dialogs, StructurePage& page, QWidget* window,
               FileDialogState& loadTreeDialog, FileDialogState& saveTreeDialog);

    NodeId currentNode() const;
    NodeId selectedNode() const;
    bool treeChanging() const { return m_treeChanging; }
    bool fieldsLoading() const { return m_fieldsLoading; }

    // Handlers, named after their control and event. Called directly they let errors through.
    void MenuTreeClick();
    void MenuTreeChange();
    void ItemChange(QObject* sender);
    void NewItemClick(QObject* sender);
    void DeleteItemClick();
    void DeleteAllItemsClick();
    void UnfoldButtonClick();
    void FoldButtonClick();
    bool MenuTreeDragOver() const;
    void MenuTreeDragDrop(const QModelIndex& dragged, const QPoint& at);
    void ItemLabel1Exit();
    void ItemLinkExit();
    void SaveItemsClick();
    void LoadItemsClick();
    // Shows the save-tree dialog and saves the tree to the chosen file, which becomes the
    // remembered tree file. False when the dialog was cancelled.
    bool saveTreeThroughDialog();

    // Keyboard moves of the selected node: swap with the previous or next sibling, become the
    // last child of the previous sibling, become the next sibling of the parent.
    void MoveUpClick();
    void MoveDownClick();
    void MoveInClick();
    void MoveOutClick();
    void UndoClick();
    void RedoClick();

    // Selects node (none: clears the selection), showing it, and makes it the CurrentNode.
    void selectNode(NodeId node);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    template <class F>
    void handle(F&& handler);
    void connectControls();
    void setField(QLineEdit* field, const std::string& text);
    void keyboardMove(NodeId parent, std::size_t row, const QString& action);
    void showNode(NodeId node);

    Session& m_session;
    DialogService& m_dialogs;
    StructurePage& m_page;
    QWidget* m_window;
    FileDialogState& m_loadTreeDialog;
    FileDialogState& m_saveTreeDialog;
    QPersistentModelIndex m_current; // CurrentNode
    bool m_treeChanging = false;
    bool m_fieldsLoading = false;
};

} // namespace tarvinex::ui
