#include "model/menu_tree.h"

#include "io/assertion.h"
#include "io/large_buffer.h"

#include <limits>
#include <stdexcept>

namespace tarvinex {

bool MenuTree::isValid(NodeId id) const {
    return id < m_nodes.size() && m_nodes[id].parent != kFreeMark;
}

NodeId MenuTree::firstChildOf(NodeId parent) const {
    return parent == kNoNode ? m_firstRoot : m_nodes[parent].firstChild;
}

std::size_t MenuTree::childCount(NodeId parent) const {
    return parent == kNoNode ? m_rootCount : m_nodes[parent].childCount;
}

NodeId MenuTree::childAt(NodeId parent, std::size_t row) const {
    const std::size_t count = childCount(parent);
    if (row >= count)
        return kNoNode;
    // Walk from whichever end is nearer.
    if (row < count - row) {
        NodeId c = firstChildOf(parent);
        for (; row > 0; --row)
            c = m_nodes[c].next;
        return c;
    }
    NodeId c = parent == kNoNode ? m_lastRoot : m_nodes[parent].lastChild;
    for (std::size_t back = count - 1 - row; back > 0; --back)
        c = m_nodes[c].prev;
    return c;
}

std::size_t MenuTree::row(NodeId id) const {
    std::size_t r = 0;
    for (NodeId p = m_nodes[id].prev; p != kNoNode; p = m_nodes[p].prev)
        ++r;
    return r;
}

int MenuTree::level(NodeId id) const {
    int depth = 0;
    for (NodeId p = m_nodes[id].parent; p != kNoNode; p = m_nodes[p].parent)
        ++depth;
    return depth;
}

bool MenuTree::isInSubtree(NodeId node, NodeId root) const {
    for (NodeId p = node; p != kNoNode; p = m_nodes[p].parent) {
        if (p == root)
            return true;
    }
    return false;
}

NodeId MenuTree::nextInPreorder(NodeId id) const {
    if (m_nodes[id].firstChild != kNoNode)
        return m_nodes[id].firstChild;
    while (id != kNoNode && m_nodes[id].next == kNoNode)
        id = m_nodes[id].parent;
    return id == kNoNode ? kNoNode : m_nodes[id].next;
}

std::size_t MenuTree::nodeIndex(NodeId id) const {
    std::size_t index = 0;
    for (NodeId n = m_firstRoot; n != kNoNode; n = nextInPreorder(n), ++index) {
        if (n == id)
            return index;
    }
    TARVINEX_FAIL("node is not in the tree");
}

NodeId MenuTree::nodeAt(std::size_t index) const {
    NodeId n = m_firstRoot;
    while (n != kNoNode && index > 0) {
        n = nextInPreorder(n);
        --index;
    }
    return n;
}

void MenuTree::setText(NodeId id, std::string_view text) {
    Node& n = m_nodes[id];
    if (text.size() <= n.length) {
        // Shrinking in place; the tail becomes garbage.
        text.copy(m_chars.data() + n.offset, text.size());
        m_garbage += n.length - text.size();
        n.length = static_cast<std::uint32_t>(text.size());
        if (m_observer && !m_resetting)
            m_observer->textChanged(id);
        return;
    }
    if (text.size() > std::numeric_limits<std::uint32_t>::max())
        throw std::length_error("item text too long");
    m_garbage += n.length;
    n.offset = m_chars.size();
    n.length = static_cast<std::uint32_t>(text.size());
    m_chars.append(text);
    maybeCompact();
    if (m_observer && !m_resetting)
        m_observer->textChanged(id);
}

int MenuTree::icon(NodeId id, bool selected) const {
    if (hasChildren(id))
        return selected ? kIconOpenFolder : kIconClosedFolder;
    return selected ? kIconSelectedPage : kIconPage;
}

NodeId MenuTree::allocate() {
    if (m_freeList != kNoNode) {
        const NodeId id = m_freeList;
        m_freeList = m_nodes[id].next;
        m_nodes[id] = Node{};
        return id;
    }
    if (m_nodes.size() >= kFreeMark)
        throw std::length_error("too many menu items");
    m_nodes.emplace_back();
    return static_cast<NodeId>(m_nodes.size() - 1);
}

void MenuTree::link(NodeId id, NodeId parent, NodeId before) {
    Node& n = m_nodes[id];
    n.parent = parent;
    if (parent == kNoNode)
        ++m_rootCount;
    else
        ++m_nodes[parent].childCount;
    NodeId& first = parent == kNoNode ? m_firstRoot : m_nodes[parent].firstChild;
    NodeId& last = parent == kNoNode ? m_lastRoot : m_nodes[parent].lastChild;
    if (before == kNoNode) {
        n.prev = last;
        n.next = kNoNode;
        if (last != kNoNode)
            m_nodes[last].next = id;
        else
            first = id;
        last = id;
    } else {
        const NodeId prev = m_nodes[before].prev;
        n.prev = prev;
        n.next = before;
        m_nodes[before].prev = id;
        if (prev != kNoNode)
            m_nodes[prev].next = id;
        else
            first = id;
    }
}

void MenuTree::unlink(NodeId id) {
    Node& n = m_nodes[id];
    NodeId& first = n.parent == kNoNode ? m_firstRoot : m_nodes[n.parent].firstChild;
    NodeId& last = n.parent == kNoNode ? m_lastRoot : m_nodes[n.parent].lastChild;
    if (n.prev != kNoNode)
        m_nodes[n.prev].next = n.next;
    else
        first = n.next;
    if (n.next != kNoNode)
        m_nodes[n.next].prev = n.prev;
    else
        last = n.prev;
    if (n.parent == kNoNode)
        --m_rootCount;
    else
        --m_nodes[n.parent].childCount;
    n.parent = n.prev = n.next = kNoNode;
}

NodeId MenuTree::insertNode(NodeId parent, std::size_t row, std::string_view text) {
    if (text.size() > std::numeric_limits<std::uint32_t>::max())
        throw std::length_error("item text too long");
    const std::size_t count = childCount(parent);
    if (row > count)
        row = count;
    const bool report = m_observer && !m_resetting;
    if (report)
        m_observer->nodeAboutToBeInserted(parent, row);
    const NodeId before = row == count ? kNoNode : childAt(parent, row);
    const NodeId id = allocate();
    m_nodes[id].offset = m_chars.size();
    m_nodes[id].length = static_cast<std::uint32_t>(text.size());
    m_chars.append(text);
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
    if (report)
        m_observer->nodeAboutToBeRemoved(formerParent, row(id));
    unlink(id);
    // Collect the detached subtree in pre-order, then free its slots.
    std::vector<NodeId> doomed;
    for (NodeId k = id; k != kNoNode;) {
        doomed.push_back(k);
        if (m_nodes[k].firstChild != kNoNode) {
            k = m_nodes[k].firstChild;
            continue;
        }
        while (k != id && m_nodes[k].next == kNoNode)
            k = m_nodes[k].parent;
        k = k == id ? kNoNode : m_nodes[k].next;
    }
    for (NodeId k : doomed) {
        m_garbage += m_nodes[k].length;
        m_nodes[k] = Node{};
        m_nodes[k].parent = kFreeMark;
        m_nodes[k].next = m_freeList;
        m_freeList = k;
    }
    m_count -= doomed.size();
    if (m_count == 0)
        resetStorage({}); // nothing left to keep: give the memory back, quietly
    else
        maybeCompact();
    if (report)
        m_observer->nodeRemoved(formerParent);
}

bool MenuTree::moveNode(NodeId node, NodeId newParent, std::size_t row) {
    if (newParent != kNoNode && isInSubtree(newParent, node))
        return false;
    const NodeId oldParent = m_nodes[node].parent;
    const std::size_t oldRow = this->row(node);
    const std::size_t countAfterTakeOut = childCount(newParent) - (oldParent == newParent ? 1 : 0);
    if (row > countAfterTakeOut)
        row = countAfterTakeOut;
    if (oldParent == newParent && row == oldRow)
        return false;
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

bool MenuTree::moveBefore(NodeId node, NodeId target) {
    if (isInSubtree(target, node))
        return false;
    const NodeId parent = m_nodes[target].parent;
    std::size_t row = this->row(target);
    if (m_nodes[node].parent == parent && this->row(node) < row)
        --row;
    moveNode(node, parent, row);
    return true;
}

TreeCopy MenuTree::copy(NodeId node) const {
    TreeCopy out;
    const auto take = [&](NodeId id, std::uint32_t level) {
        out.levels.push_back(level);
        out.texts.emplace_back(text(id));
    };
    if (node == kNoNode) {
        forEachPreorder([&](NodeId id, int level) { take(id, static_cast<std::uint32_t>(level)); });
        return out;
    }
    std::uint32_t depth = 0;
    for (NodeId k = node; k != kNoNode;) {
        take(k, depth);
        if (m_nodes[k].firstChild != kNoNode) {
            k = m_nodes[k].firstChild;
            ++depth;
            continue;
        }
        while (k != node && m_nodes[k].next == kNoNode) {
            k = m_nodes[k].parent;
            --depth;
        }
        k = k == node ? kNoNode : m_nodes[k].next;
    }
    return out;
}

NodeId MenuTree::insertCopy(NodeId parent, std::size_t row, const TreeCopy& copy) {
    if (copy.levels.empty())
        return kNoNode;
    const std::size_t count = childCount(parent);
    if (row > count)
        row = count;
    const bool report = m_observer && !m_resetting;
    if (report)
        m_observer->nodeAboutToBeInserted(parent, row);
    const bool wasResetting = m_resetting;
    m_resetting = true; // the subtree arrives as one insertion
    NodeId root = kNoNode;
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

void MenuTree::clear() {
    beginReset({});
    endReset();
}

void MenuTree::beginReset(std::string chars) {
    if (m_observer)
        m_observer->treeAboutToBeReset();
    m_resetting = true;
    resetStorage(std::move(chars));
}

void MenuTree::resetStorage(std::string chars) {
    m_nodes.clear();
    m_nodes.shrink_to_fit();
    m_chars = std::move(chars);
    m_garbage = 0;
    m_firstRoot = m_lastRoot = m_freeList = kNoNode;
    m_count = 0;
    m_rootCount = 0;
}

void MenuTree::reserveNodes(std::size_t count) {
    m_nodes.reserve(count);
    adviseLargeBuffer(m_nodes.data(), m_nodes.capacity() * sizeof(Node));
}

NodeId MenuTree::appendChildSpan(NodeId parent, std::size_t offset, std::size_t length) {
    TARVINEX_ASSERT(offset <= m_chars.size() && length <= m_chars.size() - offset,
                    "item text outside the loaded buffer");
    if (length > std::numeric_limits<std::uint32_t>::max())
        throw std::length_error("item text too long");
    const NodeId id = allocate();
    m_nodes[id].offset = offset;
    m_nodes[id].length = static_cast<std::uint32_t>(length);
    link(id, parent, kNoNode);
    ++m_count;
    return id;
}

void MenuTree::endReset() {
    // Characters of the loaded buffer that belong to no node (indentation, line ends).
    std::size_t used = 0;
    for (const Node& n : m_nodes)
        used += n.length;
    m_garbage = m_chars.size() - used;
    m_resetting = false;
    if (m_observer)
        m_observer->treeReset();
}

void MenuTree::maybeCompact() {
    constexpr std::size_t kMinGarbage = 1u << 20;
    if (m_garbage < kMinGarbage || m_garbage * 2 < m_chars.size())
        return;
    std::string packed;
    packed.reserve(m_chars.size() - m_garbage);
    for (Node& n : m_nodes) {
        if (n.parent == kFreeMark)
            continue;
        const std::size_t offset = packed.size();
        packed.append(m_chars, n.offset, n.length);
        n.offset = offset;
    }
    m_chars = std::move(packed);
    m_garbage = 0;
}

} // namespace tarvinex
