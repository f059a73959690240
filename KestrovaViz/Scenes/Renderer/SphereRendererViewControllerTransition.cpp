// Turning the shown model into a new one with animation: what the new model
// lacks fades out, then the markers both models hold move to their new places.

#include "KestrovaViz/Scenes/Renderer/SphereRendererViewController.h"
#include "Platform/Dispatch/DispatchQueue.h"

namespace viz {

void SphereRendererViewController::transform(const std::shared_ptr<RenderingDataModel>& data,
                                             const std::shared_ptr<RenderingStyleModel>& style,
                                             std::function<void()> completionBlock) {
    // The markers still to come of the shown model take part in the move.
    completePendingDisplay();
    // Text nodes go at once, without taking part in the fade.
    globeVC->clearNodes(dataModel->textNodes);
    // Set before the move starts, because refreshStyle renders the moved markers with whatever
    // style is stored here.
    renderingStyle = style;
    auto weak = platform::weakSelf(this);
    // The move waits for the removal's callback. If the controller is gone by then, neither the
    // move nor the completion block runs.
    removeUnnecessaryNodes(data, [weak, data, completionBlock = std::move(completionBlock)] {
        if (auto self = weak.lock()) self->moveNodesToNewPlaces(data, completionBlock);
    });
}

void SphereRendererViewController::removeUnnecessaryNodes(const std::shared_ptr<RenderingDataModel>& data,
                                                          std::function<void()> completionBlock) {
    std::vector<std::shared_ptr<scene::Node>> nodes;
    // Despite its name, this gathers the nodes to be removed, leaving out view models that have
    // none.
    auto keep = [&nodes](const std::shared_ptr<scene::Node>& node) {
        if (node) nodes.push_back(node);
    };
    for (const auto& account : dataModel->missingAccounts(*data)) keep(account->node());
    // Connections and facets are gathered without asking whether the new model holds them too,
    // both from the groups and from the groupless lists.
    for (const auto& group : dataModel->displayGroups)
        for (const auto& connection : group->accountConnections) keep(connection->node());
    for (const auto& connection : dataModel->grouplessConnections) keep(connection->node());
    for (const auto& group : dataModel->displayGroups)
        for (const auto& facet : group->facets) keep(facet->node());
    for (const auto& facet : dataModel->grouplessFacets) keep(facet->node());
    globeVC->remove(nodes, true, std::move(completionBlock));
}

void SphereRendererViewController::moveNodesToNewPlaces(const std::shared_ptr<RenderingDataModel>& data,
                                                        std::function<void()> completionBlock) {
    // Counts the moves under way and posts the completion when the last one ends, in a later turn
    // of the main queue and not inside that move's callback.
    struct Group {
        // Starts at one for the loop itself, so that a move finishing at once cannot bring the
        // count to zero early. Two markers take it to 3, the end of the loop to 2, and their
        // callbacks to 0.
        std::size_t pending = 1;
        std::function<void()> completion;
        void leave() {
            if (--pending == 0 && completion) platform::DispatchQueue::main().async(completion);
        }
    };
    auto group = std::make_shared<Group>();
    group->completion = std::move(completionBlock);
    for (const auto& old : dataModel->intersectedAccounts(*data)) {
        auto node = old->node();
        if (!node) continue;
        // The two models may hold separate view models for one account, so the counterpart is
        // found by value; the first match in group order is taken.
        std::shared_ptr<VizUserAccountViewModel> current;
        for (const auto& displayGroup : data->displayGroups) {
            for (const auto& candidate : displayGroup->accounts)
                if (candidate && *candidate == *old) {
                    current = candidate;
                    break;
                }
            if (current) break;
        }
        if (!current) continue;
        // The new view model takes over the node already on the globe, so the marker moves instead
        // of being built again.
        current->setNode(node);
        if (auto marker = std::dynamic_pointer_cast<MarkerNode>(node)) refreshStyle(marker, current);
        ++group->pending;
        globeVC->move(node, current->position, true, [group] { group->leave(); });
    }
    // Gives up the loop's own count. With no marker to move this is the last one, so the
    // completion still runs.
    group->leave();
}

void SphereRendererViewController::refreshStyle(const std::shared_ptr<MarkerNode>& node,
                                                const std::shared_ptr<VizUserAccountViewModel>& account) {
    // Not animated: the marker takes its new look at once and only its change of place is
    // animated.
    renderingStyle->renderNode(node, account, false);
}

}  // namespace viz
