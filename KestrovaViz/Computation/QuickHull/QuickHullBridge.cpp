#include "KestrovaViz/Computation/QuickHull/QuickHullBridge.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "Platform/Scene/Geometry.h"

extern "C" {
#include <libqhull_r/qhull_ra.h>
}

namespace viz {

namespace {

constexpr float kTolerance = 0.0001f;

// The library reports its errors by longjmp out of qh_new_qhull, past every
// frame in between; this function therefore holds nothing with a destructor.
// It writes up to `capacity` indices and returns how many it wrote, or -1 when
// the hull failed or did not fit.
long runQhull(double* coordinates, int pointCount, std::uint16_t* indices, long capacity) {
    qhT qhData;
    qhT* qh = &qhData;
    FILE* quiet = std::fopen("/dev/null", "w");
    if (!quiet) return -1;
    qh_zero(qh, quiet);
    // Qt: triangulated facets. W: a point must lie further than the tolerance
    // above a facet to count as outside it.
    char options[] = "qhull Qt W1e-4";
    long written = -1;
    const int exitCode = qh_new_qhull(qh, 3, pointCount, coordinates, False, options, nullptr, quiet);
    if (exitCode == 0) {
        written = 0;
        facetT* facet;
        FORALLfacets {
            if (written < 0) break;
            if (!facet->simplicial || qh_setsize(qh, facet->vertices) != 3) {
                written = -1;
                break;
            }
            if (written + 3 > capacity) {
                written = -1;
                break;
            }
            vertexT* corners[3];
            int corner = 0;
            vertexT *vertex, **vertexp;
            FOREACHvertex_(facet->vertices) corners[corner++] = vertex;
            // Qhull keeps a facet's vertices in a fixed order and records the
            // orientation separately; swapping two corners of the flipped ones
            // gives every triangle the same winding seen from outside.
            if (facet->toporient ^ qh_ORIENTclock) {
                vertexT* swap = corners[1];
                corners[1] = corners[2];
                corners[2] = swap;
            }
            for (int k = 0; k < 3; ++k)
                indices[written + k] = static_cast<std::uint16_t>(qh_pointid(qh, corners[k]->point));
            written += 3;
        }
    }
    qh_freeqhull(qh, !qh_ALL);
    int currentLong, totalLong;
    qh_memfreeshort(qh, &currentLong, &totalLong);
    std::fclose(quiet);
    return written;
}

double squaredDistance(const double* a, const double* b) {
    double sum = 0;
    for (int k = 0; k < 3; ++k) sum += (a[k] - b[k]) * (a[k] - b[k]);
    return sum;
}

// True when the cloud spans a volume: four points of it are further than the
// tolerance from every lower-dimensional shape through the earlier ones. Qhull
// would report a flat or collinear cloud as an error.
bool spansVolume(const std::vector<double>& xyz, std::size_t count) {
    const double* p = xyz.data();
    auto point = [&](std::size_t i) { return p + 3 * i; };
    // The point furthest from the first, then the one furthest from that line,
    // then the one furthest from that plane.
    const std::size_t a = 0;
    std::size_t b = 0;
    double best = 0;
    for (std::size_t i = 1; i < count; ++i)
        if (double d = squaredDistance(point(0), point(i)); d > best) best = d, b = i;
    if (std::sqrt(best) <= kTolerance) return false;
    const double* pa = point(a);
    const double* pb = point(b);
    const double ab[3] = {pb[0] - pa[0], pb[1] - pa[1], pb[2] - pa[2]};
    double bestArea = 0;
    double normal[3] = {0, 0, 0};
    for (std::size_t i = 0; i < count; ++i) {
        const double* pi = point(i);
        const double ai[3] = {pi[0] - pa[0], pi[1] - pa[1], pi[2] - pa[2]};
        const double n[3] = {ab[1] * ai[2] - ab[2] * ai[1], ab[2] * ai[0] - ab[0] * ai[2],
                             ab[0] * ai[1] - ab[1] * ai[0]};
        const double area = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        if (area > bestArea) bestArea = area, normal[0] = n[0], normal[1] = n[1], normal[2] = n[2];
    }
    // Distance of the furthest point from the line a-b.
    if (bestArea / std::sqrt(best) <= kTolerance) return false;
    double bestHeight = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const double* pi = point(i);
        const double height =
            std::fabs(normal[0] * (pi[0] - pa[0]) + normal[1] * (pi[1] - pa[1]) + normal[2] * (pi[2] - pa[2])) /
            bestArea;
        bestHeight = std::max(bestHeight, height);
    }
    return bestHeight > kTolerance;
}

}  // namespace

HullGeometry QuickHullBridge::quickHullOfPointList(const std::vector<Vector3>& points) {
    HullGeometry geometry;
    geometry.vertices = points;
    const std::size_t count = points.size();
    if (count < 4 || count > std::numeric_limits<std::uint16_t>::max() + std::size_t{1}) return geometry;
    std::vector<double> coordinates;
    coordinates.reserve(3 * count);
    for (const auto& point : points) {
        if (!std::isfinite(point.x) || !std::isfinite(point.y) || !std::isfinite(point.z)) return geometry;
        coordinates.insert(coordinates.end(), {point.x, point.y, point.z});
    }
    if (!spansVolume(coordinates, count)) return geometry;
    // A closed triangulated hull of v vertices has 2v - 4 triangles.
    std::vector<std::uint16_t> indices(3 * (2 * count));
    const long written =
        runQhull(coordinates.data(), static_cast<int>(count), indices.data(), static_cast<long>(indices.size()));
    if (written <= 0) return geometry;
    indices.resize(static_cast<std::size_t>(written));
    geometry.indices = std::move(indices);
    return geometry;
}

std::shared_ptr<scene::Geometry> QuickHullBridge::sceneGeometry(const HullGeometry& hull) {
    std::vector<std::uint8_t> bytes(12 * hull.vertices.size());
    for (std::size_t i = 0; i < hull.vertices.size(); ++i) {
        const float xyz[3] = {hull.vertices[i].x, hull.vertices[i].y, hull.vertices[i].z};
        std::memcpy(bytes.data() + 12 * i, xyz, sizeof xyz);
    }
    auto source = scene::GeometrySource::create(std::move(bytes), scene::GeometrySource::Semantic::vertex,
                                                static_cast<std::int64_t>(hull.vertices.size()), true, 3, 4, 0, 12);
    auto element = scene::GeometryElement::create(hull.indices, scene::GeometryElement::PrimitiveType::triangles);
    return scene::Geometry::create({source}, {element});
}

}  // namespace viz
