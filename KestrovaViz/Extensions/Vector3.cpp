/*
 * Converts between vectors and spherical angles, and builds text keys and random directions on top
 * of that. The polar angle is measured from the positive z axis and the azimuth from the positive
 * x axis in the x-y plane. Angles are computed in double precision and narrowed to float only when
 * stored in a vector.
 */
#include "KestrovaViz/Extensions/Vector3.h"

#include <cmath>
#include <cstdio>
#include <numbers>
#include <string_view>

namespace scene {

Vector3 operator*(const Vector3& a, const Vector3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
// A zero component in `b` gives infinity, or NaN for 0 / 0, in that component alone.
Vector3 operator/(const Vector3& a, const Vector3& b) { return {a.x / b.x, a.y / b.y, a.z / b.z}; }
Vector3& operator*=(Vector3& a, const Vector3& b) { return a = a * b; }
Vector3& operator/=(Vector3& a, const Vector3& b) { return a = a / b; }
Vector3& operator/=(Vector3& a, float s) { return a = a / s; }

}  // namespace scene

namespace viz {

Vector3 vectorFromAngles(double phi, double theta, double radius) {
    if (theta < 0) theta += 2 * std::numbers::pi;
    // The radius of the circle at this polar angle: at pi / 2 it is the full radius with z at 0,
    // and at 0 it shrinks to nothing with z at the radius.
    const double ring = radius * std::sin(phi);
    return {static_cast<float>(ring * std::cos(theta)), static_cast<float>(ring * std::sin(theta)),
            static_cast<float>(radius * std::cos(phi))};
}

Vector3 randomSphereVector(RandomSource& random) {
    const auto polar = randomSpherePolar(random);
    return vectorFromAngles(polar.polar, polar.azimuth, 1.0);
}

float distance(const Vector3& a, const Vector3& b) { return (a - b).length(); }

Vector3 normalized(const Vector3& vector) { return vector / vector.length(); }

Vector3 normalize(Vector3& vector) {
    vector = normalized(vector);
    return vector;
}

Vector3 negate(const Vector3& vector) { return vector * -1.0f; }

namespace {

// Six significant digits in the shorter of plain and exponent notation, with
// ".0" added to whole numbers so that every finite component reads as a float.
void appendComponent(std::string& out, float value) {
    // The C library may write a NaN with its sign bit as "-nan".
    if (std::isnan(value)) {
        out += "nan";
        return;
    }
    // The longest output, such as "-1.17549e-38", has 12 characters, so the buffer is ample.
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(value));
    out += buffer;
    const std::string_view text(buffer);
    // A point or an exponent already marks a float, and the "n" catches "inf". So 2 becomes "2.0",
    // while "0.5" and "1e+06" stay as they are.
    if (text.find_first_of(".en") == std::string_view::npos) out += ".0";
}

}  // namespace

// Vectors that agree to six digits share a key, so 1.0000001 and 1 both read "1.0". Negative zero
// keeps its sign and reads "-0.0".
std::string hashString(const Vector3& vector) {
    std::string text;
    text.reserve(40);
    appendComponent(text, vector.x);
    text += ';';
    appendComponent(text, vector.y);
    text += ';';
    appendComponent(text, vector.z);
    return text;
}

SphereCoordinate unitSphereCoordinate(const Vector3& vector) {
    const double dx = vector.x, dy = vector.y, dz = vector.z;
    const double r = std::sqrt(std::pow(dx, 2) + std::pow(dy, 2) + std::pow(dz, 2));
    const double polar = std::acos(dz / r);
    // The absolute values give an angle from 0 to pi / 2, which the signs then move into the right
    // quadrant. A zero dx with a nonzero dy divides to infinity, and so gives pi / 2.
    const double a = std::atan(std::fabs(dy) / std::fabs(dx));
    const double pi = std::numbers::pi;
    double azimuth = a;
    // With a at pi / 4, (-1, 1) gives 3 pi / 4, (-1, -1) gives 5 pi / 4 and (1, -1) gives 7 pi /
    // 4.
    if (dx < 0 && dy >= 0) azimuth = pi - a;
    else if (dx < 0 && dy < 0) azimuth = a + pi;
    else if (dx >= 0 && dy < 0) azimuth = 2 * pi - a;
    return {polar, azimuth, r};
}

double greatArcDistance(const Vector3& from, const Vector3& to, double radius) {
    const auto a = unitSphereCoordinate(from);
    const auto b = unitSphereCoordinate(to);
    return radius * std::acos(std::sin(a.azimuth) * std::sin(b.azimuth) +
                              std::cos(a.azimuth) * std::cos(b.azimuth) * std::cos(a.polar - b.polar));
}

std::vector<double> greatArcDistances(const Vector3& from, const std::vector<Vector3>& vectors) {
    std::vector<double> distances;
    distances.reserve(vectors.size());
    for (const auto& vector : vectors) distances.push_back(greatArcDistance(from, vector, 1.0));
    return distances;
}

double randomUnitDouble(RandomSource& random) { return static_cast<double>(random.next()) / 4294967295.0; }

SphereCoordinate randomSpherePolar(RandomSource& random, double radius) {
    // The order of the two draws is part of the result: swapping them would change what a seeded
    // source produces.
    const double u = randomUnitDouble(random);
    const double azimuth = (u * 2) * std::numbers::pi;
    const double v = randomUnitDouble(random);
    // Runs from pi at v = 0 through 0 at v = 0.5 to -pi at v = 1, so the polar angle can be
    // negative here, unlike the one unitSphereCoordinate returns.
    const double polar = 2 * std::acos(v * 2 - 1) - std::numbers::pi;
    return {polar, azimuth, radius};
}

}  // namespace viz
