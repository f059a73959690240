/*
 * Checks how a marker is built from content cylinders and a touch disc, how it turns its caps and
 * when a zoom change calls for an update. create() links the marker to its view model and adds a
 * constraint that faces it to the given node. updateSide() and needsUpdate() both compare with
 * stored state, report whether something changed and store the new value if so. Label nodes are
 * lighter: they keep a weak link to the object and leave it unaware of them.
 */
#include <gtest/gtest.h>

#include "KestrovaViz/Nodes/MarkerNode.h"
#include "KestrovaViz/Nodes/TouchableSceneLabelNode.h"
#include "KestrovaViz/ViewModels/VizUserAccountViewModel.h"
#include "Platform/Scene/Constraint.h"
#include "Tests/KestrovaViz/Support/AccountFactory.h"

using viz::MarkerNode;
using viz::MarkerNodeSide;

namespace {

std::shared_ptr<viz::VizUserAccountViewModel> placed() {
    return viz::VizUserAccountViewModel::create(viztest::account("a", "Shopping"), viz::IndexPath::make(0, 0));
}

using Materials = std::vector<std::shared_ptr<scene::Material>>;

// A cylinder's materials are listed as side wall, top cap, bottom cap. Swapping the last two shows
// the bottom content on the top cap. The pointers are compared, so the materials must be the same
// objects and not just look alike.
Materials ordered(const viz::MarkerCylinderNode& cylinder, bool topFirst) {
    if (topFirst)
        return {cylinder.contentMaterialWrap(), cylinder.contentMaterialTop(), cylinder.contentMaterialBottom()};
    return {cylinder.contentMaterialWrap(), cylinder.contentMaterialBottom(), cylinder.contentMaterialTop()};
}

}  // namespace

TEST(MarkerNode, FreshMarkerHoldsItsCylindersThenTheTouchDisc) {
    auto globe = scene::Node::create();
    auto object = placed();
    // The 2 asks for two content cylinders. With the touch disc added last, that makes three
    // children, the disc at index 2.
    auto marker = MarkerNode::create({1, 2, 3}, globe, 0.75f, object, 2);
    EXPECT_EQ(marker->side, MarkerNodeSide::top);
    EXPECT_EQ(marker->lastZoom, 0.0f);
    ASSERT_EQ(marker->contentNodes.size(), 2u);
    ASSERT_EQ(marker->childNodes().size(), 3u);
    EXPECT_EQ(marker->childNodes()[0], marker->contentNodes[0]);
    EXPECT_EQ(marker->childNodes()[2], marker->touchableNode());
    EXPECT_EQ(marker->position(), (scene::Vector3{1, 2, 3}));
    ASSERT_TRUE(marker->constraints());
    ASSERT_EQ(marker->constraints()->size(), 1u);
    auto lookAt = std::dynamic_pointer_cast<scene::LookAtConstraint>(marker->constraints()->front());
    ASSERT_TRUE(lookAt);
    EXPECT_EQ(lookAt->target(), globe);

    // create() also sets the link from the view model back to the marker.
    EXPECT_EQ(object->node(), marker);
    EXPECT_EQ(marker->touchableNode()->object, object);
    EXPECT_TRUE(marker->touchableNode()->isFrontSelectable);
    EXPECT_FALSE(marker->touchableNode()->isBackSelectable);
    EXPECT_EQ(marker->touchableNode()->renderingOrder(), 100);
    auto disc = std::dynamic_pointer_cast<scene::Cylinder>(marker->touchableNode()->geometry());
    ASSERT_TRUE(disc);
    EXPECT_FLOAT_EQ(disc->radius(), 0.75f);

    const auto& cylinder = *marker->contentNodes[0];
    EXPECT_EQ(cylinder.geometry(), cylinder.contentCylinderGeometry());
    EXPECT_EQ(cylinder.contentCylinderGeometry()->materials(), ordered(cylinder, true));
    EXPECT_EQ(cylinder.renderingOrder(), 100);
    for (const auto& material : ordered(cylinder, true))
        EXPECT_EQ(material->diffuseContents(), scene::Material::Contents(ui::Color::clearColor()));

    // With no view model and no content cylinders the touch disc is the sole child. The final
    // false turns off front selection, and the side can still be changed with no caps to reorder.
    auto unselectable = MarkerNode::create({0, 0, 0}, globe, 1, nullptr, 0, false);
    EXPECT_FALSE(unselectable->touchableNode()->isFrontSelectable);
    EXPECT_EQ(unselectable->childNodes().size(), 1u);
    EXPECT_TRUE(unselectable->updateSide(MarkerNodeSide::bottom));
    EXPECT_EQ(unselectable->side, MarkerNodeSide::bottom);
}

TEST(MarkerNode, SideChangesReorderTheCapsOfEveryCylinder) {
    auto marker = MarkerNode::create({0, 0, 0}, scene::Node::create(), 1, nullptr, 2);
    // A new marker is already at top, so asking for top again reports no change.
    EXPECT_FALSE(marker->updateSide(MarkerNodeSide::top));
    EXPECT_TRUE(marker->updateSide(MarkerNodeSide::bottom));
    for (const auto& cylinder : marker->contentNodes)
        EXPECT_EQ(cylinder->contentCylinderGeometry()->materials(), ordered(*cylinder, false));
    EXPECT_TRUE(marker->updateSide(MarkerNodeSide::top));
    for (const auto& cylinder : marker->contentNodes)
        EXPECT_EQ(cylinder->contentCylinderGeometry()->materials(), ordered(*cylinder, true));
    // The wrap side orders the caps as bottom does. Going from wrap to bottom still returns true,
    // because the sides are compared and not the order of the materials.
    EXPECT_TRUE(marker->updateSide(MarkerNodeSide::wrap));
    EXPECT_EQ(marker->contentNodes[0]->contentCylinderGeometry()->materials(),
              ordered(*marker->contentNodes[0], false));
    EXPECT_TRUE(marker->updateSide(MarkerNodeSide::bottom));
    EXPECT_EQ(marker->side, MarkerNodeSide::bottom);
}

// The change is measured from lastZoom, which starts at 0 and moves only when an update is
// reported. 0.001 is just enough; 0.0015 is 0.0005 further, so it is refused and lastZoom stays,
// which lets small steps add up until they count.
TEST(MarkerNode, ZoomMustMoveAThousandthToNeedAnUpdate) {
    auto marker = MarkerNode::create({0, 0, 0}, scene::Node::create(), 1, nullptr, 1);
    EXPECT_FALSE(marker->needsUpdate(0));
    EXPECT_TRUE(marker->needsUpdate(0.001f));
    EXPECT_EQ(marker->lastZoom, 0.001f);
    EXPECT_FALSE(marker->needsUpdate(0.0015f));
    EXPECT_EQ(marker->lastZoom, 0.001f);
    // Comparisons with NaN are false, so it asks for no update.
    EXPECT_FALSE(marker->needsUpdate(NAN));
}

TEST(MarkerNode, RawValues) {
    EXPECT_FALSE(viz::markerNodeSideFromRawValue(3));
    EXPECT_EQ(viz::markerNodeSideFromRawValue(2), MarkerNodeSide::bottom);
    // The default content levels hold no raw value 1, so the result is an empty optional.
    EXPECT_FALSE(viz::defaultMarkerContentLevelFromRawValue(1));
    EXPECT_EQ(viz::makeMarkerContentLevel(viz::DefaultMarkerContentLevel::all)->value(), 0);
}

TEST(TouchableSceneLabelNode, KeepsItsLabelObjectAndFlag) {
    auto label = viz::SceneLabel::create();
    auto object = placed();
    auto node = viz::TouchableSceneLabelNode::create(nullptr, label, object, true);
    EXPECT_EQ(node->sceneLabel, label);
    EXPECT_EQ(node->object.lock(), object);
    EXPECT_TRUE(node->isSelectable);
    // Unlike a marker, a label node does not register itself with the object.
    EXPECT_FALSE(object->node());
    // The label does not keep its object alive: the object's owner does.
    std::weak_ptr<viz::VizUserAccountViewModel> watched = object;
    object.reset();
    EXPECT_TRUE(watched.expired());
    // Selection has to be asked for; it is off when the argument is left out.
    EXPECT_FALSE(viz::TouchableSceneLabelNode::create(nullptr, nullptr)->isSelectable);
}

// What holds nothing of a marker is shared between markers: the look-at
// constraint of the node they face, the touch disc of their radius and the
// clear side wall. A shared one changed since is not handed out again.
TEST(MarkerNode, MarkersShareWhatHoldsNothingOfThemUntilItIsChanged) {
    auto globe = scene::Node::create();
    auto a = MarkerNode::create({0, 0, 5}, globe, 0.2f, nullptr, 1);
    auto b = MarkerNode::create({0, 5, 0}, globe, 0.2f, nullptr, 1);
    // These compare pointers: both markers hold the very same constraint, disc and side wall,
    // although their positions differ.
    EXPECT_EQ(a->constraints()->front(), b->constraints()->front());
    EXPECT_EQ(a->touchableNode()->geometry(), b->touchableNode()->geometry());
    EXPECT_EQ(a->contentNodes[0]->contentMaterialWrap(), b->contentNodes[0]->contentMaterialWrap());

    // Each shared part is changed through the first marker, which also changes it for the second.
    // A marker made afterwards must get parts with the original values: radius 0.2, clear colour
    // and the globe as target.
    std::static_pointer_cast<scene::Cylinder>(a->touchableNode()->geometry())->setRadius(0.5f);
    a->contentNodes[0]->contentMaterialWrap()->setDiffuseContents(ui::Color::redColor());
    std::static_pointer_cast<scene::LookAtConstraint>(a->constraints()->front())->setTarget(scene::Node::create());
    auto c = MarkerNode::create({5, 0, 0}, globe, 0.2f, nullptr, 1);
    auto disc = std::dynamic_pointer_cast<scene::Cylinder>(c->touchableNode()->geometry());
    ASSERT_TRUE(disc);
    EXPECT_FLOAT_EQ(disc->radius(), 0.2f);
    EXPECT_EQ(disc->firstMaterial()->diffuseContents(), scene::Material::Contents(ui::Color::clearColor()));
    EXPECT_EQ(c->contentNodes[0]->contentMaterialWrap()->diffuseContents(),
              scene::Material::Contents(ui::Color::clearColor()));
    EXPECT_EQ(std::static_pointer_cast<scene::LookAtConstraint>(c->constraints()->front())->target(), globe);

    // The disc goes by radius, so 0.3 gets its own instead of the one made for 0.2.
    auto d = MarkerNode::create({5, 0, 0}, globe, 0.3f, nullptr, 1);
    EXPECT_FLOAT_EQ(std::static_pointer_cast<scene::Cylinder>(d->touchableNode()->geometry())->radius(), 0.3f);
}
