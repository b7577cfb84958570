#include "model/menu_tree.h"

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
    std::size_t count = 0;
    for (NodeId c = firstChildOf(parent); c != kNoNode; c = m_nodes[c].next)
        ++count;
    return count;
}

NodeId MenuTree::childAt(NodeId parent, std::size_t row) const {
    NodeId c = firstChildOf(parent);
    while (c != kNoNode && row > 0) {
        c = m_nodes[c].next;
        --row;
    }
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
    throw std::out_of_range("node is not in the tree");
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
        return;
    }
    if (text.size() > std::numeric_limits<std::uint32_t>::max())
        throw std::length_error("item text too long");
    m_garbage += n.length;
    n.offset = m_chars.size();
    n.length = static_cast<std::uint32_t>(text.size());
    m_chars.append(text);
    maybeCompact();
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
    n.parent = n.prev = n.next = kNoNode;
}

NodeId MenuTree::appendChild(NodeId parent, std::string_view text) {
    if (text.size() > std::numeric_limits<std::uint32_t>::max())
        throw std::length_error("item text too long");
    const NodeId id = allocate();
    m_nodes[id].offset = m_chars.size();
    m_nodes[id].length = static_cast<std::uint32_t>(text.size());
    m_chars.append(text);
    link(id, parent, kNoNode);
    ++m_count;
    return id;
}

void MenuTree::removeSubtree(NodeId id) {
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
        clear();
    else
        maybeCompact();
}

bool MenuTree::moveBefore(NodeId node, NodeId target) {
    if (isInSubtree(target, node))
        return false;
    unlink(node);
    link(node, m_nodes[target].parent, target);
    return true;
}

void MenuTree::clear() {
    beginReset({});
    endReset();
}

void MenuTree::beginReset(std::string chars) {
    if (m_observer)
        m_observer->treeAboutToBeReset();
    m_nodes.clear();
    m_nodes.shrink_to_fit();
    m_chars = std::move(chars);
    m_garbage = 0;
    m_firstRoot = m_lastRoot = m_freeList = kNoNode;
    m_count = 0;
}

void MenuTree::reserveNodes(std::size_t count) {
    m_nodes.reserve(count);
    adviseLargeBuffer(m_nodes.data(), m_nodes.capacity() * sizeof(Node));
}

NodeId MenuTree::appendChildSpan(NodeId parent, std::size_t offset, std::size_t length) {
    if (length > std::numeric_limits<std::uint32_t>::max() || offset + length > m_chars.size())
        throw std::length_error("item text out of range");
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
