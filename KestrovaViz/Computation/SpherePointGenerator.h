#pragma once
// Point sets and neighbourhood questions behind the sphere layout: evenly
// spread points (a Fibonacci spiral), random points, a ring, the spacing of a
// number of points, distances, neighbour lists, the breadth-first growth of a
// patch of free points, close pairs within a group, and the convex hull as
// triangles of point indices. Holds no state; every answer depends on the
// arguments alone, so one generator may serve any thread.

#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "KestrovaViz/Computation/QuickHull/QuickHullBridge.h"
#include "KestrovaViz/Export.h"
#include "KestrovaViz/Extensions/HullIndexModel.h"
#include "KestrovaViz/Extensions/RandomSource.h"
#include "KestrovaViz/Extensions/Vector3.h"

namespace scene {
class Node;
}

namespace viz {

struct KESTROVA_VIZ_API PointSpacing {
    double min = 0;
    std::int64_t leftOutPointCount = 0;
};

// Row i lists the indices of the neighbours of point i, ascending.
using NeighborMatrix = std::vector<std::vector<std::int64_t>>;
// An index counts as used when it is a key, whatever its flag.
using UsedPointMap = std::unordered_map<std::int64_t, bool>;
// Two point indices, the lower first.
using PointConnection = std::pair<std::int64_t, std::int64_t>;
// Lower vertex index of an edge to the higher ones already drawn with it.
using DrawnEdges = std::map<std::uint16_t, std::vector<std::uint16_t>>;

struct KESTROVA_VIZ_API HullIndices {
    std::vector<IndexTriangle> triangles;
    // Per input point, the positions in `triangles` of the triangles using it.
    std::vector<std::vector<std::int64_t>> verticeTriangles;
    std::vector<Vector3> vertices;
};

class KESTROVA_VIZ_API SpherePointGenerator {
public:
    static std::shared_ptr<SpherePointGenerator> create();
    SpherePointGenerator() = default;
    SpherePointGenerator(const SpherePointGenerator&) = delete;
    SpherePointGenerator& operator=(const SpherePointGenerator&) = delete;
    virtual ~SpherePointGenerator() = default;

    virtual std::vector<Vector3> generatePoints(std::int64_t count, RandomSource& random) const;
    // The smallest of the library's arc distances; 0 against no points.
    virtual double minDistance(const Vector3& point, const std::vector<Vector3>& fromPoints) const;
    // The spacing `min` of `pointCount` points spread over the sphere with a
    // share of its area left out, and how many points that share would hold.
    virtual PointSpacing minAndPointLeftOutCountDistances(std::int64_t pointCount, double leftOutPercent = 0.0,
                                                          double multiplyFactor = 2.0, double radius = 1.0) const;
    // A distance equal to `within` counts as near.
    virtual NeighborMatrix nearestNeighbor(const std::vector<Vector3>& points, double within) const;
    virtual std::vector<std::vector<double>> distanceMatrix(const std::vector<Vector3>& points) const;
    // From the bottom of the sphere to the top in equal steps of height. With
    // `randomize` the spiral's angles turn by a random whole number of steps
    // drawn from `random` (a fresh source when none is given).
    virtual std::vector<Vector3> generateFibonacciCoordinates(double radius = 1.0, std::int64_t count = 1,
                                                              bool randomize = true,
                                                              RandomSource* random = nullptr) const;
    virtual std::vector<Vector3> generateRingCoordinates(float radius = 1.0f, std::int64_t count = 1) const;
    // Every pair closer than `within` (strictly), by first index and then by distance.
    virtual std::vector<PointConnection> connections(const std::vector<Vector3>& points, double within) const;
    // A breadth-first patch of at most `count` free points, seeded at the
    // lowest free index; shorter when the reachable free points run out.
    virtual std::vector<std::int64_t> nearestList(const NeighborMatrix& nearestNeighborMatrix, std::int64_t count,
                                                  std::int64_t total, UsedPointMap used) const;

    // A new node carrying the hull as scene geometry. Nodes belong to the main
    // thread, so the layout works on `hullGeometry` instead.
    std::shared_ptr<scene::Node> quickHull(const std::vector<Vector3>& points) const;
    HullGeometry hullGeometry(const std::vector<Vector3>& points) const;
    std::vector<Vector3Line> quickHullGeometry(const std::vector<Vector3>& points) const;
    // Every edge of the hull carried by the node once, from its lower to its
    // higher vertex index.
    std::vector<Vector3Line> generateLines(const scene::Node& hullNode) const;
    bool needToDraw(std::uint16_t a, std::uint16_t b, const DrawnEdges& previouslyDrawn) const;
    HullIndices quickHullIndices(const std::vector<Vector3>& points) const;
};

}  // namespace viz
