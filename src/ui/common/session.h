#pragma once

#include "model/menu_tree.h"
#include "model/options.h"
#include "store/project.h"

#include <QObject>
#include <QString>
#include <memory>
#include <string>

class QUndoCommand;
class QUndoStack;

namespace tarvinex::ui {

class MenuTreeModel;

// The window's side of the project: the item model that shows the project's tree and the undo
// stack that every change of the tree goes through.
//
//   user action -> Session (one undo step) -> MenuTree -> MenuTreeModel -> tree view
//
// Steps name their nodes by path (the row at each level), never by NodeId: undoing a deletion
// puts the nodes back in new slots. After an undo or a redo the session asks for the node the
// step concerned to be selected. The project counts as modified while the stack is away from the
// state last saved or loaded.
class Session : public QObject {
    Q_OBJECT

public:
    explicit Session(Project& project, QObject* parent = nullptr);
    ~Session() override;

    Project& project() { return m_project; }
    MenuTree& tree();
    MenuTreeModel* model() const { return m_model.get(); }
    QUndoStack* undoStack() const { return m_undo.get(); }

    // Each is one undo step, named by its action text.
    NodeId insertNode(NodeId parent, std::size_t row, const std::string& text,
                      const QString& action);
    void removeNode(NodeId node);
    // Refused (false, no step) when the tree refuses the move.
    bool moveNode(NodeId node, NodeId parent, std::size_t row, const QString& action);
    bool moveBefore(NodeId node, NodeId target);
    // Steps with the same merge key (>= 0) on the same node in a row become one step.
    void setText(NodeId node, const std::string& text, int mergeKey = -1);

    // Runs change, which may rewrite the whole tree (a load, delete all, the defaults), and keeps
    // what it did as one step, also when it fails half-way; its error then goes on.
    template <class F>
    void changeWholeTree(const QString& action, F&& change);
    // The same for a change of the tree and the options together (an imported page): undoing it
    // brings both back.
    template <class F>
    void changeProject(const QString& action, F&& change);

    // The tree as it stands is what was last saved or loaded.
    void markSaved();

    // Several steps that undo as one (for example the separator shortcut).
    void beginStep(const QString& action);
    void endStep();

    // Node paths: the row at each level from the top.
    using Path = std::vector<std::uint32_t>;
    Path pathOf(NodeId node) const;
    NodeId nodeAt(const Path& path) const;

    // Called by the undo steps.
    void requestSelection(NodeId node);

Q_SIGNALS:
    // After an undo or a redo: the node to select (kNoNode: none).
    void selectionRequested(tarvinex::NodeId node);
    // A step put the options back as they were, or as a change left them.
    void optionsReplaced();
    // A caption edited in place became the node's Item text (one step).
    void captionEdited(tarvinex::NodeId node);

private:
    void pushWholeTree(const QString& action, TreeCopy before);
    void pushProject(const QString& action, TreeCopy before, GeneratorOptions::Snapshot options);
    void push(QUndoCommand* command);

    Project& m_project;
    std::unique_ptr<MenuTreeModel> m_model;
    std::unique_ptr<QUndoStack> m_undo;
    bool m_pushing = false; // a new step runs for the first time: the caller selects
};

template <class F>
void Session::changeWholeTree(const QString& action, F&& change) {
    TreeCopy before = tree().copy(kNoNode);
    try {
        change();
    } catch (...) {
        pushWholeTree(action, std::move(before));
        throw;
    }
    pushWholeTree(action, std::move(before));
}

template <class F>
void Session::changeProject(const QString& action, F&& change) {
    TreeCopy before = tree().copy(kNoNode);
    GeneratorOptions::Snapshot options = m_project.options().snapshot();
    try {
        change();
    } catch (...) {
        pushProject(action, std::move(before), std::move(options));
        throw;
    }
    pushProject(action, std::move(before), std::move(options));
}

} // namespace tarvinex::ui
