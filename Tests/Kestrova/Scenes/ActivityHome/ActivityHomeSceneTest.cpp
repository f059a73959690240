/*
 * Runs the activity feed on mock data and checks its cards, the introduction shown over it once,
 * the pages it opens and the analytics hits it sends. What the feed shows comes from shared state:
 * the account store, global variables, stored preferences, and the number and date of accounts
 * kept in the keychain. A test sets that state first and then shows the feed, because the data is
 * taken up when the page appears and a later change waits for the next appearance. Breach cards,
 * or the card for a clean record, come first; a growth card or a tip follows. Showing the feed may
 * itself write the stored count, the date and the flag of the introduction.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Kestrova/Scenes/ActivityHomeScene/ActivityHomeViewController.h"
#include "Kestrova/Scenes/BreachAlertsHomeScene/BreachAlertsHomeViewController.h"
#include "Kestrova/Scenes/FootprintDetail/FootprintDetailDescriptionModel.h"
#include "Kestrova/Scenes/MainTabBar/MainTabBarViewController.h"
#include "Kestrova/Scenes/Settings/SettingsViewController.h"
#include "Kestrova/Core/Constants.h"
#include "Kestrova/Core/Extensions/PlainStringExtensions.h"
#include "Kestrova/Core/UserDefaultsHelper.h"
#include "Kestrova/Core/Workers/UserKeychainStorageWorker.h"
#include "Platform/Time/Date.h"
#include "Platform/UI/Lists/CollectionView.h"
#include "Platform/UI/Navigation/Storyboard.h"
#include "Platform/UI/Navigation/TabBarController.h"
#include "Tests/Kestrova/Scenes/ActivityHome/ActivityTestSupport.h"

namespace {
using activitytest::BreachSpec;

// Seven days in seconds: 7 * 86400.
constexpr double week = 604800;

std::string text(const std::string& key) { return localizedString(key); }

class ActivityHomeTest : public activitytest::ActivityTest {
protected:
    void showActivity() { show(ActivityHomeViewController::getInstance()); }
    void dismissOverlay() {
        // Does nothing when no introduction is up, so it may be called without knowing whether one
        // was shown.
        if (!driver_->presentedViewController()) return;
        ASSERT_TRUE(driver_->tapText(text("QK_Got_It")));
        driver_->settle();
    }
    // The card kinds on screen, top to bottom, by their accessibility identifiers.
    std::vector<std::string> cards() {
        // Lists the rows visible at the moment and not the whole feed, so a card scrolled off the
        // screen is missing from the result.
        std::vector<std::string> kinds;
        auto feed = table("ActivityHomeTable");
        for (const auto& row : driver_->visibleRows(feed))
            kinds.push_back(feed->cellForRowAt(row)->accessibilityIdentifier());
        return kinds;
    }
    // Has to run before showActivity(); otherwise the introduction lies over the feed and adds a
    // hit of its own.
    static void markOverlaySeen() { UserDefaultsHelper::setDidNavigateToActivityTab(true); }
};

TEST_F(ActivityHomeTest, AFirstTimeUserIsIntroducedOnceThenSeesTheAlertAndTwoTips) {
    loadFromMockBackEnd();
    showActivity();
    ASSERT_TRUE(driver_->presentedViewController()) << "the one-time introduction";
    EXPECT_TRUE(driver_->findText(text("Qk_Monitor_Your_Activity")));
    EXPECT_TRUE(driver_->findText(text("QK_Action_Sheet_One_Breach_Descrption")));
    ASSERT_TRUE(driver_->grab(testsupport::screenshotPath("ActivityHome", "first-visit-overlay")));
    // The order is part of the check: the hit of the introduction comes before that of the feed
    // beneath it.
    EXPECT_EQ(stateNames(), (std::vector<std::string>{"/Kestrova/App/Activity/Overlay/MonitorYourActivity",
                                                      "/Kestrova/App/Activity"}));
    dismissOverlay();

    // Below the mailbox limit (two of three) a first-time user has the tip twice.
    EXPECT_EQ(table("ActivityHomeTable")->numberOfSections(), 3);
    EXPECT_EQ(cards(), (std::vector<std::string>{"ActivityBreachCard", "ActivityTipCard", "ActivityTipCard"}));
    EXPECT_TRUE(driver_->findText(text("QK_ActivityComponent_Alert")));
    EXPECT_TRUE(driver_->findText(text("QK_ActivityComponent_FootPrint")));
    EXPECT_TRUE(driver_->findText("Northwind Shop data breach"));
    EXPECT_EQ(shownCount(text("QK_ActivityComponent_Tip_Title")), 2);
    EXPECT_EQ(stack_->topViewController()->navigationItem().title(), text("QK_Activity_Home_Title"));
    ASSERT_TRUE(driver_->grab(testsupport::screenshotPath("ActivityHome", "first-time-feed")));

    // The same user again, after a relaunch: no introduction, but the page view at every appearance.
    driver_.reset();
    // Mock mode is set again after the restart and before the data is loaded, while what the user
    // has already seen must survive.
    restartProcess();
    Messaging::setMockMode(true);
    loadFromMockBackEnd();
    showActivity();
    EXPECT_FALSE(driver_->presentedViewController());
    // Hits are counted across the restart: two appearances give two views of the feed, while the
    // introduction stays at the one from the first visit.
    EXPECT_EQ(hitsNamed("state", "/Kestrova/App/Activity").size(), 2u);
    EXPECT_EQ(hitsNamed("state", "/Kestrova/App/Activity/Overlay/MonitorYourActivity").size(), 1u);
}

// The texts depend on none, one or several breaches. One and three share a title and a page name
// and differ in the description.
TEST_F(ActivityHomeTest, TheIntroductionFollowsTheNumberOfBreaches) {
    struct Case {
        int breaches;
        std::string title;
        std::string description;
        std::string page;
    };
    const std::vector<Case> cases = {
        {0, "QK_Look_For_Breaches", "QK_Action_Sheet_Breaches_Description",
         "/Kestrova/App/Activity/Overlay/LookForBreaches"},
        {1, "Qk_Monitor_Your_Activity", "QK_Action_Sheet_One_Breach_Descrption",
         "/Kestrova/App/Activity/Overlay/MonitorYourActivity"},
        {3, "Qk_Monitor_Your_Activity", "QK_Action_Sheet_Few_Breach_Descrption",
         "/Kestrova/App/Activity/Overlay/MonitorYourActivity"},
    };
    loadFromMockBackEnd();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.breaches);
        std::vector<BreachSpec> breaches;
        for (int index = 0; index < c.breaches; ++index) {
            // Each breach gets its own name and brand number, 6100, 6101 and 6102 for three, so
            // that they stay separate entries.
            BreachSpec spec;
            spec.name = "Breach " + std::to_string(index);
            spec.brandId = 6100 + index;
            breaches.push_back(spec);
        }
        fileBreaches(breaches);
        // The case before has set this flag by showing the introduction, so it is cleared for each
        // case.
        UserDefaultsHelper::setDidNavigateToActivityTab(false);
        // Hits add up over the cases, and the second and third use the same page name. The third
        // case starts with one hit already there, so the count is taken relative to this.
        auto before = hitsNamed("state", c.page).size();
        showActivity();
        ASSERT_TRUE(driver_->presentedViewController());
        EXPECT_TRUE(driver_->findText(text(c.title)));
        EXPECT_TRUE(driver_->findText(text(c.description)));
        EXPECT_EQ(hitsNamed("state", c.page).size(), before + 1);
        if (c.breaches == 0) {
            ASSERT_TRUE(driver_->grab(testsupport::screenshotPath("ActivityHome", "overlay-no-breaches")));
        }
        // The flag is set by showing the introduction; nobody has tapped its button at this point.
        EXPECT_EQ(UserDefaultsHelper::didNavigateToActivityTab(), true);
        driver_.reset();
    }
}

TEST_F(ActivityHomeTest, AReturningUserSeesHowManyAccountsWereAddedOverHowManyWeeks) {
    // The accessor returns a reference, so this assignment changes the value for the whole
    // process.
    GlobalVariables::isFirstTimeUser() = false;
    markOverlaySeen();
    // Twelve accounts more than the three counted ten weeks and a day ago.
    UserKeychainStorageWorker::storeNumberOfAccounts(3);
    // Ten weeks and a day are 71 days, or a little over 10.1 weeks. The card is expected to say
    // 11, so a week that has begun counts as a whole one.
    auto savedAt = platform::Date::now().timeIntervalSince1970() - 10 * week - 86400;
    UserKeychainStorageWorker::storeNumberOfAccountsSavedDate(savedAt);
    // The twelve come on top of the three accounts of the mock data, which makes the 15 stored
    // further down.
    loadFromMockBackEnd(moreAccounts(12));
    showActivity();
    EXPECT_EQ(cards(), (std::vector<std::string>{"ActivityBreachCard", "ActivitySyncCard"}));
    EXPECT_TRUE(driver_->findText(text("QK_ActivityComponent_Sync_Title_ReturningUser")));
    EXPECT_TRUE(driver_->findText("Over the last 11 weeks, 12 accounts were added to your digital footprint."));
    EXPECT_EQ(UserKeychainStorageWorker::getNumberOfAccounts(), 15);
    // The stored date is older than a week, so it moves forward together with the count.
    EXPECT_GT(UserKeychainStorageWorker::getNumberOfAccountsSavedDate().value_or(0), savedAt);
    auto added = hitsNamed("state", "/Kestrova/App/Activity");
    ASSERT_FALSE(added.empty());
    bool reported = false;
    // The growth is carried at the end of one tag. It is enough that one view of the feed has it.
    for (const auto& hit : added) reported = reported || tag(hit, "prop43") == "Kestrova:Activity:AccountAdded:12";
    EXPECT_TRUE(reported);
    ASSERT_TRUE(driver_->grab(testsupport::screenshotPath("ActivityHome", "returning-growth")));
}

TEST_F(ActivityHomeTest, AFirstTimeUserAtTheMailboxLimitIsToldHowManyAccountsTheScanFound) {
    markOverlaySeen();
    // Measured against these 3 the growth would be 12, but a first-time user is told the total of
    // 15 instead.
    UserKeychainStorageWorker::storeNumberOfAccounts(3);
    loadFromMockBackEnd(moreAccounts(12));
    // The mock data has two mailboxes, so a limit of 2 counts as reached and the sync card takes
    // the place of the tip. The limit is set after the load and before the feed appears.
    GlobalVariables::maxAccountsAllowed() = 2;
    showActivity();
    EXPECT_EQ(cards(), (std::vector<std::string>{"ActivityBreachCard", "ActivitySyncCard"}));
    EXPECT_TRUE(driver_->findText(text("QK_ActivityComponent_Sync_Title_FirstTimeUser")));
    EXPECT_TRUE(driver_->findText("We found 15 accounts in your digital footprint. Tap to see them all."));
    ASSERT_TRUE(driver_->grab(testsupport::screenshotPath("ActivityHome", "first-time-at-limit")));
    for (const auto& hit : hits("state")) EXPECT_EQ(tag(hit, "prop43"), "") << "growth is not reported the first time";

    // The accounts are gone at the next appearance: the reused card keeps no count.
    AccountManager::sharedInstance().setScannedAccountsDict({});
    // Pushing a plain page and popping it makes the feed disappear and appear again, which is when
    // it takes up the emptied store.
    stack_->pushViewController(ui::ViewController::create(), false);
    driver_->settle();
    stack_->popViewController(false);
    driver_->settle();
    EXPECT_TRUE(driver_->findText(text("QK_ActivityComponent_Sync_Title_FirstTimeUser")));
    EXPECT_FALSE(driver_->findText("We found 15 accounts in your digital footprint. Tap to see them all."));
}

TEST_F(ActivityHomeTest, TheGrowthRuleCountsTenOrMoreAccountsAndWholeWeeks) {
    struct Case {
        std::string name;
        // No value means that neither a count nor a date is in the keychain when the feed appears.
        std::optional<std::int64_t> storedCount;
        int accounts;
        // The age of the stored date when the feed appears; not used when nothing is stored.
        double savedSecondsAgo;
        std::optional<std::int64_t> countAfter;
        // True if the date must become the present time, false if it must stay as it was stored.
        bool dateRenewed;
        std::string growthCard;
    };
    // From 5 to 15 is a growth of 10 and gives the sync card and a new count; from 5 to 14 is 9,
    // so the tip comes and the 5 stays. The date follows its own rule: at 604800 seconds it is
    // renewed, at 604799 it is kept although the count moves to 10. With nothing stored there is
    // no growth to tell, but count and date are saved for the next time.
    const std::vector<Case> cases = {
        {"ten more", 5, 15, 3 * 86400, 15, false, "ActivitySyncCard"},
        {"nine more", 5, 14, 3 * 86400, 5, false, "ActivityTipCard"},
        {"fewer than stored", 20, 3, 3 * 86400, 20, false, "ActivityTipCard"},
        {"exactly a week", 0, 10, week, 10, true, "ActivitySyncCard"},
        {"a second short of a week", 0, 10, week - 1, 10, false, "ActivitySyncCard"},
        {"nothing stored yet", std::nullopt, 12, 0, 12, true, "ActivityTipCard"},
    };
    GlobalVariables::isFirstTimeUser() = false;
    markOverlaySeen();
    loadFromMockBackEnd();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both entries go, because the feed of the case before may have written them and the last
        // case needs them absent.
        keychain_->removeObject(UserKeychainStorageWorker::numberOfAccounts);
        keychain_->removeObject(UserKeychainStorageWorker::numberOfAccountsSavedDate);
        // The renewed date is compared with this value for equality, so the clock must not move
        // between here and the moment the feed saves it.
        auto now = platform::Date::now().timeIntervalSince1970();
        if (c.storedCount) {
            UserKeychainStorageWorker::storeNumberOfAccounts(*c.storedCount);
            UserKeychainStorageWorker::storeNumberOfAccountsSavedDate(now - c.savedSecondsAgo);
        }
        // Replaces the accounts of the mock data, so the total is exactly the number of the case.
        // Passed to loadFromMockBackEnd(), as in other tests, the same accounts would come on top
        // of the three there.
        AccountManager::sharedInstance().setScannedAccountsDict(moreAccounts(c.accounts));
        showActivity();
        EXPECT_EQ(UserKeychainStorageWorker::getNumberOfAccounts(), c.countAfter);
        // -1 stands for no stored date and matches neither of the expected times.
        auto saved = UserKeychainStorageWorker::getNumberOfAccountsSavedDate().value_or(-1);
        if (c.dateRenewed) {
            EXPECT_DOUBLE_EQ(saved, now);
        } else {
            EXPECT_DOUBLE_EQ(saved, now - c.savedSecondsAgo);
        }
        // The card about growth comes after the breach cards, so the last visible one is the one
        // to look at.
        EXPECT_EQ(cards().back(), c.growthCard);
        driver_.reset();
    }
}

TEST_F(ActivityHomeTest, ACleanRecordNamesTheFirstMailboxAndItsButtonOnlyReports) {
    markOverlaySeen();
    loadFromMockBackEnd();
    // Comes after the load, so that the empty list replaces the breaches of the mock data.
    fileBreaches({});
    showActivity();
    EXPECT_EQ(cards().front(), "ActivityNoBreachCard");
    EXPECT_EQ(table("ActivityHomeTable")->numberOfRowsInSection(0), 1);
    EXPECT_NE(driver_->text("ActivityNoBreachDescription").find("mock.sampleuser@gmail.com"), std::string::npos);
    ASSERT_TRUE(driver_->grab(testsupport::screenshotPath("ActivityHome", "no-breaches")));
    ASSERT_TRUE(driver_->tap("ActivityNoBreachButton"));
    driver_->settle();
    auto actions = hitsNamed("action", "LearnHowWeFindOutAboutBreaches");
    ASSERT_EQ(actions.size(), 1u);
    EXPECT_EQ(tag(actions[0], "prop12"), "/Kestrova/App/Activity");
    // Still the feed alone on the stack: the button sends its hit and opens nothing.
    EXPECT_EQ(stack_->viewControllers().size(), 1u);
    // A tap on the card itself leads nowhere either.
    ASSERT_TRUE(driver_->tapRow(table("ActivityHomeTable"), {0, 0}));
    driver_->settle();
    EXPECT_EQ(stack_->viewControllers().size(), 1u);
}

TEST_F(ActivityHomeTest, AMalformedReplyOrNoMailboxLeavesTheCleanRecordCardWithAPlaceholderAddress) {
    markOverlaySeen();
    auto& store = AccountManager::sharedInstance();
    // Valid JSON of the wrong shape: a number for the address, text in place of the list of
    // breaches, and entries that are no objects at all. None of it may count as a breach.
    store.setBreachedAccounts(nlohmann::json::parse(R"([{"emailAccount": 7, "breaches": "none"}, 12, null])"));
    store.setConnectedEmailAddressArray({});
    showActivity();
    EXPECT_EQ(cards().front(), "ActivityNoBreachCard");
    EXPECT_NE(driver_->text("ActivityNoBreachDescription").find(text("QK_Activity_NoBreach_Placeholder_Email")),
              std::string::npos);
    // No mailbox list yet: a limit of 0 with no mailbox counts as reached, so no tip is offered.
    EXPECT_EQ(cards(), (std::vector<std::string>{"ActivityNoBreachCard", "ActivitySyncCard"}));
    ASSERT_TRUE(driver_->grab(testsupport::screenshotPath("ActivityHome", "empty-store")));
}

TEST_F(ActivityHomeTest, ABreachCardIsReportedMarkedSeenAndOpensItsAlertPage) {
    markOverlaySeen();
    loadFromMockBackEnd();
    BreachSpec second;
    // A name of 180 wide letters shows in the screenshot how the card copes with a text far longer
    // than its width.
    second.name = std::string(180, 'W') + " Breach";
    fileBreaches({BreachSpec{}, second});
    showActivity();
    ASSERT_TRUE(driver_->grab(testsupport::screenshotPath("ActivityHome", "long-breach-name")));
    auto breaches = AccountManager::sharedInstance().getAllBreachedAccounts();
    ASSERT_TRUE(breaches && breaches->size() == 2);
    // This is the store's own object and not a copy, so the seen flag set by the tap can be read
    // from it afterwards.
    auto tapped = (*breaches)[1];
    EXPECT_FALSE(tapped->breachSeenStatus);
    ASSERT_TRUE(driver_->tapRow(table("ActivityHomeTable"), {0, 1}));
    driver_->settle();
    EXPECT_TRUE(tapped->breachSeenStatus);
    // Opening one alert must leave the other breach unseen.
    EXPECT_FALSE((*breaches)[0]->breachSeenStatus);
    EXPECT_EQ(AccountManager::sharedInstance().selectedBreach(), tapped);
    EXPECT_TRUE(std::dynamic_pointer_cast<BreachAlertsHomeViewController>(stack_->topViewController()));
    auto views = hitsNamed("state", "/Kestrova/App/Activity");
    ASSERT_FALSE(views.empty());
    // The tap is reported under the same page name as the views of the feed, so the loop picks it
    // out by its card tag and then checks the other tags of that hit.
    bool cardTap = false;
    for (const auto& hit : views) {
        if (tag(hit, "eVar60") != "Alert Card:View Alert") continue;
        cardTap = tag(hit, "prop13") == "View Alert" && tag(hit, "event60") == "event60" &&
                  tag(hit, "prop12") == "/Kestrova/App/Activity";
    }
    EXPECT_TRUE(cardTap);

    // Back on the feed, its blue bar is back too.
    ASSERT_TRUE(driver_->tap("BreachAlertBackButton"));
    driver_->settle();
    EXPECT_EQ(stack_->viewControllers().size(), 1u);
    ASSERT_TRUE(driver_->grab(testsupport::screenshotPath("ActivityHome", "back-from-alert")));
}

TEST_F(ActivityHomeTest, TheTipOpensTheMailboxesAndTheSettingsButtonOpensSettings) {
    markOverlaySeen();
    UserDefaultsHelper::hasNavigatedTo(
        UserDefaultsHelper::UserDefaultsKeys::didNavigateToEmailAccounts);  // seen before
    loadFromMockBackEnd();
    showActivity();
    // Section 0 holds the breach card, so the first row of section 1 is the first of the tips.
    ASSERT_TRUE(driver_->tapRow(table("ActivityHomeTable"), {1, 0}));
    driver_->settle();
    ASSERT_EQ(stack_->viewControllers().size(), 2u);
    EXPECT_EQ(stack_->topViewController()->className(), "ConnectedEmailViewController");
    ASSERT_TRUE(driver_->grab(testsupport::screenshotPath("ActivityHome", "tip-mailboxes")));
    stack_->popViewController(false);
    driver_->settle();

    // A mailbox of the mock list must sign in again: the button carries the attention image.
    auto button = stack_->topViewController()->navigationItem().leftBarButtonItem();
    ASSERT_TRUE(button);
    // The images are compared by their encoded data, so it does not matter whether both are the
    // same object.
    EXPECT_EQ(button->image()->pngData(), ui::Image::named("profileImage")->pngData());
    EXPECT_EQ(button->tintColor(), ui::Color::whiteColor());
    ASSERT_TRUE(driver_->tap("ActivityHomeSettingsButton"));
    driver_->settle();
    EXPECT_TRUE(std::dynamic_pointer_cast<SettingsViewController>(stack_->topViewController()));
    auto actions = hitsNamed("action", "Settings");
    ASSERT_EQ(actions.size(), 1u);
    EXPECT_EQ(tag(actions[0], "prop12"), "/Kestrova/App/Activity");
    EXPECT_EQ(tag(actions[0], "prop13"), "Settings");
}

TEST_F(ActivityHomeTest, PullingToRefreshShowsTheSameDataUntilTheNextAppearance) {
    markOverlaySeen();
    loadFromMockBackEnd();
    showActivity();
    // The store changes while the feed is on screen, which makes any new reading of it visible in
    // the first card.
    fileBreaches({});
    auto feed = table("ActivityHomeTable");
    ASSERT_TRUE(driver_->drag(feed, {0, 200}, 0.5));
    driver_->settle();
    EXPECT_EQ(cards().front(), "ActivityBreachCard");
    // Unlike the pull, leaving the page and coming back takes up the emptied list.
    stack_->pushViewController(ui::ViewController::create(), false);
    driver_->settle();
    stack_->popViewController(false);
    driver_->settle();
    EXPECT_EQ(cards().front(), "ActivityNoBreachCard");
}

TEST_F(ActivityHomeTest, TheMainTabScreenHostsTheActivityFeedWhoseGrowthCardShowsEveryAccountOnTheSphere) {
    GlobalVariables::isFirstTimeUser() = false;
    markOverlaySeen();
    // Three stored and thirteen found make a growth of 10, just enough for the card. The date is
    // the present time, so the card speaks of the last scan and not of a number of weeks.
    UserKeychainStorageWorker::storeNumberOfAccounts(3);
    UserKeychainStorageWorker::storeNumberOfAccountsSavedDate(platform::Date::now().timeIntervalSince1970());
    loadFromMockBackEnd(moreAccounts(10));
    auto tabs = MainTabBarViewController::getInstance();
    show(tabs);
    // The feed is one tab among others, so it has to be selected before its table can be found.
    tabs->setSelectedIndex(static_cast<std::size_t>(MainTabBarViewController::tabNames::activity));
    driver_->settle();
    ASSERT_TRUE(driver_->find("ActivityHomeTable")) << "the activity tab shows the real feed";
    EXPECT_TRUE(driver_->findText("Since your last scan, 10 accounts were added to your digital footprint."));
    ASSERT_TRUE(driver_->grab(testsupport::screenshotPath("ActivityHome", "in-main-tab")));
    ASSERT_TRUE(driver_->tapRow(table("ActivityHomeTable"), {1, 0}));
    driver_->settle();
    // The tap on the growth card changes the selected tab; index 0 is the one with the sphere.
    EXPECT_EQ(tabs->selectedIndex(), 0u);
    // The app's own sphere screen shows every account, with its list panel open on the filters.
    driver_->advance(MainTabBarViewController::homeFilterDelay + 1);
    auto list = std::dynamic_pointer_cast<ui::CollectionView>(driver_->find("footprintDetailList"));
    ASSERT_TRUE(list) << "the list panel is open";
    // The items are added up over the sections, because the title gives one number for the whole
    // list.
    long long listed = 0;
    for (int section = 0; section < list->numberOfSections(); ++section)
        listed += list->numberOfItemsInSection(section);
    // Without this check an empty list and a title that says zero would agree and pass.
    EXPECT_GT(listed, 0);
    EXPECT_EQ(driver_->text("footprintDetailTitle"),
              FootprintDetailDescriptionModel::description(FilterType::all(), listed));
    ASSERT_TRUE(driver_->grab(testsupport::screenshotPath("ActivityHome", "growth-on-the-sphere")));
}

}  // namespace
