#pragma once

#include "model/text_store.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

// The menu tree: an ordered forest of nodes, each carrying one Item text.
//
// Two parts hold it. The nodes live in one flat vector of 28-byte records linked by index
// (parent, first child, previous/next sibling, the first sibling's "previous" being the last one,
// and the place of the node's text); their texts live in a TextStore, one shared character buffer.
// A million-node tree therefore costs two allocations, and every walk over it is a loop, never a
// recursion, so depth is unbounded: the one pre-order walk is forEachInSubtree. A NodeId stays
// valid until its node is removed; removed slots are reused by later nodes.
//
// Data flow: a tree file is read whole into one buffer (in UTF-8: converted first when the file
// is Windows-1252), which the store adopts as it is (beginReset); each line becomes a node appended
// as the last child of its parent (appendChildSpan), its text left where it lies in the buffer.
// Edits append new texts to the same buffer and leave garbage behind, which the store packs away
// once it outweighs the live texts. Saving and generating walk the nodes in pre-order and read each
// text where it lies.
//
// Changes reach one observer, an item model for a view, in the shape of Qt's item-model
// notifications: one node inserted, removed or moved (with its subtree) at a time, each announced
// before and confirmed after; a text change afterwards; a reset around a clear or a bulk load.

namespace tarvinex {

using NodeId = std::uint32_t;
inline constexpr NodeId kNoNode = 0xFFFFFFFFu;

// A detached copy of a subtree or of the whole tree: each node's level below the copy's top
// and its text, in pre-order.
struct TreeCopy {
    std::vector<std::uint32_t> levels;
    std::vector<std::string> texts;
    bool operator==(const TreeCopy&) const = default;
};

class MenuTree {
public:
    // Rows are positions among the parent's children (parent kNoNode: the top level).
    class Observer {
    public:
        virtual ~Observer() = default;
        // The whole tree is replaced (cleared or reloaded).
        virtual void treeAboutToBeReset() {}
        virtual void treeReset() {}
        virtual void nodeAboutToBeInserted(NodeId /*parent*/, std::size_t /*row*/) {}
        virtual void nodeInserted(NodeId /*node*/) {}
        virtual void nodeAboutToBeRemoved(NodeId /*parent*/, std::size_t /*row*/) {}
        virtual void nodeRemoved(NodeId /*formerParent*/) {}
        // destinationRow counts as Qt's beginMoveRows does: the row before which the node goes,
        // in the destination's numbering before the node is taken out.
        virtual void nodeAboutToBeMoved(NodeId /*sourceParent*/, std::size_t /*sourceRow*/,
                                        NodeId /*destinationParent*/,
                                        std::size_t /*destinationRow*/) {}
        virtual void nodeMoved(NodeId /*node*/, NodeId /*formerParent*/) {}
        virtual void textChanged(NodeId /*node*/) {}
    };

    MenuTree() = default;
    MenuTree(const MenuTree&) = delete;
    MenuTree& operator=(const MenuTree&) = delete;

    void setObserver(Observer* observer) { m_observer = observer; }

    bool empty() const { return m_count == 0; }
    std::size_t size() const { return m_count; }
    bool isValid(NodeId id) const;

    NodeId firstTopLevel() const { return m_firstRoot; }
    NodeId lastTopLevel() const { return lastOf(m_firstRoot); }
    NodeId parent(NodeId id) const { return m_nodes[id].parent; }
    NodeId firstChild(NodeId id) const { return m_nodes[id].firstChild; }
    NodeId lastChild(NodeId id) const { return lastOf(m_nodes[id].firstChild); }
    NodeId nextSibling(NodeId id) const { return m_nodes[id].next; }
    NodeId previousSibling(NodeId id) const {
        return firstChildOf(m_nodes[id].parent) == id ? kNoNode : m_nodes[id].prev;
    }
    bool hasChildren(NodeId id) const { return m_nodes[id].firstChild != kNoNode; }

    // First child of parent, or the first top-level node when parent is kNoNode.
    NodeId firstChildOf(NodeId parent) const;
    // The child count is kept. A position in a short sibling list is found by walking it from
    // the nearer end; a long list gets an index of its children in order the first time a
    // position in it is asked for, which every later change keeps up to date.
    std::size_t childCount(NodeId parent) const;
    NodeId childAt(NodeId parent, std::size_t row) const;
    std::size_t row(NodeId id) const;

    // Number of ancestors: 0 for a top-level node.
    int level(NodeId id) const;
    // True when node is root or lies anywhere under it.
    bool isInSubtree(NodeId node, NodeId root) const;

    // Depth-first pre-order.
    NodeId nextInPreorder(NodeId id) const {
        int depth = 0;
        return preorderStep(id, kNoNode, depth);
    }
    std::size_t nodeIndex(NodeId id) const;
    NodeId nodeAt(std::size_t index) const;

    // Calls f(NodeId, int depth) for root and every node below it in pre-order, depth counted
    // from root; root kNoNode: every node of the tree, depth being the node's level. An f that
    // returns bool stops the walk by returning false. f must not change the tree's structure.
    template <class F>
    void forEachInSubtree(NodeId root, F&& f) const;
    // Calls f(NodeId, int level) for every node in pre-order.
    template <class F>
    void forEachPreorder(F&& f) const {
        forEachInSubtree(kNoNode, std::forward<F>(f));
    }

    std::string_view text(NodeId id) const { return m_texts.text(m_nodes[id].text); }
    void setText(NodeId id, std::string_view text);

    // Inserts a node at row (0..childCount) among parent's children (kNoNode: the top level).
    NodeId insertNode(NodeId parent, std::size_t row, std::string_view text);
    // Appends a node as the last child of parent (kNoNode: as the last top-level node).
    NodeId appendChild(NodeId parent, std::string_view text);
    // Removes a node with its whole subtree.
    void removeSubtree(NodeId id);
    // Takes node with its subtree out of its place and puts it at row among newParent's
    // children, row counted after the node was taken out. Refused (returns false, nothing
    // changes) when newParent is the node or lies in its subtree, or when the node would stay
    // where it is.
    bool moveNode(NodeId node, NodeId newParent, std::size_t row);
    // Takes node with its subtree out of its place and inserts it directly before target, as
    // target's sibling. Refused (returns false, nothing changes) when target is the node itself
    // or lies in its subtree.
    bool moveBefore(NodeId node, NodeId target);
    // What those two would do, without doing it: whether moveNode changes anything, and the
    // parent and row (counted after the node is taken out) that moveBefore moves the node to.
    bool wouldMove(NodeId node, NodeId newParent, std::size_t row) const;
    std::pair<NodeId, std::size_t> placeBefore(NodeId node, NodeId target) const;
    void clear();

    // A copy of node's subtree (levels from 0), or of the whole tree for kNoNode.
    TreeCopy copy(NodeId node) const;
    // Inserts a copied subtree (one node at level 0) at row among parent's children, reported as
    // one insertion. Returns the subtree's top node.
    NodeId insertCopy(NodeId parent, std::size_t row, const TreeCopy& copy);
    // Replaces the whole tree by a copy, reported as one reset.
    void assign(const TreeCopy& copy);
    // Whether the whole tree is the one copied, without copying it again.
    bool matches(const TreeCopy& copy) const;

    // Bulk loading: replaces the tree by an empty one whose text buffer is `chars`; nodes added
    // with appendChildSpan take their text from that buffer without copying. Call endReset() when
    // done so that an observer sees one reset for the whole load.
    void beginReset(std::string chars);
    std::string_view bulkText() const { return m_texts.chars(); }
    // Room for count nodes in all, put in place at once: count should not be far above the
    // number of nodes to come.
    void reserveNodes(std::size_t count);
    NodeId appendChildSpan(NodeId parent, std::size_t offset, std::size_t length);
    void endReset();

private:
    struct Node {
        Node() = default;
        explicit Node(TextStore::Place place) : text(place) {}

        TextStore::Place text;
        NodeId parent = kNoNode;
        NodeId firstChild = kNoNode;
        NodeId next = kNoNode; // kNoNode after the last sibling
        NodeId prev = kNoNode; // the first sibling's prev is the last sibling
        std::uint32_t childCount = 0;
    };
    static_assert(sizeof(Node) == 28, "a node record stays small: a million cost 28 MB");
    static constexpr NodeId kFreeMark = 0xFFFFFFFEu;

    NodeId lastOf(NodeId first) const { return first == kNoNode ? kNoNode : m_nodes[first].prev; }
    // The node after id in pre-order within root's subtree (root kNoNode: the whole tree), or
    // kNoNode; depth follows the step down or up.
    NodeId preorderStep(NodeId id, NodeId root, int& depth) const {
        const Node& n = m_nodes[id];
        if (n.firstChild != kNoNode) {
            ++depth;
            return n.firstChild;
        }
        while (id != root && m_nodes[id].next == kNoNode) {
            id = m_nodes[id].parent;
            --depth;
        }
        return id == root ? kNoNode : m_nodes[id].next;
    }

    // Sibling lists longer than this get an index when a position in them is asked for.
    static constexpr std::size_t kIndexedFamily = 64;
    // The children of parent in order, indexed now if the list is long; nullptr for a short one.
    const std::vector<NodeId>* familyIndex(NodeId parent) const;
    void indexLinked(NodeId id, NodeId parent, NodeId before);
    void indexUnlinked(NodeId id, NodeId parent);
    void renumber(const std::vector<NodeId>& children, std::size_t from) const;

    // A fresh slot (a free one, or one more at the end) holding an unlinked node with its text.
    NodeId allocate(TextStore::Place text);
    // allocate() when no room is ready at the end: a freed slot, else one more at the end. Throws
    // std::length_error when the tree is full.
    NodeId allocateSlowly(TextStore::Place text);
    void release(NodeId id);
    // Links an unlinked node in among parent's children before `before` (kNoNode: at the end).
    void link(NodeId id, NodeId parent, NodeId before);
    void unlink(NodeId id);
    void maybeCompact();
    void resetStorage(std::string chars);

    std::vector<Node> m_nodes;
    TextStore m_texts;
    NodeId m_firstRoot = kNoNode;
    NodeId m_freeList = kNoNode;
    std::size_t m_count = 0;
    std::size_t m_rootCount = 0;
    bool m_resetting = false; // between beginReset and endReset: no per-node reports
    // The indexed sibling lists, by parent (kNoNode: the top level), and the row of every node
    // in one of them, by NodeId. Built from const lookups: the tree is used from one thread.
    mutable std::unordered_map<NodeId, std::vector<NodeId>> m_families;
    mutable std::vector<std::uint32_t> m_rowOf;
    Observer* m_observer = nullptr;
};

template <class F>
void MenuTree::forEachInSubtree(NodeId root, F&& f) const {
    int depth = 0;
    for (NodeId id = root == kNoNode ? m_firstRoot : root; id != kNoNode;
         id = preorderStep(id, root, depth)) {
        if constexpr (std::is_same_v<std::invoke_result_t<F&, NodeId, int>, bool>) {
            if (!f(id, depth))
                return;
        } else {
            f(id, depth);
        }
    }
}

} // namespace tarvinex
