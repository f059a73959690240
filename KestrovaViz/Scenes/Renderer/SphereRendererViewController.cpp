/*
 * Builds the markers and labels of a model in slices spread over turns of the main queue, and
 * passes touches and globe motion on to the delegate. displayData clears the old scene, stores the
 * model and style and builds the first slice; schedulePendingSlice then adds the rest a frame
 * apart until prepareDisplayedScene reports the end. pendingMarkers_ holds the place where
 * building stands, and displayGeneration_ lets queued work that has been overtaken recognise
 * itself and stop. Code that needs every marker has to call completePendingDisplay first.
 */
#include "KestrovaViz/Scenes/Renderer/SphereRendererViewController.h"

#include <chrono>
#include <limits>

#include "Platform/Dispatch/DispatchQueue.h"

namespace viz {

namespace {

// Gives null for a null object as well as for one of another kind, so the touch handlers below
// filter both with one check.
std::shared_ptr<VizUserAccountViewModel> accountOf(const std::shared_ptr<TouchableNodeObject>& object) {
    return std::dynamic_pointer_cast<VizUserAccountViewModel>(object);
}

}  // namespace

std::shared_ptr<SphereRendererViewController> SphereRendererViewController::create(float radius, ui::Point centerOffset,
                                                                                   float cameraDistance) {
    auto controller = std::make_shared<SphereRendererViewController>(radius, centerOffset, cameraDistance);
    // Registering needs a shared pointer to the finished controller, which its constructor cannot
    // supply.
    controller->globeVC->globeViewDelegate = std::shared_ptr<GlobeViewDelegate>(controller);
    return controller;
}

void SphereRendererViewController::viewDidLoad() {
    RendererViewController::viewDidLoad();
    globeVC->sceneView()->setAutoenablesDefaultLighting(false);
}

void SphereRendererViewController::displayData(const std::shared_ptr<RenderingDataModel>& data,
                                               const std::shared_ptr<RenderingStyleModel>& style) {
    // The delegate is held weakly and locked anew for each report, since an earlier callback may
    // have released or replaced it.
    if (auto receiver = currentDelegate()) receiver->dataWillLoad();
    // Must run before dataModel is replaced: the nodes to take down are found through the model
    // still stored there.
    clearAll();
    renderingStyle = style;
    // The previous model may hold the last references to thousands of markers: they are freed in a turn of
    // their own rather than in this one.
    if (dataModel != data) platform::DispatchQueue::main().async([retired = std::move(dataModel)] {});
    // The move above may have left dataModel null, so nothing may read it before this assignment.
    dataModel = data;
    ++displayGeneration_;
    pendingMarkers_ = PendingMarkers{};
    // The first slice is built within the call. A model of 80 accounts has all its markers before
    // dataDidLoad, while one of 5000 is still partly built when the delegate hears it.
    buildPendingMarkers(markersAtLeastPerTurn, markersPerFrame, sliceBudget);
    displayConnections(data->grouplessConnections);
    displayFacets(data->grouplessFacets);
    if (auto receiver = currentDelegate()) receiver->dataDidLoad();
    if (auto receiver = currentDelegate()) receiver->dataWillAppear();
    if (pendingMarkers_) schedulePendingSlice();
    else prepareDisplayedScene();
}

// Resumes at the group and row held in pendingMarkers_ and may stop in the middle of a group,
// leaving the place there for the next call.
void SphereRendererViewController::buildPendingMarkers(std::size_t atLeast, std::size_t limit, double budget) {
    using clock = std::chrono::steady_clock;
    const auto deadline =
        clock::now() + std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(budget));
    std::size_t built = 0;
    const auto& groups = dataModel->displayGroups;
    // With 100, 300 and 0.006 seconds, a slice whose time is up after 40 markers still goes on to
    // 100, and one with time left stops at 300. The clock is read only once the minimum has been
    // built.
    auto more = [&] { return built < atLeast || (built < limit && clock::now() < deadline); };
    while (pendingMarkers_ && pendingMarkers_->section < groups.size() && more()) {
        auto& next = *pendingMarkers_;
        const auto section = static_cast<std::int64_t>(next.section);
        auto group = dataModel->groupAt(section);
        // A null group counts as empty: it is passed over without using up any of the slice's
        // markers.
        const std::size_t count = group ? group->accounts.size() : 0;
        std::vector<std::shared_ptr<scene::Node>> nodes;
        for (; next.row < count && more(); ++next.row, ++built) {
            const IndexPath path{section, static_cast<std::int64_t>(next.row)};
            auto node = displayPath(path, dataModel);
            auto account = dataModel->accountViewModelAt(path);
            auto marker = std::dynamic_pointer_cast<MarkerNode>(node);
            if (account && marker && renderingStyle->shouldDisplayLabel(account)) displayRenderLabel(account, marker);
            // displayPath returns an empty node for a row without an account, so the list keeps
            // one entry per row.
            nodes.push_back(std::move(node));
        }
        // Appended, not assigned: a group of 250 accounts that is cut at row 100 receives its
        // nodes from several slices, still in row order.
        if (group) group->groupNodes.insert(group->groupNodes.end(), nodes.begin(), nodes.end());
        // A group cut short keeps its section and row, such as section 2, row 100, and the next
        // slice goes on from exactly there.
        if (next.row >= count) {
            ++next.section;
            next.row = 0;
        }
    }
    // An unset pendingMarkers_ is the sign that the model is complete; a model without groups
    // reaches it on the first call.
    if (pendingMarkers_ && pendingMarkers_->section >= groups.size()) pendingMarkers_.reset();
}

void SphereRendererViewController::schedulePendingSlice() {
    auto weak = platform::weakSelf(this);
    const auto generation = displayGeneration_;
    // One slice a frame: the frames between slices draw what is built so far.
    platform::DispatchQueue::main().asyncAfter(frameInterval, [weak, generation] {
        auto self = weak.lock();
        // Stops when the controller is gone, when another model or completePendingDisplay has
        // raised the generation, or when nothing is left to build.
        if (!self || self->displayGeneration_ != generation || !self->pendingMarkers_) return;
        self->buildPendingMarkers(markersAtLeastPerTurn, markersPerFrame, sliceBudget);
        if (self->pendingMarkers_) {
            self->schedulePendingSlice();
            return;
        }
        // Preparing walks the whole scene: it gets a turn of its own.
        platform::DispatchQueue::main().asyncAfter(frameInterval, [weak, generation] {
            // Another frame has passed since the last slice, so the generation is checked again: a
            // model shown meanwhile brings its own preparation.
            auto self = weak.lock();
            if (self && self->displayGeneration_ == generation) self->prepareDisplayedScene();
        });
    });
}

void SphereRendererViewController::completePendingDisplay() {
    // Returning here lets callers ask for completion before each operation without preparing an
    // already complete scene again.
    if (!pendingMarkers_) return;
    constexpr auto all = std::numeric_limits<std::size_t>::max();
    // With the minimum at the largest value the count alone keeps the loop going, so the budget of
    // 0 cannot end it before the last group.
    buildPendingMarkers(all, all, 0);
    // The slice already scheduled finds nothing left and prepares nothing: it is done here.
    ++displayGeneration_;
    prepareDisplayedScene();
}

void SphereRendererViewController::prepareDisplayedScene() {
    auto weak = platform::weakSelf(this);
    // The callback holds the controller weakly because it may come after the controller is gone.
    // It ignores the flag it is given, so dataDidAppear is reported whatever the flag says.
    globeVC->sceneView()->prepare({globeVC->scene()}, [weak](bool) {
        auto self = weak.lock();
        if (!self) return;
        if (auto receiver = self->currentDelegate()) receiver->dataDidAppear();
    });
}

// labelNodes doubles as the record of what has been built: unset means that labels may still be
// built, set means that they exist and are left alone.
void SphereRendererViewController::displayRenderLabel(const std::shared_ptr<VizUserAccountViewModel>& account,
                                                      const std::shared_ptr<MarkerNode>& marker) {
    if (!account) return;
    if (!renderingStyle->shouldDisplayLabel(account)) {
        if (account->labelNodes) {
            globeVC->clearNodes(*account->labelNodes);
            // Unset again so that the labels are built anew if the style later asks for them.
            account->labelNodes.reset();
        }
        return;
    }
    // Labels are built once per view model.
    if (account->labelNodes) return;
    auto labels = renderingStyle->sceneLabels(account);
    // labelNodes stays unset here, so the next call asks the style again. An empty list is
    // different: it is stored below and counts as built.
    if (!labels) return;
    std::vector<std::shared_ptr<scene::Node>> built;
    for (const auto& label : *labels) {
        auto node = displayLabel(label, account);
        if (!node) continue;
        renderingStyle->renderLabel(node, account);
        auto parent = marker ? marker->parent() : nullptr;
        // The zoom is read from the x scale of the marker's parent; without a marker or parent it
        // counts as 1.
        const float zoom = parent ? parent->scale().x : 1.0f;
        const auto level = renderingStyle->level(zoom);
        // A radius of 5 gives an offset of 6, handed to the constraint as (0, -6, 0). It is worked
        // out only while the label is being built, not on later calls.
        const float offset = renderingStyle->radiusForAccountModel(account, level) * 1.2f;
        // Labels draw over the globe: the library itself folds those whose marker it hides.
        node->setConstraints(scene::Node::ConstraintList{
            renderingStyle->transformConstraintLabelNode(node, label, account, Vector3{0, -offset, 0}),
            globeVC->labelOcclusionConstraint(label)});
        built.push_back(node);
    }
    account->labelNodes = std::move(built);
}

void SphereRendererViewController::reloadNodes(const std::vector<IndexPath>& paths, bool animate) {
    std::vector<std::pair<std::shared_ptr<VizUserAccountViewModel>, std::shared_ptr<MarkerNode>>> entries;
    for (const auto& path : paths) {
        auto account = dataModel->accountViewModelAt(path);
        if (!account) continue;
        if (auto marker = std::dynamic_pointer_cast<MarkerNode>(account->node())) entries.emplace_back(account, marker);
    }
    for (const auto& [account, marker] : entries) {
        // A marker that already shows what its rendering would give is left as it is: rendering it again would
        // change nothing on screen, yet have the whole scene worked out and drawn afresh (the selected account
        // picked a second time reloads every marker of its group).
        if (animate || !renderingStyle->rendersUnchanged(marker, account))
            renderingStyle->renderNode(marker, account, animate);
        // Called whether or not the marker was rendered, so that the labels follow the style's
        // present answer in both cases.
        displayRenderLabel(account, marker);
    }
}

void SphereRendererViewController::reloadImages(const IndexPath& item) {
    auto account = dataModel->accountViewModelAt(item);
    if (!account) return;
    auto marker = std::dynamic_pointer_cast<MarkerNode>(account->node());
    if (!marker) return;
    // Goes through all the content levels, not just the one for the present zoom, so that another
    // level does not keep an old image.
    for (const auto& level : renderingStyle->contentLevels()) renderingStyle->renderNodeImages(marker, account, level);
}

void SphereRendererViewController::touchableNodeSelected(const std::shared_ptr<TouchableNode>& node) {
    auto account = node ? accountOf(node->object) : nullptr;
    if (!account) return;
    auto marker = std::dynamic_pointer_cast<MarkerNode>(account->node());
    if (!marker) return;
    // The delegate receives the marker stored in the view model, not the node that was touched,
    // and hears nothing when there is no such marker.
    if (auto receiver = currentDelegate()) receiver->didSelectNode(marker, account);
}

// Unlike a selection, a double tap is reported even when the view model has no marker, since only
// the account is passed on.
void SphereRendererViewController::touchableNodeDidDoubleTapped(const std::shared_ptr<TouchableNode>& node) {
    auto account = node ? accountOf(node->object) : nullptr;
    if (!account) return;
    if (auto receiver = currentDelegate()) receiver->didDoubleTap(account->account());
}

void SphereRendererViewController::touchableNodeDidDoubleFingerDoubleTapped(
    const std::shared_ptr<TouchableNode>& node) {
    // Without a picked marker the gesture still reaches the delegate, with no account.
    auto account = node ? accountOf(node->object) : nullptr;
    if (auto receiver = currentDelegate())
        receiver->didDoubleFingerDoubleTap(account ? account->account() : std::optional<VizUserAccount>());
}

void SphereRendererViewController::sceneLabelSelected(const std::shared_ptr<TouchableSceneLabelNode>& labelNode,
                                                      SceneLabelType) {
    // The label refers to its account weakly: once the view model is gone, selecting the label
    // reports nothing.
    auto account = labelNode ? accountOf(labelNode->object.lock()) : nullptr;
    if (!account) return;
    if (auto receiver = currentDelegate()) receiver->didSelectLabelForAccount(account->account());
}

void SphereRendererViewController::doubleTappedOnGlobeVC() {
    if (auto receiver = currentDelegate()) receiver->didDoubleTapOnGlobeVC();
}

void SphereRendererViewController::globeDidChangeZoomLevel(SKGlobeViewController& globe, float zoomLevel) {
    if (auto receiver = currentDelegate()) receiver->globeDidChangeZoomLevel(globe, zoomLevel);
}

void SphereRendererViewController::globeDidStartDragging(SKGlobeViewController& globe) {
    if (auto receiver = currentDelegate()) receiver->globeDidStartDragging(globe);
}

void SphereRendererViewController::globeDidEndDragging(SKGlobeViewController& globe) {
    if (auto receiver = currentDelegate()) receiver->globeDidEndDragging(globe);
}

void SphereRendererViewController::globeDidEndDecelerating(SKGlobeViewController& globe) {
    if (auto receiver = currentDelegate()) receiver->globeDidEndDecelerating(globe);
    // Asked for after the report and not at the end of a drag, when the globe may still be
    // coasting.
    autocenterGlobeVC();
}

}  // namespace viz
