// The globe's touch handling: taps pick markers and labels, drags turn the
// globe trackball-fashion and let it coast, pinches zoom within the limits.

#include <algorithm>
#include <cmath>
#include <numbers>

#include "KestrovaViz/Scenes/Sphere/SKGlobeViewController.h"
#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/Scene/Action.h"

namespace viz {

namespace {

using State = ui::GestureRecognizer::State;

// A marker counts on the side of the globe its flags allow; a hit exactly on
// the centre plane counts as front.
std::shared_ptr<TouchableNode> pickedMarker(const scene::HitTestResult& result) {
    auto node = std::dynamic_pointer_cast<TouchableNode>(result.node);
    if (!node) return nullptr;
    const float z = result.worldCoordinates.z;
    if (node->isFrontSelectable && z >= 0) return node;
    if (node->isBackSelectable && z < 0) return node;
    return nullptr;
}

// Labels have no flag for the back: they count on the front half alone, with z at or above 0.
std::shared_ptr<TouchableSceneLabelNode> pickedLabel(const scene::HitTestResult& result) {
    auto node = std::dynamic_pointer_cast<TouchableSceneLabelNode>(result.node);
    if (node && node->isSelectable && result.worldCoordinates.z >= 0) return node;
    return nullptr;
}

// Hits behind the nearest one are wanted too, so that a handler can pass over nodes that do not
// qualify and reach one further back.
scene::HitTestOptions allHits() {
    scene::HitTestOptions options;
    options.searchMode = scene::HitTestOptions::SearchMode::all;
    return options;
}

}  // namespace

void SKGlobeViewController::setupTouchHandling() {
    // The view holds the recognisers, so their handlers keep a weak reference; a strong one could
    // keep the controller alive through its own view.
    auto weak = platform::weakSelf(this);
    auto at = [weak](void (SKGlobeViewController::*handler)(ui::Point)) {
        return [weak, handler](ui::GestureRecognizer& recognizer) {
            if (auto self = weak.lock()) (self.get()->*handler)(recognizer.locationIn(self->sceneView().get()));
        };
    };
    auto tap = ui::TapGestureRecognizer::create(at(&SKGlobeViewController::touchHandling));
    auto doubleTap = ui::TapGestureRecognizer::create(at(&SKGlobeViewController::doubleTapHandling));
    doubleTap->numberOfTapsRequired = 2;
    auto doubleFingerDoubleTap =
        ui::TapGestureRecognizer::create(at(&SKGlobeViewController::doubleFingerDoubleTapHandling));
    doubleFingerDoubleTap->numberOfTapsRequired = 2;
    doubleFingerDoubleTap->numberOfTouchesRequired = 2;
    const auto self = std::static_pointer_cast<ui::GestureRecognizerDelegate>(platform::weakSelf(this).lock());
    for (const auto& recognizer : {tap, doubleTap, doubleFingerDoubleTap}) recognizer->delegate = self;
    auto& view = sceneView();
    view->addGestureRecognizer(tap);
    view->addGestureRecognizer(doubleTap);
    view->addGestureRecognizer(doubleFingerDoubleTap);
    // A double tap must never also select: the single tap waits for it to fail.
    tap->requireToFail(doubleTap);

    auto pan = ui::PanGestureRecognizer::create([weak](ui::GestureRecognizer& recognizer) {
        if (auto self = weak.lock())
            self->panGesture(recognizer.locationIn(self->sceneView().get()), recognizer.state());
    });
    pan->maximumNumberOfTouches = 1;
    pan->delegate = self;
    // The pinch recogniser's scale runs from the start of the gesture; the
    // zoom takes the change since the previous call.
    auto previousScale = std::make_shared<double>(1.0);
    auto pinch = ui::PinchGestureRecognizer::create([weak, previousScale](ui::GestureRecognizer& recognizer) {
        auto self = weak.lock();
        if (!self) return;
        auto& pinching = static_cast<ui::PinchGestureRecognizer&>(recognizer);
        // A new pinch starts from 1 again. Reports of 1.2 and then 1.5 give changes of 1.2 and
        // 1.25, whose product is the full 1.5. A previous scale of 0 gives a change of 1 instead
        // of a division by zero.
        if (pinching.state() == State::began) *previousScale = 1.0;
        const double change = *previousScale > 0 ? pinching.scale / *previousScale : 1.0;
        *previousScale = pinching.scale;
        self->pinchGesture(static_cast<float>(change), pinching.state());
    });
    view->addGestureRecognizer(pan);
    view->addGestureRecognizer(pinch);
    recognizers_ = {tap, doubleTap, doubleFingerDoubleTap, pan, pinch};
}

bool SKGlobeViewController::gestureRecognizerShouldBegin(ui::GestureRecognizer& recognizer) {
    // Only a drag that starts on the globe turns it; the taps always may.
    if (!dynamic_cast<ui::PanGestureRecognizer*>(&recognizer)) return true;
    return gestureRecognizerShouldBeginPan(recognizer.locationIn(sceneView().get()));
}

// Bounding boxes give small markers and thin letters a larger target than their exact shape, and
// the root node limits the search to what the globe carries.
std::vector<scene::HitTestResult> SKGlobeViewController::tapHits(ui::Point location) {
    auto options = allHits();
    options.boundingBoxOnly = true;
    options.rootNode = geometryNode();
    return sceneView()->hitTestNodes(location, options);
}

// The first qualifying hit in the result order ends the search, so one tap selects at most one
// marker or label. A tap that meets neither has no effect.
void SKGlobeViewController::touchHandling(ui::Point location) {
    for (const auto& result : tapHits(location)) {
        if (auto marker = pickedMarker(result)) {
            accountNodeSelected(marker);
            return;
        }
        if (auto label = pickedLabel(result)) {
            // Label nodes are made only with their scene label.
            sceneLabelNodeSelected(label, label->sceneLabel ? label->sceneLabel->type : SceneLabelType::normal);
            return;
        }
    }
}

// Labels are passed over here: a double tap that meets no selectable marker is reported for the
// globe as a whole.
void SKGlobeViewController::doubleTapHandling(ui::Point location) {
    for (const auto& result : tapHits(location)) {
        if (auto marker = pickedMarker(result)) {
            accountNodeDoubleTapped(marker);
            return;
        }
    }
    doubleTappedOnGlobeVC();
}

void SKGlobeViewController::doubleFingerDoubleTapHandling(ui::Point location) {
    for (const auto& result : tapHits(location)) {
        if (auto marker = pickedMarker(result)) {
            accountNodeDoubleFingerDoubleTapped(marker);
            return;
        }
    }
    // The owner zooms out wherever two fingers land, so a double tap beside the markers is reported too, with no
    // node; it never counts as a one-finger double tap on the globe.
    accountNodeDoubleFingerDoubleTapped(nullptr);
}

bool SKGlobeViewController::gestureRecognizerShouldBeginPan(ui::Point location) {
    return panningNodePoint(sceneView()->hitTestNodes(location, allHits())).has_value();
}

void SKGlobeViewController::pinchGesture(float scale, ui::GestureRecognizer::State state) {
    updateScale(scale);
    if (state == State::ended) run(adjustCameraPositionAction());
}

// The factor applies to the current level and the limits come after: level 2 with factor 1.5 gives
// 3, or the maximum if that is lower.
void SKGlobeViewController::updateScale(float scale) {
    float level = scale * zoomLevel;
    if (level > maxZoomLevel()) level = maxZoomLevel();
    else if (level < minZoomLevel) level = minZoomLevel;
    zoomToLevel(level);
}

// The start of a drag stores a first point, each change turns the globe from the stored point to
// the new one, and the end lets it coast.
void SKGlobeViewController::panGesture(ui::Point location, ui::GestureRecognizer::State state) {
    if (state == State::ended) {
        // The coasting is worked out before the end of the drag is reported. After a slow drag,
        // globeDidEndDecelerating therefore comes before globeDidEndDragging.
        panAnimation();
        panLastPoint.reset();
        panLastVector.reset();
        globeDidEndDragging();
        run(adjustCameraPositionAction());
        return;
    }
    if (panLastPoint) {
        const double dx = location.x - panLastPoint->x;
        const double dy = location.y - panLastPoint->y;
        // Jitter of a resting finger neither turns the globe nor moves the reference point.
        if (std::sqrt(dx * dx + dy * dy) <= 2.0) return;
        if (panType_ == PanType::fixedVertical) {
            // Screen y grows downwards: a drag down by 10 gives -10, which unprojects to a
            // positive height. The camera rises, and the globe follows the finger down.
            const float height = unprojectVerticalDistance(static_cast<float>(panLastPoint->y - location.y));
            if (height != 0) cameraNode()->runAction(scene::Action::moveBy({0, height, 0}, 0.03));
        }
    }
    panLastPoint = location;
    const auto point = closestPointOnSphere(static_cast<float>(location.x), static_cast<float>(location.y));
    if (panLastVector && *panLastVector == point) return;
    if (state == State::began) {
        globeDidStartDragging();
        // A touch stops a globe that is still coasting, so the drag starts from rest.
        stopAnimating();
        panLastVector = point;
    } else if (state == State::changed && panLastVector) {
        const auto centre = geometryNode()->position();
        const auto a = centre - point;
        const auto b = centre - *panLastVector;
        // The order b, then a, turns the previous point towards the new one, so the surface
        // follows the finger. Swapping them would turn the globe the other way.
        const auto axis = b.cross(a).normalized();
        const float angle = std::acos(std::min(1.0f, b.normalized().dot(a.normalized()))) * panningSpeedScalar;
        auto sample = RotationalSpeedSample::create();
        sample->rotationalSpeed = angle * panningAnimationSpeedScalar;
        sample->rotateAxes = axis;
        rotationalSpeedArray.push_back(std::move(sample));
        // A point on the globe's own centre gives no direction to turn by.
        if (std::isfinite(angle) && std::isfinite(axis.x) && std::isfinite(axis.y) && std::isfinite(axis.z))
            geometryNode()->runAction(scene::Action::rotateBy(angle, axis, 0.03));
        panLastVector = point;
    }
}

// No sphere is intersected: the touch is unprojected onto the plane at the depth of the globe's
// front. Dropping z in ring mode, or y in fixed-vertical mode, keeps both drag vectors in one
// plane, so a globe centred on the origin turns about the z or the y axis alone.
Vector3 SKGlobeViewController::closestPointOnSphere(float x, float y) {
    const float scaled = radius * zoomLevel;
    const Vector3 front{0, 0, scaled + geometryNode()->position().z};
    const float depth = sceneView()->projectPoint(front).z;
    const auto g = sceneView()->unprojectPoint({x, y, depth});
    switch (panType_) {
    case PanType::ring: return {g.x, g.y, 0};
    case PanType::fixedVertical: return {g.x, 0, g.z};
    case PanType::normal: break;
    }
    return g;
}

// The world origin has height 0, so the y unprojected next to it is itself the distance, valid at
// the origin's depth. A positive screen distance points down and gives a negative height.
float SKGlobeViewController::unprojectVerticalDistance(float distance) {
    const auto origin = sceneView()->projectPoint({0, 0, 0});
    return sceneView()->unprojectPoint({origin.x, origin.y + distance, origin.z}).y;
}

// Lets the globe coast after a drag, or reports the end at once if the drag was too slow. Both
// paths empty the samples, so the next drag does not inherit them.
void SKGlobeViewController::panAnimation() {
    constexpr float pi = std::numbers::pi_v<float>;
    const float deceleration = pi / 1.0f;
    const auto now = platform::Date::now();
    float sum = 0;
    // New samples are appended, so the walk starts at the newest and stops at the first that is
    // 0.2 seconds old or older.
    for (auto sample = rotationalSpeedArray.rbegin(); sample != rotationalSpeedArray.rend(); ++sample) {
        if (!((*sample)->date.addingTimeInterval(0.2) > now)) break;
        sum += (*sample)->rotationalSpeed;
    }
    // The limit is about 0.087. A finger that rested before lifting leaves no recent sample and a
    // sum of 0, so the globe stays where it is.
    if (sum < pi * 0.027777778f || rotationalSpeedArray.empty()) {
        globeDidEndDecelerating();
        rotationalSpeedArray.clear();
        return;
    }
    // The sum covers 0.2 seconds, a fifth of a second, hence the factor 5. A sum of 0.2 pi gives
    // speed pi; with deceleration pi the globe runs for 1 second and turns by pi - pi / 2 = pi /
    // 2.
    const float speed = 5.0f * sum;
    const float duration = speed / deceleration;
    const float angle = speed * duration - (deceleration / 2.0f) * duration * duration;
    // The newest sample alone sets the direction, while the sum adds up amounts whatever their
    // axes were.
    const auto axis = rotationalSpeedArray.back()->rotateAxes;
    auto coast = scene::Action::rotateBy(angle, axis, duration);
    coast->setTimingMode(scene::Action::TimingMode::easeOut);
    // The block holds the controller until the coasting ends, as the report needs it.
    auto self = platform::strongSelf(this);
    auto report =
        scene::Action::run([self](scene::Node&) { self->globeDidEndDecelerating(); }, platform::DispatchQueue::main());
    geometryNode()->runAction(scene::Action::sequence({coast, report}));
    rotationalSpeedArray.clear();
}

// Zooms and programmed turns run on the same node as the coasting, so they are stopped as well. A
// coast cut short here takes its end report with it, as both form one sequence.
void SKGlobeViewController::stopAnimating() { geometryNode()->removeAllActions(); }

}  // namespace viz
