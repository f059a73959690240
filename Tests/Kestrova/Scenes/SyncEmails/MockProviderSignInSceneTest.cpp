// The mail providers' sign-ins as a person meets them on the built-in mock back-end (the mock's card, with no
// network and no browser) and on the real back-end with the shipped settings, whose client ids are empty (an alert
// that names what is missing).

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Kestrova/Scenes/ConnectedEmailAddNewEmailScene/ConnectedEmailAddNewEmailViewController.h"
#include "Kestrova/Scenes/SignUpFlow/SyncEmailsScene/SignupSyncInboxDetailScene/SignupSyncInboxDetailViewController.h"
#include "Kestrova/Scenes/SignUpFlow/SyncEmailsScene/SignupSyncInboxScene/SignupSyncInboxViewController.h"
#include "Kestrova/Core/AccountsInScanning.h"
#include "Kestrova/UI/EmailProvider/EmailProviderFactory.h"
#include "Kestrova/UI/EmailProvider/GmailHelper.h"
#include "Kestrova/UI/EmailProvider/MockProviderSignIn.h"
#include "Kestrova/UI/EmailProvider/OutlookHelper.h"
#include "Kestrova/Core/Extensions/PlainStringExtensions.h"
#include "Kestrova/Core/GlobalVariables.h"
#include "Kestrova/Core/KestrovaManager.h"
#include "Kestrova/Core/Messaging/Messaging.h"
#include "Platform/UI/App/Application.h"
#include "Platform/UI/Lists/TableView.h"
#include "Platform/UI/Testing/WebViewRecorder.h"
#include "Platform/UI/Views/WebView.h"
#include "Tests/Kestrova/Scenes/SyncEmails/SyncEmailsTestSupport.h"

namespace {

// Only the mailbox varies between the tests, as its domain decides which sign-in the inbox sync
// starts.
User signedUpUser(const std::string& email) {
    return User("sub", "true", "+15551234567", "Ann", "Lee", email, "", "ann");
}

// On the mock back-end, with the mock playing the providers as in the app.
class MockProviderSignInTest : public syncemailstest::SyncEmailsTest {
protected:
    void SetUp() override {
        SyncEmailsTest::SetUp();
        // Mock mode and the provider choice are set after the base SetUp, so that they override
        // what it put in place.
        Messaging::setMockMode(true);
        // The fixture's local sign-in server stays unused: the mock plays the providers.
        testing::setProvidersPlayedByMock(std::nullopt);
    }
    // The inbox sync alone on a new stack, as sign-up opens it.
    void showInboxSyncFresh() {
        // A scan started by the previous case must end while its driver still exists. The first
        // call of a test has no driver yet, hence the check; the old driver is then dropped before
        // show() builds the next one.
        if (driver_) letRunningScanEnd(*driver_);
        driver_.reset();
        show(SignupSyncInboxViewController::getInstance());
    }
    // Clears the focused field and types anew. The caller must have put the focus in the field,
    // since nothing is tapped here.
    void retype(const std::string& text) {
        driver_->selectAll();
        driver_->pressBackspace();
        driver_->type(text);
    }
    bool cardShown() const { return driver_->find("MockSignInSheet") != nullptr; }
    // Settles whether or not the tap hit something, and returns the result of the tap, so a
    // missing button fails at the caller's assertion.
    bool tapOnCard(const std::string& button) {
        bool tapped = driver_->tap(button);
        driver_->settle();
        return tapped;
    }
    // Compared by class name, which spares this file the scanning scene's header.
    bool onScan() const { return top()->className() == "ScanningSceneViewController"; }
    bool onExplanation() const {
        return std::dynamic_pointer_cast<SignupSyncInboxDetailViewController>(top()) != nullptr;
    }

    // Records the page requests of web views for the whole test, so an empty list shows that no
    // page was asked for. Each test has its own fixture object and therefore starts with an empty
    // record.
    ui::testing::WebViewRecorder engine_;
};

// Runs the successful road once for each provider. The two differ in what a sign-in grants:
// Google's record carries a server auth code, Microsoft's a refresh token.
TEST_F(MockProviderSignInTest, OnTheMockTheSignUpMailboxSignsInOnTheMocksCardAndGoesOnToTheScan) {
    struct Case {
        std::string address, provider;
        EmailProvider recorded;
    };
    // A hotmail.com address signs in through Microsoft and is recorded as outlook, not as hotmail.
    const Case cases[] = {{"ann@gmail.com", "Google", EmailProvider::gmail},
                          {"ann@hotmail.com", "Microsoft", EmailProvider::outlook}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        GlobalVariables::isSignUpFlow() = true;
        KestrovaManager::user() = signedUpUser(c.address);
        showInboxSyncFresh();
        ASSERT_TRUE(tapMainButton());
        ASSERT_TRUE(cardShown()) << "Allow Sync shows the mock's sign-in";
        EXPECT_EQ(driver_->text("MockSignInProvider"), c.provider);
        EXPECT_EQ(driver_->text("MockSignInMailbox"), c.address) << "the card names the mailbox that signs in";
        EXPECT_FALSE(driver_->find("MockSignInMailboxField")) << "the sign-up mailbox is not for changing";
        ASSERT_TRUE(driver_->grab(testsupport::screenshotPath("MockProviderSignIn", "card-" + c.provider)));
        ASSERT_TRUE(tapOnCard("MockSignInAllowButton"));
        // The scan need not be on top as soon as the card's button has been tapped, so the test
        // waits for it instead of checking once.
        ASSERT_TRUE(waitFor([&] { return onScan(); })) << "Allow goes on to the scan";
        EXPECT_FALSE(cardShown());
        // Read only after the scan has appeared, when the outcome has been written to the user's
        // record.
        const auto& signedIn = KestrovaManager::user()->emailProviderModel;
        EXPECT_TRUE(signedIn.isSuccess);
        EXPECT_EQ(signedIn.emailId, c.address);
        EXPECT_EQ(signedIn.emailProvider, c.recorded);
        if (c.recorded == EmailProvider::gmail) {
            EXPECT_EQ(signedIn.serverAuthCode, MockProviderSignIn::grantedServerAuthCode);
        } else {
            EXPECT_EQ(signedIn.refreshToken, MockProviderSignIn::grantedRefreshToken);
        }
        EXPECT_TRUE(mail_->browser().opened().empty()) << "no browser opens on the mock";
        // Ends the scan here as well, because after the last case no further showInboxSyncFresh()
        // would do it.
        letRunningScanEnd(*driver_);
    }
}

// Cancelling and being refused both lead to the explanation page; only the error message in the
// user's record tells them apart.
TEST_F(MockProviderSignInTest, OnTheMockCancelAndARefusedMailboxTakeTheFailureRoadWithTheirMessages) {
    struct Case {
        std::string address, button, message;
    };
    // The first case cancels an ordinary mailbox. The second taps Allow, but the mock turns the
    // signinrefused address down, and its message is filled in with the provider's name.
    const Case cases[] = {
        {"ann@gmail.com", "MockSignInCancelButton", localizedString("QK_Mock_SignIn_Cancelled")},
        {"signinrefused@outlook.com", "MockSignInAllowButton",
         localizedString("QK_Mock_SignIn_Refused", "", "Microsoft")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        KestrovaManager::user() = signedUpUser(c.address);
        showInboxSyncFresh();
        ASSERT_TRUE(tapMainButton());
        ASSERT_TRUE(cardShown());
        ASSERT_TRUE(tapOnCard(c.button));
        ASSERT_TRUE(waitFor([&] { return onExplanation(); })) << "the failed sign-in opens the explanation";
        const auto& record = KestrovaManager::user()->emailProviderModel;
        EXPECT_FALSE(record.isSuccess);
        EXPECT_EQ(record.errorMessage, c.message);
        // The condition asks whether either credential is present at all, so one leftover value is
        // enough to fail the case.
        EXPECT_FALSE(record.serverAuthCode || record.refreshToken) << "a failed sign-in grants nothing";
    }
    // Taken after the loop, so the picture shows the explanation for the last case, the refused
    // mailbox.
    ASSERT_TRUE(driver_->grab(testsupport::screenshotPath("MockProviderSignIn", "refused-explanation")));
}

// Yahoo has no provider object in the factory and goes through the web login controller. On the
// mock, that controller still opens, but the card takes the place of its page.
TEST_F(MockProviderSignInTest, OnTheMockAYahooWebLoginIsTheMocksCardAndLoadsNoPage) {
    KestrovaManager::user() = signedUpUser("ann@yahoo.com");
    showInboxSyncFresh();
    ASSERT_TRUE(tapMainButton());
    // The card does not change what top() returns: the web login is the top controller while the
    // card is shown.
    ASSERT_EQ(top()->className(), "EmailLoginWebViewController");
    ASSERT_TRUE(cardShown()) << "the provider's page is played by the mock's card";
    EXPECT_EQ(driver_->text("MockSignInProvider"), localizedString("QK_Mock_SignIn_Yahoo"));
    EXPECT_EQ(driver_->text("MockSignInMailbox"), "ann@yahoo.com");
    ASSERT_TRUE(driver_->grab(testsupport::screenshotPath("MockProviderSignIn", "card-yahoo")));
    EXPECT_TRUE(engine_.requests().empty()) << "no page needs the network on the mock";

    // Cancel is the web login's back; Allow its Done, which starts the scan in sign-up.
    ASSERT_TRUE(tapOnCard("MockSignInCancelButton"));
    // Cancel has to return to the inbox sync before its main button can be tapped for the second
    // attempt.
    ASSERT_TRUE(waitFor([&] { return top()->className() == "SignupSyncInboxViewController"; }));
    ASSERT_TRUE(tapMainButton());
    ASSERT_TRUE(waitFor([&] { return cardShown(); }));
    ASSERT_TRUE(tapOnCard("MockSignInAllowButton"));
    ASSERT_TRUE(waitFor([&] { return onScan(); }));
    // Checked again at the end, so that the record covers both attempts and the step to the scan.
    EXPECT_TRUE(engine_.requests().empty());
    letRunningScanEnd(*driver_);
}

// Here the sign-in starts from a provider's row, with no address known beforehand. The card
// therefore has an editable field, and the address typed there is checked against the provider
// before anything is granted.
TEST_F(MockProviderSignInTest, OnTheMockAProviderPickedWithoutAnAddressOffersOneToEditAndChecksIt) {
    KestrovaManager::user() = signedUpUser("ann@gmail.com");
    show(ui::ViewController::create());
    stack_->pushViewController(ConnectedEmailAddNewEmailViewController::getInstance(), false);
    driver_->settle();
    ASSERT_TRUE(driver_->tap("ConnectedEmailAddNewEmailGoogleRow"));
    driver_->settle();
    ASSERT_TRUE(cardShown()) << "the Google row starts the mock's sign-in";
    EXPECT_EQ(driver_->text("MockSignInMailboxField"), "ann.2@gmail.com")
        << "an address beside the user's own is offered";

    ASSERT_TRUE(driver_->tap("MockSignInMailboxField"));
    retype("ann.work@yahoo.com");
    // An address of the wrong provider keeps the card open with a message, so it can be corrected
    // in place.
    ASSERT_TRUE(tapOnCard("MockSignInAllowButton"));
    EXPECT_TRUE(cardShown()) << "Google does not sign a Yahoo mailbox in";
    EXPECT_EQ(driver_->text("MockSignInError"), localizedString("QK_Mock_SignIn_Not_Google"));
    ASSERT_TRUE(driver_->grab(testsupport::screenshotPath("MockProviderSignIn", "card-edited-wrong-provider")));

    // No new tap on the field is needed, because it keeps the focus after the refused Allow.
    retype("ann.work@gmail.com");
    EXPECT_FALSE(driver_->find("MockSignInError")) << "typing takes the complaint away";
    ASSERT_TRUE(tapOnCard("MockSignInAllowButton"));
    // One controller means that the add screen has been popped and only the plain root is left.
    ASSERT_TRUE(waitFor([&] { return stack_->viewControllers().size() == 1; })) << "the signed-in mailbox returns";
    // The whole list is compared, which also proves that neither the suggested address nor the
    // refused Yahoo one was added.
    EXPECT_EQ(AccountsInScanning::sharedInstance().emailsInScanning(), std::vector<std::string>{"ann.work@gmail.com"});
    ASSERT_TRUE(KestrovaManager::connectedEmail());
    EXPECT_EQ(KestrovaManager::connectedEmail()->emailProviderModel.serverAuthCode,
              MockProviderSignIn::grantedServerAuthCode);
}

// Compares object identity, not behaviour: the factory must return the very objects that the mock
// or the real helpers hand out.
TEST_F(MockProviderSignInTest, TheFactoryHandsOutTheMocksProvidersOnlyOnTheMock) {
    const auto google = EmailProviderFactory::getEmailProvider(EmailProvider::gmail);
    // The cast brings the mock's pointer to the interface type the factory returns, so that the
    // two shared pointers can be compared.
    EXPECT_EQ(google, std::static_pointer_cast<EmailProviderGenericInterface>(MockProviderSignIn::google()));
    EXPECT_EQ(EmailProviderFactory::getEmailProvider(EmailProvider::hotmail),
              EmailProviderFactory::getEmailProvider(EmailProvider::outlook));
    EXPECT_EQ(EmailProviderFactory::getEmailProvider(EmailProvider::outlook),
              std::static_pointer_cast<EmailProviderGenericInterface>(MockProviderSignIn::microsoft()));
    // Yahoo yields null, so callers have to handle a provider without an object; its sign-in is
    // the web login.
    EXPECT_FALSE(EmailProviderFactory::getEmailProvider(EmailProvider::yahoo));
    // Switching in the middle of the test shows that the factory looks at the mode on every call:
    // gmail gave the mock's object above and gives GmailHelper's below.
    Messaging::setMockMode(false);
    EXPECT_EQ(EmailProviderFactory::getEmailProvider(EmailProvider::gmail),
              std::static_pointer_cast<EmailProviderGenericInterface>(GmailHelper::sharedInstance()));
    EXPECT_EQ(EmailProviderFactory::getEmailProvider(EmailProvider::outlook),
              std::static_pointer_cast<EmailProviderGenericInterface>(OutlookHelper::sharedInstance()));
}

// On the real back-end with the settings the app ships: no client ids.
class UnsetClientIdTest : public scenetest::SceneTest {
protected:
    // This fixture builds on SceneTest directly, so it has none of the sync fixture's helpers and
    // brings its own show(), stack and driver.
    void SetUp() override {
        SceneTest::SetUp();
        testing::installAllAppearanceHooks();
        Messaging::setMockMode(false);
    }
    void TearDown() override {
        // The driver shows the stack, so it is released before the base fixture clears up what the
        // screens stand on.
        driver_.reset();
        SceneTest::TearDown();
    }
    // Builds a new navigation stack around the root and returns once it has settled, so callers
    // can tap at once.
    void show(const std::shared_ptr<ui::ViewController>& root) {
        stack_ = ui::NavigationController::create(root);
        driver_ = std::make_unique<ui::testing::UITestDriver>(ui::testing::UITestDriver::show(stack_));
        driver_->settle();
    }

    std::shared_ptr<ui::NavigationController> stack_;
    // Declared after stack_ and therefore destroyed before it, should TearDown not have released
    // it already.
    std::unique_ptr<ui::testing::UITestDriver> driver_;
};

// Covers two ways into a sign-in for both providers. Each must end in an alert that names the
// missing setting and the file it belongs in, with the person still on the same screen.
TEST_F(UnsetClientIdTest, AProviderWithoutItsClientIdSaysWhatIsMissingWhenItsButtonIsTapped) {
    struct Case {
        std::string name, address, provider, setting, file;
    };
    // An empty address selects the add-mailbox road, where a provider row is tapped; an address
    // selects the inbox sync, whose provider follows from the domain.
    const Case cases[] = {
        {"inbox-sync-google", "ann@gmail.com", "Google", "clientID", "ConfigLocal.plist"},
        {"inbox-sync-microsoft", "ann@outlook.com", "Microsoft", "client_id", "OutlookSettings.plist"},
        {"add-mailbox-google", "", "Google", "clientID", "ConfigLocal.plist"},
        {"add-mailbox-microsoft", "", "Microsoft", "client_id", "OutlookSettings.plist"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GlobalVariables::isSignUpFlow() = true;
        KestrovaManager::user() = signedUpUser(c.address.empty() ? "ann@gmail.com" : c.address);
        if (!c.address.empty()) {
            show(SignupSyncInboxViewController::getInstance());
            auto bar = customInputAccessoryView(*stack_->topViewController());
            ASSERT_TRUE(bar);
            ASSERT_TRUE(driver_->tap(bar->bottomButton()));
        } else {
            show(ui::ViewController::create());
            stack_->pushViewController(ConnectedEmailAddNewEmailViewController::getInstance(), false);
            driver_->settle();
            ASSERT_TRUE(driver_->tap(c.provider == "Google" ? "ConnectedEmailAddNewEmailGoogleRow"
                                                            : "ConnectedEmailAddNewEmailMicrosoftRow"));
        }
        driver_->settle();
        auto alert = driver_->alert();
        ASSERT_TRUE(alert) << "the button tells why nothing can start";
        EXPECT_EQ(alert->alertTitle(), localizedString("QK_SignIn_Not_Set_Up_Title", "", c.provider));
        // An alert without a message becomes an empty string here, so the two searches below fail
        // as ordinary expectations.
        const auto message = alert->message().value_or("");
        EXPECT_NE(message.find(c.setting), std::string::npos) << message;
        EXPECT_NE(message.find(c.file), std::string::npos) << message;
        ASSERT_TRUE(driver_->grab(testsupport::screenshotPath("MockProviderSignIn", "not-set-up-" + c.name)));
        ASSERT_TRUE(driver_->tapAlertAction(localizedString("QK_Ok")));
        driver_->settle();
        // A refused or cancelled sign-in on the mock opens the explanation page; a missing client
        // id must not, as the alert has already given the reason.
        EXPECT_FALSE(std::dynamic_pointer_cast<SignupSyncInboxDetailViewController>(stack_->topViewController()))
            << "no explanation page without a word";
        // The add-mailbox road has the plain root and the add screen, so two controllers; the
        // inbox sync is itself the root, so one.
        EXPECT_EQ(stack_->viewControllers().size(), c.address.empty() ? 2u : 1u) << "the person stays where they were";
        // Dropped before the next case, because the assignment in show() would otherwise create
        // the new driver while the old one still exists.
        driver_.reset();
    }
}

}  // namespace
