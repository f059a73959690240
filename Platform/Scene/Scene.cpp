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

namespace {
// How far down the stack nodes are fetched ahead, and how much of each.
constexpr std::size_t lookahead = 6;
constexpr int nodeLines = 5;
}  // namespace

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
        // Thousands of nodes, their constraint lists and the constraints lie
        // scattered in memory. A node a few places down the stack is asked for
        // now; nearer the top, it has arrived and what it points at is asked
        // for. Asking for every stacked child at once would flood the memory
        // system with requests that are evicted again before they are used.
        const std::size_t depth = stack.size();
        if (depth > lookahead) {
            const auto* ahead = reinterpret_cast<const char*>(stack[depth - 1 - lookahead].node);
            for (int line = 0; line < nodeLines; ++line) __builtin_prefetch(ahead + 64 * line);
        }
        if (depth > 2) detail::NodeAccess::prefetchLists(*stack[depth - 3].node);
        if (depth > 1) detail::NodeAccess::prefetchConstraints(*stack[depth - 2].node);
        const Frame frame = stack.back();
        stack.pop_back();
        const Node& node = *frame.node;
        const Matrix4 world = node.computeWorld(true);
        const bool hidden = frame.hidden || node.isHidden();
        const double opacity = frame.opacity * std::clamp(detail::NodeAccess::ownOpacity(node), 0.0, 1.0);
        if (drawables && !hidden && node.geometry()) drawables->push_back({&node, opacity, world, node.geometry().get()});
        const auto& children = node.childNodes();
        const std::size_t count = children.size();
        for (std::size_t i = count; i-- > 0;) {
            // The first few children are next: they cannot wait for the lookahead.
            if (i < lookahead) {
                const auto* child = reinterpret_cast<const char*>(children[i].get());
                for (int line = 0; line < nodeLines; ++line) __builtin_prefetch(child + 64 * line);
            }
            stack.push_back({children[i].get(), opacity, hidden});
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
