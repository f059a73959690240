/*
 * Checks the geometry behind the sphere layout: point spirals and rings, expected spacing,
 * neighbour search, distances, growing a patch of points and pairing close points. Small inputs
 * are compared with values that can be worked out by hand. Larger ones are checked by their
 * properties, or against a plain search over all pairs. The generator is called directly, and
 * where randomness is involved a seeded source is passed in, so every run gives the same points.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "KestrovaViz/Computation/SpherePointGenerator.h"
#include "Tests/Support/VectorAssertions.h"

using testsupport::expectNear;
using viz::SpherePointGenerator;
using viz::Vector3;

namespace {

// How far apart two positions may be and still count as the same here.
constexpr float tolerance = 1e-4f;

}  // namespace

TEST(SpherePointGenerator, FibonacciSpiralOfKnownSmallCounts) {
    const auto generator = SpherePointGenerator::create();
    const auto one = generator->generateFibonacciCoordinates(3.0, 1, false);
    ASSERT_EQ(one.size(), 1u);
    expectNear(one[0], {3, 0, 0}, tolerance);
    const auto two = generator->generateFibonacciCoordinates(1.0, 2, false);
    ASSERT_EQ(two.size(), 2u);
    // The heights are the middles of equal slices from -1 to 1, so two points sit at -0.5 and 0.5.
    // The distance from the axis is then sqrt(1 - 0.25) = 0.86603, which the second point has
    // entirely in x.
    expectNear(two[0], {-0.63858f, -0.5f, 0.58499f}, tolerance);
    expectNear(two[1], {0.86603f, 0.5f, 0}, tolerance);
    EXPECT_TRUE(generator->generateFibonacciCoordinates(1.0, 0, false).empty());
    EXPECT_TRUE(generator->generateFibonacciCoordinates(1.0, 0, true).empty());
}

TEST(SpherePointGenerator, FibonacciPointsAreOnTheSphereEvenlySpacedAndRising) {
    const auto generator = SpherePointGenerator::create();
    for (std::int64_t count : {10, 500, 2000}) {
        const double radius = 5.0;
        const auto points = generator->generateFibonacciCoordinates(radius, count, false);
        ASSERT_EQ(static_cast<std::int64_t>(points.size()), count);
        for (std::size_t i = 0; i < points.size(); ++i) {
            // The allowed error grows with the radius, because float rounding does too: 0.0005 at
            // radius 5.
            EXPECT_NEAR(points[i].length(), radius, 1e-4 * radius);
            if (i > 0) {
                // Strictly rising heights mean that no two points share a height.
                EXPECT_GT(points[i].y, points[i - 1].y);
            }
        }
        // Every point's nearest neighbour is about as far as the spacing the
        // layout assumes, and every point has one within the neighbour distance.
        const double spacing = generator->minAndPointLeftOutCountDistances(count, 0.08, 2.0, radius).min;
        const auto neighbours = generator->nearestNeighbor(points, spacing * 1.5);
        for (std::size_t i = 0; i < points.size(); ++i) {
            EXPECT_FALSE(neighbours[i].empty()) << i;
            float nearest = INFINITY;
            for (std::size_t j = 0; j < points.size(); ++j)
                if (j != i) nearest = std::min(nearest, viz::distance(points[i], points[j]));
            // A deliberately loose lower bound: it catches points that bunch up or coincide
            // without fixing the exact spacing.
            EXPECT_GT(nearest, spacing * 0.25) << "count " << count << " point " << i;
        }
    }
}

TEST(SpherePointGenerator, RandomisedSpiralRepeatsWithTheSeed) {
    const auto generator = SpherePointGenerator::create();
    // Two sources with the same seed, one for each call, because drawing numbers advances a source
    // and a shared one would continue where the first call stopped.
    viz::RandomSource first(9), second(9);
    const auto a = generator->generateFibonacciCoordinates(1.0, 50, true, &first);
    EXPECT_EQ(a, generator->generateFibonacciCoordinates(1.0, 50, true, &second));
    // The heights never move; only the angles turn.
    const auto plain = generator->generateFibonacciCoordinates(1.0, 50, false);
    // Exact equality is intended, as the random numbers must not enter the height at all.
    for (std::size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i].y, plain[i].y);

    viz::RandomSource random(1);
    const auto cloud = generator->generatePoints(20, random);
    ASSERT_EQ(cloud.size(), 20u);
    for (const auto& p : cloud) EXPECT_NEAR(p.length(), 1.0f, 1e-5);
}

TEST(SpherePointGenerator, RingRunsTowardsPositiveZ) {
    const auto ring = SpherePointGenerator::create()->generateRingCoordinates(2, 4);
    ASSERT_EQ(ring.size(), 4u);
    expectNear(ring[0], {2, 0, 0}, tolerance);
    // Four points are a quarter turn apart, so the second one shows the direction: from +x towards
    // +z.
    expectNear(ring[1], {0, 0, 2}, tolerance);
    expectNear(ring[2], {-2, 0, 0}, tolerance);
    expectNear(ring[3], {0, 0, -2}, tolerance);
}

TEST(SpherePointGenerator, SpacingOfKnownCounts) {
    const auto generator = SpherePointGenerator::create();
    // NAN in min means that the spacing is not checked for that row. The last two rows differ only
    // in radius and show that the left-out count depends on it: 2 at radius 1, 1 at radius 5.
    const struct {
        std::int64_t count;
        double radius;
        double min;
        std::int64_t leftOut;
    } cases[] = {{100, 1, 0.3842573, 8}, {12, 1, 1.1222136, 1}, {1, 1, 5.1361591, 0}, {23, 1, NAN, 2}, {23, 5, NAN, 1}};
    for (const auto& c : cases) {
        const auto spacing = generator->minAndPointLeftOutCountDistances(c.count, 0.08, 2.0, c.radius);
        if (!std::isnan(c.min)) {
            EXPECT_NEAR(spacing.min, c.min, 1e-6) << c.count;
        }
        EXPECT_EQ(spacing.leftOutPointCount, c.leftOut) << c.count << " radius " << c.radius;
    }
    const auto none = generator->minAndPointLeftOutCountDistances(0, 0.08, 2.0, 1.0);
    // Zero points have no spacing. isnan is needed because NaN does not compare equal to itself.
    EXPECT_TRUE(std::isnan(none.min));
    EXPECT_EQ(none.leftOutPointCount, 0);
}

TEST(SpherePointGenerator, NeighboursIncludeTheThresholdAndAreAscending) {
    const auto generator = SpherePointGenerator::create();
    const auto pair = generator->nearestNeighbor({{0, 0, 0}, {2, 0, 0}}, 2.0);
    // The points are exactly 2.0 apart, so the limit itself counts as near. No point is listed as
    // its own neighbour.
    EXPECT_EQ(pair, (viz::NeighborMatrix{{1}, {0}}));
    EXPECT_EQ(generator->nearestNeighbor({{0, 0, 0}}, 2.0), (viz::NeighborMatrix{{}}));
    EXPECT_TRUE(generator->nearestNeighbor({}, 2.0).empty());
    // Points given out of height order still get ascending rows.
    const auto rows = generator->nearestNeighbor({{0, 5, 0}, {0, 0, 0}, {0, 4, 0}, {0, 1, 0}}, 1.0);
    // Heights 5 and 4 pair up as points 0 and 2, heights 0 and 1 as points 1 and 3. Rows and
    // entries use the input positions, not the order by height.
    EXPECT_EQ(rows, (viz::NeighborMatrix{{2}, {3}, {0}, {1}}));

    // The pruned search finds exactly what measuring every pair finds.
    const auto points = generator->generateFibonacciCoordinates(5.0, 700, false);
    const double within = generator->minAndPointLeftOutCountDistances(700, 0.08, 2.0, 5.0).min * 1.5;
    const auto matrix = generator->distanceMatrix(points);
    const auto fast = generator->nearestNeighbor(points, within);
    for (std::size_t i = 0; i < points.size(); ++i) {
        std::vector<std::int64_t> expected;
        for (std::size_t j = 0; j < points.size(); ++j)
            if (j != i && matrix[i][j] <= within) expected.push_back(static_cast<std::int64_t>(j));
        ASSERT_EQ(fast[i], expected) << i;
    }
}

TEST(SpherePointGenerator, DistancesAndMinimumDistance) {
    const auto generator = SpherePointGenerator::create();
    EXPECT_EQ(generator->distanceMatrix({{1, 2, 3}}), (std::vector<std::vector<double>>{{0}}));
    const auto m = generator->distanceMatrix({{0, 0, 0}, {3, 4, 0}});
    EXPECT_EQ(m[0][1], 5.0);
    EXPECT_EQ(m[1][0], 5.0);
    // With nothing to measure against, the result is 0 and not infinity.
    EXPECT_EQ(generator->minDistance({1, 0, 0}, {}), 0.0);
}

TEST(SpherePointGenerator, NearestListGrowsBreadthFirstFromTheLowestFreePoint) {
    const auto generator = SpherePointGenerator::create();
    // Four points in a line, 0-1-2-3, each knowing only the ones next to it.
    const viz::NeighborMatrix chain{{1}, {0, 2}, {1, 3}, {2}};
    EXPECT_EQ(generator->nearestList(chain, 3, 4, {}), (std::vector<std::int64_t>{0, 1, 2}));
    EXPECT_EQ(generator->nearestList(chain, 3, 4, {{0, true}}), (std::vector<std::int64_t>{1, 2, 3}));
    // Being in the map is what marks a point as taken; the value false changes nothing.
    EXPECT_EQ(generator->nearestList(chain, 3, 4, {{0, false}}), (std::vector<std::int64_t>{1, 2, 3}));
    // The seed is included before the wanted count matters, so asking for 0 still gives one point.
    EXPECT_EQ(generator->nearestList(chain, 0, 4, {}), (std::vector<std::int64_t>{0}));
    EXPECT_TRUE(generator->nearestList(chain, 3, 0, {}).empty());
    EXPECT_TRUE(generator->nearestList(chain, 3, 4, {{0, true}, {1, true}, {2, true}, {3, true}}).empty());
    // Only point 3 is reachable from the seed 2 once 1 is taken.
    EXPECT_EQ(generator->nearestList(chain, 4, 4, {{0, true}, {1, true}}), (std::vector<std::int64_t>{2, 3}));
}

TEST(SpherePointGenerator, ConnectionsAreStrictlyCloserPairsByDistance) {
    const auto generator = SpherePointGenerator::create();
    EXPECT_TRUE(generator->connections({}, 1).empty());
    EXPECT_TRUE(generator->connections({{0, 0, 0}}, 1).empty());
    // The distances are 1, 2 and 3, so a limit of 2.5 drops only the pair of the outer points 0
    // and 2.
    EXPECT_EQ(generator->connections({{0, 0, 0}, {1, 0, 0}, {3, 0, 0}}, 2.5),
              (std::vector<viz::PointConnection>{{0, 1}, {1, 2}}));
    // Pairs are ordered by their lower index first and by distance within it: point 0 lists point
    // 2 (distance 1) before point 1 (distance 3), and the pair 1, 2 follows although it is only 2
    // apart.
    EXPECT_EQ(generator->connections({{0, 0, 0}, {3, 0, 0}, {1, 0, 0}}, 5),
              (std::vector<viz::PointConnection>{{0, 2}, {0, 1}, {1, 2}}));
    const std::vector<Vector3> triangle{{0, 0, 0}, {1, 0, 0}, {0.5f, std::sqrt(3.0f) / 2, 0}};
    const double d = viz::distance(triangle[0], triangle[1]);
    // The limit equals the distance exactly, so the pair is left out, unlike in nearestNeighbor,
    // where the limit is included.
    EXPECT_TRUE(generator->connections({triangle[0], triangle[1]}, d).empty());
    // All sides are 1 long up to rounding, and the slightly larger limit lets in all three.
    EXPECT_EQ(generator->connections(triangle, 1.001).size(), 3u);
}
