#pragma once
// The activity tab's and the breach-alert page's tests: the account store filled from the mock back-end's replies
// (two mailboxes of three allowed, three accounts, one breach of "northwind.example"), extra accounts and breaches
// made to measure, and the screens shown on a navigation stack as the tab holds them.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Kestrova/Core/AccountManager.h"
#include "Kestrova/Core/GlobalVariables.h"
#include "Kestrova/Core/Messaging/Messaging.h"
#include "Kestrova/Core/Models/AccountDiscoveryModels.h"
#include "Kestrova/Core/Workers/AccountDiscoveryCompletedWorker.h"
#include "Kestrova/Core/Workers/EmailAccountsWorker.h"
#include "Platform/UI/Navigation/NavigationController.h"
#include "Platform/UI/Lists/TableView.h"
#include "Platform/UI/Testing/UITestDriver.h"
#include "Tests/Kestrova/Scenes/SceneTestSupport.h"
#include "Tests/Support/AccountFixtures.h"

namespace activitytest {

// A breach as the service sends it; members left empty are left out.
struct BreachSpec {
    std::optional<std::string> name = "Contoso Mail";
    std::optional<std::string> domain = "contoso.example";
    std::string details = "Addresses and passwords of the mail service's users were published online.";
    std::string date = "2019-03-02";
    nlohmann::json dataClasses = {{"Contact", {"Email addresses"}}, {"Credentials", {"Passwords"}}};
    std::int64_t brandId = 6001;
};

inline nlohmann::json breachJSON(const BreachSpec& spec) {
    return {{"brandId", spec.brandId},
            {"domain", spec.domain.value_or("")},
            {"breachAlertId", spec.brandId + 1000},
            {"breachName", spec.name.value_or("")},
            {"breachOverview", "Records were exposed."},
            {"breachDetails", spec.details},
            {"breachDate", spec.date},
            {"breachDisposition", "Unresolved"},
            {"dataClasses", spec.dataClasses},
            {"actions", nlohmann::json::array()}};
}

class ActivityTest : public scenetest::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        Messaging::setMockMode(true);
    }
    void TearDown() override {
        driver_.reset();
        stack_.reset();
        SceneTest::TearDown();
    }

    // The mailbox list and the accounts with their breaches, as the login chain files them from the mock back-end,
    // with `extra` accounts added to the list.
    void loadFromMockBackEnd(const std::vector<std::shared_ptr<AccountModel>>& extra = {}) {
        bool mailboxes = false;
        bool accounts = false;
        EmailAccountsWorker().getEmailAccounts([&](bool, std::optional<platform::Error>) { mailboxes = true; });
        AccountDiscoveryCompletedWorker().getAccountDiscoveryResults([&](AccountDiscoveryResponseModel response) {
            auto list = response.accountModelsArray.value_or(std::vector<std::shared_ptr<AccountModel>>{});
            list.insert(list.end(), extra.begin(), extra.end());
            AccountManager::sharedInstance().setScannedAccountsDict(list);
            accounts = true;
        });
        testsupport::runLoop().advance(10);
        ASSERT_TRUE(mailboxes && accounts) << "the mock back-end answers both requests";
    }

    // `count` more accounts of other brands.
    static std::vector<std::shared_ptr<AccountModel>> moreAccounts(int count) {
        std::vector<std::shared_ptr<AccountModel>> made;
        for (int index = 0; index < count; ++index) {
            accountfixtures::Spec spec;
            spec.name = "Extra Brand " + std::to_string(index + 1);
            spec.subscriberAccountId = 8000 + index;
            made.push_back(accountfixtures::account(spec));
        }
        return made;
    }

    // Replaces every breach of the store with these, filed at the first mock mailbox.
    static void fileBreaches(const std::vector<BreachSpec>& breaches) {
        nlohmann::json list = nlohmann::json::array();
        for (const auto& breach : breaches) list.push_back(breachJSON(breach));
        AccountManager::sharedInstance().setBreachedAccounts(
            nlohmann::json::array({{{"emailAccount", "mock.sampleuser@gmail.com"}, {"breaches", list}}}));
    }

    // `root` at the bottom of a new navigation stack in a new key window.
    void show(const std::shared_ptr<ui::ViewController>& root) {
        stack_ = ui::NavigationController::create(root);
        driver_ = std::make_unique<ui::testing::UITestDriver>(ui::testing::UITestDriver::show(stack_));
        driver_->settle();
    }
    std::shared_ptr<ui::TableView> table(const std::string& identifier) const {
        return std::dynamic_pointer_cast<ui::TableView>(driver_->find(identifier));
    }
    // How many labels on screen show exactly this text.
    int shownCount(const std::string& text) const {
        return static_cast<int>(
            driver_->findAll([&](const ui::View& view) { return ui::testing::UITestDriver::textOf(view) == text; })
                .size());
    }
    std::vector<std::string> stateNames() const {
        std::vector<std::string> names;
        for (const auto& hit : hits("state")) names.push_back(hit.value("name", ""));
        return names;
    }

    std::shared_ptr<ui::NavigationController> stack_;
    std::unique_ptr<ui::testing::UITestDriver> driver_;
};

}  // namespace activitytest
