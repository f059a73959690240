#include "Platform/Scene/Math.h"

#include <algorithm>
#include <sstream>

namespace scene {

Matrix4 Matrix4::translation(const Vector3& t) {
    Matrix4 m;
    m.m41 = t.x;
    m.m42 = t.y;
    m.m43 = t.z;
    return m;
}

Matrix4 Matrix4::scaling(const Vector3& s) {
    Matrix4 m;
    m.m11 = s.x;
    m.m22 = s.y;
    m.m33 = s.z;
    return m;
}

Matrix4 Matrix4::rotation(float angle, const Vector3& axis) {
    return fromQuaternion(Quaternion::fromAxisAngle(axis, angle));
}

Matrix4 Matrix4::fromQuaternion(const Quaternion& q) {
    const float x = q.x, y = q.y, z = q.z, w = q.w;
    Matrix4 m;
    // The transpose of the column-vector rotation matrix, as points are rows here.
    m.m11 = 1 - 2 * (y * y + z * z);
    m.m12 = 2 * (x * y + z * w);
    m.m13 = 2 * (x * z - y * w);
    m.m21 = 2 * (x * y - z * w);
    m.m22 = 1 - 2 * (x * x + z * z);
    m.m23 = 2 * (y * z + x * w);
    m.m31 = 2 * (x * z + y * w);
    m.m32 = 2 * (y * z - x * w);
    m.m33 = 1 - 2 * (x * x + y * y);
    return m;
}

Matrix4 Matrix4::rotate(const Matrix4& m, float angle, float x, float y, float z) {
    return m * rotation(angle, {x, y, z});
}

Matrix4 Matrix4::translate(const Matrix4& m, float x, float y, float z) { return m * translation({x, y, z}); }

Matrix4 Matrix4::scale(const Matrix4& m, float x, float y, float z) { return m * scaling({x, y, z}); }

Matrix4 Matrix4::inverted() const {
    const float* m = &m11;
    float inv[16];
    inv[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] + m[9] * m[7] * m[14] +
             m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
    inv[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] - m[8] * m[7] * m[14] -
             m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
    inv[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] + m[8] * m[7] * m[13] +
             m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
    inv[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] - m[8] * m[6] * m[13] -
              m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
    inv[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] - m[9] * m[3] * m[14] -
             m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
    inv[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] + m[8] * m[3] * m[14] +
             m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
    inv[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] - m[8] * m[3] * m[13] -
             m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
    inv[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] + m[8] * m[2] * m[13] +
              m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
    inv[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] + m[5] * m[3] * m[14] +
             m[13] * m[2] * m[7] - m[13] * m[3] * m[6];
    inv[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] - m[4] * m[3] * m[14] -
             m[12] * m[2] * m[7] + m[12] * m[3] * m[6];
    inv[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] + m[4] * m[3] * m[13] +
              m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
    inv[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] - m[4] * m[2] * m[13] -
              m[12] * m[1] * m[6] + m[12] * m[2] * m[5];
    inv[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] - m[5] * m[3] * m[10] -
             m[9] * m[2] * m[7] + m[9] * m[3] * m[6];
    inv[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] + m[4] * m[3] * m[10] +
             m[8] * m[2] * m[7] - m[8] * m[3] * m[6];
    inv[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] - m[4] * m[3] * m[9] -
              m[8] * m[1] * m[7] + m[8] * m[3] * m[5];
    inv[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] + m[4] * m[2] * m[9] + m[8] * m[1] * m[6] -
              m[8] * m[2] * m[5];
    float det = m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12];
    if (det == 0 || !std::isfinite(det)) return Matrix4{};
    Matrix4 r;
    float* out = &r.m11;
    for (int i = 0; i < 16; ++i) out[i] = inv[i] / det;
    return r;
}

Vector3 Matrix4::scalePart() const {
    return {Vector3{m11, m12, m13}.length(), Vector3{m21, m22, m23}.length(), Vector3{m31, m32, m33}.length()};
}

Quaternion Matrix4::rotationPart() const {
    Vector3 s = scalePart();
    auto div = [](float v, float d) { return d != 0 ? v / d : 0.0f; };
    // Column-vector element (row r, column c) is our (c, r).
    float r00 = div(m11, s.x), r10 = div(m12, s.x), r20 = div(m13, s.x);
    float r01 = div(m21, s.y), r11 = div(m22, s.y), r21 = div(m23, s.y);
    float r02 = div(m31, s.z), r12 = div(m32, s.z), r22 = div(m33, s.z);
    Quaternion q;
    float trace = r00 + r11 + r22;
    if (trace > 0) {
        float t = std::sqrt(trace + 1.0f) * 2;
        q = {(r21 - r12) / t, (r02 - r20) / t, (r10 - r01) / t, 0.25f * t};
    } else if (r00 > r11 && r00 > r22) {
        float t = std::sqrt(1.0f + r00 - r11 - r22) * 2;
        q = {0.25f * t, (r01 + r10) / t, (r02 + r20) / t, (r21 - r12) / t};
    } else if (r11 > r22) {
        float t = std::sqrt(1.0f + r11 - r00 - r22) * 2;
        q = {(r01 + r10) / t, 0.25f * t, (r12 + r21) / t, (r02 - r20) / t};
    } else {
        float t = std::sqrt(1.0f + r22 - r00 - r11) * 2;
        q = {(r02 + r20) / t, (r12 + r21) / t, 0.25f * t, (r10 - r01) / t};
    }
    return q.normalized();
}

std::string Matrix4::description() const {
    std::ostringstream out;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) out << (c ? " " : "") << at(r, c);
        out << "\n";
    }
    return out.str();
}

Quaternion Quaternion::fromAxisAngle(const Vector3& axis, float angle) {
    Vector3 a = axis.normalizedOrZero();
    if (a == Vector3{}) return {};
    float s = std::sin(angle / 2);
    return {a.x * s, a.y * s, a.z * s, std::cos(angle / 2)};
}

Quaternion Quaternion::fromEulerAngles(const Vector3& e) {
    Quaternion qx = fromAxisAngle({1, 0, 0}, e.x);
    Quaternion qy = fromAxisAngle({0, 1, 0}, e.y);
    Quaternion qz = fromAxisAngle({0, 0, 1}, e.z);
    return qz * qy * qx;
}

Vector3 Quaternion::eulerAngles() const {
    // The inverse of fromEulerAngles (column form R = Rx · Ry · Rz).
    Matrix4 m = Matrix4::fromQuaternion(*this);
    // Column-vector element (r, c) is m.at(c, r).
    float r02 = m.at(2, 0);
    float pitch, yaw, roll;
    yaw = std::asin(std::clamp(r02, -1.0f, 1.0f));
    if (std::fabs(r02) < 0.99999f) {
        pitch = std::atan2(-m.at(2, 1), m.at(2, 2));
        roll = std::atan2(-m.at(1, 0), m.at(0, 0));
    } else {
        pitch = std::atan2(m.at(1, 2), m.at(1, 1));
        roll = 0;
    }
    return {pitch, yaw, roll};
}

Quaternion Quaternion::operator*(const Quaternion& b) const {
    // Hamilton product b ⊗ this: this rotation first, then b.
    const Quaternion& a = b;
    const Quaternion& c = *this;
    return {a.w * c.x + a.x * c.w + a.y * c.z - a.z * c.y, a.w * c.y - a.x * c.z + a.y * c.w + a.z * c.x,
            a.w * c.z + a.x * c.y - a.y * c.x + a.z * c.w, a.w * c.w - a.x * c.x - a.y * c.y - a.z * c.z};
}

Quaternion Quaternion::normalized() const {
    float l = std::sqrt(x * x + y * y + z * z + w * w);
    if (l == 0) return {};
    return {x / l, y / l, z / l, w / l};
}

Vector3 Quaternion::rotate(const Vector3& v) const {
    Vector3 u{x, y, z};
    Vector3 t = u.cross(v) * 2.0f;
    return v + t * w + u.cross(t);
}

Quaternion Quaternion::slerp(const Quaternion& a, const Quaternion& b0, float t) {
    Quaternion b = b0;
    float cosine = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    if (cosine < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        cosine = -cosine;
    }
    float ka, kb;
    if (cosine > 0.9995f) {
        ka = 1 - t;
        kb = t;
    } else {
        float angle = std::acos(cosine);
        float s = std::sin(angle);
        ka = std::sin((1 - t) * angle) / s;
        kb = std::sin(t * angle) / s;
    }
    return Quaternion{a.x * ka + b.x * kb, a.y * ka + b.y * kb, a.z * ka + b.z * kb, a.w * ka + b.w * kb}.normalized();
}

}  // namespace scene
