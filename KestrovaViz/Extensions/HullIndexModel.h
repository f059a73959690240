#pragma once
// Hull triangles and edges named by point indices and classified by the
// groups of their corners (whether a facet or an edge lies inside one group),
// the cutting of a hull's flat index list into triangles, and the scene's
// rendering orders.

#include <cstdint>
#include <optional>
#include <vector>

#include "KestrovaViz/Export.h"

namespace viz {

enum class RenderingOrder { standard = 0, triangle = 25, line = 50, markerBackground = 90, marker = 100, label = 200 };

KESTROVA_VIZ_API std::optional<RenderingOrder> renderingOrderFromRawValue(std::int64_t rawValue);
constexpr std::int64_t rawValue(RenderingOrder order) { return static_cast<std::int64_t>(order); }

class IndexLine;

// A hull triangle by the indices of its three corner points, with the group of
// each corner (-1: none) once the layout has filled them in.
class KESTROVA_VIZ_API IndexTriangle {
public:
    enum class Status { unknown = 0, differentGroups = 1, sameGroup = 2 };
    enum class DrawingStatus { unknown = 0, drawn = 1, undrawn = 2 };

    // Exactly three corner indices; every corner starts without a group (-1).
    explicit IndexTriangle(std::vector<std::uint16_t> points);

    const std::vector<std::uint16_t>& points() const { return points_; }
    std::int64_t p0() const { return points_[0]; }
    std::int64_t p1() const { return points_[1]; }
    std::int64_t p2() const { return points_[2]; }
    bool hasP0Group() const { return groups[0] != -1; }
    bool hasP1Group() const { return groups[1] != -1; }
    bool hasP2Group() const { return groups[2] != -1; }
    bool hasGroups() const { return hasP0Group() && hasP1Group() && hasP2Group(); }
    // The corners' common group when all have one, else -1.
    std::int64_t group() const { return hasGroups() ? groups[0] : -1; }
    Status status() const;
    // The edges p0-p1, p0-p2 and p1-p2, with the groups of their ends.
    std::vector<IndexLine> lines() const;
    // A point outside the 16-bit range is never a corner.
    std::optional<std::int64_t> indexOf(std::int64_t point) const;
    bool containsPoint(std::int64_t point) const { return indexOf(point).has_value(); }
    // Only the first corner with that point index changes.
    void updatePoint(std::int64_t point, std::int64_t group);
    void updateGroups(std::vector<std::int64_t> newGroups);

    std::vector<std::int64_t> groups{-1, -1, -1};
    DrawingStatus drawingStatus = DrawingStatus::unknown;

private:
    std::vector<std::uint16_t> points_;
};

// A hull edge by its two end-point indices and their groups.
class KESTROVA_VIZ_API IndexLine {
public:
    IndexLine(std::vector<std::int64_t> points, std::vector<std::int64_t> groups)
        : points_(std::move(points)), groups_(std::move(groups)) {}

    const std::vector<std::int64_t>& points() const { return points_; }
    const std::vector<std::int64_t>& groups() const { return groups_; }
    std::int64_t p0() const { return points_[0]; }
    std::int64_t p1() const { return points_[1]; }
    // Never `unknown`: an edge whose first end has no group lies in different groups.
    IndexTriangle::Status status() const;

private:
    std::vector<std::int64_t> points_;
    std::vector<std::int64_t> groups_;
};

// Reads a flat triangle-list index buffer as consecutive triples; one or two
// indices left at the end are ignored. The cursor lives in the sequence, so
// every walk continues where the last one stopped and a finished sequence
// yields nothing more.
class KESTROVA_VIZ_API QuickHullIndexTriangleSequence final {
public:
    explicit QuickHullIndexTriangleSequence(std::vector<std::uint16_t> indices) : indices_(std::move(indices)) {}
    QuickHullIndexTriangleSequence(const QuickHullIndexTriangleSequence&) = delete;
    QuickHullIndexTriangleSequence& operator=(const QuickHullIndexTriangleSequence&) = delete;

    const std::vector<std::uint16_t>& indices() const { return indices_; }
    std::int64_t iterationIndex = 0;

    std::optional<IndexTriangle> next();
    // The remaining triangles, in order.
    std::vector<IndexTriangle> remaining();

private:
    std::vector<std::uint16_t> indices_;
};

}  // namespace viz
