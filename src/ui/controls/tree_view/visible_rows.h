#pragma once

#include "model/menu_tree.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace tarvinex::ui {

// The rows a tree view shows, top to bottom: one node id per row. The list is kept in blocks of a
// few hundred ids, with the block of every id that shows, so that the node in a row, the row of a
// node, and inserting or removing a run of rows anywhere each cost at most a block and a pass
// over the block list, never a walk over the whole list: a view of a million rows follows an edit
// in a few microseconds. A node id shows at most once.
class VisibleRows {
public:
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    // The node in a row (row < size()).
    NodeId at(std::size_t row) const;
    // The row of a node, or npos when it does not show.
    std::size_t rowOf(NodeId node) const;
    bool contains(NodeId node) const {
        return node < m_places.size() && m_places[node].block != kNone;
    }

    void assign(std::span<const NodeId> nodes);
    // Inserts nodes (none of which shows yet) before row (row <= size()).
    void insert(std::size_t row, std::span<const NodeId> nodes);
    // Removes count rows from row on.
    void remove(std::size_t row, std::size_t count);
    void clear();

private:
    static constexpr std::uint32_t kNone = 0xFFFFFFFFu;
    static constexpr std::size_t kTarget = 512; // ids per block after a split or an assign
    static constexpr std::size_t kMax = 2 * kTarget;
    static constexpr std::size_t kMin = kTarget / 4;

    struct Located {
        std::size_t position; // in m_order
        std::size_t offset;   // within the block
    };

    // The block holding a row; row == size() gives the end of the last block.
    Located locate(std::size_t row) const;
    void refreshIndex() const;
    std::uint32_t newBlock();
    void freeBlock(std::size_t position);
    // Records the place of the ids of a block from an offset on.
    void markBlock(std::uint32_t block, std::size_t from);
    // Splits a block grown over kMax into blocks of kTarget.
    void split(std::size_t position);
    void mergeIfSmall(std::size_t position);
    void growIndex(std::span<const NodeId> nodes);

    std::vector<std::vector<NodeId>> m_blocks; // by block id
    std::vector<std::uint32_t> m_order;        // block ids, top to bottom
    std::vector<std::uint32_t> m_freeBlocks;
    struct Place {
        std::uint32_t block = kNone;
        std::uint32_t offset = 0;
    };
    std::vector<Place> m_places; // by node id
    std::size_t m_size = 0;
    // Rebuilt after a change, when first asked: the first row of each block in m_order, and
    // each block's position in m_order.
    mutable std::vector<std::size_t> m_starts;
    mutable std::vector<std::uint32_t> m_position;
    mutable bool m_indexStale = false;
};

} // namespace tarvinex::ui
