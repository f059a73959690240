#include "Platform/Scene/Scene.h"

#include <algorithm>

#include "Platform/Scene/Node.h"
#include "Platform/Scene/Private/ActionEngine.h"
#include "Platform/Scene/Private/NodeAccess.h"
#include "Platform/Scene/Private/SceneChanges.h"
#include "Platform/Scene/Private/SceneIndex.h"

namespace scene {

Scene::Scene() : index_(std::make_unique<detail::SceneIndex>()) {}

Scene::~Scene() = default;

std::shared_ptr<Scene> Scene::create() {
    auto scene = std::make_shared<Scene>();
    scene->root_ = Node::create();
    scene->root_->setName("root");
    scene->root_->rootOf_ = scene;
    return scene;
}

void Scene::update() { evaluate(nullptr); }

void Scene::evaluate(std::vector<detail::Drawable>* drawables) {
    detail::ActionEngine::shared().applyDue();
    if (drawables) drawables->clear();
    // Depth first in child order, so a parent's constrained transform is in
    // place before its children's constraints read it. Plain pointers: nodes
    // that constraint blocks take out of the tree are kept alive meanwhile.
    struct Frame {
        const Node* node;
        double opacity;
        bool hidden;
    };
    detail::beginEvaluation();
    std::vector<Frame> stack;
    stack.reserve(64);
    stack.push_back({root_.get(), 1.0, false});
    while (!stack.empty()) {
        const Frame frame = stack.back();
        stack.pop_back();
        const Node& node = *frame.node;
        const Matrix4 world = node.computeWorld(true);
        const bool hidden = frame.hidden || node.isHidden();
        const double opacity = frame.opacity * std::clamp(detail::NodeAccess::ownOpacity(node), 0.0, 1.0);
        if (drawables && !hidden && node.geometry()) drawables->push_back({&node, opacity, world, node.geometry().get()});
        const auto& children = node.childNodes();
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            // Thousands of nodes lie scattered in memory: each one asked for
            // when it is stacked is there by the time it is evaluated.
            // Its transforms lie a few lines into it.
            const auto* child = reinterpret_cast<const char*>(it->get());
            for (int line = 0; line < 4; ++line) __builtin_prefetch(child + 64 * line);
            stack.push_back({it->get(), opacity, hidden});
        }
    }
    detail::endEvaluation();
    evaluatedGeneration_ = detail::transformGeneration();
}

void Scene::updateIfNeeded() {
    if (detail::ActionEngine::shared().hasRunningActions() || evaluatedGeneration_ != detail::transformGeneration()) {
        update();
    }
}

}  // namespace scene

namespace scene::detail {

const SceneIndex& SceneIndexAccess::index(const Scene& scene) {
    SceneIndex& index = *scene.index_;
    const auto generation = transformGeneration();
    if (index.generation == generation && index.stamp != 0) return index;
    static std::uint64_t nextStamp = 1;
    index.stamp = nextStamp++;
    index.generation = generation;
    index.entries.clear();
    // Depth first with an explicit stack; a node's range closes when its
    // subtree has been listed.
    struct Frame {
        const Node* node;
        std::size_t child;
    };
    std::vector<Frame> stack{{scene.rootNode().get(), 0}};
    NodeAccess::indexBegin(*scene.rootNode()) = 0;
    while (!stack.empty()) {
        Frame& top = stack.back();
        if (top.child == 0) {
            NodeAccess::indexBegin(*top.node) = static_cast<std::uint32_t>(index.entries.size());
            NodeAccess::indexStamp(*top.node) = index.stamp;
            Vector3 centre;
            float radius;
            if (NodeAccess::worldBounds(*top.node, centre, radius)) index.entries.push_back({top.node, centre, radius});
        }
        const auto& children = top.node->childNodes();
        if (top.child < children.size()) {
            const Node* child = children[top.child++].get();
            stack.push_back({child, 0});
        } else {
            NodeAccess::indexEnd(*top.node) = static_cast<std::uint32_t>(index.entries.size());
            stack.pop_back();
        }
    }
    return index;
}

}  // namespace scene::detail
