/*
 * Carries out every edit of the menu tree as a QUndoCommand on the session's undo stack: insert,
 * remove, move, text edit and whole-tree replacement, with or without the generator options. The
 * public Session methods build a step from the tree as it stands, and push runs its first redo
 * while m_pushing holds back selection requests, since the caller selects for itself. Later undos
 * and redos ask for a selection through requestSelection. Steps find their nodes again through
 * pathOf and nodeAt, and the stack's clean state drives the project's modified flag.
 */
#include "ui/common/session.h"

#include "ui/controls/tree_view/menu_tree_model.h"

#include <QScopeGuard>
#include <QUndoCommand>
#include <QUndoStack>
#include <algorithm>
#include <optional>

namespace tarvinex::ui {

namespace {

using Path = Session::Path;

// The only merge id; only TextCommand steps that carry a merge key return it.
enum CommandId { kTextCommand = 1 };

// A place among a parent's children.
struct Place {
    Path parent;
    std::size_t row = 0;
};

class InsertCommand : public QUndoCommand {
public:
    InsertCommand(Session& s, Place at, TreeCopy nodes, const QString& text)
        : QUndoCommand(text), m_session(s), m_at(std::move(at)), m_nodes(std::move(nodes)) {}
    void redo() override {
        // QUndoStack::push calls redo at once, so m_inserted is set by the time insertNode reads
        // it back.
        m_inserted = m_session.tree().insertCopy(m_session.nodeAt(m_at.parent), m_at.row, m_nodes);
        m_session.requestSelection(m_inserted);
    }
    void undo() override {
        MenuTree& tree = m_session.tree();
        const NodeId parent = m_session.nodeAt(m_at.parent);
        // The inserted nodes sit at the recorded row as one subtree, and removing that subtree
        // undoes the step.
        tree.removeSubtree(tree.childAt(parent, m_at.row));
        m_session.requestSelection(parent);
    }
    NodeId inserted() const { return m_inserted; }

private:
    Session& m_session;
    Place m_at;
    TreeCopy m_nodes;
    NodeId m_inserted = kNoNode;
};

class RemoveCommand : public QUndoCommand {
public:
    RemoveCommand(Session& s, Place at, TreeCopy nodes)
        : QUndoCommand(QObject::tr("Delete Item")), m_session(s), m_at(std::move(at)),
          m_nodes(std::move(nodes)) {}
    void redo() override {
        MenuTree& tree = m_session.tree();
        tree.removeSubtree(tree.childAt(m_session.nodeAt(m_at.parent), m_at.row));
    }
    void undo() override {
        // The subtree's copy was taken by removeNode before the first redo, so undo can rebuild
        // the nodes, in new slots, from it.
        m_session.requestSelection(
            m_session.tree().insertCopy(m_session.nodeAt(m_at.parent), m_at.row, m_nodes));
    }

private:
    Session& m_session;
    Place m_at;
    TreeCopy m_nodes;
};

// Moves the node at `from` (its parent's path and row) to `to`; both ways use the same step, each
// recording where the other must start.
class MoveCommand : public QUndoCommand {
public:
    MoveCommand(Session& s, Place from, Place to, const QString& text)
        : QUndoCommand(text), m_session(s), m_from(std::move(from)), m_to(std::move(to)) {}
    void redo() override { move(m_from, m_to); }
    void undo() override { move(m_to, m_from); }

private:
    // Moves the node at `source` to `destination`; afterwards `destination` names where the node
    // is and `source` where it must go back to, both in the tree as it now stands.
    void move(Place& source, Place& destination) {
        MenuTree& tree = m_session.tree();
        const NodeId oldParent = m_session.nodeAt(source.parent);
        const NodeId node = tree.childAt(oldParent, source.row);
        tree.moveNode(node, m_session.nodeAt(destination.parent), destination.row);
        // The old parent's path is read again after the move, since moving a node can shift its
        // former parent: a parent at top-level row 2 whose child goes to top-level row 0 is
        // afterwards at [3]. The destination is read back from the node itself, because the tree
        // decides the final row.
        source.parent = m_session.pathOf(oldParent);
        destination.parent = m_session.pathOf(tree.parent(node));
        destination.row = tree.row(node);
        m_session.requestSelection(node);
    }

    Session& m_session;
    Place m_from;
    Place m_to;
};

class TextCommand : public QUndoCommand {
public:
    TextCommand(Session& s, Path node, std::string before, std::string after, int mergeKey)
        : QUndoCommand(QObject::tr("Edit Item")), m_session(s), m_node(std::move(node)),
          m_before(std::move(before)), m_after(std::move(after)), m_mergeKey(mergeKey) {}
    // An id of -1 keeps the stack from ever merging the step.
    int id() const override { return m_mergeKey >= 0 ? kTextCommand : -1; }
    bool mergeWith(const QUndoCommand* other) override {
        // The stack offers only a step with the same id, and only TextCommand returns this one, so
        // the cast holds.
        const auto* next = static_cast<const TextCommand*>(other);
        if (next->m_mergeKey != m_mergeKey || next->m_node != m_node)
            return false;
        m_after = next->m_after;
        // A run of edits that ends on the text it began with makes the merged step obsolete, and
        // the stack drops it.
        setObsolete(m_after == m_before);
        return true;
    }
    void redo() override { apply(m_after); }
    void undo() override { apply(m_before); }

private:
    void apply(const std::string& text) {
        const NodeId node = m_session.nodeAt(m_node);
        m_session.tree().setText(node, text);
        m_session.requestSelection(node);
    }

    Session& m_session;
    Path m_node;
    std::string m_before;
    std::string m_after;
    int m_mergeKey;
};

// A change of the whole tree, and of the options with it when the step holds them. The step keeps
// one tree only, the one not shown: before the change while it is done, after it while it is
// undone. Undo and redo trade it for the tree shown, which is the other one, since the steps after
// this one are undone first. The options are kept and traded the same way.
class WholeTreeCommand : public QUndoCommand {
public:
    WholeTreeCommand(Session& s, TreeCopy before,
                     std::optional<GeneratorOptions::Snapshot> optionsBefore, const QString& text)
        : QUndoCommand(text), m_session(s), m_other(std::move(before)),
          m_otherOptions(std::move(optionsBefore)) {}
    void redo() override {
        // The first redo comes from push right after the caller's change already ran, so it must
        // not trade the trees back.
        if (m_done) {
            m_done = false; // the change itself already ran
            return;
        }
        trade();
    }
    void undo() override { trade(); }

private:
    void trade() {
        if (m_otherOptions) {
            GeneratorOptions& options = m_session.project().options();
            GeneratorOptions::Snapshot shown = options.snapshot();
            options.restore(*m_otherOptions);
            m_otherOptions = std::move(shown);
        }
        // The tree shown is copied before it is replaced, so the next trade can bring it back.
        TreeCopy shown = m_session.tree().copy(kNoNode);
        m_session.tree().assign(m_other);
        m_other = std::move(shown);
        // Only steps that hold options announce them.
        if (m_otherOptions)
            Q_EMIT m_session.optionsReplaced();
        m_session.requestSelection(m_session.tree().firstTopLevel());
    }

    Session& m_session;
    TreeCopy m_other;
    std::optional<GeneratorOptions::Snapshot> m_otherOptions;
    bool m_done = true;
};

} // namespace

Session::Session(Project& project, QObject* parent)
    : QObject(parent), m_project(project), m_model(std::make_unique<MenuTreeModel>(project.tree())),
      m_undo(std::make_unique<QUndoStack>()) {
    // An in-place edit in the view becomes an ordinary text step, with no merge key.
    m_model->setEditHandler([this](NodeId node, const QString& text) {
        setText(node, text.toStdString());
        Q_EMIT captionEdited(node);
    });
    // The clean state is the state last saved or loaded. Moving away from it marks the project
    // modified, and coming back by undo or redo clears the mark.
    connect(m_undo.get(), &QUndoStack::cleanChanged, this,
            [this](bool clean) { m_project.setModified(!clean); });
}

Session::~Session() {
    // Steps refer to the tree through this session: they go first.
    m_undo.reset();
}

MenuTree& Session::tree() {
    return m_project.tree();
}

Session::Path Session::pathOf(NodeId node) const {
    Path path;
    const MenuTree& t = m_project.tree();
    // Rows are gathered from the node up to the top and then reversed: a node at row 1 under
    // top-level row 2 gives [2, 1], and kNoNode gives the empty path.
    for (NodeId n = node; n != kNoNode; n = t.parent(n))
        path.push_back(static_cast<std::uint32_t>(t.row(n)));
    std::reverse(path.begin(), path.end());
    return path;
}

NodeId Session::nodeAt(const Path& path) const {
    // The empty path names kNoNode, the parent of the top level.
    NodeId node = kNoNode;
    for (std::uint32_t row : path)
        node = m_project.tree().childAt(node, row);
    return node;
}

void Session::requestSelection(NodeId node) {
    // During a step's first run the caller selects; at any other time the request reaches the
    // view.
    if (!m_pushing)
        Q_EMIT selectionRequested(node);
}

void Session::push(QUndoCommand* command) {
    m_pushing = true;
    // The guard clears the flag also when push throws.
    const auto done = qScopeGuard([this] { m_pushing = false; });
    m_undo->push(command);
}

NodeId Session::insertNode(NodeId parent, std::size_t row, const std::string& text,
                           const QString& action) {
    // A one-node copy at level 0 that holds only the text.
    TreeCopy one;
    one.levels.push_back(0);
    one.texts.push_back(text);
    auto* command = new InsertCommand(*this, {pathOf(parent), row}, std::move(one), action);
    push(command);
    return command->inserted();
}

void Session::removeNode(NodeId node) {
    const MenuTree& t = tree();
    // The copy is taken before the step runs, since its redo removes the nodes.
    push(new RemoveCommand(*this, {pathOf(t.parent(node)), t.row(node)}, t.copy(node)));
}

bool Session::moveNode(NodeId node, NodeId parent, std::size_t row, const QString& action) {
    const MenuTree& t = tree();
    // A refused move makes no step, so nothing appears on the undo stack.
    if (!t.wouldMove(node, parent, row))
        return false;
    // The step records where the node really went when it first runs.
    push(new MoveCommand(*this, {pathOf(t.parent(node)), t.row(node)}, {pathOf(parent), row},
                         action));
    return true;
}

bool Session::moveBefore(NodeId node, NodeId target) {
    if (tree().isInSubtree(target, node))
        return false;
    // placeBefore gives the parent and row that put the node just before the target; true is
    // returned even when moveNode then makes no step.
    const auto [parent, row] = tree().placeBefore(node, target);
    moveNode(node, parent, row, tr("Move Item"));
    return true;
}

void Session::setText(NodeId node, const std::string& text, int mergeKey) {
    const std::string before(tree().text(node));
    // Setting the text a node already has adds no step.
    if (before == text)
        return;
    push(new TextCommand(*this, pathOf(node), before, text, mergeKey));
}

void Session::pushWholeTree(const QString& action, TreeCopy before) {
    // A change that left the tree as it was adds no step, also after a failure.
    if (tree().matches(before))
        return;
    push(new WholeTreeCommand(*this, std::move(before), std::nullopt, action));
}

void Session::pushProject(const QString& action, TreeCopy before,
                          GeneratorOptions::Snapshot options) {
    // The signal comes before the check, so views reread the options even when no step is made.
    Q_EMIT optionsReplaced();
    if (tree().matches(before) && m_project.options().snapshot() == options)
        return;
    push(new WholeTreeCommand(*this, std::move(before), std::move(options), action));
}

void Session::markSaved() {
    // setClean emits nothing when the stack is already clean, so the modified flag is cleared here
    // as well.
    m_undo->setClean();
    m_project.setModified(false);
}

// Steps pushed between beginStep and endStep undo as one; the two calls must pair.
void Session::beginStep(const QString& action) {
    m_undo->beginMacro(action);
}

void Session::endStep() {
    m_undo->endMacro();
}

} // namespace tarvinex::ui
