/*
 * Copies vertex and index buffers out of a node's geometry as raw bytes, and also builds a
 * two-point line and prints a matrix. The readers trust a fixed layout, three floats per point and
 * two bytes per index, so a geometry built differently gives wrong values rather than an error.
 */
#include "KestrovaViz/Extensions/NodeExtensions.h"

#include <cstring>
#include <string>

#include "Platform/Core/Console.h"
#include "Platform/Scene/Geometry.h"
#include "Platform/Scene/Node.h"

namespace viz {

// Uses the world transform, so the transforms of parent nodes count too.
Vector3 positionInWorld(const scene::Node& node) { return node.worldTransform().translationPart(); }

std::vector<Vector3> vertices(const scene::Node& node) {
    std::vector<Vector3> points;
    const auto& geometry = node.geometry();
    if (!geometry) return points;
    const auto source = geometry->source(scene::GeometrySource::Semantic::vertex);
    if (!source) return points;
    const auto& data = source->data();
    // Integer division drops an incomplete point at the end: 30 bytes give 2 points.
    points.resize(data.size() / 12);
    for (std::size_t i = 0; i < points.size(); ++i) {
        float xyz[3];
        // Copying the bytes avoids reading floats through a pointer that may not be aligned for
        // them.
        std::memcpy(xyz, data.data() + 12 * i, sizeof xyz);
        points[i] = {xyz[0], xyz[1], xyz[2]};
    }
    return points;
}

std::vector<std::uint16_t> indices(const scene::Node& node) {
    std::vector<std::uint16_t> result;
    const auto& geometry = node.geometry();
    if (!geometry || geometry->elements().empty() || !geometry->elements()[0]) return result;
    const auto& data = geometry->elements()[0]->data();
    result.resize(data.size() / 2);
    // An empty vector may have a null data pointer, which memcpy must not be given even for zero
    // bytes.
    if (!result.empty()) std::memcpy(result.data(), data.data(), 2 * result.size());
    return result;
}

std::shared_ptr<scene::Geometry> lineFrom(const Vector3& vector, const Vector3& toVector) {
    auto source = scene::GeometrySource::createVertices({vector, toVector});
    auto element =
        scene::GeometryElement::create(std::vector<std::uint32_t>{0, 1}, scene::GeometryElement::PrimitiveType::line);
    return scene::Geometry::create({source}, {element});
}

void prettyPrint(const scene::Matrix4& matrix) {
    std::string text;
    for (int row = 0; row < 4; ++row) {
        if (row > 0) text += '\n';
        for (int column = 0; column < 4; ++column) {
            if (column > 0) text += ' ';
            char buffer[32];
            std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(matrix.at(row, column)));
            text += buffer;
        }
    }
    // Written in one call, so the rows stay together.
    platform::consoleLine(text);
}

}  // namespace viz
