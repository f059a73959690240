/*
 * `SphereStage` puts a renderer in a window, lays it out and attaches the recording delegate.
 * `show` then lays out generated accounts, hands them to the renderer with a `LabelStyle`, and
 * steps the run loop until the delegate has heard that the data appeared. It empties the log
 * before returning, so a test that sends touches afterwards reads its own reports from `take`. The
 * radius of 5 is shared by the layout, the style and the renderer and has to stay the same in all
 * three.
 */
#pragma once
// A renderer shown offscreen in a phone-sized window, a delegate that records
// what it hears, and a style with coloured faces and optional labels, for the
// renderer's and the globe's tests.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "KestrovaViz/Computation/SphereDataProcessor.h"
#include "KestrovaViz/Extensions/NodeExtensions.h"
#include "KestrovaViz/Scenes/Renderer/SphereRendererViewController.h"
#include "Platform/UI/App/Window.h"
#include "Tests/KestrovaViz/Support/AccountFactory.h"
#include "Tests/Support/TestSupport.h"

namespace viztest {

// Reports are kept as plain strings in the order they arrive, so a test can compare a whole
// gesture with one list. The `last…` fields hold the values of the latest report that carries them
// and are not reset by `take`.
class RecordingDelegate final : public viz::VizDelegate {
public:
    std::vector<std::string> events;
    std::optional<viz::VizUserAccount> lastAccount;
    std::shared_ptr<viz::MarkerNode> lastNode;
    float lastZoom = 0;

    void didSelectNode(const std::shared_ptr<viz::MarkerNode>& node,
                       const std::shared_ptr<viz::VizUserAccountViewModel>& account) override {
        events.push_back("didSelect");
        lastNode = node;
        // The view model is dereferenced, so a selection must come with one; its record may still
        // be absent, which leaves `lastAccount` empty.
        lastAccount = account->account();
    }
    void didDoubleTap(const std::optional<viz::VizUserAccount>& account) override {
        events.push_back("didDoubleTap");
        // An absent account overwrites the previous one, so a test can tell a tap beside the
        // markers from a tap on one.
        lastAccount = account;
    }
    void didSelectLabelForAccount(const std::optional<viz::VizUserAccount>& account) override {
        events.push_back("didSelectLabel");
        lastAccount = account;
    }
    // This report carries no account and leaves `lastAccount` as it was.
    void didDoubleTapOnGlobeVC() override { events.push_back("didDoubleTapOnGlobe"); }
    void didDoubleFingerDoubleTap(const std::optional<viz::VizUserAccount>& account) override {
        events.push_back("didDoubleFingerDoubleTap");
        lastAccount = account;
    }
    void globeDidChangeZoomLevel(viz::SKGlobeViewController&, float zoomLevel) override {
        events.push_back("zoom");
        lastZoom = zoomLevel;
    }
    void globeDidStartDragging(viz::SKGlobeViewController&) override { events.push_back("startDragging"); }
    void globeDidEndDragging(viz::SKGlobeViewController&) override { events.push_back("endDragging"); }
    void globeDidEndDecelerating(viz::SKGlobeViewController&) override { events.push_back("endDecelerating"); }
    void shouldAutoCenterAccount() override { events.push_back("autoCenter"); }
    void dataWillLoad() override { events.push_back("dataWillLoad"); }
    void dataDidLoad() override { events.push_back("dataDidLoad"); }
    void dataWillAppear() override { events.push_back("dataWillAppear"); }
    void dataDidAppear() override { events.push_back("dataDidAppear"); }

    // Returns the log and leaves it empty, so two calls in a row split the reports into before and
    // after.
    std::vector<std::string> take() { return std::exchange(events, {}); }
};

// Faces coloured by group and, while `showLabels`, one label with the account's name.
class LabelStyle final : public viz::DefaultSphereRenderingStyleModel {
public:
    using DefaultSphereRenderingStyleModel::DefaultSphereRenderingStyleModel;
    static std::shared_ptr<LabelStyle> create(float radius) {
        return AbstractSphereRenderingStyleModel::create<LabelStyle>(radius);
    }

    bool showLabels = true;
    // When set, only this account gets a label.
    std::optional<std::string> onlyLabel;
    int labelsAsked = 0;
    // What the style answers when asked whether a rendering would leave a marker as it is, and the renderings done.
    bool unchanged = false;
    int renderings = 0;

    // The answer is the same for every marker and account; a test sets `unchanged` for the whole
    // style.
    bool rendersUnchanged(const viz::MarkerNodeRef&, const viz::AccountModelRef&) override { return unchanged; }
    void renderNode(const viz::MarkerNodeRef& node, const viz::AccountModelRef& account, bool animate) override {
        // Counts the call and then renders as usual, so counting does not alter what is drawn.
        ++renderings;
        DefaultSphereRenderingStyleModel::renderNode(node, account, animate);
    }
    bool shouldDisplayLabel(const viz::AccountModelRef& account) override {
        // The comparison is with the account's name and not its id. Accounts from `accounts` are
        // named by the factory, so the one with id "a3" is picked by "Name a3".
        return showLabels && (!onlyLabel || account->name() == *onlyLabel);
    }
    std::optional<std::vector<std::shared_ptr<viz::SceneLabel>>> sceneLabels(
        const viz::AccountModelRef& account) override {
        // Counts requests, not labels on show: each call builds a new label.
        ++labelsAsked;
        auto label = viz::SceneLabel::create();
        label->text = account->name();
        label->fontColor = ui::Color::blackColor();
        return std::vector<std::shared_ptr<viz::SceneLabel>>{label};
    }
    // Left empty so that a label keeps the text and colour it was built with.
    void renderLabel(const std::shared_ptr<viz::TouchableSceneLabelNode>&, const viz::AccountModelRef&) override {}
    scene::Material::Contents image(const viz::MarkerNodeRef&, const viz::AccountModelRef& account, viz::MarkerNodeSide,
                                    const viz::MarkerContentLevelRef&) override {
        static const ui::Color palette[] = {ui::Color::rgb(0x6599FE), ui::Color::rgb(0xF26B5B),
                                            ui::Color::rgb(0x3CC48F), ui::Color::rgb(0xF5B841),
                                            ui::Color::rgb(0x8E6CEF), ui::Color::rgb(0x2F3A4F)};
        // Groups beyond the sixth start the palette again: section 7 takes entry 1. The cast to an
        // unsigned type comes before the remainder, which keeps the index within 0 to 5.
        return palette[static_cast<std::size_t>(account->path().section) % 6];
    }
};

// Ids run from "a0" and the groups are dealt out in turn: with 4 accounts and 3 groups, "a0" and
// "a3" share "group0". `groups` must not be 0, since it is the divisor.
inline std::vector<viz::VizUserAccount> accounts(int count, int groups = 3) {
    std::vector<viz::VizUserAccount> list;
    for (int i = 0; i < count; ++i)
        list.push_back(account("a" + std::to_string(i), "group" + std::to_string(i % groups)));
    return list;
}

// Connections and facets are switched off, which leaves the tests with markers alone.
inline std::shared_ptr<viz::RenderingDataModel> layout(const std::vector<viz::VizUserAccount>& list) {
    auto processor = viz::SphereDataProcessor::create();
    processor->accountConnectionType = viz::AccountConnectionType::none;
    processor->showFacets = false;
    processor->showNoFacets = false;
    processor->radius = 5.0f;
    return processor->generateDisplayData(list);
}

// The app's set-up: radius 5, camera at 17.5, in a 375 × 667 window.
struct SphereStage {
    // The gesture tests take the middle of the globe as (187.5, 333.5), half of this size, so the
    // two must change together.
    std::shared_ptr<ui::Window> window = ui::Window::create({0, 0, 375, 667});
    std::shared_ptr<viz::SphereRendererViewController> renderer =
        viz::SphereRendererViewController::create(5.0f, {0, 0}, 17.5f);
    std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
    std::shared_ptr<LabelStyle> style = LabelStyle::create(5.0f);

    // The window is laid out before anything is shown, since points are later projected into the
    // view at its real size. The delegate is attached last, so it does not hear anything reported
    // during this set-up.
    SphereStage() {
        window->setRootViewController(renderer);
        window->makeKeyAndVisible();
        window->layoutIfNeeded();
        renderer->delegate = delegate;
    }
    viz::SKGlobeViewController& globe() { return *renderer->globeVC; }

    std::shared_ptr<viz::RenderingDataModel> show(int count, int groups = 3) {
        auto model = layout(accounts(count, groups));
        renderer->displayData(model, style);
        // A large model is built a slice a frame.
        testsupport::runLoop().runUntilIdle();
        // Stops once the latest report is "dataDidAppear" and gives up after 100 frames. Running
        // out of frames is not reported here; it would show up in the checks of the calling test.
        for (int frame = 0; frame < 100; ++frame) {
            if (!delegate->events.empty() && delegate->events.back() == "dataDidAppear") break;
            testsupport::runLoop().advance(viz::SphereRendererViewController::frameInterval);
        }
        // Drops the loading reports, so that the caller's first `take` holds just what happened
        // after `show`.
        delegate->take();
        return model;
    }
    // Where a world point shows in the window (the scene view fills it).
    ui::Point onScreen(const scene::Vector3& world) {
        // The result holds for the globe as it is now turned and zoomed; ask again after a
        // gesture.
        auto p = globe().sceneView()->projectPoint(world);
        return {p.x, p.y};
    }
    // The placed account whose marker faces the viewer most.
    std::shared_ptr<viz::VizUserAccountViewModel> frontAccount(const viz::RenderingDataModel& model) {
        // The camera looks from +z, so the marker with the largest world z is nearest to it. Ties
        // keep the first one found, and a model without paths gives null. Each account's node is
        // dereferenced, so the model has to be on show already.
        std::shared_ptr<viz::VizUserAccountViewModel> best;
        float bestZ = -1e9f;
        for (const auto& path : model.paths()) {
            auto account = model.accountViewModelAt(path);
            const float z = viz::positionInWorld(*account->node()).z;
            if (z > bestZ) {
                bestZ = z;
                best = account;
            }
        }
        return best;
    }
    void tap(ui::Point point) {
        // Both phases are sent with no time between them. For a double tap call this twice and
        // advance the run loop a little in between, and then long enough for the recognisers to
        // settle.
        window->sendTouch(ui::Touch::Phase::began, point);
        window->sendTouch(ui::Touch::Phase::ended, point);
    }
};

}  // namespace viztest
