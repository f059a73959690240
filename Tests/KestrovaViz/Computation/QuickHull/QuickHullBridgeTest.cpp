/*
 * Checks the convex hull computation and the geometry derived from it, using shapes whose triangle
 * and edge counts are known in advance. Point lists go through the bridge, which returns the
 * vertices and a flat list of indices, three per triangle. The first tests look at that raw
 * result, including clouds that enclose no volume. The later ones follow the same hull through the
 * generator into triangle lists per vertex, edge lines and a scene node.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "KestrovaViz/Computation/QuickHull/QuickHullBridge.h"
#include "KestrovaViz/Computation/SpherePointGenerator.h"
#include "Platform/Scene/Node.h"

using viz::QuickHullBridge;
using viz::SpherePointGenerator;
using viz::Vector3;

namespace {

const std::vector<Vector3> kTetrahedron{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};

// Each edge of a closed triangle mesh is shared by exactly two triangles.
bool isClosed(const std::vector<std::uint16_t>& indices) {
    // The key holds the lower index first, so both triangles at an edge count towards the same
    // entry whichever way they run. An empty index list also passes as closed, which is why the
    // callers check the size as well.
    std::map<std::pair<int, int>, int> edges;
    for (std::size_t k = 0; k + 2 < indices.size(); k += 3)
        for (auto [p, q] :
             {std::pair{indices[k], indices[k + 1]}, {indices[k], indices[k + 2]}, {indices[k + 1], indices[k + 2]}})
            ++edges[{std::min(p, q), std::max(p, q)}];
    return std::all_of(edges.begin(), edges.end(), [](const auto& edge) { return edge.second == 2; });
}

}  // namespace

TEST(QuickHullBridge, TetrahedronGivesFourTrianglesOfInputIndices) {
    const auto hull = QuickHullBridge::quickHullOfPointList(kTetrahedron);
    EXPECT_EQ(hull.vertices, kTetrahedron);
    ASSERT_EQ(hull.indices.size(), 12u);
    EXPECT_TRUE(isClosed(hull.indices));
}

TEST(QuickHullBridge, InnerPointsKeepTheirPlaceButJoinNoTriangle) {
    std::vector<Vector3> cube;
    for (float x : {0.f, 1.f})
        for (float y : {0.f, 1.f})
            for (float z : {0.f, 1.f}) cube.push_back({x, y, z});
    // The centre becomes index 3 and the corners after it move up by one, so the hull may use 0 to
    // 2 and 4 to 8 but not 3.
    cube.insert(cube.begin() + 3, Vector3{0.5f, 0.5f, 0.5f});
    const auto hull = QuickHullBridge::quickHullOfPointList(cube);
    EXPECT_EQ(hull.vertices, cube);
    // Six square faces of two triangles each give 12 triangles, or 36 indices.
    EXPECT_EQ(hull.indices.size(), 12u * 3);
    EXPECT_TRUE(isClosed(hull.indices));
    EXPECT_EQ(std::count(hull.indices.begin(), hull.indices.end(), 3), 0);
}

TEST(QuickHullBridge, SpherePointsAreAllOnTheHull) {
    const auto points = SpherePointGenerator::create()->generateFibonacciCoordinates(5.0, 1000, false);
    const auto hull = QuickHullBridge::quickHullOfPointList(points);
    // A closed triangle mesh around n points has 2n - 4 triangles when all the points are corners:
    // 1996 for 1000 points, so 5988 indices.
    EXPECT_EQ(hull.indices.size(), 3u * (2 * 1000 - 4));
    EXPECT_TRUE(isClosed(hull.indices));
    EXPECT_EQ(std::set<std::uint16_t>(hull.indices.begin(), hull.indices.end()).size(), 1000u);
}

TEST(QuickHullBridge, CloudsWithoutVolumeGiveNoTriangles) {
    // In order: no points, too few points, all in one plane, all on one line, all the same, almost
    // flat, and two clouds with a coordinate that is not finite.
    const std::vector<std::vector<Vector3>> degenerate{
        {},
        {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}},
        {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {0.5f, 0.5f, 0}},
        {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {3, 3, 3}},
        {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}},
        {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 0.00001f}},
        {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, NAN}},
        {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, INFINITY}},
    };
    for (const auto& cloud : degenerate) {
        const auto hull = QuickHullBridge::quickHullOfPointList(cloud);
        EXPECT_TRUE(hull.indices.empty()) << cloud.size();
        // Only the counts are compared, because a vertex holding NaN would not equal itself.
        EXPECT_EQ(hull.vertices.size(), cloud.size());
    }
}

TEST(SpherePointGenerator, HullIndicesListTheTrianglesOfEveryVertex) {
    const auto generator = SpherePointGenerator::create();
    const auto hull = generator->quickHullIndices(kTetrahedron);
    EXPECT_EQ(hull.triangles.size(), 4u);
    EXPECT_EQ(hull.vertices, kTetrahedron);
    ASSERT_EQ(hull.verticeTriangles.size(), 4u);
    for (const auto& triangles : hull.verticeTriangles) {
        // Each corner of a tetrahedron belongs to three of its four triangles.
        EXPECT_EQ(triangles.size(), 3u);
        EXPECT_TRUE(std::is_sorted(triangles.begin(), triangles.end()));
    }

    auto withInner = kTetrahedron;
    withInner.push_back({0.1f, 0.1f, 0.1f});
    // The coordinates add up to 0.3, less than 1, so the point lies inside. It still has its row,
    // at index 4, and that row is empty.
    EXPECT_TRUE(generator->quickHullIndices(withInner).verticeTriangles[4].empty());
}

TEST(SpherePointGenerator, HullLinesListEachEdgeOnceFromLowerToHigherIndex) {
    const auto generator = SpherePointGenerator::create();
    const auto lines = generator->quickHullGeometry(kTetrahedron);
    ASSERT_EQ(lines.size(), 6u);
    for (const auto& line : lines) {
        const auto from = std::find(kTetrahedron.begin(), kTetrahedron.end(), line.fromPoint);
        const auto to = std::find(kTetrahedron.begin(), kTetrahedron.end(), line.toPoint);
        // The corners are all different, so the found positions stand for their indices and can be
        // compared directly.
        EXPECT_LT(from, to);
    }

    // A trailing incomplete triple is ignored.
    const auto partial = scene::Node::create(viz::QuickHullBridge::sceneGeometry({kTetrahedron, {0, 1, 2, 3}}));
    EXPECT_EQ(generator->generateLines(*partial).size(), 3u);

    // The hull node carries the same hull.
    const auto node = generator->quickHull(kTetrahedron);
    EXPECT_EQ(generator->generateLines(*node), lines);

    // Edges already drawn are stored under their lower index: 1 -> {3} covers the edge whether it
    // is asked for as (3, 1) or (1, 3).
    EXPECT_FALSE(generator->needToDraw(3, 1, {{1, {3}}}));
    EXPECT_FALSE(generator->needToDraw(1, 3, {{1, {3}}}));
    EXPECT_TRUE(generator->needToDraw(3, 1, {}));
}
