#pragma once
// The library's three-component single-precision vector for points on the
// sphere, with the arithmetic, the text key and the spherical coordinates the
// layout and the renderers use, and the straight segment between two points.

#include <string>
#include <vector>

#include "KestrovaViz/Extensions/RandomSource.h"

namespace viz {

struct SphereCoordinate {
    double polar = 0;
    double azimuth = 0;
    double radius = 0;
};

struct Vector3 {
    float x = 0;
    float y = 0;
    float z = 0;

    // From a polar angle `phi` and an azimuth `theta`; a negative azimuth is
    // first turned by a full circle.
    static Vector3 fromAngles(double phi, double theta, double radius = 1.0);
    // A random point of the unit sphere (the library's own distribution, not a
    // uniform one).
    static Vector3 randomSphereVector(RandomSource& random);

    float length() const;
    float distance(const Vector3& vector) const;
    float dot(const Vector3& vector) const;
    Vector3 cross(const Vector3& vector) const;
    // No guard against a zero length: the zero vector gives NaN components.
    Vector3 normalized() const;
    Vector3 normalize();
    Vector3 negate() const;
    // x, y and z joined by ";", each with six significant digits ("1.0;0.5;-2.0").
    std::string hashString() const;
    std::string key() const { return hashString(); }
    SphereCoordinate unitSphereCoordinate() const;
    double greatArcDistance(const Vector3& vector, double radius = 1.0) const;
    std::vector<double> greatArcDistances(const std::vector<Vector3>& vectors) const;
};

Vector3 operator+(const Vector3& a, const Vector3& b);
Vector3 operator-(const Vector3& a, const Vector3& b);
Vector3 operator*(const Vector3& a, const Vector3& b);
Vector3 operator*(const Vector3& a, float s);
Vector3 operator/(const Vector3& a, const Vector3& b);
Vector3 operator/(const Vector3& a, float s);
Vector3& operator+=(Vector3& a, const Vector3& b);
Vector3& operator-=(Vector3& a, const Vector3& b);
Vector3& operator*=(Vector3& a, const Vector3& b);
Vector3& operator/=(Vector3& a, const Vector3& b);
Vector3& operator*=(Vector3& a, float s);
Vector3& operator/=(Vector3& a, float s);
// IEEE comparison per component: a NaN component makes a vector unequal to itself.
bool operator==(const Vector3& a, const Vector3& b);
bool operator!=(const Vector3& a, const Vector3& b);

// A uniform draw of a 32-bit value scaled to [0, 1], both ends included.
double randomUnitDouble(RandomSource& random);
// (polar, azimuth, radius) of a random direction: the second draw gives the
// polar angle, the first the azimuth.
SphereCoordinate randomSpherePolar(RandomSource& random, double radius = 1.0);

struct Vector3Line {
    Vector3 fromPoint;
    Vector3 toPoint;
    friend bool operator==(const Vector3Line&, const Vector3Line&) = default;
};

struct Vector3Triangle {
    Vector3 p0;
    Vector3 p1;
    Vector3 p2;
};

}  // namespace viz
