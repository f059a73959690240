#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Kestrova/Scenes/MainTabBar/MainTabBarViewController.h"
#include "Kestrova/Core/AccountManager.h"
#include "Kestrova/UI/AppHelper.h"
#include "Kestrova/Core/Constants.h"
#include "Kestrova/UI/FootprintFilterReceiver.h"
#include "Kestrova/Core/NotificationManager.h"
#include "Kestrova/Core/PageInvoker.h"
#include "Kestrova/Core/PageInvokerProtocol.h"
#include "Kestrova/Core/UserDefaultsHelper.h"
#include "Kestrova/Core/Workers/UserKeychainStorageWorker.h"
#include "Platform/UI/Drawing/Image.h"
#include "Platform/UI/Navigation/NavigationController.h"
#include "Platform/UI/Navigation/Storyboard.h"
#include "Platform/UI/Testing/UITestDriver.h"
#include "Tests/Kestrova/Scenes/SceneTestSupport.h"

using ui::testing::UITestDriver;
using Tab = MainTabBarViewController::tabNames;

namespace {

// A link receiver that takes every "test://" link.
struct LinkSpy {
    // Shared by the whole program because receivers are used through static functions, so SetUp
    // and the link cases empty it before they count.
    static inline std::vector<std::string> received;
    static bool isMatchingUrl(const std::string& url) { return url.rfind("test://", 0) == 0; }
    static void didMatchUrlWithData(const std::optional<nlohmann::json>& data) {
        // Missing data is stored as "none", so a link without data still adds an entry and is
        // counted.
        received.push_back(data ? data->dump() : "none");
    }
};

class MainTabBarTest : public scenetest::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        LinkSpy::received.clear();
        // Registered before a tab screen exists, so that a held link finds its receiver when the
        // screen appears.
        registerPageInvokerClass<LinkSpy>("LinkSpy");
    }

    // Each call replaces the previous driver, and a test that calls it again gets a fresh
    // appearance of the tab screen.
    std::shared_ptr<MainTabBarViewController> show() {
        auto tabs = MainTabBarViewController::getInstance();
        driver_ = std::make_unique<UITestDriver>(UITestDriver::show(ui::NavigationController::create(tabs)));
        return tabs;
    }
    // Compares the encoded pixels instead of the pointers, because two lookups of a name need not
    // give the same object. A missing image on either side counts as different.
    static bool sameImage(const std::shared_ptr<ui::Image>& shown, const std::string& name) {
        auto expected = ui::Image::named(name);
        return shown && expected && shown->pngData() == expected->pngData();
    }

    std::unique_ptr<UITestDriver> driver_;
};

TEST_F(MainTabBarTest, FourTabsShowTheirTitlesAndImagesBehindAHiddenNavigationBar) {
    auto tabs = show();
    ASSERT_EQ(tabs->viewControllers().size(), 4u);
    // The second value is the stem of the image name: "homeTab" stands for "homeTabInactive" and
    // "homeTabActive".
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"Home", "homeTab"}, {"Activity", "activityTab"}, {"Learn", "learnTab"}, {"Premium", "premiumTab"}};
    for (std::size_t index = 0; index < expected.size(); ++index) {
        SCOPED_TRACE(expected[index].first);
        auto& item = tabs->viewControllers()[index]->tabBarItem();
        EXPECT_EQ(item.title(), expected[index].first);
        EXPECT_TRUE(sameImage(item.image(), expected[index].second + "Inactive"));
        EXPECT_TRUE(sameImage(item.selectedImage(), expected[index].second + "Active"));
    }
    EXPECT_TRUE(tabs->navigationController()->isNavigationBarHidden());
    EXPECT_NE(driver_->findText("Home"), nullptr);
    // A tab whose screen this build has shows it; any other shows its title.
    for (std::size_t index = 0; index < expected.size(); ++index) {
        SCOPED_TRACE(expected[index].first);
        tabs->setSelectedIndex(index);
        driver_->settle();
        // The premium tab is held to its real screen. For the other tabs the title is checked only
        // when a placeholder is showing, so they pass with or without a screen of their own.
        if (index == static_cast<std::size_t>(Tab::premium)) {
            EXPECT_NE(driver_->find("PremiumStartTrialButton"), nullptr) << "the premium screen is in the build";
        } else if (driver_->find("MainTabPlaceholderTitle")) {
            EXPECT_EQ(driver_->text("MainTabPlaceholderTitle"), expected[index].first);
        }
    }
}

TEST_F(MainTabBarTest, OtherScreensFindTheTabScreenUnderTheLoginStackButNotBehindAPresentedOne) {
    auto login = ui::ViewController::create();
    auto stack = ui::NavigationController::create(login);
    driver_ = std::make_unique<UITestDriver>(UITestDriver::show(stack));
    // With just a plain screen on the stack there is nothing to find, so the match further down
    // comes from the push.
    EXPECT_EQ(AppHelper::mainTabBarController(), nullptr);

    auto tabs = MainTabBarViewController::getInstance();
    stack->pushViewController(tabs, false);
    driver_->settle();
    EXPECT_EQ(AppHelper::mainTabBarController(), tabs);

    // A full-screen presentation covers it: the presented screen is where the search starts.
    stack->present(ui::ViewController::create(), false);
    driver_->settle();
    EXPECT_EQ(AppHelper::mainTabBarController(), nullptr);
}

TEST_F(MainTabBarTest, AHeldLinkRunsOnceForTheUserWhoHasJustLoggedIn) {
    UserKeychainStorageWorker::storeLoggedInUsername("ann");
    struct Case {
        std::optional<std::string> userName;
        bool runs;
    };
    // The stored login is "ann". A link held for someone else stays put, and so does one held
    // without a name; the matching case comes last because the check after the loop builds on it.
    const std::vector<Case> cases = {{"bob", false}, {std::nullopt, false}, {"ann", true}};
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.userName.value_or("<none>"));
        LinkSpy::received.clear();
        auto held =
            PageInvoker::create("test://scan", nlohmann::json{{"k", "v"}}, PageInvokerProtocol, testCase.userName);
        NotificationManager::shared()->lastPageInvoker = held;
        show();
        EXPECT_EQ(LinkSpy::received.size(), testCase.runs ? 1u : 0u);
        // A link that ran is removed from the manager, while one that did not run has to remain
        // the very same object, still waiting.
        EXPECT_EQ(NotificationManager::shared()->lastPageInvoker, testCase.runs ? nullptr : held);
    }
    // The list is not cleared after the "ann" case, so it still holds that one entry; a second run
    // would make it two.
    show();
    EXPECT_TRUE(LinkSpy::received.size() == 1u) << "a second screen runs nothing";
}

TEST_F(MainTabBarTest, TheActivityTabShowsTheBadgeWhileABreachIsUnseen) {
    UserKeychainStorageWorker::storeLoggedInUsername("ann");
    // Stores one account with one breach, whose brand number 7 is the key that saveSeen uses for
    // its status entry.
    auto storeBreach = [] {
        AccountManager::sharedInstance().setBreachedAccounts(nlohmann::json::array({{
            {"emailAccount", "ann@x.test"},
            {"breaches", nlohmann::json::array({{{"brandId", 7},
                                                 {"domain", "shop.test"},
                                                 {"breachAlertId", 70},
                                                 {"breachName", "Shop"},
                                                 {"breachOverview", "o"},
                                                 {"breachDetails", "d"},
                                                 {"breachDate", "2020-01-02"},
                                                 {"dataClasses", nlohmann::json::object()},
                                                 {"actions", nullptr}}})},
        }}));
        // Makes sure that the data was accepted, since a rejected record would look just like "no
        // breach stored". A failure here leaves the lambda, not the test.
        ASSERT_EQ(AccountManager::sharedInstance().breachCount(), 1);
    };
    // Replaces the saved dictionary by a single entry, in which only the seen flag differs between
    // calls.
    auto saveSeen = [](bool seen) {
        UserDefaultsHelper::saveActivityBreachDictionary({{"7",
                                                           {{"activityBreachName", "Shop"},
                                                            {"activityBreachReportedDate", "2020-01-02"},
                                                            {"breachDateAddedToActivity", "2024-03-11"},
                                                            {"breachSeenStatus", seen}}}});
    };
    auto tabs = show();
    // Held by reference, so that shows() reads the item's current images each time it is called.
    auto& activity = tabs->viewControllers()[static_cast<std::size_t>(Tab::activity)]->tabBarItem();
    auto shows = [&](const std::string& inactive, const std::string& active) {
        return sameImage(activity.image(), inactive) && sameImage(activity.selectedImage(), active);
    };
    ASSERT_TRUE(shows("activityTabInactive", "activityTabActive")) << "no breach stored";

    struct Step {
        const char* name;
        std::function<void()> change;
        bool badge;
    };
    // The steps build on each other and cannot be reordered: the breach stored in the first one
    // lasts until the last one clears it. At that point the status still says unseen, which proves
    // that a status without a stored breach gives no badge.
    const std::vector<Step> steps = {
        {"unseen breach",
         [&] {
             storeBreach();
             saveSeen(false);
         },
         true},
        {"seen", [&] { saveSeen(true); }, false},
        {"unseen again", [&] { saveSeen(false); }, true},
        {"no breach stored", [] { AccountManager::sharedInstance().cleanAllValues(); }, false},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        EXPECT_EQ(tabs->showBreachesImage(), step.badge);
        // The images change on this call, whereas showBreachesImage() above just answers from the
        // stored data.
        tabs->setActivityTabBarItemImage();
        if (step.badge) {
            EXPECT_TRUE(shows("activityTabInactiveBadge", "activityTabActiveBadge"));
            // Drawing the image as it is keeps the badge's own color; a template image would be
            // painted over with the bar's tint.
            EXPECT_EQ(activity.image()->renderingMode(), ui::Image::RenderingMode::alwaysOriginal);
            EXPECT_EQ(activity.selectedImage()->renderingMode(), ui::Image::RenderingMode::alwaysOriginal);
        } else {
            EXPECT_TRUE(shows("activityTabInactive", "activityTabActive"));
        }
        // The home icon is checked at each step to show that the badge stays on its own tab.
        EXPECT_TRUE(sameImage(tabs->viewControllers()[0]->tabBarItem().image(), "homeTabInactive"));
    }

    storeBreach();
    saveSeen(false);
    // The last step left the plain icons in place and setActivityTabBarItemImage() is not called
    // here, so the badge can come only from the appearance.
    tabs->viewWillAppear(false);
    EXPECT_TRUE(shows("activityTabInactiveBadge", "activityTabActiveBadge")) << "every appearance refreshes it";
}

TEST_F(MainTabBarTest, ATabsScreenIsMadeWhenTheTabIsFirstShownEvenWhenAnotherScreenSelectsIt) {
    int made = 0;
    // Registered before the tab screen is made. The factory counts its calls in a local variable
    // held by reference, so it may run only while this test does.
    ui::Storyboard::registerViewController(ACTIVITY_HOME_STORYBOARD_NAME, ACTIVITY_HOME_STORYBOARD_ID, [&made] {
        ++made;
        auto screen = ui::ViewController::create();
        screen->view()->setAccessibilityIdentifier("ActivityStandIn");
        return screen;
    });
    auto tabs = show();
    driver_->settle();
    EXPECT_EQ(made, 0) << "the home tab shows; the activity tab is not made yet";
    // The title is there although the factory has not run, so it does not come from the tab's
    // screen.
    EXPECT_EQ(tabs->viewControllers()[static_cast<std::size_t>(Tab::activity)]->tabBarItem().title(), "Activity");

    // A screen pushed on the tab before it shows stays above the tab's own screen.
    auto activity = std::dynamic_pointer_cast<ui::NavigationController>(tabs->viewControllers()[1]);
    ASSERT_TRUE(activity);
    auto pushed = ui::ViewController::create();
    // Puts something on the activity stack while its own screen is still missing. Making that
    // screen later has to slip it in below, giving two entries with the pushed one on top.
    activity->pushViewController(pushed, false);

    auto found = AppHelper::mainTabBarController();
    ASSERT_EQ(found, tabs);
    // Selected from code through the controller that AppHelper found, not by a tap on the bar,
    // which has to create the screen just the same.
    found->setSelectedIndex(static_cast<std::size_t>(Tab::activity));
    driver_->settle();
    EXPECT_EQ(made, 1);
    ASSERT_EQ(activity->viewControllers().size(), 2u);
    EXPECT_EQ(activity->viewControllers()[0]->title(), "Activity");
    EXPECT_EQ(activity->topViewController(), pushed);
    // Taking the pushed screen away uncovers the root, which proves that it is the factory's
    // screen and not a placeholder with the same title.
    activity->popViewController(false);
    driver_->settle();
    EXPECT_NE(driver_->find("ActivityStandIn"), nullptr);

    tabs->setSelectedIndex(static_cast<std::size_t>(Tab::home));
    driver_->settle();
    tabs->setSelectedIndex(static_cast<std::size_t>(Tab::activity));
    driver_->settle();
    EXPECT_EQ(made, 1) << "made once";
}

// The sphere screen as the home tab's root, recording the groups handed to it.
class SphereScreen final : public ui::ViewController, public FootprintFilterReceiver {
public:
    // Keeps each call as a pair in order of arrival, so both the number of calls and their values
    // can be checked.
    void updateFilterAndAppearance(const FilterSelection& filter, FootprintDetailAppearance appearance) override {
        received.emplace_back(filter, appearance);
    }
    std::vector<std::pair<FilterSelection, FootprintDetailAppearance>> received;
};

TEST_F(MainTabBarTest, TheHomeTabShowsAGroupOnItsSphereATenthOfASecondAfterTheTabOpens) {
    auto sphere = std::make_shared<SphereScreen>();
    // The factory hands out the one instance that the test holds, so what the tab's root receives
    // can be read from here.
    ui::Storyboard::registerViewController("Footprint", "FootprintViewControllerID", [sphere] { return sphere; });
    auto tabs = show();
    // Leaves the home tab, so that the jump back to it is a real change of tab.
    tabs->setSelectedIndex(static_cast<std::size_t>(Tab::learn));
    auto home = std::dynamic_pointer_cast<ui::NavigationController>(tabs->viewControllers()[0]);
    ASSERT_TRUE(home);
    auto pushed = ui::ViewController::create();
    home->pushViewController(pushed, false);
    driver_->settle();

    tabs->showHomeViewWith();
    EXPECT_EQ(tabs->selectedIndex(), static_cast<std::size_t>(Tab::home));
    // The tab changes at once and the filter follows later. Nothing may arrive at 0.9 of the
    // delay; the next 0.2 brings the total to 1.1, just past it.
    driver_->advance(MainTabBarViewController::homeFilterDelay * 0.9);
    EXPECT_TRUE(sphere->received.empty());
    driver_->advance(MainTabBarViewController::homeFilterDelay * 0.2);
    ASSERT_EQ(sphere->received.size(), 1u);
    // The call above passed no arguments, so this pair is what the defaults stand for.
    EXPECT_EQ(sphere->received[0].first, FilterSelection::any(FilterType::new_(), SortType::brandCreation));
    EXPECT_EQ(sphere->received[0].second, FootprintDetailAppearance::header);
    EXPECT_EQ(home->topViewController(), pushed) << "the home stack is not popped";

    tabs->setSelectedIndex(static_cast<std::size_t>(Tab::activity));
    // The second call passes both values, and neither equals its default, so a dropped argument
    // would show.
    tabs->showHomeViewWith(FilterSelection::any(FilterType::all(), SortType::brandCreation),
                           FootprintDetailAppearance::headerFilterList);
    driver_->advance(MainTabBarViewController::homeFilterDelay);
    ASSERT_EQ(sphere->received.size(), 2u);
    EXPECT_EQ(sphere->received[1].first, FilterSelection::any(FilterType::all(), SortType::brandCreation));
    EXPECT_EQ(sphere->received[1].second, FootprintDetailAppearance::headerFilterList);
}

TEST_F(MainTabBarTest, AHomeTabWithoutTheSphereScreenAtItsRootChangesNothing) {
    using HomeTab = std::shared_ptr<ui::ViewController> (*)(const std::shared_ptr<SphereScreen>&);
    // A filter needs the sphere as the root of a navigation stack in the home tab, and each case
    // breaks one part of that. The lambdas capture nothing, which lets them convert to the plain
    // function pointer type above.
    const std::vector<std::pair<const char*, HomeTab>> cases = {
        {"placeholder root",
         [](const std::shared_ptr<SphereScreen>&) -> std::shared_ptr<ui::ViewController> {
             return ui::NavigationController::create(ui::ViewController::create());
         }},
        {"sphere pushed over another root",
         [](const std::shared_ptr<SphereScreen>& sphere) -> std::shared_ptr<ui::ViewController> {
             auto stack = ui::NavigationController::create(ui::ViewController::create());
             stack->pushViewController(sphere, false);
             return stack;
         }},
        {"sphere not in a navigation stack",
         [](const std::shared_ptr<SphereScreen>& sphere) -> std::shared_ptr<ui::ViewController> { return sphere; }},
    };
    for (const auto& [name, homeTab] : cases) {
        SCOPED_TRACE(name);
        auto sphere = std::make_shared<SphereScreen>();
        auto tabs = show();
        // A copy of the list: the home entry is swapped in it and the whole list is then set
        // again, so the other tabs keep their screens.
        auto screens = tabs->viewControllers();
        screens[0] = homeTab(sphere);
        tabs->setViewControllers(screens);
        // Starting from another tab makes an unwanted jump to home visible in the selected index.
        tabs->setSelectedIndex(static_cast<std::size_t>(Tab::premium));
        driver_->settle();
        tabs->showHomeViewWith();
        // Long enough for a delayed filter to have arrived, so the empty list means that none was
        // scheduled for this sphere.
        driver_->advance(1.0);
        EXPECT_EQ(tabs->selectedIndex(), static_cast<std::size_t>(Tab::premium));
        EXPECT_TRUE(sphere->received.empty());
    }
}

TEST_F(MainTabBarTest, TabsAreNamedByTheirIndexOnly) {
    // Covers both edges: 3 is the last tab, while 4 and -1 lie just outside and give no value
    // instead of the nearest tab.
    const std::vector<std::pair<int, std::optional<Tab>>> cases = {
        {0, Tab::home}, {1, Tab::activity}, {2, Tab::learn}, {3, Tab::premium}, {4, std::nullopt}, {-1, std::nullopt}};
    for (const auto& [raw, tab] : cases) EXPECT_EQ(MainTabBarViewController::tabNamesFromRawValue(raw), tab) << raw;
}

}  // namespace
