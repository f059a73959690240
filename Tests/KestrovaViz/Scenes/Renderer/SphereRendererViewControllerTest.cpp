/*
 * Drives the sphere renderer and its globe through whole interactions: a layout goes in through
 * displayData or the stage's show, taps, drags, pinches and rotations follow, and the outcome is
 * read from the delegate's events, the node tree or a snapshot. Each test builds its own
 * SphereStage, so no scene or event list carries over. Time moves only when the test turns the
 * shared run loop: runUntilIdle finishes work that is already due, while advance lets frames and
 * animations pass. The delegate's take hands over the events so far and empties the list, so a
 * later check sees only what came since.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "Platform/Scene/Testing/FrameBench.h"
#include "Tests/Support/ScreenTestSupport.h"
#include "Tests/KestrovaViz/Scenes/SphereStage.h"

using viztest::SphereStage;
using Events = std::vector<std::string>;

namespace {

// Counts direct children of the geometry node, so labels hanging under a marker do not add to the
// number. The cast filters the list because the globe can hold children that are not markers.
int markerCount(viz::SKGlobeViewController& globe) {
    const auto& children = globe.geometryNode()->childNodes();
    return static_cast<int>(std::count_if(children.begin(), children.end(), [](const auto& node) {
        return std::dynamic_pointer_cast<viz::MarkerNode>(node) != nullptr;
    }));
}

// The bounding box is in the label's own coordinates, so its midpoint is taken first and only then
// carried to the world and projected. A box from (0, 0, 0) to (4, 2, 0) gives the local point (2,
// 1, 0).
ui::Point labelCentre(SphereStage& stage, const std::shared_ptr<scene::Node>& label) {
    const auto box = label->boundingBox();
    return stage.onScreen(label->worldTransform().transformPoint((box.min + box.max) * 0.5f));
}

}  // namespace

TEST(SphereRendererViewController, DisplayReportsLoadingInOrderAndAppearsOnceThePreparedSceneIsReady) {
    SphereStage stage;
    auto model = viztest::layout(viztest::accounts(7));
    stage.renderer->displayData(model, stage.style);
    // Three reports arrive inside the displayData call itself. The fourth needs the run loop,
    // because the scene is prepared after the call returns.
    EXPECT_EQ(stage.delegate->take(), (Events{"dataWillLoad", "dataDidLoad", "dataWillAppear"}));
    testsupport::runLoop().runUntilIdle();
    EXPECT_EQ(stage.delegate->take(), (Events{"dataDidAppear"}));

    EXPECT_EQ(stage.renderer->dataModel, model);
    EXPECT_EQ(markerCount(stage.globe()), 7);
    for (std::size_t s = 0; s < model->displayGroups.size(); ++s) {
        const auto& group = model->displayGroups[s];
        // An assertion that ends the test, since the loop below indexes groupNodes by the
        // account's row and would read past the end of a shorter list.
        ASSERT_EQ(group->groupNodes.size(), group->accounts.size());
        for (std::size_t r = 0; r < group->accounts.size(); ++r) {
            auto marker = std::dynamic_pointer_cast<viz::MarkerNode>(group->groupNodes[r]);
            ASSERT_TRUE(marker);
            // The view model points to its marker and the marker's touchable node points back to
            // the view model. Selection relies on the way back to turn a touched node into an
            // account.
            EXPECT_EQ(group->accounts[r]->node(), marker);
            EXPECT_EQ(marker->touchableNode()->object, group->accounts[r]);
            ASSERT_TRUE(group->accounts[r]->labelNodes);
            EXPECT_EQ(group->accounts[r]->labelNodes->size(), 1u);
        }
    }

    // A new model replaces every marker of the old one.
    stage.renderer->displayData(viztest::layout(viztest::accounts(3)), stage.style);
    // Counted before the run loop turns: the old markers must leave within the call, giving 3 here
    // and not 7 + 3 = 10.
    EXPECT_EQ(markerCount(stage.globe()), 3);
    testsupport::runLoop().runUntilIdle();
    // Throws away the reports of the second display, so the empty check at the end of the test
    // covers only the display without a delegate.
    stage.delegate->take();

    // Without a delegate everything still runs and nothing is heard.
    stage.renderer->delegate.reset();
    // An empty layout is a valid model: it takes the three remaining markers away and adds none.
    stage.renderer->displayData(viztest::layout({}), stage.style);
    testsupport::runLoop().runUntilIdle();
    EXPECT_EQ(markerCount(stage.globe()), 0);
    EXPECT_TRUE(stage.delegate->events.empty());
}

TEST(SphereRendererViewController, TapsSelectMarkersAndLabelsOnceADoubleTapCanNoLongerFollow) {
    SphereStage stage;
    auto model = stage.show(12);
    auto front = stage.frontAccount(*model);
    const auto markerPoint = stage.onScreen(viz::positionInWorld(*front->node()));

    // A single tap is held back until a second one can no longer arrive. Nothing is reported after
    // 0.2 seconds and the selection is there after 0.4, so the wait ends somewhere between the
    // two.
    stage.tap(markerPoint);
    testsupport::runLoop().advance(0.2);
    EXPECT_TRUE(stage.delegate->events.empty());
    testsupport::runLoop().advance(0.2);
    EXPECT_EQ(stage.delegate->take(), (Events{"didSelect"}));
    EXPECT_EQ(stage.delegate->lastNode, front->node());
    EXPECT_EQ(stage.delegate->lastAccount->objectId(), front->account()->objectId());

    // Two quick taps are a double tap only, never also a selection.
    stage.tap(markerPoint);
    testsupport::runLoop().advance(0.1);
    stage.tap(markerPoint);
    // A full second is well past the wait, so a selection still pending from either tap would have
    // shown up in the list by now.
    testsupport::runLoop().advance(1);
    EXPECT_EQ(stage.delegate->take(), (Events{"didDoubleTap"}));
    EXPECT_EQ(stage.delegate->lastAccount->objectId(), front->account()->objectId());

    // The label is a touch target of its own: it leads to the same account as its marker but is
    // reported as a different event.
    stage.tap(labelCentre(stage, front->labelNodes->front()));
    testsupport::runLoop().advance(1);
    EXPECT_EQ(stage.delegate->take(), (Events{"didSelectLabel"}));
    EXPECT_EQ(stage.delegate->lastAccount->objectId(), front->account()->objectId());

    // Empty space: a single tap picks nothing, a double tap reports the globe.
    const ui::Point empty{10, 10};
    stage.tap(empty);
    testsupport::runLoop().advance(1);
    EXPECT_TRUE(stage.delegate->events.empty());
    stage.tap(empty);
    testsupport::runLoop().advance(0.1);
    stage.tap(empty);
    testsupport::runLoop().advance(1);
    EXPECT_EQ(stage.delegate->take(), (Events{"didDoubleTapOnGlobe"}));
}

TEST(SphereRendererViewController, MarkersOnTheFarSideAndUnselectableMarkersAreNotPicked) {
    SphereStage stage;
    auto model = stage.show(12);
    auto front = stage.frontAccount(*model);
    auto marker = std::dynamic_pointer_cast<viz::MarkerNode>(front->node());
    marker->touchableNode()->isFrontSelectable = false;
    // Calling the globe's handler directly skips the gesture recognizers and their wait for a
    // second tap, so the result can be checked without advancing the run loop. The marker faces
    // the viewer here, which leaves its flag as the reason it is not picked.
    stage.globe().touchHandling(stage.onScreen(viz::positionInWorld(*marker)));
    EXPECT_TRUE(stage.delegate->events.empty());
    // Two fingers over an unpicked marker are still reported, without its account.
    stage.globe().doubleFingerDoubleTapHandling(stage.onScreen(viz::positionInWorld(*marker)));
    EXPECT_EQ(stage.delegate->take(), (Events{"didDoubleFingerDoubleTap"}));
    EXPECT_FALSE(stage.delegate->lastAccount);
    // A touched node that stands for no placed account reports nothing either.
    stage.renderer->touchableNodeSelected(viz::TouchableNode::create(nullptr));
    EXPECT_TRUE(stage.delegate->events.empty());

    marker->touchableNode()->isFrontSelectable = true;
    stage.globe().doubleFingerDoubleTapHandling(stage.onScreen(viz::positionInWorld(*marker)));
    EXPECT_EQ(stage.delegate->take(), (Events{"didDoubleFingerDoubleTap"}));
    EXPECT_EQ(stage.delegate->lastAccount->objectId(), front->account()->objectId());
}

TEST(SphereRendererViewController, ReloadingNodesRestylesThemAndBuildsOrClearsTheirLabels) {
    SphereStage stage;
    // Set before show, because labels are made while the model is displayed. With labels off,
    // labelNodes stays null instead of becoming an empty list.
    stage.style->showLabels = false;
    auto model = stage.show(5);
    auto first = model->accountViewModelAt({0, 0});
    EXPECT_FALSE(first->labelNodes);

    stage.style->showLabels = true;
    // Paths outside the model are skipped; the rest is handled in order.
    stage.renderer->reloadNodes({{9, 0}, {0, 0}, {0, 7}});
    ASSERT_TRUE(first->labelNodes);
    ASSERT_EQ(first->labelNodes->size(), 1u);
    auto label = first->labelNodes->front();
    EXPECT_EQ(label->parent(), first->node());
    // The count runs from the creation of the stage, so 1 also proves that displaying five
    // accounts with labels off never asked the style for one.
    EXPECT_EQ(stage.style->labelsAsked, 1);

    // Labels are built once per view model.
    stage.renderer->reloadNodes({{0, 0}});
    EXPECT_EQ(stage.style->labelsAsked, 1);
    EXPECT_EQ(first->labelNodes->front(), label);

    stage.style->showLabels = false;
    stage.renderer->reloadNodes({{0, 0}});
    // Clearing both drops the list and detaches the node. The local pointer keeps the label alive
    // so that its missing parent can still be checked.
    EXPECT_FALSE(first->labelNodes);
    EXPECT_FALSE(label->parent());

    // A marker its style finds unchanged is passed over, its label still seen to, unless the reload animates.
    stage.style->unchanged = true;
    stage.style->showLabels = true;
    // Baseline for the three reloads that follow: the unchanged marker adds 0, the animated reload
    // adds 1 although the style still calls it unchanged, and the plain reload after the flag is
    // cleared brings the total to 2.
    const int renderings = stage.style->renderings;
    stage.renderer->reloadNodes({{0, 0}});
    EXPECT_EQ(stage.style->renderings, renderings);
    EXPECT_TRUE(first->labelNodes);
    stage.renderer->reloadNodes({{0, 0}}, true);
    EXPECT_EQ(stage.style->renderings, renderings + 1);
    stage.style->unchanged = false;
    stage.renderer->reloadNodes({{0, 0}});
    EXPECT_EQ(stage.style->renderings, renderings + 2);

    // Images are written again for every content level.
    auto marker = std::dynamic_pointer_cast<viz::MarkerNode>(first->node());
    // Empties the material first, so a colour found there afterwards can only have been written by
    // reloadImages.
    marker->contentNodes[0]->contentMaterialTop()->setDiffuseContents(std::monostate{});
    stage.renderer->reloadImages({0, 0});
    EXPECT_TRUE(std::holds_alternative<ui::Color>(marker->contentNodes[0]->contentMaterialTop()->diffuseContents()));
}

TEST(SphereRendererViewController, ZoomAnimatesToOtherLevelsAndAnswersAtOnceForTheCurrentOne) {
    SphereStage stage;
    stage.show(4);
    int completions = 0;
    // The stage starts at level 1, so this asks for no change: the completion runs before zoom
    // returns and the delegate hears nothing.
    stage.renderer->zoom(1.0f, 0.3, [&] { ++completions; });
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(stage.delegate->events.empty());

    stage.renderer->zoom(2.0f, 0.3, [&] { ++completions; });
    testsupport::runLoop().advance(0.15);
    // Halfway through the 0.3 seconds the scale has already grown while zoomLevel still holds the
    // old value. The level is only written when the animation ends, so code reading it during a
    // zoom gets the starting level.
    EXPECT_EQ(stage.globe().zoomLevel, 1.0f);
    EXPECT_GT(stage.globe().geometryNode()->scale().x, 1.0f);
    testsupport::runLoop().advance(0.5);
    EXPECT_EQ(completions, 2);
    EXPECT_EQ(stage.globe().zoomLevel, 2.0f);
    EXPECT_FLOAT_EQ(stage.globe().geometryNode()->scale().x, 2.0f);
    EXPECT_EQ(stage.delegate->take(), (Events{"zoom"}));
    EXPECT_EQ(stage.delegate->lastZoom, 2.0f);
}

TEST(SphereRendererViewController, PinchesZoomOnlyWithinTheGlobesLimits) {
    SphereStage stage;
    stage.show(4);
    auto& globe = stage.globe();
    EXPECT_NEAR(globe.maxZoomLevel(), 2.6f, 1e-6f);
    globe.zoomToLevel(1.5f);
    // The pinch factor multiplies the current level: 1.5 × 2.0 = 3.0 is cut to the maximum of 2.6.
    // In the second pinch 1.0 × 0.5 = 0.5 is raised to 0.8, the lower limit.
    globe.pinchGesture(2.0f, ui::GestureRecognizer::State::changed);
    EXPECT_NEAR(globe.zoomLevel, 2.6f, 1e-6f);
    globe.zoomToLevel(1.0f);
    globe.pinchGesture(0.5f, ui::GestureRecognizer::State::ended);
    EXPECT_EQ(globe.zoomLevel, 0.8f);
    // The scale is compared before the run loop advances, so a pinch must apply its level at once
    // and not animate towards it.
    EXPECT_EQ(globe.geometryNode()->scale().x, 0.8f);
    testsupport::runLoop().advance(1);
    EXPECT_EQ(stage.delegate->lastZoom, 0.8f);
}

TEST(SphereRendererViewController, RotatingToAnAccountBringsItsMarkerToTheFront) {
    SphereStage stage;
    auto model = stage.show(20);
    // The account facing away from the viewer most.
    std::shared_ptr<viz::VizUserAccountViewModel> back;
    for (const auto& path : model->paths()) {
        auto account = model->accountViewModelAt(path);
        // The camera looks from positive z, so the smallest world z belongs to the marker farthest
        // from the viewer. That makes the rotation below as long as this layout allows.
        if (!back || viz::positionInWorld(*account->node()).z < viz::positionInWorld(*back->node()).z) back = account;
    }
    stage.renderer->rotate(*back->account(), std::nullopt, 0.4);
    testsupport::runLoop().advance(1);
    const auto position = viz::positionInWorld(*back->node());
    // At zoom 1 the markers sit at radius 5, so the point straight in front of the viewer is (0,
    // 0, 5).
    EXPECT_NEAR(position.x, 0, 1e-3);
    EXPECT_NEAR(position.y, 0, 1e-3);
    EXPECT_NEAR(position.z, 5, 1e-3);

    // A group turns its mean position to the front.
    std::vector<viz::VizUserAccount> group;
    for (const auto& account : model->displayGroups[1]->accounts) group.push_back(*account->account());
    stage.renderer->rotateTo(group, ui::Point{0.5, 0.5});
    testsupport::runLoop().advance(1);
    scene::Vector3 sum;
    for (const auto& account : model->displayGroups[1]->accounts) sum += viz::positionInWorld(*account->node());
    const auto mean = sum / static_cast<float>(group.size());
    // Only x and y are checked. The mean of markers spread over a sphere lies inside it, so its z
    // is less than 5 and depends on the layout.
    EXPECT_NEAR(mean.x, 0, 1e-3);
    EXPECT_NEAR(mean.y, 0, 1e-3);

    // Unknown accounts, and empty lists, move nothing.
    const auto before = stage.globe().geometryNode()->orientation();
    stage.renderer->rotate(viztest::account("unknown", "group0"));
    stage.renderer->rotateTo({}, ui::Point{0.5, 0.5});
    stage.renderer->rotateToClosestAccount({}, {0.5, 0.5});
    testsupport::runLoop().advance(1);
    // Compared exactly and not within a tolerance: a request that finds no target must leave the
    // orientation untouched, not turn the globe back to nearly the same place.
    EXPECT_EQ(stage.globe().geometryNode()->orientation(), before);
}

TEST(SphereRendererViewController, ADragCoastsAfterAFastReleaseAndReportsWhenItComesToRest) {
    SphereStage stage;
    stage.show(10);
    auto& globe = stage.globe();
    // A level of 1.5 is what makes the end of the coasting ask for centring later on. The take
    // that follows clears the list so the drag starts with no events in it.
    globe.zoomToLevel(1.5f);
    stage.delegate->take();
    using State = ui::GestureRecognizer::State;
    const ui::Point centre{187.5, 333.5};
    // A pan may begin only over the globe: the middle of the view is accepted, while a point in
    // the corner lies outside the sphere's outline.
    EXPECT_TRUE(globe.gestureRecognizerShouldBeginPan(centre));
    EXPECT_FALSE(globe.gestureRecognizerShouldBeginPan({5, 5}));

    const auto start = globe.geometryNode()->orientation();
    globe.panGesture(centre, State::began);
    // Five moves of 12 points, one every 16 milliseconds, come to about 750 points a second. The
    // release follows the last move with no time in between, so that speed is still fresh and the
    // globe coasts.
    for (int step = 1; step <= 5; ++step) {
        testsupport::runLoop().advance(0.016);
        globe.panGesture({centre.x + 12.0 * step, centre.y}, State::changed);
    }
    globe.panGesture({centre.x + 60, centre.y}, State::ended);
    EXPECT_EQ(stage.delegate->take(), (Events{"startDragging", "endDragging"}));
    // The release must clear the drag's state, the last point and the collected speeds, or the
    // next drag would start from leftovers of this one.
    EXPECT_FALSE(globe.panLastPoint);
    EXPECT_TRUE(globe.rotationalSpeedArray.empty());
    testsupport::runLoop().advance(0.1);
    const auto coasting = globe.geometryNode()->orientation();
    EXPECT_NE(coasting, start);
    testsupport::runLoop().advance(5);
    // The globe is still turning 0.1 seconds after the release, so the orientation read then must
    // differ from the one at rest.
    EXPECT_NE(globe.geometryNode()->orientation(), coasting);
    // Zoomed in to the threshold, the end of the coasting asks for centring.
    EXPECT_EQ(stage.delegate->take(), (Events{"endDecelerating", "autoCenter"}));

    // A release after holding still does not coast: the deceleration ends at once.
    globe.zoomToLevel(1.0f);
    stage.delegate->take();
    globe.panGesture(centre, State::began);
    globe.panGesture({centre.x + 40, centre.y}, State::changed);
    // Half a second without a move makes the measured speed stale. The release then reports
    // endDecelerating from within its own handling, which puts it before endDragging, and zoom 1.0
    // is too low to ask for centring.
    testsupport::runLoop().advance(0.5);
    globe.panGesture({centre.x + 40, centre.y}, State::ended);
    EXPECT_EQ(stage.delegate->take(), (Events{"startDragging", "endDecelerating", "endDragging"}));
}

TEST(SphereRendererViewController, FingerMovesOfTwoPointsOrLessAreIgnored) {
    SphereStage stage;
    stage.show(4);
    auto& globe = stage.globe();
    using State = ui::GestureRecognizer::State;
    const ui::Point centre{187.5, 333.5};
    globe.panGesture(centre, State::began);
    globe.panGesture({centre.x + 2.0, centre.y}, State::changed);
    EXPECT_TRUE(globe.rotationalSpeedArray.empty());
    // An ignored move leaves the last point where it was, so small moves add up. The next point
    // lies 2.01 from the start and counts; had the last point followed to 2.0, the distance would
    // be 0.01 and a slow drag would never turn the globe.
    EXPECT_EQ(globe.panLastPoint->x, centre.x);
    globe.panGesture({centre.x + 2.01, centre.y}, State::changed);
    EXPECT_EQ(globe.rotationalSpeedArray.size(), 1u);
}

TEST(SphereRendererViewController, TransformFadesWhatTheNewModelLacksAndMovesTheRest) {
    SphereStage stage;
    auto old = stage.show(6);
    auto kept = old->accountViewModelAt({0, 0});
    auto keptMarker = kept->node();
    // One account is in both models, five are only in the old one, and "new" is only in the next
    // one.
    auto next = viztest::layout({*kept->account(), viztest::account("new", "group9")});
    bool done = false;
    stage.renderer->transform(next, stage.style, [&] { done = true; });
    testsupport::runLoop().advance(0.3);
    EXPECT_FALSE(done);
    testsupport::runLoop().advance(2);
    EXPECT_TRUE(done);
    // The five missing markers are gone once the transform completes, and no marker has been added
    // for the new account, so only the kept one remains.
    EXPECT_EQ(markerCount(stage.globe()), 1);
    auto moved = next->dataForAccount(*kept->account());
    // The same marker node is handed to the view model of the next layout and moved to that
    // model's position; it is not rebuilt.
    EXPECT_EQ(moved->node(), keptMarker);
    const auto place = keptMarker->position();
    EXPECT_NEAR(place.x, moved->position.x, 1e-4);
    EXPECT_NEAR(place.y, moved->position.y, 1e-4);
    EXPECT_NEAR(place.z, moved->position.z, 1e-4);
    // The transform animates towards the next model without making it the renderer's own:
    // dataModel still holds the old one afterwards.
    EXPECT_EQ(stage.renderer->dataModel, old);
}

TEST(SphereRendererViewController, DrawsASphereOfThreeHundredAccounts) {
    SphereStage stage;
    // Labels are left out so that their text cannot cover the marker centres whose colours are
    // read below.
    stage.style->showLabels = false;
    auto model = stage.show(300, 6);
    auto image = stage.globe().sceneView()->snapshot();
    ASSERT_TRUE(image);
    const auto path = testsupport::screenshotPath("SphereRenderer", "300-accounts");
    ASSERT_TRUE(image->writePNG(path));
    // Converts view points to image pixels: an image 750 pixels wide for a view of 375 points
    // gives 2.
    const double scale = image->pixelWidth() / stage.window->frame().width();
    // Each marker on the near cap shows its own group's colour where its centre projects.
    int checked = 0;
    for (const auto& place : model->paths()) {
        auto account = model->accountViewModelAt(place);
        const auto world = viz::positionInWorld(*account->node());
        // At radius 5 a z of 4 or more keeps the markers within about 37 degrees of the front,
        // since acos(4 / 5) is about 36.9. Nearer the rim they are seen at a slant and their
        // centres are harder to hit.
        if (world.z < 4.0f) continue;
        const auto expected =
            std::get<ui::Color>(stage.style->image(nullptr, account, viz::MarkerNodeSide::top, nullptr));
        const auto point = stage.onScreen(world);
        const auto shown = image->pixelColor(static_cast<int>(point.x * scale), static_cast<int>(point.y * scale));
        SCOPED_TRACE(account->name() + " at " + std::to_string(point.x) + "," + std::to_string(point.y));
        EXPECT_NEAR(shown.red, expected.red, 0.08);
        EXPECT_NEAR(shown.green, expected.green, 0.08);
        EXPECT_NEAR(shown.blue, expected.blue, 0.08);
        ++checked;
    }
    // Guards against an empty pass: if the projection or the layout left no marker on the near
    // cap, the loop would check nothing and still succeed.
    EXPECT_GT(checked, 10);
    // Outside the sphere's outline nothing is drawn.
    EXPECT_LT(image->pixelColor(2, 2).alpha, 0.1);
    EXPECT_LT(image->pixelColor(image->pixelWidth() / 2, 4).alpha, 0.1);
}

TEST(SphereRendererViewController, ANewDragStopsTheCoastingWithoutItsEndReport) {
    SphereStage stage;
    stage.show(4);
    auto& globe = stage.globe();
    using State = ui::GestureRecognizer::State;
    const ui::Point centre{187.5, 333.5};
    globe.panGesture(centre, State::began);
    for (int step = 1; step <= 5; ++step) {
        testsupport::runLoop().advance(0.016);
        globe.panGesture({centre.x, centre.y + 12.0 * step}, State::changed);
    }
    globe.panGesture({centre.x, centre.y + 60}, State::ended);
    testsupport::runLoop().advance(0.05);
    // The second drag begins 0.05 seconds into the coasting. Five seconds later endDecelerating is
    // still missing, so the coasting was cancelled and not merely cut short with a report.
    globe.panGesture(centre, State::began);
    testsupport::runLoop().advance(5);
    EXPECT_EQ(stage.delegate->take(), (Events{"startDragging", "endDragging", "startDragging"}));
}

TEST(SphereRendererViewController, CentringIsRequestedOnlyFromTheThresholdZoomOn) {
    SphereStage stage;
    stage.show(4);
    auto& globe = stage.globe();
    struct Case {
        float zoom;
        bool enabled;
        Events expected;
    } cases[] = {{1.5f, true, {"endDecelerating", "autoCenter"}},
                 {1.49f, true, {"endDecelerating"}},
                 {2.0f, false, {"endDecelerating"}}};
    for (const auto& c : cases) {
        // Writing the field directly changes the level without a zoom report, so the list holds
        // only what globeDidEndDecelerating sends. The cases sit on the threshold of 1.5, just
        // below it at 1.49, and above it with centring switched off.
        globe.zoomLevel = c.zoom;
        globe.enableAutoCenterAfterPanning = c.enabled;
        globe.globeDidEndDecelerating();
        EXPECT_EQ(stage.delegate->take(), c.expected) << c.zoom;
    }
}

TEST(SphereRendererViewController, TheClosestAccountToTheViewerIsTurnedToTheFront) {
    SphereStage stage;
    auto model = stage.show(20);
    std::vector<viz::VizUserAccount> list;
    for (const auto& path : model->paths()) list.push_back(*model->accountAt(path));
    // Taken before the rotation, because turning the globe changes which account is nearest. The
    // list holds the whole model, so the renderer has to find the nearest one itself.
    auto front = stage.frontAccount(*model);
    stage.renderer->rotateToClosestAccount(list, {0.5, 0.5});
    testsupport::runLoop().advance(1);
    const auto position = viz::positionInWorld(*front->node());
    EXPECT_NEAR(position.x, 0, 1e-3);
    EXPECT_NEAR(position.y, 0, 1e-3);
}

TEST(SphereRendererViewController, AModelBuiltAFrameAtATimeEndsAsOneBuiltAtOnce) {
    constexpr auto perFrame = viz::SphereRendererViewController::markersPerFrame;
    // Two full slices and seven more markers cannot fit into two slices, so the build has to cross
    // at least two frame boundaries and end on a partly filled slice.
    constexpr int count = static_cast<int>(2 * perFrame + 7);
    SphereStage spread;
    const auto accounts = viztest::accounts(count, 5);
    auto model = viztest::layout(accounts);
    spread.renderer->displayData(model, spread.style);
    EXPECT_EQ(spread.delegate->take(), (Events{"dataWillLoad", "dataDidLoad", "dataWillAppear"}));
    const int first = markerCount(spread.globe());
    // A slice has a lower and an upper bound and may stop anywhere between them, so the test reads
    // the size of the first one instead of assuming perFrame.
    EXPECT_GE(first, static_cast<int>(viz::SphereRendererViewController::markersAtLeastPerTurn));
    EXPECT_LE(first, static_cast<int>(perFrame)) << "one slice is built in the call";
    testsupport::runLoop().runUntilIdle();
    EXPECT_TRUE(spread.delegate->events.empty()) << "the rest waits for the next frames";
    EXPECT_EQ(markerCount(spread.globe()), first);
    int frames = 0;
    int previous = first;
    // The cap of 40 frames turns a model that never appears into a failed check below instead of
    // an endless loop.
    while (spread.delegate->events.empty() && frames < 40) {
        testsupport::runLoop().advance(viz::SphereRendererViewController::frameInterval);
        ++frames;
        const int now = markerCount(spread.globe());
        EXPECT_LE(now - previous, static_cast<int>(perFrame)) << "at most one slice a frame";
        previous = now;
    }
    // The first slice leaves at least perFrame + 7 markers, more than one frame may build. That
    // takes two further frames, and the scene is prepared in one after them.
    EXPECT_GE(frames, 3) << "two more slices at least, then the preparation";
    EXPECT_EQ(spread.delegate->take(), (Events{"dataDidAppear"}));
    ASSERT_EQ(markerCount(spread.globe()), count);

    // The reference: every marker and label of the same layout built in one go with the base renderer's own
    // steps (labels are built once per view model, so it needs view models of its own).
    std::vector<std::vector<std::shared_ptr<viz::MarkerNode>>> spreadMarkers;
    for (const auto& group : model->displayGroups) {
        ASSERT_EQ(group->groupNodes.size(), group->accounts.size());
        auto& markers = spreadMarkers.emplace_back();
        for (std::size_t r = 0; r < group->accounts.size(); ++r) {
            auto marker = std::dynamic_pointer_cast<viz::MarkerNode>(group->groupNodes[r]);
            ASSERT_TRUE(marker);
            EXPECT_EQ(group->accounts[r]->node(), marker);
            ASSERT_TRUE(group->accounts[r]->labelNodes);
            EXPECT_EQ(group->accounts[r]->labelNodes->size(), 1u);
            markers.push_back(marker);
        }
    }
    const auto spreadPicture = spread.globe().sceneView()->snapshot()->pngData();
    // A copy of the child list, kept in order for comparison with the list of the second stage.
    const auto spreadOrder = spread.globe().geometryNode()->childNodes();

    SphereStage atOnce;
    auto reference = viztest::layout(accounts);
    // Style and model are assigned by hand because displayData would spread the build over frames.
    // displaySection then makes a whole group in one call, and the label is added to each marker
    // as soon as that marker exists.
    atOnce.renderer->renderingStyle = atOnce.style;
    atOnce.renderer->dataModel = reference;
    for (std::size_t s = 0; s < reference->displayGroups.size(); ++s) {
        for (const auto& node : atOnce.renderer->displaySection(static_cast<std::int64_t>(s), reference)) {
            auto marker = std::dynamic_pointer_cast<viz::MarkerNode>(node);
            atOnce.renderer->displayRenderLabel(
                std::dynamic_pointer_cast<viz::VizUserAccountViewModel>(marker->touchableNode()->object), marker);
        }
    }
    atOnce.globe().sceneView()->prepare({atOnce.globe().scene()}, {});
    const auto& atOnceOrder = atOnce.globe().geometryNode()->childNodes();
    ASSERT_EQ(atOnceOrder.size(), spreadOrder.size());
    // Runs through both child lists in step and carries on from one group to the next. Children
    // that are not markers are skipped by looking at the spread list only, so they must stand at
    // the same indexes in both.
    std::size_t index = 0;
    for (std::size_t s = 0; s < model->displayGroups.size(); ++s) {
        for (std::size_t r = 0; r < spreadMarkers[s].size(); ++r, ++index) {
            // Markers hang under the globe in the same order, at the same places, with the same label.
            while (!std::dynamic_pointer_cast<viz::MarkerNode>(spreadOrder[index])) ++index;
            EXPECT_EQ(spreadOrder[index], spreadMarkers[s][r]);
            auto built = std::dynamic_pointer_cast<viz::MarkerNode>(atOnceOrder[index]);
            ASSERT_TRUE(built);
            EXPECT_EQ(built->position(), spreadMarkers[s][r]->position());
            EXPECT_EQ(built->childNodes().size(), spreadMarkers[s][r]->childNodes().size());
        }
    }
    // The encoded pictures must match byte for byte, which also catches differences in drawing
    // order or labels that the positions and child counts would miss.
    EXPECT_EQ(atOnce.globe().sceneView()->snapshot()->pngData(), spreadPicture);
}

TEST(SphereRendererViewController, WhatIsStillToComeOfAModelGivesWayToTheNextOrIsBuiltWhenAMoveNeedsIt) {
    constexpr auto perFrame = viz::SphereRendererViewController::markersPerFrame;
    SphereStage stage;
    stage.style->showLabels = false;
    stage.renderer->displayData(viztest::layout(viztest::accounts(static_cast<int>(3 * perFrame))), stage.style);
    // A new model before the first one is complete: nothing more of the old one is built.
    stage.renderer->displayData(viztest::layout(viztest::accounts(5)), stage.style);
    EXPECT_EQ(markerCount(stage.globe()), 5);
    // A second is time for many frames: if the rest of the first model were still queued, its
    // markers would raise the count above 5.
    testsupport::runLoop().advance(1);
    EXPECT_EQ(markerCount(stage.globe()), 5);
    stage.delegate->take();

    // Turning to an account that has no marker yet builds the rest first.
    auto model = viztest::layout(viztest::accounts(static_cast<int>(2 * perFrame)));
    stage.renderer->displayData(model, stage.style);
    auto last = model->displayGroups.back()->accounts.back();
    // A marker counts as not built if the node is null or exists without a parent.
    EXPECT_FALSE(last->node() && last->node()->parent()) << "the last marker is not built in the call";
    stage.renderer->rotate(*last->account(), std::nullopt, 0.2);
    // Counted before time advances, so rotate itself must finish the build. It needs the marker's
    // position to work out the turn.
    EXPECT_EQ(markerCount(stage.globe()), static_cast<int>(2 * perFrame));
    testsupport::runLoop().advance(1);
    // Building the rest early neither repeats nor reorders the reports: the list is the same as
    // for an undisturbed display.
    EXPECT_EQ(stage.delegate->take(), (Events{"dataWillLoad", "dataDidLoad", "dataWillAppear", "dataDidAppear"}));
    const auto position = viz::positionInWorld(*last->node());
    EXPECT_NEAR(position.z, 5, 1e-3);
}

// The library's markers and labels declare what their constraints do, so a
// frame passes over those the globe hides: it must draw every pixel as a
// frame that walks them all, facing the camera or not, as the globe turns
// and markers swap the face they show.
TEST(SphereRendererViewController, FramesPassOverHiddenMarkersAndDrawAsFramesThatWalkThemAll) {
    for (const bool facing : {false, true}) {
        // Two stages with the same layout and style, so the way hidden markers are treated is the
        // only difference between the pictures.
        SphereStage passing, walking;
        passing.style->alwaysLookAtCamera = facing;
        walking.style->alwaysLookAtCamera = facing;
        passing.show(300, 6);
        walking.show(300, 6);
        std::size_t passedOver = 0;
        for (int frame = 0; frame < 12; ++frame) {
            // Steps of 0.25 radians over 12 frames turn the globe from 0 to 2.75 radians, about
            // 158 degrees, so markers cross the rim in both directions. The tilted axis keeps them
            // from moving along level rows.
            const auto turn = scene::Quaternion::fromAxisAngle({0.3f, 1, 0}, 0.25f * static_cast<float>(frame));
            passing.globe().geometryNode()->setOrientation(turn);
            walking.globe().geometryNode()->setOrientation(turn);
            scene::testing::FrameBench bench(375, 667, 2);
            // The switch is shared by the whole process, so it is set right before each drawing
            // and turned back on after the second one; otherwise later frames and tests would run
            // with it off.
            scene::testing::setPassingOverHidden(true);
            bench.drawView(*passing.globe().sceneView());
            // Kept as a copy because the same bench draws the second view next and its pixels are
            // replaced.
            const auto passed = bench.pixels();
            passedOver += scene::testing::FrameBench::subtreesPassedOver(*passing.globe().sceneView());
            scene::testing::setPassingOverHidden(false);
            bench.drawView(*walking.globe().sceneView());
            scene::testing::setPassingOverHidden(true);
            EXPECT_TRUE(passed == bench.pixels()) << "facing " << facing << ", frame " << frame;
        }
        // Well over half the markers: the globe, seen from the camera, hides
        // the band just inside its rim too, where their labels fold as well.
        EXPECT_GT(passedOver, 12u * 150u) << "facing " << facing;
    }
}

// Labels read no depth, so the globe cannot hide them: the library folds the
// label of every marker the globe hides, also of one just inside the rim, which
// the globe hides from a camera at a finite distance before it reaches z = 0.
TEST(SphereRendererViewController, ALabelIsDrawnOnlyWhileTheGlobeLeavesItsMarkerInView) {
    SphereStage stage;
    // Only one account gets a label, so dark pixels found near it cannot come from a neighbour's
    // text.
    stage.style->onlyLabel = "Name a0";
    auto model = stage.show(12);
    std::shared_ptr<viz::VizUserAccountViewModel> labelled;
    for (const auto& path : model->paths())
        if (model->accountViewModelAt(path)->name() == "Name a0") labelled = model->accountViewModelAt(path);
    ASSERT_TRUE(labelled && labelled->labelNodes && labelled->labelNodes->size() == 1u);
    const auto label = labelled->labelNodes->front();
    stage.renderer->rotate(*labelled->account(), std::nullopt, 0.4);
    testsupport::runLoop().advance(1);
    // The orientation with the labelled marker straight ahead. Each case turns away from this one,
    // so the angles do not add up from case to case.
    const auto front = stage.globe().geometryNode()->orientation();

    const float radius = 5.0f * stage.globe().geometryNode()->scale().x;
    const float camera = stage.globe().cameraNode()->worldTransform().translationPart().z;
    // Seen from the camera, the rim of the globe lies at this z.
    const float rim = radius * radius / camera;
    struct Case {
        const char* name;
        float z;
        bool drawn;
    };
    const Case cases[] = {
        {"facing", 0.8f * radius, true}, {"just inside the rim", 0.5f * rim, false}, {"behind", -0.3f * radius, false}};
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // Gives the turn that lowers the marker from the front to the wanted z: 0.8 of the radius
        // needs about 37 degrees, -0.3 about 107. The assertion below confirms the marker got
        // there before pixels are judged.
        const float angle = std::acos(testCase.z / radius);
        stage.globe().geometryNode()->setOrientation(front * scene::Quaternion::fromAxisAngle({0, 1, 0}, angle));
        const auto marker = viz::positionInWorld(*labelled->node());
        ASSERT_NEAR(marker.z, testCase.z, 1e-2);
        auto image = stage.globe().sceneView()->snapshot();
        ASSERT_TRUE(image);
        ASSERT_TRUE(image->writePNG(testsupport::screenshotPath(
            "SphereRenderer", std::string("label-") + (testCase.drawn ? "drawn" : "folded") + "-" +
                                  std::to_string(static_cast<int>(testCase.z * 10)))));
        // The label's black text, anywhere around where it stands; the markers are coloured.
        const double scale = image->pixelWidth() / stage.window->frame().width();
        const auto at = labelCentre(stage, label);
        int dark = 0;
        // Searches 60 points up and down and 90 to each side of the label's centre, converted to
        // pixels. The label can be near the edge of the view, so positions outside the image are
        // skipped before they are read.
        for (int y = static_cast<int>((at.y - 60) * scale); y < static_cast<int>((at.y + 60) * scale); ++y) {
            for (int x = static_cast<int>((at.x - 90) * scale); x < static_cast<int>((at.x + 90) * scale); ++x) {
                if (x < 0 || y < 0 || x >= image->pixelWidth() || y >= image->pixelHeight()) continue;
                const auto c = image->pixelColor(x, y);
                // The alpha test matters because the empty background is transparent and may well
                // read as black; without it, background would count as text.
                if (c.alpha > 0.5 && c.red < 0.15 && c.green < 0.15 && c.blue < 0.15) ++dark;
            }
        }
        // A drawn label needs more than 20 dark pixels, as smoothed edges of the text are too
        // light to count. A folded one must leave none at all.
        if (testCase.drawn) {
            EXPECT_GT(dark, 20);
        } else {
            EXPECT_EQ(dark, 0);
        }
    }
}
