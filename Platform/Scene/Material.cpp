#include "Platform/Scene/Material.h"

#include "Platform/Scene/Private/SceneChanges.h"

namespace scene {

std::shared_ptr<Material> Material::create() { return std::make_shared<Material>(); }

void Material::setDiffuseContents(Contents contents) {
    diffuse_ = std::move(contents);
    detail::contentChanged();
}

void Material::setTransparency(double transparency) {
    if (transparency_ == transparency) return;
    transparency_ = transparency;
    detail::contentChanged();
}

void Material::setTransparencyMode(TransparencyMode mode) {
    transparencyMode_ = mode;
    detail::contentChanged();
}

void Material::setCullMode(CullMode mode) {
    cullMode_ = mode;
    detail::contentChanged();
}

void Material::setDoubleSided(bool doubleSided) {
    doubleSided_ = doubleSided;
    detail::contentChanged();
}

void Material::setReadsFromDepthBuffer(bool reads) {
    if (readsDepth_ != reads) detail::shapeChanged();
    readsDepth_ = reads;
    detail::contentChanged();
}

void Material::setWritesToDepthBuffer(bool writes) {
    // Spheres that write depth hide what the walk passes over.
    if (writesDepth_ != writes) detail::shapeChanged();
    writesDepth_ = writes;
    detail::contentChanged();
}

}  // namespace scene
