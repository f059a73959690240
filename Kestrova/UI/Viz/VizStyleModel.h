#pragma once
// The app's look of the footprint sphere: marker size by the number of
// accounts, two content levels split at a zoom threshold, each marker face's
// image and transparency from the current selection state (found through the
// attached render-ready model), the shrink-and-regrow change of a marker's
// image, and on every frame each marker's place, scale and visible side and
// the selected account's label under its marker. Draws no images itself: its
// creator does. Not the selection logic: that is VizStateModel.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

#include "KestrovaViz/Models/RenderingStyleModel.h"
#include "Kestrova/UI/Viz/VizStateModel.h"
#include "Kestrova/UI/Viz/VizStyleImageCreator.h"

// The sphere radius of the app's style and layouts.
inline constexpr float beta5StyleRadius = 5.0f;

enum class ZoomLevel { far = 0, near = 1 };
std::optional<ZoomLevel> zoomLevelFromRawValue(std::int64_t rawValue);
viz::MarkerContentLevelRef makeMarkerContentLevel(ZoomLevel level);
// By value, whatever the concrete level type.
bool operator==(ZoomLevel lhs, const viz::MarkerContentLevel& rhs);
inline bool operator==(const viz::MarkerContentLevel& lhs, ZoomLevel rhs) { return rhs == lhs; }

class VizStyleModel;

// The footprint screen's style choices; there is one.
enum class VizStyleOptions { current };
std::string title(VizStyleOptions option);
std::shared_ptr<VizStyleModel> styleModel(VizStyleOptions option, float radius);

class VizStyleModel : public viz::DefaultSphereRenderingStyleModel {
public:
    static std::shared_ptr<VizStyleModel> create(float radius, std::shared_ptr<StyleImageCreator> imageCreator) {
        return AbstractSphereRenderingStyleModel::create<VizStyleModel>(radius, std::move(imageCreator));
    }
    // Made on first use with `beta5StyleRadius` and a new creator; replaceable.
    static std::shared_ptr<VizStyleModel> sharedInstance();
    static void setSharedInstance(std::shared_ptr<VizStyleModel> style);

    VizStyleModel(float radius, std::shared_ptr<StyleImageCreator> imageCreator);

    const std::shared_ptr<StyleImageCreator>& imageCreator() const { return imageCreator_; }

    // The layout queue writes these while the main thread and the per-frame
    // constraints read them, so each is published whole.
    virtual float lowZoom() const { return lowZoom_.load(); }
    virtual void setLowZoom(float zoom) { lowZoom_.store(zoom); }
    virtual float labelSpacingFactor() const { return labelSpacingFactor_.load(); }
    virtual void setLabelSpacingFactor(float factor) { labelSpacingFactor_.store(factor); }
    // Not owned: the footprint screen keeps the render-ready model.
    virtual std::shared_ptr<viz::RenderingDataModel> dataModel() const;
    virtual void setDataModel(const std::shared_ptr<viz::RenderingDataModel>& model);
    // The state object of the attached render-ready model; null without one or
    // when it is not a VizStateModel, and then the style reads the state as none.
    virtual std::shared_ptr<VizStateModel> stateModel() const;

    // Markers shrink as accounts grow, by bands whose upper bounds belong to them.
    void setMarkerRadius(std::int64_t numberOfAccounts) override;
    // The zoom above which markers show their near content: (max − min) / 3.5
    // above the minimum.
    virtual void setLowZoomMinZoomLevel(float minZoomLevel, float maxZoomLevel);
    // Whether the two zooms fall on different content levels.
    bool shouldReloadFor(float currentZoom, float newZoom) const;

    void renderNode(const viz::MarkerNodeRef& node, const viz::AccountModelRef& account, bool animate = false) override;
    bool rendersUnchanged(const viz::MarkerNodeRef& node, const viz::AccountModelRef& account) override;
    void renderNodeAtLevel(const viz::MarkerNodeRef& node, const viz::AccountModelRef& account,
                           const viz::MarkerContentLevelRef& level, bool animate = false) override;
    void renderNodeTransparency(const viz::MarkerNodeRef& node, const viz::AccountModelRef& account,
                                const viz::MarkerContentLevelRef& level) override;
    scene::Material::Contents image(const viz::MarkerNodeRef& node, const viz::AccountModelRef& account,
                                    viz::MarkerNodeSide side, const viz::MarkerContentLevelRef& level) override;
    float alpha(const viz::MarkerNodeRef& node, const viz::AccountModelRef& account, viz::MarkerNodeSide side,
                const viz::MarkerContentLevelRef& level, const viz::MarkerContentLevelRef& currentLevel) override;
    viz::MarkerContentLevelRef level(float zoom) override;
    std::vector<viz::MarkerContentLevelRef> contentLevels() override;
    std::shared_ptr<scene::TransformConstraint> transformConstraintNode(const viz::MarkerNodeRef& node,
                                                                        const viz::AccountModelRef& account) override;
    bool shouldDisplayLabel(const viz::AccountModelRef& account) override;
    std::optional<std::vector<std::shared_ptr<viz::SceneLabel>>> sceneLabels(
        const viz::AccountModelRef& account) override;
    void renderLabel(const std::shared_ptr<viz::TouchableSceneLabelNode>& node,
                     const viz::AccountModelRef& account) override;
    std::shared_ptr<scene::TransformConstraint> transformConstraintLabelNode(
        const std::shared_ptr<viz::TouchableSceneLabelNode>& labelNode,
        const std::shared_ptr<viz::SceneLabel>& sceneLabel, const viz::AccountModelRef& account,
        const scene::Vector3& flatOffset) override;

    // The per-frame blocks. They hold the style, the nodes and the scene label
    // weakly (a node owns its constraint) and leave the proposed transform as it
    // is once one of them is gone.
    virtual scene::TransformConstraint::Block transformConstrainBlock(const viz::MarkerNodeRef& node,
                                                                      const viz::AccountModelRef& account);
    virtual scene::TransformConstraint::Block transformConstraintBlock(
        const std::shared_ptr<viz::TouchableSceneLabelNode>& labelNode,
        const std::shared_ptr<viz::SceneLabel>& sceneLabel, const viz::AccountModelRef& account,
        const scene::Vector3& flatOffset);

protected:
    void setup() override;

private:
    // The current state, read in place: every marker asks for it several times a frame, and a group's state
    // lists thousands of paths. The model is held for as long as the state is read.
    struct StateRead {
        std::shared_ptr<VizStateModel> model;
        const VizState* state = nullptr;
    };
    StateRead currentState() const;
    scene::Material::Contents creatorImage(const VizImageStyle& style) const;

    // The constraint this style last gave each marker, with the account it was made for: a marker that still holds
    // it alone would get one that does the same from a new rendering. Main thread only, as rendering is.
    struct MadeConstraint {
        std::weak_ptr<viz::MarkerNode> marker;
        std::weak_ptr<viz::VizUserAccountViewModel> account;
        std::weak_ptr<scene::Constraint> constraint;
    };
    std::unordered_map<const viz::MarkerNode*, MadeConstraint> madeConstraints_;
    // Entries of markers gone are let go of once the table holds twice what it held after the last sweep.
    std::size_t sweepAt_ = 64;

    std::atomic<float> lowZoom_{0.5f};
    std::atomic<float> labelSpacingFactor_{1.0f};
    mutable std::mutex dataModelMutex_;
    std::weak_ptr<viz::RenderingDataModel> dataModel_;
    std::shared_ptr<StyleImageCreator> imageCreator_;
};
