#pragma once
// Single-precision maths of the scene graph: 3- and 4-vectors, 4×4 matrices and
// quaternions. Matrices follow the row-vector convention of the phone
// platform's scene graph, which the sphere library's formulas are written in:
// a point p is transformed as p × M, the translation sits in m41, m42, m43, and
// a × b applies a first, then b. Not for double-precision UI geometry (ui::).

#include <cmath>
#include <string>

#include "Platform/UI/App/Export.h"

namespace scene {

struct PLATFORM_UI_API Vector3 {
    float x = 0;
    float y = 0;
    float z = 0;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    constexpr Vector3 operator+(const Vector3& b) const { return {x + b.x, y + b.y, z + b.z}; }
    constexpr Vector3 operator-(const Vector3& b) const { return {x - b.x, y - b.y, z - b.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vector3& operator+=(const Vector3& b) { return *this = *this + b; }
    constexpr Vector3& operator-=(const Vector3& b) { return *this = *this - b; }
    constexpr Vector3& operator*=(float s) { return *this = *this * s; }
    // IEEE comparison: a NaN component makes two vectors unequal.
    constexpr bool operator==(const Vector3& b) const { return x == b.x && y == b.y && z == b.z; }

    constexpr float dot(const Vector3& b) const { return x * b.x + y * b.y + z * b.z; }
    constexpr Vector3 cross(const Vector3& b) const {
        return {y * b.z - z * b.y, z * b.x - x * b.z, x * b.y - y * b.x};
    }
    float length() const { return std::sqrt(dot(*this)); }
    // Plain division by the length: the zero vector gives NaN components.
    Vector3 normalized() const { return *this / length(); }
    // As normalized, but the zero vector stays zero.
    Vector3 normalizedOrZero() const {
        float l = length();
        return l > 0 ? *this / l : Vector3{};
    }
};

struct PLATFORM_UI_API Vector4 {
    float x = 0;
    float y = 0;
    float z = 0;
    float w = 0;
    constexpr bool operator==(const Vector4&) const = default;
};

struct Quaternion;

struct PLATFORM_UI_API Matrix4 {
    float m11 = 1, m12 = 0, m13 = 0, m14 = 0;
    float m21 = 0, m22 = 1, m23 = 0, m24 = 0;
    float m31 = 0, m32 = 0, m33 = 1, m34 = 0;
    float m41 = 0, m42 = 0, m43 = 0, m44 = 1;

    static constexpr Matrix4 identity() { return {}; }
    static Matrix4 translation(const Vector3& t);
    static Matrix4 scaling(const Vector3& s);
    // A rotation by `angle` radians about `axis` (counter-clockwise looking down the axis).
    static Matrix4 rotation(float angle, const Vector3& axis);
    static Matrix4 fromQuaternion(const Quaternion& q);
    // `m` followed by a rotation (the phone platform's matrix-rotate call): with
    // m = identity, rotate(rotate(m, a, x), b, z) turns first about x, then about z.
    static Matrix4 rotate(const Matrix4& m, float angle, float x, float y, float z);
    static Matrix4 translate(const Matrix4& m, float x, float y, float z);
    static Matrix4 scale(const Matrix4& m, float x, float y, float z);

    float& at(int row, int column) { return (&m11)[row * 4 + column]; }
    float at(int row, int column) const { return (&m11)[row * 4 + column]; }

    // This transform followed by `b`.
    Matrix4 operator*(const Matrix4& b) const {
        Matrix4 r;
        const float* a = &m11;
        const float* bb = &b.m11;
        float* out = &r.m11;
        for (int i = 0; i < 4; ++i) {
            const float a0 = a[i * 4], a1 = a[i * 4 + 1], a2 = a[i * 4 + 2], a3 = a[i * 4 + 3];
            for (int j = 0; j < 4; ++j) {
                out[i * 4 + j] = a0 * bb[j] + a1 * bb[4 + j] + a2 * bb[8 + j] + a3 * bb[12 + j];
            }
        }
        return r;
    }
    // The inverse; the identity when the matrix cannot be inverted.
    Matrix4 inverted() const;
    bool isIdentity() const { return *this == Matrix4{}; }
    bool operator==(const Matrix4&) const = default;

    Vector3 translationPart() const { return {m41, m42, m43}; }
    // The length of each basis row: the scale of a transform without shear.
    Vector3 scalePart() const;
    // The rotation of a transform without shear (scale divided out).
    Quaternion rotationPart() const;

    // Inline: scenes of thousands of nodes transform points on every frame.
    Vector3 transformPoint(const Vector3& p) const {
        const float x = p.x * m11 + p.y * m21 + p.z * m31 + m41;
        const float y = p.x * m12 + p.y * m22 + p.z * m32 + m42;
        const float z = p.x * m13 + p.y * m23 + p.z * m33 + m43;
        const float w = p.x * m14 + p.y * m24 + p.z * m34 + m44;
        if (w != 1 && w != 0) return {x / w, y / w, z / w};
        return {x, y, z};
    }
    Vector3 transformVector(const Vector3& v) const {
        return {v.x * m11 + v.y * m21 + v.z * m31, v.x * m12 + v.y * m22 + v.z * m32,
                v.x * m13 + v.y * m23 + v.z * m33};
    }
    Vector4 transform(const Vector4& v) const {
        return {v.x * m11 + v.y * m21 + v.z * m31 + v.w * m41, v.x * m12 + v.y * m22 + v.z * m32 + v.w * m42,
                v.x * m13 + v.y * m23 + v.z * m33 + v.w * m43, v.x * m14 + v.y * m24 + v.z * m34 + v.w * m44};
    }

    // Four rows of four numbers, one row per line (debugging).
    std::string description() const;
};

struct PLATFORM_UI_API Quaternion {
    float x = 0;
    float y = 0;
    float z = 0;
    float w = 1;

    static constexpr Quaternion identity() { return {}; }
    static Quaternion fromAxisAngle(const Vector3& axis, float angle);
    // Euler angles (pitch x, yaw y, roll z) applied roll first, then yaw, then pitch.
    static Quaternion fromEulerAngles(const Vector3& angles);
    Vector3 eulerAngles() const;

    // This rotation followed by `b`.
    Quaternion operator*(const Quaternion& b) const;
    Quaternion normalized() const;
    Quaternion conjugate() const { return {-x, -y, -z, w}; }
    Vector3 rotate(const Vector3& v) const;
    // Shortest-path spherical interpolation.
    static Quaternion slerp(const Quaternion& a, const Quaternion& b, float t);
    bool operator==(const Quaternion&) const = default;
};

}  // namespace scene
