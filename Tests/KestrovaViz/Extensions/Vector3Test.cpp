/*
 * Pins down the vector arithmetic, the text key made from a vector, the conversions to and from
 * sphere angles, and the seeded random source behind random directions. Signed zeros, NaN and
 * vectors of zero length have fixed outcomes here, so a simplified formula can break a test even
 * when ordinary values still come out right.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "KestrovaViz/Extensions/Vector3.h"

using viz::Vector3;

TEST(Vector3, ArithmeticIsComponentWise) {
    EXPECT_EQ(Vector3(1, 2, 3) - Vector3(3, 2, 1), Vector3(-2, 0, 2));
    EXPECT_EQ(Vector3(1, 2, 3) * 2.0f, Vector3(2, 4, 6));
    EXPECT_EQ(Vector3(1, 2, 3) * Vector3(2, 3, 4), Vector3(2, 6, 12));
    EXPECT_EQ(Vector3(2, 6, 12) / Vector3(2, 3, 4), Vector3(1, 2, 3));
    EXPECT_EQ(Vector3(2, 4, 6) / 2.0f, Vector3(1, 2, 3));
    Vector3 v{1, 1, 1};
    v += {1, 2, 3};
    v *= Vector3(2, 2, 2);
    v /= 2.0f;
    // Traced through: {1, 1, 1} plus {1, 2, 3} is {2, 3, 4}, doubled to {4, 6, 8} and halved
    // again.
    EXPECT_EQ(v, Vector3(2, 3, 4));
    const auto negated = viz::negate({1, -2, 0});
    EXPECT_EQ(negated, Vector3(-1, 2, 0));
    // Negating 0 must give -0.0, which == cannot tell from 0. Computing 0 - z instead would lose
    // the sign.
    EXPECT_TRUE(std::signbit(negated.z));
}

TEST(Vector3, LengthsProductsAndNormalisation) {
    EXPECT_EQ(Vector3(3, 4, 0).length(), 5.0f);
    EXPECT_EQ(viz::distance({1, 1, 1}, {4, 5, 1}), 5.0f);
    EXPECT_EQ(viz::distance({4, 5, 1}, {1, 1, 1}), 5.0f);
    EXPECT_EQ(Vector3(1, 0, 0).cross({0, 1, 0}), Vector3(0, 0, 1));
    EXPECT_EQ(Vector3(0, 1, 0).cross({1, 0, 0}), Vector3(0, 0, -1));
    Vector3 v{0, 3, 4};
    viz::normalize(v);
    EXPECT_FLOAT_EQ(v.length(), 1.0f);
    const auto zero = viz::normalized(Vector3{});
    // The length is 0, so each component becomes 0 / 0, which is NaN. NaN differs from itself, and
    // so does the vector that holds it.
    EXPECT_TRUE(std::isnan(zero.x));
    EXPECT_FALSE(zero == zero);
    EXPECT_TRUE(zero != zero);
}

TEST(Vector3, HashStringWritesSixSignificantDigits) {
    // A number without a fraction gets ".0", unless it is written with an exponent: 123456.7
    // rounds to 123457.0, but 1000000 needs a seventh digit and becomes 1e+06. The sign survives
    // on -0.0 and is dropped from NaN.
    const struct {
        Vector3 vector;
        const char* expected;
    } cases[] = {
        {{1, 0.5f, -2}, "1.0;0.5;-2.0"},
        {{1.0f / 3.0f, 0, -0.0f}, "0.333333;0.0;-0.0"},
        {{1000000, 250000, 7654321}, "1e+06;250000.0;7.65432e+06"},
        {{0.0001f, 0.00001f, 123456.7f}, "0.0001;1e-05;123457.0"},
        {{NAN, INFINITY, -INFINITY}, "nan;inf;-inf"},
        {{-NAN, 1, 1}, "nan;1.0;1.0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(viz::hashString(c.vector), c.expected);
        EXPECT_EQ(viz::key(c.vector), c.expected);
    }
}

TEST(Vector3, SphericalCoordinates) {
    const double pi = std::numbers::pi;
    auto c = viz::unitSphereCoordinate({-1, 0, 0});
    EXPECT_DOUBLE_EQ(c.polar, pi / 2);
    EXPECT_DOUBLE_EQ(c.azimuth, pi);
    EXPECT_DOUBLE_EQ(c.radius, 1);
    c = viz::unitSphereCoordinate({0, -1, 0});
    // The azimuth is counted upwards from 0, so this direction gives 3 * pi / 2 where atan2 alone
    // would give -pi / 2.
    EXPECT_DOUBLE_EQ(c.azimuth, 3 * pi / 2);
    c = viz::unitSphereCoordinate({0, 0, 1});
    EXPECT_EQ(c.polar, 0);
    // On the pole x and y are both 0, so there is no azimuth to compute and the result is NaN.
    EXPECT_TRUE(std::isnan(c.azimuth));

    const auto fromAngles = viz::vectorFromAngles(pi / 2, -pi / 2);
    EXPECT_NEAR(fromAngles.x, 0, 1e-6);
    // The polar angle comes first, then the azimuth: y = sin(pi / 2) * sin(-pi / 2) = -1.
    EXPECT_NEAR(fromAngles.y, -1, 1e-6);
    EXPECT_NEAR(fromAngles.z, 0, 1e-6);
    EXPECT_TRUE(viz::greatArcDistances({1, 0, 0}, {}).empty());
}

TEST(Vector3, RandomDirectionsRepeatWithTheSeedAndLieOnTheUnitSphere) {
    viz::RandomSource first(42), second(42);
    for (int i = 0; i < 100; ++i) {
        const auto a = viz::randomSphereVector(first);
        EXPECT_EQ(a, viz::randomSphereVector(second));
        EXPECT_NEAR(a.length(), 1.0f, 1e-5);
    }
}

TEST(RandomSource, UniformStaysBelowItsBound) {
    viz::RandomSource random(7);
    for (std::uint32_t bound : {1u, 2u, 3u, 1000u, 4294967295u})
        for (int i = 0; i < 200; ++i) EXPECT_LT(random.uniform(bound), bound);
    // No number lies below 0, so this bound is an exception to the rule above and gives 0.
    EXPECT_EQ(random.uniform(0), 0u);
}
