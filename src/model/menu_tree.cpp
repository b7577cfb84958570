/*
 * Keeps a tree of menu items in one vector of node slots, with each item's text held in a separate
 * text store and addressed by a place. Siblings form a list through next, which ends at kNoNode,
 * while the first sibling's prev points at the last, so both ends are one step away. Freed slots
 * are marked by a parent of kFreeMark and chained through next into a free list that allocate
 * reuses. Families with more than kIndexedFamily children get a lazily built vector of their
 * children and a row number per node, so row lookups stop walking once a family grows. Observers
 * hear of each insertion, removal, move and text change, except while m_resetting is set, when
 * only the reset itself is reported.
 */
#include "model/menu_tree.h"

#include "io/assertion.h"
#include "io/large_buffer.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace tarvinex {

bool MenuTree::isValid(NodeId id) const {
    // A slot past the end or on the free list is no node.
    return id < m_nodes.size() && m_nodes[id].parent != kFreeMark;
}

NodeId MenuTree::firstChildOf(NodeId parent) const {
    return parent == kNoNode ? m_firstRoot : m_nodes[parent].firstChild;
}

std::size_t MenuTree::childCount(NodeId parent) const {
    return parent == kNoNode ? m_rootCount : m_nodes[parent].childCount;
}

// Rows past the last child give kNoNode; an indexed family answers directly, a short list is
// walked.
NodeId MenuTree::childAt(NodeId parent, std::size_t row) const {
    const std::size_t count = childCount(parent);
    if (row >= count)
        return kNoNode;
    if (const std::vector<NodeId>* children = familyIndex(parent))
        return (*children)[row];
    // Walk from whichever end is nearer.
    const NodeId first = firstChildOf(parent);
    // Example: with 10 children, row 7 fails 7 < 3, so the walk starts at the last child (row 9)
    // and takes 2 steps back.
    if (row < count - row) {
        NodeId c = first;
        for (; row > 0; --row)
            c = m_nodes[c].next;
        return c;
    }
    NodeId c = m_nodes[first].prev;
    for (std::size_t back = count - 1 - row; back > 0; --back)
        c = m_nodes[c].prev;
    return c;
}

// May build the family index, since familyIndex is asked even from this const call.
std::size_t MenuTree::row(NodeId id) const {
    const NodeId parent = m_nodes[id].parent;
    if (familyIndex(parent))
        return m_rowOf[id];
    // A short list: walk towards both ends at once and count on the side reached first.
    const NodeId first = firstChildOf(parent);
    NodeId back = id;
    NodeId ahead = id;
    // Example with 10 children: row 2 meets the first child after 2 backward steps, while row 8
    // runs off the end after 1 forward step and gives 10 - 1 - 1 = 8.
    for (std::size_t steps = 0;; ++steps) {
        if (back == first)
            return steps;
        ahead = m_nodes[ahead].next;
        if (ahead == kNoNode)
            return childCount(parent) - 1 - steps;
        back = m_nodes[back].prev;
    }
}

// Built on first request and kept in m_families, keyed by parent (kNoNode for the roots); link and
// unlink then keep it current, and release drops it with its parent.
const std::vector<NodeId>* MenuTree::familyIndex(NodeId parent) const {
    if (const auto known = m_families.find(parent); known != m_families.end())
        return &known->second;
    const std::size_t count = childCount(parent);
    if (count <= kIndexedFamily)
        return nullptr;
    std::vector<NodeId>& children = m_families[parent];
    children.reserve(count);
    for (NodeId c = firstChildOf(parent); c != kNoNode; c = m_nodes[c].next)
        children.push_back(c);
    // m_rowOf is indexed by node id, so it must cover every slot that may be a child here.
    if (m_rowOf.size() < m_nodes.size())
        m_rowOf.resize(m_nodes.size());
    renumber(children, 0);
    return &children;
}

void MenuTree::renumber(const std::vector<NodeId>& children, std::size_t from) const {
    for (std::size_t i = from; i < children.size(); ++i)
        m_rowOf[children[i]] = static_cast<std::uint32_t>(i);
}

// Called before link touches the list: the row of `before` is read from m_rowOf, and every later
// row shifts up by one.
void MenuTree::indexLinked(NodeId id, NodeId parent, NodeId before) {
    const auto family = m_families.find(parent);
    if (family == m_families.end())
        return;
    std::vector<NodeId>& children = family->second;
    const std::size_t at = before == kNoNode ? children.size() : m_rowOf[before];
    children.insert(children.begin() + static_cast<std::ptrdiff_t>(at), id);
    if (m_rowOf.size() <= id)
        m_rowOf.resize(std::max<std::size_t>(std::size_t{id} + 1, m_nodes.size()));
    renumber(children, at);
}

// Uses the node's row before unlink clears its parent, then closes the gap and renumbers what
// follows.
void MenuTree::indexUnlinked(NodeId id, NodeId parent) {
    const auto family = m_families.find(parent);
    if (family == m_families.end())
        return;
    std::vector<NodeId>& children = family->second;
    const std::size_t at = m_rowOf[id];
    children.erase(children.begin() + static_cast<std::ptrdiff_t>(at));
    renumber(children, at);
}

// A root is at level 0.
int MenuTree::level(NodeId id) const {
    int depth = 0;
    for (NodeId p = m_nodes[id].parent; p != kNoNode; p = m_nodes[p].parent)
        ++depth;
    return depth;
}

// A node counts as inside its own subtree.
bool MenuTree::isInSubtree(NodeId node, NodeId root) const {
    for (NodeId p = node; p != kNoNode; p = m_nodes[p].parent) {
        if (p == root)
            return true;
    }
    return false;
}

// Counts the nodes the whole-tree walk visits before `id`; the callback returns false to end the
// walk once it is found.
std::size_t MenuTree::nodeIndex(NodeId id) const {
    std::size_t index = 0;
    bool found = false;
    forEachInSubtree(kNoNode, [&](NodeId n, int) {
        if (n == id) {
            found = true;
            return false;
        }
        ++index;
        return true;
    });
    TARVINEX_ASSERT(found, "node is not in the tree");
    return index;
}

// An index past the last node leaves kNoNode.
NodeId MenuTree::nodeAt(std::size_t index) const {
    NodeId at = kNoNode;
    forEachInSubtree(kNoNode, [&](NodeId n, int) {
        if (index > 0) {
            --index;
            return true;
        }
        at = n;
        return false;
    });
    return at;
}

void MenuTree::setText(NodeId id, std::string_view text) {
    // A true result means the whole old text is garbage, which may make compacting worth it.
    if (m_texts.replace(m_nodes[id].text, text))
        maybeCompact(); // the whole old text became garbage
    if (m_observer && !m_resetting)
        m_observer->textChanged(id);
}

// The fast path only appends within the reserved capacity; reuse of free slots, growth of the
// vector and the id limit are left to allocateSlowly.
NodeId MenuTree::allocate(TextStore::Place text) {
    // A bulk load, with room reserved, takes fresh slots at the end.
    const std::size_t end = m_nodes.size();
    // Ids must stay below kFreeMark, because that value as a parent marks a free slot.
    if (m_freeList != kNoNode || end == m_nodes.capacity() || end >= kFreeMark) [[unlikely]]
        return allocateSlowly(text);
    m_nodes.emplace_back(text); // within the capacity
    return static_cast<NodeId>(end);
}

NodeId MenuTree::allocateSlowly(TextStore::Place text) {
    if (m_freeList != kNoNode) {
        const NodeId id = m_freeList;
        m_freeList = m_nodes[id].next;
        m_nodes[id] = Node(text);
        return id;
    }
    if (m_nodes.size() >= kFreeMark) {
        // The text was already appended to the store, so it is given back before the throw.
        m_texts.release(text); // no node to hold it
        throw std::length_error("too many menu items");
    }
    m_nodes.emplace_back(text);
    return static_cast<NodeId>(m_nodes.size() - 1);
}

// Erasing m_families[id] drops the index of the children of `id`, since that family no longer
// exists; a subtree's slots are all released together.
void MenuTree::release(NodeId id) {
    if (!m_families.empty())
        m_families.erase(id); // its children go too
    m_texts.release(m_nodes[id].text);
    m_nodes[id] = Node{};
    m_nodes[id].parent = kFreeMark;
    m_nodes[id].next = m_freeList;
    m_freeList = id;
}

void MenuTree::link(NodeId id, NodeId parent, NodeId before) {
    Node& n = m_nodes[id];
    n.parent = parent;
    if (!m_families.empty()) [[unlikely]]
        indexLinked(id, parent, before);
    if (parent == kNoNode)
        ++m_rootCount;
    else
        ++m_nodes[parent].childCount;
    // The first child's prev is the last child; a lone node points at itself.
    NodeId& first = parent == kNoNode ? m_firstRoot : m_nodes[parent].firstChild;
    if (first == kNoNode) {
        first = id;
        n.prev = id;
        n.next = kNoNode;
    } else if (before == kNoNode) {
        const NodeId last = m_nodes[first].prev;
        n.prev = last;
        n.next = kNoNode;
        m_nodes[last].next = id;
        m_nodes[first].prev = id;
    } else {
        // Inserting before the first child keeps the circular prev: the new node's prev becomes
        // the last child.
        const NodeId prev = m_nodes[before].prev; // the last sibling when before is the first
        n.prev = prev;
        n.next = before;
        m_nodes[before].prev = id;
        if (before == first)
            first = id;
        else
            m_nodes[prev].next = id;
    }
}

// Leaves the node's own children attached, so removeSubtree can still walk them after this.
void MenuTree::unlink(NodeId id) {
    Node& n = m_nodes[id];
    if (!m_families.empty()) [[unlikely]]
        indexUnlinked(id, n.parent);
    NodeId& first = n.parent == kNoNode ? m_firstRoot : m_nodes[n.parent].firstChild;
    // When the first child leaves, its prev (the last child) passes to the new first; if it was
    // the only child, first becomes kNoNode.
    if (first == id) {
        first = n.next;
        if (n.next != kNoNode)
            m_nodes[n.next].prev = n.prev; // the last sibling
    } else {
        m_nodes[n.prev].next = n.next;
        if (n.next != kNoNode)
            m_nodes[n.next].prev = n.prev;
        else
            m_nodes[first].prev = n.prev; // the node was the last
    }
    if (n.parent == kNoNode)
        --m_rootCount;
    else
        --m_nodes[n.parent].childCount;
    // Clearing the links marks the node detached, not free.
    n.parent = n.prev = n.next = kNoNode;
}

NodeId MenuTree::insertNode(NodeId parent, std::size_t row, std::string_view text) {
    // The room check comes before the observer hears of anything and before a slot is taken.
    m_texts.checkRoom(text.size());
    const std::size_t count = childCount(parent);
    if (row > count)
        row = count;
    const bool report = m_observer && !m_resetting;
    if (report)
        m_observer->nodeAboutToBeInserted(parent, row);
    // The sibling to insert before is found before allocation, while the list still matches the
    // row.
    const NodeId before = row == count ? kNoNode : childAt(parent, row);
    const NodeId id = allocate(m_texts.append(text));
    link(id, parent, before);
    ++m_count;
    if (report)
        m_observer->nodeInserted(id);
    return id;
}

NodeId MenuTree::appendChild(NodeId parent, std::string_view text) {
    return insertNode(parent, childCount(parent), text);
}

void MenuTree::removeSubtree(NodeId id) {
    const NodeId formerParent = m_nodes[id].parent;
    const bool report = m_observer && !m_resetting;
    // The row is read before unlink, while the node still sits among its siblings.
    if (report)
        m_observer->nodeAboutToBeRemoved(formerParent, row(id));
    unlink(id);
    // Collect the detached subtree, then free its slots (the walk follows the links it frees).
    std::vector<NodeId> doomed;
    // release overwrites next, which the walk follows, so every id is gathered before any slot is
    // freed.
    forEachInSubtree(id, [&](NodeId k, int) { doomed.push_back(k); });
    for (NodeId k : doomed)
        release(k);
    m_count -= doomed.size();
    // An empty tree drops all its storage without telling the observer of a reset; nodeRemoved is
    // still sent.
    if (m_count == 0)
        resetStorage({}); // nothing left to keep: give the memory back, quietly
    else
        maybeCompact();
    if (report)
        m_observer->nodeRemoved(formerParent);
}

// Rejects moving a node into itself or its own subtree.
bool MenuTree::wouldMove(NodeId node, NodeId newParent, std::size_t row) const {
    if (newParent != kNoNode && isInSubtree(newParent, node))
        return false;
    const NodeId oldParent = m_nodes[node].parent;
    if (oldParent != newParent)
        return true;
    // Within one parent, the row is clamped to the last place left after taking the node out.
    // Example: a node at row 2 of 5 does not move for row 2, but does for row 10, which clamps to
    // 4; the node at row 4 does not move for row 10.
    return std::min(row, childCount(newParent) - 1) != this->row(node);
}

std::pair<NodeId, std::size_t> MenuTree::placeBefore(NodeId node, NodeId target) const {
    const NodeId parent = m_nodes[target].parent;
    std::size_t row = this->row(target);
    // Taking out a node that sits above the target moves the target up one. Example: node at row
    // 1, target at row 4, gives row 3.
    if (m_nodes[node].parent == parent && this->row(node) < row)
        --row;
    return {parent, row};
}

bool MenuTree::moveNode(NodeId node, NodeId newParent, std::size_t row) {
    if (!wouldMove(node, newParent, row))
        return false;
    const NodeId oldParent = m_nodes[node].parent;
    const std::size_t oldRow = this->row(node);
    // Rows are counted as if the node were already taken out of its parent.
    const std::size_t countAfterTakeOut = childCount(newParent) - (oldParent == newParent ? 1 : 0);
    if (row > countAfterTakeOut)
        row = countAfterTakeOut;
    // Qt counts the destination before the node is taken out.
    const std::size_t qtRow = oldParent == newParent && row > oldRow ? row + 1 : row;
    const bool report = m_observer && !m_resetting;
    if (report)
        m_observer->nodeAboutToBeMoved(oldParent, oldRow, newParent, qtRow);
    unlink(node);
    const NodeId before = row == countAfterTakeOut ? kNoNode : childAt(newParent, row);
    link(node, newParent, before);
    if (report)
        m_observer->nodeMoved(node, oldParent);
    return true;
}

// Returns true even when the node already sits just before the target and moveNode changes
// nothing.
bool MenuTree::moveBefore(NodeId node, NodeId target) {
    if (isInSubtree(target, node))
        return false;
    const auto [parent, row] = placeBefore(node, target);
    moveNode(node, parent, row);
    return true;
}

TreeCopy MenuTree::copy(NodeId node) const {
    TreeCopy out;
    // Each node's depth below `node` goes into levels, so the copied node is at level 0.
    forEachInSubtree(node, [&](NodeId id, int depth) {
        out.levels.push_back(static_cast<std::uint32_t>(depth));
        out.texts.emplace_back(text(id));
    });
    return out;
}

NodeId MenuTree::insertCopy(NodeId parent, std::size_t row, const TreeCopy& copy) {
    if (copy.levels.empty())
        return kNoNode;
    row = std::min(row, childCount(parent));
    const bool report = m_observer && !m_resetting;
    if (report)
        m_observer->nodeAboutToBeInserted(parent, row);
    const bool wasResetting = m_resetting;
    // The nested insertNode and appendChild calls stay silent, so the observer hears of one
    // insertion for the whole copy.
    m_resetting = true; // the subtree arrives as one insertion
    NodeId root = kNoNode;
    // lastAt[k] is the most recent node at level k; cutting it back to `level` drops the deeper
    // branches. Example: levels 0, 1, 2, 1 place A, then B under A, then C under B, then D under
    // A.
    std::vector<NodeId> lastAt; // the node placed last at each level
    for (std::size_t i = 0; i < copy.levels.size(); ++i) {
        const std::uint32_t level = copy.levels[i];
        TARVINEX_ASSERT((i == 0) == (level == 0) && level <= lastAt.size(),
                        "a subtree copy has one top node and no level gaps");
        lastAt.resize(level);
        const NodeId id = level == 0 ? insertNode(parent, row, copy.texts[i])
                                     : appendChild(lastAt[level - 1], copy.texts[i]);
        lastAt.push_back(id);
        if (level == 0)
            root = id;
    }
    m_resetting = wasResetting;
    if (report)
        m_observer->nodeInserted(root);
    return root;
}

// Several nodes may be at level 0 here, each becoming a root; only the reset is reported.
void MenuTree::assign(const TreeCopy& copy) {
    beginReset({});
    std::vector<NodeId> lastAt; // the node placed last at each level
    for (std::size_t i = 0; i < copy.levels.size(); ++i) {
        const std::uint32_t level = copy.levels[i];
        TARVINEX_ASSERT(level <= lastAt.size(), "a tree copy has no level gaps");
        lastAt.resize(level);
        lastAt.push_back(appendChild(level == 0 ? kNoNode : lastAt[level - 1], copy.texts[i]));
    }
    endReset();
}

bool MenuTree::matches(const TreeCopy& copy) const {
    // The size check comes first, so the walk's index into copy never passes its end.
    if (copy.levels.size() != m_count || copy.texts.size() != m_count)
        return false;
    std::size_t i = 0;
    bool same = true;
    forEachInSubtree(kNoNode, [&](NodeId id, int depth) {
        // After the first mismatch the comparisons stop, but the walk still runs to the end.
        same = same && copy.levels[i] == static_cast<std::uint32_t>(depth) &&
               copy.texts[i] == text(id);
        ++i;
    });
    return same;
}

void MenuTree::clear() {
    beginReset({});
    endReset();
}

// The observer hears of the reset before any storage is dropped; `chars` becomes the text store's
// new contents.
void MenuTree::beginReset(std::string chars) {
    if (m_observer)
        m_observer->treeAboutToBeReset();
    m_resetting = true;
    resetStorage(std::move(chars));
}

void MenuTree::resetStorage(std::string chars) {
    m_nodes.clear();
    // shrink_to_fit gives the slot memory back instead of keeping the old capacity.
    m_nodes.shrink_to_fit();
    m_texts.reset(std::move(chars));
    m_firstRoot = m_freeList = kNoNode;
    m_families.clear();
    m_rowOf = {};
    m_count = 0;
    m_rootCount = 0;
}

// Reserving ahead keeps a bulk load on allocate's fast path; the part not yet used is prefaulted.
void MenuTree::reserveNodes(std::size_t count) {
    m_nodes.reserve(count);
    adviseLargeBuffer(m_nodes.data(), m_nodes.capacity() * sizeof(Node));
    if (count > m_nodes.size())
        prefaultBuffer(m_nodes.data() + m_nodes.size(), (count - m_nodes.size()) * sizeof(Node));
}

// A bulk-load step between beginReset and endReset: the text is a span of the store's adopted
// contents, and neither a room check nor the observer is involved.
NodeId MenuTree::appendChildSpan(NodeId parent, std::size_t offset, std::size_t length) {
    const NodeId id = allocate(m_texts.adopt(offset, length));
    link(id, parent, kNoNode);
    ++m_count;
    return id;
}

void MenuTree::endReset() {
    m_resetting = false;
    if (m_observer)
        m_observer->treeReset();
}

void MenuTree::maybeCompact() {
    if (!m_texts.worthCompacting())
        return;
    // The store may move texts when compacting; every live node's place is handed to `move` so it
    // can follow, and free slots are skipped because their texts are already released.
    m_texts.compact([&](const auto& move) {
        for (Node& n : m_nodes) {
            if (n.parent != kFreeMark)
                move(n.text);
        }
    });
}

} // namespace tarvinex
