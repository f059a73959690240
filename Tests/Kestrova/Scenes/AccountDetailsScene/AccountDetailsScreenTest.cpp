/*
 * Drives the account details page through its UI and checks what it shows, where its taps lead and
 * which analytics hits it sends. Each test builds an account from the fixtures, hands it to open,
 * and then acts through the returned driver. Results are read from views found by identifier, from
 * the recorded hits, from the account model and from the navigation stack that the fixture keeps.
 * Gestures are normally followed by settle before the page is read. The signed-in user, the
 * selected breach and the queue of pending updates are reached through static accessors, so a test
 * that needs a certain user has to set it before acting.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Kestrova/Scenes/AccountDetailsScene/AccountDetailsRouter.h"
#include "Kestrova/UI/AccountDetailsRouteInput.h"
#include "Kestrova/Core/Constants.h"
#include "Kestrova/Core/Extensions/PlainStringExtensions.h"
#include "Kestrova/Core/KestrovaManager.h"
#include "Kestrova/UI/AppHelper.h"
#include "Kestrova/Core/Messaging/Messaging.h"
#include "Kestrova/Core/Messaging/MessagingMock.h"
#include "Kestrova/Core/Models/TrackModel.h"
#include "Kestrova/Core/Workers/AccountModelUpdateWorker.h"
#include "Kestrova/Core/Workers/FavoriteAccountWorker.h"
#include "Platform/UI/Navigation/AlertController.h"
#include "Platform/UI/Views/Button.h"
#include "Platform/UI/Navigation/NavigationController.h"
#include "Platform/UI/Views/PageControl.h"
#include "Platform/UI/Layout/StackView.h"
#include "Platform/UI/Navigation/Storyboard.h"
#include "Platform/UI/Navigation/StoryboardRoutes.h"
#include "Platform/UI/Lists/TableView.h"
#include "Platform/UI/Testing/UITestDriver.h"
#include "Platform/UI/Testing/WebViewRecorder.h"
#include "Tests/Kestrova/Scenes/SceneTestSupport.h"
#include "Tests/Support/AccountFixtures.h"

namespace {
using accountfixtures::Item;
using ui::testing::UITestDriver;

// The group sizes matter to the tests: Contact has six fields, Medical five and Financial two.
// With a collapsed list of four, the first two need a toggle and the last does not. Contact must
// stay first, since the page opens on it, and its first field must stay "email address" for the
// bullet check.
const std::vector<Item> longPolicy{{"Contact", "email address"},     {"Contact", "phone number"},
                                   {"Contact", "postal address"},    {"Contact", "fax"},
                                   {"Contact", "emergency contact"}, {"Contact", "work address"},
                                   {"Financial", "payment card"},    {"Financial", "bank account"},
                                   {"Medical", "allergies"},         {"Medical", "blood type"},
                                   {"Medical", "prescriptions"},     {"Medical", "insurer"},
                                   {"Medical", "physician"}};

// The account page as the app's routes open it: from the registry, handed its account before it loads.
class AccountDetailsScreenTest : public scenetest::SceneTest {
protected:
    // The account is handed over before the push, because the page reads it when it loads. The
    // navigation controller goes on screen first with an empty root, so the account page arrives
    // by a push and the stack then holds two controllers. Calling this again replaces the
    // fixture's stack.
    UITestDriver open(const std::shared_ptr<AccountModel>& account) {
        auto screen = ui::instantiateIfRegistered(ACCOUNT_DETAIL_STORYBOARD_NAME, ACCOUNT_DETAIL_STORYBOARD_ID);
        auto input = std::dynamic_pointer_cast<AccountDetailsRouteInput>(screen);
        // A fatal assertion cannot be used in a function that returns a value, so a screen of the
        // wrong type is recorded as a failure here and the null check below keeps the helper from
        // dereferencing it.
        EXPECT_NE(input, nullptr);
        if (input) input->setSelectedAccountDetails(account);
        auto root = ui::ViewController::create();
        stack = ui::NavigationController::create(root);
        auto driver = UITestDriver::show(stack);
        stack->pushViewController(screen, true);
        driver.settle();
        return driver;
    }
    std::shared_ptr<ui::TableView> table(const UITestDriver& driver) {
        return std::dynamic_pointer_cast<ui::TableView>(driver.find("AccountDetailsTable"));
    }
    // Counts the rows the category list currently displays, not the fields in the policy. A list
    // that is not found also gives 0, so tests compare with an exact positive number.
    std::size_t bullets(const UITestDriver& driver) {
        auto list = std::dynamic_pointer_cast<ui::StackView>(driver.find("AccountDetailsCategoryItems"));
        return list ? list->arrangedSubviews().size() : 0;
    }
    // The emptiness check comes before front(), which is undefined on an empty vector. A missing
    // or empty list gives an empty string, which cannot match the bullet texts the tests expect.
    std::string firstBullet(const UITestDriver& driver) {
        auto list = std::dynamic_pointer_cast<ui::StackView>(driver.find("AccountDetailsCategoryItems"));
        return list && !list->arrangedSubviews().empty() ? UITestDriver::textOf(*list->arrangedSubviews().front()) : "";
    }
    // Scrolls the page until the end of the category list, with its toggle, is in view; back to the top with `top`.
    void scrollListEnd(UITestDriver& driver, bool top = false) {
        // Row 0 of section 2 holds the category list. The offset is the row's bottom edge minus
        // the visible height: a row ending at 900 in a table 600 high gives 300, which puts that
        // edge at the bottom of the view. A row ending at 500 would give -100, so the value is
        // clamped to 0.
        auto rows = table(driver);
        const auto list = rows->rectForRow({2, 0});
        driver.scroll(rows, {0, top ? 0.0 : std::max(0.0, list.maxY() - rows->bounds().height())});
        driver.settle();
    }
    // A view counts as shown only if it exists, is attached to a window and neither it nor an
    // ancestor is hidden. The walk up the superviews is needed because hiding a container leaves
    // the flag of its children unchanged. A false result does not tell hidden from absent, and a
    // view scrolled out of sight can still count as shown.
    static bool shown(const UITestDriver& driver, const std::string& identifier) {
        auto view = driver.find(identifier);
        if (!view || !view->window()) return false;
        for (auto shownView = view; shownView; shownView = shownView->superview())
            if (shownView->isHidden()) return false;
        return true;
    }
    // Replaces the whole shared user, not just its address. With mock messaging on, the address
    // decides how a favourite request ends, so this has to run before the tap that starts one.
    static void signIn(const std::string& email) {
        User user(std::string("ann"));
        user.setEmail(email);
        KestrovaManager::user() = std::move(user);
    }
    // Set by open and kept here so that tests can push, pop and inspect the top controller after
    // the helper has returned.
    std::shared_ptr<ui::NavigationController> stack;
};

TEST_F(AccountDetailsScreenTest, APlainAccountShowsTheBlueLookWithoutTheBreachButtonAndTheFiveSectionPage) {
    auto account = accountfixtures::accountWithPolicy(longPolicy);
    auto driver = open(account);
    ASSERT_TRUE(driver.grab(testsupport::screenshotPath("AccountDetails", "plain")));

    // The tint is the page's visible mark of the plain or breached look, so it is compared as an
    // exact colour. Dividing by 255.0 keeps the fractions; 148 / 255 in integers would be 0.
    auto dots = std::dynamic_pointer_cast<ui::PageControl>(driver.find("AccountDetailsPageControl"));
    ASSERT_NE(dots, nullptr);
    EXPECT_EQ(dots->currentPageIndicatorTintColor, ui::Color::rgba(148 / 255.0, 214 / 255.0, 10 / 255.0));
    EXPECT_FALSE(shown(driver, "AccountDetailsViewBreachButton"));
    EXPECT_EQ(driver.text("AccountDetailsHeaderName"), "Northwind Shop");
    auto rows = table(driver);
    EXPECT_EQ(rows->numberOfSections(), 5);
    // Both spacer rows have a fixed height of 40 on a plain account. On a breached one the first
    // depends on the button's height instead.
    EXPECT_EQ(rows->rectForRow({0, 0}).height(), 40);
    EXPECT_EQ(rows->rectForRow({3, 0}).height(), 40);

    // Exactly one page hit is expected from opening. The breach event must be missing from it, as
    // that key is what sets the breached page's hit apart, along with the page name.
    auto page = hitsNamed("state", "/Kestrova/App/AccountDetails");
    ASSERT_EQ(page.size(), 1u);
    EXPECT_EQ(tag(page[0], "eVar41"), "Kestrova|AccountDetails|Northwind Shop");
    EXPECT_FALSE(page[0].at("data").contains("event272"));

    // The second header page shows where the account was found and its category.
    ASSERT_TRUE(driver.swipe(driver.find("AccountDetailsHeaderPager"), UITestDriver::Direction::left));
    driver.settle();
    // Pages count from 0, so 1 is the second page. The dots have to follow a swipe of the pager,
    // which is a separate view.
    EXPECT_EQ(dots->currentPage(), 1);
    EXPECT_EQ(driver.text("AccountDetailsHeaderEmail"), "ann@gmail.com");
    ASSERT_TRUE(driver.grab(testsupport::screenshotPath("AccountDetails", "plain-second-page")));
}

TEST_F(AccountDetailsScreenTest, ABreachedAccountShowsTheRedLookAndItsButtonOpensTheBreachAlertThroughTheRegistry) {
    auto account = accountfixtures::accountWithPolicy({{"Contact", "email address"}, {"Financial", "payment card"}});
    accountfixtures::fileBreach(*account);
    auto driver = open(account);
    ASSERT_TRUE(driver.grab(testsupport::screenshotPath("AccountDetails", "breached")));

    auto dots = std::dynamic_pointer_cast<ui::PageControl>(driver.find("AccountDetailsPageControl"));
    EXPECT_EQ(dots->currentPageIndicatorTintColor, ui::Color::rgba(1.0, 6 / 255.0, 77 / 255.0));
    auto button = driver.find("AccountDetailsViewBreachButton");
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(shown(driver, "AccountDetailsViewBreachButton"));
    // The first row gives up half of the button's height from a base of 60. A button 44 high would
    // leave 60 - 22 = 38. The expectation is worked out from the real frame, so a change of button
    // size does not break it.
    EXPECT_EQ(table(driver)->rectForRow({0, 0}).height(), 60 - button->frame().height() / 2);

    // A breached account is reported under its own page name and its own prefix in eVar41, with
    // the account name repeated in event272.
    auto page = hitsNamed("state", "/Kestrova/App/AccountDetails/Breach");
    ASSERT_EQ(page.size(), 1u);
    EXPECT_EQ(tag(page[0], "eVar41"), "Kestrova|AccountDetailsBreach|Northwind Shop");
    EXPECT_EQ(tag(page[0], "event272"), "Northwind Shop");

    ASSERT_TRUE(driver.tap(button));
    driver.settle();
    // The app's own breach page, from the registry, on this account's breach.
    ASSERT_EQ(stack->topViewController()->className(), "BreachAlertsHomeViewController");
    // The tap must leave the account's own breach selected in the shared manager. Checking the
    // title alone would miss a different breach filed under the same name.
    EXPECT_EQ(AccountManager::sharedInstance().selectedBreach(),
              account->getAccountBreach(AccountManager::sharedInstance()));
    EXPECT_EQ(driver.text("BreachAlertTitle"), "Northwind Shop");
    EXPECT_NE(driver.find("BreachDetailsCard"), nullptr);
    ASSERT_TRUE(driver.grab(testsupport::screenshotPath("AccountDetails", "breach-page")));
    // The action carries the name of the page it was tapped on in prop12, so that value has to
    // match the page hit checked above.
    auto action = hitsNamed("action", "View Breach");
    ASSERT_EQ(action.size(), 1u);
    EXPECT_EQ(tag(action[0], "prop13"), "ViewBreachDetails");
    EXPECT_EQ(tag(action[0], "prop12"), "/Kestrova/App/AccountDetails/Breach");
}

TEST_F(AccountDetailsScreenTest, AnAccountWithoutAPolicyShowsFourSectionsWithTheNoPolicyRow) {
    // An empty spec yields an account with no policy. That removes one section from the usual
    // five, and the explanatory row takes the place of the policy content, with no link view at
    // all.
    auto driver = open(accountfixtures::account({}));
    EXPECT_EQ(table(driver)->numberOfSections(), 4);
    EXPECT_EQ(driver.text("AccountDetailsNoPolicyTitle"), localizedString("QK_AccountBreach_DescriptionText"));
    EXPECT_EQ(driver.find("AccountDetailsPrivacyPolicyLink"), nullptr);
    ASSERT_TRUE(driver.grab(testsupport::screenshotPath("AccountDetails", "no-policy")));
}

TEST_F(AccountDetailsScreenTest, ALongCategoryCollapsesToFourItemsAndBackAndEachCategoryKeepsItsOwnState) {
    auto driver = open(accountfixtures::accountWithPolicy(longPolicy));
    // The header highlights the first category and the list shows that same category, each field capitalised.
    EXPECT_EQ(firstBullet(driver), "\u2022 Email Address");
    // Contact has six fields, so four bullets means the list opened collapsed and the toggle
    // offers the rest.
    EXPECT_EQ(bullets(driver), 4u);
    EXPECT_EQ(UITestDriver::textOf(*driver.find("AccountDetailsViewMoreButton")), localizedString("QK_VIEW_MORE"));
    ASSERT_TRUE(driver.grab(testsupport::screenshotPath("AccountDetails", "collapsed")));

    ASSERT_TRUE(driver.tap("AccountDetailsViewMoreButton"));
    driver.settle();
    EXPECT_EQ(bullets(driver), 6u);
    // The expanded row is taller, which moves the toggle down. It is scrolled into view and looked
    // up again before its new title is read.
    scrollListEnd(driver);
    auto toggle = driver.find("AccountDetailsViewMoreButton");
    ASSERT_NE(toggle, nullptr);
    EXPECT_EQ(UITestDriver::textOf(*toggle), localizedString("QK_SEE_LESS"));
    EXPECT_TRUE(hitsNamed("action", "/Kestrova/App/AccountDetails").empty()) << "expanding reports nothing";
    ASSERT_TRUE(driver.grab(testsupport::screenshotPath("AccountDetails", "expanded")));
    // The category icons sit above the list, so the page goes back to the top before the next one
    // is tapped.
    scrollListEnd(driver, true);

    ASSERT_TRUE(driver.tap("AccountDetailsCategory_Medical"));
    driver.settle();
    EXPECT_EQ(firstBullet(driver), "\u2022 Allergies");
    EXPECT_EQ(bullets(driver), 4u) << "a category never shown before opens collapsed";
    // Choosing a category is reported under the action name "Favorite" with the category in
    // prop13. The star does it the other way round: its action has the page's name and "Favorite"
    // is in prop13. The two must not be mixed up when filtering hits.
    auto category = hitsNamed("action", "Favorite");
    ASSERT_EQ(category.size(), 1u);
    EXPECT_EQ(tag(category[0], "prop13"), "Medical");
    EXPECT_EQ(tag(category[0], "eVar41"), "Kestrova|AccountDetailsFavorite|Northwind Shop");
    ASSERT_TRUE(driver.grab(testsupport::screenshotPath("AccountDetails", "other-category")));

    ASSERT_TRUE(driver.tap("AccountDetailsCategory_Contact"));
    driver.settle();
    EXPECT_EQ(bullets(driver), 6u) << "the expanded category stays expanded";
    scrollListEnd(driver);
    ASSERT_TRUE(driver.tap("AccountDetailsViewMoreButton"));
    driver.settle();
    EXPECT_EQ(bullets(driver), 4u);
    scrollListEnd(driver, true);
    // The toggle has been tapped twice by now, yet there is one hit: expanding was silent and
    // collapsing is what sends "ViewMore".
    auto viewMore = hitsNamed("action", "/Kestrova/App/AccountDetails");
    ASSERT_EQ(viewMore.size(), 1u);
    EXPECT_EQ(tag(viewMore[0], "prop13"), "ViewMore");

    ASSERT_TRUE(driver.tap("AccountDetailsCategory_Financial"));
    driver.settle();
    EXPECT_EQ(bullets(driver), 2u);
    EXPECT_FALSE(shown(driver, "AccountDetailsViewMoreButton")) << "no toggle for a short list";
}

TEST_F(AccountDetailsScreenTest, TheStarShowsAtOnceAndARejectionRevertsItWithTheSystemMessage) {
    // Mock mode and the failing user are both in place before the page opens, so the star's
    // request is answered with the rejection this test needs.
    Messaging::setMockMode(true);
    signIn(MessagingMock::failUserEmail);
    auto account = accountfixtures::accountWithPolicy({{"Contact", "email address"}});
    auto driver = open(account);
    ASSERT_TRUE(driver.tap("AccountDetailsFavoriteButton"));
    driver.settle();
    // The model changes before any request has been answered. That early value is what the
    // rejection has to undo later.
    EXPECT_EQ(account->isFavorite, true);
    auto favorite = hitsNamed("action", "/Kestrova/App/AccountDetails");
    ASSERT_EQ(favorite.size(), 1u);
    EXPECT_EQ(tag(favorite[0], "prop13"), "Favorite");
    ASSERT_TRUE(driver.grab(testsupport::screenshotPath("AccountDetails", "favourite-on")));

    // Going one second beyond the debounce delay lets the held-back change be sent and its answer
    // arrive. Without advancing the time there would be no alert to check.
    driver.advance(FavoriteAccountWorker::debounceSeconds + 1);
    auto alert = driver.alert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->alertTitle(), localizedString("QK_Request_Unsuccessful"));
    EXPECT_EQ(alert->message(), localizedString("QK_SystemErrorMessage"));
    // The mark returns to unset, the value it had before the tap, and not to false. The optional
    // has three states, and a revert to false would record a choice the user never made.
    EXPECT_EQ(account->isFavorite, std::nullopt);
    // Both hits have the same page name: index 0 comes from opening the page and index 1 from the
    // error, which is told apart by prop29.
    auto failure = hitsNamed("state", "/Kestrova/App/AccountDetails");
    ASSERT_EQ(failure.size(), 2u);
    EXPECT_EQ(tag(failure[1], "prop29"), "KESTROVA:T:SomethingWentWrongWithOurSystem");
    ASSERT_TRUE(driver.grab(testsupport::screenshotPath("AccountDetails", "favourite-rejected")));
    ASSERT_TRUE(driver.tapAlertAction(localizedString("QK_Ok")));
    driver.settle();

    // The star shows "off" again, so the next tap marks a favourite once more and is reported again.
    signIn("mock.person@gmail.com");
    ASSERT_TRUE(driver.tap("AccountDetailsFavoriteButton"));
    // This user's request is accepted, so the mark must still be set after the delay that brought
    // the rejection earlier.
    driver.advance(FavoriteAccountWorker::debounceSeconds + 1);
    EXPECT_EQ(account->isFavorite, true);
    EXPECT_EQ(hitsNamed("action", "/Kestrova/App/AccountDetails").size(), 2u);
    // The value is read straight after the tap, without advancing the time, so it shows the
    // immediate change. Removing a mark gives false, unlike the unset state after a rejection.
    ASSERT_TRUE(driver.tap("AccountDetailsFavoriteButton"));
    EXPECT_EQ(account->isFavorite, false);
    EXPECT_EQ(hitsNamed("action", "/Kestrova/App/AccountDetails").size(), 2u) << "removing the mark is not reported";
}

TEST_F(AccountDetailsScreenTest, ANewAccountIsQueuedAsSeenOnEveryAppearanceButOnlyOnce) {
    accountfixtures::Spec spec;
    spec.isNew = true;
    auto driver = open(accountfixtures::account(spec));
    // Covering the page and uncovering it again makes it appear a second time without reopening
    // it. Two page hits prove that both appearances ran, which gives the single queue entry below
    // its meaning.
    stack->pushViewController(ui::ViewController::create(), false);
    stack->popViewController(false);
    driver.settle();
    EXPECT_EQ(hitsNamed("state", "/Kestrova/App/AccountDetails").size(), 2u);
    auto pending = AccountModelUpdateWorker::sharedInstance().accountsToUpdate();
    ASSERT_EQ(pending.size(), 1u);
    // The queued entry already has the flag cleared, as it is the update to send and not a copy of
    // the account as it arrived.
    EXPECT_EQ(pending[0].newAccount, false);
}

TEST_F(AccountDetailsScreenTest, ThePolicyLinkAndTheQuestionsRouteThroughTheRegistry) {
    auto account = accountfixtures::accountWithPolicy({{"Contact", "email address"}});
    auto driver = open(account);
    const auto link = UITestDriver::textOf(*driver.find("AccountDetailsPrivacyPolicyLink"));
    EXPECT_EQ(link, localizedString("QK_PrivacyPolicy_link", "", std::string("Northwind Shop")));

    // The recorder is created before the tap so that it is in place when the policy page comes up,
    // and it stays until the end of the test.
    ui::testing::WebViewRecorder pages;
    ASSERT_TRUE(driver.tap("AccountDetailsPrivacyPolicyLink"));
    driver.settle();
    // The app's own policy page, from the registry, titled with this account.
    ASSERT_EQ(stack->topViewController()->className(), "AccountsPrivacyPolicyViewController");
    EXPECT_EQ(stack->topViewController()->navigationItem().title().value_or(""), "Northwind Shop");
    auto policy = hitsNamed("action", "PrivacyPolicy");
    ASSERT_EQ(policy.size(), 1u);
    EXPECT_EQ(tag(policy[0], "prop13"), "View<Northwind Shop>PrivacyPolicy");
    EXPECT_EQ(tag(policy[0], "eVar41"), "Kestrova|AccountDetailsPrivacyPolicy|Northwind Shop");
    stack->popViewController(false);
    driver.settle();

    // The questions are in the last of the five sections, index 4, below the first screenful. Row
    // 1 there is the second question, which matches index 1 of the list fetched below.
    auto rows = table(driver);
    driver.scroll(rows, {0, 400});
    driver.settle();
    ASSERT_TRUE(driver.tapRow(rows, {4, 1}));
    driver.settle();
    // The learning center's own topic page, from the registry, on the tapped question with the others in a ring.
    ASSERT_EQ(stack->topViewController()->className(), "LearningCenterTrackDetailsViewController");
    const std::string question = "How do I opt out or unsubscribe?";
    auto questions = AppHelper::getWhatCanYouDoQuestionsInfo();
    ASSERT_TRUE(questions);
    ASSERT_EQ(questions->size(), 3u);
    EXPECT_EQ((*questions)[1]->topicName, question);
    auto topicTable = std::dynamic_pointer_cast<ui::TableView>(driver.find("LearningCenterTrackDetailsTable"));
    ASSERT_TRUE(topicTable);
    EXPECT_EQ(topicTable->numberOfSections(), 3) << "the questions lead on to each other";
    EXPECT_EQ(driver.text("LearningCenterTopicTitle"), question);
    // The ring is checked at its wrapping point. From index 1 the next topic is 2; after moving on
    // to 2, the next is 0, as (2 + 1) modulo 3 gives 0.
    EXPECT_EQ(driver.text("LearningCenterUpNextTopic"), *(*questions)[2]->topicName);
    ASSERT_TRUE(driver.grab(testsupport::screenshotPath("AccountDetails", "what-can-you-do-topic")));
    ASSERT_TRUE(driver.tapRow(topicTable, {2, 0}));
    driver.settle();
    EXPECT_EQ(driver.text("LearningCenterTopicTitle"), *(*questions)[2]->topicName);
    EXPECT_EQ(driver.text("LearningCenterUpNextTopic"), *(*questions)[0]->topicName) << "the first after the last";
    // Moving on to the next topic adds no second hit here. The single pop below also has to be
    // enough to get back to the account page, so the topic changes within the same controller.
    auto learnMore = hitsNamed("action", "/Kestrova/App/AccountDetails");
    ASSERT_EQ(learnMore.size(), 1u);
    EXPECT_EQ(tag(learnMore[0], "prop13"), question);
    EXPECT_EQ(hitsNamed("state", "/Kestrova/App/AccountDetails/" + question).size(), 1u);
    stack->popViewController(false);
    driver.settle();

    // Rows that are no question do nothing.
    ASSERT_TRUE(driver.tapRow(rows, {3, 0}));
    driver.settle();
    // Two controllers are the empty root and the account page, so the tap on the spacer row pushed
    // nothing.
    EXPECT_EQ(stack->viewControllers().size(), 2u);
}

TEST_F(AccountDetailsScreenTest, ALinkIsOfferedOnlyForAnHttpsPolicyAndANamedAccount) {
    accountfixtures::Spec insecure;
    // The policy itself exists, so all five sections remain. Only the plain http address keeps the
    // link from being offered, which separates the two conditions.
    insecure.domains = nlohmann::json::array(
        {{{"a.example", accountfixtures::domainEntry("http://a.example/privacy", {{"Contact", "email"}})}}});
    auto driver = open(accountfixtures::account(insecure));
    EXPECT_EQ(table(driver)->numberOfSections(), 5);
    EXPECT_FALSE(shown(driver, "AccountDetailsPrivacyPolicyLink"));

    accountfixtures::Spec unnamed;
    unnamed.name.reset();
    auto other = open(accountfixtures::accountWithPolicy({{"Contact", "email"}}, unnamed));
    EXPECT_FALSE(shown(other, "AccountDetailsPrivacyPolicyLink"));
    // Two pages have been opened in this test, so the last page hit is the unnamed account's. Its
    // missing name leaves an empty part after the final bar instead of dropping the bar.
    EXPECT_EQ(tag(hits("state").back(), "eVar41"), "Kestrova|AccountDetails|");
}

TEST_F(AccountDetailsScreenTest, TheHeaderGradientGivesWayOncePastTheHeaderAndComesBack) {
    auto driver = open(accountfixtures::accountWithPolicy(longPolicy));
    auto gradient = driver.find("AccountDetailsHeaderGradient");
    auto rows = table(driver);
    const double full = gradient->frame().height();
    // The two offsets enclose the threshold: 219.9 must leave the gradient at full height and 220
    // itself must already shorten it.
    driver.scroll(rows, {0, 219.9});
    driver.settle();
    EXPECT_EQ(gradient->frame().height(), full);
    driver.scroll(rows, {0, 220});
    driver.settle();
    EXPECT_LT(gradient->frame().height(), full);
    EXPECT_GE(gradient->frame().maxY(), driver.find("AccountDetailsPageControl")->frame().maxY())
        << "the header's content stays on its colour";
    ASSERT_TRUE(driver.grab(testsupport::screenshotPath("AccountDetails", "scrolled")));
    // The height must return to exactly its first value, so it has to follow from the current
    // offset and not build up from one scroll to the next.
    driver.scroll(rows, {0, 100});
    driver.settle();
    EXPECT_EQ(gradient->frame().height(), full);
}

}  // namespace
