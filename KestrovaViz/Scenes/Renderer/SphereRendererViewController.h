#pragma once
// The renderer the app embeds to show the sphere: it shows whole models with
// their labels, re-renders chosen markers, moves the globe to accounts and
// groups, turns one model into another, and passes the globe's touch, zoom
// and drag reports on to the app's delegate with the account concerned. Main
// thread only. Not a layout step: models come ready from the data processor.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "KestrovaViz/Export.h"
#include "KestrovaViz/Scenes/Renderer/RendererViewController.h"
#include "KestrovaViz/Scenes/Renderer/VizDataRenderer.h"

namespace viz {

enum class SphereRenderingMode { normal };

class KESTROVA_VIZ_API SphereRendererViewController final : public RendererViewController,
                                                            public VizDataRenderer,
                                                            public GlobeViewDelegate {
public:
    // Registers the new controller as its globe's delegate.
    static std::shared_ptr<SphereRendererViewController> create(float radius = 1.0f, ui::Point centerOffset = {0, 0},
                                                                float cameraDistance = 20.0f);
    using RendererViewController::RendererViewController;

    SphereRenderingMode sphereRenderingMode = SphereRenderingMode::normal;

    void viewDidLoad() override;
    std::string className() const override { return "SphereRendererViewController"; }

    // How a model's markers are spread over the main thread's turns: each
    // turn builds at least `markersAtLeastPerTurn` of them and goes on up to
    // `markersPerFrame` while it has used less than `sliceBudget` seconds, so
    // that a model of thousands of accounts never holds the main thread for
    // a frame; the next turn follows a frame later.
    static constexpr std::size_t markersAtLeastPerTurn = 100;
    static constexpr std::size_t markersPerFrame = 300;
    static constexpr double sliceBudget = 0.006;
    static constexpr double frameInterval = 1.0 / 60.0;

    // The delegate hears dataWillLoad, dataDidLoad and dataWillAppear during
    // the call, and dataDidAppear once every marker is built and the scene has
    // been prepared. What the call's turn cannot build comes a slice a frame,
    // and the scene is then prepared a frame after the last slice; the
    // operations that need every marker (`transform` and the rotations) build
    // the rest at once first.
    void displayData(const std::shared_ptr<RenderingDataModel>& data,
                     const std::shared_ptr<RenderingStyleModel>& style) override;
    // Fades out what the new model lacks and every connection and facet, then
    // moves the markers both models hold to their new places. The shown model
    // stays `dataModel`.
    void transform(const std::shared_ptr<RenderingDataModel>& data, const std::shared_ptr<RenderingStyleModel>& style,
                   std::function<void()> completionBlock = {}) override;
    // Paths without a view model or marker are skipped.
    void reloadNodes(const std::vector<IndexPath>& paths, bool animate = false) override;
    void reloadImages(const IndexPath& item) override;
    // To the current level: the completion runs at once and nothing is reported.
    void zoom(float level, double duration, std::function<void()> completion = {}) override;
    void centerVertically(ui::Point position, double duration = 0.1) override;
    void rotateTo(const std::vector<VizUserAccount>& accounts, std::optional<ui::Point> position,
                  bool rotateToClusterCenter = true, double duration = 0.1) override;
    // The position takes no part in the motion.
    void rotate(const VizUserAccount& account, std::optional<ui::Point> position = ui::Point{0.5, 0.5},
                double duration = 0.1) override;
    void rotateToClosestAccount(const std::vector<VizUserAccount>& accounts, ui::Point position) override;

    void touchableNodeSelected(const std::shared_ptr<TouchableNode>& node) override;
    void touchableNodeDidDoubleFingerDoubleTapped(const std::shared_ptr<TouchableNode>& node) override;
    void touchableNodeDidDoubleTapped(const std::shared_ptr<TouchableNode>& node) override;
    void doubleTappedOnGlobeVC() override;
    void sceneLabelSelected(const std::shared_ptr<TouchableSceneLabelNode>& labelNode, SceneLabelType type) override;
    void globeDidChangeZoomLevel(SKGlobeViewController& globe, float zoomLevel) override;
    void globeDidStartDragging(SKGlobeViewController& globe) override;
    void globeDidEndDragging(SKGlobeViewController& globe) override;
    void globeDidEndDecelerating(SKGlobeViewController& globe) override;

    // Builds the labels the style asks for once per view model, or takes them
    // away when it stops asking.
    void displayRenderLabel(const std::shared_ptr<VizUserAccountViewModel>& account,
                            const std::shared_ptr<MarkerNode>& marker);
    // Asks the delegate whether to centre an account when the globe is zoomed in far enough.
    void autocenterGlobeVC();

    void removeUnnecessaryNodes(const std::shared_ptr<RenderingDataModel>& data, std::function<void()> completionBlock);
    void moveNodesToNewPlaces(const std::shared_ptr<RenderingDataModel>& data, std::function<void()> completionBlock);
    void refreshStyle(const std::shared_ptr<MarkerNode>& node, const std::shared_ptr<VizUserAccountViewModel>& account);

private:
    // Where the building of the shown model's markers stands: the next account to build.
    struct PendingMarkers {
        std::size_t section = 0;
        std::size_t row = 0;
    };

    std::shared_ptr<VizDelegate> currentDelegate() const { return delegate.lock(); }
    // Builds the markers still to come, with their labels, in group and row
    // order: `atLeast` of them, then on up to `limit` within `budget` seconds.
    void buildPendingMarkers(std::size_t atLeast, std::size_t limit, double budget);
    void schedulePendingSlice();
    // Builds whatever is still to come now, then prepares the scene.
    void completePendingDisplay();
    // Prepares the scene and reports that the data appeared.
    void prepareDisplayedScene();
    void moveVertically(const Vector3& centerPosition, std::optional<double> verticalAlignment, double duration);
    Vector3 centerPointForAccounts(const std::vector<VizUserAccount>& accounts,
                                   const std::shared_ptr<RenderingDataModel>& model) const;
    std::shared_ptr<MarkerNode> markerFor(const VizUserAccount& account) const;

    std::optional<PendingMarkers> pendingMarkers_;
    // Counts the models shown, so that a slice scheduled for an earlier one does nothing.
    std::uint64_t displayGeneration_ = 0;
};

}  // namespace viz
