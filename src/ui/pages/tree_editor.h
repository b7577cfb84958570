#pragma once

#include "model/menu_tree.h"

#include <QObject>
#include <QPersistentModelIndex>
#include <optional>
#include <string>
#include <vector>

class QLineEdit;
class QMimeData;
class QPoint;
class QWidget;

namespace tarvinex {
struct ItemFields;
}

namespace tarvinex::ui {

class DialogService;
class Session;
class StructurePage;
class FileDialogs;

// The five fields of the selected item; a run of changes to one field of one node is one undo
// step.
enum class ItemField { Label1, Label2, Link, Target, Image };
// What the two add buttons add: an item on the current node's level, or a sub-item under it.
enum class NewItemKind { SameLevel, SubItem };

// What page 3 does: the item fields of the selected node, adding, deleting, folding, dragging and
// moving nodes, the separator shortcut, the default target, saving and loading the tree, undo.
// It wires the page's buttons, menu entries and fields to its handlers itself.
//
// The selected node's Item text is decoded into the five fields by the Item-field refresh, which
// fills them with their change signals blocked, and composed back from them on every other change
// of a field. While an add or a delete rearranges the tree, the refresh does nothing.
// CurrentNode follows the node it names through moves and becomes none when that node leaves the
// tree.
class TreeEditor : public QObject {
    Q_OBJECT

public:
    TreeEditor(Session& session, DialogService& dialogs, StructurePage& page, QWidget* window,
               FileDialogs& files);

    NodeId currentNode() const;
    NodeId selectedNode() const;
    bool treeChanging() const { return m_treeChanging; }

    // Handlers, named after their control and event. Called directly they let errors through.
    void MenuTreeClick();
    void MenuTreeChange();
    void ItemChange(ItemField field);
    void NewItemClick(NewItemKind kind);
    void DeleteItemClick();
    void DeleteAllItemsClick();
    void UnfoldButtonClick();
    void FoldButtonClick();
    // Whether a drag over the tree may drop: when it carries one of the tree's own nodes.
    bool MenuTreeDragOver(const QMimeData* data) const;
    void MenuTreeDragDrop(const QModelIndex& dragged, const QPoint& at);
    void ItemLabel1Exit();
    void ItemLinkExit();
    void SaveItemsClick();
    void LoadItemsClick();
    // Loads a tree file as Load Tree loads the file chosen in its dialog: one undo step, the
    // first node selected, the load dialog reopening in the file's folder. The file, by its
    // absolute path, becomes the remembered tree file (the name Save Tree offers), unless the load
    // fails.
    void loadTreeFile(const std::string& path);
    // A tree file named on the command line, relative to the current folder: loaded as above.
    void openTreeFile(const std::string& path);
    // Shows the save-tree dialog and saves the tree to the chosen file, which becomes the
    // remembered tree file. False when the dialog was cancelled.
    bool saveTreeThroughDialog();
    // A menu from a page that holds the applet block (its options and HTML fragments too), or
    // from a page's navigation list. The labels go to the default preview language.
    void ImportPageClick();
    void ImportNavClick();

    // Keyboard moves of the selected node: swap with the previous or next sibling, become the
    // last child of the previous sibling, become the next sibling of the parent.
    void MoveUpClick();
    void MoveDownClick();
    void MoveInClick();
    void MoveOutClick();
    void UndoClick();
    void RedoClick();

    // Selects node (none: clears the selection), showing it, makes it the CurrentNode and shows
    // its fields.
    void selectNode(NodeId node);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    template <class F>
    void handle(F&& handler);
    void connectControls();
    // forSelection: the entries of the tree's menu that apply to the selected node are enabled,
    // the others greyed; otherwise all are enabled.
    void enableTreeEntries(bool forSelection);
    // Makes node the CurrentNode and the one selected node, unfolding its ancestors to show it.
    void makeCurrent(NodeId node);
    // Fills the five fields without composing.
    void showFields(const ItemFields& fields);
    void setField(QLineEdit* field, const std::string& text);
    void keyboardMove(NodeId parent, std::size_t row, const QString& action);
    // The import dialog and the question before an import replaces the tree; the chosen file's
    // bytes, or nothing when the user cancelled.
    std::optional<std::string> chooseImport(const QString& title);
    void showWarnings(const std::vector<std::string>& warnings);

    Session& m_session;
    DialogService& m_dialogs;
    StructurePage& m_page;
    QWidget* m_window;
    FileDialogs& m_files;
    QPersistentModelIndex m_current; // CurrentNode
    bool m_treeChanging = false;     // TreeChanging: set only through a scope while a handler runs
};

} // namespace tarvinex::ui
