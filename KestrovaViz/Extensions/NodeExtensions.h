#pragma once
// Reading scene nodes back: a node's position in scene coordinates, and the
// points and 16-bit triangle indices of a geometry built as the hull bridge
// builds it (packed float triples, one triangle-list element).

#include <cstdint>
#include <memory>
#include <vector>

#include "KestrovaViz/Export.h"
#include "KestrovaViz/Extensions/Vector3.h"
#include "Platform/Scene/Math.h"

namespace scene {
class Geometry;
class Node;
}  // namespace scene

namespace viz {

KESTROVA_VIZ_API Vector3 positionInWorld(const scene::Node& node);
// Empty without a geometry or a vertex source. The source's data is read as
// packed 12-byte points from its first byte, whatever it declares.
KESTROVA_VIZ_API std::vector<Vector3> vertices(const scene::Node& node);
// Empty without a geometry or an element. The first element's data is read as
// packed 16-bit indices, whatever it declares.
KESTROVA_VIZ_API std::vector<std::uint16_t> indices(const scene::Node& node);
// A two-point line from `vector` to `toVector`.
KESTROVA_VIZ_API std::shared_ptr<scene::Geometry> lineFrom(const Vector3& vector, const Vector3& toVector);
// The matrix's four rows on the console, one row per line.
KESTROVA_VIZ_API void prettyPrint(const scene::Matrix4& matrix);

}  // namespace viz
