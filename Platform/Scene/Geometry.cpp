#include "Platform/Scene/Geometry.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "Platform/Scene/Material.h"
#include "Platform/Scene/Private/SceneChanges.h"

namespace scene {

namespace {

std::vector<std::uint8_t> packVectors(const std::vector<Vector3>& vectors) {
    std::vector<std::uint8_t> bytes(vectors.size() * 12);
    for (std::size_t i = 0; i < vectors.size(); ++i) {
        float values[3] = {vectors[i].x, vectors[i].y, vectors[i].z};
        std::memcpy(bytes.data() + i * 12, values, 12);
    }
    return bytes;
}

template <typename Index>
std::vector<std::uint8_t> packIndices(const std::vector<Index>& indices) {
    std::vector<std::uint8_t> bytes(indices.size() * sizeof(Index));
    if (!indices.empty()) std::memcpy(bytes.data(), indices.data(), bytes.size());
    return bytes;
}

std::int64_t indicesPerPrimitive(GeometryElement::PrimitiveType type, std::int64_t count) {
    switch (type) {
    case GeometryElement::PrimitiveType::triangles: return count * 3;
    case GeometryElement::PrimitiveType::triangleStrip: return count > 0 ? count + 2 : 0;
    case GeometryElement::PrimitiveType::line: return count * 2;
    case GeometryElement::PrimitiveType::point: return count;
    }
    return 0;
}

std::int64_t primitivesFor(GeometryElement::PrimitiveType type, std::size_t indexCount) {
    auto n = static_cast<std::int64_t>(indexCount);
    switch (type) {
    case GeometryElement::PrimitiveType::triangles: return n / 3;
    case GeometryElement::PrimitiveType::triangleStrip: return n >= 3 ? n - 2 : 0;
    case GeometryElement::PrimitiveType::line: return n / 2;
    case GeometryElement::PrimitiveType::point: return n;
    }
    return 0;
}

}  // namespace

std::shared_ptr<GeometrySource> GeometrySource::createVertices(const std::vector<Vector3>& vertices) {
    return create(packVectors(vertices), Semantic::vertex, static_cast<std::int64_t>(vertices.size()), true, 3, 4, 0,
                  12);
}

std::shared_ptr<GeometrySource> GeometrySource::createNormals(const std::vector<Vector3>& normals) {
    return create(packVectors(normals), Semantic::normal, static_cast<std::int64_t>(normals.size()), true, 3, 4, 0, 12);
}

std::shared_ptr<GeometrySource> GeometrySource::create(std::vector<std::uint8_t> data, Semantic semantic,
                                                       std::int64_t vectorCount, bool floatComponents,
                                                       std::int64_t componentsPerVector, std::int64_t bytesPerComponent,
                                                       std::int64_t dataOffset, std::int64_t dataStride) {
    return std::make_shared<GeometrySource>(std::move(data), semantic, vectorCount, floatComponents,
                                            componentsPerVector, bytesPerComponent, dataOffset, dataStride);
}

GeometrySource::GeometrySource(std::vector<std::uint8_t> data, Semantic semantic, std::int64_t vectorCount,
                               bool floatComponents, std::int64_t componentsPerVector, std::int64_t bytesPerComponent,
                               std::int64_t dataOffset, std::int64_t dataStride)
    : data_(std::move(data)),
      semantic_(semantic),
      vectorCount_(vectorCount),
      floatComponents_(floatComponents),
      componentsPerVector_(componentsPerVector),
      bytesPerComponent_(bytesPerComponent),
      dataOffset_(dataOffset),
      dataStride_(dataStride) {
    // Outside descriptions are checked against the bytes, so a wrong count or
    // stride reads fewer points instead of reading past the buffer.
    if (!floatComponents_ || bytesPerComponent_ != 4 || componentsPerVector_ < 1 || vectorCount_ < 0 ||
        dataOffset_ < 0 || dataStride_ < 0) {
        return;
    }
    const std::int64_t size = static_cast<std::int64_t>(data_.size());
    const std::int64_t used = std::min<std::int64_t>(componentsPerVector_, 3) * 4;
    // A stride of 0 means tightly packed vectors.
    const std::int64_t stride = dataStride_ > 0 ? dataStride_ : componentsPerVector_ * 4;
    for (std::int64_t i = 0; i < vectorCount_; ++i) {
        std::int64_t at = dataOffset_ + i * stride;
        if (at + used > size) break;
        float values[3] = {0, 0, 0};
        std::memcpy(values, data_.data() + at, static_cast<std::size_t>(used));
        vectors_.push_back({values[0], values[1], values[2]});
    }
}

std::shared_ptr<GeometryElement> GeometryElement::create(const std::vector<std::uint16_t>& indices,
                                                         PrimitiveType type) {
    return create(packIndices(indices), type, primitivesFor(type, indices.size()), 2);
}

std::shared_ptr<GeometryElement> GeometryElement::create(const std::vector<std::uint32_t>& indices,
                                                         PrimitiveType type) {
    return create(packIndices(indices), type, primitivesFor(type, indices.size()), 4);
}

std::shared_ptr<GeometryElement> GeometryElement::create(std::vector<std::uint8_t> data, PrimitiveType type,
                                                         std::int64_t primitiveCount, std::int64_t bytesPerIndex) {
    return std::make_shared<GeometryElement>(std::move(data), type, primitiveCount, bytesPerIndex);
}

GeometryElement::GeometryElement(std::vector<std::uint8_t> data, PrimitiveType type, std::int64_t primitiveCount,
                                 std::int64_t bytesPerIndex)
    : data_(std::move(data)), type_(type), primitiveCount_(primitiveCount), bytesPerIndex_(bytesPerIndex) {
    if (bytesPerIndex_ != 1 && bytesPerIndex_ != 2 && bytesPerIndex_ != 4) return;
    const auto available = static_cast<std::int64_t>(data_.size()) / bytesPerIndex_;
    auto wanted = std::max<std::int64_t>(0, indicesPerPrimitive(type_, std::max<std::int64_t>(0, primitiveCount_)));
    // Whole primitives only: a short buffer drops the incomplete last one.
    std::int64_t count = std::min(wanted, available);
    count = indicesPerPrimitive(type_, primitivesFor(type_, static_cast<std::size_t>(count)));
    indices_.reserve(static_cast<std::size_t>(count));
    for (std::int64_t i = 0; i < count; ++i) {
        const std::uint8_t* at = data_.data() + i * bytesPerIndex_;
        std::uint32_t value = 0;
        if (bytesPerIndex_ == 1) {
            value = *at;
        } else if (bytesPerIndex_ == 2) {
            std::uint16_t v16;
            std::memcpy(&v16, at, 2);
            value = v16;
        } else {
            std::memcpy(&value, at, 4);
        }
        indices_.push_back(value);
    }
}

std::shared_ptr<Geometry> Geometry::create(std::vector<std::shared_ptr<GeometrySource>> sources,
                                           std::vector<std::shared_ptr<GeometryElement>> elements) {
    auto geometry = std::make_shared<Geometry>();
    if (!sources.empty() || !elements.empty())
        geometry->custom_ = std::make_unique<Custom>(Custom{std::move(sources), std::move(elements)});
    geometry->addDefaultMaterial();
    return geometry;
}

void Geometry::setMaterials(std::vector<std::shared_ptr<Material>> materials) {
    // Whether every material is tested against depth is all a frame's proof
    // that a subtree is hidden reads of them.
    const auto allReadDepth = [](const std::vector<std::shared_ptr<Material>>& list) {
        return std::all_of(list.begin(), list.end(), [](const auto& m) { return !m || m->readsFromDepthBuffer(); });
    };
    if (allReadDepth(materials_) != allReadDepth(materials)) detail::shapeChanged();
    materials_ = std::move(materials);
    detail::contentChanged();
}

Geometry::Geometry() = default;

Geometry::~Geometry() = default;

namespace {
const std::shared_ptr<Material> noMaterial;
const std::vector<std::shared_ptr<GeometrySource>> noSources;
const std::vector<std::shared_ptr<GeometryElement>> noElements;
}  // namespace

const std::vector<std::shared_ptr<GeometrySource>>& Geometry::sources() const {
    return custom_ ? custom_->sources : noSources;
}

const std::vector<std::shared_ptr<GeometryElement>>& Geometry::elements() const {
    return custom_ ? custom_->elements : noElements;
}

const std::shared_ptr<Material>& Geometry::firstMaterial() const {
    return materials_.empty() ? noMaterial : materials_.front();
}

const std::shared_ptr<Material>& Geometry::materialAt(std::size_t index) const {
    return materials_.empty() ? noMaterial : materials_[index % materials_.size()];
}

std::shared_ptr<GeometrySource> Geometry::source(GeometrySource::Semantic semantic) const {
    for (const auto& s : sources()) {
        if (s && s->semantic() == semantic) return s;
    }
    return nullptr;
}

BoundingBox Geometry::boundingBox() const {
    auto vertices = source(GeometrySource::Semantic::vertex);
    if (!vertices || vertices->vectors().empty()) return {};
    constexpr float inf = std::numeric_limits<float>::infinity();
    BoundingBox box{{inf, inf, inf}, {-inf, -inf, -inf}};
    for (const auto& v : vertices->vectors()) {
        box.min = {std::min(box.min.x, v.x), std::min(box.min.y, v.y), std::min(box.min.z, v.z)};
        box.max = {std::max(box.max.x, v.x), std::max(box.max.y, v.y), std::max(box.max.z, v.z)};
    }
    return box;
}

void Geometry::addDefaultMaterial() { materials_.push_back(Material::create()); }

}  // namespace scene
