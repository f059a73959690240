#pragma once
// The convex hull of a point cloud, as the library's geometry code needs it:
// the input points unchanged (single precision) and three 16-bit input indices
// per hull triangle, with a tolerance of 0.0001.

#include <cstdint>
#include <memory>
#include <vector>

#include "KestrovaViz/Export.h"
#include "KestrovaViz/Extensions/Vector3.h"

namespace scene {
class Geometry;
}

namespace viz {

struct KESTROVA_VIZ_API HullGeometry {
    // The input points, in input order: a point inside the hull keeps its place.
    std::vector<Vector3> vertices;
    // Three indices into `vertices` per triangle.
    std::vector<std::uint16_t> indices;
};

class KESTROVA_VIZ_API QuickHullBridge final {
public:
    // No triangles for a cloud without volume: fewer than four points, all on
    // one plane or line within the tolerance, or any coordinate that is not a
    // finite number. Indices past 65,535 cannot be expressed, so a larger
    // cloud gives no triangles either.
    static HullGeometry quickHullOfPointList(const std::vector<Vector3>& points);
    // The hull as scene geometry: one vertex source of packed float triples in
    // input order and one triangle element of 16-bit indices.
    static std::shared_ptr<scene::Geometry> sceneGeometry(const HullGeometry& hull);
};

}  // namespace viz
