#include "Platform/Scene/Node.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Platform/Scene/Action.h"
#include "Platform/Scene/Camera.h"
#include "Platform/Scene/Constraint.h"
#include "Platform/Scene/Private/ActionEngine.h"
#include "Platform/Scene/Private/HiddenSubtrees.h"
#include "Platform/Scene/Private/SceneChanges.h"
#include "Platform/Scene/Scene.h"

namespace scene {

namespace detail {

namespace {
std::uint64_t transformCounter = 1;
std::uint64_t listingCounter = 1;
std::uint64_t contentCounter = 1;
std::uint64_t shapeCounter = 1;
void (*contentObserver)() = nullptr;
}  // namespace

std::uint64_t transformGeneration() { return transformCounter; }
std::uint64_t listingGeneration() { return listingCounter; }
void listingChanged() { ++listingCounter; }
std::uint64_t contentGeneration() { return contentCounter; }
std::uint64_t shapeGeneration() { return shapeCounter; }
void shapeChanged() { ++shapeCounter; }
void transformsChanged() {
    ++transformCounter;
    contentChanged();
}
void contentChanged() {
    ++contentCounter;
    if (contentObserver) contentObserver();
}
void setContentObserver(void (*observer)()) { contentObserver = observer; }

namespace {
int evaluationDepth = 0;
std::vector<std::shared_ptr<Node>>& graveyard() {
    static std::vector<std::shared_ptr<Node>> nodes;
    return nodes;
}
}  // namespace

bool evaluating() { return evaluationDepth > 0; }
void keepUntilEvaluated(std::shared_ptr<Node> node) { graveyard().push_back(std::move(node)); }
void beginEvaluation() { ++evaluationDepth; }
void endEvaluation() {
    if (--evaluationDepth == 0) {
        auto released = std::move(graveyard());
        graveyard().clear();
    }
}

}  // namespace detail

namespace {
// Constraint runs in progress (blocks may read other nodes, which run theirs),
// and the lists replaced while they run.
int constraintRuns = 0;
std::vector<Node::ConstraintList>& retiredConstraints() {
    static std::vector<Node::ConstraintList> lists;
    return lists;
}
}  // namespace

std::shared_ptr<Node> Node::create(std::shared_ptr<Geometry> geometry) {
    auto node = std::make_shared<Node>();
    node->geometry_ = std::move(geometry);
    return node;
}

Node::Node() = default;

Node::~Node() {
    for (auto& running : runningActions()) running->removed = true;
    for (auto& child : children_) child->parent_ = nullptr;
}

std::shared_ptr<Node> Node::parent() const {
    return parent_ ? std::static_pointer_cast<Node>(parent_->weak_from_this().lock()) : nullptr;
}

void Node::applyDueActions() const {
    // A scene evaluation brought every action to its instant before it began:
    // a frame shows one instant, and constraint blocks that read nodes on
    // every frame would otherwise ask the clock each time.
    if (actions_ && !actions_->empty() && !detail::evaluating()) detail::ActionEngine::shared().applyDue();
}

const Node::RunningActions& Node::runningActions() const {
    static const RunningActions none;
    return actions_ ? *actions_ : none;
}

Node::RunningActions& Node::runningActionsToChange() {
    if (!actions_) actions_ = std::make_unique<RunningActions>();
    return *actions_;
}

Vector3 Node::position() const {
    applyDueActions();
    return position_;
}

void Node::setPosition(const Vector3& position) {
    position_ = position;
    shapeChanged(false);
    detail::transformsChanged();
}

Quaternion Node::orientation() const {
    applyDueActions();
    return orientation_;
}

void Node::setOrientation(const Quaternion& orientation) {
    orientation_ = orientation;
    shapeChanged(false);
    detail::transformsChanged();
}

Vector3 Node::eulerAngles() const { return orientation().eulerAngles(); }

void Node::setEulerAngles(const Vector3& angles) { setOrientation(Quaternion::fromEulerAngles(angles)); }

Vector3 Node::scale() const {
    applyDueActions();
    return scale_;
}

void Node::setScale(const Vector3& scale) {
    scale_ = scale;
    shapeChanged(false);
    detail::transformsChanged();
}

Node::Rare& Node::rare() {
    if (!rare_) rare_ = std::make_unique<Rare>();
    return *rare_;
}

const std::string& Node::name() const {
    static const std::string none;
    return rare_ ? rare_->name : none;
}

void Node::setName(std::string name) {
    if (!rare_ && name.empty()) return;
    rare().name = std::move(name);
}

const std::shared_ptr<Camera>& Node::camera() const {
    static const std::shared_ptr<Camera> none;
    return rare_ ? rare_->camera : none;
}

void Node::setPivot(const Matrix4& pivot) {
    if (rare_ || !pivot.isIdentity()) rare().pivot = pivot;
    shapeChanged(false);
    detail::transformsChanged();
}

Matrix4 Node::localTransform() const {
    // Made from the node's parts each time it is asked for, and the rotation
    // written out here: the frame's walk asks once a node, and a call per
    // node would cost it more than the few products.
    const float x = orientation_.x, y = orientation_.y, z = orientation_.z, w = orientation_.w;
    Matrix4 m;
    // Scale then rotate then translate (rows are points), as the product of
    // the three would give it.
    m.m11 = (1 - 2 * (y * y + z * z)) * scale_.x;
    m.m12 = 2 * (x * y + z * w) * scale_.x;
    m.m13 = 2 * (x * z - y * w) * scale_.x;
    m.m21 = 2 * (x * y - z * w) * scale_.y;
    m.m22 = (1 - 2 * (x * x + z * z)) * scale_.y;
    m.m23 = 2 * (y * z + x * w) * scale_.y;
    m.m31 = 2 * (x * z + y * w) * scale_.z;
    m.m32 = 2 * (y * z - x * w) * scale_.z;
    m.m33 = (1 - 2 * (x * x + y * y)) * scale_.z;
    m.m41 = position_.x;
    m.m42 = position_.y;
    m.m43 = position_.z;
    if (rare_ && !rare_->pivot.isIdentity()) m = rare_->pivot.inverted() * m;
    return m;
}

Matrix4 Node::transform() const {
    applyDueActions();
    return localTransform();
}

void Node::setTransform(const Matrix4& transform) {
    Matrix4 m = !rare_ || rare_->pivot.isIdentity() ? transform : rare_->pivot * transform;
    position_ = m.translationPart();
    scale_ = m.scalePart();
    orientation_ = m.rotationPart();
    shapeChanged(false);
    detail::transformsChanged();
}

Matrix4 Node::worldTransform() const {
    // Within an evaluation, actions are where it put them (see applyDueActions).
    if (!detail::evaluating()) {
        auto& engine = detail::ActionEngine::shared();
        if (engine.hasRunningActions()) engine.applyDue();
    }
    return computeWorld(false);
}

Matrix4 Node::computeWorld(bool forceConstraints) const {
    if (evaluating_) return world_;
    const auto generation = detail::transformGeneration();
    if (!forceConstraints && worldGeneration_ == generation) return world_;
    Matrix4 proposed = parent_ ? localTransform() * parent_->computeWorld(false) : localTransform();
    world_ = proposed;
    worldGeneration_ = generation;
    if (constraints_ && !constraints_->empty()) {
        evaluating_ = true;
        auto& self = const_cast<Node&>(*this);
        // A block may replace the node's list while it runs: what runs is the
        // list as it was, which setConstraints retires until the outermost run
        // ends. Its constraints are read in place: taking a reference to each
        // would touch thousands of scattered counters every frame.
        const std::shared_ptr<Constraint>* running = constraints_->data();
        const std::size_t count = constraints_->size();
        ++constraintRuns;
        for (std::size_t i = 0; i < count; ++i) {
            if (running[i]) world_ = running[i]->apply(self, world_);
        }
        if (--constraintRuns == 0) retiredConstraints().clear();
        evaluating_ = false;
    }
    return world_;
}

void Node::shapeChanged(bool itself) {
    // One new stamp for the node and each ancestor: a subtree's shape is kept
    // with the stamp its root had when it was found.
    static std::uint64_t stamps = 1;
    const std::uint64_t stamp = ++stamps;
    if (itself) shapeStamp_ = stamp;
    for (Node* up = parent_; up; up = up->parent_) up->shapeStamp_ = stamp;
}

void Node::addChildNode(const std::shared_ptr<Node>& child) { insertChildNode(child, children_.size()); }

void Node::insertChildNode(const std::shared_ptr<Node>& child, std::size_t index) {
    if (!child || child.get() == this) return;
    // A node cannot hang under its own descendant.
    for (const Node* up = parent_; up; up = up->parent_) {
        if (up == child.get()) return;
    }
    auto keep = child;
    keep->removeFromParentNode();
    index = std::min(index, children_.size());
    children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(index), keep);
    keep->parent_ = this;
    shapeChanged(true);
    detail::transformsChanged();
}

void Node::removeFromParentNode() {
    Node* parent = parent_;
    if (parent) parent->shapeChanged(true);
    parent_ = nullptr;
    if (parent) parent->detachChild(this);
    detail::transformsChanged();
}

void Node::detachChild(Node* child) {
    auto it = std::find_if(children_.begin(), children_.end(), [child](const auto& c) { return c.get() == child; });
    if (it == children_.end()) return;
    // While a scene is evaluated its walk holds plain pointers: a node taken
    // out by a constraint block lives on until the walk is over.
    if (detail::evaluating()) detail::keepUntilEvaluated(std::move(*it));
    children_.erase(it);
}

std::shared_ptr<Node> Node::childNodeWithName(const std::string& name, bool recursively) const {
    for (const auto& child : children_) {
        if (child->name() == name) return child;
    }
    if (!recursively) return nullptr;
    for (const auto& child : children_) {
        if (auto found = child->childNodeWithName(name, true)) return found;
    }
    return nullptr;
}

std::shared_ptr<Scene> Node::scene() const {
    const Node* node = this;
    while (node->parent_) node = node->parent_;
    return node->rare_ ? node->rare_->rootOf.lock() : nullptr;
}

void Node::setHidden(bool hidden) {
    if (hidden_ == hidden) return;
    hidden_ = hidden;
    detail::contentChanged();
}

double Node::opacity() const {
    applyDueActions();
    return opacity_;
}

void Node::setOpacity(double opacity) {
    if (opacity_ == opacity) return;
    opacity_ = opacity;
    detail::contentChanged();
}

void Node::setRenderingOrder(int order) {
    renderingOrder_ = order;
    detail::listingChanged();
    detail::contentChanged();
}

void Node::setGeometry(std::shared_ptr<Geometry> geometry) {
    geometry_ = std::move(geometry);
    shapeChanged(true);
    detail::listingChanged();
    detail::transformsChanged();
}

void Node::setCamera(std::shared_ptr<Camera> camera) {
    if (rare_ || camera) rare().camera = std::move(camera);
    detail::transformsChanged();
}

void Node::setConstraints(std::optional<ConstraintList> constraints) {
    // Moving the list keeps its elements where they are for the run reading them.
    if (evaluating_ && constraints_) retiredConstraints().push_back(std::move(*constraints_));
    constraints_ = std::move(constraints);
    shapeChanged(true);
    detail::transformsChanged();
}

BoundingBox Node::boundingBox() const {
    constexpr float inf = std::numeric_limits<float>::infinity();
    BoundingBox box{{inf, inf, inf}, {-inf, -inf, -inf}};
    bool any = false;
    auto include = [&](const Vector3& p) {
        box.min = {std::min(box.min.x, p.x), std::min(box.min.y, p.y), std::min(box.min.z, p.z)};
        box.max = {std::max(box.max.x, p.x), std::max(box.max.y, p.y), std::max(box.max.z, p.z)};
        any = true;
    };
    if (geometry_) {
        auto g = geometry_->boundingBox();
        if (!(g.min == Vector3{} && g.max == Vector3{})) {
            include(g.min);
            include(g.max);
        }
    }
    for (const auto& child : children_) {
        auto c = child->boundingBox();
        if (c.min == Vector3{} && c.max == Vector3{}) continue;
        Matrix4 m = child->localTransform();
        for (int i = 0; i < 8; ++i) {
            include(
                m.transformPoint({i & 1 ? c.max.x : c.min.x, i & 2 ? c.max.y : c.min.y, i & 4 ? c.max.z : c.min.z}));
        }
    }
    return any ? box : BoundingBox{};
}

void Node::runAction(const std::shared_ptr<Action>& action, std::function<void()> completion) {
    runAction(action, std::string(), std::move(completion));
}

void Node::runAction(const std::shared_ptr<Action>& action, const std::string& key, std::function<void()> completion) {
    if (!action) return;
    if (!key.empty()) removeActionForKey(key);
    auto running = std::make_shared<detail::RunningAction>();
    running->action = action;
    running->key = key;
    running->completion = std::move(completion);
    detail::ActionEngine::shared().start(*this, std::move(running));
}

std::shared_ptr<Action> Node::actionForKey(const std::string& key) const {
    for (const auto& running : runningActions()) {
        if (!running->removed && running->key == key) return running->action;
    }
    return nullptr;
}

bool Node::hasActions() const { return actions_ && !actions_->empty(); }

void Node::removeAllActions() {
    // Values reached so far stay; bring them up to the present first.
    applyDueActions();
    if (!actions_) return;
    for (auto& running : *actions_) {
        running->removed = true;
        running->completion = nullptr;
    }
    actions_->clear();
}

void Node::removeActionForKey(const std::string& key) {
    applyDueActions();
    if (!actions_) return;
    for (auto& running : *actions_) {
        if (running->key == key) {
            running->removed = true;
            running->completion = nullptr;
        }
    }
    std::erase_if(*actions_, [](const auto& running) { return running->removed; });
}

}  // namespace scene
