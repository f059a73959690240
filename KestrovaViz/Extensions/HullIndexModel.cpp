/*
 * Holds hull triangles as three point indices with a group per corner, and tells whether a
 * triangle or an edge stays inside one group. The sequence cuts a flat index list into such
 * triangles; groups are filled in afterwards by point or all at once, and `lines` carries them
 * over to the edges.
 */
#include "KestrovaViz/Extensions/HullIndexModel.h"

namespace viz {

std::optional<RenderingOrder> renderingOrderFromRawValue(std::int64_t rawValue) {
    switch (rawValue) {
    case 0: return RenderingOrder::standard;
    case 25: return RenderingOrder::triangle;
    case 50: return RenderingOrder::line;
    case 90: return RenderingOrder::markerBackground;
    case 100: return RenderingOrder::marker;
    case 200: return RenderingOrder::label;
    default: return std::nullopt;
    }
}

// Forced to exactly three corners, so that {4, 7} becomes {4, 7, 0} and extra entries are dropped.
IndexTriangle::IndexTriangle(std::vector<std::uint16_t> points) : points_(std::move(points)) { points_.resize(3, 0); }

IndexTriangle::Status IndexTriangle::status() const {
    if (!hasGroups()) return Status::unknown;
    if (groups[0] == groups[1] && groups[0] == groups[2]) return Status::sameGroup;
    return Status::differentGroups;
}

// Each edge takes the groups of its own two corners, so later group updates on the triangle do not
// reach lines already made.
std::vector<IndexLine> IndexTriangle::lines() const {
    return {IndexLine({p0(), p1()}, {groups[0], groups[1]}), IndexLine({p0(), p2()}, {groups[0], groups[2]}),
            IndexLine({p1(), p2()}, {groups[1], groups[2]})};
}

// Compared in 64 bits, so a negative point or one above 65535 matches nothing and is not wrapped
// round.
std::optional<std::int64_t> IndexTriangle::indexOf(std::int64_t point) const {
    for (std::size_t i = 0; i < points_.size(); ++i)
        if (static_cast<std::int64_t>(points_[i]) == point) return static_cast<std::int64_t>(i);
    return std::nullopt;
}

// A point that is not a corner is ignored.
void IndexTriangle::updatePoint(std::int64_t point, std::int64_t group) {
    if (auto position = indexOf(point)) groups[static_cast<std::size_t>(*position)] = group;
}

void IndexTriangle::updateGroups(std::vector<std::int64_t> newGroups) {
    // Every other operation reads three groups, so a list of another length
    // is padded with "no group" or cut rather than read past its end.
    newGroups.resize(3, -1);
    groups = std::move(newGroups);
}

// Two ends without a group (−1) count as different, not as the same group.
IndexTriangle::Status IndexLine::status() const {
    if (groups_[0] != -1 && groups_[0] == groups_[1]) return IndexTriangle::Status::sameGroup;
    return IndexTriangle::Status::differentGroups;
}

std::optional<IndexTriangle> QuickHullIndexTriangleSequence::next() {
    const auto i = iterationIndex;
    const auto n = static_cast<std::int64_t>(indices_.size());
    // The signed count keeps `n - 2` negative for very short lists. Seven indices give triangles
    // at 0 and 3; position 6 ends the sequence and the last index is left over.
    if (i < 0 || i >= n - 2) return std::nullopt;
    const auto at = static_cast<std::size_t>(i);
    iterationIndex += 3;
    return IndexTriangle({indices_[at], indices_[at + 1], indices_[at + 2]});
}

// Continues from the current position and uses the sequence up, so a second call returns an empty
// list.
std::vector<IndexTriangle> QuickHullIndexTriangleSequence::remaining() {
    std::vector<IndexTriangle> triangles;
    while (auto triangle = next()) triangles.push_back(std::move(*triangle));
    return triangles;
}

}  // namespace viz
