/*
 * Places points on a sphere, measures how they lie to each other and reduces hull triangles to
 * edges. Neighbourhood data flows from `nearestNeighbor`, whose matrix has the shape that
 * `nearestList` grows a patch from, while `connections` takes its pairs from the full
 * `distanceMatrix`. The hull methods go through `hullGeometry`, except `generateLines`, which
 * reads a finished hull back from its node. Both line methods share one edge walk, so a side
 * common to two triangles comes out once. Of what callers pass in, only the random source is
 * changed.
 */
#include "KestrovaViz/Computation/SpherePointGenerator.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "KestrovaViz/Extensions/NodeExtensions.h"
#include "Platform/Scene/Node.h"

namespace viz {

std::shared_ptr<SpherePointGenerator> SpherePointGenerator::create() {
    return std::make_shared<SpherePointGenerator>();
}

std::vector<Vector3> SpherePointGenerator::generatePoints(std::int64_t count, RandomSource& random) const {
    std::vector<Vector3> points;
    for (std::int64_t i = 0; i < count; ++i) points.push_back(randomSphereVector(random));
    return points;
}

// Starts from infinity so that the first real distance replaces it. A NaN distance compares false
// and is passed over.
double SpherePointGenerator::minDistance(const Vector3& point, const std::vector<Vector3>& fromPoints) const {
    if (fromPoints.empty()) return 0.0;
    double smallest = std::numeric_limits<double>::infinity();
    for (double distance : greatArcDistances(point, fromPoints))
        if (distance < smallest) smallest = distance;
    return smallest;
}

// Each point gets an equal share of the area that is not left out, and the share is treated as a
// round cap. `leftOutPercent` is a fraction, so 0.3 means 30 %. With 100 points, radius 1, nothing
// left out and factor 2, the share is 0.1257, `c` is 0.98, the cap's arc radius is about 0.200 and
// `min` about 0.401.
PointSpacing SpherePointGenerator::minAndPointLeftOutCountDistances(std::int64_t pointCount, double leftOutPercent,
                                                                    double multiplyFactor, double radius) const {
    const double pi = std::numbers::pi;
    const double area = (pi * 4) * std::pow(radius, 2);
    const double leftOut = leftOutPercent * area;
    const double share = (area - leftOut) / static_cast<double>(pointCount);
    // A cap of angle t covers 2πr²(1 − cos t); solved for cos t, this gives `c`, and `acos` times
    // the radius turns it into an arc length.
    const double c = 1 - share / ((2 * pi) * std::pow(radius, 2));
    const double capRadius = std::acos(c) * radius;
    // Left-out area measured in shares, cut to a whole number below: 100 points with 0.3 left out
    // give 42.86, so 42.
    const double fitting = leftOut / share;
    PointSpacing spacing;
    spacing.min = capRadius * multiplyFactor;
    // A NaN or infinite share count is no count at all.
    if (std::isfinite(fitting) && fitting >= 1) spacing.leftOutPointCount = static_cast<std::int64_t>(fitting);
    return spacing;
}

// Each pair is measured once and entered in both rows, so the relation is symmetric and no point
// is its own neighbour. Points at the same place are neighbours of each other when `within` is 0
// or more. A NaN `within` gives empty rows.
NeighborMatrix SpherePointGenerator::nearestNeighbor(const std::vector<Vector3>& points, double within) const {
    const std::size_t n = points.size();
    NeighborMatrix matrix(n);
    // Pairs further apart in height than `within` cannot be near; walking the
    // points in height order stops each search there instead of measuring all
    // n² pairs. The margin keeps every pair whose rounded distance could still
    // come out at or below `within`.
    std::vector<std::size_t> order(n);
    for (std::size_t i = 0; i < n; ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return points[a].y < points[b].y; });
    // For `within` 0.4 the band is 0.400005. It only ends the search; the real distance test below
    // still decides.
    const double band = within + std::fabs(within) * 1e-5 + 1e-6;
    const bool bandUsable = std::isfinite(band) && !std::isnan(within);
    for (std::size_t k = 0; k < n; ++k) {
        const std::size_t i = order[k];
        for (std::size_t m = k + 1; m < n; ++m) {
            const std::size_t j = order[m];
            // Later points in `order` are at least as high, so none of them can come back inside
            // the band.
            if (bandUsable && static_cast<double>(points[j].y) - static_cast<double>(points[i].y) > band) break;
            if (static_cast<double>(distance(points[i], points[j])) <= within) {
                matrix[i].push_back(static_cast<std::int64_t>(j));
                matrix[j].push_back(static_cast<std::int64_t>(i));
            }
        }
    }
    // Rows were filled in height order. Sorting restores ascending indices, which also fixes the
    // order in which `nearestList` takes neighbours.
    for (auto& row : matrix) std::sort(row.begin(), row.end());
    return matrix;
}

// Symmetric with a zero diagonal; only the upper half is measured. Memory grows with the square of
// the count: 1000 points need about 8 MB.
std::vector<std::vector<double>> SpherePointGenerator::distanceMatrix(const std::vector<Vector3>& points) const {
    const std::size_t n = points.size();
    std::vector<std::vector<double>> matrix(n, std::vector<double>(n, 0.0));
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = i + 1; j < n; ++j) {
            const double measured = distance(points[i], points[j]);
            matrix[i][j] = measured;
            matrix[j][i] = measured;
        }
    return matrix;
}

// Heights depend on `i` alone and angles on the shifted index, so a random turn changes which
// angle goes with which height but never the heights. A count of 1 gives the single point (radius,
// 0, 0).
std::vector<Vector3> SpherePointGenerator::generateFibonacciCoordinates(double radius, std::int64_t count,
                                                                        bool randomize, RandomSource* random) const {
    std::vector<Vector3> points;
    if (count <= 0) return points;
    points.reserve(static_cast<std::size_t>(count));
    // Without `randomize` the shift is one step: the lowest point takes angle index 1 and the
    // highest wraps round to index 0.
    float shift = 1.0f;
    if (randomize) {
        RandomSource fresh;
        const std::uint32_t draw = (random ? random : &fresh)->next();
        // The draw is reduced to hundredths of the count, so there are at most 100 different
        // turns. A draw of 125 with 200 points gives 0.25 × 200 = 50 steps.
        shift = (static_cast<float>(draw % 100) / 100.0f) * static_cast<float>(count);
    }
    const auto steps = static_cast<std::int64_t>(shift);
    const float offset = 2.0f / static_cast<float>(count);
    // The golden angle, about 2.4 radians or 137.5°. Successive points turn by it, which keeps
    // them from lining up in columns.
    const float increment = std::numbers::pi_v<float> * (3.0f - std::sqrt(5.0f));
    const auto r32 = static_cast<float>(radius);
    for (std::int64_t i = 0; i < count; ++i) {
        // The middle of the i-th of `count` equal height bands. Four points get −0.75, −0.25, 0.25
        // and 0.75, so none sits on a pole.
        const float y = (static_cast<float>(i) * offset - 1.0f) + offset / 2.0f;
        // Radius of the unit sphere's horizontal circle at height `y`; the sphere's own radius is
        // applied when the point is stored.
        const float r = std::sqrt(1.0f - y * y);
        const std::int64_t index = (i + steps) % count;
        const float phi = static_cast<float>(index) * increment;
        points.push_back({std::cos(phi) * r * r32, y * r32, std::sin(phi) * r * r32});
    }
    return points;
}

// A ring in the plane y = 0, starting on the positive x axis. Four points lie at 0°, 90°, 180° and
// 270°; the start is not repeated at the end.
std::vector<Vector3> SpherePointGenerator::generateRingCoordinates(float radius, std::int64_t count) const {
    std::vector<Vector3> points;
    if (count <= 0) return points;
    const float step = (std::numbers::pi_v<float> * 2.0f) / static_cast<float>(count);
    for (std::int64_t i = 0; i < count; ++i) {
        const float angle = static_cast<float>(i) * step;
        points.push_back({radius * std::cos(angle), 0.0f, radius * std::sin(angle)});
    }
    return points;
}

std::vector<PointConnection> SpherePointGenerator::connections(const std::vector<Vector3>& points,
                                                               double within) const {
    const auto matrix = distanceMatrix(points);
    std::vector<PointConnection> result;
    // The walk is bounded by the matrix and not by `points`, because `distanceMatrix` is virtual
    // and an override may return another size.
    const std::size_t n = matrix.size();
    std::vector<std::pair<double, std::size_t>> row;
    for (std::size_t i = 0; i < n; ++i) {
        row.clear();
        // Only the pairs below the threshold survive the walk, so they alone are
        // sorted; stable, so equal distances keep index order and layouts repeat.
        for (std::size_t j = i + 1; j < n && j < matrix[i].size(); ++j)
            if (matrix[i][j] < within) row.emplace_back(matrix[i][j], j);
        std::stable_sort(row.begin(), row.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& [distance, j] : row)
            result.emplace_back(static_cast<std::int64_t>(i), static_cast<std::int64_t>(j));
    }
    return result;
}

// `list` is both the result and the queue: `cursor` walks it while neighbours are appended behind.
// With point 0 used, `count` 4 and rows 1:{2,3}, 2:{1,4}, the seed is 1, its row adds 2 and 3, and
// the row of 2 adds 4. `used` is a copy, so the caller must mark the returned points itself before
// asking for the next patch.
std::vector<std::int64_t> SpherePointGenerator::nearestList(const NeighborMatrix& nearestNeighborMatrix,
                                                            std::int64_t count, std::int64_t total,
                                                            UsedPointMap used) const {
    std::vector<std::int64_t> list;
    std::int64_t seed = -1;
    for (std::int64_t k = 0; k < total; ++k)
        if (!used.contains(k)) {
            seed = k;
            break;
        }
    // No free index below `total`, which includes a `total` of 0.
    if (seed < 0) return list;
    list.push_back(seed);
    used[seed] = true;
    const auto wanted = static_cast<std::size_t>(std::max<std::int64_t>(count, 0));
    for (std::size_t cursor = 0; cursor < list.size() && list.size() < wanted; ++cursor) {
        const auto point = list[cursor];
        // A neighbour index without a row of its own is not grown from.
        if (point < 0 || static_cast<std::size_t>(point) >= nearestNeighborMatrix.size()) continue;
        for (auto neighbour : nearestNeighborMatrix[static_cast<std::size_t>(point)]) {
            if (used.contains(neighbour)) continue;
            list.push_back(neighbour);
            // Marked when appended and not when visited, so a point reachable from two others
            // enters the list once.
            used[neighbour] = true;
            if (list.size() >= wanted) break;
        }
    }
    return list;
}

std::shared_ptr<scene::Node> SpherePointGenerator::quickHull(const std::vector<Vector3>& points) const {
    return scene::Node::create(QuickHullBridge::sceneGeometry(hullGeometry(points)));
}

HullGeometry SpherePointGenerator::hullGeometry(const std::vector<Vector3>& points) const {
    return QuickHullBridge::quickHullOfPointList(points);
}

namespace {

// Reads the indices in threes and ignores an incomplete last group. Triangles (0,1,2) and (2,1,3)
// give five lines: the first draws 0–1, 0–2 and 1–2, and the second adds 2–3 and 1–3 because 1–2
// is already recorded.
std::vector<Vector3Line> hullLines(const SpherePointGenerator& generator, const std::vector<Vector3>& vertices,
                                   const std::vector<std::uint16_t>& indices) {
    DrawnEdges drawn;
    std::vector<Vector3Line> lines;
    for (std::size_t k = 0; k + 2 < indices.size(); k += 3) {
        const std::uint16_t a = indices[k], b = indices[k + 1], c = indices[k + 2];
        // All three are decided against the record as it was before this triangle.
        const bool drawAB = generator.needToDraw(a, b, drawn);
        const bool drawAC = generator.needToDraw(a, c, drawn);
        const bool drawBC = generator.needToDraw(b, c, drawn);
        auto emit = [&](std::uint16_t p, std::uint16_t q) {
            const auto lo = std::min(p, q), hi = std::max(p, q);
            drawn[lo].push_back(hi);
            // An index past the vertex list names no point and draws nothing.
            if (hi < vertices.size()) lines.push_back({vertices[lo], vertices[hi]});
        };
        if (drawAB) emit(a, b);
        if (drawAC) emit(a, c);
        if (drawBC) emit(b, c);
    }
    return lines;
}

}  // namespace

std::vector<Vector3Line> SpherePointGenerator::quickHullGeometry(const std::vector<Vector3>& points) const {
    // The same lines as those of the hull node, read without building a node.
    const auto hull = hullGeometry(points);
    return hullLines(*this, hull.vertices, hull.indices);
}

std::vector<Vector3Line> SpherePointGenerator::generateLines(const scene::Node& hullNode) const {
    return hullLines(*this, vertices(hullNode), indices(hullNode));
}

// The order of the two ends does not matter, since the record is keyed by the lower one. Nothing
// is recorded here; the caller adds the edge once it is drawn.
bool SpherePointGenerator::needToDraw(std::uint16_t a, std::uint16_t b, const DrawnEdges& previouslyDrawn) const {
    const auto lo = std::min(a, b), hi = std::max(a, b);
    auto found = previouslyDrawn.find(lo);
    if (found == previouslyDrawn.end()) return true;
    return std::find(found->second.begin(), found->second.end(), hi) == found->second.end();
}

// Builds the triangle list and its reverse lookup: if triangle 4 has corners 0, 7 and 9, then 4 is
// appended to rows 0, 7 and 9. A vertex that no triangle uses keeps an empty row.
HullIndices SpherePointGenerator::quickHullIndices(const std::vector<Vector3>& points) const {
    auto hull = hullGeometry(points);
    HullIndices result;
    QuickHullIndexTriangleSequence sequence(hull.indices);
    result.triangles = sequence.remaining();
    result.verticeTriangles.resize(hull.vertices.size());
    for (std::size_t t = 0; t < result.triangles.size(); ++t)
        for (auto v : result.triangles[t].points())
            if (v < result.verticeTriangles.size()) result.verticeTriangles[v].push_back(static_cast<std::int64_t>(t));
    // Moved last, because the rows above are sized from `hull.vertices`.
    result.vertices = std::move(hull.vertices);
    return result;
}

}  // namespace viz
