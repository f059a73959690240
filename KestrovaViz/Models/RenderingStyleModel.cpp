/*
 * Decides how markers and labels look, and builds the constraints that place them. The abstract
 * style ends the process on each decision, while the default style answers with one content level,
 * one marker size and no pictures or labels. Rendering runs from renderNode() through each content
 * level to renderNodeAtLevel(), which sets radius, pictures and transparency on that level's
 * cylinder and then gives the marker its constraint. Constraint blocks run later, during frames,
 * so they hold markers, label nodes and the style weakly and read the style's flag and the label's
 * settings at that time.
 */
#include "KestrovaViz/Models/RenderingStyleModel.h"

#include <cstdio>
#include <cstdlib>

namespace viz {

namespace {

// Calling a decision a style has not made is a programming error.
[[noreturn]] void fatalError(const char* message) {
    std::fprintf(stderr, "Fatal error: %s\n", message);
    // abort() need not flush open streams, so the message is pushed out first or it could be lost.
    std::fflush(stderr);
    std::abort();
}

// The content cylinder of a level, or null when the level's value indexes none.
std::shared_ptr<MarkerCylinderNode> cylinderAt(const MarkerNodeRef& node, const MarkerContentLevelRef& level) {
    // A null marker or level is treated like a level without a cylinder, so callers need only the
    // one test on the result.
    if (!node || !level) return nullptr;
    const auto index = level->value();
    // Compared as signed numbers before the cast, so a negative value cannot turn into a huge
    // index. With two content nodes, values 0 and 1 find a cylinder; -1 and 2 give null.
    if (index < 0 || index >= static_cast<std::int64_t>(node->contentNodes.size())) return nullptr;
    return node->contentNodes[static_cast<std::size_t>(index)];
}

}  // namespace

void AbstractSphereRenderingStyleModel::renderNode(const MarkerNodeRef&, const AccountModelRef&, bool) {
    fatalError("renderNode() has not been implemented");
}
void AbstractSphereRenderingStyleModel::renderNodeAtLevel(const MarkerNodeRef&, const AccountModelRef&,
                                                          const MarkerContentLevelRef&, bool) {
    fatalError("renderNode() has not been implemented");
}
void AbstractSphereRenderingStyleModel::renderNodeImages(const MarkerNodeRef&, const AccountModelRef&,
                                                         const MarkerContentLevelRef&) {
    fatalError("renderNodeImages() has not been implemented");
}
void AbstractSphereRenderingStyleModel::renderNodeTransparency(const MarkerNodeRef&, const AccountModelRef&,
                                                               const MarkerContentLevelRef&) {
    fatalError("renderNodeTransparency() has not been implemented");
}
void AbstractSphereRenderingStyleModel::renderNodeRadius(const MarkerNodeRef&, const AccountModelRef&,
                                                         const MarkerContentLevelRef&) {
    fatalError("renderNodeRadius() has not been implemented");
}
// No return statement is needed in this and the other non-void methods, because fatalError() is
// declared [[noreturn]].
bool AbstractSphereRenderingStyleModel::canSelectForAccount(const AccountModelRef&) {
    // The text names the decision as canSelect(account:), so look for that spelling in the error
    // output, not for the C++ method name.
    fatalError("canSelect(account:) has not been implemented");
}
bool AbstractSphereRenderingStyleModel::canSelectNode(const MarkerNodeRef&, const AccountModelRef&,
                                                      const MarkerContentLevelRef&) {
    fatalError("canSelect(node:account:level:) has not been implemented");
}
float AbstractSphereRenderingStyleModel::radiusForAccountModel(const AccountModelRef&, const MarkerContentLevelRef&) {
    fatalError("radius(node:account:level:) has not been implemented");
}
float AbstractSphereRenderingStyleModel::touchableRadiusAtLevel(const AccountModelRef&, const MarkerContentLevelRef&) {
    fatalError("touchableRadius(node:account:level:) has not been implemented");
}
float AbstractSphereRenderingStyleModel::touchableRadius(const AccountModelRef&) {
    fatalError("touchableRadius(account:) has not been implemented");
}
scene::Material::Contents AbstractSphereRenderingStyleModel::image(const MarkerNodeRef&, const AccountModelRef&,
                                                                   MarkerNodeSide, const MarkerContentLevelRef&) {
    fatalError("image(node:account:side:level:) has not been implemented");
}
float AbstractSphereRenderingStyleModel::alpha(const MarkerNodeRef&, const AccountModelRef&, MarkerNodeSide,
                                               const MarkerContentLevelRef&, const MarkerContentLevelRef&) {
    fatalError("alpha(node:account:side:level:) has not been implemented");
}
MarkerContentLevelRef AbstractSphereRenderingStyleModel::level(float) {
    fatalError("level(zoom:) has not been implemented");
}
std::int64_t AbstractSphereRenderingStyleModel::countOfContentLevels() {
    fatalError("countOfContentLevels() has not been implemented");
}
std::vector<MarkerContentLevelRef> AbstractSphereRenderingStyleModel::contentLevels() {
    fatalError("contentLevels() has not been implemented");
}
std::shared_ptr<scene::TransformConstraint> AbstractSphereRenderingStyleModel::transformConstraintNode(
    const MarkerNodeRef&, const AccountModelRef&) {
    fatalError("transformConstraint(node:account:) has not been implemented");
}
bool AbstractSphereRenderingStyleModel::shouldDisplayLabel(const AccountModelRef&) {
    fatalError("showLabel(forAccount:) has not been implemented");
}
std::optional<std::vector<std::shared_ptr<SceneLabel>>> AbstractSphereRenderingStyleModel::sceneLabels(
    const AccountModelRef&) {
    fatalError("sceneLabels(account:) has not been implemented");
}
void AbstractSphereRenderingStyleModel::renderLabel(const std::shared_ptr<TouchableSceneLabelNode>&,
                                                    const AccountModelRef&) {
    fatalError("renderLabel(node:account:) has not been implemented");
}
std::shared_ptr<scene::TransformConstraint> AbstractSphereRenderingStyleModel::transformConstraintLabelNode(
    const std::shared_ptr<TouchableSceneLabelNode>&, const std::shared_ptr<SceneLabel>&, const AccountModelRef&,
    const scene::Vector3&) {
    fatalError("transformConstraint(labelNode:account:) has not been implemented");
}

void DefaultSphereRenderingStyleModel::setup() { setMarkerRadius(100); }

// Takes `radius` as it is at the time of the call: a radius of 50 gives a marker radius of 5, and
// a later change of `radius` has no effect here until this runs again.
void DefaultSphereRenderingStyleModel::setMarkerRadius(std::int64_t) { markerRadius = radius / 10.0f; }

void DefaultSphereRenderingStyleModel::renderNode(const MarkerNodeRef& node, const AccountModelRef& account,
                                                  bool animate) {
    // Levels are drawn in the order contentLevels() lists them. A null marker is harmless, as each
    // level's call returns at once.
    for (const auto& contentLevel : contentLevels()) renderNodeAtLevel(node, account, contentLevel, animate);
}

void DefaultSphereRenderingStyleModel::renderNodeAtLevel(const MarkerNodeRef& node, const AccountModelRef& account,
                                                         const MarkerContentLevelRef& contentLevel, bool) {
    if (!node) return;
    // Each of these three steps looks up the level's cylinder itself and does nothing without one.
    // The opacity and constraint below belong to the marker as a whole and are set even then.
    renderNodeRadius(node, account, contentLevel);
    renderNodeImages(node, account, contentLevel);
    renderNodeTransparency(node, account, contentLevel);
    // Fading is done per side through the materials' transparency, so the node itself is kept
    // fully opaque.
    node->setOpacity(1.0);
    auto constraint = transformConstraintNode(node, account);
    if (alwaysLookAtCamera) {
        // The whole list is replaced, which removes any other constraint on the marker, its own
        // look-at constraint included. Rendering again therefore still leaves exactly one.
        node->setConstraints(scene::Node::ConstraintList{constraint});
    } else if (node->constraints()) {
        // A node without a list keeps none; the style's constraint runs before
        // the marker's own look-at constraint.
        auto list = *node->constraints();
        // The list is a copy of the marker's, so the change counts only once it is set back on the
        // node.
        list.insert(list.begin(), constraint);
        node->setConstraints(std::move(list));
    }
}

void DefaultSphereRenderingStyleModel::renderNodeImages(const MarkerNodeRef& node, const AccountModelRef& account,
                                                        const MarkerContentLevelRef& contentLevel) {
    // Both pictures are requested before the cylinder is looked up, so image() is called even for
    // a level that has nothing to draw on, and must cope with that.
    auto top = image(node, account, MarkerNodeSide::top, contentLevel);
    auto bottom = image(node, account, MarkerNodeSide::bottom, contentLevel);
    // A level that indexes no content cylinder has nothing to draw on.
    auto cylinder = cylinderAt(node, contentLevel);
    if (!cylinder) return;
    cylinder->contentMaterialTop()->setDiffuseContents(std::move(top));
    cylinder->contentMaterialBottom()->setDiffuseContents(std::move(bottom));
}

void DefaultSphereRenderingStyleModel::renderNodeTransparency(const MarkerNodeRef& node, const AccountModelRef& account,
                                                              const MarkerContentLevelRef& contentLevel) {
    auto cylinder = cylinderAt(node, contentLevel);
    if (!cylinder) return;
    // The last argument of alpha() is fixed to `all` here, so an alpha() that compares its two
    // levels sees the same second one for every content level.
    const auto current = makeMarkerContentLevel(DefaultMarkerContentLevel::all);
    cylinder->contentMaterialTop()->setTransparency(alpha(node, account, MarkerNodeSide::top, contentLevel, current));
    cylinder->contentMaterialBottom()->setTransparency(
        alpha(node, account, MarkerNodeSide::bottom, contentLevel, current));
}

void DefaultSphereRenderingStyleModel::renderNodeRadius(const MarkerNodeRef& node, const AccountModelRef& account,
                                                        const MarkerContentLevelRef& contentLevel) {
    auto cylinder = cylinderAt(node, contentLevel);
    if (!cylinder) return;
    // The radius is asked for only once a cylinder is found, unlike the pictures in
    // renderNodeImages().
    cylinder->contentCylinderGeometry()->setRadius(radiusForAccountModel(account, contentLevel));
}

bool DefaultSphereRenderingStyleModel::canSelectForAccount(const AccountModelRef&) { return true; }

// None of the arguments is read, so a null marker, account or level is accepted too.
bool DefaultSphereRenderingStyleModel::canSelectNode(const MarkerNodeRef&, const AccountModelRef&,
                                                     const MarkerContentLevelRef&) {
    return true;
}

float DefaultSphereRenderingStyleModel::radiusForAccountModel(const AccountModelRef&, const MarkerContentLevelRef&) {
    // Read afresh on every call, but a cylinder already drawn keeps its size until
    // renderNodeRadius() runs for it again.
    return markerRadius;
}

float DefaultSphereRenderingStyleModel::touchableRadiusAtLevel(const AccountModelRef&, const MarkerContentLevelRef&) {
    // The touch area reaches half a radius beyond the visible edge: a marker of radius 10 reacts
    // to touches within 15.
    return markerRadius * 1.5f;
}

float DefaultSphereRenderingStyleModel::touchableRadius(const AccountModelRef& account) {
    // Goes through the per-level method, so the two touch sizes cannot drift apart.
    return touchableRadiusAtLevel(account, makeMarkerContentLevel(DefaultMarkerContentLevel::all));
}

scene::Material::Contents DefaultSphereRenderingStyleModel::image(const MarkerNodeRef&, const AccountModelRef&,
                                                                  MarkerNodeSide, const MarkerContentLevelRef&) {
    // The empty alternative means no picture. renderNodeImages() still hands it to the material,
    // in place of what was set there before.
    return std::monostate{};
}

float DefaultSphereRenderingStyleModel::alpha(const MarkerNodeRef&, const AccountModelRef&, MarkerNodeSide,
                                              const MarkerContentLevelRef&, const MarkerContentLevelRef&) {
    return 1.0f;
}

MarkerContentLevelRef DefaultSphereRenderingStyleModel::level(float) {
    // The zoom is ignored, in keeping with contentLevels(), which lists only this level.
    return makeMarkerContentLevel(DefaultMarkerContentLevel::all);
}

std::int64_t DefaultSphereRenderingStyleModel::countOfContentLevels() {
    // Counted from the list itself, so adding a level to contentLevels() needs no second change
    // here.
    return static_cast<std::int64_t>(contentLevels().size());
}

std::vector<MarkerContentLevelRef> DefaultSphereRenderingStyleModel::contentLevels() {
    return {makeMarkerContentLevel(DefaultMarkerContentLevel::all)};
}

std::shared_ptr<scene::TransformConstraint> DefaultSphereRenderingStyleModel::transformConstraintNode(
    const MarkerNodeRef& node, const AccountModelRef&) {
    // The marker owns its constraints, so the block refers to it weakly; it
    // reads the style's flag afresh on every evaluation. The block runs on
    // every marker of every frame: the marker and the style are checked for
    // being alive rather than locked, which would cost two atomic operations
    // each (the scene graph is evaluated on the main thread only).
    std::weak_ptr<MarkerNode> weakMarker = node;
    MarkerNode* markerAddress = node.get();
    auto style = platform::strongSelf<AbstractSphereRenderingStyleModel>(this);
    // The block gets only this weak reference; the strong one ends with the function, so a
    // marker's constraint does not keep the style alive.
    std::weak_ptr<AbstractSphereRenderingStyleModel> weakStyle = style;
    // This address may be used only while `weakStyle` has not expired; the block tests that first
    // each time.
    const AbstractSphereRenderingStyleModel* styleAddress = style.get();
    auto constraint = scene::TransformConstraint::create(
        [weakMarker, markerAddress, weakStyle, styleAddress](scene::Node& constrained, const scene::Matrix4& proposed) {
            const scene::Node* parent = constrained.parentNode();
            // Only the x scale is read and used for all three axes, which takes the parent to be
            // scaled evenly. A node without a parent gets scale 1.
            const float s = parent ? parent->scale().x : 1.0f;
            scene::Matrix4 result = scene::Matrix4::identity();
            result.m11 = s;
            result.m22 = s;
            result.m33 = s;
            // Only the position is taken from `proposed`; its rotation is dropped, which keeps the
            // marker from turning with the globe. With a parent scale of 2 and a proposed position
            // of (3, 4, -5), the result has 2 on the diagonal and the same position.
            result.m41 = proposed.m41;
            result.m42 = proposed.m42;
            result.m43 = proposed.m43;
            if (!weakStyle.expired() && styleAddress->alwaysLookAtCamera) {
                // Negative depth is the far half of the globe and shows the bottom side; a depth
                // of exactly 0 still counts as top.
                const auto side = proposed.m43 < 0 ? MarkerNodeSide::bottom : MarkerNodeSide::top;
                if (&constrained == markerAddress && !weakMarker.expired()) {
                    markerAddress->updateSide(side);
                } else if (auto marker = weakMarker.lock()) {
                    // When the constraint runs on some other node, nothing here shows that the
                    // marker stays alive, so the lock holds it for the length of the call.
                    marker->updateSide(side);
                }
            }
            return result;
        });
    // A frame may pass over a marker the globe hides without running the
    // block: the side it would turn to shows only once the marker can be
    // seen, and a frame that sees it runs the block first.
    constraint->declare(scene::Constraint::Placement::keepsPositionScaledAsParent);
    return constraint;
}

// No account gets a label unless a derived style decides otherwise.
bool DefaultSphereRenderingStyleModel::shouldDisplayLabel(const AccountModelRef&) { return false; }

std::shared_ptr<scene::TransformConstraint> DefaultSphereRenderingStyleModel::transformConstraintLabelNode(
    const std::shared_ptr<TouchableSceneLabelNode>& labelNode, const std::shared_ptr<SceneLabel>& sceneLabel,
    const AccountModelRef&, const scene::Vector3& flatOffset) {
    // The label node is held weakly, but `sceneLabel` is captured as a shared pointer: the block
    // keeps those settings alive and reads them on each run, so a changed scale or offset shows
    // without a new constraint. `flatOffset` is a copy, fixed when the constraint is made.
    std::weak_ptr<TouchableSceneLabelNode> weakLabelNode = labelNode;
    const scene::Node* labelAddress = labelNode.get();
    auto constraint = scene::TransformConstraint::create([weakLabelNode, labelAddress, sceneLabel, flatOffset](
                                                             scene::Node& constrained, const scene::Matrix4& proposed) {
        // Run on its own label, the block reads the label it is handed, alive
        // while it runs, instead of locking it: every label of every frame
        // runs it, and each lock is an atomic operation.
        std::shared_ptr<TouchableSceneLabelNode> held;
        const scene::Node* labelNode = &constrained == labelAddress && !weakLabelNode.expired()
                                           ? &constrained
                                           : (held = weakLabelNode.lock()).get();
        const scene::Node* parent = constrained.parentNode();
        // Without a parent to sit beside, a living label node or label settings, the proposed
        // place is kept unchanged.
        if (!parent || !labelNode || !sceneLabel) return proposed;
        // The label is placed from its parent's world position, and neither the position nor the
        // rotation in `proposed` is used, so the text stays upright while the globe turns.
        const scene::Matrix4 placeOfParent = parent->worldTransform();
        const scene::Node* labelParent = labelNode->parentNode();
        const float s = labelParent ? labelParent->scale().x : 1.0f;
        const auto box = labelNode->boundingBox();
        const float k = sceneLabel->scale;
        // The box is measured in the label's own units, so it is scaled by `k` to give the size as
        // drawn.
        const scene::Vector3 size = (box.max - box.min) * k;
        scene::Matrix4 result = scene::Matrix4::identity();
        // Subtracting the scaled box minimum puts the label's left edge on the parent; the rate
        // then shifts it by a share of its width, and the fixed offset grows with the marker's
        // scale. For a box from -1 to 1, `k` 2, no flat offset and no fixed offset, the width is
        // 4: rate 0 shifts by +2, so the text starts at the parent, and rate -0.5 shifts by 2 - 2
        // = 0, which centres it.
        result.m41 = placeOfParent.m41 + (flatOffset.x - box.min.x * k) + size.x * sceneLabel->horizontalOffsetRate +
                     sceneLabel->horizontalOffset * s;
        // Height works the same way: at rate 0 the lower edge of the box lies level with the
        // parent, and a rate of -0.5 centres the label vertically.
        result.m42 = placeOfParent.m42 + (flatOffset.y - box.min.y * k) + size.y * sceneLabel->verticalOffsetRate +
                     sceneLabel->verticalOffset * s;
        result.m43 = placeOfParent.m43;
        // Both conditions are needed: a label without the flag stays visible behind the globe, and
        // a depth of exactly 0 counts as in front.
        const bool hidden = sceneLabel->hideLabelInBackground && placeOfParent.m43 < 0;
        // Zero width alone leaves nothing to draw, so the other two axes simply take 1. With the
        // flag set and `k` 2, a parent at depth -3 gives the diagonal (0, 1, 1), and one at depth
        // 3 gives (2, 2, 2).
        result.m11 = hidden ? 0.0f : k;
        result.m22 = hidden ? 1.0f : k;
        result.m33 = hidden ? 1.0f : k;
        return result;
    });
    // Folded, the label draws nothing: a frame that finds its marker behind
    // the globe need not place it.
    if (sceneLabel) {
        // The pointer passed here shares ownership of the whole label but points at its flag, so
        // the flag can be read at its current value and cannot outlive its owner. Taking that
        // address needs a real label, hence the test above.
        constraint->declare(scene::Constraint::Placement::foldsBehindParent,
                            std::shared_ptr<const bool>(sceneLabel, &sceneLabel->hideLabelInBackground));
    }
    // Without label settings nothing is declared, and the block just returns the proposed place.
    return constraint;
}

}  // namespace viz
