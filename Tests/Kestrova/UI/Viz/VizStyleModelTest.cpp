/*
 * Tests the style that decides how account markers look: their radius for a given number of
 * accounts, the content level for a zoom, and the face image, transparency and label that follow
 * from the current state. The first tests need only a bare model; the fixture adds drawn images, a
 * data model and a state shared with the style. Later tests render real marker nodes and call the
 * constraint blocks by hand, since the faces' alphas are set there and not by rendering alone. The
 * last one ties these together by asking when a reload may skip a marker.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

#include "Kestrova/UI/Viz/VizStyleModel.h"
#include "Platform/Scene/Cylinder.h"
#include "Tests/Kestrova/UI/Viz/IsolatedImageCache.h"
#include "Tests/Support/TestSupport.h"
#include "Tests/Kestrova/UI/Viz/VizTestAccounts.h"

namespace {

using C = CorvaneDomainCategory;
using Side = viz::MarkerNodeSide;

const auto far = makeMarkerContentLevel(ZoomLevel::far);
const auto near = makeMarkerContentLevel(ZoomLevel::near);

std::shared_ptr<ui::Image> imageOf(const scene::Material::Contents& contents) {
    auto image = std::get_if<std::shared_ptr<ui::Image>>(&contents);
    return image ? *image : nullptr;
}

}  // namespace

// A new model already uses the divisor of the smallest band, 10, before any account count is set:
// a style radius of 3 gives a marker radius of 0.3.
TEST(VizStyleModel, NewStyleOfTheAppsRadius) {
    auto style = VizStyleModel::create(beta5StyleRadius, VizStyleImageCreator::create());
    EXPECT_TRUE(style->alwaysLookAtCamera);
    EXPECT_FLOAT_EQ(style->markerRadius, 0.5f);
    EXPECT_FLOAT_EQ(style->labelSpacingFactor(), 1.6f);
    EXPECT_FLOAT_EQ(style->lowZoom(), 0.5f);
    ASSERT_EQ(style->contentLevels().size(), 2u);
    EXPECT_TRUE(ZoomLevel::far == *style->contentLevels()[0]);
    EXPECT_TRUE(ZoomLevel::near == *style->contentLevels()[1]);
    EXPECT_EQ(style->countOfContentLevels(), 2);
    EXPECT_EQ(style->dataModel(), nullptr);
    EXPECT_EQ(title(VizStyleOptions::current), "Color & Icons & halo");
    EXPECT_FLOAT_EQ(styleModel(VizStyleOptions::current, 3)->markerRadius, 0.3f);
    EXPECT_EQ(VizStyleModel::sharedInstance(), VizStyleModel::sharedInstance());
}

// The radius is the style radius over a divisor picked by account count, with inclusive upper
// bounds: 100 accounts give 5 / 10 = 0.5, while 101 give 5 / 13, about 0.385. A negative count
// ends up in the last band, with the smallest markers.
TEST(VizStyleModel, MarkerRadiusBands) {
    auto style = VizStyleModel::create(5, VizStyleImageCreator::create());
    struct Case {
        std::int64_t accounts;
        float divisor;
        float spacing;
    };
    const Case cases[] = {{80, 10, 1.6f},  {100, 10, 1.6f}, {101, 13, 1.0f},  {200, 13, 1.0f}, {250, 14, 0.8f},
                          {350, 15, 0.7f}, {450, 16, 0.6f}, {550, 19, 0.5f},  {700, 19, 0.5f}, {750, 21, 0.4f},
                          {900, 21, 0.4f}, {901, 23, 0.3f}, {1000, 23, 0.3f}, {-1, 23, 0.3f}};
    for (const auto& c : cases) {
        // One model serves all the cases, so each call must start from the style radius of 5 and
        // not from the marker radius the previous call left behind.
        style->setMarkerRadius(c.accounts);
        EXPECT_FLOAT_EQ(style->markerRadius, 5 / c.divisor) << c.accounts;
        EXPECT_FLOAT_EQ(style->labelSpacingFactor(), c.spacing) << c.accounts;
    }
}

// The layout queue sizes the markers while the main thread draws them; under the thread sanitizer a plain
// field here is a reported race.
TEST(VizStyleModel, TheMarkerRadiusIsSetOnOneThreadWhileAnotherReadsIt) {
    auto style = VizStyleModel::create(5, VizStyleImageCreator::create());
    std::atomic<bool> done{false};
    std::thread layout([&] {
        // The counts 50 and 950 fall in the first and last bands, so the reader may see 5 / 10 or
        // 5 / 23 and nothing in between.
        for (int round = 0; round < 2000; ++round) style->setMarkerRadius(round % 2 ? 50 : 950);
        done = true;
    });
    int reads = 0;
    // The second condition forces at least one read even if the writer finishes before the loop
    // begins.
    while (!done || reads == 0) {
        float radius = style->markerRadius;
        ASSERT_TRUE(radius == 5 / 10.0f || radius == 5 / 23.0f) << radius;
        ++reads;
    }
    layout.join();
}

TEST(VizStyleModel, ZoomThresholdAndLevels) {
    auto style = VizStyleModel::create(5, VizStyleImageCreator::create());
    // The threshold itself belongs to the far level; near starts just above it.
    EXPECT_TRUE(ZoomLevel::far == *style->level(0.5f));
    EXPECT_TRUE(ZoomLevel::near == *style->level(0.51f));
    // A reload is due only when the old and new zoom lie on different sides of the threshold, in
    // either direction. Moving from 1.5 to 2.0 stays within near.
    EXPECT_FALSE(style->shouldReloadFor(0.5f, 0.5f));
    EXPECT_TRUE(style->shouldReloadFor(0.5f, 1.5f));
    EXPECT_TRUE(style->shouldReloadFor(1.5f, 0.5f));
    EXPECT_FALSE(style->shouldReloadFor(1.5f, 2.0f));
    style->setLowZoomMinZoomLevel(1, 3);
    // The new threshold is derived from the minimum and the maximum and falls between them,
    // replacing the initial 0.5.
    EXPECT_NEAR(style->lowZoom(), 1.5714286f, 1e-6);
    EXPECT_TRUE(ZoomLevel::far == *style->level(0.4f));
    // The raw values follow the two levels, so 2 is out of range and gives no level instead of a
    // clamped one.
    EXPECT_EQ(zoomLevelFromRawValue(2), std::nullopt);
    EXPECT_EQ(zoomLevelFromRawValue(1), ZoomLevel::near);
}

class VizStyleModelStateTest : public IsolatedImageCache {
protected:
    // The base set-up has to run first, so that the images are drawn into the cache it prepares;
    // they must be drawn before any face is looked up. The model has three finance accounts at {0,
    // 0} to {0, 2} and one social account at {1, 0}, so the tests can pick a path from another
    // section and category.
    void SetUp() override {
        IsolatedImageCache::SetUp();
        creator->createAllBasicImages(nullptr);
        const auto a = viztest::account({});
        viztest::AccountOptions social;
        social.category = C::social;
        model = viztest::model({{a, a, a}, {viztest::account(social)}}, state);
        style->setDataModel(model);
        state->setDataModel(model);
    }

    scene::Material::Contents top(const viz::IndexPath& path, const viz::MarkerContentLevelRef& level = far) {
        return style->image(nullptr, model->accountViewModelAt(path), Side::top, level);
    }
    // Looks the image up through the same creator the style uses, so comparing with a face tests
    // for the same image object and not merely an equal picture. std::get throws if a layer comes
    // back instead.
    scene::Material::Contents styled(const VizImageStyle& imageStyle) {
        return std::get<std::shared_ptr<ui::Image>>(creator->image(imageStyle.options()));
    }

    // Members are initialised in the order declared, so the creator must stay above the style that
    // is built from it.
    std::shared_ptr<VizStyleImageCreator> creator = VizStyleImageCreator::create();
    std::shared_ptr<VizStyleModel> style = VizStyleModel::create(5, creator);
    std::shared_ptr<VizStateModel> state = VizStateModel::create();
    std::shared_ptr<viz::RenderingDataModel> model;
    FilterSelection breached = FilterSelection::any(FilterType::breached(), SortType::az);
};

TEST_F(VizStyleModelStateTest, FaceImagesFollowTheState) {
    // The style was never handed the state directly; it reaches it through the data model, which
    // was made with it.
    ASSERT_EQ(style->stateModel(), state);
    const viz::IndexPath p0{0, 0}, p1{0, 1}, p3{1, 0};
    // No group is highlighted yet, so the account shows the unselected face.
    EXPECT_EQ(top(p0), styled(VizImageStyle::unselected()));
    state->setCurrentState(VizState::selectGroupAndAccount(breached, {p0, p1}, p1));
    const auto filter = FilterType::breached();
    // The selected account gets its own face, which takes precedence over plain membership of the
    // group.
    EXPECT_EQ(top(p1), styled(VizImageStyle::haloCircleCategorySelected(C::finances, filter)));
    EXPECT_EQ(top(p0, far), styled(VizImageStyle::haloCircleCategory(C::finances, filter)));
    // For a group member that is not selected, the level decides: the bare circle when far, the
    // circle with the category icon when near.
    EXPECT_EQ(top(p0, near), styled(VizImageStyle::haloCircleCategoryWithIcon(C::finances, filter)));
    EXPECT_EQ(top(p3), styled(VizImageStyle::unselected()));
    for (const auto& path : {p0, p1, p3}) {
        // The bottom face ignores the state: selected, grouped and outside accounts share the back
        // image.
        EXPECT_EQ(style->image(nullptr, model->accountViewModelAt(path), Side::bottom, far),
                  styled(VizImageStyle::back()));
    }
    // Built on its own and not taken from the model, this account has the path of p0 and still
    // gets the transparent asset.
    auto bare = viz::VizUserAccountViewModel::create("x", makeDataCategory(C::finances), false, p0);
    EXPECT_EQ(imageOf(style->image(nullptr, bare, Side::bottom, far)), ui::Image::named("transparent"));
}

TEST_F(VizStyleModelStateTest, TransparencyHighlightsTheGroup) {
    const viz::IndexPath p0{0, 0}, p3{1, 0};
    const auto inside = model->accountViewModelAt(p0);
    const auto outside = model->accountViewModelAt(p3);
    // The last two arguments are content levels, and a face is visible only when they agree; here
    // they differ, so the result is 0.
    EXPECT_EQ(style->alpha(nullptr, inside, Side::top, far, near), 0.0f);
    EXPECT_EQ(style->alpha(nullptr, inside, Side::top, far, far), 1.0f);
    state->setCurrentState(VizState::selectGroup(FilterSelection::any(FilterType::all(), SortType::az), {p0}));
    // The group lists only p0, but under the all filter it contains every path, so the account at
    // {1, 0} is not dimmed.
    EXPECT_EQ(style->alpha(nullptr, outside, Side::top, near, near), 1.0f);
    state->setCurrentState(VizState::selectGroup(breached, {p0}));
    EXPECT_EQ(style->alpha(nullptr, inside, Side::bottom, near, near), 1.0f);
    // Outside the group the top face nearly vanishes at 0.1, while the back keeps 0.5 and the wrap
    // is dropped altogether.
    EXPECT_EQ(style->alpha(nullptr, outside, Side::top, near, near), 0.1f);
    EXPECT_EQ(style->alpha(nullptr, outside, Side::bottom, near, near), 0.5f);
    EXPECT_EQ(style->alpha(nullptr, outside, Side::wrap, near, near), 0.0f);
    // The level test comes before the dimming: a face of the wrong level is 0, not 0.1.
    EXPECT_EQ(style->alpha(nullptr, outside, Side::top, far, near), 0.0f);
}

TEST_F(VizStyleModelStateTest, OnlyTheSelectedAccountGetsALabel) {
    const viz::IndexPath p0{0, 0}, p1{0, 1};
    for (const auto& path : {p0, p1}) EXPECT_FALSE(style->shouldDisplayLabel(model->accountViewModelAt(path)));
    state->setCurrentState(VizState::selectGroup(breached, {p0, p1}));
    // Being in the group is not enough; without a selected account there is no label.
    EXPECT_FALSE(style->shouldDisplayLabel(model->accountViewModelAt(p0)));
    state->setCurrentState(VizState::selectGroupAndAccount(breached, {p0, p1}, p1));
    EXPECT_TRUE(style->shouldDisplayLabel(model->accountViewModelAt(p1)));
    EXPECT_FALSE(style->shouldDisplayLabel(model->accountViewModelAt(p0)));

    auto labels = style->sceneLabels(model->accountViewModelAt(p1));
    ASSERT_TRUE(labels);
    ASSERT_EQ(labels->size(), 1u);
    const auto& label = *labels->front();
    EXPECT_EQ(label.text, "account");
    EXPECT_EQ(label.maxCharCountPerRow, 23u);
    EXPECT_FLOAT_EQ(label.verticalOffsetRate, -1);
    EXPECT_FLOAT_EQ(label.horizontalOffsetRate, -0.5f);
    EXPECT_FLOAT_EQ(label.scale, 0.0003f);
    EXPECT_EQ(label.type, viz::SceneLabelType::title);
    EXPECT_TRUE(label.hideLabelInBackground);
}

TEST_F(VizStyleModelStateTest, RenderingSetsOrderConstraintAndTransparencyMode) {
    const auto account = model->accountViewModelAt({0, 0});
    // The marker holds a content node for each of the two levels, far at index 0 and near at index
    // 1, which the indexing below relies on.
    auto marker = viz::MarkerNode::create({0, 0, 5}, scene::Node::create(), 0.5f, account, 2);
    style->renderNode(marker, account);
    EXPECT_EQ(marker->renderingOrder(), 100);
    ASSERT_TRUE(marker->constraints());
    EXPECT_EQ(marker->constraints()->size(), 1u);
    for (const auto& cylinder : marker->contentNodes) {
        EXPECT_EQ(cylinder->contentMaterialTop()->transparencyMode(), scene::Material::TransparencyMode::singleLayer);
        // Transparency runs the way of alpha here, so 1.0 means fully opaque.
        EXPECT_EQ(cylinder->contentMaterialBottom()->transparency(), 1.0);
        EXPECT_FLOAT_EQ(cylinder->contentCylinderGeometry()->radius(), 0.5f);
        EXPECT_EQ(imageOf(cylinder->contentMaterialTop()->diffuseContents()),
                  imageOf(styled(VizImageStyle::unselected())));
    }

    // A level whose face is hidden is rendered plainly even when animating.
    marker->contentNodes[1]->contentMaterialTop()->setTransparency(0);
    style->renderNodeAtLevel(marker, account, near, true);
    // No action was added, so the animated path was not taken for the hidden near face.
    EXPECT_FALSE(marker->contentNodes[1]->hasActions());
    marker->contentNodes[0]->contentMaterialTop()->setTransparency(1);
    style->renderNodeAtLevel(marker, account, far, true);
    auto face = marker->contentNodes[0];
    EXPECT_TRUE(face->hasActions());
    // The marker is hidden as soon as the call returns, before the run loop has moved at all.
    EXPECT_EQ(marker->opacity(), 0.0);
    // The face shrinks away at once, and after a pause the marker and its face come back whole.
    testsupport::runLoop().advance(0.05);
    EXPECT_EQ(marker->opacity(), 0.0);
    // After 0.05 seconds the face has shrunk to a tenth and faded out, while the marker is still
    // waiting to return.
    EXPECT_NEAR(face->scale().x, 0.1f, 1e-4);
    EXPECT_NEAR(face->opacity(), 0.0, 1e-6);
    testsupport::runLoop().advance(0.3);
    EXPECT_NEAR(marker->opacity(), 1.0, 1e-6);
    EXPECT_NEAR(face->scale().x, 1.0f, 1e-4);
    EXPECT_NEAR(face->opacity(), 1.0, 1e-6);
    // 0.35 seconds have passed in all and the actions are gone, so the animation cleans up after
    // itself.
    EXPECT_FALSE(face->hasActions());
}

TEST_F(VizStyleModelStateTest, MarkerBlockKeepsPlaceDropsRotationAndTurnsItsBackOnTheFarSide) {
    const auto account = model->accountViewModelAt({1, 0});
    auto marker = viz::MarkerNode::create({0, 0, 5}, scene::Node::create(), 0.5f, account, 2);
    // The block takes the transform proposed for the node and returns the one to use instead. It
    // also has side effects: it sets the marker's side and the alphas of its faces.
    auto block = style->transformConstrainBlock(marker, account);
    auto proposed = scene::Matrix4::rotate(scene::Matrix4::translation({1, 2, -3}), 0.7f, 0, 1, 0);
    // Written in after the rotation, so the position is exactly (1, 2, -3) whatever the rotation
    // did to the translation.
    proposed.m41 = 1;
    proposed.m42 = 2;
    proposed.m43 = -3;
    auto result = block(*marker, proposed);
    // The sign of z decides the side: -3 lies on the far side and turns the back to the viewer,
    // while 0 below still counts as the front.
    EXPECT_EQ(marker->side, Side::bottom);
    // Without a parent the scale is 1, which is above the threshold: near.
    EXPECT_EQ(result.m11, 1);
    // The off-diagonal terms are zero, so the rotation is gone, while the position passes through.
    EXPECT_EQ(result.m12, 0);
    EXPECT_EQ(result.m31, 0);
    EXPECT_EQ(result.m43, -3);
    EXPECT_EQ(marker->contentNodes[0]->contentMaterialTop()->transparency(), 0.0);
    EXPECT_EQ(marker->contentNodes[1]->contentMaterialTop()->transparency(), 1.0);
    proposed.m43 = 0;
    block(*marker, proposed);
    EXPECT_EQ(marker->side, Side::top);

    auto sphere = scene::Node::create();
    sphere->setScale({0.3f, 0.3f, 0.3f});
    sphere->addChildNode(marker);
    result = block(*marker, proposed);
    // The returned matrix carries the parent's scale, so the marker shrinks with the sphere. The
    // same 0.3 is compared with the threshold of 0.5 and selects the far level, swapping the two
    // faces' alphas.
    EXPECT_FLOAT_EQ(result.m22, 0.3f);
    EXPECT_EQ(marker->contentNodes[0]->contentMaterialTop()->transparency(), 1.0);
    EXPECT_EQ(marker->contentNodes[1]->contentMaterialTop()->transparency(), 0.0);
}

TEST_F(VizStyleModelStateTest, LabelBlockPlacesTheLabelUnderItsMarker) {
    const auto account = model->accountViewModelAt({0, 0});
    auto sceneLabel = viz::SceneLabel::create();
    sceneLabel->setHorizontalTextAlignment(viz::SceneLabelHorizontalTextAlignment::center);
    sceneLabel->numberOfLines = 2;
    sceneLabel->scale = 0.5f;
    auto label = viz::TouchableSceneLabelNode::create(scene::Cylinder::create(1, 0.01f), sceneLabel);
    auto block = style->transformConstraintBlock(label, sceneLabel, account, {});
    const auto proposed = scene::Matrix4::translation({9, 9, 9});
    // A label that has no parent yet has no marker to follow, so the proposal comes back
    // unchanged.
    EXPECT_EQ(block(*label, proposed), proposed);

    auto sphere = scene::Node::create();
    auto marker = scene::Node::create();
    marker->setPosition({1, 2, 3});
    sphere->addChildNode(marker);
    marker->addChildNode(label);
    // Starts invisible, to show that the block itself brings the label into view.
    label->setOpacity(0);
    auto result = block(*label, proposed);
    // The proposed (9, 9, 9) is ignored in favour of the marker's position. x becomes 1 - 0.5 =
    // 0.5 and y becomes 2 - 1.624 = 0.376, while z stays that of the marker.
    EXPECT_FLOAT_EQ(result.m41, 1 - 2 * 0.5f * 0.5f);
    EXPECT_NEAR(result.m42, 2 - 1.624f, 1e-5);
    EXPECT_FLOAT_EQ(result.m43, 3);
    EXPECT_FLOAT_EQ(result.m11, 0.5f);
    EXPECT_EQ(label->opacity(), 1.0);

    marker->setPosition({1, 2, -3});
    result = block(*label, proposed);
    // On the far side the x scale is 0, which leaves the label no width and so nothing to see,
    // though it still follows the marker's z.
    EXPECT_EQ(result.m11, 0);
    EXPECT_EQ(result.m22, 1);
    EXPECT_FLOAT_EQ(result.m43, -3);
}

// A reload passes over a marker only while rendering it again would leave it as it is.
TEST_F(VizStyleModelStateTest, RendersUnchangedOnlyWhileARenderingWouldChangeNothing) {
    const viz::IndexPath p0{0, 0}, p1{0, 1};
    const auto account = model->accountViewModelAt(p0);
    auto marker = viz::MarkerNode::create({0, 0, 5}, scene::Node::create(), 0.5f, account, 2);
    // As a frame does before it shows the marker.
    auto runConstraint = [&] { marker->constraints()->front()->apply(*marker, scene::Matrix4::identity()); };
    auto rendered = [&] {
        style->renderNode(marker, account);
        runConstraint();
    };
    EXPECT_FALSE(style->rendersUnchanged(marker, account)) << "never rendered by the style";
    style->renderNode(marker, account);
    // Rendering alone is not enough: a marker skipped now could be left with alphas that no longer
    // fit its state.
    EXPECT_FALSE(style->rendersUnchanged(marker, account)) << "its constraint has yet to set the faces' alphas";
    runConstraint();
    EXPECT_TRUE(style->rendersUnchanged(marker, account));
    // The marker is tied to the account it was made for, so another one is refused although both
    // belong to the same category and neither is highlighted.
    EXPECT_FALSE(style->rendersUnchanged(marker, model->accountViewModelAt(p1))) << "made for another account";

    state->setCurrentState(VizState::selectGroupAndAccount(breached, {p0, p1}, p0));
    EXPECT_FALSE(style->rendersUnchanged(marker, account)) << "the selected account shows another face";
    rendered();
    EXPECT_TRUE(style->rendersUnchanged(marker, account));
    // A new state object with the same content gives the same faces and alphas, so what matters is
    // the outcome and not whether the state was set again.
    state->setCurrentState(VizState::selectGroupAndAccount(breached, {p0, p1}, p0));
    EXPECT_TRUE(style->rendersUnchanged(marker, account)) << "the same state again";

    // Out of the group, p0 needs the unselected face and the dimmed alphas, so both its image and
    // its transparency are out of date.
    state->setCurrentState(VizState::selectGroupAndAccount(breached, {p1}, p1));
    EXPECT_FALSE(style->rendersUnchanged(marker, account)) << "outside the group";
    rendered();
    EXPECT_TRUE(style->rendersUnchanged(marker, account));

    marker->setConstraints(scene::Node::ConstraintList{});
    EXPECT_FALSE(style->rendersUnchanged(marker, account)) << "its constraint was taken away";
    rendered();
    // The style asks for a radius of 0.5, so a face of radius 1 would be resized by the next
    // rendering.
    marker->contentNodes[0]->contentCylinderGeometry()->setRadius(1);
    EXPECT_FALSE(style->rendersUnchanged(marker, account)) << "a face of another size";
    rendered();
    // The far face is hidden at scale 1, and a hidden face is rendered without animation, so it is
    // shown first to make the fade start.
    marker->contentNodes[0]->contentMaterialTop()->setTransparency(1);
    style->renderNodeAtLevel(marker, account, far, true);
    EXPECT_FALSE(style->rendersUnchanged(marker, account)) << "fading in";
    // One second is well past the 0.35 in which the same animation was seen to finish.
    testsupport::runLoop().advance(1);
    // The far face was made visible by hand; the constraint has to hide it again at scale 1 before
    // the marker counts as unchanged.
    runConstraint();
    EXPECT_TRUE(style->rendersUnchanged(marker, account)) << "the fade ended";
}
