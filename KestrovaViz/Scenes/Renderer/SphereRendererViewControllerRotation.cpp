// Moving the globe rather than drawing on it: zooming, vertical centring,
// turning accounts and groups to the front, and the centring request after a drag.

#include <algorithm>
#include <cmath>

#include "KestrovaViz/Extensions/NodeExtensions.h"
#include "KestrovaViz/Scenes/Renderer/SphereRendererViewController.h"

namespace viz {

// The levels are compared exactly, so even a tiny difference runs an action, which then takes over
// the completion.
void SphereRendererViewController::zoom(float level, double duration, std::function<void()> completion) {
    if (level == globeVC->zoomLevel) {
        if (completion) completion();
        return;
    }
    globeVC->run(globeVC->zoomAction(level, duration, std::move(completion)));
}

void SphereRendererViewController::centerVertically(ui::Point position, double duration) {
    // Only the y of the position is used; the centre of the globe's coordinates is what gets
    // aligned.
    moveVertically({0, 0, 0}, position.y, duration);
}

void SphereRendererViewController::moveVertically(const Vector3& centerPosition,
                                                  std::optional<double> verticalAlignment, double duration) {
    // Without an alignment there is no height to move to, so the globe stays where it is
    // vertically.
    if (!verticalAlignment) return;
    if (auto action = globeVC->moveVerticallyAction(centerPosition, *verticalAlignment, duration))
        globeVC->run(*action);
}

// Averages the world positions of the accounts' nodes: (1, 0, 4) and (3, 0, 0) give (2, 0, 2). An
// account listed twice weighs twice.
Vector3 SphereRendererViewController::centerPointForAccounts(const std::vector<VizUserAccount>& accounts,
                                                             const std::shared_ptr<RenderingDataModel>& model) const {
    Vector3 sum;
    std::int64_t count = 0;
    for (const auto& account : accounts) {
        auto viewModel = model->dataForAccount(account);
        auto node = viewModel ? viewModel->node() : nullptr;
        // Skipped accounts stay out of the divisor too: with three accounts and one lacking a
        // node, the sum is divided by two.
        if (!node) continue;
        sum += positionInWorld(*node);
        ++count;
    }
    // When no node was found this divides by zero and the result is not finite. rotateTo depends
    // on that to tell that there is no centre, so a caller has to test the result before using it.
    return sum / static_cast<float>(count);
}

void SphereRendererViewController::rotateTo(const std::vector<VizUserAccount>& accounts,
                                            std::optional<ui::Point> position, bool rotateToClusterCenter,
                                            double duration) {
    // Tested before the pending markers are completed, so that an empty list does not force the
    // whole model to be built in one turn.
    if (accounts.empty()) return;
    // Turning to an account needs its marker, whether or not it has been built yet.
    completePendingDisplay();
    const auto centre = centerPointForAccounts(accounts, dataModel);
    // None of the accounts has a marker: there is no centre to turn to.
    if (!std::isfinite(centre.x) || !std::isfinite(centre.y) || !std::isfinite(centre.z)) return;
    std::optional<double> alignment;
    if (position) alignment = position->y;
    // Without turning to the cluster's centre, the globe only shifts vertically, and not even that
    // when no position was given.
    if (!rotateToClusterCenter) {
        moveVertically(centre, alignment, duration);
        return;
    }
    // In this mode the turn alone brings the centre to the front: neither the position nor the
    // duration is used.
    if (globeVC->panType() == PanType::normal) {
        globeVC->run(globeVC->rotateSphereActionToLocation(centre), [] {});
        return;
    }
    // Otherwise the motion is split in two: a vertical move for the height, then a turn about the
    // vertical axis, both given the same duration.
    moveVertically(centre, alignment, duration);
    globeVC->run(globeVC->rotateSphereAroundVerticalAxesAction(centre, duration), [] {});
}

std::shared_ptr<MarkerNode> SphereRendererViewController::markerFor(const VizUserAccount& account) const {
    auto viewModel = dataModel->dataForAccount(account);
    return viewModel ? std::dynamic_pointer_cast<MarkerNode>(viewModel->node()) : nullptr;
}

void SphereRendererViewController::rotate(const VizUserAccount& account, std::optional<ui::Point>, double duration) {
    // Does nothing when rotateToClosestAccount has already completed the markers, so the scene is
    // not prepared twice.
    completePendingDisplay();
    auto viewModel = dataModel->dataForAccount(account);
    auto marker = viewModel ? viewModel->node() : nullptr;
    if (!marker) return;
    globeVC->runGroup({globeVC->rotateSphereActionToNode(marker, duration)});
}

void SphereRendererViewController::rotateToClosestAccount(const std::vector<VizUserAccount>& accounts,
                                                          ui::Point position) {
    if (accounts.empty()) return;
    completePendingDisplay();
    const auto* chosen = &accounts.front();
    const auto bounds = globeVC->sceneView()->bounds();
    // The position is a fraction of the view: (0.5, 0.25) in a view of 400 by 800 becomes the
    // point (200, 200).
    const ui::Point screen{bounds.width() * position.x, bounds.height() * position.y};
    const auto target = globeVC->closestSpherePoint(screen);
    // Keeps the best account so far and compares each candidate with it. The first is compared
    // with itself, which changes nothing, and on a tie the earlier account stays.
    for (const auto& candidate : accounts) {
        auto candidateViewModel = dataModel->dataForAccount(candidate);
        auto chosenViewModel = dataModel->dataForAccount(*chosen);
        auto candidateMarker = candidateViewModel ? candidateViewModel->node() : nullptr;
        auto chosenMarker = chosenViewModel ? chosenViewModel->node() : nullptr;
        if (!candidateMarker || !chosenMarker) continue;
        const auto p = positionInWorld(*candidateMarker);
        const auto q = positionInWorld(*chosenMarker);
        // With z values of 0.2, 0.9 and 0.9, the second account is chosen.
        if (globeVC->panType() == PanType::normal) {
            // The camera looks from +z: the greatest z faces the viewer most.
            if (p.z > q.z) chosen = &candidate;
        } else if (distance(target, p) > distance(target, q)) {
            // The target lies opposite the touched point: farthest from it is nearest the touch.
            chosen = &candidate;
        }
    }
    rotate(*chosen, position, 0.1);
}

void SphereRendererViewController::autocenterGlobeVC() {
    // A zoom equal to the threshold is enough: with a threshold of 2, a level of 2 asks and 1.9
    // does not.
    if (!globeVC->enableAutoCenterAfterPanning || globeVC->zoomLevel < globeVC->autoCenterZoomLevelThreshold) return;
    if (auto receiver = currentDelegate()) receiver->shouldAutoCenterAccount();
}

}  // namespace viz
