/*
 * Keeps the shown rows as node ids split into blocks. m_order gives the blocks top to bottom, and
 * m_places records each shown node's block and offset. markBlock keeps m_places current after
 * every edit. The first row of each block (m_starts) and each block's position in m_order
 * (m_position) are only marked stale by edits; refreshIndex rebuilds them on the next query. An
 * insert touches one block and splits it once it passes kMax. A removal may cut across blocks,
 * frees the emptied ones for reuse and merges small neighbours.
 */
#include "ui/controls/tree_view/visible_rows.h"

#include <algorithm>
#include <cassert>

namespace tarvinex::ui {

// One pass over the blocks, not the rows: each block adds its size to a running start, so blocks
// of 512 and 300 ids start at rows 0 and 512.
void VisibleRows::refreshIndex() const {
    if (!m_indexStale)
        return;
    m_starts.resize(m_order.size());
    m_position.resize(m_blocks.size());
    std::size_t start = 0;
    for (std::size_t i = 0; i < m_order.size(); ++i) {
        m_starts[i] = start;
        m_position[m_order[i]] = static_cast<std::uint32_t>(i);
        start += m_blocks[m_order[i]].size();
    }
    m_indexStale = false;
}

VisibleRows::Located VisibleRows::locate(std::size_t row) const {
    refreshIndex();
    assert(!m_order.empty() && row <= m_size);
    // The end of the list lies past every start, so it is answered as one past the last id of the
    // last block; insert appends through this case.
    if (row == m_size)
        return {m_order.size() - 1, m_blocks[m_order.back()].size()};
    // upper_bound finds the first block starting after row, and the block before it holds the row:
    // with starts 0, 512 and 812, row 600 gives position 1 and offset 88.
    const auto after = std::upper_bound(m_starts.begin(), m_starts.end(), row);
    const auto position = static_cast<std::size_t>(after - m_starts.begin()) - 1;
    return {position, row - m_starts[position]};
}

NodeId VisibleRows::at(std::size_t row) const {
    const Located at = locate(row);
    return m_blocks[m_order[at.position]][at.offset];
}

std::size_t VisibleRows::rowOf(NodeId node) const {
    if (!contains(node))
        return npos;
    refreshIndex();
    // m_places is current after every edit, so only the block starts may need rebuilding before
    // this sum.
    const Place place = m_places[node];
    return m_starts[m_position[place.block]] + place.offset;
}

std::uint32_t VisibleRows::newBlock() {
    // Block ids freed by a removal or a merge are reused first, so m_blocks does not keep growing
    // over repeated edits.
    if (!m_freeBlocks.empty()) {
        const std::uint32_t block = m_freeBlocks.back();
        m_freeBlocks.pop_back();
        return block;
    }
    m_blocks.emplace_back();
    return static_cast<std::uint32_t>(m_blocks.size() - 1);
}

void VisibleRows::freeBlock(std::size_t position) {
    const std::uint32_t block = m_order[position];
    // The emptied vector keeps its id in m_blocks; only its entry in m_order is erased, which
    // shifts every later position down by one.
    m_blocks[block] = {};
    m_freeBlocks.push_back(block);
    m_order.erase(m_order.begin() + static_cast<std::ptrdiff_t>(position));
}

void VisibleRows::markBlock(std::uint32_t block, std::size_t from) {
    const std::vector<NodeId>& ids = m_blocks[block];
    for (std::size_t i = from; i < ids.size(); ++i)
        m_places[ids[i]] = {block, static_cast<std::uint32_t>(i)};
}

void VisibleRows::growIndex(std::span<const NodeId> nodes) {
    NodeId highest = 0;
    for (NodeId node : nodes)
        highest = std::max(highest, node);
    // m_places is indexed by node id, so it grows to the highest id given; new entries start as
    // not shown.
    if (highest >= m_places.size())
        m_places.resize(std::size_t{highest} + 1);
}

void VisibleRows::clear() {
    m_blocks.clear();
    m_order.clear();
    m_freeBlocks.clear();
    m_places.clear();
    m_starts.clear();
    m_position.clear();
    m_size = 0;
    m_indexStale = false;
}

void VisibleRows::assign(std::span<const NodeId> nodes) {
    clear();
    growIndex(nodes);
    // Chunks of kTarget ids: 1,200 nodes give blocks of 512, 512 and 176.
    for (std::size_t from = 0; from < nodes.size(); from += kTarget) {
        const std::uint32_t block = newBlock();
        m_blocks[block].assign(
            nodes.begin() + static_cast<std::ptrdiff_t>(from),
            nodes.begin() + static_cast<std::ptrdiff_t>(std::min(nodes.size(), from + kTarget)));
        markBlock(block, 0);
        m_order.push_back(block);
    }
    m_size = nodes.size();
    m_indexStale = true;
}

void VisibleRows::insert(std::size_t row, std::span<const NodeId> nodes) {
    if (nodes.empty())
        return;
    if (m_order.empty()) {
        assign(nodes);
        return;
    }
    // The places of the new ids must exist before markBlock writes them below.
    growIndex(nodes);
    const Located at = locate(row);
    std::vector<NodeId>& ids = m_blocks[m_order[at.position]];
    ids.insert(ids.begin() + static_cast<std::ptrdiff_t>(at.offset), nodes.begin(), nodes.end());
    m_size += nodes.size();
    m_indexStale = true;
    // A block may hold up to kMax ids before it splits; without a split, only the places from the
    // insertion offset on change.
    if (ids.size() <= kMax)
        markBlock(m_order[at.position], at.offset); // the new ids and those after them
    else
        split(at.position);
}

void VisibleRows::split(std::size_t position) {
    const std::uint32_t block = m_order[position];
    // The first kTarget ids stay; the rest go into new blocks after this one.
    std::vector<NodeId> rest(m_blocks[block].begin() + kTarget, m_blocks[block].end());
    m_blocks[block].resize(kTarget);
    markBlock(block, 0);
    std::vector<std::uint32_t> added;
    // With 1,100 ids, 512 stay and the other 588 form blocks of 512 and 76; a small tail is left
    // as it is.
    for (std::size_t from = 0; from < rest.size(); from += kTarget) {
        const std::uint32_t piece = newBlock();
        const std::size_t to = std::min(rest.size(), from + kTarget);
        m_blocks[piece].assign(rest.begin() + static_cast<std::ptrdiff_t>(from),
                               rest.begin() + static_cast<std::ptrdiff_t>(to));
        markBlock(piece, 0);
        added.push_back(piece);
    }
    m_order.insert(m_order.begin() + static_cast<std::ptrdiff_t>(position) + 1, added.begin(),
                   added.end());
    m_indexStale = true;
}

void VisibleRows::mergeIfSmall(std::size_t position) {
    // A single block is never merged, however small.
    if (position >= m_order.size() || m_order.size() < 2)
        return;
    if (m_blocks[m_order[position]].size() >= kMin)
        return;
    // Into the block before it, or take in the block after it.
    const std::size_t into = position > 0 ? position - 1 : position;
    const std::size_t from = into + 1;
    std::vector<NodeId>& target = m_blocks[m_order[into]];
    const std::vector<NodeId>& source = m_blocks[m_order[from]];
    // A merge that would pass kMax is skipped, and the small block stays.
    if (target.size() + source.size() > kMax)
        return;
    const std::size_t offset = target.size();
    target.insert(target.end(), source.begin(), source.end());
    markBlock(m_order[into], offset);
    freeBlock(from);
    m_indexStale = true;
}

void VisibleRows::remove(std::size_t row, std::size_t count) {
    if (count == 0)
        return;
    assert(row + count <= m_size);
    // Removing every row clears the place of each shown node and drops all blocks, free ones
    // included, so block ids start again from zero.
    if (row == 0 && count == m_size) {
        for (const std::uint32_t block : m_order) {
            for (NodeId node : m_blocks[block])
                m_places[node] = {};
        }
        m_blocks.clear();
        m_order.clear();
        m_freeBlocks.clear();
        m_size = 0;
        m_indexStale = true;
        return;
    }
    const Located at = locate(row);
    std::size_t position = at.position;
    std::size_t offset = at.offset;
    std::size_t left = count;
    // The run may span several blocks: the first cut starts at the located offset, and each later
    // cut starts at offset 0.
    while (left > 0) {
        std::vector<NodeId>& ids = m_blocks[m_order[position]];
        const std::size_t take = std::min(left, ids.size() - offset);
        for (std::size_t i = offset; i < offset + take; ++i)
            m_places[ids[i]] = {};
        ids.erase(ids.begin() + static_cast<std::ptrdiff_t>(offset),
                  ids.begin() + static_cast<std::ptrdiff_t>(offset + take));
        markBlock(m_order[position], offset); // the ids after the cut moved up
        left -= take;
        // An emptied block is freed and the next block moves into the same position, so position
        // stays where it is.
        if (ids.empty()) {
            freeBlock(position); // the next block moves into this position
        } else {
            ++position;
        }
        offset = 0;
    }
    m_size -= count;
    m_indexStale = true;
    // The blocks on either side of the cut may have become small.
    const std::size_t cut = std::min(position, m_order.size() - 1);
    mergeIfSmall(cut);
    if (cut > 0)
        mergeIfSmall(std::min(cut - 1, m_order.size() - 1));
}

} // namespace tarvinex::ui
