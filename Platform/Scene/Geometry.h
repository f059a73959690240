#pragma once
// Geometry of the scene graph: what a node draws and what hit tests meet. The
// base class is also the custom geometry, made of vertex and normal sources and
// index elements; Sphere, Cylinder and Text are the built-in shapes. Materials
// are shared objects: one material may serve several geometries. Not for
// layout: positions and sizes are in the node's own units.

#include <cstdint>
#include <memory>
#include <vector>

#include "Platform/Core/Object.h"
#include "Platform/Scene/Math.h"
#include "Platform/UI/App/Export.h"

namespace scene {

class Material;

namespace detail {
struct GeometryShape;
}  // namespace detail

struct PLATFORM_UI_API BoundingBox {
    Vector3 min;
    Vector3 max;
    bool operator==(const BoundingBox&) const = default;
};

// One stream of per-vertex values: positions or normals, three floats each.
class PLATFORM_UI_API GeometrySource final : public platform::Object {
public:
    enum class Semantic { vertex, normal, texcoord, color };

    static std::shared_ptr<GeometrySource> createVertices(const std::vector<Vector3>& vertices);
    static std::shared_ptr<GeometrySource> createNormals(const std::vector<Vector3>& normals);
    // Raw form: `vectorCount` vectors of `componentsPerVector` components of
    // `bytesPerComponent` bytes, the first at `dataOffset`, `dataStride` bytes
    // apart (0: packed). Only 4-byte float components are read back as points.
    static std::shared_ptr<GeometrySource> create(std::vector<std::uint8_t> data, Semantic semantic,
                                                  std::int64_t vectorCount, bool floatComponents,
                                                  std::int64_t componentsPerVector, std::int64_t bytesPerComponent,
                                                  std::int64_t dataOffset, std::int64_t dataStride);

    Semantic semantic() const { return semantic_; }
    const std::vector<std::uint8_t>& data() const { return data_; }
    std::int64_t vectorCount() const { return vectorCount_; }
    bool usesFloatComponents() const { return floatComponents_; }
    std::int64_t componentsPerVector() const { return componentsPerVector_; }
    std::int64_t bytesPerComponent() const { return bytesPerComponent_; }
    std::int64_t dataOffset() const { return dataOffset_; }
    std::int64_t dataStride() const { return dataStride_; }
    // The vectors as points; vectors that lie outside the data, or sources
    // without float components, give none.
    const std::vector<Vector3>& vectors() const { return vectors_; }

    GeometrySource(std::vector<std::uint8_t> data, Semantic semantic, std::int64_t vectorCount, bool floatComponents,
                   std::int64_t componentsPerVector, std::int64_t bytesPerComponent, std::int64_t dataOffset,
                   std::int64_t dataStride);

private:
    std::vector<std::uint8_t> data_;
    Semantic semantic_;
    std::int64_t vectorCount_;
    bool floatComponents_;
    std::int64_t componentsPerVector_;
    std::int64_t bytesPerComponent_;
    std::int64_t dataOffset_;
    std::int64_t dataStride_;
    std::vector<Vector3> vectors_;
};

// One primitive list: indices into the sources, 16 or 32 bits each.
class PLATFORM_UI_API GeometryElement final : public platform::Object {
public:
    enum class PrimitiveType { triangles, triangleStrip, line, point };

    static std::shared_ptr<GeometryElement> create(const std::vector<std::uint16_t>& indices, PrimitiveType type);
    static std::shared_ptr<GeometryElement> create(const std::vector<std::uint32_t>& indices, PrimitiveType type);
    // Raw form; `bytesPerIndex` is 1, 2 or 4 (anything else reads no indices).
    static std::shared_ptr<GeometryElement> create(std::vector<std::uint8_t> data, PrimitiveType type,
                                                   std::int64_t primitiveCount, std::int64_t bytesPerIndex);

    PrimitiveType primitiveType() const { return type_; }
    std::int64_t primitiveCount() const { return primitiveCount_; }
    std::int64_t bytesPerIndex() const { return bytesPerIndex_; }
    const std::vector<std::uint8_t>& data() const { return data_; }
    // The indices the primitives use (whole primitives only, at most what the data holds).
    const std::vector<std::uint32_t>& indices() const { return indices_; }

    GeometryElement(std::vector<std::uint8_t> data, PrimitiveType type, std::int64_t primitiveCount,
                    std::int64_t bytesPerIndex);

private:
    std::vector<std::uint8_t> data_;
    PrimitiveType type_;
    std::int64_t primitiveCount_;
    std::int64_t bytesPerIndex_;
    std::vector<std::uint32_t> indices_;
};

class PLATFORM_UI_API Geometry : public platform::Object {
public:
    // Custom geometry. Element i draws with material i (materials repeat when
    // there are fewer than elements).
    static std::shared_ptr<Geometry> create(std::vector<std::shared_ptr<GeometrySource>> sources,
                                            std::vector<std::shared_ptr<GeometryElement>> elements);

    const std::vector<std::shared_ptr<Material>>& materials() const { return materials_; }
    void setMaterials(std::vector<std::shared_ptr<Material>> materials);
    // The first material, or null when there is none.
    const std::shared_ptr<Material>& firstMaterial() const;
    // The material that draws element or face `index`, cycling through the list.
    const std::shared_ptr<Material>& materialAt(std::size_t index) const;

    const std::vector<std::shared_ptr<GeometrySource>>& sources() const;
    const std::vector<std::shared_ptr<GeometryElement>>& elements() const;
    // The first source with the semantic, or null.
    std::shared_ptr<GeometrySource> source(GeometrySource::Semantic semantic) const;

    virtual BoundingBox boundingBox() const;

    Geometry();
    ~Geometry() override;

protected:
    // Built-in shapes start with one fresh material, as on the phone platform.
    void addDefaultMaterial();

    // Lets the renderer tell shapes apart without a cast per node.
    enum class Shape { custom, sphere, cylinder, text };
    Shape shape_ = Shape::custom;
    friend struct detail::GeometryShape;

private:
    std::vector<std::shared_ptr<Material>> materials_;
    // Only custom geometry has sources and elements: the built-in shapes,
    // thousands of them on a globe, carry a pointer instead of two lists.
    struct Custom {
        std::vector<std::shared_ptr<GeometrySource>> sources;
        std::vector<std::shared_ptr<GeometryElement>> elements;
    };
    std::unique_ptr<Custom> custom_;
};

}  // namespace scene
