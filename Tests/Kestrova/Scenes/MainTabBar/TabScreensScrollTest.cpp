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
    std::shared_ptr<ui::NavigationController> tabStack(Tab tab) const {
        return std::dynamic_pointer_cast<ui::NavigationController>(tabs_->viewControllers()[static_cast<std::size_t>(tab)]);
    }
    // Where the last row of a table, or the last part of a page, shows in the window.
    ui::Rect lastPartOnScreen(const std::shared_ptr<ui::View>& view) const {
        if (auto table = std::dynamic_pointer_cast<ui::TableView>(view)) {
            int section = table->numberOfSections() - 1;
            while (section > 0 && table->numberOfRowsInSection(section) == 0) --section;
            const auto row = table->rectForRow({section, table->numberOfRowsInSection(section) - 1});
            return table->convertRectTo(row, nullptr);
        }
        return view->convertRectTo(view->bounds(), nullptr);
    }

    std::shared_ptr<MainTabBarViewController> tabs_;
};

TEST_F(TabScreensScrollTest, EachScreenScrolledToItsEndShowsItsLastPartAboveTheTabBar) {
    loadFromMockBackEnd(moreAccounts(12));
    std::vector<activitytest::BreachSpec> breaches;
    for (int index = 0; index < 12; ++index) {
        activitytest::BreachSpec breach;
        breach.brandId = 5001 + index;
        breach.name = "Breached Brand " + std::to_string(index + 1);
        breaches.push_back(breach);
    }
    fileBreaches(breaches);
    tabs_ = MainTabBarViewController::getInstance();
    show(tabs_);

    struct Case {
        std::string name;
        Tab tab;
        // Opens the screen on the tab's stack, when it is not the tab's own.
        std::function<void(ui::NavigationController&)> open;
        std::string scrollView;
        // What shows last: the scroll view's last row, or this view.
        std::string last;
    };
    const std::vector<Case> cases = {
        {"AccountDetails", Tab::home,
         [](ui::NavigationController& stack) {
             auto page = ui::instantiateIfRegistered(ACCOUNT_DETAIL_STORYBOARD_NAME, ACCOUNT_DETAIL_STORYBOARD_ID);
             auto input = std::dynamic_pointer_cast<AccountDetailsRouteInput>(page);
             ASSERT_TRUE(input);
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
        auto scrollView = std::dynamic_pointer_cast<ui::ScrollView>(driver_->find(testCase.scrollView));
        ASSERT_TRUE(scrollView);
        // Rows size themselves as they come into view, so the end moves until the last ones have been shown.
        for (int pass = 0; pass < 10 && scrollView->contentOffset() != scrollView->maximumContentOffset(); ++pass) {
            driver_->scroll(scrollView, scrollView->maximumContentOffset());
            driver_->settle();
        }
        const auto bar = tabs_->tabBar()->convertRectTo(tabs_->tabBar()->bounds(), nullptr);
        const auto last = lastPartOnScreen(testCase.last.empty() ? scrollView : driver_->find(testCase.last));
        EXPECT_LE(last.maxY(), bar.minY() + 0.5) << "its last part ends at " << last.maxY() << ", the tab bar starts at "
                                                 << bar.minY();
        EXPECT_GT(last.maxY(), bar.minY() - 200) << "scrolled to its end";
        ASSERT_TRUE(driver_->grab(testsupport::screenshotPath("TabScreens", testCase.name + "-scrolled-to-end")));
        if (testCase.open) stack->popToRootViewController(false);
        driver_->settle();
    }
}

}  // namespace
