/*
 * Builds the globe's scene graph on first use, shows it in the controller's view and keeps camera,
 * scale and zoom level in step. Loading the view places the scene view, hangs the camera and the
 * geometry node under the root, and then applies the starting zoom. Zoom changes update the stored
 * level and the cut planes before the delegate hears of them. The sphere helpers turn view points
 * into globe points and measure along the surface, and the remaining methods pass events on to the
 * weakly held delegate.
 */
#include "KestrovaViz/Scenes/Sphere/SKGlobeViewController.h"

#include <cmath>

#include "KestrovaViz/Extensions/NodeExtensions.h"
#include "Platform/Scene/Material.h"
#include "Platform/Scene/Sphere.h"
#include "Platform/UI/Layout/LayoutConstraint.h"

namespace viz {

std::shared_ptr<SKGlobeViewController> SKGlobeViewController::create(float radius, ui::Point centerOffset,
                                                                     float cameraDistance) {
    return std::make_shared<SKGlobeViewController>(radius, centerOffset, cameraDistance);
}

SKGlobeViewController::SKGlobeViewController(float radius, ui::Point centerOffset, float cameraDistance)
    : cameraPosition(cameraDistance), radius(radius), centerOffset(centerOffset) {}

SKGlobeViewController::~SKGlobeViewController() = default;

void SKGlobeViewController::setPanType(PanType type) {
    // Stored first, because refreshCameraPosition reads the type to choose the tilt.
    panType_ = type;
    refreshCameraPosition();
}

const std::shared_ptr<scene::Scene>& SKGlobeViewController::scene() {
    if (!scene_) scene_ = scene::Scene::create();
    return scene_;
}

const std::shared_ptr<scene::SceneView>& SKGlobeViewController::sceneView() {
    if (!sceneView_) {
        auto view = scene::SceneView::create();
        view->setPointOfView(cameraNode());
        view->setAntialiasingMode(scene::SceneView::AntialiasingMode::multisampling4X);
        view->setBackgroundColor(ui::Color::clearColor());
        view->setAutoenablesDefaultLighting(true);
        sceneView_ = std::move(view);
    }
    return sceneView_;
}

const std::shared_ptr<scene::Node>& SKGlobeViewController::cameraNode() {
    if (!cameraNode_) {
        auto node = scene::Node::create();
        node->setCamera(scene::Camera::create());
        // The position is computed once, here; later changes to cameraPosition or centerOffset do
        // not move an existing camera.
        node->setPosition(calculateCameraPosition());
        cameraNode_ = std::move(node);
    }
    return cameraNode_;
}

const std::shared_ptr<scene::Node>& SKGlobeViewController::geometryNode() {
    if (!geometryNode_) geometryNode_ = scene::Node::create();
    return geometryNode_;
}

const std::shared_ptr<PanningNode>& SKGlobeViewController::panningSphere() {
    if (!panningSphere_) {
        // Built at the unscaled radius: the sphere hangs under the geometry node, whose scale
        // brings it to the zoomed size.
        auto sphere = scene::Sphere::create(radius);
        // Invisible, yet hit by hit tests and hiding the markers behind it.
        if (auto material = sphere->firstMaterial())
            material->setDiffuseContents(ui::Color::grayColor().withAlphaComponent(0));
        panningSphere_ = PanningNode::create(std::move(sphere));
    }
    return panningSphere_;
}

void SKGlobeViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    setupUI();
    setupScene();
    setupTouchHandling();
}

void SKGlobeViewController::setupUI() {
    auto container = view();
    auto& sceneView = this->sceneView();
    sceneView->setFrame(container->bounds());
    container->addSubview(sceneView);
    sceneView->setTranslatesAutoresizingMaskIntoConstraints(false);
    ui::LayoutConstraint::activate({
        sceneView->leadingAnchor().constraintEqualTo(container->leadingAnchor()),
        sceneView->trailingAnchor().constraintEqualTo(container->trailingAnchor()),
        sceneView->topAnchor().constraintEqualTo(container->topAnchor()),
        sceneView->bottomAnchor().constraintEqualTo(container->bottomAnchor()),
    });
}

void SKGlobeViewController::setupScene() {
    sceneView()->setScene(scene());
    scene()->rootNode()->addChildNode(cameraNode());
    scene()->rootNode()->addChildNode(geometryNode());
    geometryNode()->addChildNode(panningSphere());
    // Applies the starting level to scale and cut planes together, so a delegate set before the
    // view loads gets a first zoom report from here.
    zoomToLevel(zoomLevel);
}

void SKGlobeViewController::refreshCameraPosition() {
    const float tilt = panType_ == PanType::fixedVertical ? cameraTilt : 0.0f;
    auto& camera = cameraNode();
    // Only z survives: x becomes 0 and y the tilt, replacing any centerOffset. The pitch then aims
    // the camera back at the origin; with tilt 5 and z 20 it is -atan2(5, 20), about -0.245
    // radians.
    const float z = camera->position().z;
    camera->setPosition({0, tilt, z});
    camera->setEulerAngles({-std::atan2(tilt, z), 0, 0});
}

void SKGlobeViewController::setupCameraCutPlanes(float level) {
    auto& camera = cameraNode()->camera();
    if (!camera) return;
    camera->setZNear(static_cast<double>(minZNear()));
    // Leaves one scaled radius spare behind a globe centred at the origin: with the camera at z
    // 20, radius 1 and level 2, the far side lies 22 away and the plane at 24.
    camera->setZFar(static_cast<double>(cameraNode()->position().z + (radius + radius) * level));
}

void SKGlobeViewController::applyZoomLevel(float level) {
    zoomLevel = level;
    setupCameraCutPlanes(level);
}

void SKGlobeViewController::zoomToLevel(float level) {
    applyZoomLevel(level);
    geometryNode()->setScale({level, level, level});
    // Reported last, so a delegate that reads the globe back finds the new level, planes and
    // scale.
    if (auto receiver = delegate()) receiver->globeDidChangeZoomLevel(*this, level);
}

void SKGlobeViewController::zoomSphereToFitScreen(float fraction) {
    const float half = geometryNode()->boundingBox().max.x - static_cast<float>(centerOffset.x);
    const double width = sceneView()->bounds().width();
    // The x of the globe's right edge when it is centred: for width 400 and fraction 0.5 this is
    // 300, so the globe spans 100 to 300.
    const double target = width * (fraction + (1.0 - fraction) / 2.0);
    const auto projected = sceneView()->projectPoint({half * zoomLevel, static_cast<float>(centerOffset.y), 0});
    // Reuses the projected depth, so the target lands at the distance of the globe's edge; its
    // world x over the unscaled half width is then the level. The view needs its final width by
    // now.
    const auto unprojected = sceneView()->unprojectPoint({static_cast<float>(target), projected.y, projected.z});
    zoomToLevel(unprojected.x / half);
}

Vector3 SKGlobeViewController::calculateCameraPosition() {
    return {static_cast<float>(centerOffset.x), static_cast<float>(centerOffset.y), cameraPosition};
}

std::optional<Vector3> SKGlobeViewController::panningNodePoint(const std::vector<scene::HitTestResult>& results) const {
    for (const auto& result : results)
        if (std::dynamic_pointer_cast<PanningNode>(result.node)) return result.worldCoordinates;
    return std::nullopt;
}

Vector3 SKGlobeViewController::closestSpherePoint(ui::Point point) {
    scene::HitTestOptions options;
    // Collects hits behind the nearest one too, so a marker in front of the panning sphere does
    // not hide it.
    options.searchMode = scene::HitTestOptions::SearchMode::all;
    if (auto hit = panningNodePoint(sceneView()->hitTestNodes(point, options))) return -*hit;
    const float scaled = radius * zoomLevel;
    const auto centre = positionInWorld(*geometryNode());
    // A miss has no depth of its own, so the point is unprojected at the depth of the globe's
    // centre.
    const float depth = sceneView()->projectPoint(centre).z;
    const auto unprojected =
        sceneView()->unprojectPoint({static_cast<float>(point.x), static_cast<float>(point.y), depth});
    // Opposite side again, as with a hit: a touch below world y 0 gives the top. With radius 1,
    // zoom 2 and the centre at the origin that is {0, 2, 0}.
    if (unprojected.y < 0) return {0, centre.y + scaled, 0};
    return {0, centre.y - scaled, 0};
}

float SKGlobeViewController::distance(const Vector3& from, const Vector3& to) const {
    // Angle times radius. Both points must lie on the unscaled globe around the origin, since a
    // ratio outside -1 to 1 makes acos return NaN. With radius 2, {0, 2, 0} and {2, 0, 0} have dot
    // product 0, a quarter turn, about 3.14.
    return radius * std::acos(from.dot(to) / (radius * radius));
}

PoleDistances SKGlobeViewController::distanceFromPoles(const Vector3& point) const {
    // The two arcs add up to half the circumference: with radius 1, a point on the equator is
    // about 1.57 from each pole.
    return {distance({0, radius, 0}, point), distance({0, -radius, 0}, point)};
}

void SKGlobeViewController::accountNodeSelected(const std::shared_ptr<TouchableNode>& node) {
    // The locked pointer keeps the delegate alive until the call returns, even if the callback
    // drops its last other owner.
    if (auto receiver = delegate()) receiver->touchableNodeSelected(node);
}

void SKGlobeViewController::accountNodeDoubleTapped(const std::shared_ptr<TouchableNode>& node) {
    if (auto receiver = delegate()) receiver->touchableNodeDidDoubleTapped(node);
}

void SKGlobeViewController::doubleTappedOnGlobeVC() {
    if (auto receiver = delegate()) receiver->doubleTappedOnGlobeVC();
}

void SKGlobeViewController::accountNodeDoubleFingerDoubleTapped(const std::shared_ptr<TouchableNode>& node) {
    if (auto receiver = delegate()) receiver->touchableNodeDidDoubleFingerDoubleTapped(node);
}

void SKGlobeViewController::sceneLabelNodeSelected(const std::shared_ptr<TouchableSceneLabelNode>& node,
                                                   SceneLabelType type) {
    if (auto receiver = delegate()) receiver->sceneLabelSelected(node, type);
}

void SKGlobeViewController::globeDidStartDragging() {
    if (auto receiver = delegate()) receiver->globeDidStartDragging(*this);
}

void SKGlobeViewController::globeDidEndDragging() {
    if (auto receiver = delegate()) receiver->globeDidEndDragging(*this);
}

void SKGlobeViewController::globeDidEndDecelerating() {
    if (auto receiver = delegate()) receiver->globeDidEndDecelerating(*this);
}

void SKGlobeViewController::globeDidChangeZoomLevel(float level) {
    // Keeps zoomLevel equal to the scale the animation has reached; closestSpherePoint and
    // zoomSphereToFitScreen multiply by it to get world sizes.
    applyZoomLevel(level);
    if (auto receiver = delegate()) receiver->globeDidChangeZoomLevel(*this, level);
}

}  // namespace viz
