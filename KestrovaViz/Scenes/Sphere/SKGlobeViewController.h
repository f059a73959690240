#pragma once
// The view controller that owns the three-dimensional globe: the scene view,
// the scene, the camera, the geometry node that every marker, label and line
// hangs under (turning and scaling it turns and scales the whole globe) and an
// invisible panning sphere that tells drags on the globe from drags beside it.
// It keeps the zoom level and the camera's cut planes in step, turns touches
// into reports to its owner, moves the globe only through timed scene actions
// and offers the primitives that put things on the globe. Main thread only.
// Not a renderer of data: the renderer controllers decide what is drawn.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "KestrovaViz/Export.h"
#include "KestrovaViz/Models/RotationalSpeedSample.h"
#include "KestrovaViz/Models/SceneLabel.h"
#include "KestrovaViz/Models/SphereAction.h"
#include "KestrovaViz/Nodes/MarkerNode.h"
#include "KestrovaViz/Nodes/PanningNode.h"
#include "KestrovaViz/Nodes/SphereNode.h"
#include "KestrovaViz/Nodes/TouchableNode.h"
#include "KestrovaViz/Nodes/TouchableSceneLabelNode.h"
#include "Platform/Scene/Camera.h"
#include "Platform/Scene/HitTest.h"
#include "Platform/Scene/Scene.h"
#include "Platform/Scene/SceneView.h"
#include "Platform/UI/App/GestureRecognizer.h"
#include "Platform/UI/Navigation/ViewController.h"

namespace viz {

class SKGlobeViewController;

// How drags turn the globe.
enum class PanType {
    // Free trackball rotation.
    normal,
    // Drags are flattened onto the plane z = 0: the globe turns about the viewing axis.
    ring,
    // Drags are flattened onto y = 0; vertical drags move the camera, which is
    // lifted by the camera tilt and looks down at the origin.
    fixedVertical,
};

// What the globe reports to its owner; held weakly.
class KESTROVA_VIZ_API GlobeViewDelegate {
public:
    virtual ~GlobeViewDelegate() = default;
    virtual void touchableNodeSelected(const std::shared_ptr<TouchableNode>& node) = 0;
    virtual void touchableNodeDidDoubleFingerDoubleTapped(const std::shared_ptr<TouchableNode>& node) = 0;
    virtual void touchableNodeDidDoubleTapped(const std::shared_ptr<TouchableNode>& node) = 0;
    virtual void doubleTappedOnGlobeVC() = 0;
    virtual void sceneLabelSelected(const std::shared_ptr<TouchableSceneLabelNode>& labelNode, SceneLabelType type) = 0;
    virtual void globeDidChangeZoomLevel(SKGlobeViewController& globe, float zoomLevel) = 0;
    virtual void globeDidStartDragging(SKGlobeViewController& globe) = 0;
    virtual void globeDidEndDragging(SKGlobeViewController& globe) = 0;
    virtual void globeDidEndDecelerating(SKGlobeViewController& globe) = 0;
};

struct KESTROVA_VIZ_API PoleDistances {
    float north = 0;
    float south = 0;
};

class KESTROVA_VIZ_API SKGlobeViewController : public ui::ViewController, public ui::GestureRecognizerDelegate {
public:
    static std::shared_ptr<SKGlobeViewController> create(float radius = 1.0f, ui::Point centerOffset = {0, 0},
                                                         float cameraDistance = 20.0f);
    SKGlobeViewController(float radius, ui::Point centerOffset, float cameraDistance);
    ~SKGlobeViewController() override;

    // Near cut plane of the camera; values below 1 are stored as 1.
    float minZNear() const { return privateMinZNear_; }
    void setMinZNear(float value) { privateMinZNear_ = value < 1.0f ? 1.0f : value; }
    // The camera's z when it is made.
    float cameraPosition;
    // The camera's height under `fixedVertical`.
    float cameraTilt = 5.0f;
    PanType panType() const { return panType_; }
    // Re-places the camera.
    void setPanType(PanType type);
    // The radius of the unscaled globe.
    float radius;
    // The camera's x and y when it is made.
    ui::Point centerOffset;
    std::weak_ptr<GlobeViewDelegate> globeViewDelegate;
    // The running drag: its last globe point and touch location, and its speed samples.
    std::optional<Vector3> panLastVector;
    std::optional<ui::Point> panLastPoint;
    std::vector<std::shared_ptr<RotationalSpeedSample>> rotationalSpeedArray;
    // Distances in points from the scene view's top and bottom edges that the
    // globe is brought back within after a pinch or a drag.
    float panningTopBorder = 100.0f;
    float panningBottomBorder = 100.0f;
    // Finger movement to rotation angle, and recorded speed to coasting speed.
    float panningSpeedScalar = 1.5f;
    float panningAnimationSpeedScalar = 1.0f;
    bool enableAutoCenterAfterPanning = true;
    float autoCenterZoomLevelThreshold = 1.5f;
    // The zoom at which the globe's front comes 3 units short of the near plane.
    float maxZoomLevel() const { return (cameraPosition - minZNear() - 3.0f) / radius; }
    float minZoomLevel = 0.8f;
    // The uniform scale of `geometryNode`.
    float zoomLevel = 1.0f;

    // Made on first use.
    const std::shared_ptr<scene::Scene>& scene();
    const std::shared_ptr<scene::SceneView>& sceneView();
    const std::shared_ptr<scene::Node>& cameraNode();
    const std::shared_ptr<scene::Node>& geometryNode();
    const std::shared_ptr<PanningNode>& panningSphere();

    void viewDidLoad() override;
    std::string className() const override { return "SKGlobeViewController"; }

    virtual void setupUI();
    virtual void setupScene();
    virtual void refreshCameraPosition();
    virtual void setupCameraCutPlanes(float level);
    // Records the level and fits the cut planes to it; the scale is left alone.
    virtual void applyZoomLevel(float level);
    // Scales the globe to the level (unclamped) and reports it.
    virtual void zoomToLevel(float level);
    // Zooms so that a horizontally centred globe spans `fraction` of the view's width.
    virtual void zoomSphereToFitScreen(float fraction);
    virtual Vector3 calculateCameraPosition();

    // The world point of the first hit on the panning sphere.
    std::optional<Vector3> panningNodePoint(const std::vector<scene::HitTestResult>& results) const;
    // The panning sphere's hit point mirrored through the origin, or the top or
    // bottom point of the globe when the point misses it.
    Vector3 closestSpherePoint(ui::Point point);
    // Arc lengths on the unscaled globe.
    float distance(const Vector3& from, const Vector3& to) const;
    PoleDistances distanceFromPoles(const Vector3& point) const;

    // Reports to the delegate; each is dropped without one.
    virtual void accountNodeSelected(const std::shared_ptr<TouchableNode>& node);
    virtual void accountNodeDoubleTapped(const std::shared_ptr<TouchableNode>& node);
    virtual void doubleTappedOnGlobeVC();
    virtual void accountNodeDoubleFingerDoubleTapped(const std::shared_ptr<TouchableNode>& node);
    virtual void sceneLabelNodeSelected(const std::shared_ptr<TouchableSceneLabelNode>& node, SceneLabelType type);
    virtual void globeDidStartDragging();
    virtual void globeDidEndDragging();
    virtual void globeDidEndDecelerating();
    // For animations that have already scaled the globe: records the level, then reports it.
    virtual void globeDidChangeZoomLevel(float zoomLevel);

    // Touches. The recognisers installed by `setupTouchHandling` call these
    // with their location in the scene view; tests and other input call them directly.
    void setupTouchHandling();
    void touchHandling(ui::Point location);
    void doubleTapHandling(ui::Point location);
    void doubleFingerDoubleTapHandling(ui::Point location);
    // Whether a pan that starts at the location may begin: only on the globe.
    bool gestureRecognizerShouldBeginPan(ui::Point location);
    // The controller is the taps' and the pan's delegate: every recogniser may
    // share touches with the others, and the pan begins only on the globe.
    bool gestureRecognizerShouldBegin(ui::GestureRecognizer& recognizer) override;
    bool gestureRecognizerShouldRecognizeSimultaneouslyWith(ui::GestureRecognizer&, ui::GestureRecognizer&) override {
        return true;
    }
    // `scale` is the pinch's change since the previous call (a recogniser
    // resets its scale to 1 after every call).
    void pinchGesture(float scale, ui::GestureRecognizer::State state);
    void updateScale(float scale);
    void panGesture(ui::Point location, ui::GestureRecognizer::State state);
    Vector3 closestPointOnSphere(float x, float y);
    float unprojectVerticalDistance(float distance);
    // Lets the globe coast after a drag, or reports the end of the deceleration at once.
    void panAnimation();
    void stopAnimating();

    // Playing actions; completions arrive on the main queue.
    void run(const SphereAction& action, std::function<void()> completion = {});
    void runSequence(std::vector<SphereAction> sphereActions, std::function<void()> completion = {});
    void runGroup(const std::vector<SphereAction>& sphereActions, std::function<void()> completion = {});
    // Building actions; nothing moves until a runner plays them.
    std::optional<SphereAction> moveVerticallyAction(const Vector3& position, double verticalAlignment = 0.5,
                                                     double duration = 0.1, std::function<void()> completion = {});
    std::optional<SphereAction> moveMarkerVerticallyAction(const std::shared_ptr<scene::Node>& marker,
                                                           double verticalAlignment = 0.5, double duration = 0.1,
                                                           std::function<void()> completion = {});
    SphereAction rotateSphereActionFromPoint(const Vector3& fromPoint, const Vector3& toLocation,
                                             double duration = 0.03, std::function<void()> completion = {});
    SphereAction rotateSphereActionToLocation(const Vector3& location, double duration = 0.1,
                                              std::function<void()> completion = {});
    SphereAction rotateSphereAroundVerticalAxesAction(const Vector3& location, double duration = 0.03,
                                                      std::function<void()> completion = {});
    SphereAction rotateSphereActionToNode(const std::shared_ptr<scene::Node>& node, double duration = 0.1,
                                          std::function<void()> completion = {});
    // The zoom, then the rotation; empty for an empty group.
    std::vector<SphereAction> rotateSphereActionToNodeGroup(const std::vector<std::shared_ptr<scene::Node>>& nodes,
                                                            double duration = 0.1,
                                                            std::function<void()> completion = {});
    SphereAction zoomAction(float level, double duration, std::function<void()> completion = {});
    SphereAction adjustCameraPositionAction(std::function<void()> completion = {});

    // Drawing on the globe. Positions are in the geometry node's own space.
    void remove(const std::vector<std::shared_ptr<scene::Node>>& nodes, bool animated,
                std::function<void()> completionBlock = {});
    // Stops each node's actions and detaches it; null entries are skipped.
    void clearNodes(const std::vector<std::shared_ptr<scene::Node>>& nodes);
    void move(const std::shared_ptr<scene::Node>& node, const Vector3& position, bool animated,
              std::function<void()> completionBlock = {});
    std::shared_ptr<SphereNode> addSphere(const Vector3& position, float radius,
                                          const std::shared_ptr<TouchableNodeObject>& object,
                                          const ui::Color& color = ui::Color::whiteColor(),
                                          bool isFrontSelectable = true, bool isBackSelectable = false);
    std::shared_ptr<MarkerNode> addCylinderMarker(const Vector3& position, float touchableSurfaceRadius,
                                                  const std::shared_ptr<TouchableNodeObject>& object,
                                                  std::int64_t numberOfContentNodes, bool isSelectable = true);
    // A two-sided triangle; the back face is the returned node's only child.
    std::shared_ptr<scene::Node> addTriangle(const Vector3& a, const Vector3& b, const Vector3& c,
                                             const ui::Color& color = ui::Color::whiteColor(),
                                             const ui::Color& backColor = ui::Color::whiteColor());
    // A flat two-sided ribbon lifted `woffset` above the globe's surface;
    // nothing (null) for ends that give it no direction.
    std::shared_ptr<scene::Node> addLine(const Vector3& from, const Vector3& to,
                                         const ui::Color& frontColor = ui::Color::whiteColor(),
                                         const ui::Color& backColor = ui::Color::whiteColor(), float thickness = 0.03f);
    std::shared_ptr<scene::Node> addLineWithOffset(const Vector3& from, const Vector3& to,
                                                   const ui::Color& frontColor = ui::Color::whiteColor(),
                                                   const ui::Color& backColor = ui::Color::whiteColor(),
                                                   float thickness = 0.25f, float woffset = 0.01f);
    // The title node, then the subtitle node, both under the marker.
    std::vector<std::shared_ptr<TouchableSceneLabelNode>> addScreen(
        const std::shared_ptr<SceneLabel>& titleLabel, const std::shared_ptr<SceneLabel>& subtitleLabel, float yOffset,
        const std::shared_ptr<scene::Node>& marker, const std::shared_ptr<TouchableNodeObject>& object = nullptr,
        bool isSelectable = false);
    // A flat text under the marker, at the marker's origin; the caller places it.
    std::shared_ptr<TouchableSceneLabelNode> addText(const std::shared_ptr<SceneLabel>& sceneLabel,
                                                     const std::shared_ptr<scene::Node>& marker,
                                                     const std::shared_ptr<TouchableNodeObject>& object = nullptr,
                                                     bool isSelectable = false);
    // The constraint that keeps a label of `sceneLabel` folded while the globe
    // hides its marker from the camera; it goes after the style's own.
    std::shared_ptr<scene::Constraint> labelOcclusionConstraint(const std::shared_ptr<SceneLabel>& sceneLabel);

    // The installed recognisers: single tap, double tap, two-finger double tap, pan, pinch.
    const std::vector<std::shared_ptr<ui::GestureRecognizer>>& gestureRecognizers() const { return recognizers_; }

private:
    std::shared_ptr<GlobeViewDelegate> delegate() const { return globeViewDelegate.lock(); }
    std::vector<scene::HitTestResult> tapHits(ui::Point location);

    float privateMinZNear_ = 1.5f;
    PanType panType_ = PanType::normal;
    std::shared_ptr<scene::Scene> scene_;
    std::shared_ptr<scene::SceneView> sceneView_;
    std::shared_ptr<scene::Node> cameraNode_;
    std::shared_ptr<scene::Node> geometryNode_;
    std::shared_ptr<PanningNode> panningSphere_;
    std::vector<std::shared_ptr<ui::GestureRecognizer>> recognizers_;
};

}  // namespace viz
