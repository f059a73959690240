/*
 * Runs the sphere screen inside the real main tab controller, with mocked messaging and a store of
 * test accounts, and checks what taps, drags, waits and reloads do to it. SetUp fills the shared
 * user and account store, open() then shows the tabs in a window, and a UITestDriver sends touches
 * and lets time pass. Results are read from the sphere's state and data models, its globe, its
 * list panel and the recorded tracking hits. Accounts and mailboxes for the first load must be
 * stored before open(), and timed effects appear only after the driver has advanced far enough.
 * One plain test checks the joining of mailbox addresses without a screen.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "KestrovaViz/Extensions/NodeExtensions.h"
#include "Kestrova/Scenes/AccountDetailsScene/AccountDetailsViewController.h"
#include "Kestrova/Scenes/FootprintDetail/FootprintDetailDescriptionModel.h"
#include "Kestrova/Scenes/FootprintScene/FootprintViewController.h"
#include "Kestrova/Scenes/MainTabBar/MainTabBarViewController.h"
#include "Kestrova/Core/AccountManager.h"
#include "Kestrova/Core/Constants.h"
#include "Kestrova/Core/GlobalVariables.h"
#include "Kestrova/Core/KestrovaManager.h"
#include "Kestrova/Core/Messaging/Messaging.h"
#include "Kestrova/Core/Messaging/MessagingMock.h"
#include "Kestrova/Core/Workers/EmailAccountsResponseModel.h"
#include "Kestrova/Core/Workers/FavoriteAccountWorker.h"
#include "Platform/Scene/SceneView.h"
#include "Platform/UI/Navigation/AlertController.h"
#include "Platform/UI/App/Application.h"
#include "Platform/UI/Navigation/NavigationController.h"
#include "Platform/UI/Navigation/Storyboard.h"
#include "Platform/UI/Testing/UITestDriver.h"
#include "Platform/UI/App/Window.h"
#include "Tests/Kestrova/Scenes/SceneTestSupport.h"
#include "Tests/Support/ScreenTestSupport.h"

using ui::testing::UITestDriver;

namespace {

std::filesystem::path screenshot(const std::string& name) {
    return testsupport::screenshotPath("FootprintScene", name);
}

// The subscriber id is derived from the brand id, so brand 3 gets 1003, and accounts with
// different brands never share one. The favorite flag is not set here, which matters to the test
// that undoes a favorite.
std::shared_ptr<AccountModel> account(std::int64_t brandId, const std::string& name, bool isNew,
                                      std::int64_t classification = 307, const std::string& mailbox = "ann@gmail.com") {
    auto model = AccountModel::create();
    model->brandId = brandId;
    model->subscriberAccountId = 1000 + brandId;
    model->friendlyName = name;
    model->emailAccount = mailbox;
    model->setIsNew(isNew);
    model->setClassification(classification);
    return model;
}

// Holds the one window, tab controller and driver a test works with, and the helpers that turn
// account names into markers, points and taps. The user, the account store and the worker for
// favorites are shared beyond a single test, so they are set up afresh around each one.
class FootprintSceneTest : public scenetest::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        testing::resetFavoriteAccountWorker();
        Messaging::setMockMode(true);
        ui::Application::shared().becomeActive();
        User user("ann");
        user.setEmail("ann@gmail.com");
        user.firstname = "ann marie";
        KestrovaManager::user() = user;
        // Amazon, Zillow and Dropbox are the new accounts, which the first load shows. Zillow and
        // Chase share a classification, and the reload test adds two more with the same one to
        // move Zillow's place.
        store({account(1, "Amazon", true), account(2, "Netflix", false, 310), account(3, "Zillow", true, 301),
               account(4, "Chase", false, 301), account(5, "Dropbox", true, 308), account(6, "Etsy", false)});
    }
    // The driver goes before the window it was built on, and the base class is torn down last.
    void TearDown() override {
        driver_.reset();
        window_.reset();
        testing::resetFavoriteAccountWorker();
        // The alert's "Not Now" sets this global, and it would otherwise carry over into the next
        // test.
        GlobalVariables::userOptedNotNow() = false;
        SceneTest::TearDown();
    }

    // Replaces the whole store, so accounts left out of the list are gone. With the sphere already
    // open it also brings about a reload, without a separate notify.
    static void store(const std::vector<std::shared_ptr<AccountModel>>& accounts) {
        AccountManager::sharedInstance().setScannedAccountsDict(accounts);
    }

    // The main tab screen as a login opens it; its home tab's root is the sphere screen.
    std::shared_ptr<FootprintViewController> open() {
        tabs_ = MainTabBarViewController::getInstance();
        // The tabs sit in a navigation stack of their own, so a page can open either inside the
        // home tab or above all the tabs. accountPage looks in both places.
        stack_ = ui::NavigationController::create(tabs_);
        // Shown without letting time pass, so the first display's follow-ups can be watched.
        window_ = ui::Window::create();
        window_->setRootViewController(stack_);
        window_->makeKeyAndVisible();
        driver_ = std::make_unique<UITestDriver>(window_);
        driver_->runUntilIdle();
        // The result is null if the home tab's root is not the sphere screen. The first test
        // asserts this, and the others rely on it.
        auto home = std::dynamic_pointer_cast<ui::NavigationController>(tabs_->viewControllers().front());
        return std::dynamic_pointer_cast<FootprintViewController>(home->viewControllers().front());
    }

    // Gives an empty name when nothing is selected, but "?" when the selected path leads to no
    // account in the data model, so a selection left stale by a reload is not mistaken for none.
    std::string selectedName(const FootprintViewController& sphere) const {
        const auto& state = sphere.stateModel->currentState();
        if (!state.selectedAccount()) return "";
        auto placed = sphere.dataModel->accountViewModelAt(*state.selectedAccount());
        return placed ? placed->name() : "?";
    }
    std::shared_ptr<viz::VizUserAccountViewModel> placed(const FootprintViewController& sphere,
                                                         const std::string& name) const {
        // Searches the whole data model, not just the shown group. A reload replaces the model, so
        // look an account up again afterwards instead of keeping the earlier result. An unknown
        // name gives null, which most callers do not check.
        for (const auto& path : sphere.dataModel->paths()) {
            auto model = sphere.dataModel->accountViewModelAt(path);
            if (model->name() == name) return model;
        }
        return nullptr;
    }
    // Where a marker shows in the window.
    ui::Point markerPoint(const FootprintViewController& sphere, const std::string& name) const {
        // The name must belong to an account in the data model, as the result is used without a
        // check. The marker's world position is projected into the scene view and then converted
        // to window coordinates, which the driver's taps expect.
        auto marker = placed(sphere, name);
        auto view = sphere.sphereViewController->globeVC->sceneView();
        auto projected = view->projectPoint(viz::positionInWorld(*marker->node()));
        return view->convertPointTo({projected.x, projected.y}, nullptr);
    }
    // The shown group's account, other than the selected one, whose marker faces the viewer most.
    std::string frontMarker(const FootprintViewController& sphere) const {
        // The selected account is left out because a tap on its marker opens its details instead
        // of selecting it.
        const auto selected = selectedName(sphere);
        std::string best;
        // A larger z lies nearer the viewer. The very low start lets a marker on the far side win
        // when there is no other, so the name is empty only if the group has no other account.
        float bestZ = -1e9f;
        for (const auto& path : sphere.stateModel->currentState().paths()) {
            auto model = sphere.dataModel->accountViewModelAt(path);
            if (!model || model->name() == selected) continue;
            const float z = viz::positionInWorld(*model->node()).z;
            if (z > bestZ) bestZ = z, best = model->name();
        }
        return best;
    }
    bool tapMarker(const FootprintViewController& sphere, const std::string& name) {
        // Tells whether the driver could deliver the tap, not whether an account was selected by
        // it.
        bool tapped = driver_->tapAt(markerPoint(sphere, name));
        // A single tap is known once no second tap can make it a double tap.
        driver_->advance(0.35);
        return tapped;
    }
    // Every account shown, the first in the model selected and turned to the front.
    void showAllAccounts() {
        tabs_->showHomeViewWith(FilterSelection::any(FilterType::all(), SortType::az),
                                FootprintDetailAppearance::header);
        driver_->advance(1);
    }
    int dimmingViews() const {
        int found = 0;
        for (const auto& view : driver_->findAllOf<ui::VisualEffectView>()) {
            // Only the dark style counts, so blur views of other styles on the screen do not
            // disturb the number.
            if (view->effect() && view->effect()->style == ui::BlurEffect::Style::dark) ++found;
        }
        return found;
    }
    // The account page the sphere opened, on the home tab's stack or above the tabs.
    std::shared_ptr<AccountDetailsViewController> accountPage() const {
        auto home = std::dynamic_pointer_cast<ui::NavigationController>(tabs_->viewControllers().front());
        // A failed cast falls through to the outer stack, and null from both means that no account
        // page is open.
        if (auto page = std::dynamic_pointer_cast<AccountDetailsViewController>(home->topViewController())) return page;
        return std::dynamic_pointer_cast<AccountDetailsViewController>(stack_->topViewController());
    }
    // Near the left edge and 90 above the bottom: in a window 800 high this is {20, 710}. It has
    // to stay on the sphere yet clear of the markers.
    ui::Point emptySpace() const { return {20, driver_->window()->bounds().size.height - 90}; }

    // These four are null until open() fills them, so the helpers that use the tabs or the driver
    // need it first. A second open() replaces them all.
    std::shared_ptr<MainTabBarViewController> tabs_;
    std::shared_ptr<ui::NavigationController> stack_;
    std::shared_ptr<ui::Window> window_;
    std::unique_ptr<UITestDriver> driver_;
};

TEST_F(FootprintSceneTest, TheFirstLoadShowsTheNewAccountsAToZOnceAndThenSelectsTheFirst) {
    auto sphere = open();
    ASSERT_NE(sphere, nullptr);
    // Each word of the stored first name "ann marie" gets its capital in the title.
    EXPECT_EQ(sphere->navigationItem().title(), "Ann Marie's Footprint");
    const auto& shown = sphere->stateModel->currentState();
    EXPECT_EQ(shown.filterSelection(), FilterSelection::any(FilterType::new_(), SortType::az));
    EXPECT_EQ(shown.count(), 3u);
    // open() lets no time pass, so the group is shown but the automatic selection is still to
    // come. Half a second later Amazon, the first from A to Z, is selected.
    EXPECT_FALSE(shown.hasSelectedAccount());
    EXPECT_EQ(driver_->text("footprintDetailTitle"),
              FootprintDetailDescriptionModel::description(FilterType::new_(), 3));
    EXPECT_EQ(hitsNamed("state", std::string(APP_HEADER) + "/Home").size(), 1u);

    driver_->advance(0.5);
    EXPECT_EQ(selectedName(*sphere), "Amazon");
    ASSERT_TRUE(driver_->grab(screenshot("FirstLoad")));

    // A later reload keeps the panel's filter and the selection.
    AccountManager::sharedInstance().notify(AccountManager::NotificationType::scannedAccountChanged);
    driver_->advance(1);
    EXPECT_EQ(sphere->stateModel->currentState().filterSelection(),
              FilterSelection::any(FilterType::new_(), SortType::az));
    EXPECT_EQ(selectedName(*sphere), "Amazon");
}

TEST_F(FootprintSceneTest, WithoutNewAccountsTheFirstLoadShowsAllAccountsAndAnEmptyStoreShowsNothing) {
    // Replaces the accounts from SetUp before the screen is opened, leaving none that is new.
    store({account(2, "Netflix", false), account(4, "Chase", false, 301)});
    auto sphere = open();
    EXPECT_EQ(sphere->stateModel->currentState().filterSelection(),
              FilterSelection::any(FilterType::all(), SortType::az));
    EXPECT_EQ(sphere->stateModel->currentState().count(), 2u);
    // open() makes the new window first and the new driver last, so without this the old driver
    // would still be around while the new window is shown.
    driver_.reset();

    store({});
    sphere = open();
    driver_->advance(1);
    EXPECT_EQ(sphere->stateModel->currentState().count(), 0u);
    EXPECT_EQ(selectedName(*sphere), "");
    ASSERT_TRUE(driver_->grab(screenshot("NoAccounts")));
}

TEST_F(FootprintSceneTest, AMarkerTapSelectsItsAccountAndASecondTapASecondLaterOpensItsDetails) {
    auto sphere = open();
    driver_->advance(1);
    showAllAccounts();

    // Not the account selected on its own after the load, so this tap has to change the selection.
    const auto name = frontMarker(*sphere);
    ASSERT_FALSE(name.empty());
    ASSERT_TRUE(tapMarker(*sphere, name));
    EXPECT_EQ(selectedName(*sphere), name);
    EXPECT_EQ(accountPage(), nullptr);
    driver_->advance(0.5);
    ASSERT_TRUE(driver_->grab(screenshot("MarkerSelected")));

    // Within a second the same marker is ignored; later it opens the account's page.
    ASSERT_TRUE(tapMarker(*sphere, name));
    // The second tap comes 0.85 s after the first, 0.35 from tapMarker and 0.5 from the wait, so
    // it falls inside the second. It must neither open the page nor be tracked.
    driver_->settle();
    EXPECT_EQ(accountPage(), nullptr);
    EXPECT_TRUE(hitsNamed("action", "Click on Account Sphere").empty());
    // By now at least 1.2 s have passed since the first tap, so the same marker opens the page and
    // a single click is recorded.
    ASSERT_TRUE(tapMarker(*sphere, name));
    driver_->settle();
    ASSERT_NE(accountPage(), nullptr);
    ASSERT_NE(accountPage()->selectedAccountDetails, nullptr);
    EXPECT_EQ(accountPage()->selectedAccountDetails->friendlyName, name);
    auto clicks = hitsNamed("action", "Click on Account Sphere");
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(tag(clicks[0], "prop13"), "View " + name + " Details");
}

TEST_F(FootprintSceneTest, ATapOnEmptySpaceDeselectsHalfASecondLaterUnlessAMarkerTapCancelsIt) {
    auto sphere = open();
    driver_->advance(1);
    showAllAccounts();
    ASSERT_NE(selectedName(*sphere), "");

    // A marker's tap reaches the screen 0.3 s after the finger lifts, inside the half second.
    ASSERT_TRUE(driver_->tapAt(emptySpace()));
    // The timer of half a second is already running 0.1 s after the tap. A marker tap made now is
    // known at about 0.4 s, just in time to stop it.
    driver_->advance(0.1);
    EXPECT_NE(sphere->emptySpaceTimer, nullptr);
    const auto name = frontMarker(*sphere);
    ASSERT_TRUE(tapMarker(*sphere, name));
    // Goes well beyond the half second, so a timer that was not cancelled would have cleared the
    // selection by now.
    driver_->advance(1);
    EXPECT_EQ(selectedName(*sphere), name);
    EXPECT_EQ(sphere->emptySpaceTimer, nullptr);

    ASSERT_TRUE(driver_->tapAt(emptySpace()));
    // The second tap falls before the first one's half second is over. The 0.7 s that follow cover
    // half a second counted from either tap, and no timer may be left behind.
    driver_->advance(0.35);
    ASSERT_TRUE(driver_->tapAt(emptySpace()));
    driver_->advance(0.7);
    EXPECT_EQ(selectedName(*sphere), "");
    // Only the account is deselected. The group it belonged to stays shown.
    EXPECT_TRUE(sphere->stateModel->currentState().isGroup());
    EXPECT_EQ(sphere->emptySpaceTimer, nullptr);
}

TEST_F(FootprintSceneTest, ADoubleTapZoomsInAndATwoFingerDoubleTapZoomsOutWithinTheGlobesLimits) {
    auto sphere = open();
    driver_->advance(1);
    auto& globe = *sphere->sphereViewController->globeVC;
    const float start = globe.zoomLevel;
    // The point is worked out once, before the first tap, and both taps land on it 0.1 s apart,
    // which makes them a double tap.
    auto point = markerPoint(*sphere, "Amazon");
    driver_->tapAt(point);
    driver_->advance(0.1);
    driver_->tapAt(point);
    driver_->advance(1);
    EXPECT_GT(globe.zoomLevel, start);
    // The handlers are called directly from here on. Forty steps are meant to run past the limit,
    // so the exact comparison shows that the zoom stops there.
    for (int taps = 0; taps < 40; ++taps) sphere->didDoubleTapOnGlobeVC(), driver_->advance(0.5);
    EXPECT_FLOAT_EQ(globe.zoomLevel, globe.maxZoomLevel());
    for (int taps = 0; taps < 40; ++taps) sphere->didDoubleFingerDoubleTap(std::nullopt), driver_->advance(0.5);
    EXPECT_FLOAT_EQ(globe.zoomLevel, globe.minZoomLevel);
}

// The desktop's Shift + double click is the two-finger double tap: it zooms out wherever it lands on the sphere,
// beside the markers as on them.
TEST_F(FootprintSceneTest, AShiftDoubleClickZoomsOutBesideTheMarkersAsOnThem) {
    auto sphere = open();
    driver_->advance(1);
    auto& globe = *sphere->sphereViewController->globeVC;
    // Zooming out is only visible with room above the minimum, so the globe is brought closer
    // first and the assertion below makes sure of it.
    for (int taps = 0; taps < 3; ++taps) sphere->didDoubleTapOnGlobeVC(), driver_->advance(0.5);
    const float zoomedIn = globe.zoomLevel;
    ASSERT_GT(zoomedIn, globe.minZoomLevel);
    ASSERT_TRUE(driver_->grab(screenshot("ZoomedIn")));

    const auto beside = emptySpace();
    ASSERT_TRUE(driver_->find("FootprintSphereContainer"));
    driver_->doubleClick(beside, true);
    driver_->advance(1);
    EXPECT_LT(globe.zoomLevel, zoomedIn) << "two fingers beside every marker zoom out";
    ASSERT_TRUE(driver_->grab(screenshot("ZoomedOutBesideTheMarkers")));

    // Makes room again for the second zoom out, which has to be compared with its own starting
    // level.
    sphere->didDoubleTapOnGlobeVC();
    driver_->advance(1);
    const float before = globe.zoomLevel;
    ASSERT_GT(before, globe.minZoomLevel);
    // The facing marker nearest the middle of the sphere's container.
    auto container = driver_->find("FootprintSphereContainer");
    const auto area = container->convertRectTo(container->bounds(), nullptr);
    std::optional<ui::Point> onMarker;
    double nearest = 1e9;
    for (const auto& path : sphere->dataModel->paths()) {
        auto model = sphere->dataModel->accountViewModelAt(path);
        // Markers with z at or below 0 are on the far side of the globe or at its rim, where a
        // click at their projected point would not meet them.
        if (!model || viz::positionInWorld(*model->node()).z <= 0) continue;
        const auto point = markerPoint(*sphere, model->name());
        const double distance = std::hypot(point.x - area.midX(), point.y - area.midY());
        // When zoomed in, a marker may project outside the container, so only points within it
        // compete for the nearest.
        if (area.contains(point) && distance < nearest) nearest = distance, onMarker = point;
    }
    ASSERT_TRUE(onMarker);
    driver_->doubleClick(*onMarker, true);
    driver_->advance(1);
    EXPECT_LT(globe.zoomLevel, before) << "and on a marker";
    EXPECT_FALSE(sphere->emptySpaceTimer) << "a two-finger double tap is no tap on empty space";
}

TEST_F(FootprintSceneTest, AFavouriteShowsAtOnceIsSentTenSecondsLaterAndIsUndoneWhenRefused) {
    auto sphere = open();
    driver_->advance(1);
    ASSERT_TRUE(driver_->tap("footprintDetailHandle"));
    driver_->settle();
    ASSERT_TRUE(driver_->grab(screenshot("ListOpen")));
    auto stars = driver_->findAll(
        [](const ui::View& view) { return view.accessibilityIdentifier() == "footprintDetailFavoriteButton"; });
    ASSERT_FALSE(stars.empty());
    ASSERT_TRUE(driver_->tap(stars.front()));
    std::vector<std::shared_ptr<AccountModel>> marked;
    for (const auto& stored : AccountManager::sharedInstance().scannedAccounts()) {
        // The flag is optional, and an unset one does not equal true. The star must have reached
        // the stored model already, with no waiting after the tap.
        if (stored->isFavorite == true) marked.push_back(stored);
    }
    ASSERT_EQ(marked.size(), 1u);
    auto starred = marked.front();

    // The service refuses what this user sends: the flag comes back after the debounce.
    User failing("ann");
    failing.setEmail(MessagingMock::failUserEmail);
    KestrovaManager::user() = failing;
    // The checks at 9.5 s and 10.5 s lie on either side of the ten second delay. The user was
    // changed after the tap, which still has its effect because nothing is sent before then.
    driver_->advance(9.5);
    EXPECT_EQ(starred->isFavorite, true);
    driver_->advance(1);
    // The undo brings back the earlier state, which was unset, and not false.
    EXPECT_EQ(starred->isFavorite, std::nullopt);
    ASSERT_TRUE(driver_->grab(screenshot("FavouriteUndone")));
}

TEST_F(FootprintSceneTest, AReturnAfterFiveMinutesAwayReloadsAtTheNextAppearanceOnly) {
    auto sphere = open();
    driver_->advance(1);
    auto& app = ui::Application::shared();
    struct Case {
        double secondsAway;
        bool reloads;
    };
    // The limit itself counts as long enough: 299 s away keeps the data and exactly 300 s reloads
    // it.
    for (const auto& c : {Case{299, false}, Case{300, true}}) {
        SCOPED_TRACE(c.secondsAway);
        // A reload is recognised by a new data model object. Holding the old one here keeps its
        // address from being used again, so the comparison can be trusted.
        auto before = sphere->dataModel;
        app.resignActive();
        app.enterBackground();
        driver_->advance(c.secondsAway);
        app.enterForeground();
        app.becomeActive();
        driver_->advance(1);
        // Coming to the foreground does not reload by itself, even after 300 s. It takes the next
        // appearance of the screen.
        EXPECT_EQ(sphere->dataModel, before);
        // The screen appears again when the user comes back to the home tab.
        tabs_->setSelectedIndex(1);
        driver_->settle();
        tabs_->setSelectedIndex(0);
        driver_->settle();
        EXPECT_EQ(sphere->dataModel != before, c.reloads);
    }
}

TEST_F(FootprintSceneTest, ASelectionFollowsItsAccountThroughAReloadThatMovesItsPlace) {
    auto sphere = open();
    driver_->advance(1);
    // As a tap on the account's label under its marker reports it.
    sphere->didSelectLabelForAccount(placed(*sphere, "Zillow")->account());
    ASSERT_EQ(selectedName(*sphere), "Zillow");
    // A copy of the path, since the view model it comes from is replaced by the reload.
    auto before = placed(*sphere, "Zillow")->path();
    // New accounts ahead of it in the same category push it to another place.
    auto accounts = AccountManager::sharedInstance().scannedAccounts();
    // Aetna and Ally share Zillow's classification and come before it both in the list and from A
    // to Z, so Zillow's path has to change.
    accounts.insert(accounts.begin(), {account(7, "Aetna", true, 301), account(8, "Ally", true, 301)});
    store(accounts);
    driver_->advance(1);
    EXPECT_NE(placed(*sphere, "Zillow")->path(), before);
    EXPECT_EQ(selectedName(*sphere), "Zillow");
}

TEST_F(FootprintSceneTest, AfterALoginAMailboxToReconnectIsNamedInAnAlertOverADimmedScreen) {
    auto mailbox = [](const std::string& address, const std::string& status) {
        auto model = EmailAccountsResponseModel::create();
        model->emailAddress = address;
        model->setStatusRaw(status);
        return model;
    };
    // Only the two mailboxes marked "ReAuthenticate" may be named, in this order. The active one
    // is left out.
    AccountManager::sharedInstance().setConnectedEmailAddressArray({mailbox("ann@gmail.com", "Active"),
                                                                    mailbox("ann.work@outlook.com", "ReAuthenticate"),
                                                                    mailbox("ann@yahoo.com", "ReAuthenticate")});
    // Has to be set before the screen opens, which shows the alert and clears the flag again.
    GlobalVariables::isScanFailedAlertShown() = true;
    auto sphere = open();
    driver_->settle();
    auto alert = driver_->alert();
    ASSERT_NE(alert, nullptr);
    EXPECT_FALSE(GlobalVariables::isScanFailedAlertShown());
    EXPECT_NE(alert->message().value_or("").find("ann.work@outlook.com, ann@yahoo.com. "), std::string::npos);
    EXPECT_EQ(hitsNamed("state", std::string(APP_HEADER) + "/Home/WeCannotConnect").size(), 1u);
    EXPECT_EQ(dimmingViews(), 1);
    // The list panel, made after the screen first showed, still lies under the dimming.
    const auto& layers = sphere->view()->subviews();
    // The index in the subviews is the drawing order, back to front. A view that is not a direct
    // subview gives the size of the list, which is why the dimming's index is also checked against
    // that size.
    auto layer = [&layers](const std::shared_ptr<ui::View>& view) {
        return std::find(layers.begin(), layers.end(), view) - layers.begin();
    };
    std::shared_ptr<ui::View> dimming;
    for (const auto& view : driver_->findAllOf<ui::VisualEffectView>())
        if (view->effect() && view->effect()->style == ui::BlurEffect::Style::dark) dimming = view;
    ASSERT_TRUE(dimming && sphere->detailViewController);
    EXPECT_LT(layer(sphere->detailViewController->view()), layer(dimming));
    EXPECT_LT(layer(dimming), static_cast<std::ptrdiff_t>(layers.size()));
    ASSERT_TRUE(driver_->grab(screenshot("ReconnectAlert")));
    ASSERT_TRUE(driver_->tapAlertAction("Not Now"));
    driver_->settle();
    // The refusal is remembered in a global and tracked, and the dimming goes away with the alert.
    EXPECT_TRUE(GlobalVariables::userOptedNotNow());
    EXPECT_EQ(hitsNamed("action", "Not Now").size(), 1u);
    EXPECT_EQ(dimmingViews(), 0);
}

// A mailbox listed with an empty address still takes its place, and its separator, in the alert's list.
TEST_F(FootprintSceneTest, AMailboxWithAnEmptyAddressKeepsItsPlaceInTheReconnectList) {
    auto mailbox = [](const std::string& address) {
        auto model = EmailAccountsResponseModel::create();
        model->emailAddress = address;
        model->setStatusRaw("ReAuthenticate");
        return model;
    };
    AccountManager::sharedInstance().setConnectedEmailAddressArray({mailbox(""), mailbox("ann@yahoo.com")});
    GlobalVariables::isScanFailedAlertShown() = true;
    open();
    driver_->settle();
    auto alert = driver_->alert();
    ASSERT_NE(alert, nullptr);
    EXPECT_NE(alert->message().value_or("").find(" , ann@yahoo.com. "), std::string::npos)
        << alert->message().value_or("");
    ASSERT_TRUE(driver_->grab(screenshot("ReconnectAlertEmptyAddress")));
}

TEST(FootprintReconnectList, JoinsTheGivenAddressesWithASeparatorAfterEachButTheLast) {
    using Emails = std::vector<std::optional<std::string>>;
    const std::vector<std::pair<Emails, std::string>> cases = {
        {{}, ""},
        {{std::nullopt}, ""},
        {{"a@x.com"}, "a@x.com"},
        {{"a@x.com", std::nullopt, "b@x.com", "c@x.com"}, "a@x.com, b@x.com, c@x.com"},
        {{std::nullopt, "", "b@x.com"}, ", b@x.com"},
        {{"", ""}, ", "},
        {{"a@x.com", ""}, "a@x.com, "},
    };
    for (const auto& [emails, joined] : cases) {
        EXPECT_EQ(FootprintViewController::getCompleteEmailsAsCommaSeparatedString(emails), joined)
            << emails.size() << " entries";
    }
}

// The list dragged fully open keeps its handle above the tab bar, where a tap closes it again, and where a drag
// that opened it can close it with an upward flick.
TEST_F(FootprintSceneTest, TheFullyOpenListKeepsItsHandleInReachToCloseIt) {
    auto sphere = open();
    driver_->settle();
    auto panel = sphere->detailViewController;
    ASSERT_TRUE(panel);
    // The handle is searched for on each call because it moves with the list. If it is missing,
    // the expectation fails and {0, 0} is returned, since a fatal assertion cannot be used in a
    // lambda that returns a value.
    auto handleCentre = [this] {
        auto handle = driver_->find("footprintDetailHandle");
        EXPECT_TRUE(handle);
        if (!handle) return ui::Point{};
        auto frame = handle->convertRectTo(handle->bounds(), nullptr);
        return ui::Point{frame.midX(), frame.midY()};
    };
    const auto tabBar = driver_->find("Tab0");
    ASSERT_TRUE(tabBar);
    // The top of the first tab's button, in window coordinates, is taken as the top of the tab
    // bar.
    const double tabBarTop = tabBar->convertRectTo(tabBar->bounds(), nullptr).minY();

    // Dragged down to the bottom of the screen and let go at rest: fully open.
    const auto closedAt = handleCentre();
    ASSERT_TRUE(driver_->pan(closedAt, {closedAt.x, driver_->window()->bounds().height() - 5}, 20, 1.0));
    driver_->settle();
    ASSERT_EQ(panel->currentAppearance(), FootprintDetailAppearance::headerFilterList);
    auto handle = driver_->find("footprintDetailHandle");
    ASSERT_TRUE(handle);
    // Half a point of tolerance absorbs rounding in the layout.
    EXPECT_LE(handle->convertRectTo(handle->bounds(), nullptr).maxY(), tabBarTop + 0.5)
        << "the open list's handle lies above the tab bar";
    ASSERT_TRUE(driver_->grab(screenshot("ListFullyOpen")));

    ASSERT_TRUE(driver_->tap("footprintDetailHandle")) << "nothing covers the handle";
    driver_->advance(1);
    EXPECT_EQ(panel->currentAppearance(), FootprintDetailAppearance::header);
    ASSERT_TRUE(driver_->grab(screenshot("ListClosedByItsHandle")));

    // Open by a drag again, then closed by dragging the handle back up.
    ASSERT_TRUE(driver_->pan(handleCentre(), {closedAt.x, driver_->window()->bounds().height() - 5}, 20, 1.0));
    driver_->settle();
    ASSERT_EQ(panel->currentAppearance(), FootprintDetailAppearance::headerFilterList);
    const auto openAt = handleCentre();
    // Ends at the height the handle had while the list was closed. This drag is given fewer steps
    // and less time than the opening ones, which makes it a flick.
    ASSERT_TRUE(driver_->pan(openAt, {openAt.x, closedAt.y}, 10, 0.2));
    driver_->settle();
    EXPECT_EQ(panel->currentAppearance(), FootprintDetailAppearance::header);
}

TEST_F(FootprintSceneTest, OnTheMockTheAlertsReconnectSignsInTheMailboxItNames) {
    auto mailbox = EmailAccountsResponseModel::create();
    // Differs from the address of the user in SetUp, so the sign-in sheet shows which of the two
    // it was given.
    mailbox->emailAddress = "ann.work@outlook.com";
    mailbox->setStatusRaw("ReAuthenticate");
    AccountManager::sharedInstance().setConnectedEmailAddressArray({mailbox});
    GlobalVariables::isScanFailedAlertShown() = true;
    open();
    driver_->settle();
    ASSERT_TRUE(driver_->alert());
    ASSERT_TRUE(driver_->tapAlertAction("Reconnect"));
    driver_->settle();
    EXPECT_EQ(driver_->text("MockSignInMailbox"), "ann.work@outlook.com")
        << "the mock's sign-in names the mailbox to reconnect, not the user's own";
    ASSERT_TRUE(driver_->grab(screenshot("ReconnectMockSignIn")));
    ASSERT_TRUE(driver_->tap("MockSignInCancelButton"));
    driver_->settle();
    EXPECT_FALSE(driver_->find("MockSignInSheet"));
}

TEST_F(FootprintSceneTest, TheMainTabHandsAChosenGroupToTheSphereAndOpensTheList) {
    auto sphere = open();
    driver_->advance(1);
    // Starts from another tab, so that the return to the home tab can be seen as part of the
    // handover.
    tabs_->setSelectedIndex(2);
    driver_->settle();
    tabs_->showHomeViewWith(FilterSelection::any(FilterType::category(CorvaneDomainCategory::finances), SortType::az),
                            FootprintDetailAppearance::headerList);
    driver_->settle();
    EXPECT_EQ(tabs_->selectedIndex(), 0u);
    const auto& state = sphere->stateModel->currentState();
    EXPECT_EQ(state.filterSelection().type(), FilterType::category(CorvaneDomainCategory::finances));
    // Choosing a group also selects an account in it, so the test needs at least one stored
    // account in this category.
    EXPECT_TRUE(state.hasSelectedAccount());
    EXPECT_EQ(sphere->detailViewController->currentAppearance(), FootprintDetailAppearance::headerList);
}

}  // namespace
