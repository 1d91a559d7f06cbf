#pragma once
// Broad phase for colliders that do not move, built once over them: a bounding volume hierarchy
// (flat, small leaves) for rays and wide queries, and over the ordinary-sized items a uniform
// grid on the two widest axes, hashed by cell, so a small box query costs a few cells whatever
// the count. Removal leaves a tombstone; the owner rebuilds when enough has changed.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/physics/geometry.h"

namespace rw {

class StaticTree {
public:
    struct Item {
        Aabb box;
        uint32_t id = 0;      // the owner's handle
        uint32_t flags = 0;   // owner bits; kDead marks a removed item
    };
    static constexpr uint32_t kDead = 0x80000000u;
    static constexpr int kLeafSize = 4;

    // Replaces the contents. Items are reordered; items()[i] is where each one went.
    void Build(std::vector<Item> items);
    void Clear();
    // Tombstones the item at index (as found in items()).
    void Remove(uint32_t index);

    const std::vector<Item>& items() const { return items_; }
    size_t size() const { return items_.size(); }
    size_t deadCount() const { return dead_; }

    // f(const Item&, uint32_t index) once for every live item whose box overlaps box (touching
    // counts), in no set order.
    template <class F>
    void Query(const Aabb& box, F&& f) const;
    // Query through the trees alone, the grid left out: for measuring one path against the other.
    template <class F>
    void QueryTrees(const Aabb& box, F&& f) const {
        TreeQuery(roots_[0], box, f);
        TreeQuery(roots_[1], box, f);
    }

    // f(const Item&, uint32_t index, float entry) -> the new maximum distance, for every live item
    // whose box the ray enters within the current maximum. inverseDirection: 1/d per axis.
    template <class F>
    void RayCast(vec3 origin, vec3 inverseDirection, float maxDistance, F&& f) const;

private:
    // Both children's boxes sit in the parent (one cache line), so a child is fetched only when
    // the query touches it.
    struct Node {
        Aabb box[2];
        int32_t index[2] = {-1, -1};  // child node, or first item of a leaf
        int32_t count[2] = {0, 0};    // leaf: its item count; 0 for a child node
    };
    struct Child {
        Aabb box;
        int32_t index;
        int32_t count;
    };
    Child BuildRange(uint32_t first, uint32_t count);
    int32_t BuildRoot(uint32_t first, uint32_t count);
    template <class F>
    void TreeQuery(int32_t root, const Aabb& box, F&& f) const;

    struct GridEntry {
        Aabb box;
        uint32_t item;   // index in items_
        uint32_t flags;  // a copy of the item's, kDead included
    };
    struct GridCell {
        int32_t u = 0, v = 0;
        uint32_t begin = kEmptyCell, count = 0;  // range in entries
    };
    static constexpr uint32_t kEmptyCell = 0xffffffffu;
    static constexpr int kMaxQueryCells = 64;  // wider queries walk the tree
    void BuildGrid(uint32_t count);
    int32_t Cell(float p, int k) const;
    const GridCell* FindCell(int32_t u, int32_t v) const;
    template <class F>
    bool GridQuery(const Aabb& box, F&& f) const;

    // Two trees: ordinary items, and the few much larger ones (road pieces under thousands of
    // pickups), which would otherwise swell every node they fall into.
    int32_t roots_[2] = {-1, -1};
    std::vector<Node> nodes_;
    std::vector<Item> items_;
    size_t dead_ = 0;
    uint32_t small_ = 0;  // items_[0, small_) are the ordinary ones

    int axis_[2] = {0, 2};
    float origin_[2] = {0, 0};
    float inverseCell_ = 1;
    uint32_t mask_ = 0;
    std::vector<GridCell> cells_;  // open addressing, power-of-two size; empty: no grid
    std::vector<GridEntry> entries_;
};

inline int32_t StaticTree::Cell(float p, int k) const {
    float c = std::min(std::max((p - origin_[k]) * inverseCell_, -1e9f), 1e9f);
    int32_t i = static_cast<int32_t>(c);  // floor without a library call
    return i - (c < static_cast<float>(i) ? 1 : 0);
}

inline const StaticTree::GridCell* StaticTree::FindCell(int32_t u, int32_t v) const {
    uint32_t h = (static_cast<uint32_t>(u) * 0x9E3779B1u) ^ (static_cast<uint32_t>(v) * 0x85EBCA77u);
    for (uint32_t i = (h ^ (h >> 15)) & mask_;; i = (i + 1) & mask_) {
        const GridCell& c = cells_[i];
        if (c.begin == kEmptyCell) return nullptr;
        if (c.u == u && c.v == v) return &c;
    }
}

template <class F>
bool StaticTree::GridQuery(const Aabb& box, F&& f) const {
    const int a = axis_[0], b = axis_[1];
    const int32_t u0 = Cell(box.min[a], 0), u1 = Cell(box.max[a], 0);
    const int32_t v0 = Cell(box.min[b], 1), v1 = Cell(box.max[b], 1);
    if (static_cast<int64_t>(u1 - u0 + 1) * (v1 - v0 + 1) > kMaxQueryCells) return false;
    for (int32_t u = u0; u <= u1; ++u) {
        for (int32_t v = v0; v <= v1; ++v) {
            const GridCell* cell = FindCell(u, v);
            if (!cell) continue;
            for (uint32_t i = cell->begin, end = cell->begin + cell->count; i < end; ++i) {
                const GridEntry& e = entries_[i];
                if ((e.flags & kDead) || !e.box.Overlaps(box)) continue;
                // An item in several cells is reported by the cell holding the overlap's corner.
                if ((u != u0 && Cell(e.box.min[a], 0) != u) || (v != v0 && Cell(e.box.min[b], 1) != v)) continue;
                f(items_[e.item], e.item);
            }
        }
    }
    return true;
}

template <class F>
void StaticTree::Query(const Aabb& box, F&& f) const {
    if (cells_.empty() || !GridQuery(box, f)) TreeQuery(roots_[0], box, f);
    TreeQuery(roots_[1], box, f);
}

template <class F>
void StaticTree::TreeQuery(int32_t root, const Aabb& box, F&& f) const {
    if (root < 0) return;
    int32_t stack[64];
    int top = 0;
    int32_t node = root;
    for (;;) {
        const Node& n = nodes_[node];
        int32_t next = -1;
        for (int k = 0; k < 2; ++k) {
            if (!n.box[k].Overlaps(box)) continue;
            if (n.count[k] == 0) {
                if (next < 0) next = n.index[k];
                else stack[top++] = n.index[k];
                continue;
            }
            for (int32_t i = n.index[k], end = n.index[k] + n.count[k]; i < end; ++i) {
                const Item& item = items_[i];
                if (!(item.flags & kDead) && item.box.Overlaps(box)) f(item, static_cast<uint32_t>(i));
            }
        }
        if (next >= 0) {
            node = next;
        } else {
            if (top == 0) return;
            node = stack[--top];
        }
    }
}

template <class F>
void StaticTree::RayCast(vec3 origin, vec3 inv, float maxDistance, F&& f) const {
    int32_t stack[64];
    int top = 0;
    for (int32_t root : roots_) {
        if (root >= 0) stack[top++] = root;
    }
    if (top == 0) return;
    int32_t node = stack[--top];
    for (;;) {
        const Node& n = nodes_[node];
        int32_t next = -1;
        for (int k = 0; k < 2; ++k) {
            if (!RayAabb(n.box[k], origin, inv, maxDistance, nullptr)) continue;
            if (n.count[k] == 0) {
                if (next < 0) next = n.index[k];
                else stack[top++] = n.index[k];
                continue;
            }
            for (int32_t i = n.index[k], end = n.index[k] + n.count[k]; i < end; ++i) {
                const Item& item = items_[i];
                float entry;
                if (!(item.flags & kDead) && RayAabb(item.box, origin, inv, maxDistance, &entry)) {
                    maxDistance = f(item, static_cast<uint32_t>(i), entry);
                }
            }
        }
        if (next >= 0) {
            node = next;
        } else {
            if (top == 0) return;
            node = stack[--top];
        }
    }
}

}  // namespace rw
