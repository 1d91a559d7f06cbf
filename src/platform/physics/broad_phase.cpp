/*
 * Turns a list of boxes into two trees and a hashed grid, all of which refer to items by index.
 * Build moves the ordinary items to the front, builds their tree, files them in the grid and then
 * builds the tree of the large ones. Building a tree reorders its own range of items, so the grid
 * has to come after the first tree, while the second cannot disturb it. Grid entries carry copies
 * of box and flags, so a removal has to mark both places.
 */
#include "platform/physics/broad_phase.h"

#include <algorithm>
#include <cmath>

namespace rw {
namespace {

Aabb Union(const Aabb& a, const Aabb& b) { return {glm::min(a.min, b.min), glm::max(a.max, b.max)}; }

}  // namespace

void StaticTree::Clear() {
    nodes_.clear();
    // A root of -1 makes TreeQuery return at once. The grid's axes, origin and mask may stay
    // stale, since they are not consulted while cells_ is empty.
    roots_[0] = roots_[1] = -1;
    small_ = 0;
    cells_.clear();
    entries_.clear();
    items_.clear();
    dead_ = 0;
}

void StaticTree::Build(std::vector<Item> items) {
    items_ = std::move(items);
    nodes_.clear();
    roots_[0] = roots_[1] = -1;
    small_ = 0;
    cells_.clear();
    entries_.clear();
    dead_ = 0;
    // Items may arrive already marked dead; they keep their place and are counted.
    for (const Item& item : items_) dead_ += (item.flags & kDead) ? 1 : 0;
    if (items_.empty()) return;
    // Only ranges of five or more split, so a leaf under a split holds at least two items and the
    // nodes stay within this reserve.
    nodes_.reserve(items_.size() / 2 + 4);

    // Items more than kLargeFactor times the median size go to the second tree.
    constexpr float kLargeFactor = 8;
    auto extent = [](const Item& i) {
        vec3 e = i.box.max - i.box.min;
        return std::max({e.x, e.y, e.z});
    };
    size_t small = items_.size();
    if (items_.size() >= 32) {
        std::vector<float> extents;
        extents.reserve(items_.size());
        for (const Item& i : items_) extents.push_back(extent(i));
        auto mid = extents.begin() + static_cast<long>(extents.size() / 2);
        std::nth_element(extents.begin(), mid, extents.end());
        // With a median extent of 1 the limit is 8: an item 8 long stays ordinary, one 10 long
        // goes to the second tree. The floor keeps the limit above zero when most items are
        // points.
        float limit = std::max(*mid, 1e-4f) * kLargeFactor;
        auto split = std::partition(items_.begin(), items_.end(), [&](const Item& i) { return extent(i) <= limit; });
        small = static_cast<size_t>(split - items_.begin());
    }
    small_ = static_cast<uint32_t>(small);
    if (small > 0) roots_[0] = BuildRoot(0, static_cast<uint32_t>(small));
    BuildGrid(small_);
    if (small < items_.size()) roots_[1] = BuildRoot(static_cast<uint32_t>(small), static_cast<uint32_t>(items_.size() - small));
}

// Tree walks start at a node, but BuildRange returns a bare leaf for four items or fewer, told
// apart by its nonzero count.
int32_t StaticTree::BuildRoot(uint32_t first, uint32_t count) {
    Child root = BuildRange(first, count);
    if (root.count == 0) return root.index;
    // A single leaf: give it a node of its own.
    Node n;
    n.box[0] = root.box;
    n.index[0] = root.index;
    n.count[0] = root.count;
    // This slot keeps index -1 and count 0, which reads as a child node, so its box has to fail
    // the overlap test or the walk would follow -1.
    n.box[1] = {vec3(INFINITY), vec3(-INFINITY)};  // overlaps nothing
    nodes_.push_back(n);
    return static_cast<int32_t>(nodes_.size() - 1);
}

// Median split on the widest axis of the centres: depth stays log2(n / leaf), whatever the
// layout, and the build is n log n.
StaticTree::Child StaticTree::BuildRange(uint32_t first, uint32_t count) {
    // The range must hold at least one item.
    Aabb box = items_[first].box;
    vec3 cmin = box.min + box.max, cmax = cmin;  // doubled centres
    for (uint32_t i = first + 1; i < first + count; ++i) {
        const Aabb& b = items_[i].box;
        box = Union(box, b);
        vec3 c = b.min + b.max;
        cmin = glm::min(cmin, c);
        cmax = glm::max(cmax, c);
    }
    if (count <= static_cast<uint32_t>(kLeafSize)) return {box, static_cast<int32_t>(first), static_cast<int32_t>(count)};
    int32_t self = static_cast<int32_t>(nodes_.size());
    // Takes the slot before recursing, so a parent's index is lower than its children's.
    nodes_.emplace_back();
    vec3 spread = cmax - cmin;
    int axis = spread.x >= spread.y && spread.x >= spread.z ? 0 : (spread.y >= spread.z ? 1 : 2);
    uint32_t half = count / 2;
    auto begin = items_.begin() + first;
    // Splitting by count rather than position ends the recursion even when all centres coincide:
    // 10 items become 5 and 5, then leaves of 2 and 3.
    std::nth_element(begin, begin + half, begin + count, [axis](const Item& a, const Item& b) {
        return a.box.min[axis] + a.box.max[axis] < b.box.min[axis] + b.box.max[axis];
    });
    Child left = BuildRange(first, half);
    Child right = BuildRange(first + half, count - half);
    // Taken only after both recursive calls, because they append to nodes_ and could move it.
    Node& n = nodes_[self];
    n.box[0] = left.box;
    n.index[0] = left.index;
    n.count[0] = left.count;
    n.box[1] = right.box;
    n.index[1] = right.index;
    n.count[1] = right.count;
    return {box, self, 0};
}

void StaticTree::Remove(uint32_t index) {
    // Ignoring a repeated removal keeps dead_ exact.
    if (index >= items_.size() || (items_[index].flags & kDead)) return;
    items_[index].flags |= kDead;
    ++dead_;
    if (cells_.empty() || index >= small_) return;
    const Aabb& box = items_[index].box;
    // The box has not changed since Build, so this visits the same cells the item was filed under.
    for (int32_t u = Cell(box.min[axis_[0]], 0), u1 = Cell(box.max[axis_[0]], 0); u <= u1; ++u) {
        for (int32_t v = Cell(box.min[axis_[1]], 1), v1 = Cell(box.max[axis_[1]], 1); v <= v1; ++v) {
            const GridCell* cell = FindCell(u, v);
            for (uint32_t i = cell ? cell->begin : 0, end = cell ? cell->begin + cell->count : 0; i < end; ++i) {
                // GridQuery tests the entry's copy of the flags, not the item's.
                if (entries_[i].item == index) entries_[i].flags |= kDead;
            }
        }
    }
}

// Cells about twice the median item, widened where items are sparse, so a box the size of an
// item looks at one to four cells holding a handful of entries.
void StaticTree::BuildGrid(uint32_t count) {
    cells_.clear();
    entries_.clear();
    if (count < 64) return;
    vec3 lo(INFINITY), hi(-INFINITY);
    for (uint32_t i = 0; i < count; ++i) {
        vec3 c = (items_[i].box.min + items_[i].box.max) * 0.5f;
        lo = glm::min(lo, c);
        hi = glm::max(hi, c);
    }
    vec3 spread = hi - lo;
    // Drops the axis with the least spread: a spread of (100, 2, 400) gives narrow = 1 and a grid
    // on axes 0 and 2.
    int narrow = spread.x <= spread.y && spread.x <= spread.z ? 0 : (spread.y <= spread.z ? 1 : 2);
    axis_[0] = narrow == 0 ? 1 : 0;
    axis_[1] = narrow == 2 ? 1 : 2;
    const int a = axis_[0], b = axis_[1];

    std::vector<float> sizes;
    sizes.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        vec3 e = items_[i].box.max - items_[i].box.min;
        sizes.push_back(std::max(e[a], e[b]));
    }
    auto mid = sizes.begin() + static_cast<long>(count / 2);
    std::nth_element(sizes.begin(), mid, sizes.end());
    float median = std::max(*mid, 1e-4f);
    // Side of the square each item would have if spread evenly. For 100 items over 100 by 400 that
    // is 20; with a median size of 1 it is capped at 8, so cells are 8 wide.
    float sparse = std::sqrt(std::max(spread[a], median) * std::max(spread[b], median) / static_cast<float>(count));
    float cell = std::max(2 * median, std::min(sparse, 8 * median));
    inverseCell_ = 1.0f / cell;
    // The origin comes from centres, so large boxes may reach into negative cells, which Cell
    // handles by rounding down.
    origin_[0] = lo[a] - cell * 0.5f;
    origin_[1] = lo[b] - cell * 0.5f;

    struct Key {
        int32_t u, v;
        uint32_t item;
    };
    std::vector<Key> keys;
    keys.reserve(count + count / 2);
    for (uint32_t i = 0; i < count; ++i) {
        const Aabb& box = items_[i].box;
        for (int32_t u = Cell(box.min[a], 0), u1 = Cell(box.max[a], 0); u <= u1; ++u) {
            for (int32_t v = Cell(box.min[b], 1), v1 = Cell(box.max[b], 1); v <= v1; ++v) keys.push_back({u, v, i});
        }
    }
    // Brings the entries of one cell together, so that a begin and a count describe them.
    std::sort(keys.begin(), keys.end(), [](const Key& x, const Key& y) {
        return x.u != y.u ? x.u < y.u : (x.v != y.v ? x.v < y.v : x.item < y.item);
    });
    size_t distinct = 0;
    for (size_t i = 0; i < keys.size(); ++i) {
        distinct += (i == 0 || keys[i].u != keys[i - 1].u || keys[i].v != keys[i - 1].v) ? 1 : 0;
    }
    // At most half the slots fill, so a probe always meets an empty one and FindCell ends. 20
    // distinct cells give 64 slots; the mask needs a power of two.
    size_t capacity = 16;
    while (capacity < distinct * 2) capacity *= 2;
    cells_.assign(capacity, GridCell{});
    mask_ = static_cast<uint32_t>(capacity - 1);
    entries_.reserve(keys.size());
    for (size_t i = 0; i < keys.size();) {
        size_t j = i;
        while (j < keys.size() && keys[j].u == keys[i].u && keys[j].v == keys[i].v) {
            const Item& item = items_[keys[j].item];
            entries_.push_back({item.box, keys[j].item, item.flags});
            ++j;
        }
        // Hash and probing must match FindCell, or filed cells would not be found.
        uint32_t h = (static_cast<uint32_t>(keys[i].u) * 0x9E3779B1u) ^ (static_cast<uint32_t>(keys[i].v) * 0x85EBCA77u);
        uint32_t slot = (h ^ (h >> 15)) & mask_;
        while (cells_[slot].begin != kEmptyCell) slot = (slot + 1) & mask_;
        cells_[slot] = {keys[i].u, keys[i].v, static_cast<uint32_t>(entries_.size() - (j - i)), static_cast<uint32_t>(j - i)};
        i = j;
    }
}

}  // namespace rw
