#pragma once
// How a geometry's surface looks: diffuse contents (a colour or an image),
// transparency and how it blends, which faces are culled, and whether the
// surface takes part in depth testing. Shared by reference: changing a
// material changes every geometry that uses it. Not a lighting model: the
// renderer's only light is the scene view's default one.

#include <memory>
#include <variant>

#include "Platform/Core/Object.h"
#include "Platform/UI/Drawing/Color.h"
#include "Platform/UI/Drawing/Image.h"
#include "Platform/UI/App/Export.h"

namespace scene {

class PLATFORM_UI_API Material final : public platform::Object {
public:
    // Nothing, a colour, or an image.
    using Contents = std::variant<std::monostate, ui::Color, std::shared_ptr<ui::Image>>;
    enum class CullMode { back, front };
    enum class TransparencyMode { aOne, rgbZero, singleLayer, dualLayer, defaultMode };

    static std::shared_ptr<Material> create();

    // A new material starts white, as on the phone platform.
    const Contents& diffuseContents() const { return diffuse_; }
    void setDiffuseContents(Contents contents);

    // 1 is opaque, 0 invisible; multiplied with the node's opacity.
    double transparency() const { return transparency_; }
    void setTransparency(double transparency);
    TransparencyMode transparencyMode() const { return transparencyMode_; }
    void setTransparencyMode(TransparencyMode mode);

    // Which faces are not drawn; double-sided draws both.
    CullMode cullMode() const { return cullMode_; }
    void setCullMode(CullMode mode);
    bool isDoubleSided() const { return doubleSided_; }
    void setDoubleSided(bool doubleSided);

    // A surface that does not read depth draws over nearer geometry (labels).
    bool readsFromDepthBuffer() const { return readsDepth_; }
    void setReadsFromDepthBuffer(bool reads);
    // A surface that writes depth hides farther depth-reading surfaces, even
    // when it is itself transparent.
    bool writesToDepthBuffer() const { return writesDepth_; }
    void setWritesToDepthBuffer(bool writes);

    Material() = default;

private:
    Contents diffuse_ = ui::Color::rgba(1, 1, 1, 1);
    double transparency_ = 1.0;
    TransparencyMode transparencyMode_ = TransparencyMode::defaultMode;
    CullMode cullMode_ = CullMode::back;
    bool doubleSided_ = false;
    bool readsDepth_ = true;
    bool writesDepth_ = true;
};

}  // namespace scene
