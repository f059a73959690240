/*
 * Hosts the globe's view controller and turns the data model's accounts into markers on it. The
 * display functions read a model, ask the rendering style for sizes and selectability, let the
 * globe create the node and return it to the caller. displayPath stores each marker in its
 * account, and that link is what displayLabel and shownAccounts later rely on, so an account has
 * to be displayed before it can get a label or be reported to accessibility. clearAll hands the
 * nodes back to the globe for removal.
 */
#include "KestrovaViz/Scenes/Renderer/RendererViewController.h"

#include <algorithm>
#include <cmath>

#include "Platform/UI/Layout/LayoutConstraint.h"

namespace viz {

RendererViewController::RendererViewController(float radius, ui::Point centerOffset, float cameraDistance)
    : globeVC(SKGlobeViewController::create(radius, centerOffset, cameraDistance)),
      dataModel(RenderingDataModel::create(DefaultRenderingStateModel::create())),
      // The style's sphere radius, whatever the globe's own radius is.
      renderingStyle(DefaultSphereRenderingStyleModel::create(5.0f)) {}

RendererViewController::~RendererViewController() = default;

void RendererViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    auto container = view();
    auto globeView = globeVC->view();
    globeView->setFrame(container->bounds());
    container->addSubview(globeView);
    // The globe's view keeps filling this one as it resizes.
    globeView->setTranslatesAutoresizingMaskIntoConstraints(false);
    // The constraints tie the globe's view to the container, so it has to be a subview of it by
    // now.
    ui::LayoutConstraint::activate({
        globeView->leadingAnchor().constraintEqualTo(container->leadingAnchor()),
        globeView->trailingAnchor().constraintEqualTo(container->trailingAnchor()),
        globeView->topAnchor().constraintEqualTo(container->topAnchor()),
        globeView->bottomAnchor().constraintEqualTo(container->bottomAnchor()),
    });
    addChild(globeVC);
    globeVC->didMoveToParent(this);
    // The callback is stored in a scene view that this controller keeps alive through `globeVC`; a
    // strong capture would make a cycle and neither would be freed. Once the controller is gone it
    // yields an empty list.
    globeVC->sceneView()->accessibilityElements = [weak = platform::weakSelf(this)] {
        auto self = weak.lock();
        return self ? self->shownAccounts() : std::vector<scene::AccessibilityElement>{};
    };
}

// Works everything out afresh on each call, from where the markers stand at that moment, so
// rotation and zoom need no notification. Elements come in the order of groups and their accounts.
std::vector<scene::AccessibilityElement> RendererViewController::shownAccounts() const {
    std::vector<scene::AccessibilityElement> shown;
    const auto& sceneView = globeVC->sceneView();
    const ui::Rect bounds = sceneView->bounds();
    // A marker nearer than the globe's centre is on the side that faces the viewer; the far side's are hidden.
    const float centreDepth = sceneView->projectPoint(globeVC->geometryNode()->worldPosition()).z;
    for (const auto& group : dataModel->displayGroups) {
        if (!group) continue;
        for (const auto& account : group->accounts) {
            auto marker = account ? account->node() : nullptr;
            // Skips accounts that have no marker yet, and markers that hang in no scene, are
            // hidden or are fully transparent.
            if (!marker || !marker->parent() || marker->isHidden() || marker->opacity() <= 0) continue;
            const scene::Vector3 world = marker->worldPosition();
            const scene::Vector3 point = sceneView->projectPoint(world);
            // Only the marker's centre is tested against the bounds: one whose centre lies just
            // outside is left out even if part of its disc still shows.
            if (point.z >= centreDepth || !bounds.contains({point.x, point.y})) continue;
            // The touch disc's radius on screen, the globe's zoom included.
            const float radius = renderingStyle->touchableRadius(account) * globeVC->zoomLevel;
            const scene::Vector3 edge = sceneView->projectPoint({world.x + radius, world.y, world.z});
            // The distance between the two projected points is half the side of a square around
            // the centre. With the centre at (100, 50) and the edge at (112, 50), half is 12 and
            // the frame starts at (88, 38), 24 wide and high. The floor of 1 keeps a tiny marker's
            // frame at least 2 by 2.
            const double half = std::max(1.0, std::hypot(double(edge.x - point.x), double(edge.y - point.y)));
            shown.push_back({account->name(), {point.x - half, point.y - half, 2 * half, 2 * half}});
        }
    }
    return shown;
}

void RendererViewController::clearAll() {
    globeVC->clearNodes(dataModel->textNodes);
    for (const auto& group : dataModel->displayGroups) globeVC->clearNodes(group->groupNodes);
    std::vector<std::shared_ptr<scene::Node>> nodes;
    // A missing connection or facet adds a null entry, so clearNodes has to cope with nulls in
    // this list.
    for (const auto& connection : dataModel->grouplessConnections)
        nodes.push_back(connection ? connection->node() : nullptr);
    for (const auto& facet : dataModel->grouplessFacets) nodes.push_back(facet ? facet->node() : nullptr);
    globeVC->clearNodes(nodes);
}

// Returns one node per account, with row i at index i; a row whose account is null still fills its
// place with an empty node. No model or no such group gives an empty list.
std::vector<std::shared_ptr<scene::Node>> RendererViewController::displaySection(
    std::int64_t section, const std::shared_ptr<RenderingDataModel>& model) {
    std::vector<std::shared_ptr<scene::Node>> nodes;
    auto group = model ? model->groupAt(section) : nullptr;
    if (!group) return nodes;
    const auto count = static_cast<std::int64_t>(group->accounts.size());
    nodes.reserve(static_cast<std::size_t>(count));
    for (std::int64_t row = 0; row < count; ++row) nodes.push_back(displayPath(IndexPath{section, row}, model));
    return nodes;
}

std::shared_ptr<scene::Node> RendererViewController::displayPath(const IndexPath& path,
                                                                 const std::shared_ptr<RenderingDataModel>& model) {
    auto group = model ? model->groupAt(path.section) : nullptr;
    // A path that leads to no account gives a bare node outside the globe, not null. With three
    // accounts, rows 0 to 2 are valid, while -1 and 3 end here. The sign is checked before the
    // cast, which would turn -1 into a huge index.
    if (!group || path.row < 0 || path.row >= static_cast<std::int64_t>(group->accounts.size()) ||
        !group->accounts[static_cast<std::size_t>(path.row)])
        return scene::Node::create();
    const auto& account = group->accounts[static_cast<std::size_t>(path.row)];
    const auto position = account->position;
    const float touchRadius = renderingStyle->touchableRadius(account);
    const auto count = renderingStyle->countOfContentLevels();
    const bool selectable = renderingStyle->canSelectForAccount(account);
    auto marker = globeVC->addCylinderMarker(position, touchRadius, account, count, selectable);
    // Styling comes after creation because it works on the finished marker, whose number of
    // content cylinders was set from the style's own level count above.
    renderingStyle->renderNode(marker, account, false);
    account->setNode(marker);
    return marker;
}

// Keeps the order and length of the input, one node for each entry.
std::vector<std::shared_ptr<scene::Node>> RendererViewController::displayConnections(
    const std::vector<std::shared_ptr<VizUserAccountConnectionViewModel>>& connections) {
    std::vector<std::shared_ptr<scene::Node>> nodes;
    for (const auto& connection : connections) nodes.push_back(displayConnection(connection));
    return nodes;
}

std::shared_ptr<scene::Node> RendererViewController::displayConnection(
    const std::shared_ptr<VizUserAccountConnectionViewModel>&) {
    return scene::Node::create();
}

std::vector<std::shared_ptr<scene::Node>> RendererViewController::displayFacets(
    const std::vector<std::shared_ptr<FacetViewModel>>& facets) {
    std::vector<std::shared_ptr<scene::Node>> nodes;
    for (const auto& facet : facets) nodes.push_back(displayFacet(facet));
    return nodes;
}

std::shared_ptr<scene::Node> RendererViewController::displayFacet(const std::shared_ptr<FacetViewModel>&) {
    return scene::Node::create();
}

// Unlike the other display functions this one can return null: without an account, or before the
// account has a marker, there is nothing to attach the text to.
std::shared_ptr<TouchableSceneLabelNode> RendererViewController::displayLabel(
    const std::shared_ptr<SceneLabel>& label, const std::shared_ptr<VizUserAccountViewModel>& account) {
    auto marker = account ? account->node() : nullptr;
    if (!marker) return nullptr;
    return globeVC->addText(label, marker, account, true);
}

}  // namespace viz
