/*
 * Exercises the shared account store through its public calls: filing scanned accounts, connected
 * mailboxes and breach alerts, then reading them back as lists, counts, links and feed sections.
 * Small builders turn short arguments into models and reply records, and a fixture gives each test
 * a fresh session with its own defaults, keychain and log of in-app notifications. Breach links
 * are checked against a deliberately simple second implementation that scans the sorted alert
 * list. Order matters throughout: alerts are filed first, accounts are linked afterwards, and
 * later filings or resets must show in the answers without a new link.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>

#include "Kestrova/Core/Models/LegalPolicesResponseModel.h"
#include "Kestrova/Core/AccountManager.h"
#include "Kestrova/Core/Constants.h"
#include "Kestrova/Core/KestrovaManager.h"
#include "Kestrova/Core/UserDefaultsHelper.h"
#include "Kestrova/Core/Models/AccountModelExtensions.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Security/Keychain.h"
#include "Platform/Time/Testing/ScopedDeviceTimeZone.h"
#include "Tests/Support/TestSupport.h"

using nlohmann::json;

namespace {

// The domain list is set even when it is empty, so an account built here has an empty list rather
// than none. A case that needs no list at all must reset it afterwards with std::nullopt.
std::shared_ptr<AccountModel> account(std::optional<std::string> name, std::optional<std::string> mailbox,
                                      std::vector<std::string> domains = {}) {
    auto model = AccountModel::create();
    model->friendlyName = std::move(name);
    model->emailAccount = std::move(mailbox);
    std::vector<Domains> items;
    for (const auto& domain : domains) items.push_back(Domains{{{domain, DomainValue{}}}});
    model->setDomainItems(items);
    return model;
}

// Builds one alert as a reply carries it. The alert id is ten times the brand id, so breach(3,
// ...) carries alert id 30, and a lookup that confuses the two ids finds nothing in these small
// sets.
json breach(std::int64_t brandId, const std::string& name, const std::string& domain,
            const std::string& disposition = "Unresolved") {
    return json{{"brandId", brandId},
                {"domain", domain},
                {"breachAlertId", brandId * 10},
                {"breachName", name},
                {"breachOverview", "o"},
                {"breachDetails", "d"},
                {"breachDate", "2020-01-02"},
                {"breachDisposition", disposition},
                {"dataClasses", json::object()},
                {"actions", nullptr}};
}

json brand(const std::string& mailbox, json breaches) {
    return json{{"emailAccount", mailbox}, {"breaches", std::move(breaches)}};
}

// The id is taken as raw json so that a test can pass a number or a string; the type decides
// whether the record is accepted. The default scan time is 1614834367 in Unix seconds once its
// fraction is cut off.
json mailbox(json id, const std::string& address, const std::string& status,
             const std::string& lastScan = "2021-03-04T05:06:07.890+0000") {
    return json{
        {"emailAccountId", std::move(id)}, {"emailAddress", address}, {"status", status}, {"lastScanTime", lastScan}};
}

// A missing list and an empty one both give an empty result, so callers that care about the
// difference compare with std::nullopt themselves. An alert without a name shows as "-".
std::vector<std::string> names(const std::optional<std::vector<std::shared_ptr<BreachModel>>>& breaches) {
    std::vector<std::string> result;
    if (breaches)
        for (const auto& each : *breaches) result.push_back(each->breachName.value_or("-"));
    return result;
}

// The link as the alert list reads: the first alert, in the store's order, for one of the account's domains,
// and only when it is filed at the account's mailbox.
std::shared_ptr<BreachModel> linkAsListed(const AccountModel& account, const AccountManager& store) {
    // The store's name order decides which alert is met first, so the same domain filed at two
    // mailboxes goes to whichever alert sorts lower.
    auto alerts = store.getAllBreachedAccounts();
    if (!alerts || !account.domains()) return nullptr;
    const auto& names = *account.domains();
    for (const auto& alert : *alerts) {
        if (!alert->domain || std::find(names.begin(), names.end(), *alert->domain) == names.end()) continue;
        // The search ends at the first domain match even when the mailbox differs; going on to a
        // later alert would link accounts that the store leaves unlinked. Both sides are optional,
        // so an alert without a mailbox matches an account without one.
        return alert->emailAddress == account.emailAccount ? alert : nullptr;
    }
    return nullptr;
}

// Being linked is not enough to count as breached: an alert marked addressed or not concerned
// keeps its link but answers false here.
bool breachedAsListed(const AccountModel& account, const AccountManager& store) {
    auto alert = linkAsListed(account, store);
    return alert && alert->breachDisposition != BreachModel::BreachDisposition::addressed &&
           alert->breachDisposition != BreachModel::BreachDisposition::notconcerned;
}

// Swaps the process-wide defaults, keychain and session for private ones around each test, and
// records the userInfo of each IN_APP_NOTIFICATION so that tests can count announcements.
class AccountManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing::replaceSession();
        defaults_ = platform::UserDefaults::create(folder_.path() / "UserDefaults.json");
        platform::testing::setStandardUserDefaults(defaults_);
        keychain_ = platform::Keychain::createInMemory();
        keychain_->set("ann", LOGGED_IN_USERNAME);
        platform::testing::setStandardKeychain(keychain_);
        observation_ = platform::NotificationCenter::defaultCenter().addObserver(
            IN_APP_NOTIFICATION,
            [this](const platform::Notification& note) { announcements_.push_back(note.userInfo); });
    }
    void TearDown() override {
        // The observer captures this and writes to announcements_, so it must be cancelled before
        // the fixture is destroyed. It also goes before the session is replaced, so nothing posted
        // from there on is recorded.
        observation_.cancel();
        testing::replaceSession();
        platform::testing::setStandardKeychain(nullptr);
        platform::testing::setStandardUserDefaults(nullptr);
    }

    // Asks for the instance on each call, so no reference is held across the session replacements
    // in SetUp and TearDown.
    AccountManager& store() { return AccountManager::sharedInstance(); }

    // Declared first and therefore destroyed last, after the defaults object whose file lies
    // inside this folder.
    testsupport::TemporaryFolder folder_;
    std::shared_ptr<platform::UserDefaults> defaults_;
    std::shared_ptr<platform::Keychain> keychain_;
    platform::NotificationToken observation_;
    std::vector<json> announcements_;
};

TEST_F(AccountManagerTest, AccountsAreFiledByMailboxListedByNameAndEveryFilingIsAnnounced) {
    auto zoom = account("Zoom", "a@x.test");
    auto apple = account("apple", "b@x.test");
    auto nameless = account(std::nullopt, "a@x.test");
    auto homeless = account("Aardvark", std::nullopt);
    store().setScannedAccountsDict({zoom, apple, nameless, homeless});

    EXPECT_EQ(store().scannedAccounts().size(), 4u);
    // One mailbox's accounts come back in filing order, not by name.
    EXPECT_EQ(store().getScannedAccountsArray("a@x.test"),
              (std::vector<std::shared_ptr<AccountModel>>{zoom, nameless}));
    // The full list sorts names as plain text: a missing name counts as empty and comes first, and
    // capital "Zoom" precedes lower-case "apple". "Aardvark" is absent because it has no mailbox,
    // although the count of four above includes it.
    EXPECT_EQ(store().getScannedAccountsArray(), (std::vector<std::shared_ptr<AccountModel>>{nameless, zoom, apple}));
    EXPECT_EQ(store().getScannedAccounts("b@x.test")->size(), 1u);
    EXPECT_EQ(store().getScannedAccounts("nobody@x.test"), std::nullopt);
    ASSERT_EQ(announcements_.size(), 1u);
    EXPECT_EQ(announcements_[0], (json{{"type", "scannedAccountChanged"}}));

    store().setScannedAccountsDict({});
    // With nothing filed, the sorted array is absent while the map by mailbox is present and
    // empty. Callers see two different kinds of nothing, and both are fixed here.
    EXPECT_EQ(store().getScannedAccountsArray(), std::nullopt);
    EXPECT_EQ(store().getScannedAccounts(), (std::map<std::string, std::vector<std::shared_ptr<AccountModel>>>{}));
    EXPECT_EQ(announcements_.size(), 2u);
}

TEST_F(AccountManagerTest, MailboxRepliesAppendNewIdsKeepTheFirstStatusAndRebuildScanTimes) {
    KestrovaManager::accountScanTimesDict() = std::map<std::string, std::int64_t>{{"old@x.test", 1}};
    // Only records 1 and 3 are accepted. The string id "2" and the bare 42 are skipped without
    // spoiling the rest of the reply.
    store().setScannedAccountsAndConnectedEmails(
        json::array({mailbox(1, "a@x.test", "Active"), mailbox("2", "skipped@x.test", "Active"), 42,
                     mailbox(3, "b@x.test", "ReAuthenticate", "not a date")}));
    auto listed = store().getConnectedEmailAddressArray();
    ASSERT_EQ(listed.size(), 2u);
    // The scan times are replaced, not merged: the old entry is gone. 05:06:07.890 on 4 March 2021
    // becomes 1614834367, with the fraction dropped rather than rounded up. The mailbox with an
    // unreadable date stays listed but gets no time.
    EXPECT_EQ(KestrovaManager::accountScanTimesDict(), (std::map<std::string, std::int64_t>{{"a@x.test", 1614834367}}));
    EXPECT_TRUE(store().hasFaultyConnectedAccounts());
    EXPECT_EQ(store().findEmailAccountWithEmailAddress("b@x.test"), listed[1]);
    // This mailbox is listed too, but it is active; the lookup returns the one waiting for a new
    // sign-in and gives null here.
    EXPECT_EQ(store().findEmailAccountWithEmailAddress("a@x.test"), nullptr);

    store().setScannedAccountsAndConnectedEmails(
        json::array({mailbox(3, "b@x.test", "Active"), mailbox(4, "c@x.test", "Active")}));
    listed = store().getConnectedEmailAddressArray();
    ASSERT_EQ(listed.size(), 3u);
    // The second reply calls id 3 active, yet the entry from the first reply stands. A known id is
    // not updated by a later reply; only the unknown id 4 is appended.
    EXPECT_EQ(listed[1]->status, EmailAccountStatus::reAuthenticate);
    EXPECT_EQ(listed[2]->emailAddress, "c@x.test");
    EXPECT_EQ(store().getConnectedEmailsWithReauthenticateStatus(), 1);
    // Neither mailbox reply posts an in-app notification, unlike a filing of accounts.
    EXPECT_TRUE(announcements_.empty());
}

TEST_F(AccountManagerTest, RemovingAMailboxDropsItsFirstListingAndAccountsAndAnnouncesEvenWhenUnknown) {
    store().setScannedAccountsAndConnectedEmails(json::array(
        {mailbox(1, "a@x.test", "Active"), mailbox(2, "b@x.test", "Active"), mailbox(3, "a@x.test", "Active")}));
    auto kept = account("Kept", "b@x.test");
    store().setScannedAccountsDict({account("Gone", "a@x.test"), kept, account("Homeless", std::nullopt)});
    announcements_.clear();

    store().removeConnectedEmail("a@x.test");
    auto listed = store().getConnectedEmailAddressArray();
    ASSERT_EQ(listed.size(), 2u);
    // Of the two entries for the same address only the first, id 1, is removed. Ids 2 and 3 remain
    // in their old order, so id 3 now stands at index 1.
    EXPECT_EQ(listed[1]->emailAccountId, 3);
    // The account with no mailbox disappears together with those of the removed one, which leaves
    // only the account filed at the other address.
    EXPECT_EQ(store().scannedAccounts(), (std::vector<std::shared_ptr<AccountModel>>{kept}));
    store().removeConnectedEmail("nobody@x.test");
    EXPECT_EQ(announcements_.size(), 2u);
}

TEST_F(AccountManagerTest, BreachesAreFiledPerMailboxCountedAndSortedByName) {
    // The reply mixes good and bad records to show that decoding drops them one at a time. A
    // record without a mailbox, a plain string, an alert without a name and a malformed alert are
    // left out, so alpha, Zed and Mid make the count of three. The second record for the first
    // mailbox does not replace the alerts of the first one.
    store().setBreachedAccounts(
        json::array({brand("a@x.test", json::array({breach(1, "alpha", "one.test"), breach(2, "Zed", "two.test")})),
                     json{{"breaches", json::array({breach(9, "lost", "lost.test")})}},  // no mailbox
                     "not a record",
                     brand("a@x.test", json::array({[] {
                                                        auto b = breach(3, "x", "three.test");
                                                        b.erase("breachName");
                                                        return b;
                                                    }(),
                                                    json{{"bad", 1}}})),
                     brand("b@x.test", json::array({breach(4, "Mid", "four.test")}))}));

    EXPECT_EQ(store().breachCount(), 3);
    EXPECT_EQ(store().firstBreach()->breachName, "alpha");  // first in reply order, not by name
    auto records = store().breachedAccounts();
    ASSERT_EQ(records.size(), 2u);
    // Sorting compares plain text, so capital "Zed" comes before lower-case "alpha".
    EXPECT_EQ(names(records[0]->breaches), (std::vector<std::string>{"Zed", "alpha"}));
    EXPECT_EQ(names(store().getBreachedAccountsArray()), (std::vector<std::string>{"Mid", "Zed", "alpha"}));
    auto all = store().getAllBreachedAccounts();
    EXPECT_EQ(names(all), (std::vector<std::string>{"Mid", "Zed", "alpha"}));
    // The reply names the mailbox only on the enclosing record; filing copies it onto each alert,
    // and linking relies on that copy.
    for (const auto& each : *all) EXPECT_EQ(each->emailAddress, each->breachName == "Mid" ? "b@x.test" : "a@x.test");

    auto first = store().firstBreach();
    store().setBreachedAccounts(json::array({brand("c@x.test", json::array({breach(5, "New", "five.test")}))}));
    EXPECT_EQ(store().breachCount(), 1);
    // The count follows the newest filing, but the first breach is remembered from the earliest
    // one and remains the same object, even though its mailbox is no longer filed.
    EXPECT_EQ(store().firstBreach(), first);

    store().setBreachedAccounts(json::array());
    EXPECT_EQ(store().breachCount(), 0);
    EXPECT_EQ(store().getAllBreachedAccounts(), std::nullopt);
    EXPECT_EQ(store().getBreachedAccountsArray(), std::nullopt);
    // After an empty filing the map by mailbox is present but empty, while both alert arrays are
    // absent.
    EXPECT_TRUE(store().getBreachedAccounts()->empty());
}

TEST_F(AccountManagerTest, AnAccountLinksOnlyTheFirstAlertOfItsDomainAndOnlyAtItsOwnMailbox) {
    store().setBreachedAccounts(
        json::array({brand("a@x.test", json::array({breach(1, "A leak", "shared.test"),
                                                    breach(2, "C leak", "own.test", "Dismissed - Not Concerned")})),
                     brand("b@x.test", json::array({breach(3, "B leak", "shared.test")}))}));
    // By name the alerts run A leak, B leak, C leak. For shared.test the first is A leak at the
    // first mailbox, so only this account is linked; the account at the second mailbox gets
    // nothing, although B leak is filed there.
    auto atFirst = account("Shared", "a@x.test", {"other.test", "shared.test"});
    auto atSecond = account("Shared", "b@x.test", {"shared.test"});
    auto dismissed = account("Own", "a@x.test", {"own.test"});
    auto none = account("None", "a@x.test", {"nothing.test"});
    for (const auto& each : {atFirst, atSecond, dismissed, none}) each->updateAccountModel(store());

    EXPECT_EQ(atFirst->associatedBreachAccountModel->breachName, "A leak");
    // The alert points back through a weak reference, which has to be locked and does not keep the
    // account alive.
    EXPECT_EQ(atFirst->associatedBreachAccountModel->associatedAccount.lock(), atFirst);
    EXPECT_TRUE(atFirst->hasBreach(store()));
    EXPECT_EQ(atSecond->associatedBreachAccountModel, nullptr);
    EXPECT_FALSE(atSecond->hasBreach(store()));
    EXPECT_FALSE(dismissed->hasBreach(store()));
    // A dismissed alert still sets the risk status, because that follows the link, while hasBreach
    // also looks at the disposition.
    EXPECT_EQ(dismissed->riskStatus, RiskStatus::breachOnly);
    EXPECT_EQ(none->riskStatus, RiskStatus::noBreachAndDigitalMe);

    store().cleanAllValues();
    // The account was not linked again after the reset, so hasBreach cannot be answering from its
    // stored link alone.
    EXPECT_FALSE(atFirst->hasBreach(store()));
}

TEST_F(AccountManagerTest, LinksAreThoseOfThePlainReadingOfTheAlertList) {
    // By name the list starts A dup, A0 shared, A1 shared, B dup. The names are chosen so that the
    // order of alerts differs from the order of mailboxes, which tells a scan of the whole list
    // from a lookup within one mailbox.
    store().setBreachedAccounts(json::array({
        brand("a@x.test", json::array({breach(1, "A dup", "dup.test"), breach(2, "B dup", "dup.test")})),
        brand("b@x.test", json::array({breach(3, "A0 shared", "shared.test"), breach(8, "Twin", "twin.test")})),
        brand("a@x.test", json::array({breach(4, "A1 shared", "shared.test"), breach(5, "Case leak", "Case.test"),
                                       breach(6, "Gone", "gone.test", "Dismissed - Already Addressed"),
                                       breach(8, "Twin", "twin.test")})),
        brand("A@X.test", json::array({breach(7, "Upper", "upper.test")})),
        brand("c@x.test", json::array()),
    }));
    auto homeless = BreachAccountsResponseModel::create();  // a filing that names no mailbox
    homeless->breaches = std::vector{*BreachModel::decode(breach(9, "Homeless", "nomail.test"))};
    // Filed as a model because a json record without a mailbox is discarded on decoding. This call
    // adds to what is already filed, so the alerts above stay.
    store().setBreachedAccountsForEmailAccount(homeless);

    struct Case {
        std::optional<std::string> mailbox;
        std::optional<std::vector<std::string>> domains;
        const char* linked;  // the linked alert's name, or nothing
        bool breached;
    };
    using Names = std::vector<std::string>;
    // Rows 0, 3, 4 and 6 are used by index further down, so new rows belong at the end. Row 5
    // shows the order at work: its account owns A0 shared, but A dup matches dup.test first and
    // belongs to the other mailbox, so there is no link.
    const Case cases[] = {
        {"a@x.test", Names{"dup.test"}, "A dup", true},  // two alerts for one domain: the first by name
        {"a@x.test", Names{"dup.test", "dup.test"}, "A dup", true},
        {"b@x.test", Names{"shared.test"}, "A0 shared", true},
        {"a@x.test", Names{"shared.test"}, nullptr, false},  // the first alert is the other mailbox's
        {"a@x.test", Names{"other.test", "shared.test", "dup.test"}, "A dup", true},
        {"b@x.test", Names{"dup.test", "shared.test"}, nullptr, false},
        {"a@x.test", Names{"twin.test"}, "Twin", true},  // one id at two mailboxes, equal names
        {"b@x.test", Names{"twin.test"}, nullptr, false},
        {"a@x.test", Names{"case.test"}, nullptr, false},  // domains and mailboxes are compared as written
        {"a@x.test", Names{"Case.test"}, "Case leak", true},
        {"A@X.test", Names{"upper.test"}, "Upper", true},
        {"a@x.test", Names{"upper.test"}, nullptr, false},
        {"a@x.test", Names{"gone.test"}, "Gone", false},  // linked, dismissed
        {"a@x.test", Names{"unknown.test"}, nullptr, false},
        {"c@x.test", Names{"dup.test"}, nullptr, false},
        {"a@x.test", Names{}, nullptr, false},
        {"a@x.test", std::nullopt, nullptr, false},
        {std::nullopt, Names{"nomail.test"}, "Homeless", true},  // no mailbox on either side
        {"a@x.test", Names{"nomail.test"}, nullptr, false},
        {std::nullopt, Names{"dup.test"}, nullptr, false},
        {"a@x.test", Names{"sub.dup.test"}, nullptr, false},  // a subdomain is another domain
        {"a@x.test", Names{"DUP.TEST"}, nullptr, false},
        {"a@x.test", Names{"later.test"}, nullptr, false},  // breached only by the next filing
        {"b@x.test", Names{"1.test", "2.test", "3.test", "4.test", "5.test", "shared.test"}, "A0 shared", true},
    };
    std::vector<std::shared_ptr<AccountModel>> accounts;
    for (const auto& testCase : cases) {
        auto model = account("Brand", testCase.mailbox, testCase.domains.value_or(Names{}));
        // An account with no domain list and one with an empty list are separate rows; both must
        // stay unlinked.
        if (!testCase.domains) model->setDomainItems(std::nullopt);
        accounts.push_back(model);
    }
    // Every account's answers, before and after it is linked and once more from what the link kept, are
    // those of the plain reading.
    auto expectLinksAsListed = [&](const std::string& when) {
        // The expected answers are worked out before updateAccountModel runs, then compared before
        // and after it. model refers to the same object that is updated, so the later checks see
        // the new link.
        for (std::size_t index = 0; index < accounts.size(); ++index) {
            const auto& model = *accounts[index];
            auto listed = linkAsListed(model, store());
            bool breached = breachedAsListed(model, store());
            SCOPED_TRACE(when + ", case " + std::to_string(index));
            EXPECT_EQ(model.getAccountBreach(store()), listed);
            EXPECT_EQ(model.hasBreach(store()), breached);
            accounts[index]->updateAccountModel(store());
            EXPECT_EQ(model.associatedBreachAccountModel, listed);
            if (listed) {
                EXPECT_EQ(listed->associatedAccount.lock(), accounts[index]);
            }
            EXPECT_EQ(model.riskStatus, listed ? RiskStatus::breachOnly : RiskStatus::noBreachAndDigitalMe);
            EXPECT_EQ(model.getAccountBreach(store()), listed);
            EXPECT_EQ(model.hasBreach(store()), breached);
        }
    };
    expectLinksAsListed("filed");
    // The literal names in the table check the simple scan itself; without them the store and the
    // scan could agree on the same wrong answer.
    for (std::size_t index = 0; index < accounts.size(); ++index) {
        const auto& link = accounts[index]->associatedBreachAccountModel;
        EXPECT_EQ(link ? link->breachName : std::nullopt,
                  cases[index].linked ? std::optional<std::string>(cases[index].linked) : std::nullopt)
            << "case " << index;
        EXPECT_EQ(accounts[index]->hasBreach(store()), cases[index].breached) << "case " << index;
    }

    // What the accounts kept from their link gives way to every change made after it.
    accounts[3]->emailAccount = "b@x.test";
    // Each edit reverses an answer with no new link made. Account 3 moves to the mailbox that owns
    // A0 shared and becomes breached; account 4 now meets that same alert first and loses its
    // breach; account 0 has its alert dismissed.
    accounts[4]->setDomainItems(std::vector<Domains>{Domains{{{"shared.test", DomainValue{}}}}});
    accounts[0]->associatedBreachAccountModel->breachDisposition = BreachModel::BreachDisposition::notconcerned;
    EXPECT_TRUE(accounts[3]->hasBreach(store()));
    EXPECT_FALSE(accounts[4]->hasBreach(store()));
    EXPECT_FALSE(accounts[0]->hasBreach(store()));
    expectLinksAsListed("changed after linking");

    // Filed again: alerts removed, moved to another mailbox, and one for a domain the accounts met first.
    store().setBreachedAccounts(
        json::array({brand("a@x.test", json::array({breach(1, "A", "shared.test"), breach(3, "Later", "later.test")})),
                     brand("b@x.test", json::array({breach(2, "B", "dup.test")}))}));
    // The list is now A, B, Later. Account 4 has only shared.test, whose first alert is now at its
    // own mailbox, so it is breached again.
    EXPECT_TRUE(accounts[4]->hasBreach(store())) << "filed again, before any new link";
    expectLinksAsListed("filed again");
    // Found by its domain rather than by row number; the same account had no alert for this domain
    // in the first filing.
    auto later = std::find_if(accounts.begin(), accounts.end(), [](const auto& model) {
        return model->domains() == std::vector<std::string>{"later.test"};
    });
    ASSERT_NE(later, accounts.end());
    ASSERT_TRUE((*later)->associatedBreachAccountModel);
    EXPECT_EQ((*later)->associatedBreachAccountModel->breachName, "Later");
    EXPECT_EQ(accounts[6]->associatedBreachAccountModel, nullptr) << "its alert was not filed again";
    store().cleanAllValues();
    for (const auto& model : accounts) EXPECT_FALSE(model->hasBreach(store()));
    expectLinksAsListed("emptied");
}

TEST_F(AccountManagerTest, NewBreachesAreStampedForTheFeedAndGroupedByLocalDay) {
    platform::testing::ScopedDeviceTimeZone zone("America/New_York");
    // 23:30 local on 10 March 2024: late enough that UTC is already the next day.
    testsupport::runLoop().setNow(platform::Date::fromTimeIntervalSince1970(1710127800));
    store().setBreachedAccounts(
        json::array({brand("a@x.test", json::array({breach(1, "Known", "k.test"), breach(2, "Fresh", "f.test"),
                                                    breach(3, "Old", "o.test"), breach(4, "Later", "l.test")}))}));

    store().setNewBreachesforActivity({{"", {}}});
    // When nothing is chosen, the feed stays empty and the saved value stays absent rather than
    // becoming an empty object.
    EXPECT_TRUE(store().getNewBreachesForActivity().empty());
    EXPECT_EQ(UserDefaultsHelper::retrieveSavedActivityBreaches(), std::nullopt);

    // The key "2" is the brand id of Fresh, not its alert id 20. The entry arrives without a day
    // and is saved with the local one, 2024-03-10, although it is already 11 March in UTC.
    store().setNewBreachesforActivity({{"", {}}, {"2", {"Fresh", "2020-01-02", "", false}}});
    auto chosen = store().getNewBreachesForActivity();
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_EQ(chosen[0]->breachDateAddedToActivity, "2024-03-10");
    EXPECT_EQ(UserDefaultsHelper::retrieveSavedActivityBreaches(), (json{{"2",
                                                                          {{"activityBreachName", "Fresh"},
                                                                           {"activityBreachReportedDate", "2020-01-02"},
                                                                           {"breachDateAddedToActivity", "2024-03-10"},
                                                                           {"breachSeenStatus", false}}}}));

    // The returned pointers are the store's own models, so the stamps written below change what
    // the grouping reads.
    auto all = *store().getAllBreachedAccounts();
    auto named = [&](const std::string& name) {
        for (const auto& each : all)
            if (each->breachName == name) return each;
        return std::shared_ptr<BreachModel>();
    };
    named("Known")->breachDateAddedToActivity = "2024-03-09";
    named("Old")->breachDateAddedToActivity = "1999-12-12";
    named("Later")->breachDateAddedToActivity = "2024-03-11";
    EXPECT_EQ(names(store().getBreachesGroupedByTime("Today")), (std::vector<std::string>{"Fresh"}));
    EXPECT_EQ(names(store().getBreachesGroupedByTime("Yesterday")), (std::vector<std::string>{"Known"}));
    // A stamp from the following day falls under Older, not Today. Counting days in UTC would
    // instead put Later under Today and Fresh under Yesterday.
    EXPECT_EQ(names(store().getBreachesGroupedByTime("Older")), (std::vector<std::string>{"Later", "Old"}));
    // Section names are matched with their capital letter; an unknown name gives no list at all.
    EXPECT_EQ(store().getBreachesGroupedByTime("today"), std::nullopt);

    // A breach without a name sorts first, as the empty text.
    auto nameless = BreachModel::create();
    nameless->domain = "n.test";
    store().setBreachedAccountsForEmailAccountEmail("a@x.test", {nameless});
    auto record = BreachAccountsResponseModel::create();
    record->emailAddress = "z@x.test";
    record->breaches = std::vector{nameless};
    store().setBreachedAccountsForEmailAccount(record);
    EXPECT_EQ(names(store().getAllBreachedAccounts()).front(), "-");

    // Past local midnight the same stamps move one section on.
    testsupport::runLoop().setNow(platform::Date::fromTimeIntervalSince1970(1710127800 + 3600));
    // It is now 00:30 on 11 March. Known, stamped 9 March, has dropped out of this section,
    // leaving Fresh alone.
    EXPECT_EQ(names(store().getBreachesGroupedByTime("Yesterday")), (std::vector<std::string>{"Fresh"}));
}

TEST_F(AccountManagerTest, TheResetEmptiesTheStoreButKeepsPremiumLegalAndProfileUpdate) {
    store().setScannedAccountsDict({account("A", "a@x.test")});
    store().setBreachedAccounts(json::array({brand("a@x.test", json::array({breach(1, "B", "b.test")}))}));
    store().setScannedAccountsAndConnectedEmails(json::array({mailbox(1, "a@x.test", "Active")}));
    store().setIsPremiumUser(true);
    UpdateUserRequestModel update;
    update.zipCode = "10001";
    store().setUpdateUserModel(update);
    json document = {{"url", "https://legal.test/doc.rtf"}, {"version", "1.0"}};
    auto legal = LegalPolicesResponseModel::decode({{"termsAndConditions", document},
                                                    {"privacyPolicy", document},
                                                    {"openSource", document},
                                                    {"premiumTermsAndConditions", document},
                                                    {"termsAndConditionsId", 3}});
    ASSERT_TRUE(legal);
    store().setCurrentLegalPolicesResponseModel(*legal);
    // Filing the accounts has already posted a notification, so the log is cleared to count the
    // reset by itself.
    announcements_.clear();

    store().cleanAllValues();
    EXPECT_TRUE(store().scannedAccounts().empty());
    EXPECT_TRUE(store().getConnectedEmailAddressArray().empty());
    EXPECT_EQ(store().breachCount(), 0);
    EXPECT_EQ(store().firstBreach(), nullptr);
    EXPECT_EQ(store().getAllBreachedAccounts(), std::nullopt);
    EXPECT_TRUE(store().isPremiumUser());
    EXPECT_EQ(store().updateUserModel().zipCode, "10001");
    EXPECT_EQ(store().currentLegalPolicesResponseModel(), *legal);
    // The reset announces once, however many kinds of data it empties.
    EXPECT_EQ(announcements_.size(), 1u);
}

// An account of a category (none: never classified), with or without collected personal data on its one domain.
std::shared_ptr<AccountModel> categorised(std::optional<std::string> name,
                                          std::optional<CorvaneDomainCategory> category, bool withPrivacyData) {
    auto model = account(std::move(name), "a@x.test");
    // The classification map runs from code to category, so it is searched backwards and the first
    // code that fits is taken. If no code maps to the category, the account stays unclassified
    // without an error.
    for (const auto& [code, mapped] : classificationToCat()) {
        if (category && mapped == *category) {
            model->setClassification(code);
            break;
        }
    }
    DomainValue value;
    if (withPrivacyData) {
        std::map<std::string, std::string> item{{"taxonomyType", "Contact"}, {"taxonomyData", "email"}};
        value.collectedInformation = std::vector<std::map<std::string, std::string>>{item};
    }
    // Replaces the empty list set by the builder with a single domain, which carries collected
    // data only on request.
    model->setDomainItems(std::vector<Domains>{Domains{{{"d.test", value}}}});
    return model;
}

TEST_F(AccountManagerTest, RelatedAccountsShareTheCategoryHavePolicyDataAndAnotherName) {
    auto bank = categorised("Bank", CorvaneDomainCategory::finances, true);
    auto sameName = categorised("Bank", CorvaneDomainCategory::finances, true);
    auto broker = categorised("Broker", CorvaneDomainCategory::finances, true);
    auto bare = categorised("Lender", CorvaneDomainCategory::finances, false);
    auto shop = categorised("Shop", CorvaneDomainCategory::shopping, true);
    auto namelessA = categorised(std::nullopt, CorvaneDomainCategory::finances, true);
    auto namelessB = categorised(std::nullopt, CorvaneDomainCategory::finances, true);
    store().setScannedAccountsDict({namelessB, broker, bank, sameName, bare, shop, namelessA});
    // Guards the reverse lookup in the builder: had no code been found, the lists below would
    // compare accounts without any category.
    ASSERT_EQ(accountType(*bank), CorvaneDomainCategory::finances);

    using List = std::vector<std::shared_ptr<AccountModel>>;
    // Relatives come in filing order. The account itself and its namesake are left out, Lender has
    // no collected data, and Shop is in another category.
    EXPECT_EQ(store().getRelatedAccounts(*bank), (List{namelessB, broker, namelessA}));
    // Two nameless accounts count as one name, so neither is related to the other.
    EXPECT_EQ(store().getRelatedAccounts(*namelessA), (List{broker, bank, sameName}));
    // An account that is not in the store still gets its relatives; an empty answer is still a list.
    EXPECT_EQ(store().getRelatedAccounts(*categorised("Mall", CorvaneDomainCategory::shopping, false)), (List{shop}));
    EXPECT_EQ(store().getRelatedAccounts(*categorised("X", CorvaneDomainCategory::health, true)), List{});

    // The count takes every stored account of the category, including Lender without data and both
    // Banks, so it is larger than any list of relatives.
    EXPECT_EQ(store().getAccountInfoCountBasedOn(CorvaneDomainCategory::finances), 6);
    EXPECT_EQ(store().getAccountInfoCountBasedOn(CorvaneDomainCategory::shopping), 1);
    EXPECT_EQ(store().getAccountInfoCountBasedOn(CorvaneDomainCategory::health), 0);
}

TEST_F(AccountManagerTest, AnAccountWithoutClassificationBelongsToNoCategory) {
    auto misc = categorised("Misc", CorvaneDomainCategory::other, true);
    auto plain = categorised("Plain", std::nullopt, true);
    auto plainToo = categorised("Plain too", std::nullopt, true);
    ASSERT_FALSE(accountType(*plain));
    store().setScannedAccountsDict({misc, plain, plainToo});

    using List = std::vector<std::shared_ptr<AccountModel>>;
    // The two unclassified accounts are not counted under the category named other.
    EXPECT_EQ(store().getAccountInfoCountBasedOn(CorvaneDomainCategory::other), 1);
    EXPECT_EQ(store().getRelatedAccounts(*misc), List{});
    EXPECT_EQ(store().getRelatedAccounts(*plain), List{plainToo}) << "two absent categories are equal";
}

TEST_F(AccountManagerTest, ALayoutQueueReadsBreachStateWhileTheMainThreadReplacesTheStore) {
    auto reader = account("Shared", "a@x.test", {"shared.test"});
    std::atomic<bool> done{false};
    // The answer is discarded because it depends on timing; what matters is that reads overlap
    // with replacements. No fatal assertion may stand between here and the join, since returning
    // early would destroy a running thread and end the process.
    std::thread layout([&] {
        while (!done) (void)reader->hasBreach(store());
    });
    for (int round = 0; round < 200; ++round) {
        store().setBreachedAccounts(
            json::array({brand("a@x.test", json::array({breach(round, "Leak", "shared.test")}))}));
        store().setScannedAccountsDict({reader});
        // The last clearing happens in round 190, and rounds 191 to 199 file the alert again,
        // which is why the final check can expect a breach.
        if (round % 10 == 0) store().cleanAllValues();
    }
    done = true;
    layout.join();
    EXPECT_TRUE(reader->hasBreach(store()));
}

}  // namespace
