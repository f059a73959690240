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
    const Contents& diffuseContents() const { return look_->diffuse; }
    void setDiffuseContents(Contents contents);

    // 1 is opaque, 0 invisible; multiplied with the node's opacity.
    double transparency() const { return look_->transparency; }
    void setTransparency(double transparency);
    TransparencyMode transparencyMode() const { return look_->transparencyMode; }
    void setTransparencyMode(TransparencyMode mode);

    // Which faces are not drawn; double-sided draws both.
    CullMode cullMode() const { return look_->cullMode; }
    void setCullMode(CullMode mode);
    bool isDoubleSided() const { return look_->doubleSided; }
    void setDoubleSided(bool doubleSided);

    // A surface that does not read depth draws over nearer geometry (labels).
    bool readsFromDepthBuffer() const { return look_->readsDepth; }
    void setReadsFromDepthBuffer(bool reads);
    // A surface that writes depth hides farther depth-reading surfaces, even
    // when it is itself transparent.
    bool writesToDepthBuffer() const { return look_->writesDepth; }
    void setWritesToDepthBuffer(bool writes);

    Material();
    ~Material() override;

private:
    // What the material looks like. Materials that look the same hold one
    // look between them, as a globe's thousands of markers come in a handful
    // of looks; a look never changes, and each setter moves its material to
    // the look with the change.
    struct Look {
        Contents diffuse = ui::Color::rgba(1, 1, 1, 1);
        double transparency = 1.0;
        TransparencyMode transparencyMode = TransparencyMode::defaultMode;
        CullMode cullMode = CullMode::back;
        bool doubleSided = false;
        bool readsDepth = true;
        bool writesDepth = true;
        bool operator==(const Look&) const = default;
    };
    struct LookTable;
    static std::shared_ptr<const Look> shared(Look look);
    template <typename Change>
    void change(Change&& change);

    std::shared_ptr<const Look> look_;
};

}  // namespace scene
