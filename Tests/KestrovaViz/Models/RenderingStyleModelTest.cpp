/*
 * Checks how the sphere styles size, face and recolour markers, and where they put labels. The
 * tests mostly build a style, pass a marker through renderNode(), then read the marker, its
 * cylinder or its world transform. renderNode() hangs a constraint on the marker, and its effect
 * on scale and side is read through worldTransform(), so the tests call that before checking
 * either. The style's alwaysLookAtCamera flag decides whether that constraint joins or replaces
 * the marker's own. Label constraints are applied by hand to a proposed matrix instead.
 */
#include <gtest/gtest.h>

#include "KestrovaViz/Models/RenderingStyleModel.h"
#include "Platform/Scene/Geometry.h"
#include "Tests/KestrovaViz/Support/AccountFactory.h"

using viz::DefaultSphereRenderingStyleModel;
using viz::MarkerNode;
using viz::MarkerNodeSide;

namespace {

// Each call makes a new view model, so two calls in one test give equal accounts in distinct
// objects.
std::shared_ptr<viz::VizUserAccountViewModel> placed() {
    return viz::VizUserAccountViewModel::create(viztest::account("a", "Shopping"), viz::IndexPath::make(0, 0));
}

// The first 1 is the radius of the touch disc, the second the number of content cylinders, so
// contentNodes[0] exists in the tests below.
std::shared_ptr<MarkerNode> marker(const scene::Vector3& position = {0, 0, 0}) {
    return MarkerNode::create(position, scene::Node::create(), 1, placed(), 1);
}

// Notes the counts it receives before forwarding them, which makes calls during create() visible
// too. The inherited constructors let create<CountingStyle> build it like the class under test.
class CountingStyle final : public DefaultSphereRenderingStyleModel {
public:
    using DefaultSphereRenderingStyleModel::DefaultSphereRenderingStyleModel;
    void setMarkerRadius(std::int64_t count) override {
        counts.push_back(count);
        DefaultSphereRenderingStyleModel::setMarkerRadius(count);
    }
    std::vector<std::int64_t> counts;
};

}  // namespace

// At radius 5 a marker measures 5 / 10 = 0.5 and its touchable area 0.5 * 1.5 = 0.75, with or
// without a content level.
TEST(DefaultSphereRenderingStyleModel, MarkersAreATenthOfTheRadius) {
    auto style = DefaultSphereRenderingStyleModel::create(5.0f);
    const auto level = viz::makeMarkerContentLevel(viz::DefaultMarkerContentLevel::all);
    EXPECT_FLOAT_EQ(style->markerRadius, 0.5f);
    EXPECT_FLOAT_EQ(style->radiusForAccountModel(placed(), level), 0.5f);
    EXPECT_FLOAT_EQ(style->touchableRadiusAtLevel(placed(), level), 0.75f);
    EXPECT_FLOAT_EQ(style->touchableRadius(placed()), 0.75f);
    EXPECT_TRUE(style->canSelectForAccount(placed()));
    EXPECT_FALSE(style->shouldDisplayLabel(placed()));

    // The default style derives the size from the sphere alone, so one marker and ten thousand
    // come out the same.
    for (std::int64_t count : {1, 100, 10000}) {
        style->setMarkerRadius(count);
        EXPECT_FLOAT_EQ(style->markerRadius, 0.5f);
    }
    // Assigning radius recomputes nothing: markerRadius stays at 0.5 until setMarkerRadius() runs
    // again and makes it 8 / 10 = 0.8.
    style->radius = 8.0f;
    EXPECT_FLOAT_EQ(style->markerRadius, 0.5f);
    style->setMarkerRadius(3);
    EXPECT_FLOAT_EQ(style->markerRadius, 0.8f);

    auto abstract = viz::AbstractSphereRenderingStyleModel::create<viz::AbstractSphereRenderingStyleModel>(5.0f);
    EXPECT_FLOAT_EQ(abstract->markerRadius, 1.0f);
    EXPECT_FALSE(abstract->alwaysLookAtCamera);

    // create() calls setMarkerRadius() once, with 100, and the call reaches the override. A
    // virtual call from a base constructor would not, so it has to come after the object is fully
    // built.
    auto counting = viz::AbstractSphereRenderingStyleModel::create<CountingStyle>(5.0f);
    EXPECT_EQ(counting->counts, std::vector<std::int64_t>{100});
}

// Zoom has no influence on the level: 0, 1 and 1000 all give the single level, whose value is 0.
TEST(DefaultSphereRenderingStyleModel, OneContentLevelAtEveryZoom) {
    auto style = DefaultSphereRenderingStyleModel::create(5.0f);
    ASSERT_EQ(style->contentLevels().size(), 1u);
    EXPECT_EQ(style->contentLevels()[0]->value(), 0);
    EXPECT_EQ(style->countOfContentLevels(), 1);
    for (float zoom : {0.0f, 1.0f, 1000.0f}) EXPECT_EQ(style->level(zoom)->value(), 0);
}

TEST(DefaultSphereRenderingStyleModel, RenderingClearsFacesAndMakesTheMarkerOpaque) {
    auto style = DefaultSphereRenderingStyleModel::create(5.0f);
    auto node = marker();
    const auto& cylinder = node->contentNodes[0];
    // Transparency and opacity start away from 1 so that the reset by renderNode() shows.
    cylinder->contentMaterialTop()->setTransparency(0.2);
    node->setOpacity(0.3);
    style->renderNode(node, placed());
    // The monostate means no contents at all, which differs from the clear colour a new marker's
    // faces start with.
    EXPECT_EQ(cylinder->contentMaterialTop()->diffuseContents(), scene::Material::Contents(std::monostate{}));
    EXPECT_EQ(cylinder->contentMaterialBottom()->diffuseContents(), scene::Material::Contents(std::monostate{}));
    EXPECT_EQ(cylinder->contentMaterialTop()->transparency(), 1.0);
    EXPECT_EQ(cylinder->contentMaterialBottom()->transparency(), 1.0);
    EXPECT_EQ(node->opacity(), 1.0);
    EXPECT_FLOAT_EQ(cylinder->contentCylinderGeometry()->radius(), 0.5f);
}

// With the flag off, each render puts one more constraint ahead of those present and does not look
// for an earlier one: the marker's own plus two renders make 3, its own still last.
TEST(DefaultSphereRenderingStyleModel, StyleConstraintsJoinOrReplaceTheMarkersOwn) {
    auto style = DefaultSphereRenderingStyleModel::create(5.0f);
    auto node = marker();
    const auto own = node->constraints()->front();
    style->renderNode(node, placed());
    style->renderNode(node, placed());
    ASSERT_EQ(node->constraints()->size(), 3u);
    EXPECT_EQ(node->constraints()->back(), own);

    // With the flag on, the style's constraint replaces the whole list, so 3 become 1.
    style->alwaysLookAtCamera = true;
    style->renderNode(node, placed());
    EXPECT_EQ(node->constraints()->size(), 1u);

    // A marker without a constraint list does not get one while the flag is off.
    auto bare = marker();
    bare->setConstraints(std::nullopt);
    style->alwaysLookAtCamera = false;
    style->renderNode(bare, placed());
    EXPECT_FALSE(bare->constraints());
}

// The marker's place goes through the parent as usual, x = 1 * 2 = 2 in m41, but its scale does
// not: the parent's x scale of 2 is used on all three axes, and the 3 and 4 are dropped.
TEST(DefaultSphereRenderingStyleModel, MarkerConstraintKeepsPlaceAndTakesTheParentsScale) {
    auto style = DefaultSphereRenderingStyleModel::create(5.0f);
    style->alwaysLookAtCamera = true;
    auto parent = scene::Node::create();
    parent->setScale({2, 3, 4});
    auto node = marker({1, 0, 0});
    parent->addChildNode(node);
    style->renderNode(node, placed());
    const auto world = node->worldTransform();
    EXPECT_FLOAT_EQ(world.m11, 2);
    EXPECT_FLOAT_EQ(world.m22, 2);
    EXPECT_FLOAT_EQ(world.m33, 2);
    EXPECT_FLOAT_EQ(world.m41, 2);
    EXPECT_FLOAT_EQ(world.m12, 0);

    // Without a parent the scale falls back to 1.
    auto alone = marker();
    style->renderNode(alone, placed());
    EXPECT_FLOAT_EQ(alone->worldTransform().m11, 1);
}

// The side is worked out while the world transform is evaluated, hence the bare worldTransform()
// calls. With the flag on, z = -0.01 gives bottom and z = 0 already counts as top; with it off the
// side stays as it was.
TEST(DefaultSphereRenderingStyleModel, MarkerConstraintTellsTheSideOnlyWhileLookingAtTheCamera) {
    auto style = DefaultSphereRenderingStyleModel::create(5.0f);
    auto node = marker({0, 0, -0.01f});
    style->renderNode(node, placed());
    node->worldTransform();
    EXPECT_EQ(node->side, MarkerNodeSide::top);

    style->alwaysLookAtCamera = true;
    style->renderNode(node, placed());
    node->worldTransform();
    EXPECT_EQ(node->side, MarkerNodeSide::bottom);
    node->setPosition({0, 0, 0});
    node->worldTransform();
    EXPECT_EQ(node->side, MarkerNodeSide::top);

    // Once the style is gone its flag is read no more.
    style.reset();
    // The same z gave bottom above. Staying at top shows that the constraint, still on the marker,
    // does not keep the style alive.
    node->setPosition({0, 0, -0.01f});
    node->worldTransform();
    EXPECT_EQ(node->side, MarkerNodeSide::top);
}

TEST(DefaultSphereRenderingStyleModel, LabelConstraintPlacesTheLabelBesideItsParent) {
    auto style = DefaultSphereRenderingStyleModel::create(5.0f);
    auto label = viz::SceneLabel::create();
    label->setHorizontalTextAlignment(viz::SceneLabelHorizontalTextAlignment::center);
    label->horizontalOffset = 0.3f;
    // A flat box of 100 by 20 units: at the label's scale 0.01 it is 1 by 0.2.
    auto box = scene::Geometry::create({scene::GeometrySource::createVertices({{0, 0, 0}, {100, 20, 0}})}, {});
    auto labelNode = viz::TouchableSceneLabelNode::create(box, label);

    // A recognisable matrix: getting it back unchanged means the constraint declined to act, as it
    // does here while the label node has no parent.
    const scene::Matrix4 proposed = scene::Matrix4::translation({7, 8, 9});
    auto constraint = style->transformConstraintLabelNode(labelNode, label, placed(), {0.2f, 0.1f, 5});
    EXPECT_EQ(constraint->apply(*labelNode, proposed), proposed);

    auto parent = scene::Node::create();
    parent->setPosition({1, 2, -1});
    parent->setScale({2, 2, 2});
    parent->addChildNode(labelNode);
    auto world = constraint->apply(*labelNode, proposed);
    // Parent x 1, plus the offset 0.2, minus half the width of 1 for centring, plus the label's
    // own 0.3 times the parent's scale of 2, gives 1.3.
    EXPECT_FLOAT_EQ(world.m41, 1 + 0.2f - 0.5f + 0.6f);
    EXPECT_FLOAT_EQ(world.m42, 2 + 0.1f);
    // The depth is the parent's alone; the 5 in the offset is ignored, as the comparison with a 0
    // further down confirms.
    EXPECT_FLOAT_EQ(world.m43, -1);
    // The parent lies at z = -1, in the background, and hiding is on by default: an x scale of 0
    // collapses the label to nothing visible.
    EXPECT_EQ(scene::Vector3(world.m11, world.m22, world.m33), (scene::Vector3{0, 1, 1}));

    label->hideLabelInBackground = false;
    world = constraint->apply(*labelNode, proposed);
    EXPECT_EQ(scene::Vector3(world.m11, world.m22, world.m33), (scene::Vector3{0.01f, 0.01f, 0.01f}));
    const auto flat = style->transformConstraintLabelNode(labelNode, label, placed(), {0.2f, 0.1f, 0});
    EXPECT_EQ(flat->apply(*labelNode, proposed), world);

    // Handed another node, the block still measures its own label, beside the node's parent;
    // once its label is gone it leaves the transform alone.
    auto other = scene::Node::create();
    parent->addChildNode(other);
    EXPECT_EQ(constraint->apply(*other, proposed), world);
    // The node must leave its parent as well as lose this pointer before it is destroyed. The
    // SceneLabel itself lives on, so it is the node that the constraint watches without owning.
    labelNode->removeFromParentNode();
    labelNode.reset();
    EXPECT_EQ(constraint->apply(*other, proposed), proposed);
}

TEST(AbstractSphereRenderingStyleModel, UnmadeDecisionsStopTheProgram) {
    // The threadsafe style runs each death test in a freshly started process, which suits code
    // that may have other threads running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto style = viz::AbstractSphereRenderingStyleModel::create<viz::AbstractSphereRenderingStyleModel>(5.0f);
    EXPECT_DEATH(style->renderNode(marker(), placed()), "Fatal error: renderNode\\(\\) has not been implemented");
    // The default style supplies renderNode() but not sceneLabels(), so that call still ends the
    // program. The message is matched as a regular expression, hence the escaped parentheses.
    auto defaults = DefaultSphereRenderingStyleModel::create(5.0f);
    EXPECT_DEATH(defaults->sceneLabels(placed()), "Fatal error: sceneLabels\\(account:\\) has not been implemented");
}
