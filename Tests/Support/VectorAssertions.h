#pragma once
// Component-wise comparison of 3-D vectors, each component within `tolerance`.

#include <gtest/gtest.h>

#include "Platform/Scene/Math.h"

namespace testsupport {

inline void expectNear(const scene::Vector3& actual, const scene::Vector3& expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}  // namespace testsupport
