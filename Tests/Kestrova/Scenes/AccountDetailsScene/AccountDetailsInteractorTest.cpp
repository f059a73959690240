/*
 * Follows a favourite change on the account details page from the interactor through the shared
 * worker to the mock back-end, and checks the account's flag, the presenter calls and the
 * notifications. The flag changes at once, and the reply, reached by moving the test run loop
 * forward, either confirms it or undoes it. The email of the signed-in user decides which of the
 * two happens, so tests switch users to get a rejection. The remaining tests cover the queued
 * "seen" update, the presenter's messages and the route to a breach.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Kestrova/Scenes/AccountDetailsScene/AccountDetailsInteractor.h"
#include "Kestrova/Scenes/AccountDetailsScene/AccountDetailsPresenter.h"
#include "Kestrova/Scenes/AccountDetailsScene/AccountDetailsRouter.h"
#include "Kestrova/Core/Constants.h"
#include "Kestrova/Core/Extensions/PlainStringExtensions.h"
#include "Kestrova/Core/KestrovaManager.h"
#include "Kestrova/Core/Messaging/Messaging.h"
#include "Kestrova/Core/Messaging/MessagingMock.h"
#include "Kestrova/Core/Workers/AccountModelUpdateWorker.h"
#include "Kestrova/Core/Workers/FavoriteAccountWorker.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/Navigation/Storyboard.h"
#include "Tests/Kestrova/Scenes/SceneTestSupport.h"
#include "Tests/Support/AccountFixtures.h"
#include "Tests/Support/CallRecorder.h"

namespace {

// Both kinds of call go into one recorder, so a test also checks their order, such as "star off"
// before "failed". The error passed along is not recorded.
class PresenterSpy final : public AccountDetailsPresentationLogic {
public:
    void presentIsFavorite(bool isFavorite) override { calls(isFavorite ? "star on" : "star off"); }
    void presentFavoriteAccountFailed(const std::optional<platform::Error>&) override { calls("failed"); }
    testsupport::CallRecorder<std::string> calls;
};

class DisplaySpy final : public AccountDetailsDisplayLogic {
public:
    void displayIsFavorite(bool isFavorite) override { stars(isFavorite); }
    void displayFavoriteAccountFailed(const std::string& errorMessage) override { messages(errorMessage); }
    testsupport::CallRecorder<bool> stars;
    testsupport::CallRecorder<std::string> messages;
};

// The favourite change through the shared favourite worker and the built-in back-end, which rejects every change
// of its failing user; a change goes out 10 seconds after the last tap.
class AccountDetailsFavoriteTest : public scenetest::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        Messaging::setMockMode(true);
        signIn("mock.person@gmail.com");
        interactor->presenter = presenter;
        // Counts each IN_APP_NOTIFICATION whatever it carries, so a test that runs several cases
        // has to set the counter back to 0 itself.
        token_.emplace(platform::NotificationCenter::defaultCenter().addObserver(
            IN_APP_NOTIFICATION, [this](const platform::Notification&) { ++announcements; }));
    }
    // Replaces the whole shared user, with only the email differing between calls. It can be
    // called again in the middle of a test to change how the back-end answers.
    static void signIn(const std::string& email) {
        User user(std::string("ann"));
        user.setEmail(email);
        KestrovaManager::user() = std::move(user);
    }
    // Moves the test's run loop one second past the debounce, 11 seconds for a debounce of 10, so
    // the waiting change is sent and answered without real waiting.
    void reply() { testsupport::runLoop().advance(FavoriteAccountWorker::debounceSeconds + 1); }

    std::shared_ptr<AccountDetailsInteractor> interactor = AccountDetailsInteractor::create();
    std::shared_ptr<PresenterSpy> presenter = std::make_shared<PresenterSpy>();
    int announcements = 0;

private:
    std::optional<platform::NotificationToken> token_;
};

// The star is shown twice, at the tap and again on the reply, but the change is announced only at
// the tap.
TEST_F(AccountDetailsFavoriteTest, AnAcceptedChangeShowsAtOnceIsAnnouncedOnceAndIsConfirmedByTheReply) {
    auto account = accountfixtures::account({});
    interactor->changeFavoriteStatus(account, true);
    EXPECT_EQ(presenter->calls.values(), (std::vector<std::string>{"star on"}));
    EXPECT_EQ(account->isFavorite, true);
    EXPECT_EQ(announcements, 1);
    reply();
    EXPECT_EQ(presenter->calls.values(), (std::vector<std::string>{"star on", "star on"}));
    EXPECT_EQ(account->isFavorite, true);
    EXPECT_EQ(announcements, 1);
}

// Both an absent flag and false must come back exactly as they were. The presenter takes a plain
// bool, so it is told "star off" in either case, and the undo is announced as a second change.
TEST_F(AccountDetailsFavoriteTest, ARejectedChangeRestoresTheFlagAsItWasEvenAbsentAndIsAnnouncedAgain) {
    signIn(MessagingMock::failUserEmail);
    for (std::optional<bool> before : {std::optional<bool>(), std::optional<bool>(false)}) {
        presenter->calls.clear();
        announcements = 0;
        accountfixtures::Spec spec;
        spec.isFavorite = before;
        auto account = accountfixtures::account(spec);
        interactor->changeFavoriteStatus(account, true);
        reply();
        EXPECT_EQ(account->isFavorite, before);
        EXPECT_EQ(presenter->calls.values(), (std::vector<std::string>{"star on", "star off", "failed"}));
        EXPECT_EQ(announcements, 2);
    }
}

TEST_F(AccountDetailsFavoriteTest, EachChangeIsUndoneToWhatItReplacedOrToWhatThePageLastSawAccepted) {
    auto account = accountfixtures::account({});
    // On, then off before any reply: the off change replaced "on", and the failing user rejects it.
    interactor->changeFavoriteStatus(account, true);
    // The user is switched between the two taps, with no reply in between. The flag goes from
    // absent to true to false, and the rejection takes it back one step to true, not to absent.
    signIn(MessagingMock::failUserEmail);
    interactor->changeFavoriteStatus(account, false);
    reply();
    EXPECT_EQ(account->isFavorite, true);

    // Once the service accepted "on" on this page, a rejected change goes back to "on" whatever the flag was.
    auto other = accountfixtures::account({});
    // A fresh interactor, so what it remembers as accepted comes from this account's change alone.
    auto page = AccountDetailsInteractor::create();
    signIn("mock.person@gmail.com");
    page->changeFavoriteStatus(other, true);
    reply();
    // Changes the flag without going through the page. The next tap then replaces false, so
    // undoing to the replaced value would give false; the expected true can only come from the
    // accepted change.
    other->isFavorite = false;
    signIn(MessagingMock::failUserEmail);
    page->changeFavoriteStatus(other, false);
    reply();
    EXPECT_EQ(other->isFavorite, true);
}

TEST_F(AccountDetailsFavoriteTest, ARejectionArrivingAfterThePageHasGoneStillRestoresTheAccount) {
    signIn(MessagingMock::failUserEmail);
    auto account = accountfixtures::account({});
    interactor->changeFavoriteStatus(account, true);
    // Releases the fixture's interactor before the change has gone out. The undo and its
    // announcement must not depend on the page still being there, or the account would keep a
    // favourite the service refused.
    interactor.reset();
    reply();
    EXPECT_EQ(account->isFavorite, std::nullopt);
    EXPECT_EQ(announcements, 2);
}

// Two calls for one account leave a single queued request. It carries newAccount false and no
// favourite value, and the account itself still says it is new. The size check needs the shared
// worker's queue to be empty at the start.
TEST_F(AccountDetailsFavoriteTest, SeeingANewAccountQueuesOneUpdateAndLeavesTheAccountAsItIs) {
    accountfixtures::Spec spec;
    spec.isNew = true;
    auto account = accountfixtures::account(spec);
    interactor->addToChangeNewStatus(account);
    interactor->addToChangeNewStatus(account);
    auto pending = AccountModelUpdateWorker::sharedInstance().accountsToUpdate();
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0].newAccount, false);
    EXPECT_EQ(pending[0].subscriberAccountId, 7001);
    EXPECT_EQ(pending[0].favorite, std::nullopt);
    EXPECT_EQ(account->isNew(), true);

    // With the new flag absent there is nothing to turn to false: the request still comes with its
    // id, but newAccount stays unset.
    spec.isNew.reset();
    auto unknown = interactor->worker()->getAccountUpdateRequestModelChangingStatus(*accountfixtures::account(spec));
    ASSERT_TRUE(unknown);
    EXPECT_EQ(unknown->newAccount, std::nullopt);
    EXPECT_EQ(unknown->subscriberAccountId, 7001);
}

TEST_F(AccountDetailsFavoriteTest, ThePresenterShowsTheSystemMessageWhateverTheErrorAndOnlyWhileTheScreenExists) {
    AccountDetailsPresenter presenter;
    auto screen = std::make_shared<DisplaySpy>();
    presenter.viewController = screen;
    presenter.presentIsFavorite(true);
    presenter.presentFavoriteAccountFailed(std::nullopt);
    presenter.presentFavoriteAccountFailed(platform::Error{"Messaging", 500, "Internal error"});
    EXPECT_EQ(screen->stars.values(), (std::vector<bool>{true}));
    // No error and a 500 error must give the same text, so the error's own "Internal error" does
    // not reach the screen.
    const auto message = localizedString("QK_SystemErrorMessage");
    EXPECT_EQ(screen->messages.values(), (std::vector<std::string>{message, message}));
    // The test lets go of its screen first. Nothing is asserted after the last call, which only
    // has to return.
    screen.reset();
    presenter.presentIsFavorite(false);
}

TEST_F(AccountDetailsFavoriteTest, TheBreachRouteSetsTheSelectedBreachEvenWithoutAScreenToPushFrom) {
    auto account = accountfixtures::accountWithPolicy({{"Contact", "email address"}});
    // The breach has to be filed before the lookup, since the test needs a breach that is not null
    // to route to.
    accountfixtures::fileBreach(*account);
    auto breach = account->getAccountBreach(AccountManager::sharedInstance());
    ASSERT_NE(breach, nullptr);
    // The router is given no view controller, so the selection in the shared AccountManager must
    // not depend on a page being pushed.
    AccountDetailsRouter router;
    router.navigateToAlertDetailsScene(breach);  // the app's own breach page, with nowhere to show it
    EXPECT_EQ(AccountManager::sharedInstance().selectedBreach(), breach);
}

}  // namespace
