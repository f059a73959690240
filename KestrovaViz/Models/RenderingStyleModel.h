#pragma once
// How markers and labels look and behave: the decisions the renderer asks of a
// style for every marker and label it makes or refreshes (radii, touch radii,
// face images and transparency per content level, selectability, the level for
// a zoom, labels, and the constraints that orient markers and place labels).
// `AbstractSphereRenderingStyleModel` holds the adjustable values and leaves
// every decision to subclasses; `DefaultSphereRenderingStyleModel` is the
// ready-made style the app's own style derives from. Called on the main thread.

#include <any>
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "KestrovaViz/Export.h"
#include "KestrovaViz/Models/SceneLabel.h"
#include "KestrovaViz/Nodes/MarkerNode.h"
#include "KestrovaViz/Nodes/TouchableSceneLabelNode.h"
#include "KestrovaViz/ViewModels/VizUserAccountViewModel.h"
#include "Platform/Core/Object.h"
#include "Platform/Scene/Constraint.h"
#include "Platform/Scene/Material.h"

namespace viz {

using AccountModelRef = std::shared_ptr<VizUserAccountViewModel>;
using MarkerNodeRef = std::shared_ptr<MarkerNode>;

class KESTROVA_VIZ_API RenderingStyleModel {
public:
    virtual ~RenderingStyleModel() = default;

    virtual void renderNode(const MarkerNodeRef& node, const AccountModelRef& account, bool animate = false) = 0;
    // True when rendering `node` for `account` now, without animation, would leave it showing just what it shows:
    // a reload then passes it over. A style that cannot tell answers false, and its markers are always rendered.
    virtual bool rendersUnchanged(const MarkerNodeRef&, const AccountModelRef&) { return false; }
    virtual void renderNodeAtLevel(const MarkerNodeRef& node, const AccountModelRef& account,
                                   const MarkerContentLevelRef& level, bool animate = false) = 0;
    virtual void renderNodeImages(const MarkerNodeRef& node, const AccountModelRef& account,
                                  const MarkerContentLevelRef& level) = 0;
    virtual void renderNodeTransparency(const MarkerNodeRef& node, const AccountModelRef& account,
                                        const MarkerContentLevelRef& level) = 0;
    virtual void renderNodeRadius(const MarkerNodeRef& node, const AccountModelRef& account,
                                  const MarkerContentLevelRef& level) = 0;
    virtual bool canSelectNode(const MarkerNodeRef& node, const AccountModelRef& account,
                               const MarkerContentLevelRef& level) = 0;
    virtual bool canSelectForAccount(const AccountModelRef& account) = 0;
    virtual float radiusForAccountModel(const AccountModelRef& account, const MarkerContentLevelRef& level) = 0;
    virtual float touchableRadiusAtLevel(const AccountModelRef& account, const MarkerContentLevelRef& level) = 0;
    virtual float touchableRadius(const AccountModelRef& account) = 0;
    // What a face shows: nothing, a colour or an image.
    virtual scene::Material::Contents image(const MarkerNodeRef& node, const AccountModelRef& account,
                                            MarkerNodeSide side, const MarkerContentLevelRef& level) = 0;
    virtual float alpha(const MarkerNodeRef& node, const AccountModelRef& account, MarkerNodeSide side,
                        const MarkerContentLevelRef& level, const MarkerContentLevelRef& currentLevel) = 0;
    virtual MarkerContentLevelRef level(float zoom) = 0;
    virtual std::int64_t countOfContentLevels() = 0;
    virtual std::vector<MarkerContentLevelRef> contentLevels() = 0;
    virtual std::shared_ptr<scene::TransformConstraint> transformConstraintNode(const MarkerNodeRef& node,
                                                                                const AccountModelRef& account) = 0;
    virtual bool shouldDisplayLabel(const AccountModelRef& account) = 0;
    virtual std::optional<std::vector<std::shared_ptr<SceneLabel>>> sceneLabels(const AccountModelRef& account) = 0;
    virtual void renderLabel(const std::shared_ptr<TouchableSceneLabelNode>& node, const AccountModelRef& account) = 0;
    virtual std::shared_ptr<scene::TransformConstraint> transformConstraintLabelNode(
        const std::shared_ptr<TouchableSceneLabelNode>& labelNode, const std::shared_ptr<SceneLabel>& sceneLabel,
        const AccountModelRef& account, const scene::Vector3& flatOffset) = 0;
};

// The style's adjustable values. Every decision here stops the program: a
// usable style overrides them all, or derives from the default style.
class KESTROVA_VIZ_API AbstractSphereRenderingStyleModel : public platform::Object, public RenderingStyleModel {
public:
    // Made through `create`, so that a style's set-up runs once it is whole and
    // reaches the subclass's overrides.
    template <typename Style, typename... Arguments>
    static std::shared_ptr<Style> create(Arguments&&... arguments) {
        auto style = std::make_shared<Style>(std::forward<Arguments>(arguments)...);
        static_cast<AbstractSphereRenderingStyleModel&>(*style).setup();
        return style;
    }

    explicit AbstractSphereRenderingStyleModel(float radius) : radius(radius) {}

    // Markers face the viewer through the style's constraint alone, which then
    // also tells each marker which side faces the viewer.
    bool alwaysLookAtCamera = false;
    float radius;
    // Set on the layout queue by a style that sizes markers by the number of accounts, read on the main
    // thread while markers are drawn.
    std::atomic<float> markerRadius{1.0f};
    // For subclasses; neither library style reads them.
    float markerBreachRadius = 1.0f;
    float markerBgRadius = 1.0f;
    bool markerSelectable = true;
    bool markerBackSelectable = false;
    std::map<std::string, std::any> customParams;

    void renderNode(const MarkerNodeRef& node, const AccountModelRef& account, bool animate = false) override;
    void renderNodeAtLevel(const MarkerNodeRef& node, const AccountModelRef& account,
                           const MarkerContentLevelRef& level, bool animate = false) override;
    void renderNodeImages(const MarkerNodeRef& node, const AccountModelRef& account,
                          const MarkerContentLevelRef& level) override;
    void renderNodeTransparency(const MarkerNodeRef& node, const AccountModelRef& account,
                                const MarkerContentLevelRef& level) override;
    void renderNodeRadius(const MarkerNodeRef& node, const AccountModelRef& account,
                          const MarkerContentLevelRef& level) override;
    bool canSelectForAccount(const AccountModelRef& account) override;
    bool canSelectNode(const MarkerNodeRef& node, const AccountModelRef& account,
                       const MarkerContentLevelRef& level) override;
    float radiusForAccountModel(const AccountModelRef& account, const MarkerContentLevelRef& level) override;
    float touchableRadiusAtLevel(const AccountModelRef& account, const MarkerContentLevelRef& level) override;
    float touchableRadius(const AccountModelRef& account) override;
    scene::Material::Contents image(const MarkerNodeRef& node, const AccountModelRef& account, MarkerNodeSide side,
                                    const MarkerContentLevelRef& level) override;
    float alpha(const MarkerNodeRef& node, const AccountModelRef& account, MarkerNodeSide side,
                const MarkerContentLevelRef& level, const MarkerContentLevelRef& currentLevel) override;
    MarkerContentLevelRef level(float zoom) override;
    std::int64_t countOfContentLevels() override;
    std::vector<MarkerContentLevelRef> contentLevels() override;
    std::shared_ptr<scene::TransformConstraint> transformConstraintNode(const MarkerNodeRef& node,
                                                                        const AccountModelRef& account) override;
    bool shouldDisplayLabel(const AccountModelRef& account) override;
    std::optional<std::vector<std::shared_ptr<SceneLabel>>> sceneLabels(const AccountModelRef& account) override;
    void renderLabel(const std::shared_ptr<TouchableSceneLabelNode>& node, const AccountModelRef& account) override;
    std::shared_ptr<scene::TransformConstraint> transformConstraintLabelNode(
        const std::shared_ptr<TouchableSceneLabelNode>& labelNode, const std::shared_ptr<SceneLabel>& sceneLabel,
        const AccountModelRef& account, const scene::Vector3& flatOffset) override;

protected:
    virtual void setup() {}
};

// Markers a tenth of the sphere radius with touch targets half as large again,
// one content level, no face images, fully opaque, always selectable, no
// labels; markers keep their place without turning, and labels stand beside
// their marker facing the viewer.
class KESTROVA_VIZ_API DefaultSphereRenderingStyleModel : public AbstractSphereRenderingStyleModel {
public:
    using AbstractSphereRenderingStyleModel::AbstractSphereRenderingStyleModel;
    static std::shared_ptr<DefaultSphereRenderingStyleModel> create(float radius) {
        return AbstractSphereRenderingStyleModel::create<DefaultSphereRenderingStyleModel>(radius);
    }

    // Sets `markerRadius` to a tenth of `radius`; the count is for subclasses
    // that size markers by the number of accounts.
    virtual void setMarkerRadius(std::int64_t numberOfAccounts);

    void renderNode(const MarkerNodeRef& node, const AccountModelRef& account, bool animate = false) override;
    void renderNodeAtLevel(const MarkerNodeRef& node, const AccountModelRef& account,
                           const MarkerContentLevelRef& level, bool animate = false) override;
    void renderNodeImages(const MarkerNodeRef& node, const AccountModelRef& account,
                          const MarkerContentLevelRef& level) override;
    void renderNodeTransparency(const MarkerNodeRef& node, const AccountModelRef& account,
                                const MarkerContentLevelRef& level) override;
    void renderNodeRadius(const MarkerNodeRef& node, const AccountModelRef& account,
                          const MarkerContentLevelRef& level) override;
    bool canSelectForAccount(const AccountModelRef& account) override;
    bool canSelectNode(const MarkerNodeRef& node, const AccountModelRef& account,
                       const MarkerContentLevelRef& level) override;
    float radiusForAccountModel(const AccountModelRef& account, const MarkerContentLevelRef& level) override;
    float touchableRadiusAtLevel(const AccountModelRef& account, const MarkerContentLevelRef& level) override;
    float touchableRadius(const AccountModelRef& account) override;
    scene::Material::Contents image(const MarkerNodeRef& node, const AccountModelRef& account, MarkerNodeSide side,
                                    const MarkerContentLevelRef& level) override;
    float alpha(const MarkerNodeRef& node, const AccountModelRef& account, MarkerNodeSide side,
                const MarkerContentLevelRef& level, const MarkerContentLevelRef& currentLevel) override;
    MarkerContentLevelRef level(float zoom) override;
    std::int64_t countOfContentLevels() override;
    std::vector<MarkerContentLevelRef> contentLevels() override;
    std::shared_ptr<scene::TransformConstraint> transformConstraintNode(const MarkerNodeRef& node,
                                                                        const AccountModelRef& account) override;
    bool shouldDisplayLabel(const AccountModelRef& account) override;
    std::shared_ptr<scene::TransformConstraint> transformConstraintLabelNode(
        const std::shared_ptr<TouchableSceneLabelNode>& labelNode, const std::shared_ptr<SceneLabel>& sceneLabel,
        const AccountModelRef& account, const scene::Vector3& flatOffset) override;

protected:
    void setup() override;
};

}  // namespace viz
