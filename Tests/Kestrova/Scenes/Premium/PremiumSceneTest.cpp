/*
 * Drives the premium tab through the free offer, the upgrade, the member's layout, the downloaded
 * terms and the welcome pages, and checks texts, pictures, requests and recorded hits. The base
 * fixture signs a user in on mock messaging, sets the clock and opens the tab inside the main tab
 * controller; the terms and welcome fixtures build on it with a local server and the steps to open
 * the pages. Membership, user and messaging are set before show(), and a later change of
 * membership is looked for after the tab has appeared again. Hits add up over a test, so an
 * expected count includes earlier visits and taps.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Kestrova/Scenes/MainTabBar/MainTabBarViewController.h"
#include "Kestrova/Scenes/Premium/PremiumViewController.h"
#include "Kestrova/Scenes/PremiumTermsAndCondition/PremiumTermsAndConditionViewController.h"
#include "Kestrova/Scenes/PremiumUserWelcome/PremiumUserWelcomeViewController.h"
#include "Kestrova/Core/AccountManager.h"
#include "Kestrova/Core/Constants.h"
#include "Kestrova/Core/GlobalVariables.h"
#include "Kestrova/UI/CustomActionSheetController/CustomActionSheetController.h"
#include "Kestrova/UI/DesktopHandOff.h"
#include "Kestrova/Core/KestrovaManager.h"
#include "Kestrova/Core/Messaging/Messaging.h"
#include "Kestrova/Core/Messaging/MessagingMock.h"
#include "Kestrova/Core/Models/LegalPolicesResponseModel.h"
#include "Platform/Time/Testing/ScopedDeviceTimeZone.h"
#include "Platform/UI/App/Application.h"
#include "Platform/UI/App/Pasteboard.h"
#include "Platform/UI/App/Window.h"
#include "Platform/UI/Views/Button.h"
#include "Platform/UI/Drawing/Image.h"
#include "Platform/UI/Views/ImageView.h"
#include "Platform/UI/Navigation/NavigationController.h"
#include "Platform/UI/Views/PageControl.h"
#include "Platform/UI/Lists/ScrollView.h"
#include "Platform/UI/Navigation/Storyboard.h"
#include "Platform/UI/Navigation/TabBar.h"
#include "Platform/UI/Text/TextView.h"
#include "Platform/UI/Testing/UITestDriver.h"
#include "Tests/Kestrova/Scenes/SceneTestSupport.h"
#include "Tests/Kestrova/Core/Messaging/ServiceTestServer.h"
#include "Tests/Support/RecordingMessaging.h"

using ui::testing::UITestDriver;

namespace {

// 2024-06-03 11:00:00 UTC: 07:00 in New York (daylight time).
constexpr double newYorkSevenAM = 1717412400;

// Recorded at an appearance of the tab, and carried by the free user's actions as their page in
// prop12.
const std::string premiumPage = "/Kestrova/App/Premium";
// A member's appearance records this page first and premiumPage right after it, so a member's
// visit leaves two hits.
const std::string memberPage = "/Kestrova/App/Premium/Home";

// The premium tab as the signed-in user meets it: the fourth tab of the main tab screen, on the mock back-end.
class PremiumScreenTest : public scenetest::SceneTest {
protected:
    // The base's set-up runs first, so the mode, user and clock set here are the ones a test
    // starts with. The clock stands at 12:00 UTC, which is 08:00 in New York.
    void SetUp() override {
        SceneTest::SetUp();
        Messaging::setMockMode(true);
        signIn("anna@gmail.com", "Anna");
        // A member's header follows support's hours in New York: an hour into them, so that what it shows does not
        // depend on when the tests run.
        testsupport::runLoop().setNow(platform::Date::fromTimeIntervalSince1970(newYorkSevenAM + 3600));
    }
    // The driver goes before the base tears down. Left alone it would live until the fixture is
    // destroyed, after SceneTest::TearDown has run.
    void TearDown() override {
        driver_.reset();
        SceneTest::TearDown();
    }

    // Replaces the whole user, so a test may call it again before show() to change the one from
    // SetUp. The id stays "anna" whatever the email; nullopt leaves the user without a first name.
    static void signIn(const std::string& email, std::optional<std::string> firstName) {
        User user("anna");
        user.setEmail(email);
        user.firstname = std::move(firstName);
        KestrovaManager::user() = user;
    }

    // Opens the main tab screen on the premium tab and lets it settle.
    void show() {
        // The tab is selected after the controller is on screen, so the home tab appears first and
        // may record hits of its own before the premium tab does.
        tabs_ = MainTabBarViewController::getInstance();
        driver_ = std::make_unique<UITestDriver>(UITestDriver::show(ui::NavigationController::create(tabs_)));
        tabs_->setSelectedIndex(static_cast<std::size_t>(MainTabBarViewController::tabNames::premium));
        driver_->settle();
    }
    std::shared_ptr<ui::NavigationController> stack() const {
        return std::dynamic_pointer_cast<ui::NavigationController>(
            tabs_->viewControllers()[static_cast<std::size_t>(MainTabBarViewController::tabNames::premium)]);
    }
    // Leaves the tab for the home tab and comes back, as a user switching tabs.
    void revisit() {
        // Settling between the two switches lets the home tab really take the premium tab's place;
        // the return is then a fresh appearance, with its own page view.
        tabs_->setSelectedIndex(static_cast<std::size_t>(MainTabBarViewController::tabNames::home));
        driver_->settle();
        tabs_->setSelectedIndex(static_cast<std::size_t>(MainTabBarViewController::tabNames::premium));
        driver_->settle();
    }
    std::string text(const std::string& identifier) const { return driver_->text(identifier); }
    // The user scrolls the page back to its top.
    void scrollToTop() {
        driver_->scroll(found<ui::ScrollView>("PremiumScrollView"), {0, 0});
        driver_->runUntilIdle();
    }
    // False also when no view has the identifier, so a false result does not tell a hidden view
    // from a missing one.
    bool visible(const std::string& identifier) const { return shown(driver_->find(identifier)); }
    // In the window, and neither it nor a view above it hidden.
    static bool shown(std::shared_ptr<ui::View> view) {
        // Looks at the hidden flags from the view up to the root, not at size, clipping or
        // scrolling: a view inside the closed details, whose height is 0, can still count as
        // shown.
        if (!view || !view->window()) return false;
        for (; view; view = view->superview())
            if (view->isHidden()) return false;
        return true;
    }
    // Null when the view is missing or is of another type. Several tests use the result without a
    // check, so they rely on the identifier and type being right.
    template <typename T>
    std::shared_ptr<T> found(const std::string& identifier) const {
        return std::dynamic_pointer_cast<T>(driver_->find(identifier));
    }
    // The row headings top to bottom, with the page scrolled down to them.
    std::vector<std::string> rowHeaders() const {
        // Leaves the page at its top whatever its offset was before, so a test that needs another
        // offset must scroll again afterwards.
        auto page = found<ui::ScrollView>("PremiumScrollView");
        // Content 1200 high in a view of 700 scrolls to 500; content shorter than the view would
        // give a negative offset, which max turns into 0.
        driver_->scroll(page, {0, std::max(0.0, page->contentSize().height - page->bounds().height())});
        driver_->runUntilIdle();
        // The y position comes first in the pair, so sorting puts the headings in screen order,
        // whatever order the driver finds them in.
        std::vector<std::pair<double, std::string>> rows;
        for (const auto& view : driver_->findAll(
                 [](const ui::View& view) { return view.accessibilityIdentifier() == "PremiumTopicHeader"; }))
            if (shown(view))
                rows.emplace_back(view->convertRectTo(view->bounds(), nullptr).y(), UITestDriver::textOf(*view));
        std::sort(rows.begin(), rows.end());
        std::vector<std::string> headers;
        for (const auto& row : rows) headers.push_back(row.second);
        driver_->scroll(page, {0, 0});
        driver_->runUntilIdle();
        return headers;
    }
    // A button of the presented sheet by its title.
    bool tapSheetButton(const std::string& title) {
        // Returns false when no action sheet is presented or it has no such button, so a caller's
        // ASSERT_TRUE covers both.
        auto sheet = driver_->presentedViewController();
        if (!std::dynamic_pointer_cast<CustomActionSheetController>(sheet)) return false;
        for (const auto& view :
             driver_->findAll([](const ui::View& view) { return dynamic_cast<const ui::Button*>(&view); })) {
            if (UITestDriver::textOf(*view) != title) continue;
            // The title alone is not enough: "Start Free Trial" is on the page's button as well as
            // on the sheet's. Walking up to the sheet's own view rules out the page's button
            // behind it.
            for (auto up = view->superview(); up; up = up->superview())
                if (up.get() == sheet->view().get()) return driver_->tap(view);
        }
        return false;
    }
    bool tabBarShown() const { return !tabs_->tabBar()->isHidden(); }
    // Compares the encoded bytes, so two separate image objects can match. A missing image on
    // either side gives false, so a name that loads nothing cannot pass as equal.
    static bool sameImage(const std::shared_ptr<ui::Image>& shown, const std::string& name) {
        auto expected = ui::Image::named(name);
        return shown && expected && shown->pngData() == expected->pngData();
    }
    // A failed ASSERT in here returns from this helper alone: the failure is recorded and the test
    // carries on.
    void grab(const std::string& state) { ASSERT_TRUE(driver_->grab(testsupport::screenshotPath("Premium", state))); }

    std::shared_ptr<MainTabBarViewController> tabs_;
    // Made anew by each show(); the helpers that read the screen dereference it, so they need the
    // screen opened first.
    std::unique_ptr<UITestDriver> driver_;
};

// Opens the tab by hand rather than with show(), because it has to look at the button before the
// offer is set. Running until idle leaves the layout's title in place; the 0.25 seconds that
// follow take the clock past the fifth of a second.
TEST_F(PremiumScreenTest, AFreeUserSeesTheOfferAndTheTrialButtonAfterAFifthOfASecond) {
    tabs_ = MainTabBarViewController::getInstance();
    driver_ = std::make_unique<UITestDriver>(UITestDriver::show(ui::NavigationController::create(tabs_)));
    // Index 3 is the fourth tab, the premium one.
    tabs_->setSelectedIndex(3);
    driver_->runUntilIdle();
    ASSERT_TRUE(std::dynamic_pointer_cast<PremiumViewController>(stack()->topViewController()))
        << "the tab's screen comes from the app's own registry";
    EXPECT_EQ(text("PremiumStartTrialButton"), "Learn More") << "the layout's title until the offer is set";
    driver_->advance(0.25);
    EXPECT_EQ(text("PremiumStartTrialButton"), "Start Free Trial");
    EXPECT_EQ(text("PremiumHeaderTitle"), "Kestrova Premium");
    EXPECT_FALSE(visible("PremiumHeaderPhoneIcon"));
    EXPECT_EQ(text("PremiumShowDetailsButton"), "Show Details");
    EXPECT_TRUE(visible("PremiumDetailsArrow"));
    EXPECT_EQ(text("PremiumBodyTitle"), "What you get with Premium");
    EXPECT_EQ(rowHeaders(),
              (std::vector<std::string>{"Lost wallet protection", "Breach resolution", "Identity restoration"}));
    EXPECT_EQ(found<ui::View>("PremiumDetails")->frame().height(), 0) << "the details start closed";
    EXPECT_TRUE(visible("PremiumSettingsButton") || driver_->find("PremiumSettingsButton"))
        << "at the root of its stack the tab offers settings";
    // A free user's visit records the premium page once and the member's page not at all.
    EXPECT_EQ(hitsNamed("state", premiumPage).size(), 1u);
    EXPECT_TRUE(hitsNamed("state", memberPage).empty());
    grab("free");
    auto page = found<ui::ScrollView>("PremiumScrollView");
    driver_->scroll(page, {0, std::max(0.0, page->contentSize().height - page->bounds().height())});
    driver_->runUntilIdle();
    grab("free-bottom");
    driver_->scroll(page, {0, 0});

    revisit();
    EXPECT_EQ(hitsNamed("state", premiumPage).size(), 2u) << "a page view at every appearance";
}

// The details start closed, clipped away whole: the frame that shows the tab comes without their texts laid out,
// which follow on a later turn, still closed and unseen.
TEST_F(PremiumScreenTest, TheClosedDetailsAreFilledAfterTheFrameThatShowsTheTab) {
    tabs_ = MainTabBarViewController::getInstance();
    driver_ = std::make_unique<UITestDriver>(UITestDriver::show(ui::NavigationController::create(tabs_)));
    driver_->settle();
    // Counts the frames painted after the tab is selected. The observer is set once the home tab
    // has settled, so the first frame it sees belongs to the switch.
    int frames = 0;
    // Starts as true, so the check below also fails if the observer is never called.
    bool filledInFirstFrame = true;
    ui::testing::setPaintedObserver(*driver_->window(), [&] {
        // The count goes up with every frame, but the details are looked up in the first one only.
        if (frames++ == 0) filledInFirstFrame = driver_->find("PremiumDetailsText0") != nullptr;
    });
    tabs_->setSelectedIndex(static_cast<std::size_t>(MainTabBarViewController::tabNames::premium));
    driver_->runUntilIdle();
    // The observer refers to local variables of this test, so it is removed before they go out of
    // scope.
    ui::testing::setPaintedObserver(*driver_->window(), nullptr);
    ASSERT_GE(frames, 1);
    EXPECT_TRUE(driver_->find("PremiumStartTrialButton")) << "the first frame shows the tab";
    EXPECT_FALSE(filledInFirstFrame);
    ASSERT_TRUE(driver_->find("PremiumDetailsText0"));
    EXPECT_EQ(found<ui::View>("PremiumDetails")->frame().height(), 0);
    // The text has a width while its container still has height 0: it has been laid out without
    // being opened.
    EXPECT_GT(found<ui::View>("PremiumDetailsText0")->frame().width(), 0) << "laid out for when they open";
    EXPECT_EQ(ui::testing::pixelsUnlikeTheWholeTree(*driver_->window()), 0);
}

// Opens and closes the details with the same button, checking the height, the title and the
// recorded taps.
TEST_F(PremiumScreenTest, TheDetailsOpenAndCloseWithTheirTitleAndReportEachTap) {
    show();
    ASSERT_TRUE(driver_->tap("PremiumShowDetailsButton"));
    driver_->settle();
    EXPECT_EQ(found<ui::View>("PremiumDetails")->frame().height(), PremiumViewController::expandedDetailsHeight);
    EXPECT_GT(found<ui::ScrollView>("PremiumScrollView")->contentOffset().y, 0) << "the page scrolls to the details";
    grab("details-open");
    // Opening has scrolled the page down, so it goes back to its top before the button is read and
    // tapped again.
    scrollToTop();
    EXPECT_EQ(text("PremiumShowDetailsButton"), "Hide Details");

    ASSERT_TRUE(driver_->tap("PremiumShowDetailsButton"));
    driver_->settle();
    EXPECT_EQ(text("PremiumShowDetailsButton"), "Show Details");
    EXPECT_EQ(found<ui::View>("PremiumDetails")->frame().height(), 0);
    // Both taps are recorded under "Show Details", though the button read "Hide Details" at the
    // second one.
    auto taps = hitsNamed("action", "Show Details");
    ASSERT_EQ(taps.size(), 2u);
    EXPECT_EQ(tag(taps[1], "prop12"), premiumPage);
    EXPECT_EQ(tag(taps[1], "prop13"), "Show Details");
}

// The details control stands where the page's night blue fades into its near-white: its title must still read there,
// open or closed.
TEST_F(PremiumScreenTest, TheDetailsTitleReadsAgainstTheFadeBehindIt) {
    show();
    driver_->advance(0.25);
    // The tap at the end of a pass prepares the next: the first pass sees the closed control and
    // opens it, the second sees it open and closes it.
    for (const char* title : {"Show Details", "Hide Details"}) {
        SCOPED_TRACE(title);
        scrollToTop();
        auto control = driver_->find("PremiumShowDetailsButton");
        ASSERT_TRUE(control);
        EXPECT_EQ(text("PremiumShowDetailsButton"), title);
        // From a little left of the title, where only the page shows, to its end.
        const auto frame = control->convertRectTo(control->bounds(), nullptr);
        // Moves the left edge 10 points out and widens by the same 10, so the right edge stays: a
        // control from 120 to 260 gives a region from 110 to 260.
        const ui::Rect region{{frame.minX() - 10, frame.minY()}, {frame.width() + 10, frame.height()}};
        EXPECT_GE(testsupport::textContrast(*driver_->window()->snapshot(), region), 4.5);
        grab(std::string("details-control-") + (title[0] == 'S' ? "closed" : "open"));
        ASSERT_TRUE(driver_->tap("PremiumShowDetailsButton"));
        driver_->settle();
    }
}

TEST_F(PremiumScreenTest, NotNowClosesTheSheetWithoutARequest) {
    // The recorder stands in for the messaging before the screen opens, so a request made through
    // it would appear in its calls.
    auto recording = std::make_shared<RecordingMessaging>();
    testing::setMessagingInstance(recording);
    show();
    ASSERT_TRUE(driver_->tap("PremiumStartTrialButton"));
    driver_->settle();
    auto trial = hitsNamed("action", "Start Free Trial");
    ASSERT_EQ(trial.size(), 1u);
    EXPECT_EQ(tag(trial[0], "prop12"), premiumPage);
    // Opening the sheet is recorded as an action of its own, next to the tap on the page's button.
    EXPECT_EQ(hitsNamed("action", premiumPage + "/Overlay/WantToGetStarted").size(), 1u);
    grab("get-started-sheet");

    ASSERT_TRUE(tapSheetButton("Not Now"));
    driver_->settle();
    EXPECT_FALSE(driver_->presentedViewController());
    EXPECT_TRUE(recording->calls.empty());
    EXPECT_FALSE(AccountManager::sharedInstance().isPremiumUser());
    // One controller on the stack means that no welcome pages were pushed.
    EXPECT_EQ(stack()->viewControllers().size(), 1u);
    // The sheet's own start button has its own action name; its absence shows that "Not Now" does
    // not count as a start.
    EXPECT_TRUE(hitsNamed("action", "Start Free Trial Overlay").empty());
}

// The recorder holds the request until the test answers it. That makes the time between request
// and reply visible: the pages are already open, but the user is not yet premium.
TEST_F(PremiumScreenTest, TheUpgradeOpensTheWelcomePagesAtOnceAndMakesTheUserPremiumWhenTheServiceAccepts) {
    auto recording = std::make_shared<RecordingMessaging>();
    testing::setMessagingInstance(recording);
    show();
    // Opened first, so that the end of the test can check that the accepted upgrade closed them.
    ASSERT_TRUE(driver_->tap("PremiumShowDetailsButton"));
    driver_->settle();
    // Opening the details scrolled the page; the trial button is tapped from the top.
    scrollToTop();
    ASSERT_TRUE(driver_->tap("PremiumStartTrialButton"));
    driver_->settle();
    ASSERT_TRUE(tapSheetButton("Start Free Trial"));
    driver_->settle();

    auto requests = recording->callsOf("updateUserPost");
    ASSERT_EQ(requests.size(), 1u);
    // Null when the recorded request is of another type, so it is checked before its fields are
    // read.
    const auto* upgrade = requests[0].requestOf<messaging::updateUserPost>();
    ASSERT_TRUE(upgrade);
    EXPECT_EQ(upgrade->action, "create");
    EXPECT_EQ(upgrade->providerCode, "CyberScout");
    EXPECT_EQ(upgrade->serviceTypeId, "CallCenter");
    EXPECT_TRUE(std::dynamic_pointer_cast<PremiumUserWelcomeViewController>(stack()->topViewController()))
        << "the welcome pages open before the reply";
    EXPECT_FALSE(AccountManager::sharedInstance().isPremiumUser());
    EXPECT_FALSE(tabBarShown()) << "the welcome pages take the whole screen";
    auto overlay = hitsNamed("action", "Start Free Trial Overlay");
    ASSERT_EQ(overlay.size(), 1u);
    EXPECT_EQ(tag(overlay[0], "prop12"), premiumPage + "/Overlay/StartFreeTrial");

    // An empty object is reply enough: success alone makes the user premium.
    recording->succeed("updateUserPost", nlohmann::json::object());
    driver_->settle();
    EXPECT_TRUE(AccountManager::sharedInstance().isPremiumUser());

    // The last page's button closes the pages onto the member's layout.
    auto carousel = found<ui::ScrollView>("PremiumWelcomeCarousel");
    // Two swipes lead from the first of three pages to the last, whose button is the one to close
    // them here.
    for (int page = 0; page < 2; ++page) {
        ASSERT_TRUE(driver_->swipe(carousel, UITestDriver::Direction::left));
        driver_->settle();
    }
    ASSERT_TRUE(driver_->tap("PremiumWelcomeButton"));
    driver_->settle();
    EXPECT_TRUE(std::dynamic_pointer_cast<PremiumViewController>(stack()->topViewController()));
    EXPECT_TRUE(tabBarShown()) << "the tab bar is back once the pages close";
    EXPECT_EQ(text("PremiumStartTrialButton"), "Call Member Support");
    EXPECT_EQ(text("PremiumBodyTitle"), "Common Topics");
    EXPECT_EQ(text("PremiumHeaderTitle"), "Hi Anna");
    EXPECT_FALSE(visible("PremiumShowDetailsButton"));
    EXPECT_FALSE(visible("PremiumDetailsArrow"));
    EXPECT_EQ(found<ui::View>("PremiumDetails")->frame().height(), 0) << "accepting closed the open details";
    EXPECT_EQ(rowHeaders(), (std::vector<std::string>{"Lost or stolen wallet", "A breach touched my account",
                                                      "Someone is using my identity"}));
    auto views = hits("state");
    // Guards the index below: with fewer than two hits, size() - 2 would wrap round to a huge
    // number.
    ASSERT_GE(views.size(), 2u);
    EXPECT_EQ(views[views.size() - 2].value("name", ""), memberPage) << "a member's own page view comes first";
    EXPECT_EQ(views.back().value("name", ""), premiumPage);
}

// Uses the mock rather than the recorder. The mock refuses the upgrade for this email, so the user
// from SetUp is replaced before the screen opens.
TEST_F(PremiumScreenTest, AFailedUpgradeShowsTheErrorAndLeavesTheUserFree) {
    signIn(MessagingMock::updateUserFailEmail, "Anna");
    show();
    ASSERT_TRUE(driver_->tap("PremiumStartTrialButton"));
    driver_->settle();
    ASSERT_TRUE(tapSheetButton("Start Free Trial"));
    driver_->settle();
    auto alert = driver_->alert();
    ASSERT_TRUE(alert) << "the refusal is shown over the welcome pages";
    EXPECT_EQ(alert->alertTitle(), "Request Unsuccessful");
    EXPECT_FALSE(AccountManager::sharedInstance().isPremiumUser());
    grab("upgrade-failed");

    // The alert lies over the welcome pages, so it has to be closed before their button can be
    // tapped.
    ASSERT_TRUE(driver_->tapAlertAction("Ok"));
    driver_->settle();
    // The refusal does not close the pages: the user leaves them by their button and comes back to
    // the free offer.
    ASSERT_TRUE(driver_->tap("PremiumWelcomeButton"));
    driver_->settle();
    EXPECT_TRUE(std::dynamic_pointer_cast<PremiumViewController>(stack()->topViewController()));
    EXPECT_EQ(text("PremiumStartTrialButton"), "Start Free Trial");
    EXPECT_TRUE(visible("PremiumShowDetailsButton"));
}

// Membership is set before show(), so the tab opens in the member's layout. The call is then made
// twice, once with an opener that takes it and once with one that refuses.
TEST_F(PremiumScreenTest, AMemberCallsSupportAndSeesTheTopicsWithTintedIcons) {
    AccountManager::sharedInstance().setIsPremiumUser(true);
    show();
    EXPECT_EQ(text("PremiumStartTrialButton"), "Call Member Support");
    EXPECT_TRUE(visible("PremiumHeaderPhoneIcon"));
    // The home tab's sphere loads first and records its own page; the premium tab's two follow it.
    auto views = hits("state");
    ASSERT_GE(views.size(), 2u);
    EXPECT_EQ(views[views.size() - 2].value("name", ""), memberPage);
    EXPECT_EQ(views.back().value("name", ""), premiumPage);

    ASSERT_TRUE(driver_->tap("PremiumStartTrialButton"));
    driver_->settle();
    auto calls = hitsNamed("action", "LoadCall");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(tag(calls[0], "prop12"), memberPage);
    EXPECT_EQ(tag(calls[0], "prop13"), "LoadCall");
    // Checked first, as back() on an empty list is undefined.
    ASSERT_FALSE(ui::Application::shared().openedURLs().empty());
    EXPECT_EQ(ui::Application::shared().openedURLs().back(), "tel://18005550199");
    EXPECT_TRUE(GlobalVariables::isUserPromptPresent());
    EXPECT_FALSE(driver_->presentedViewController()) << "a member is not offered the trial";
    EXPECT_EQ(text("HandOffNoticeText"), "Your phone app is calling 18005550199") << "the call handed on is named";
    grab("member-call-handed-off");
    // Moves the clock by the notice's own duration constant, so the check still holds if that
    // duration is changed.
    driver_->advance(handoff::noticeDuration);
    EXPECT_FALSE(driver_->find("HandOffNotice")) << "the notice goes by itself";

    // A desktop with nothing to take the call: the number is shown, to copy and call from elsewhere.
    ui::Application::shared().setURLOpener([](const std::string&) { return false; });
    ASSERT_TRUE(driver_->tap("PremiumStartTrialButton"));
    driver_->settle();
    // The opener belongs to the shared application. It is put back before the checks below, so a
    // failed ASSERT there does not leave the refusing one to later tests.
    ui::Application::shared().setURLOpener(nullptr);
    auto alert = driver_->alert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->alertTitle(), "No app took the call");
    EXPECT_EQ(alert->message(), "Call 18005550199 from your phone.");
    EXPECT_FALSE(driver_->find("HandOffNotice"));
    grab("member-call-refused");
    ASSERT_TRUE(driver_->tapAlertAction("Copy Number"));
    driver_->settle();
    EXPECT_EQ(ui::Pasteboard::string(), "18005550199");
    // The refused call is recorded too: the action counts taps, not calls that went through.
    EXPECT_EQ(hitsNamed("action", "LoadCall").size(), 2u);
}

// Membership is taken away while the member's layout is on screen, and the free layout is looked
// for after the tab has been left and entered again.
TEST_F(PremiumScreenTest, AMemberWhoIsNoLongerOneGetsTheOfferBackOnAFreshView) {
    AccountManager::sharedInstance().setIsPremiumUser(true);
    show();
    ASSERT_EQ(text("PremiumHeaderTitle"), "Hi Anna");
    AccountManager::sharedInstance().setIsPremiumUser(false);
    revisit();
    EXPECT_EQ(text("PremiumStartTrialButton"), "Start Free Trial");
    EXPECT_EQ(text("PremiumHeaderTitle"), "Kestrova Premium");
    EXPECT_FALSE(visible("PremiumHeaderPhoneIcon"));
    EXPECT_TRUE(visible("PremiumShowDetailsButton"));
    EXPECT_EQ(text("PremiumBodyTitle"), "What you get with Premium");
    EXPECT_EQ(rowHeaders().size(), 3u);
    EXPECT_EQ(rowHeaders().front(), "Lost wallet protection");
    grab("free-again");
}

// Scrolled, the page passes under a bar of its own night blue (the gear, its badge and the white title keep their
// ground over the white cards), and its night blue and near-white scroll with it rather than leave a fixed band.
TEST_F(PremiumScreenTest, ScrolledThePagePassesUnderANightBlueBarAndItsBackgroundScrollsWithIt) {
    for (const bool member : {false, true}) {
        SCOPED_TRACE(member ? "premium" : "free");
        AccountManager::sharedInstance().setIsPremiumUser(member);
        show();
        driver_->advance(0.25);
        auto page = found<ui::ScrollView>("PremiumScrollView");
        auto body = driver_->find("PremiumBody");
        ASSERT_TRUE(page && body);
        // Takes a new snapshot at each call, so it reads the page as scrolled at that moment.
        // Points are scaled to pixels: at scale 2 the point 6, 440 reads pixel 12, 880.
        auto colourAt = [&](double x, double y) {
            auto shot = driver_->window()->snapshot();
            const double scale = shot->pixelWidth() / shot->size().width;
            return shot->pixelColor(static_cast<int>(x * scale), static_cast<int>(y * scale));
        };
        const auto bar = stack()->navigationBar()->convertRectTo(stack()->navigationBar()->bounds(), nullptr);
        const double height = driver_->window()->bounds().height();

        // A point of the page beside the body, well below its top: the same colour wherever the page is scrolled.
        const double pointInPage = body->frame().minY() + 300;
        auto placeAt = [&](double screenY) {
            // Scrolls so that the chosen point lands at the given height: a point 700 down the
            // page, wanted at 440, needs the offset 260. Were the page unable to scroll that far,
            // the check on where.y would fail.
            driver_->scroll(page, {0, pointInPage - screenY});
            driver_->settle();
            const auto where = body->superview()->convertPointTo({6, pointInPage}, nullptr);
            EXPECT_NEAR(where.y, screenY, 0.5);
            return colourAt(6, where.y);
        };
        // The same point of the page is read at two heights 120 points apart, at 440 and 560 in a
        // window 800 high. A background fixed to the window could show another colour at the
        // second height.
        const auto midScreen = placeAt(0.55 * height);
        ASSERT_TRUE(driver_->grab(
            testsupport::screenshotPath("Premium", std::string(member ? "premium" : "free") + "-scrolled-mid")));
        const auto lower = placeAt(0.55 * height + 120);
        EXPECT_NEAR(midScreen.red, lower.red, 0.02);
        EXPECT_NEAR(midScreen.green, lower.green, 0.02);
        EXPECT_NEAR(midScreen.blue, lower.blue, 0.02);

        // Scrolled to its end, the bar and the status bar above it show the night blue beside the gear.
        driver_->scroll(page, page->maximumContentOffset());
        driver_->settle();
        ASSERT_TRUE(driver_->grab(
            testsupport::screenshotPath("Premium", std::string(member ? "premium" : "free") + "-scrolled-end")));
        // Three heights: one in the status bar, one just under the bar's upper edge and one just
        // above its lower edge.
        for (double y : {4.0, bar.minY() + 4, bar.maxY() - 3}) {
            // Starts at 70, to the right of the gear, and samples every 4 points up to 10 short of
            // the bar's right edge.
            for (double x = 70; x < bar.maxX() - 10; x += 4) {
                // Leaves out the 120 points round the middle, where the title is, but just for the
                // heights inside the bar; the status bar is read across the middle too.
                if (y > bar.minY() && x > bar.midX() - 60 && x < bar.midX() + 60) continue;  // the title
                const auto colour = colourAt(x, y);
                // ASSERT ends the test at the first wrong point, so one wrong band does not fill
                // the log with a failure for each sample.
                ASSERT_NEAR(colour.red, 0.064, 0.03) << "at " << x << "," << y;
                ASSERT_NEAR(colour.green, 0.034, 0.03) << "at " << x << "," << y;
                ASSERT_NEAR(colour.blue, 0.286, 0.03) << "at " << x << "," << y;
            }
        }
        // show() builds the new driver before its assignment would release the old one, so without
        // this reset two drivers would exist at once.
        driver_.reset();
    }
}

TEST_F(PremiumScreenTest, TheSupportPictureFollowsNewYorkHoursWithStrictBounds) {
    // With the device in Tokyo, 07:00 in New York is 20:00 on the device. A picture chosen by the
    // device's own hour would give itself away.
    platform::testing::ScopedDeviceTimeZone zone("Asia/Tokyo");
    AccountManager::sharedInstance().setIsPremiumUser(true);
    // Offsets are seconds from 07:00. At 0 the picture is still gray and at 1 it is not; 15 hours
    // later, at 22:00, it is gray again, while 21:59:59 is not. Both bounds lie outside the hours.
    const struct {
        double offset;
        const char* picture;
    } cases[] = {
        {-1, "premiumGroupGray"},        {0, "premiumGroupGray"},         {1, "premiumGroup"},
        {15 * 3600 - 1, "premiumGroup"}, {15 * 3600, "premiumGroupGray"},
    };
    testsupport::runLoop().setNow(platform::Date::fromTimeIntervalSince1970(newYorkSevenAM + 3600));
    show();
    grab("premium");
    for (const auto& c : cases) {
        // The clock is set while the tab is away, and the tab comes back at that very second.
        tabs_->setSelectedIndex(static_cast<std::size_t>(MainTabBarViewController::tabNames::home));
        driver_->settle();
        // The clock may jump back, from 08:00 to 06:59:59 in the first case; the picture is judged
        // by the time at which the tab appears.
        testsupport::runLoop().setNow(platform::Date::fromTimeIntervalSince1970(newYorkSevenAM + c.offset));
        tabs_->setSelectedIndex(static_cast<std::size_t>(MainTabBarViewController::tabNames::premium));
        // Runs until idle rather than settling: in the cases one second before a bound, a second
        // of run-loop time would already call for another picture.
        driver_->runUntilIdle();
        EXPECT_TRUE(sameImage(found<ui::ImageView>("PremiumHeaderImage")->image(), c.picture))
            << "seconds after 07:00 in New York: " << c.offset;
    }
    grab("premium-after-hours");
}

TEST_F(PremiumScreenTest, WithoutAFirstNameTheGreetingEndsAtItsWordAndSettingsOpenFromTheRoot) {
    // Replaces the user from SetUp, who has a first name, before the screen is opened.
    signIn("anna@gmail.com", std::nullopt);
    AccountManager::sharedInstance().setIsPremiumUser(true);
    show();
    EXPECT_EQ(text("PremiumHeaderTitle"), "Hi") << "nothing is left hanging after the greeting";
    // The hours stay whole on one line ("10" never apart from "PM").
    EXPECT_EQ(text("PremiumHeaderHelp"),
              "We're here for you daily, 7\u00a0AM\u00a0\u2060\u2013\u2060\u00a010\u00a0PM\u00a0ET");
    grab("member-without-name");
    ASSERT_TRUE(driver_->tap("PremiumSettingsButton"));
    driver_->settle();
    // Compared by class name, which needs no header of the settings screen.
    EXPECT_EQ(stack()->topViewController()->className(), "SettingsViewController");
}

// The premium terms, reached from the tab, downloaded from a local server.
class PremiumTermsTest : public PremiumScreenTest {
protected:
    // Gives all four documents the same address, so the list is complete with a single path to
    // serve. Call it before openTerms(): the test without a list shows that nothing is requested
    // then.
    void listTerms(const std::string& address) {
        auto list = LegalPolicesResponseModel::decode(nlohmann::json{{"termsAndConditions", {{"url", address}}},
                                                                     {"privacyPolicy", {{"url", address}}},
                                                                     {"openSource", {{"url", address}}},
                                                                     {"premiumTermsAndConditions", {{"url", address}}},
                                                                     {"termsAndConditionsId", 1}});
        ASSERT_TRUE(list);
        AccountManager::sharedInstance().setCurrentLegalPolicesResponseModel(*list);
    }
    // Needs the premium tab shown with its own screen on top, since the button is on that screen.
    void openTerms() {
        ASSERT_TRUE(driver_->tap("PremiumTermsButton"));
        driver_->settle();
    }
    // The reply comes over a real local connection while the screen runs on the driver's clock, so
    // each round gives time to both. A hundred rounds bound the wait, and the last check lets a
    // condition met in the final round count.
    bool reached(const std::function<bool()>& done) {
        for (int step = 0; step < 100 && !done(); ++step) {
            testsupport::runLoop().runUntil(done, 0.05);
            driver_->advance(0.1);
        }
        return done();
    }
    // Needs the terms screen to be open: the text view is used without a check for null.
    std::string termsText() const { return found<ui::TextView>("PremiumTermsText")->attributedText().string(); }
    std::size_t termsRequests() const {
        std::size_t count = 0;
        // Counts the requests that reached the server, answered well or not, and leaves other
        // paths out.
        for (const auto& request : server_.requests())
            if (request.path == "/legal/premium.rtf") ++count;
        return count;
    }

    // Each test has its own fixture object and so its own server, which starts without scripts or
    // counted requests.
    testsupport::ServiceTestServer server_;
    // Two raw literals that join into one rich text document: a bold heading followed by smaller
    // plain text. RTF gives sizes in half points, so fs34 is 17 points and fs26 is 13.
    const std::string document =
        R"({\rtf1\ansi{\fonttbl\f0\fswiss Helvetica;}\f0\fs34\b Kestrova Premium Terms\b0\par\fs26\par )"
        R"(These terms govern your use of the premium service. Your trial is free for 30 days.\par})";
};

// Opens the terms twice from the same tab and counts the downloads at the server and the page
// views in the hits.
TEST_F(PremiumTermsTest, TheDocumentIsDownloadedEachTimeAndShownAsStyledText) {
    server_.script("/legal/premium.rtf", {testsupport::ScriptedReply::raw(200, document)});
    listTerms(server_.origin() + "/legal/premium.rtf");
    show();
    openTerms();
    ASSERT_TRUE(std::dynamic_pointer_cast<PremiumTermsAndConditionViewController>(stack()->topViewController()));
    auto terms = hitsNamed("action", "Terms Apply");
    ASSERT_EQ(terms.size(), 1u);
    EXPECT_EQ(tag(terms[0], "prop12"), premiumPage);
    // Waits for words from the body, not the heading, so the text is known to have been read past
    // its first paragraph.
    ASSERT_TRUE(reached([this] { return termsText().find("premium service") != std::string::npos; }));
    EXPECT_FALSE(driver_->alert());
    EXPECT_EQ(hitsNamed("state", "/Kestrova/App/Premium/TermsAndConditions").size(), 1u);
    grab("terms");

    ASSERT_TRUE(driver_->tap("PremiumTermsBackButton"));
    // Checked before settling: an animated pop could still be under way at this point.
    EXPECT_EQ(stack()->viewControllers().size(), 1u) << "back pops without animation";
    driver_->settle();
    openTerms();
    // Waits for the second request to reach the server; a copy kept from the first visit would
    // leave the count at 1.
    ASSERT_TRUE(reached([this] { return termsRequests() == 2; })) << "nothing is kept between visits";
    EXPECT_EQ(hitsNamed("state", "/Kestrova/App/Premium/TermsAndConditions").size(), 2u);
}

// The 404 reply carries the same readable document as the good one, so the alert can come from the
// status alone, and the empty text shows that the body was not used.
TEST_F(PremiumTermsTest, AReplyOtherThanOkShowsTheErrorAlertAndKeepsThePageAsItWas) {
    server_.script("/legal/premium.rtf", {testsupport::ScriptedReply::raw(404, document)});
    listTerms(server_.origin() + "/legal/premium.rtf");
    show();
    openTerms();
    ASSERT_TRUE(reached([this] { return driver_->alert() != nullptr; }));
    EXPECT_EQ(driver_->alert()->alertTitle(), "Request Unsuccessful");
    // value_or makes a missing message and an empty one count alike.
    EXPECT_EQ(driver_->alert()->message().value_or(""), "");
    EXPECT_EQ(termsText(), "");
    EXPECT_TRUE(std::dynamic_pointer_cast<PremiumTermsAndConditionViewController>(stack()->topViewController()));
}

// The reverse of the 404 case: the status is 200 and the body is at fault, and here the alert does
// carry a message, which must include the error's code and text.
TEST_F(PremiumTermsTest, ABodyThatIsNotRichTextShowsTheErrorWithItsDescription) {
    server_.script("/legal/premium.rtf", {testsupport::ScriptedReply::raw(200, "<html>not a document</html>")});
    listTerms(server_.origin() + "/legal/premium.rtf");
    show();
    openTerms();
    ASSERT_TRUE(reached([this] { return driver_->alert() != nullptr; }));
    EXPECT_NE(driver_->alert()->message().value_or("").find("Code=4 \"The document is not readable rich text.\""),
              std::string::npos)
        << driver_->alert()->message().value_or("");
}

// Never calls listTerms, so there is no address to load from. The terms screen still opens and
// stays, with no alert.
TEST_F(PremiumTermsTest, WithoutTheDocumentListNothingIsRequestedOrShown) {
    show();
    openTerms();
    // Two more seconds give a late request or alert the time to show before their absence is
    // checked.
    driver_->advance(2);
    EXPECT_FALSE(driver_->alert());
    EXPECT_EQ(termsRequests(), 0u);
    EXPECT_TRUE(std::dynamic_pointer_cast<PremiumTermsAndConditionViewController>(stack()->topViewController()));
}

// The welcome pages, pushed by the tab's upgrade.
class PremiumWelcomeTest : public PremiumScreenTest {
protected:
    // Goes the user's way through the tab and the sheet instead of pushing the pages directly. A
    // failed ASSERT returns from this helper, not from the test that called it.
    void openPages() {
        show();
        ASSERT_TRUE(driver_->tap("PremiumStartTrialButton"));
        driver_->settle();
        ASSERT_TRUE(tapSheetButton("Start Free Trial"));
        driver_->settle();
        ASSERT_TRUE(std::dynamic_pointer_cast<PremiumUserWelcomeViewController>(stack()->topViewController()));
    }
    int currentPage() const { return found<ui::PageControl>("PremiumWelcomePageDots")->currentPage(); }
    // Swiping left moves on to the next page and right moves back. Settling brings the carousel to
    // rest, which is when a page view is recorded.
    void swipe(UITestDriver::Direction direction) {
        ASSERT_TRUE(driver_->swipe(found<ui::ScrollView>("PremiumWelcomeCarousel"), direction));
        driver_->settle();
    }
    // Takes every title the driver finds, in the driver's order, without testing which page is in
    // view; the tests read the first one, which is the first page's.
    std::vector<std::string> visibleTitles() const {
        std::vector<std::string> titles;
        for (const auto& view : driver_->findAll(
                 [](const ui::View& view) { return view.accessibilityIdentifier() == "PremiumWelcomePageTitle"; }))
            titles.push_back(UITestDriver::textOf(*view));
        return titles;
    }
};

// Goes forward to the last page, one back and forward again, so that the button's change is
// checked both ways before it is tapped.
TEST_F(PremiumWelcomeTest, ThreePagesAreSwipedWithTheirPageViewsAndTheButtonTurnsIntoGetStarted) {
    openPages();
    auto dots = found<ui::PageControl>("PremiumWelcomePageDots");
    EXPECT_EQ(dots->numberOfPages(), 3);
    EXPECT_EQ(currentPage(), 0);
    auto carousel = found<ui::ScrollView>("PremiumWelcomeCarousel");
    // Three pages side by side, each as wide as the carousel: 1170 points of content for a width
    // of 390.
    EXPECT_EQ(carousel->contentSize().width, 3 * carousel->bounds().width());
    EXPECT_EQ(visibleTitles().front(), "Welcome to Premium, Anna!");
    EXPECT_EQ(text("PremiumWelcomeButton"), "SKIP");
    EXPECT_TRUE(stack()->isNavigationBarHidden()) << "the pages hide the bar";
    EXPECT_EQ(hitsNamed("state", "/Kestrova/App/Premium/SplashOne").size(), 1u);
    grab("welcome-page-1");

    swipe(UITestDriver::Direction::left);
    EXPECT_EQ(currentPage(), 1);
    EXPECT_EQ(hitsNamed("state", "/Kestrova/App/Premium/SplashTwo").size(), 1u);
    grab("welcome-page-2");
    swipe(UITestDriver::Direction::left);
    EXPECT_EQ(currentPage(), 2);
    EXPECT_EQ(text("PremiumWelcomeButton"), "Get Started");
    EXPECT_EQ(found<ui::Button>("PremiumWelcomeButton")->backgroundColor(),
              PremiumUserWelcomeViewController::getStartedBackground());
    EXPECT_EQ(hitsNamed("state", "/Kestrova/App/Premium/SplashThree").size(), 1u);
    grab("welcome-page-3");

    // Going back must turn the button into "SKIP" again and record the second page once more.
    swipe(UITestDriver::Direction::right);
    EXPECT_EQ(currentPage(), 1);
    EXPECT_EQ(text("PremiumWelcomeButton"), "SKIP");
    EXPECT_EQ(hitsNamed("state", "/Kestrova/App/Premium/SplashTwo").size(), 2u) << "every rest is reported";
    // Returns to the last page, as the "Get Started" action is expected from the button there and
    // carries that page's name.
    swipe(UITestDriver::Direction::left);
    ASSERT_TRUE(driver_->tap("PremiumWelcomeButton"));
    driver_->settle();
    auto started = hitsNamed("action", "Get Started");
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(tag(started[0], "prop12"), "/Kestrova/App/Premium/SplashThree");
    EXPECT_TRUE(std::dynamic_pointer_cast<PremiumViewController>(stack()->topViewController()));
    EXPECT_TRUE(tabBarShown());
}

// Leaves from the first page. Its button closes the pages as the last one's does, but without
// recording "Get Started".
TEST_F(PremiumWelcomeTest, SkippingEarlyClosesThePagesWithoutAnAction) {
    signIn("anna@gmail.com", std::nullopt);
    openPages();
    EXPECT_EQ(visibleTitles().front(), "Welcome to Premium, !") << "no first name fills the title with nothing";
    ASSERT_TRUE(driver_->tap("PremiumWelcomeButton"));
    driver_->settle();
    EXPECT_TRUE(hitsNamed("action", "Get Started").empty());
    EXPECT_TRUE(std::dynamic_pointer_cast<PremiumViewController>(stack()->topViewController()));
    EXPECT_TRUE(tabBarShown());
    // The pages had hidden the navigation bar, so leaving them must bring it back for the tab's
    // own screen.
    EXPECT_FALSE(stack()->isNavigationBarHidden());
}

}  // namespace
