/*
 * Drives the main tab bar's screens on mock data and checks them in window coordinates: scrolled
 * content ends above the tab bar, the settings button keeps its place and picture, and an alert or
 * first-visit prompt darkens the window evenly. A test loads its data first, then takes the tab
 * controller, shows it, selects a tab and settles before it measures. Two seconds of run-loop time
 * follow the selection, so that a greeting overlay is up before the test looks for it. The colour
 * checks compare snapshots of the same window with and without the dimming, at points computed
 * from the screen size and the tab bar.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Kestrova/UI/AccountDetailsRouteInput.h"
#include "Kestrova/Scenes/MainTabBar/MainTabBarViewController.h"
#include "Kestrova/Core/AccountManager.h"
#include "Kestrova/Core/Constants.h"
#include "Kestrova/Core/Extensions/PlainStringExtensions.h"
#include "Kestrova/UI/Extensions/ViewControllerAccessoryExtensions.h"
#include "Kestrova/UI/Extensions/ViewControllerExtensions.h"
#include "Platform/UI/App/Application.h"
#include "Platform/UI/Drawing/Image.h"
#include "Platform/UI/Navigation/AlertController.h"
#include "Platform/UI/Navigation/NavigationBar.h"
#include "Platform/UI/Navigation/NavigationController.h"
#include "Platform/UI/Lists/ScrollView.h"
#include "Platform/UI/Navigation/StoryboardRoutes.h"
#include "Platform/UI/Navigation/TabBarController.h"
#include "Platform/UI/Lists/TableView.h"
#include "Tests/Kestrova/Scenes/ActivityHome/ActivityTestSupport.h"
#include "Tests/Support/AccountFixtures.h"
#include "Tests/Support/ScreenTestSupport.h"

namespace {

using Tab = MainTabBarViewController::tabNames;

// The screens that scroll inside the tab bar, each scrolled as far down as it goes: what it shows last ends above
// the tab bar, which covers the foot of every tab's screen.
class TabScreensScrollTest : public activitytest::ActivityTest {
protected:
    // The enum's value is the index into the controllers, so its order must match the order of the
    // tabs. The cast gives null when the tab's controller is not a navigation controller.
    std::shared_ptr<ui::NavigationController> tabStack(Tab tab) const {
        return std::dynamic_pointer_cast<ui::NavigationController>(
            tabs_->viewControllers()[static_cast<std::size_t>(tab)]);
    }
    // Where the last row of a table, or the last part of a page, shows in the window.
    ui::Rect lastPartOnScreen(const std::shared_ptr<ui::View>& view) const {
        // A table's own bounds tell where the table stands, not where its rows end, so for a table
        // the last row is measured instead.
        if (auto table = std::dynamic_pointer_cast<ui::TableView>(view)) {
            // Empty sections at the end are skipped: with 3, 2 and 0 rows the search starts at
            // section 2, stops at 1 and takes row 1. Section 0 is taken untested, so the table
            // must have at least one row.
            int section = table->numberOfSections() - 1;
            while (section > 0 && table->numberOfRowsInSection(section) == 0) --section;
            const auto row = table->rectForRow({section, table->numberOfRowsInSection(section) - 1});
            return table->convertRectTo(row, nullptr);
        }
        // The caller must pass a view that was found, as a null pointer would be dereferenced
        // here.
        return view->convertRectTo(view->bounds(), nullptr);
    }

    // Null until a test assigns it; tabStack reads it, so it may be called only after that.
    std::shared_ptr<MainTabBarViewController> tabs_;
};

// Visits the tabs in turn on one shown controller. An EXPECT that fails lets the loop go on to the
// next screen, while a failed ASSERT in the loop ends the test and leaves the later screens
// unchecked.
TEST_F(TabScreensScrollTest, EachScreenScrolledToItsEndShowsItsLastPartAboveTheTabBar) {
    loadFromMockBackEnd(moreAccounts(12));
    std::vector<activitytest::BreachSpec> breaches;
    // The breaches differ in id and name: index 3 gives brand 5004, "Breached Brand 4", and the
    // last is brand 5012.
    for (int index = 0; index < 12; ++index) {
        activitytest::BreachSpec breach;
        breach.brandId = 5001 + index;
        breach.name = "Breached Brand " + std::to_string(index + 1);
        breaches.push_back(breach);
    }
    // Filed before the tab controller is shown, so the breaches are there when the screens are
    // laid out.
    fileBreaches(breaches);
    tabs_ = MainTabBarViewController::getInstance();
    show(tabs_);

    struct Case {
        std::string name;
        Tab tab;
        // Opens the screen on the tab's stack, when it is not the tab's own.
        std::function<void(ui::NavigationController&)> open;
        // The accessibility identifier of the view to scroll; the view may be a table or a plain
        // scroll view.
        std::string scrollView;
        // What shows last: the scroll view's last row, or this view.
        std::string last;
    };
    const std::vector<Case> cases = {
        {"AccountDetails", Tab::home,
         [](ui::NavigationController& stack) {
             auto page = ui::instantiateIfRegistered(ACCOUNT_DETAIL_STORYBOARD_NAME, ACCOUNT_DETAIL_STORYBOARD_ID);
             auto input = std::dynamic_pointer_cast<AccountDetailsRouteInput>(page);
             // A failed ASSERT leaves this lambda, not the test: no page is pushed, and the loop
             // goes on to look for the table.
             ASSERT_TRUE(input);
             // The account is set before the push, so the page already has it when the stack shows
             // it.
             input->setSelectedAccountDetails(accountfixtures::accountWithPolicy(
                 {{"Contact", "email address"}, {"Contact", "phone number"}, {"Financial", "payment card"}}));
             stack.pushViewController(page, false);
         },
         "AccountDetailsTable", ""},
        {"ActivityHome", Tab::activity, nullptr, "ActivityHomeTable", ""},
        {"LearningCenterHome", Tab::learn, nullptr, "LearningCenterHomeTable", ""},
        {"Premium", Tab::premium, nullptr, "PremiumScrollView", "PremiumBody"},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        tabs_->setSelectedIndex(static_cast<std::size_t>(testCase.tab));
        driver_->settle();
        auto stack = tabStack(testCase.tab);
        ASSERT_TRUE(stack);
        if (testCase.open) {
            testCase.open(*stack);
            driver_->settle();
        }
        testsupport::runLoop().advance(2);
        driver_->settle();
        // A tab's first visit greets with an overlay; it goes as the user would send it.
        const auto gotIt = localizedString("QK_Got_It");
        if (driver_->findText(gotIt)) {
            ASSERT_TRUE(driver_->tapText(gotIt));
            driver_->settle();
        }
        // Null both when nothing has the identifier and when the view found cannot scroll. A table
        // passes as a scroll view here, and lastPartOnScreen casts it back to a table.
        auto scrollView = std::dynamic_pointer_cast<ui::ScrollView>(driver_->find(testCase.scrollView));
        ASSERT_TRUE(scrollView);
        // Rows size themselves as they come into view, so the end moves until the last ones have been shown.
        for (int pass = 0; pass < 10 && scrollView->contentOffset() != scrollView->maximumContentOffset(); ++pass) {
            driver_->scroll(scrollView, scrollView->maximumContentOffset());
            driver_->settle();
        }
        const auto bar = tabs_->tabBar()->convertRectTo(tabs_->tabBar()->bounds(), nullptr);
        // A scroll view without rows would give the rectangle it fills on screen, not the end of
        // its content, so the Premium case names the body inside it.
        const auto last = lastPartOnScreen(testCase.last.empty() ? scrollView : driver_->find(testCase.last));
        // Half a point is allowed for rounding: with the bar starting at 760, a last part ending
        // at 760.5 still passes.
        EXPECT_LE(last.maxY(), bar.minY() + 0.5)
            << "its last part ends at " << last.maxY() << ", the tab bar starts at " << bar.minY();
        // The lower bound catches a screen that passes for the wrong reason, with its content
        // ending far above the bar. With the bar at 760, the last part must end below 560.
        EXPECT_GT(last.maxY(), bar.minY() - 200) << "scrolled to its end";
        ASSERT_TRUE(driver_->grab(testsupport::screenshotPath("TabScreens", testCase.name + "-scrolled-to-end")));
        // Takes the pushed page off again, so the tab is back at its own screen when the loop
        // leaves it.
        if (testCase.open) stack->popToRootViewController(false);
        driver_->settle();
    }
}

// Where an alert or a first-visit prompt dims the tab screens: the status strip, the bar under it, the page and the
// tab bar, each darkened alike, with no band of its own.
struct Probe {
    // Names the place in failure messages, and serves as the key by which a test drops a probe it
    // cannot use.
    const char* where;
    // In points of the window, not in pixels of a snapshot.
    ui::Point at;
};
// On a screen of 390 by 844 points the page probe is at 195, 542. It stands 120 below the middle
// because a probe must miss the alert's own card, which is not dimmed.
std::vector<Probe> dimmingProbes(ui::TabBarController& tabs) {
    const auto size = ui::Application::shared().deviceProfile().screenSize;
    const auto bar = tabs.tabBar()->convertRectTo(tabs.tabBar()->bounds(), nullptr);
    return {{"status strip, left", {30, 8}},
            {"status strip, right", {size.width - 30, 8}},
            {"bar", {size.width / 2, 40}},
            {"page", {size.width / 2, size.height / 2 + 120}},
            {"tab bar", {6, bar.midY()}}};
}
// Converts points to pixels before reading: a snapshot 1170 pixels wide for 390 points has scale
// 3, so the point 30, 8 reads pixel 90, 24. The width's scale serves for both directions.
ui::Color shownAt(const std::shared_ptr<ui::Image>& shot, ui::Point p) {
    const double scale = shot->pixelWidth() / shot->size().width;
    return shot->pixelColor(static_cast<int>(p.x * scale), static_cast<int>(p.y * scale));
}
// One dimming leaves 0.6 of each channel. A channel at 0.9 must come to 0.54, give or take 0.03; a
// second layer over the same place would leave 0.324 and fail.
void expectDimmedOnce(const std::shared_ptr<ui::Image>& before, const std::shared_ptr<ui::Image>& after,
                      const std::vector<Probe>& probes) {
    for (const auto& probe : probes) {
        const auto was = shownAt(before, probe.at), is = shownAt(after, probe.at);
        EXPECT_NEAR(is.red, was.red * 0.6, 0.03) << probe.where;
        EXPECT_NEAR(is.green, was.green * 0.6, 0.03) << probe.where;
        EXPECT_NEAR(is.blue, was.blue * 0.6, 0.03) << probe.where;
    }
}

// Compares what the navigation items hold with the picture that settingsImage gives for attention,
// then measures where the bar has laid the button out.
TEST_F(TabScreensScrollTest, EveryTabHasItsSettingsButtonOnTheLeftWithTheAttentionMarkWhileAMailboxNeedsIt) {
    loadFromMockBackEnd();
    // Without a mailbox in need the mark would not be due, and the picture comparison below would
    // fail for a reason that has nothing to do with the tabs.
    ASSERT_TRUE(AccountManager::sharedInstance().hasFaultyConnectedAccounts()) << "the mock has a mailbox to reconnect";
    tabs_ = MainTabBarViewController::getInstance();
    show(tabs_);
    // Kept as encoded bytes, so that two image objects with the same picture compare equal.
    const auto attention = settingsImage(true)->pngData();
    // Empty until the first tab is measured. Its button then sets the place for the others: if
    // home has it at 28, the rest must lie between 27 and 29.
    std::optional<double> place;
    for (auto tab : {Tab::home, Tab::activity, Tab::learn, Tab::premium}) {
        SCOPED_TRACE(static_cast<int>(tab));
        tabs_->setSelectedIndex(static_cast<std::size_t>(tab));
        driver_->settle();
        testsupport::runLoop().advance(2);
        driver_->settle();
        if (driver_->findText(localizedString("QK_Got_It"))) {
            ASSERT_TRUE(driver_->tapText(localizedString("QK_Got_It")));
            driver_->settle();
        }
        auto stack = tabStack(tab);
        auto item = stack->topViewController()->navigationItem().leftBarButtonItem();
        // Stops before the lines below dereference a missing item or image.
        ASSERT_TRUE(item && item->image());
        EXPECT_EQ(item->image()->pngData(), attention);
        // The right side passes when it has no item, or when its first item has no image or
        // another picture.
        EXPECT_TRUE(stack->topViewController()->navigationItem().rightBarButtonItems().empty() ||
                    stack->topViewController()->navigationItem().rightBarButtonItems().front()->image() == nullptr ||
                    stack->topViewController()->navigationItem().rightBarButtonItems().front()->image()->pngData() !=
                        attention)
            << "one settings button, not two";
        // The views the bar has laid out, unlike the item above, have a position that can be
        // measured.
        const auto& views = stack->navigationBar()->leftItemViews();
        ASSERT_FALSE(views.empty());
        const double x = views.front()->convertRectTo(views.front()->bounds(), nullptr).midX();
        if (!place) place = x;
        EXPECT_NEAR(x, *place, 1) << "in the same place on every tab";
    }
}

// Takes three snapshots, before the alert, under it and after it closes, and compares the second
// and third with the first.
TEST_F(TabScreensScrollTest, AnAlertDimsTheWholeWindowOnceStatusStripAndTabBarIncluded) {
    testing::installAllAppearanceHooks();  // as at launch: a system alert gives the status strip its dimmed colour
    loadFromMockBackEnd();
    tabs_ = MainTabBarViewController::getInstance();
    show(tabs_);
    tabs_->setSelectedIndex(static_cast<std::size_t>(Tab::activity));
    driver_->settle();
    testsupport::runLoop().advance(2);
    driver_->settle();
    // The greeting must be gone before the first snapshot, or the reference colours would be those
    // of a window already covered. Hence the extra two seconds after the tap.
    if (driver_->findText(localizedString("QK_Got_It"))) {
        ASSERT_TRUE(driver_->tapText(localizedString("QK_Got_It")));
        testsupport::runLoop().advance(2);
        driver_->settle();
    }
    auto before = driver_->window()->snapshot();
    auto alert = ui::AlertController::create("Sign out?", std::nullopt, ui::AlertController::Style::alert);
    alert->addAction(ui::AlertAction::create("Cancel", ui::AlertAction::Style::cancel));
    // Presented from the screen inside the tab, not from the tab controller, yet the dimming has
    // to reach the tab bar and the status strip as well.
    tabStack(Tab::activity)->topViewController()->present(alert, false);
    driver_->settle();
    auto after = driver_->window()->snapshot();
    expectDimmedOnce(before, after, dimmingProbes(*tabs_));
    ASSERT_TRUE(driver_->grab(testsupport::screenshotPath("TabScreens", "ActivityHome-alert")));
    ASSERT_TRUE(driver_->tapAlertAction("Cancel"));
    driver_->settle();
    auto closed = driver_->window()->snapshot();
    // Compared exactly, without the tolerance used for the dimmed colours: nothing of the dimming
    // may stay behind.
    for (const auto& probe : dimmingProbes(*tabs_))
        EXPECT_EQ(shownAt(closed, probe.at), shownAt(before, probe.at)) << probe.where << ": as it was once it closes";
}

// The prompt is there from the start, so the order is turned round: the dimmed snapshot comes
// first and the undimmed one after the prompt is dismissed.
TEST_F(TabScreensScrollTest, TheLearnTabsFirstVisitPromptDimsTheWindowAsAnAlertDoes) {
    testing::installAllAppearanceHooks();
    loadFromMockBackEnd();
    tabs_ = MainTabBarViewController::getInstance();
    show(tabs_);
    tabs_->setSelectedIndex(static_cast<std::size_t>(Tab::learn));
    driver_->settle();
    testsupport::runLoop().advance(2);
    driver_->settle();
    ASSERT_TRUE(driver_->findText(localizedString("QK_Got_It"))) << "the first visit greets with the prompt";
    auto prompted = driver_->window()->snapshot();
    ASSERT_TRUE(driver_->grab(testsupport::screenshotPath("TabScreens", "LearningCenterHome-first-visit-prompt")));
    ASSERT_TRUE(driver_->tapText(localizedString("QK_Got_It")));
    testsupport::runLoop().advance(2);
    driver_->settle();
    // The second snapshot is the undimmed reference, so the prompt must have left the screen by
    // now.
    ASSERT_FALSE(driver_->findText(localizedString("QK_Got_It")));
    auto after = driver_->window()->snapshot();
    // The probes away from the prompt's card: the strip, the bar, the tab bar.
    auto probes = dimmingProbes(*tabs_);
    // The name is made a std::string because comparing two char pointers with == would compare
    // addresses, not text.
    std::erase_if(probes, [](const Probe& p) { return std::string(p.where) == "page"; });
    // The later snapshot goes in as the "before" colours, since it is the one without the prompt.
    expectDimmedOnce(after, prompted, probes);
}

}  // namespace
