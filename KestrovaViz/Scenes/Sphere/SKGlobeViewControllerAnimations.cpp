// The globe's motions: builders of timed scene actions for its standard moves
// and the runners that play them one after another or together.

#include <algorithm>
#include <cmath>
#include <numbers>

#include "KestrovaViz/Extensions/NodeExtensions.h"
#include "KestrovaViz/Scenes/Sphere/SKGlobeViewController.h"
#include "Platform/Scene/Action.h"

namespace viz {

// Takes the same path as a sequence, so one action and many behave alike when they end.
void SKGlobeViewController::run(const SphereAction& action, std::function<void()> completion) {
    runSequence({action}, std::move(completion));
}

// Plays the list by calling itself: the front action's completion drops that action and passes on
// the rest, until an empty list calls the completion. Three actions take four calls, the last of
// which just reports.
void SKGlobeViewController::runSequence(std::vector<SphereAction> sphereActions, std::function<void()> completion) {
    if (sphereActions.empty()) {
        if (completion) completion();
        return;
    }
    // The callback outlives this call and has to shorten the list after the front action has
    // ended, hence the shared storage.
    auto remaining = std::make_shared<std::vector<SphereAction>>(std::move(sphereActions));
    // The strong reference keeps the controller alive between two actions, since the callback
    // calls back into it.
    auto self = platform::strongSelf(this);
    remaining->front().run([self, remaining, completion = std::move(completion)] {
        remaining->erase(remaining->begin());
        self->runSequence(std::move(*remaining), completion);
    });
}

// Starts the actions together and calls the completion when the last one has reported. Each action
// must report its end exactly once, or the count does not match as intended.
void SKGlobeViewController::runGroup(const std::vector<SphereAction>& sphereActions, std::function<void()> completion) {
    if (sphereActions.empty()) {
        if (completion) completion();
        return;
    }
    auto finished = std::make_shared<std::size_t>(0);
    const std::size_t count = sphereActions.size();
    auto shared = std::make_shared<std::function<void()>>(std::move(completion));
    for (const auto& action : sphereActions) {
        action.run([finished, count, shared] {
            if (++*finished == count && *shared) (*shared)();
        });
    }
}

std::optional<SphereAction> SKGlobeViewController::moveVerticallyAction(const Vector3& position,
                                                                        double verticalAlignment, double duration,
                                                                        std::function<void()> completion) {
    const auto projected = sceneView()->projectPoint(position);
    const auto centre = sceneView()->center();
    const double line = sceneView()->bounds().height() * verticalAlignment;
    // Unprojecting at the position's own depth makes the two heights comparable. With position.y
    // at 2 and the wanted line at 0.5, the camera rises by 1.5 and the position sinks to the line.
    const auto world =
        sceneView()->unprojectPoint({static_cast<float>(centre.x), static_cast<float>(line), projected.z});
    const float dy = position.y - world.y;
    if (dy == 0) return std::nullopt;
    return SphereAction{scene::Action::moveBy({0, dy, 0}, duration), cameraNode(), std::move(completion)};
}

std::optional<SphereAction> SKGlobeViewController::moveMarkerVerticallyAction(
    const std::shared_ptr<scene::Node>& marker, double verticalAlignment, double duration,
    std::function<void()> completion) {
    Vector3 target{0, 0, radius * zoomLevel};
    if (panType_ == PanType::fixedVertical && marker) target = positionInWorld(*marker);
    return moveVerticallyAction(target, verticalAlignment, duration, std::move(completion));
}

// Turns the globe so that the direction of fromPoint, seen from the centre, ends at that of
// toLocation; their distances do not matter. From (1, 0, 0) to (0, 0, 1) around the origin, the
// axis is (0, -1, 0) and the angle 90 degrees.
SphereAction SKGlobeViewController::rotateSphereActionFromPoint(const Vector3& fromPoint, const Vector3& toLocation,
                                                                double duration, std::function<void()> completion) {
    const auto centre = geometryNode()->position();
    const auto a = centre - toLocation;
    const auto b = centre - fromPoint;
    const auto axis = b.cross(a).normalized();
    // Rounding can lift the dot product of two unit vectors slightly above 1, where acos has no
    // value.
    const float cosine = std::min(1.0f, b.normalized().dot(a.normalized()));
    float angle = std::acos(cosine);
    // Parallel or opposite directions give no axis: turning is then left out.
    const bool usable = std::isfinite(axis.x) && std::isfinite(axis.y) && std::isfinite(axis.z) && std::isfinite(angle);
    if (!usable) angle = 0;
    return SphereAction{scene::Action::rotateBy(angle, usable ? axis : Vector3{0, 1, 0}, duration), geometryNode(),
                        std::move(completion)};
}

// Brings a location to the globe's front, the side facing +z. The radius is taken without the
// zoom, since just the direction from the centre counts.
SphereAction SKGlobeViewController::rotateSphereActionToLocation(const Vector3& location, double duration,
                                                                 std::function<void()> completion) {
    const auto front = geometryNode()->position() + Vector3{0, 0, radius};
    return rotateSphereActionFromPoint(location, front, duration, std::move(completion));
}

SphereAction SKGlobeViewController::rotateSphereAroundVerticalAxesAction(const Vector3& location, double duration,
                                                                         std::function<void()> completion) {
    // The angle is measured in the x-z plane from +z: a location at (1, 0, 0) gives 0 - 90 = -90
    // degrees, which turns it to (0, 0, 1). Its height plays no part, so the globe stays upright.
    const float angle = std::atan2(location.z, location.x) - std::numbers::pi_v<float> / 2;
    return SphereAction{scene::Action::rotateBy(angle, {0, 1, 0}, duration), geometryNode(), std::move(completion)};
}

SphereAction SKGlobeViewController::rotateSphereActionToNode(const std::shared_ptr<scene::Node>& node, double duration,
                                                             std::function<void()> completion) {
    const auto location = node ? positionInWorld(*node) : Vector3{};
    if (panType_ == PanType::fixedVertical)
        return rotateSphereAroundVerticalAxesAction(location, duration, std::move(completion));
    return rotateSphereActionToLocation(location, duration, std::move(completion));
}

// Returns a zoom that fits the group and a turn to its middle. Null nodes are skipped; if none is
// left, the list is empty and the completion is not called.
std::vector<SphereAction> SKGlobeViewController::rotateSphereActionToNodeGroup(
    const std::vector<std::shared_ptr<scene::Node>>& nodes, double duration, std::function<void()> completion) {
    std::vector<Vector3> positions;
    for (const auto& node : nodes)
        if (node) positions.push_back(positionInWorld(*node));
    if (positions.empty()) return {};
    Vector3 centre;
    for (const auto& position : positions) centre += position;
    centre = centre / static_cast<float>(positions.size());
    // The spread is the greatest distance from the mean position. A single node gives 0 and gets
    // the highest level, which also avoids a division by zero.
    float spread = 0;
    for (const auto& position : positions) spread = std::max(spread, (position - centre).length());
    float level = maxZoomLevel();
    if (spread > 0) {
        const float depth = sceneView()->projectPoint({0, 0, 0}).z;
        const auto bounds = sceneView()->bounds();
        const auto width = static_cast<float>(bounds.width());
        const auto middle = static_cast<float>(bounds.midY());
        const auto left = sceneView()->unprojectPoint({width * 0.1f, middle, depth});
        const auto right = sceneView()->unprojectPoint({width * 0.9f, middle, depth});
        // Half the world width of the middle 80 percent of the view. The positions were measured
        // at the current zoom, so the ratio scales that level: zoom 1, half 4 and spread 2 give 2,
        // unless the maximum is lower.
        const float half = (right.x - left.x) / 2;
        level = std::min(maxZoomLevel(), zoomLevel * (half / spread));
    }
    // The completion belongs to the turn, so it marks the end of the whole move when the two are
    // played in this order.
    return {zoomAction(level, duration), rotateSphereActionToLocation(centre, 0.1, std::move(completion))};
}

// The controller learns the new level after the scaling has ended and before the caller's
// completion runs. The weak reference keeps a pending zoom from holding the controller; the
// completion runs even if the controller is gone.
SphereAction SKGlobeViewController::zoomAction(float level, double duration, std::function<void()> completion) {
    auto weak = platform::weakSelf(this);
    auto finished = [weak, level, completion = std::move(completion)] {
        if (auto self = weak.lock()) self->globeDidChangeZoomLevel(level);
        if (completion) completion();
    };
    return SphereAction{scene::Action::scaleTo(level, duration), geometryNode(), std::move(finished)};
}

SphereAction SKGlobeViewController::adjustCameraPositionAction(std::function<void()> completion) {
    // Both borders are unprojected at the depth of the world origin, which makes them comparable
    // with the zoomed radius.
    const float depth = sceneView()->projectPoint({0, 0, 0}).z;
    const float top = sceneView()->unprojectPoint({0, panningTopBorder, depth}).y;
    const auto height = static_cast<float>(sceneView()->bounds().height());
    const float bottom = sceneView()->unprojectPoint({0, height - panningBottomBorder, depth}).y;
    const float scaled = radius * zoomLevel;
    std::shared_ptr<scene::Action> action;
    if (top < -scaled) action = scene::Action::moveBy({0, std::fabs(top + scaled), 0}, 0.3);
    else if (bottom > scaled) action = scene::Action::moveBy({0, -(bottom - scaled), 0}, 0.3);
    else action = scene::Action::moveBy({0, 0, 0}, 0);
    return SphereAction{std::move(action), geometryNode(), std::move(completion)};
}

}  // namespace viz
