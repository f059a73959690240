/*
 * Checks rectangle and affine transform arithmetic with small numbers that can be worked by hand.
 * Results that pass through an inverse or a rotation are compared within 1e-12, the others
 * exactly.
 */
#include <gtest/gtest.h>

#include <numbers>

#include "Platform/UI/Layout/Geometry.h"

using ui::AffineTransform;
using ui::Point;
using ui::Rect;

TEST(Geometry, RectContainsIsHalfOpenAndIntersectionsAreEmptyWhenApart) {
    Rect r{10, 20, 30, 40};
    EXPECT_TRUE(r.contains({10, 20}));
    EXPECT_FALSE(r.contains({40, 30}));  // right edge belongs to the neighbour
    EXPECT_FALSE(r.contains({20, 60}));
    EXPECT_EQ(r.intersection({30, 50, 100, 100}), Rect(30, 50, 10, 10));
    // The two share only the line x = 40, which has no area.
    EXPECT_TRUE(r.intersection({40, 20, 5, 5}).isEmpty());
    EXPECT_EQ(r.united({0, 0, 5, 5}), Rect(0, 0, 40, 60));
    // Insets run top, left, bottom, right: x 10 + 2, y 20 + 1, width 30 - 2 - 4, height 40 - 1 -
    // 3.
    EXPECT_EQ(r.inset({1, 2, 3, 4}), Rect(12, 21, 24, 36));
}

TEST(Geometry, TransformsConcatenateInPlatformOrderAndInvert) {
    auto t = AffineTransform::scale(2, 3).concatenating(AffineTransform::translation(10, 20));
    EXPECT_EQ(t.apply(Point{1, 1}), (Point{12, 23}));  // scale first, then translate
    auto back = t.inverted().apply(Point{12, 23});
    EXPECT_NEAR(back.x, 1, 1e-12);
    EXPECT_NEAR(back.y, 1, 1e-12);
    auto r = AffineTransform::rotation(std::numbers::pi / 2).apply(Point{1, 0});
    EXPECT_NEAR(r.x, 0, 1e-12);
    EXPECT_NEAR(r.y, 1, 1e-12);  // y down: positive angles turn clockwise on screen
    auto singular = AffineTransform::scale(0, 1);
    // A scale of zero has no inverse, so the transform comes back unchanged.
    EXPECT_EQ(singular.inverted(), singular);
}
