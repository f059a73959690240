/*
 * Pins down the conventions that the scene's matrices and quaternions must share: vectors are
 * rows, the left factor of a product applies first, and a positive turn about z takes +x to +y.
 * Transforms are judged mainly by where they send known points or vectors, which exposes a swapped
 * order or a wrong sign directly.
 */
#include <gtest/gtest.h>

#include <numbers>

#include "Platform/Scene/Math.h"
#include "Tests/Support/VectorAssertions.h"

using scene::Matrix4;
using scene::Quaternion;
using scene::Vector3;
using testsupport::expectNear;

namespace {

constexpr float halfPi = std::numbers::pi_v<float> / 2;

// How far apart two positions may be and still count as the same here.
constexpr float mathTolerance = 1e-5f;

void expectIdentity(const Matrix4& m) {
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) EXPECT_NEAR(m.at(r, c), r == c ? 1.0f : 0.0f, 1e-5f) << r << "," << c;
    }
}

}  // namespace

TEST(Matrix4, TransformComposedWithItsInverseIsIdentity) {
    const Matrix4 cases[] = {
        Matrix4::translation({1, -2, 3}),
        Matrix4::scaling({2, 0.5f, 4}),
        Matrix4::rotation(0.7f, {1, 2, 3}),
        Matrix4::scaling({2, 3, 4}) * Matrix4::rotation(1.1f, {0, 1, 0}) * Matrix4::translation({5, 6, -7}),
    };
    // Both orders are checked, since matrix products do not commute and a wrong inverse need not
    // fail on both sides alike.
    for (const auto& m : cases) {
        expectIdentity(m * m.inverted());
        expectIdentity(m.inverted() * m);
    }
}

// A zero scale makes the determinant zero, so dividing by it would spread infinities or NaN
// through later products.
TEST(Matrix4, SingularMatrixInvertsToIdentityInsteadOfNaN) { expectIdentity(Matrix4::scaling({0, 1, 1}).inverted()); }

TEST(Matrix4, RowVectorsTranslationInFourthRowAndProductsApplyLeftFirst) {
    // Scaling comes first: x = 1 * 2 + 1 = 3. The opposite order would give (1 + 1) * 2 = 4.
    Matrix4 m = Matrix4::scaling({2, 2, 2}) * Matrix4::translation({1, 0, 0});
    EXPECT_EQ(m.m41, 1);
    expectNear(m.transformPoint({1, 1, 1}), {3, 2, 2}, mathTolerance);
    // A quarter turn about z takes +x to +y.
    expectNear(Matrix4::rotation(halfPi, {0, 0, 1}).transformVector({1, 0, 0}), {0, 1, 0}, mathTolerance);
}

TEST(Matrix4, RotateTurnsAfterTheGivenTransform) {
    // A quarter turn about x, then one about z: the cylinder axis +y ends on
    // +z (facing the camera) and +z ends on +x.
    Matrix4 m = Matrix4::rotate(Matrix4::identity(), halfPi, 1, 0, 0);
    // The first turn leaves +y on +z, which a turn about z does not move. It sends +z to -y, and
    // the second turn takes that on to +x.
    m = Matrix4::rotate(m, halfPi, 0, 0, 1);
    expectNear(m.transformVector({0, 1, 0}), {0, 0, 1}, mathTolerance);
    expectNear(m.transformVector({0, 0, 1}), {1, 0, 0}, mathTolerance);
    expectNear(m.transformVector({-1, 0, 0}), {0, -1, 0}, mathTolerance);
}

TEST(Matrix4, DecomposesIntoTranslationScaleAndRotation) {
    Quaternion q = Quaternion::fromAxisAngle({1, 1, 0}, 0.8f);
    // The factors stand in the order scale, rotation, translation, the form from which unequal
    // scales can be read back without shear.
    Matrix4 m = Matrix4::scaling({2, 3, 4}) * Matrix4::fromQuaternion(q) * Matrix4::translation({1, 2, 3});
    expectNear(m.translationPart(), {1, 2, 3}, mathTolerance);
    expectNear(m.scalePart(), {2, 3, 4}, mathTolerance);
    Quaternion back = m.rotationPart();
    // Rotated vectors are compared instead of components, because q and -q describe the same
    // rotation.
    expectNear(back.rotate({0.3f, -1, 2}), q.rotate({0.3f, -1, 2}), mathTolerance);
}

TEST(Quaternion, ProductAppliesLeftFirstLikeMatrices) {
    Quaternion a = Quaternion::fromAxisAngle({1, 0, 0}, halfPi);
    Quaternion b = Quaternion::fromAxisAngle({0, 0, 1}, halfPi);
    Matrix4 m = Matrix4::fromQuaternion(a) * Matrix4::fromQuaternion(b);
    const Vector3 v{0.2f, 0.5f, -0.7f};
    expectNear((a * b).rotate(v), m.transformVector(v), mathTolerance);
}

TEST(Quaternion, EulerAnglesRoundTrip) {
    const Vector3 cases[] = {{0, 0, 0}, {0.3f, 0, 0}, {0, -1.2f, 0}, {0, 0, 2.5f}, {0.4f, 0.5f, -0.6f}};
    for (const auto& angles : cases) {
        expectNear(Quaternion::fromEulerAngles(angles).eulerAngles(), angles, 1e-4f);
    }
    // Roll first, then yaw, then pitch.
    Quaternion q = Quaternion::fromEulerAngles({halfPi, halfPi, 0});
    // Yaw leaves +y alone and pitch then takes it to +z. With pitch first, yaw would carry the
    // result on to +x, so this vector tells the two orders apart.
    expectNear(q.rotate({0, 1, 0}), {0, 0, 1}, mathTolerance);
}
