#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Kestrova/Scenes/MainTabBar/MainTabBarViewController.h"
#include "Kestrova/Shared/NotificationManager.h"
#include "Kestrova/Shared/PageInvoker.h"
#include "Kestrova/Shared/PageInvokerProtocol.h"
#include "Kestrova/Shared/Workers/UserKeychainStorageWorker.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Testing/UITestDriver.h"
#include "Tests/Kestrova/Scenes/SceneTestSupport.h"

using ui::testing::UITestDriver;
using Tab = MainTabBarViewController::tabNames;

namespace {

// A link receiver that takes every "test://" link.
struct LinkSpy {
    static inline std::vector<std::string> received;
    static bool isMatchingUrl(const std::string& url) { return url.rfind("test://", 0) == 0; }
    static void didMatchUrlWithData(const std::optional<nlohmann::json>& data) {
        received.push_back(data ? data->dump() : "none");
    }
};

class MainTabBarTest : public scenetest::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        LinkSpy::received.clear();
        registerPageInvokerClass<LinkSpy>("LinkSpy");
    }

    std::shared_ptr<MainTabBarViewController> show() {
        auto tabs = MainTabBarViewController::getInstance();
        driver_ = std::make_unique<UITestDriver>(UITestDriver::show(ui::NavigationController::create(tabs)));
        return tabs;
    }
    static bool sameImage(const std::shared_ptr<ui::Image>& shown, const std::string& name) {
        auto expected = ui::Image::named(name);
        return shown && expected && shown->pngData() == expected->pngData();
    }

    std::unique_ptr<UITestDriver> driver_;
};

TEST_F(MainTabBarTest, FourTabsShowTheirTitlesAndImagesBehindAHiddenNavigationBar) {
    auto tabs = show();
    ASSERT_EQ(tabs->viewControllers().size(), 4u);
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
    tabs->setSelectedIndex(static_cast<std::size_t>(Tab::premium));
    driver_->settle();
    EXPECT_EQ(driver_->text("MainTabPlaceholderTitle"), "Premium");
}

TEST_F(MainTabBarTest, AHeldLinkRunsOnceForTheUserWhoHasJustLoggedIn) {
    UserKeychainStorageWorker::storeLoggedInUsername("ann");
    struct Case {
        std::optional<std::string> userName;
        bool runs;
    };
    const std::vector<Case> cases = {{"bob", false}, {std::nullopt, false}, {"ann", true}};
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.userName.value_or("<none>"));
        LinkSpy::received.clear();
        auto held = PageInvoker::create("test://scan", nlohmann::json{{"k", "v"}}, PageInvokerProtocol, testCase.userName);
        NotificationManager::shared()->lastPageInvoker = held;
        show();
        EXPECT_EQ(LinkSpy::received.size(), testCase.runs ? 1u : 0u);
        EXPECT_EQ(NotificationManager::shared()->lastPageInvoker, testCase.runs ? nullptr : held);
    }
    show();
    EXPECT_TRUE(LinkSpy::received.size() == 1u) << "a second screen runs nothing";
}

TEST_F(MainTabBarTest, TabsAreNamedByTheirIndexOnly) {
    const std::vector<std::pair<int, std::optional<Tab>>> cases = {
        {0, Tab::home}, {1, Tab::activity}, {2, Tab::learn}, {3, Tab::premium}, {4, std::nullopt}, {-1, std::nullopt}};
    for (const auto& [raw, tab] : cases) EXPECT_EQ(MainTabBarViewController::tabNamesFromRawValue(raw), tab) << raw;
}

}  // namespace
