#pragma once
// The library's operations on the scene graph's single-precision vectors:
// component-wise products and quotients, distances, a text key, spherical
// coordinates and random directions, and the straight segment between two
// points. The layout computes with these on any thread; they share no state.

#include <string>
#include <vector>

#include "KestrovaViz/Export.h"
#include "KestrovaViz/Extensions/RandomSource.h"
#include "Platform/Scene/Math.h"

namespace scene {

// Component-wise, completing the scene vector's own arithmetic.
KESTROVA_VIZ_API Vector3 operator*(const Vector3& a, const Vector3& b);
KESTROVA_VIZ_API Vector3 operator/(const Vector3& a, const Vector3& b);
KESTROVA_VIZ_API Vector3& operator*=(Vector3& a, const Vector3& b);
KESTROVA_VIZ_API Vector3& operator/=(Vector3& a, const Vector3& b);
KESTROVA_VIZ_API Vector3& operator/=(Vector3& a, float s);

}  // namespace scene

namespace viz {

using Vector3 = scene::Vector3;

struct KESTROVA_VIZ_API SphereCoordinate {
    double polar = 0;
    double azimuth = 0;
    double radius = 0;
};

// From a polar angle `phi` and an azimuth `theta`; a negative azimuth is first
// turned by a full circle.
KESTROVA_VIZ_API Vector3 vectorFromAngles(double phi, double theta, double radius = 1.0);
// A random point of the unit sphere (the library's own distribution, not a
// uniform one).
KESTROVA_VIZ_API Vector3 randomSphereVector(RandomSource& random);

KESTROVA_VIZ_API float distance(const Vector3& a, const Vector3& b);
// Unlike the scene vector's own `normalized`, the zero vector gives NaN
// components, as the layout's formulas expect.
KESTROVA_VIZ_API Vector3 normalized(const Vector3& vector);
KESTROVA_VIZ_API Vector3 normalize(Vector3& vector);
KESTROVA_VIZ_API Vector3 negate(const Vector3& vector);
// x, y and z joined by ";", each with six significant digits ("1.0;0.5;-2.0").
KESTROVA_VIZ_API std::string hashString(const Vector3& vector);
inline std::string key(const Vector3& vector) { return hashString(vector); }
KESTROVA_VIZ_API SphereCoordinate unitSphereCoordinate(const Vector3& vector);
KESTROVA_VIZ_API double greatArcDistance(const Vector3& from, const Vector3& to, double radius = 1.0);
KESTROVA_VIZ_API std::vector<double> greatArcDistances(const Vector3& from, const std::vector<Vector3>& vectors);

// A uniform draw of a 32-bit value scaled to [0, 1], both ends included.
KESTROVA_VIZ_API double randomUnitDouble(RandomSource& random);
// (polar, azimuth, radius) of a random direction: the second draw gives the
// polar angle, the first the azimuth.
KESTROVA_VIZ_API SphereCoordinate randomSpherePolar(RandomSource& random, double radius = 1.0);

struct KESTROVA_VIZ_API Vector3Line {
    Vector3 fromPoint;
    Vector3 toPoint;
    friend bool operator==(const Vector3Line&, const Vector3Line&) = default;
};

struct KESTROVA_VIZ_API Vector3Triangle {
    Vector3 p0;
    Vector3 p1;
    Vector3 p2;
};

}  // namespace viz
