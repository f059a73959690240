#include "Platform/Scene/Constraint.h"

#include <cmath>

#include "Platform/Scene/Node.h"
#include "Platform/Scene/Private/SceneChanges.h"

namespace scene {

void Constraint::declare(Placement placement, std::shared_ptr<const bool> foldCondition) {
    placement_ = placement;
    foldCondition_ = std::move(foldCondition);
    detail::shapeChanged();
}

bool Constraint::foldsWithParentNear(const Vector3& parentPosition, float slack) const {
    if (placement_ != Placement::foldsBehindParent) return false;
    if (foldCondition_ && !*foldCondition_) return false;
    return parentPosition.z < -slack;
}

std::shared_ptr<LookAtConstraint> LookAtConstraint::create(const std::shared_ptr<Node>& target) {
    auto constraint = std::make_shared<LookAtConstraint>();
    // Turns the node where it stands, its axes as long as they were.
    constraint->declare(Placement::keepsPositionAndSize);
    constraint->target_ = target;
    constraint->targetAddress_ = target.get();
    return constraint;
}

void LookAtConstraint::setTarget(const std::shared_ptr<Node>& target) {
    target_ = target;
    targetAddress_ = target.get();
    detail::transformsChanged();
}

Matrix4 LookAtConstraint::apply(Node& node, const Matrix4& proposed) {
    // Checked, not locked: taking a reference on every marker of every frame
    // costs an atomic operation each, and nothing frees the target while
    // this runs on the main thread.
    if (target_.expired()) return proposed;
    const Node* target = targetAddress_;
    const Vector3 position = proposed.translationPart();
    const Vector3 toward = target->worldTransform().translationPart() - position;
    if (toward.length() == 0) return proposed;
    // The node's +z points away from the target, so its −z looks at it.
    const Vector3 z = (-toward).normalized();
    Vector3 up{0, 1, 0};
    if (std::fabs(z.dot(up)) > 0.9999f) up = {0, 0, z.y > 0 ? -1.0f : 1.0f};
    const Vector3 x = up.cross(z).normalizedOrZero();
    const Vector3 y = z.cross(x);
    const Vector3 s = proposed.scalePart();
    Matrix4 m;
    m.m11 = x.x * s.x;
    m.m12 = x.y * s.x;
    m.m13 = x.z * s.x;
    m.m21 = y.x * s.y;
    m.m22 = y.y * s.y;
    m.m23 = y.z * s.y;
    m.m31 = z.x * s.z;
    m.m32 = z.y * s.z;
    m.m33 = z.z * s.z;
    m.m41 = position.x;
    m.m42 = position.y;
    m.m43 = position.z;
    return m;
}

TransformConstraint::TransformConstraint(Block block) {
    if (block) hold<Block>(std::move(block));
}

TransformConstraint::~TransformConstraint() {
    if (destroy_) destroy_(room_);
}

std::shared_ptr<TransformConstraint> TransformConstraint::create(Block block) {
    return std::make_shared<TransformConstraint>(std::move(block));
}

Matrix4 TransformConstraint::apply(Node& node, const Matrix4& proposed) {
    return call_ ? call_(room_, node, proposed) : proposed;
}

}  // namespace scene
