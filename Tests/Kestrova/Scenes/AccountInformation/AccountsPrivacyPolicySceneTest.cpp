/*
 * Drives the privacy policy page of an account through a navigation stack and checks which address
 * it requests, which later navigations it allows, and what its bar, heading and date show.
 * Accounts are built from ordered domain records, and the page is reached from the registry, with
 * or without an account handed to it, or by the link on the account page. A recorder notes the web
 * view's requests, navigations and reloads, and the driver finds and taps the views. The fixture
 * holds the recorder, the stack and the driver; a test that opens more than one page drops the
 * driver before the next one.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Kestrova/UI/AccountDetailsRouteInput.h"
#include "Kestrova/Core/AccountManager.h"
#include "Kestrova/UI/AccountsPrivacyPolicyRouteInput.h"
#include "Kestrova/Core/Constants.h"
#include "Kestrova/Core/Extensions/PlainStringExtensions.h"
#include "Platform/UI/Navigation/NavigationController.h"
#include "Platform/UI/Testing/UITestDriver.h"
#include "Platform/UI/Testing/WebViewRecorder.h"
#include "Platform/UI/Views/WebView.h"
#include "Tests/Kestrova/Scenes/SceneTestSupport.h"
#include "Tests/Support/AccountFixtures.h"

namespace {
using ui::testing::UITestDriver;
using Navigation = ui::testing::WebViewRecorder::Navigation;

// An account whose domain records are `records`, each a map of domain key to its policy address (none: no
// address in that entry).
std::shared_ptr<AccountModel> accountWithRecords(
    const std::vector<std::vector<std::pair<std::string, std::optional<std::string>>>>& records,
    std::optional<std::string> name = "Northwind Shop") {
    accountfixtures::Spec spec;
    spec.name = std::move(name);
    for (const auto& record : records) {
        // nlohmann::json keeps the keys of an object sorted, so order carries meaning between
        // records but not inside one. Cases about which address comes first therefore put the
        // addresses in separate records.
        nlohmann::json entries = nlohmann::json::object();
        for (const auto& [domain, url] : record)
            entries[domain] = accountfixtures::domainEntry(url, {{"Contact", "email address"}});
        spec.domains.push_back(entries);
    }
    return accountfixtures::account(spec);
}

class AccountsPrivacyPolicySceneTest : public scenetest::SceneTest {
protected:
    // The driver goes before the base class tears down; left to the member destructors, it would
    // outlive SceneTest::TearDown().
    void TearDown() override {
        driver_.reset();
        SceneTest::TearDown();
    }

    // Opens the policy page as the account page's route does: from the registry, handed the account, pushed.
    void open(const std::shared_ptr<AccountModel>& account) {
        auto page =
            ui::instantiateIfRegistered(ACCOUNTS_PRIVACY_POLICY_STORYBOARD_NAME, ACCOUNTS_PRIVACY_POLICY_STORYBOARD_ID);
        // The cast gives null both for a page that is not registered and for one without this
        // input, so a single check covers both. The fatal assertion is allowed here because open()
        // returns void.
        auto input = std::dynamic_pointer_cast<AccountsPrivacyPolicyRouteInput>(page);
        ASSERT_NE(input, nullptr);
        // The account is handed over before the push, so the page already has it when it is shown.
        input->setSelectedAccountDetails(account);
        // A plain controller lies at the bottom, so the policy page is pushed on top of something,
        // as it is in the app.
        stack_ = ui::NavigationController::create(ui::ViewController::create());
        driver_ = std::make_unique<UITestDriver>(UITestDriver::show(stack_));
        stack_->pushViewController(page, true);
        driver_->settle();
    }
    std::shared_ptr<ui::WebView> webView() const {
        return std::dynamic_pointer_cast<ui::WebView>(driver_->find("AccountsPrivacyPolicyWebView"));
    }
    // A missing title and an empty one both read as an empty string here.
    std::string barTitle() const { return stack_->topViewController()->navigationItem().title().value_or(""); }

    ui::testing::WebViewRecorder recorder_;
    std::shared_ptr<ui::NavigationController> stack_;
    std::unique_ptr<UITestDriver> driver_;
};

// Goes through the link of the account page instead of open(), so the hand-over of the account
// from one page to the other is tested too.
TEST_F(AccountsPrivacyPolicySceneTest, TheAccountPageOpensThePolicyOfItsAccountLimitedToThatPage) {
    auto account = accountfixtures::accountWithPolicy({{"Contact", "email address"}});
    auto details = ui::instantiateIfRegistered(ACCOUNT_DETAIL_STORYBOARD_NAME, ACCOUNT_DETAIL_STORYBOARD_ID);
    std::dynamic_pointer_cast<AccountDetailsRouteInput>(details)->setSelectedAccountDetails(account);
    stack_ = ui::NavigationController::create(details);
    driver_ = std::make_unique<UITestDriver>(UITestDriver::show(stack_));
    ASSERT_TRUE(driver_->tap("AccountDetailsPrivacyPolicyLink"));
    driver_->settle();

    ASSERT_EQ(stack_->topViewController()->className(), "AccountsPrivacyPolicyViewController");
    EXPECT_EQ(barTitle(), "Northwind Shop");
    EXPECT_EQ(driver_->text("AccountsPrivacyPolicyHeading"), localizedString("QK_Privacy_Policy"));
    EXPECT_EQ(driver_->text("AccountsPrivacyPolicyEffectiveDate"), localizedString("QK_Effective_Date"));
    // The whole list is compared, so a second load of the same address would fail as well.
    EXPECT_EQ(recorder_.requests(), std::vector<std::string>{"https://northwind.example/privacy"});
    auto web = webView();
    ASSERT_TRUE(web);
    EXPECT_FALSE(web->bounces());
    EXPECT_FALSE(web->isOpaque());
    recorder_.finishLoad(*web);
    ASSERT_TRUE(driver_->grab(testsupport::screenshotPath("AccountsPrivacyPolicy", "loaded")));

    // The page's own sections go; anything else the page links or redirects to is refused and the policy stays.
    EXPECT_TRUE(recorder_.navigate(*web, "https://northwind.example/privacy#cookies"));
    // Three ways to differ from the policy's address: another path on the same host, another host,
    // and the same host and path over http. The allowed one above differs by its fragment alone.
    EXPECT_FALSE(recorder_.navigate(*web, "https://northwind.example/account/login"));
    EXPECT_FALSE(recorder_.navigate(*web, "https://ads.tracker.example/click?to=northwind"));
    EXPECT_FALSE(recorder_.navigate(*web, "http://northwind.example/privacy"));
    // The first load is part of the list, and refused attempts stay in it with false. A page that
    // answered a refusal by loading something else would show up as an extra entry.
    EXPECT_EQ(recorder_.navigations(),
              (std::vector<Navigation>{{"https://northwind.example/privacy", true},
                                       {"https://northwind.example/privacy#cookies", true},
                                       {"https://northwind.example/account/login", false},
                                       {"https://ads.tracker.example/click?to=northwind", false},
                                       {"http://northwind.example/privacy", false}}));

    ASSERT_TRUE(driver_->tap("AccountsPrivacyPolicyReloadButton"));
    EXPECT_EQ(recorder_.reloads(), 1);
    ASSERT_TRUE(driver_->tap("AccountsPrivacyPolicyDoneButton"));
    driver_->settle();
    // The same object is expected, so the button must go back to the account page below and not
    // open a new one.
    EXPECT_EQ(stack_->topViewController(), details);
}

// A record without an address is passed over, but the first one that has an address ends the
// search even if that address cannot be loaded. With "" for a.example and a good https address for
// b.example, nothing is requested.
TEST_F(AccountsPrivacyPolicySceneTest, OnlyTheFirstRecordNamingAnAddressDecidesAndOnlyASafeAddressLoads) {
    using Records = std::vector<std::vector<std::pair<std::string, std::optional<std::string>>>>;
    struct Case {
        const char* what;
        Records records;
        // The exact requests expected, in order; an empty list means that nothing may load.
        std::vector<std::string> loaded;
    };
    const Case cases[] = {
        {"a later record names the address",
         {{{"a.example", std::nullopt}}, {{"b.example", "https://b.example/privacy"}}},
         {"https://b.example/privacy"}},
        {"the host is written in capitals",
         {{{"b.example", "https://Policies.B.EXAMPLE/privacy?lang=en"}}},
         {"https://policies.b.example/privacy?lang=en"}},
        {"an empty address decides", {{{"a.example", ""}}, {{"b.example", "https://b.example/privacy"}}}, {}},
        {"text that is no address decides",
         {{{"a.example", "not an address"}}, {{"b.example", "https://b.example/p"}}},
         {}},
        {"plain http", {{{"a.example", "http://a.example/privacy"}}}, {}},
        {"no scheme", {{{"a.example", "www.a.example/privacy"}}}, {}},
        {"another scheme", {{{"a.example", "javascript:alert(document.cookie)"}}}, {}},
        {"a user name before the host", {{{"a.example", "https://a.example@evil.example/privacy"}}}, {}},
        {"a port of its own", {{{"a.example", "https://a.example:8443/privacy"}}}, {}},
        {"a bare number", {{{"a.example", "https://192.168.1.10/privacy"}}}, {}},
        {"a host without a dot", {{{"a.example", "https://intranet/privacy"}}}, {}},
        {"no record names one", {{{"a.example", std::nullopt}}}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case reads its own recorder, which starts empty, so requests of earlier cases do
        // not enter the comparison.
        ui::testing::WebViewRecorder recorder;
        open(accountWithRecords(c.records));
        EXPECT_EQ(recorder.requests(), c.loaded);
        // The heading, the date and the bar stand whatever the address.
        EXPECT_EQ(barTitle(), "Northwind Shop");
        EXPECT_EQ(driver_->text("AccountsPrivacyPolicyHeading"), localizedString("QK_Privacy_Policy"));
        // open() builds the next driver before the assignment would destroy the old one, so the
        // old one is dropped here to have one at a time.
        driver_.reset();
    }
}

// Covers two ways to an empty title: an account without a name, whose address still loads, and no
// account at all, where there is nothing to load or reload.
TEST_F(AccountsPrivacyPolicySceneTest, WithoutAnAccountOrANameTheBarHasNoTitleAndReloadDoesNothing) {
    open(accountWithRecords({{{"a.example", "https://a.example/privacy"}}}, std::nullopt));
    EXPECT_EQ(barTitle(), "");
    EXPECT_EQ(recorder_.requests(), std::vector<std::string>{"https://a.example/privacy"});
    driver_.reset();

    open(nullptr);
    EXPECT_EQ(barTitle(), "");
    EXPECT_EQ(driver_->text("AccountsPrivacyPolicyEffectiveDate"), localizedString("QK_Effective_Date"));
    ASSERT_TRUE(driver_->tap("AccountsPrivacyPolicyReloadButton"));
    EXPECT_EQ(recorder_.reloads(), 0);
    // Still the one request of the first page: neither opening without an account nor the tap on
    // reload has added another.
    EXPECT_EQ(recorder_.requests().size(), 1u);
    ASSERT_TRUE(driver_->grab(testsupport::screenshotPath("AccountsPrivacyPolicy", "no-address")));
}

TEST_F(AccountsPrivacyPolicySceneTest, APageMadeWithoutAnOpenerShowsTheStoresSelectedAccount) {
    auto account = accountWithRecords({{{"c.example", "https://c.example/legal/privacy"}}}, "Contoso Mail");
    // Nothing is handed to the page in this test, so the store's selected account is its one
    // source, and it has to be set before the page is made.
    AccountManager::sharedInstance().setSelectedAccount(account);
    auto page =
        ui::instantiateIfRegistered(ACCOUNTS_PRIVACY_POLICY_STORYBOARD_NAME, ACCOUNTS_PRIVACY_POLICY_STORYBOARD_ID);
    stack_ = ui::NavigationController::create(page);
    driver_ = std::make_unique<UITestDriver>(UITestDriver::show(stack_));
    EXPECT_EQ(barTitle(), "Contoso Mail");
    EXPECT_EQ(recorder_.requests(), std::vector<std::string>{"https://c.example/legal/privacy"});
}
}  // namespace
