#include "Platform/Scene/Scene.h"

#include <algorithm>
#include <cstdint>

#include "Platform/Scene/Node.h"
#include "Platform/Scene/Private/ActionEngine.h"
#include "Platform/Scene/Private/HiddenSubtrees.h"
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
    scene->root_->rare().rootOf = scene;
    return scene;
}

void Scene::update() { evaluate(nullptr); }

namespace {
// How many steps of the walk ahead a node, then what it points at, then what
// those point at are asked for, and how much of each node.
constexpr std::size_t nodesAhead = 12;
constexpr std::size_t listsAhead = 6;
constexpr std::size_t constraintsAhead = 3;
constexpr int nodeLines = 5;

// Always inlined: a function that only prefetches has no effect the compiler
// can see, so a call to it that is not inlined is dropped.
[[gnu::always_inline]] inline void prefetchLines(const void* address, int lines) {
    if (!address) return;
    const auto* bytes = static_cast<const char*>(address);
    for (int line = 0; line < lines; ++line) __builtin_prefetch(bytes + 64 * line);
}

// Every line the object's first `size` bytes lie on, wherever it starts.
template <std::size_t size>
[[gnu::always_inline]] inline void prefetchObject(const void* address) {
    if (!address) return;
    const auto first = reinterpret_cast<std::uintptr_t>(address) & ~std::uintptr_t{63};
    const auto last = (reinterpret_cast<std::uintptr_t>(address) + size - 1) & ~std::uintptr_t{63};
    for (std::uintptr_t line = first; line <= last; line += 64) __builtin_prefetch(reinterpret_cast<const void*>(line));
}
}  // namespace

void Scene::evaluate(std::vector<detail::Drawable>* drawables, detail::HiddenSubtrees* passOver) {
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
    // Thousands of nodes, their lists and constraints lie scattered in memory,
    // and each read through a node waits on the one before. The last walk's
    // record says what this one will read next, in order: each is asked for
    // some steps ahead, so it has arrived when its turn comes. The record is
    // written over as the walk goes, each step once the steps after it have
    // been read: a globe's record runs to a few megabytes, kept once.
    auto& record = index_->walk;
    const std::size_t known = record.size();
    std::size_t step = 0;
    std::vector<Frame> stack;
    stack.reserve(64);
    stack.push_back({root_.get(), 1.0, false});
    while (!stack.empty()) {
        if (step + nodesAhead < known) prefetchLines(record[step + nodesAhead].node, nodeLines);
        if (step + listsAhead < known) {
            const detail::SceneIndex::Step& ahead = record[step + listsAhead];
            // A marker's three children and a label's two constraints, on two
            // lines unless the list starts early enough on one.
            for (const void* list : ahead.lists) prefetchObject<48>(list);
            prefetchObject<sizeof(detail::SubtreeShape)>(ahead.shape);
            prefetchLines(ahead.fold, 2);
        }
        if (step + constraintsAhead < known) {
            // A block's constraint holds its captures and the call it makes in
            // 128 bytes, on three lines unless it starts on one: the call's
            // line was the one left out.
            for (const void* constraint : record[step + constraintsAhead].constraints) prefetchObject<128>(constraint);
        }
        const Frame frame = stack.back();
        stack.pop_back();
        const Node& node = *frame.node;
        detail::SceneIndex::Step& visit = step < known ? (record[step] = {}) : record.emplace_back();
        ++step;
        visit.node = &node;
        detail::NodeAccess::readsOf(node, visit.lists, visit.constraints);
        if (passOver && node.constraints_ && !node.constraints_->empty()) {
            const bool passed = passOver->passesOver(node);
            if (const detail::SubtreeShape* shape = node.shape_.get()) {
                visit.shape = shape;
                visit.fold = shape->folds.empty() ? nullptr : shape->folds.front();
            }
            // Passed over, it has the next walk read its shape, not its children.
            if (passed) {
                visit.lists[0] = nullptr;
                continue;
            }
        }
        const Matrix4 world = node.computeWorld(true);
        const bool hidden = frame.hidden || node.isHidden();
        const double opacity = frame.opacity * std::clamp(detail::NodeAccess::ownOpacity(node), 0.0, 1.0);
        if (drawables && !hidden && node.geometry()) {
            drawables->push_back({&node, opacity, world, node.geometry().get(), node.renderingOrder()});
            if (passOver) passOver->listed(drawables->back());
        }
        const auto& children = node.childNodes();
        for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back({it->get(), opacity, hidden});
    }
    record.resize(step);
    detail::keepRoomFor(record, step);
    detail::endEvaluation();
    evaluatedGeneration_ = detail::transformGeneration();
}

void Scene::updateIfNeeded() {
    // Running actions move nodes only as the clock moves: within one instant,
    // a second hit test or projection finds the tree as the first left it.
    detail::ActionEngine::shared().applyDue();
    if (evaluatedGeneration_ != detail::transformGeneration()) update();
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
