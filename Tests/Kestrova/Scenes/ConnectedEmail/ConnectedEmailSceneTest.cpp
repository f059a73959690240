/*
 * Drives the connected mailboxes screens through a UI driver and checks rows, alerts, analytics
 * hits and the account stores after each step. ConnectedEmailScreenTest fills the stores from the
 * messaging mock and answers Microsoft sign-ins from a local provider, so sign-ins are waited for
 * in real time while scans run on the virtual clock. ConnectedEmailScanRoadTest builds on it but
 * swaps in a recording back-end once the stores are filled, and its tests give each reply by hand.
 * The stores are shared singletons, so whatever a test needs in them must be there before the list
 * opens.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Kestrova/Scenes/ConnectedEmailAddNewEmailScene/ConnectedEmailAddNewEmailViewController.h"
#include "Kestrova/Scenes/ConnectedEmailScene/ConnectedEmailViewController.h"
#include "Kestrova/Scenes/Settings/SettingsViewController.h"
#include "Kestrova/Core/AccountManager.h"
#include "Kestrova/Core/AccountsInScanning.h"
#include "Kestrova/Core/AppTimer.h"
#include "Kestrova/UI/EmailProvider/MockProviderSignIn.h"
#include "Kestrova/UI/EmailProvider/OutlookHelper.h"
#include "Kestrova/Core/Extensions/PlainStringExtensions.h"
#include "Kestrova/Core/GlobalVariables.h"
#include "Kestrova/Core/KestrovaManager.h"
#include "Kestrova/Core/Messaging/Messaging.h"
#include "Kestrova/Core/Messaging/MessagingMock.h"
#include "Kestrova/UI/SignOutHelper.h"
#include "Kestrova/Core/UserDefaultsHelper.h"
#include "Kestrova/Core/Workers/AccountDiscoveryCompletedWorker.h"
#include "Kestrova/Core/Workers/EmailAccountsWorker.h"
#include "Platform/UI/Drawing/Image.h"
#include "Platform/UI/Navigation/NavigationController.h"
#include "Platform/UI/Views/ImageView.h"
#include "Platform/UI/Views/Label.h"
#include "Platform/UI/Testing/UITestDriver.h"
#include "Tests/Kestrova/Scenes/SceneTestSupport.h"
#include "Tests/Support/FakeAuthorizationServer.h"
#include "Tests/Support/MailProviderSignIns.h"
#include "Tests/Support/RecordingMessaging.h"

using nlohmann::json;
using ui::testing::UITestDriver;

namespace {

// The list's own analytics name; the hits for its menu, its removal prompt and a finished scan add
// a suffix to it.
const std::string page = "/Kestrova/App/Settings/ConnectedEmails";
// Also the address the mock user signs in with. This mailbox is in order, while secondBox is the
// one whose status asks for a reconnect.
const std::string sampleBox = "mock.sampleuser@gmail.com";
const std::string secondBox = "mock.secondmailbox@outlook.com";

// Builds the record by decoding JSON, so the status is given as the service's text ("Active",
// "ReAuthenticate") and not as an enum value. Returns null if the decoding fails.
std::shared_ptr<EmailAccountsResponseModel> mailbox(int id, const std::string& address, const std::string& status) {
    auto decoded =
        EmailAccountsResponseModel::decode({{"emailAccountId", id}, {"emailAddress", address}, {"status", status}});
    return decoded ? *decoded : nullptr;
}

bool contains(const std::vector<std::string>& texts, const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// The connected mailboxes screen as the signed-in mock user meets it: the account store holds the mailbox list
// and the discovered accounts that logging in fetched, and the Microsoft sign-in talks to a local provider.
class ConnectedEmailScreenTest : public scenetest::SceneTest {
protected:
    // The order matters: mock mode and the user come before the two fetches, since those are made
    // for the signed-in user, and the fetches come before any screen is shown, since the list
    // draws what they leave in the account store.
    void SetUp() override {
        SceneTest::SetUp();
        Messaging::setMockMode(true);
        signInAs("mock.sampleuser@gmail.com");
        GlobalVariables::isSignUpFlow() = false;
        EmailAccountsWorker().getEmailAccounts([](bool, std::optional<platform::Error>) {});
        AccountDiscoveryCompletedWorker().getAccountDiscoveryResults([](AccountDiscoveryResponseModel response) {
            if (response.accountModelsArray)
                AccountManager::sharedInstance().setScannedAccountsDict(*response.accountModelsArray);
        });
        // The mock's replies arrive on the virtual clock, so time has to pass here for the two
        // callbacks above to run.
        testsupport::runLoop().advance(2);
        outlook_ = testsupport::installOutlookSignIn(provider_, browser_);
        // Serves the token step of the sign-ins below. Tests add their own /v1.0/me reply, which
        // decides the address the provider reports. The refresh token has a distinctive value so
        // that it can be looked for later in the session and in the analytics text.
        provider_.script("/token", 200, json{{"access_token", "ms-access"}, {"refresh_token", "ms-refresh"}});
    }
    // Takes things down from the screen inwards: the driver, then both references to the Outlook
    // helper, then the browser's outstanding work, which is joined before the base class clears up
    // so that no sign-in outlives its test.
    void TearDown() override {
        driver_.reset();
        testing::setOutlookHelper(nullptr);
        outlook_.reset();
        browser_.joinAll();
        SceneTest::TearDown();
    }

    // Replaces the whole user. It can be called in the middle of a test to change who the next
    // request is made for, which is how the removal test turns the mock's refusal on and off.
    static void signInAs(const std::string& email) {
        User user("mocksampleuser");
        user.setEmail(email);
        KestrovaManager::user() = user;
    }
    // The overlay of the first visit has been seen.
    static void visitedBefore() {
        UserDefaultsHelper::hasNavigatedTo(UserDefaultsHelper::UserDefaultsKeys::didNavigateToEmailAccounts);
    }
    // Makes the screen the root of a new navigation stack and waits until it has settled, so
    // callers can look for views at once.
    void show(std::shared_ptr<ui::ViewController> screen) {
        stack_ = ui::NavigationController::create(std::move(screen));
        // The new driver is built before the old one is released by the assignment. Tests that
        // show a second stack therefore reset driver_ first.
        driver_ = std::make_unique<UITestDriver>(UITestDriver::show(stack_));
        driver_->settle();
    }
    // The list as the app opens it: pushed over settings, whose blue bar it keeps and titles in white.
    void showConnectedEmails() {
        show(SettingsViewController::getInstance());
        stack_->pushViewController(ConnectedEmailViewController::getInstance(), false);
        driver_->settle();
    }
    // Writes the screenshot once the white title can be read: the bar behind it must be the dark blue one.
    void shoot(const std::string& state) {
        // A failed ASSERT leaves only this function, not the test that called it, so the steps
        // after a failed screenshot still run.
        auto title = stack_->navigationBar()->titleLabel();
        ASSERT_TRUE(title) << state;
        EXPECT_EQ(title->textColor(), ui::Color::whiteColor()) << state;
        EXPECT_LT(testsupport::barLightness(*driver_, *stack_), 1.2) << state << ": the white title needs the dark bar";
        ASSERT_TRUE(driver_->grab(testsupport::screenshotPath("ConnectedEmail", state)));
    }
    std::shared_ptr<ui::ViewController> top() const { return stack_->viewControllers().back(); }
    bool shows(const std::string& identifier) const { return driver_->find(identifier) != nullptr; }
    // Waits (in real time) for the provider's sign-in, which runs beside the app, to answer.
    bool waitFor(const std::function<bool()>& done) {
        // Gives up after 10 s and returns false. The screen is settled in either case, so
        // transitions set off by the answer are over before the caller looks; the result itself
        // dates from before that settling.
        bool reached = testsupport::runLoop().runUntil(done, 10.0);
        driver_->settle();
        return reached;
    }
    // Null when the installed messaging is not a MessagingMock.
    std::shared_ptr<MessagingMock> mock() const {
        return std::dynamic_pointer_cast<MessagingMock>(Messaging::instance());
    }

    // Members are destroyed in reverse order, so the provider and the browser, which the Outlook
    // helper was set up with, outlive the helper, the stack and the driver.
    testsupport::FakeAuthorizationServer provider_;
    testsupport::FakeBrowser browser_;
    std::shared_ptr<OutlookHelper> outlook_;
    std::shared_ptr<ui::NavigationController> stack_;
    std::unique_ptr<UITestDriver> driver_;
};

// Follows one mailbox through its whole life: from the settings row to the list, on to the
// provider list, through the Microsoft sign-in and back to the list, where its syncing row turns
// into an ordinary one once the scan completes.
TEST_F(ConnectedEmailScreenTest, AMailboxAddedFromSettingsSyncsIsPolledAndBringsItsResults) {
    visitedBefore();
    show(SettingsViewController::getInstance());
    auto settingsTable = std::dynamic_pointer_cast<ui::TableView>(driver_->find("SettingsTableView"));
    // Section 0, row 1 of the settings table leads to the list. The other tests push the list
    // directly.
    ASSERT_TRUE(driver_->tapRow(settingsTable, {0, 1}));
    driver_->settle();
    ASSERT_TRUE(std::dynamic_pointer_cast<ConnectedEmailViewController>(top()));
    EXPECT_TRUE(shows("ConnectedEmailRow-" + sampleBox));
    EXPECT_TRUE(shows("ConnectedEmailRow-" + secondBox));
    shoot("list");
    EXPECT_EQ(hitsNamed("state", page).size(), 1u);

    ASSERT_TRUE(driver_->tap("ConnectedEmailAddRow"));
    driver_->settle();
    ASSERT_TRUE(std::dynamic_pointer_cast<ConnectedEmailAddNewEmailViewController>(top()));
    auto texts = driver_->visibleTexts();
    EXPECT_TRUE(contains(texts, "Google"));
    EXPECT_TRUE(contains(texts, "Outlook, Hotmail, and Live"));
    ASSERT_TRUE(driver_->grab(testsupport::screenshotPath("ConnectedEmailAddNewEmail", "providers")));
    auto adds = hitsNamed("action", "Add Email");
    ASSERT_EQ(adds.size(), 1u);
    EXPECT_EQ(tag(adds[0], "event61"), "event61");

    // The address the provider reports becomes the mailbox's name; nothing is typed in the app. It
    // must be scripted before the tap, because the sign-in runs beside the test from then on.
    provider_.script("/v1.0/me", 200, json{{"userPrincipalName", "new.box@outlook.com"}});
    ASSERT_TRUE(driver_->tap("ConnectedEmailAddNewEmailMicrosoftRow"));
    // A successful sign-in closes the provider list by itself, so the list being on top again is
    // the sign that it has finished.
    ASSERT_TRUE(waitFor([&] { return std::dynamic_pointer_cast<ConnectedEmailViewController>(top()) != nullptr; }));
    EXPECT_FALSE(GlobalVariables::isSignUpFlow());
    // The address is held apart from the connected mailboxes while its scan runs, and it gets a
    // row of another kind, ConnectedEmailSyncingRow.
    EXPECT_EQ(AccountsInScanning::sharedInstance().emailsInScanning(), std::vector<std::string>{"new.box@outlook.com"});
    EXPECT_TRUE(shows("ConnectedEmailSyncingRow-new.box@outlook.com"));
    EXPECT_TRUE(contains(driver_->visibleTexts(), localizedString("QK_ConnectedEmail_Syncing")));
    // The timeout is off for as long as the scan runs and on again once the scan has ended, as
    // checked further down.
    EXPECT_FALSE(AppTimer::isTimeoutEnabled);
    shoot("syncing");

    // The mock's scan answers "Running" to its first status request and "Completed" to the second, 10 s later.
    auto scan = mock()->emailAccountScansInProgress().back();
    // The first status request has already gone out by the time the list has settled. At 5 s the
    // count is still 1; at 5 + 6 = 11 s the 10 s interval has passed and it is 2.
    EXPECT_EQ(scan->scanCount, 1);
    driver_->advance(5);
    EXPECT_EQ(scan->scanCount, 1);
    EXPECT_TRUE(shows("ConnectedEmailSyncingRow-new.box@outlook.com"));
    driver_->advance(6);
    EXPECT_EQ(scan->scanCount, 2);
    // Leaves time for what follows the "Completed" reply: the mailbox moves from the scanning
    // store to the ordinary rows and the success message appears.
    driver_->advance(2);
    EXPECT_TRUE(AccountsInScanning::sharedInstance().emailsInScanning().empty());
    EXPECT_FALSE(shows("ConnectedEmailSyncingRow-new.box@outlook.com"));
    EXPECT_TRUE(shows("ConnectedEmailRow-new.box@outlook.com"));
    EXPECT_TRUE(contains(driver_->visibleTexts(), localizedString("QK_ConnectedEmail_InApp_Message_Success")));
    EXPECT_TRUE(AppTimer::isTimeoutEnabled);
    EXPECT_EQ(hitsNamed("state", page + "/NewEmailSynced").size(), 1u);
    shoot("scan-complete");
    // The sign-in's credential never reaches the analytics.
    EXPECT_EQ(allAnalyticsText().find("ms-refresh"), std::string::npos);
}

// The strongest contrast ratio (1 to 21) of any pixel in `region` to white, the rows' ground.
double contrastToWhite(const ui::Image& image, const ui::Rect& region) {
    // Turns an sRGB channel between 0 and 1 into linear light, as the WCAG definition of relative
    // luminance asks; the weights further down belong to the same definition and add up to 1.
    auto linear = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    // The region is in points and the pixels are addressed by index. In a snapshot taken at scale
    // 2, a region from y 10 to 24 covers pixel rows 20 to 47.
    const double scale = image.pixelWidth() / image.size().width;
    // Starts at the luminance of white, so an empty or all-white region gives 1.05 / 1.05 = 1. A
    // black pixel gives 1.05 / 0.05 = 21.
    double darkest = 1;
    for (int y = static_cast<int>(region.minY() * scale); y < static_cast<int>(region.maxY() * scale); ++y)
        for (int x = static_cast<int>(region.minX() * scale); x < static_cast<int>(region.maxX() * scale); ++x) {
            const auto c = image.pixelColor(x, y);
            // Text is smoothed at its edges, and those paler pixels would understate its colour.
            // Keeping the minimum measures the core of the strokes.
            darkest = std::min(darkest, 0.2126 * linear(c.red) + 0.7152 * linear(c.green) + 0.0722 * linear(c.blue));
        }
    return 1.05 / (darkest + 0.05);
}

// Compares the rows' geometry for a mailbox in order and for one that needs a reconnect, then
// measures the note's contrast on a rendered snapshot.
TEST_F(ConnectedEmailScreenTest, AMailboxToReconnectSaysSoInItsRowAndEachRowsTextsStandLevelWithItsIcon) {
    visitedBefore();
    showConnectedEmails();
    auto rowOf = [&](const std::string& box) { return driver_->find("ConnectedEmailRow-" + box); };
    ASSERT_TRUE(rowOf(sampleBox) && rowOf(secondBox));
    // Bar, rows, labels and icons have different parents, so their frames can be compared only
    // after conversion to one common coordinate space.
    auto inWindow = [](const std::shared_ptr<ui::View>& v) { return v->convertRectTo(v->bounds(), nullptr); };
    auto firstRow = inWindow(rowOf(sampleBox));
    EXPECT_GE(firstRow.minY(), inWindow(stack_->navigationBar()).maxY() + 8) << "the first row clear of the bar";

    // Collects what a row really shows: its labels with text, in the order of the view tree, and
    // the first image view that holds an image. A hidden view is skipped together with everything
    // under it, so an unused note does not count as a second label.
    auto texts = [&](const std::string& box) {
        std::vector<std::shared_ptr<ui::Label>> shown;
        std::shared_ptr<ui::ImageView> icon;
        std::function<void(const std::shared_ptr<ui::View>&)> walk = [&](const std::shared_ptr<ui::View>& v) {
            if (v->isHidden()) return;
            if (auto label = std::dynamic_pointer_cast<ui::Label>(v); label && !label->text().empty())
                shown.push_back(label);
            if (auto image = std::dynamic_pointer_cast<ui::ImageView>(v); image && image->image() && !icon)
                icon = image;
            for (auto& sub : v->subviews()) walk(sub);
        };
        walk(rowOf(box));
        return std::pair{shown, icon};
    };
    // A mailbox in order: its address alone, level with the middle of its icon.
    auto [fine, fineIcon] = texts(sampleBox);
    ASSERT_EQ(fine.size(), 1u);
    ASSERT_TRUE(fineIcon);
    EXPECT_NEAR(inWindow(fine[0]).midY(), inWindow(fineIcon).midY(), 1);
    // The one to reconnect: its address and, under it, the note, the two centred together on the icon.
    auto [toReconnect, icon] = texts(secondBox);
    ASSERT_EQ(toReconnect.size(), 2u);
    auto note = std::dynamic_pointer_cast<ui::Label>(driver_->find("ConnectedEmailNeedsReconnect"));
    ASSERT_TRUE(note);
    EXPECT_EQ(note->text(), localizedString("QK_ConnectedEmail_Needs_Reconnect"));
    // The labels come in tree order, so the first is taken as the address; the next check confirms
    // that it stands above the note.
    const auto address = inWindow(toReconnect[0]), noteRect = inWindow(note);
    EXPECT_LT(address.maxY(), noteRect.minY() + 0.5);
    // The middle of the two texts taken as one block. With an address from 10 to 28 and a note
    // from 30 to 44 that is (10 + 44) / 2 = 27, which may differ from the icon's middle by up to
    // 4.
    EXPECT_NEAR((address.minY() + noteRect.maxY()) / 2, inWindow(icon).midY(), 4);
    auto shot = driver_->window()->snapshot(2);
    // 4.5 is the WCAG minimum for normal text. On white it asks for a pixel with a luminance of at
    // most 1.05 / 4.5 - 0.05, about 0.183.
    EXPECT_GE(contrastToWhite(*shot, noteRect), 4.5) << "the note reads on the white row";
    shoot("list-needs-reconnect");
}

TEST_F(ConnectedEmailScreenTest, AFailedOrCancelledSignInKeepsTheProviderListOpen) {
    visitedBefore();
    showConnectedEmails();
    ASSERT_TRUE(driver_->tap("ConnectedEmailAddRow"));
    driver_->settle();
    // Answers as a provider does when the person declines. The state is echoed because an OAuth
    // client uses it to match the redirect to its own request.
    provider_.setRedirectRule([](const auto& query) { return "error=access_denied&state=" + query.at("state"); });
    ASSERT_TRUE(driver_->tap("ConnectedEmailAddNewEmailMicrosoftRow"));
    // The provider list stays as it is after a refusal, so there is no change on screen to wait
    // for; the error message left in the session marks the end of the sign-in.
    waitFor([&] {
        return KestrovaManager::connectedEmail() && KestrovaManager::connectedEmail()->emailProviderModel.errorMessage;
    });
    driver_->settle();
    EXPECT_TRUE(std::dynamic_pointer_cast<ConnectedEmailAddNewEmailViewController>(top()));
    EXPECT_TRUE(AccountsInScanning::sharedInstance().emailsInScanning().empty());
    // The refusal is not announced: no alert is raised, and nothing was added to the mailboxes in
    // scanning.
    EXPECT_FALSE(driver_->alert());

    // Back leads to the list with nothing syncing.
    stack_->popViewController(false);
    driver_->settle();
    EXPECT_TRUE(shows("ConnectedEmailAddRow"));
}

// On the mock, as the app runs it: both provider rows and Reconnect open the mock's sign-in, which offers a mailbox
// (or names the one being reconnected); Cancel leaves the person where they were, Allow brings the mailbox back to
// the list syncing.
TEST_F(ConnectedEmailScreenTest, OnTheMockBothProviderRowsAndReconnectSignInOnTheMocksCard) {
    testing::setProvidersPlayedByMock(std::nullopt);
    visitedBefore();
    showConnectedEmails();
    // The card answers once it has gone, in virtual time: the mock needs no real time at all.
    auto syncing = [&](const std::string& box) {
        for (int step = 0; step < 30 && !shows("ConnectedEmailSyncingRow-" + box); ++step) driver_->advance(0.1);
        return shows("ConnectedEmailSyncingRow-" + box);
    };

    ASSERT_TRUE(driver_->tap("ConnectedEmailAddRow"));
    driver_->settle();
    ASSERT_TRUE(driver_->tap("ConnectedEmailAddNewEmailGoogleRow"));
    driver_->settle();
    ASSERT_TRUE(shows("MockSignInSheet")) << "the Google row opens the mock's sign-in";
    EXPECT_NE(driver_->text("MockSignInMailboxField").find("@gmail.com"), std::string::npos);
    ASSERT_TRUE(driver_->grab(testsupport::screenshotPath("ConnectedEmailAddNewEmail", "mock-card-google")));
    ASSERT_TRUE(driver_->tap("MockSignInCancelButton"));
    driver_->settle();
    ASSERT_TRUE(std::dynamic_pointer_cast<ConnectedEmailAddNewEmailViewController>(top())) << "Cancel stays";
    auto row = std::dynamic_pointer_cast<ui::TableViewCell>(driver_->find("ConnectedEmailAddNewEmailGoogleRow"));
    ASSERT_TRUE(row);
    EXPECT_TRUE(row->isSelected()) << "the row tried is marked";
    ASSERT_TRUE(driver_->grab(testsupport::screenshotPath("ConnectedEmailAddNewEmail", "mock-cancelled")));

    ASSERT_TRUE(driver_->tap("ConnectedEmailAddNewEmailMicrosoftRow"));
    driver_->settle();
    ASSERT_TRUE(shows("MockSignInSheet")) << "the Microsoft row opens the mock's sign-in";
    // The mock chooses the address it offers, so it is read from the card and used to find the
    // rows from here on.
    const auto offered = driver_->text("MockSignInMailboxField");
    ASSERT_NE(offered.find("@outlook.com"), std::string::npos) << offered;
    ASSERT_TRUE(driver_->tap("MockSignInAllowButton"));
    ASSERT_TRUE(syncing(offered)) << "the offered mailbox syncs";
    driver_->settle();
    shoot("mock-added-syncing");
    // The mock's scan answers "Completed" to its second status request, 10 s after the first.
    for (int step = 0; step < 30 && !shows("ConnectedEmailRow-" + offered); ++step) driver_->advance(1);
    EXPECT_TRUE(shows("ConnectedEmailRow-" + offered)) << "the added mailbox is scanned and listed";
    // The toast that says so goes by itself.
    for (int step = 0; step < 20 && driver_->presentedViewController(); ++step) driver_->advance(1);

    // The address is looked up by status, so the test does not depend on which mailbox the mock
    // marks. With several such mailboxes the last one would be taken.
    std::string toReconnect;
    for (const auto& box : AccountManager::sharedInstance().getConnectedEmailAddressArray())
        if (box->status == EmailAccountStatus::reAuthenticate && box->emailAddress) toReconnect = *box->emailAddress;
    ASSERT_FALSE(toReconnect.empty()) << "the mock lists a mailbox that asks to be reconnected";
    ASSERT_TRUE(driver_->tap("ConnectedEmailEllipsis-" + toReconnect));
    driver_->settle();
    ASSERT_TRUE(driver_->tapAlertAction("Reconnect"));
    driver_->settle();
    ASSERT_TRUE(shows("MockSignInSheet")) << "Reconnect opens the mock's sign-in";
    // When reconnecting, the card names a given mailbox, under another identifier than the field
    // that offers one when adding.
    EXPECT_EQ(driver_->text("MockSignInMailbox"), toReconnect) << "for the mailbox being reconnected";
    ASSERT_TRUE(driver_->grab(testsupport::screenshotPath("ConnectedEmail", "mock-reconnect-card")));
    ASSERT_TRUE(driver_->tap("MockSignInAllowButton"));
    ASSERT_TRUE(syncing(toReconnect)) << "the reconnected mailbox syncs";
    driver_->settle();
    shoot("mock-reconnect-syncing");
    // The reconnected mailbox is still being scanned here, and that scan is let run out before the
    // fixture is taken down.
    letRunningScanEnd(*driver_);
}

// Takes one removal through its menu, its confirmation, a refusal and a retry. The mailbox may
// leave the list only after the attempt that succeeds.
TEST_F(ConnectedEmailScreenTest, RemovingAMailboxAsksFirstAndOffersARetryWhenItFails) {
    visitedBefore();
    showConnectedEmails();
    ASSERT_TRUE(driver_->tap("ConnectedEmailEllipsis-" + sampleBox));
    driver_->settle();
    auto menu = driver_->alert();
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->message(), sampleBox);
    auto texts = driver_->visibleTexts();
    EXPECT_TRUE(contains(texts, "Remove this email"));
    // The menu depends on the mailbox's status: this one is in order, so it is offered removal but
    // no reconnect.
    EXPECT_FALSE(contains(texts, "Reconnect"));
    EXPECT_EQ(hitsNamed("state", page + "/Overlay/ViewEmailDetails").size(), 1u);
    shoot("mailbox-menu");

    ASSERT_TRUE(driver_->tapAlertAction("Remove this email"));
    driver_->settle();
    ASSERT_TRUE(driver_->alert());
    EXPECT_EQ(driver_->alert()->alertTitle(), localizedString("QK_Remove_Alert_Title"));
    EXPECT_EQ(hitsNamed("state", page + "/Overlay/RemoveEmail").size(), 1u);
    shoot("remove-confirmation");

    // The service refuses the first attempt.
    signInAs(MessagingMock::failUserEmail);
    ASSERT_TRUE(driver_->tapAlertAction("Remove"));
    driver_->advance(2);
    ASSERT_TRUE(driver_->alert());
    EXPECT_EQ(driver_->alert()->alertTitle(), localizedString("QK_Remove_Email_Unsuccessful"));
    EXPECT_TRUE(shows("ConnectedEmailRow-" + sampleBox));
    shoot("remove-failed");

    signInAs("mock.sampleuser@gmail.com");
    // The retry starts from the failure alert itself; neither the mailbox's menu nor the
    // confirmation is opened again.
    ASSERT_TRUE(driver_->tapAlertAction("Try Again"));
    driver_->advance(2);
    EXPECT_FALSE(driver_->alert());
    EXPECT_FALSE(shows("ConnectedEmailRow-" + sampleBox));
    EXPECT_TRUE(shows("ConnectedEmailRow-" + secondBox));
    EXPECT_TRUE(shows("ConnectedEmailAddRow"));
    auto remaining = AccountManager::sharedInstance().getConnectedEmailAddressArray();
    ASSERT_EQ(remaining.size(), 1u);
    EXPECT_EQ(remaining[0]->emailAddress, secondBox);
    // Two requests were made, but each of these actions is counted once: Try Again does not report
    // "Remove" a second time.
    EXPECT_EQ(hitsNamed("action", "Remove Email").size(), 1u);
    EXPECT_EQ(hitsNamed("action", "Remove").size(), 1u);
    shoot("removed");
}

// Tries the same reconnect twice. An account with another address is turned away with an alert and
// nothing is scanned; the right one replaces the mailbox's ordinary row with a syncing row.
TEST_F(ConnectedEmailScreenTest, ReconnectAcceptsOnlyTheMailboxItAskedFor) {
    visitedBefore();
    showConnectedEmails();
    ASSERT_TRUE(driver_->tap("ConnectedEmailEllipsis-" + secondBox));
    driver_->settle();
    EXPECT_TRUE(contains(driver_->visibleTexts(), "Reconnect"));
    shoot("reconnect-menu");

    provider_.script("/v1.0/me", 200, json{{"userPrincipalName", "someone.else@outlook.com"}});
    ASSERT_TRUE(driver_->tapAlertAction("Reconnect"));
    // Checked straight after the tap, with no settling in between: the flag is raised as the
    // sign-in starts, not when the provider answers.
    EXPECT_TRUE(GlobalVariables::isUserPromptPresent());
    ASSERT_TRUE(waitFor([&] {
        auto alert = driver_->alert();
        return alert && alert->alertTitle() == localizedString("QK_ConnectedEmail_Reconnect_Wrong_Mailbox_Title");
    }));
    EXPECT_EQ(driver_->alert()->alertTitle(), localizedString("QK_ConnectedEmail_Reconnect_Wrong_Mailbox_Title"));
    ASSERT_TRUE(driver_->alert()->message());
    // The alert names the mailbox that was expected, so the person knows which account to choose.
    EXPECT_NE(driver_->alert()->message()->find(secondBox), std::string::npos);
    EXPECT_TRUE(AccountsInScanning::sharedInstance().emailsInScanning().empty());
    shoot("reconnect-wrong-mailbox");
    ASSERT_TRUE(driver_->tapAlertAction(localizedString("QK_Ok")));

    // The same mailbox, whatever the letter case the provider reports, is scanned again.
    provider_.script("/v1.0/me", 200, json{{"userPrincipalName", "Mock.SecondMailbox@Outlook.com"}});
    // The wrong account left the row and its menu in place, so the reconnect can simply be started
    // again.
    ASSERT_TRUE(driver_->tap("ConnectedEmailEllipsis-" + secondBox));
    driver_->settle();
    ASSERT_TRUE(driver_->tapAlertAction("Reconnect"));
    ASSERT_TRUE(waitFor([&] { return !AccountsInScanning::sharedInstance().emailsInScanning().empty(); }));
    // The store keeps the spelling of the list, not the mixed-case one the provider reported. The
    // syncing row is found under that same spelling.
    EXPECT_EQ(AccountsInScanning::sharedInstance().emailsInScanning(), std::vector<std::string>{secondBox});
    EXPECT_TRUE(shows("ConnectedEmailSyncingRow-" + secondBox));
    EXPECT_FALSE(shows("ConnectedEmailRow-" + secondBox));
    ASSERT_TRUE(KestrovaManager::connectedEmail());
    // The session now holds the token from the reply scripted in SetUp.
    EXPECT_EQ(KestrovaManager::connectedEmail()->emailProviderModel.refreshToken, "ms-refresh");
    shoot("reconnect-syncing");
}

// A mailbox listed without "@" is all domain: "outlook" names the Microsoft sign-in, which starts.
TEST_F(ConnectedEmailScreenTest, ReconnectingAMailboxWrittenWithoutAnAtSignTakesTheWholeTextAsItsDomain) {
    auto mailboxes = AccountManager::sharedInstance().getConnectedEmailAddressArray();
    // The status makes the menu offer Reconnect. The record has to be in the store before the list
    // is shown.
    mailboxes.push_back(mailbox(99, "outlook", "ReAuthenticate"));
    AccountManager::sharedInstance().setConnectedEmailAddressArray(mailboxes);
    visitedBefore();
    showConnectedEmails();
    // Cleared here so that the check after the tap can only be met by the reconnect raising it.
    GlobalVariables::isUserPromptPresent() = false;
    // Pages opened earlier stay in the browser's list, so the start of the sign-in shows as growth
    // over this count.
    const auto opened = browser_.opened().size();
    ASSERT_TRUE(driver_->tap("ConnectedEmailEllipsis-outlook"));
    driver_->settle();
    ASSERT_TRUE(contains(driver_->visibleTexts(), "Reconnect"));
    provider_.script("/v1.0/me", 200, json{{"userPrincipalName", "ann@outlook.com"}});
    ASSERT_TRUE(driver_->tapAlertAction("Reconnect"));
    EXPECT_TRUE(GlobalVariables::isUserPromptPresent());
    EXPECT_TRUE(waitFor([&] { return browser_.opened().size() > opened; })) << "the Microsoft sign-in starts";
    // The sign-in runs to its end, where another account than the one listed is turned away.
    ASSERT_TRUE(waitFor([&] {
        auto alert = driver_->alert();
        return alert && alert->alertTitle() == localizedString("QK_ConnectedEmail_Reconnect_Wrong_Mailbox_Title");
    }));
    shoot("reconnect-without-at-sign");
}

// Mailboxes being scanned count towards the limit like connected ones. With a limit of 3, 2 + 0
// and 1 + 1 leave room for the add row, while 2 + 1 and 3 + 0 replace it with the message.
TEST_F(ConnectedEmailScreenTest, TheMailboxLimitHidesTheAddRowAndSaysSo) {
    visitedBefore();
    struct Case {
        const char* name;
        std::vector<std::string> connected;
        std::vector<std::string> syncing;
        bool addRow;
        bool limitMessage;
    };
    const std::vector<Case> cases = {
        {"two of three", {"a@gmail.com", "b@gmail.com"}, {}, true, false},
        {"one and one syncing", {"a@gmail.com"}, {"c@gmail.com"}, true, false},
        {"two and one syncing", {"a@gmail.com", "b@gmail.com"}, {"c@gmail.com"}, false, true},
        {"three", {"a@gmail.com", "b@gmail.com", "d@gmail.com"}, {}, false, true},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        std::vector<std::shared_ptr<EmailAccountsResponseModel>> records;
        int id = 1;
        for (const auto& address : testCase.connected) records.push_back(mailbox(id++, address, "Active"));
        // The stores outlast a round of the loop, so both are reset each time: the connected list
        // is overwritten, and the scanning list is emptied before this case's addresses go in.
        AccountManager::sharedInstance().setConnectedEmailAddressArray(records);
        AccountsInScanning::sharedInstance().removeAllFromInScanning();
        for (const auto& address : testCase.syncing) AccountsInScanning::sharedInstance().addToInScanning(address);
        GlobalVariables::maxAccountsAllowed() = 3;
        // Hits from earlier rounds remain, so a new one is recognised by the count rising above
        // this value. The fourth case, for example, starts with the hit of the third already
        // there.
        auto maxHits = hitsNamed("action", "MaxNumberOfEmailsLinked").size();
        showConnectedEmails();
        EXPECT_EQ(shows("ConnectedEmailAddRow"), testCase.addRow);
        EXPECT_EQ(contains(driver_->visibleTexts(), localizedString("QK_ConnectedEmail_MaximumAccounts_Message")),
                  testCase.limitMessage);
        EXPECT_EQ(hitsNamed("action", "MaxNumberOfEmailsLinked").size() > maxHits, testCase.limitMessage);
        // A single listed mailbox offers no menu.
        auto ellipsis = driver_->find("ConnectedEmailEllipsis-a@gmail.com");
        // Only connected mailboxes count here: with one connected and one syncing, the connected
        // one still has no menu.
        EXPECT_EQ(ellipsis && !ellipsis->isHidden(), testCase.connected.size() > 1);
        // Of the two cases at the limit only the last has nothing syncing, so the picture is
        // written once.
        if (testCase.limitMessage && testCase.syncing.empty()) {
            shoot("limit-reached");
        }
        // Releases this round's window before the next round builds its own.
        driver_.reset();
    }
}

// Leaves out visitedBefore(), so the list opens as on a first visit. Closing the overlay must be
// remembered: the second opening shows none, and the hit count stays at 1.
TEST_F(ConnectedEmailScreenTest, TheFirstVisitOfEachUserShowsTheOverlayOnce) {
    showConnectedEmails();
    auto texts = driver_->visibleTexts();
    EXPECT_TRUE(contains(texts, localizedString("QK_ConnectedEmail_ActionSheet_Heading")));
    EXPECT_TRUE(contains(texts, localizedString("QK_Got_It")));
    EXPECT_EQ(hitsNamed("state", "/Kestrova/AppActivity/Overlay/SeeMoreOfYourFootprint").size(), 1u);
    shoot("first-visit-overlay");
    ASSERT_TRUE(driver_->tapText(localizedString("QK_Got_It")));
    driver_->settle();
    EXPECT_FALSE(contains(driver_->visibleTexts(), localizedString("QK_ConnectedEmail_ActionSheet_Heading")));
    driver_.reset();

    showConnectedEmails();
    EXPECT_FALSE(contains(driver_->visibleTexts(), localizedString("QK_ConnectedEmail_ActionSheet_Heading")));
    EXPECT_EQ(hitsNamed("state", "/Kestrova/AppActivity/Overlay/SeeMoreOfYourFootprint").size(), 1u);
}

TEST_F(ConnectedEmailScreenTest, SigningOutEmptiesTheMailboxesInScanning) {
    // Put straight into the store, since signing out has to clear it even when no list screen was
    // ever opened.
    AccountsInScanning::sharedInstance().addToInScanning("new.box@outlook.com");
    SignOutHelper::signOut();
    EXPECT_TRUE(AccountsInScanning::sharedInstance().emailsInScanning().empty());
}

// The scan roads on a back-end that answers only when told, in virtual time.
class ConnectedEmailScanRoadTest : public ConnectedEmailScreenTest {
protected:
    // The base class comes first because it loads the mailbox list and the discovered accounts
    // from the mock. Swapped in any earlier, the recording back-end would hold those requests
    // unanswered.
    void SetUp() override {
        ConnectedEmailScreenTest::SetUp();
        visitedBefore();
        testing::setMessagingInstance(recording_);
    }
    // Adds the mailbox as another screen would and comes back to the list, which starts its scan.
    void addAndReturn(const std::string& address) {
        KestrovaManager::connectedEmail() = ConnectedEmail(address);
        // A typed password belongs to a mailbox added without a provider's sign-in. It gives the
        // first test a value whose removal from the session can be checked.
        KestrovaManager::connectedEmail()->emailProviderModel.password = "  typed pass  ";
        AccountsInScanning::sharedInstance().addToInScanning(address);
        // The first call opens the list. Later calls cover it with an empty screen and uncover it
        // again, because the list starts scans for newly added addresses when it appears.
        if (!driver_) {
            showConnectedEmails();
            return;
        }
        stack_->pushViewController(ui::ViewController::create(), false);
        driver_->settle();
        stack_->popViewController(false);
        driver_->settle();
    }
    // Reads the scan id from the index-th status request still waiting for an answer, oldest
    // first. A missing request or id gives an empty string, so a comparison with a real id fails
    // instead of reading past the end.
    std::string statusScanId(std::size_t index) const {
        auto calls = recording_->callsOf("scanStatusScanidPost");
        return index < calls.size() ? calls[index].body.value("scanId", std::string()) : std::string();
    }
    // Counts unanswered requests: a call leaves the recorded list once it is answered or taken. A
    // count of 1 after an answer therefore means that a new request was made.
    std::size_t pending(const std::string& operation) const { return recording_->callsOf(operation).size(); }

    // The fixture keeps its own reference, so a test can go on answering requests through the
    // object the app sends them to.
    std::shared_ptr<RecordingMessaging> recording_ = std::make_shared<RecordingMessaging>();
};

// Runs two scans side by side and checks that each keeps its own id and its own number of
// requests. A shared id would mix up the status requests, and a shared counter would end both
// scans after about half their allowance.
TEST_F(ConnectedEmailScanRoadTest, EachScanAsksAboutItsOwnIdAndCountsItsOwnRequests) {
    addAndReturn("first@gmail.com");
    ASSERT_EQ(pending("ingestEmailScanPost"), 1u);
    // The typed password went with the request and is gone from the session.
    EXPECT_FALSE(KestrovaManager::connectedEmail()->emailProviderModel.password);
    recording_->succeed("ingestEmailScanPost", json{{"scanId", "111"}});
    ASSERT_EQ(statusScanId(0), "111");

    addAndReturn("second@gmail.com");
    // The first scan's status request is deliberately still open here, so two roads are now
    // waiting at once.
    recording_->succeed("ingestEmailScanPost", json{{"scanId", "222"}});
    ASSERT_EQ(pending("scanStatusScanidPost"), 2u);
    EXPECT_EQ(statusScanId(1), "222");
    shoot("two-syncing");
    // The scans go on after the user has left the list (and without its spinning rows to draw).
    stack_->popViewController(false);
    driver_->settle();

    // The first road runs 89 times; a reply that is not a status counts like any other. The second road
    // answers too, but neither shortens the other's allowance.
    for (int request = 1; request < ConnectedEmailInteractor::maxRetryLimit; ++request) {
        // Answered straight away (each reply is delivered on the main thread as it comes), then 10 s pass.
        recording_->take("scanStatusScanidPost")
            .success(request % 2 ? json{{"Status", "Running"}} : json{{"unexpected", 1}});
        // The oldest request is taken first, so the call above answered scan 111 and this one
        // answers 222. Both ask again after 10 s in the same order, which keeps the pairing right
        // in each round.
        recording_->take("scanStatusScanidPost").success(json{{"Status", "Running"}});
        testsupport::runLoop().advance(10);
        ASSERT_EQ(pending("scanStatusScanidPost"), 2u) << request;
        EXPECT_EQ(statusScanId(0), "111");
        EXPECT_EQ(statusScanId(1), "222");
    }
    // The 90th reply of the first road ends it; the second, which started later, carries on.
    recording_->succeed("scanStatusScanidPost", json{{"Status", "Running"}});
    // The limit is 90 replies. The loop gave each road 89, so one more ends the first, while the
    // second still has its last reply to come.
    EXPECT_EQ(AccountsInScanning::sharedInstance().emailsInScanning(), std::vector<std::string>{"second@gmail.com"});
    // The second road's 90th reply is "Completed", so it finishes properly on the last request it
    // is allowed, and the accounts are fetched.
    recording_->succeed("scanStatusScanidPost", json{{"Status", "Completed"}});
    ASSERT_EQ(pending("userAccountsGet"), 1u);
    recording_->succeed("userAccountsGet", json{{"brandDetails", json::array()}});
    EXPECT_TRUE(AccountsInScanning::sharedInstance().emailsInScanning().empty());
    // The success toast slides in over settings, stays its while and goes, as a person sees it.
    driver_->advance(10);
}

// A failed scan leaves the scanning store at once, but the message waits for a fresh mailbox list.
// That list is requested after growing pauses until one arrives or the screen goes away.
TEST_F(ConnectedEmailScanRoadTest, AFailedScanIsFetchedAgainLaterEachTimeAndNeverOnceTheScreenIsGone) {
    addAndReturn("first@gmail.com");
    recording_->succeed("ingestEmailScanPost", json{{"scanId", "111"}});
    recording_->succeed("scanStatusScanidPost", json{{"Status", "Error"}});
    EXPECT_TRUE(AccountsInScanning::sharedInstance().emailsInScanning().empty());
    EXPECT_TRUE(AppTimer::isTimeoutEnabled);
    // 5 s, then 10 s, then 20 s between the fetches while they fail.
    const double waits[] = {5, 10, 20};
    for (double wait : waits) {
        driver_->advance(wait - 0.5);
        EXPECT_EQ(pending("emailAccountsGet"), 0u) << wait;
        driver_->advance(1);
        ASSERT_EQ(pending("emailAccountsGet"), 1u) << wait;
        // Failing the request starts the next pause, twice as long as the one before. The failure
        // also takes it off the recorded list, so the next round starts from 0 again.
        recording_->fail("emailAccountsGet", platform::Error{"NSURLErrorDomain", -1001, "timed out"});
    }
    // A list at last: the failure toast, naming the credentials since a listed mailbox must sign in again.
    driver_->advance(41);
    ASSERT_EQ(pending("emailAccountsGet"), 1u);
    recording_->succeed("emailAccountsGet", json{{"maxAccountsAllowed", 3}, {"emailAccounts", json::array()}});
    driver_->settle();
    EXPECT_TRUE(
        contains(driver_->visibleTexts(), localizedString("QK_ConnectedEmail_InApp_Invalid_Credentials_Failure")));
    shoot("scan-failed-toast");

    // Another failure, then the screen goes away: nothing is fetched any more.
    addAndReturn("second@gmail.com");
    recording_->fail("ingestEmailScanPost", platform::Error{"NSURLErrorDomain", -1009, "offline"});
    // The screen leaves while the first pause is still running, so this covers a fetch that is
    // already due and not only later ones.
    stack_->popViewController(false);
    driver_->settle();
    // Far longer than the 5 s first pause, so a pause that had survived the screen would show up
    // as a request.
    driver_->advance(120);
    EXPECT_EQ(pending("emailAccountsGet"), 0u);
}

// Without an id there is nothing to ask the status of, so the scan ends on the ingest reply
// itself: no status request goes out and the syncing row disappears.
TEST_F(ConnectedEmailScanRoadTest, AnIngestReplyWithoutAScanIdEndsTheScanAtOnce) {
    addAndReturn("first@gmail.com");
    recording_->succeed("ingestEmailScanPost", json{{"scanId", ""}});
    EXPECT_TRUE(AccountsInScanning::sharedInstance().emailsInScanning().empty());
    EXPECT_EQ(pending("scanStatusScanidPost"), 0u);
    EXPECT_FALSE(shows("ConnectedEmailSyncingRow-first@gmail.com"));
    // The same address added again is scanned again.
    addAndReturn("first@gmail.com");
    // The first ingest request was answered and no longer counts, so this one belongs to the
    // second attempt. The address was not remembered as already scanned.
    EXPECT_EQ(pending("ingestEmailScanPost"), 1u);
}

// The "Running" reply leaves the next status request due in 10 s when the user signs out. Three
// such intervals then pass, and that request must not be sent.
TEST_F(ConnectedEmailScanRoadTest, AScanStopsAskingOnceTheUserHasSignedOut) {
    addAndReturn("first@gmail.com");
    recording_->succeed("ingestEmailScanPost", json{{"scanId", "111"}});
    recording_->succeed("scanStatusScanidPost", json{{"Status", "Running"}});
    SignOutHelper::signOut();
    testsupport::runLoop().advance(30);
    EXPECT_EQ(pending("scanStatusScanidPost"), 0u);
}

}  // namespace
