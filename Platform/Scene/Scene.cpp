#include "Platform/Scene/Scene.h"

#include "Platform/Scene/Node.h"
#include "Platform/Scene/Private/ActionEngine.h"
#include "Platform/Scene/Private/SceneChanges.h"

namespace scene {

std::shared_ptr<Scene> Scene::create() {
    auto scene = std::make_shared<Scene>();
    scene->root_ = Node::create();
    scene->root_->setName("root");
    scene->root_->rootOf_ = scene;
    return scene;
}

void Scene::update() {
    detail::ActionEngine::shared().applyDue();
    // Depth first in child order, so a parent's constrained transform is in
    // place before its children's constraints read it.
    // Shared references: a constraint block may take nodes out of the tree.
    std::vector<std::shared_ptr<Node>> stack{root_};
    while (!stack.empty()) {
        auto node = std::move(stack.back());
        stack.pop_back();
        node->computeWorld(true);
        const auto& children = node->childNodes();
        for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(*it);
    }
    evaluatedGeneration_ = detail::transformGeneration();
}

void Scene::updateIfNeeded() {
    if (detail::ActionEngine::shared().hasRunningActions() || evaluatedGeneration_ != detail::transformGeneration()) {
        update();
    }
}

}  // namespace scene
