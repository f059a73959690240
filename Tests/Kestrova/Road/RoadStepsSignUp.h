#pragma once
// The road's steps that need a mailbox provider's sign-in or a new account: sign-up from the welcome screen to
// the footprint sphere (the inbox sync's sign-in, the scan in virtual time), a breach alert from the activity tab
// with its actions, and a mailbox added from settings and removed again. Like the other steps, each is one thing a
// person does, walked only through the UI test driver, keeping a picture of every screen it comes to.
//
// A real provider's sign-in runs in a browser beside the app: those roads' providers are one local sign-in server
// that plays Google and Microsoft, and a browser that follows its redirects on threads of their own; while a
// sign-in runs, the road's waits also give those threads real time. On the built-in mock alone the mock plays the
// providers itself, on a card in the app.

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Kestrova/Core/Extensions/PlainStringExtensions.h"
#include "Platform/UI/App/Application.h"
#include "Platform/UI/Views/Control.h"
#include "Platform/UI/Views/Label.h"
#include "Platform/UI/Lists/TableView.h"
#include "Tests/Kestrova/Road/Road.h"
#include "Tests/Kestrova/Road/RoadSteps.h"
#include "Tests/Support/MailProviderSignIns.h"
#include "Tests/Support/TestSupport.h"

namespace road {

// The road's Google and Microsoft, played by one local sign-in server for the life of the object.
class MailProviders : public testsupport::MailProviderSignIns {
public:
    MailProviders() : MailProviderSignIns("road-") {}
};

// Who signs up, with what.
struct NewUser {
    std::string firstName, lastName, userName, email, password, zipCode, phone, code;
};

class SignUpSteps {
public:
    explicit SignUpSteps(Road& road) : road_(road), driver_(road.driver()), steps_(road) {}

    // On the welcome screen: Get Started, then every profile step, the phone and its code, to the inbox sync.
    void signUp(const NewUser& user) {
        ASSERT_TRUE(road_.waitForView("WelcomeGetStartedButton")) << "the welcome screen shows";
        driver_.settle();
        ASSERT_TRUE(road_.shot("welcome"));
        ASSERT_TRUE(road_.tap("WelcomeGetStartedButton"));
        ASSERT_TRUE(road_.waitForView("SignUpFirstNameField"));
        driver_.settle();
        ASSERT_TRUE(road_.shot("sign-up-full-name"));
        ASSERT_TRUE(road_.typeInto("SignUpFirstNameField", user.firstName));
        ASSERT_TRUE(road_.typeInto("SignUpLastNameField", user.lastName));
        ASSERT_TRUE(road_.waitFor([&] { return enabled("SignUpFullNameNext"); }, 2)) << "Next follows the names";
        ASSERT_TRUE(road_.shot("sign-up-full-name-typed"));
        ASSERT_TRUE(road_.tap("SignUpFullNameNext"));

        // Each step: the fields typed in turn, Next waited for (a ZIP code is looked up, a name is checked after
        // a pause), the picture kept, Next tapped.
        struct Step {
            std::string screen;
            std::vector<std::pair<std::string, std::string>> fields;
            std::string next;
        };
        const std::vector<Step> profile = {
            {"sign-up-user-name", {{"SignUpUserNameField", user.userName}}, "SignUpUserNameNext"},
            {"sign-up-email", {{"SignUpEmailField", user.email}}, "SignUpEmailNext"},
            {"sign-up-password",
             {{"SignUpPasswordField", user.password}, {"SignUpConfirmPasswordField", user.password}},
             "SignUpPasswordNext"},
            {"sign-up-zip-code", {{"SignUpZipCodeField", user.zipCode}}, "SignUpZipCodeNext"},
            {"sign-up-phone", {{"SignUpPhoneNumberField", user.phone}}, "SignUpPhoneNumberNextButton"},
        };
        for (const auto& step : profile) {
            SCOPED_TRACE(step.screen);
            ASSERT_TRUE(road_.waitForView(step.fields.front().first))
                << "the step follows the one before; shown: " << shown();
            driver_.settle();
            for (const auto& [field, text] : step.fields) ASSERT_TRUE(road_.typeInto(field, text));
            ASSERT_TRUE(road_.waitFor([&] { return enabled(step.next); }, 3)) << "Next follows what was typed";
            ASSERT_TRUE(road_.shot(step.screen));
            ASSERT_TRUE(road_.tap(step.next));
            if (step.next == "SignUpPasswordNext") {
                ASSERT_NO_FATAL_FAILURE(declineBiometricOffer());
            }
        }

        ASSERT_TRUE(road_.waitForView("SignUpCodeVerificationField1")) << "the code step follows the phone";
        driver_.settle();
        ASSERT_TRUE(road_.shot("sign-up-code"));
        ASSERT_TRUE(road_.typeInto("SignUpCodeVerificationField1", user.code));
        ASSERT_TRUE(road_.waitFor([&] { return enabled("SignUpCodeVerificationNextButton"); }, 2));
        ASSERT_TRUE(road_.shot("sign-up-code-typed"));
        ASSERT_TRUE(road_.tap("SignUpCodeVerificationNextButton"));
        ASSERT_TRUE(road_.waitForView("SignupSyncInboxScrollView")) << "the inbox sync follows the accepted code";
        driver_.settle();
        ASSERT_TRUE(road_.shot("inbox-sync"));
    }

    // On the inbox sync: the shown mailbox signed in with its provider, the scan watched to its end, and the
    // footprint sphere of the main tab screen.
    void syncInboxAndScan(MailProviders& providers, const std::string& accessToken, const std::string& serverCode) {
        const auto address = driver_.text("SignupSyncInboxEmailAddress");
        ASSERT_FALSE(address.empty()) << "the inbox sync names the mailbox to sign in";
        providers.answerGoogle(address, accessToken, serverCode);
        ASSERT_TRUE(tapTopmost("bottomButton")) << "the inbox sync's main button shows";
        ASSERT_NO_FATAL_FAILURE(whileSigningIn([&] {
            ASSERT_TRUE(road_.waitForView("ScanningHeaderLabel", 10))
                << "the signed-in mailbox is scanned; shown: " << shown();
        }));
        ASSERT_NO_FATAL_FAILURE(watchScanToSphere());
    }

    // On the inbox sync, on the built-in mock: the shown mailbox signed in on the mock's own sign-in card, named
    // there, with no network and no browser; then the scan watched to its end and the footprint sphere.
    void syncInboxOnTheMock() {
        const auto address = driver_.text("SignupSyncInboxEmailAddress");
        ASSERT_FALSE(address.empty()) << "the inbox sync names the mailbox to sign in";
        ASSERT_TRUE(tapTopmost("bottomButton")) << "the inbox sync's main button shows";
        ASSERT_TRUE(road_.waitForView("MockSignInSheet", 3))
            << "Allow Sync opens the mock's sign-in; shown: " << shown();
        driver_.settle();
        EXPECT_EQ(driver_.text("MockSignInMailbox"), address) << "the card names the mailbox that signs in";
        ASSERT_TRUE(road_.shot("mock-sign-in"));
        ASSERT_TRUE(road_.tap("MockSignInAllowButton"));
        ASSERT_TRUE(road_.waitForView("ScanningHeaderLabel", 10))
            << "the signed-in mailbox is scanned; shown: " << shown();
        ASSERT_NO_FATAL_FAILURE(watchScanToSphere());
    }

    // On the scan's progress screen: its steps watched to the end, the main tab screen's first prompts answered,
    // and the footprint sphere.
    void watchScanToSphere() {
        driver_.advance(0.5);
        ASSERT_TRUE(road_.shot("scanning"));
        std::string header = driver_.text("ScanningHeaderLabel");
        bool laterStepShot = false;
        ASSERT_TRUE(road_.waitFor(
            [&] {
                if (!laterStepShot && driver_.find("ScanningHeaderLabel") &&
                    driver_.text("ScanningHeaderLabel") != header) {
                    laterStepShot = road_.shot("scanning-later");
                }
                return driver_.find("Tab0") != nullptr;
            },
            300))
            << "the main tab screen follows the scan";
        driver_.settle();
        ASSERT_NO_FATAL_FAILURE(answerSpherePrompts());
        ASSERT_TRUE(road_.waitForView("FootprintSphereContainer"));
        driver_.advance(1.5);
        ASSERT_TRUE(road_.shot("sphere-after-sign-up"));
    }

    // From any tab: the activity tab's first breach alert, its change-password link followed (the address is only
    // noted, in the in-app browser), and, for a premium member, the call card's number dialled; back to the feed.
    void readBreachAlert(bool premium, const std::string& suffix) {
        ASSERT_TRUE(road_.tap("Tab1"));
        driver_.settle();
        ASSERT_NO_FATAL_FAILURE(answerFirstVisitOverlay("activity-first-visit"));
        ASSERT_TRUE(road_.waitForView("ActivityHomeTable")) << "the activity tab shows its feed";
        driver_.settle();
        ASSERT_TRUE(road_.shot("activity" + suffix));
        ASSERT_TRUE(road_.waitForView("ActivityBreachCard", 3)) << "the feed shows the mock's breach";
        ASSERT_TRUE(road_.tap("ActivityBreachCard"));
        ASSERT_TRUE(road_.waitForView("BreachAlertTable", 3)) << "the breach alert opens";
        driver_.settle();
        ASSERT_TRUE(road_.shot("breach-alert" + suffix));

        auto page = steps_.table("BreachAlertTable");
        ASSERT_TRUE(page);
        auto link = std::dynamic_pointer_cast<ui::Label>(driver_.find("BreachAlertChangePasswordText"));
        for (int drag = 0; drag < 4 && !(link && inView(*link)); ++drag) {
            driver_.drag(page, {0, -250});
            driver_.settle();
            link = std::dynamic_pointer_cast<ui::Label>(driver_.find("BreachAlertChangePasswordText"));
        }
        ASSERT_TRUE(link) << "the change-password sentence shows";
        ASSERT_TRUE(road_.shot("breach-alert-actions" + suffix));
        const auto onLink = pointOnText(*link, localizedString("QK_BreachDetails_ChangePassword_Button"));
        ASSERT_TRUE(onLink) << "the link is drawn in the sentence";
        const auto openedBefore = ui::Application::shared().openedURLs().size();
        ASSERT_TRUE(road_.tapAt(*onLink));
        ASSERT_TRUE(road_.waitFor([&] { return driver_.find("SafariDoneButton") != nullptr; }, 3))
            << "the breached site opens in the in-app browser";
        driver_.settle();
        ASSERT_TRUE(road_.shot("breach-change-password" + suffix));
        const auto opened = ui::Application::shared().openedURLs();
        ASSERT_EQ(opened.size(), openedBefore + 1);
        EXPECT_EQ(opened.back().rfind("https://", 0), 0u) << "only a secure address: " << opened.back();
        ASSERT_TRUE(road_.tap("SafariDoneButton"));
        driver_.settle();

        if (premium) {
            for (int drag = 0; drag < 4 && !driver_.find("BreachAlertCallButton"); ++drag) {
                driver_.drag(page, {0, -250});
                driver_.settle();
            }
            ASSERT_TRUE(driver_.find("BreachAlertCallButton")) << "a premium member gets the call card";
            ASSERT_TRUE(road_.shot("breach-call-card" + suffix));
            ASSERT_TRUE(road_.tap("BreachAlertCallButton"));
            driver_.settle();
            const auto dialled = ui::Application::shared().openedURLs();
            ASSERT_FALSE(dialled.empty());
            EXPECT_EQ(dialled.back().rfind("tel:", 0), 0u) << "the call card dials: " << dialled.back();
            ASSERT_TRUE(road_.shot("breach-call-placed" + suffix));
        } else {
            EXPECT_TRUE(driver_.find("BreachAlertTryPremiumButton") || driver_.find("BreachAlertPremiumOffer"))
                << "a free member is offered premium";
        }
        ASSERT_NO_FATAL_FAILURE(steps_.back());
        ASSERT_TRUE(road_.waitForView("ActivityHomeTable"));
    }

    // On the settings list: connected mailboxes, one added with a Microsoft sign-in, its syncing row, the scan
    // polled to its end with the toast, and the list with the new mailbox; stays on the list.
    void addMailbox(MailProviders& providers, const std::string& address, const std::string& accessToken,
                    const std::string& refreshToken) {
        ASSERT_TRUE(road_.tapRow(steps_.table("SettingsTableView"), {0, 1}));
        driver_.settle();
        ASSERT_NO_FATAL_FAILURE(answerFirstVisitOverlay("connected-mailboxes-first-visit"));
        ASSERT_TRUE(road_.waitForView("ConnectedEmailAddRow")) << "the connected mailboxes show with the add row";
        driver_.settle();
        ASSERT_TRUE(road_.shot("connected-mailboxes"));
        ASSERT_TRUE(road_.tap("ConnectedEmailAddRow"));
        ASSERT_TRUE(road_.waitForView("ConnectedEmailAddNewEmailMicrosoftRow"));
        driver_.settle();
        ASSERT_TRUE(road_.shot("add-mailbox-providers"));
        providers.answerMicrosoft(address, accessToken, refreshToken);
        ASSERT_TRUE(road_.tap("ConnectedEmailAddNewEmailMicrosoftRow"));
        ASSERT_NO_FATAL_FAILURE(whileSigningIn([&] {
            ASSERT_TRUE(road_.waitForView("ConnectedEmailSyncingRow-" + address, 10)) << "the new mailbox syncs";
        }));
        driver_.advance(0.5);
        ASSERT_TRUE(road_.shot("mailbox-syncing"));
        const auto success = localizedString("QK_ConnectedEmail_InApp_Message_Success");
        ASSERT_TRUE(road_.waitForText(success, 60)) << "the scan is polled to its end and the toast says so";
        driver_.advance(0.3);
        ASSERT_TRUE(road_.shot("mailbox-synced-toast"));
        ASSERT_TRUE(road_.waitForView("ConnectedEmailRow-" + address, 3));
        ASSERT_TRUE(road_.waitFor([&] { return !driver_.findText(success); }, 15)) << "the toast goes";
        driver_.settle();
        ASSERT_TRUE(road_.shot("mailbox-added"));
    }

    // On the connected mailboxes: the mailbox's menu, its removal confirmed, the list without it.
    void removeMailbox(const std::string& address) {
        ASSERT_TRUE(road_.tap("ConnectedEmailEllipsis-" + address));
        ASSERT_TRUE(road_.waitForAlert(3)) << "the mailbox's menu shows";
        driver_.settle();
        ASSERT_TRUE(road_.shot("mailbox-menu"));
        ASSERT_TRUE(road_.tapAlertAction("Remove this email"));
        ASSERT_TRUE(road_.waitForAlert(3)) << "removing asks first";
        driver_.settle();
        ASSERT_TRUE(road_.shot("mailbox-remove-confirmation"));
        ASSERT_TRUE(road_.tapAlertAction("Remove"));
        ASSERT_TRUE(road_.waitFor([&] { return !driver_.find("ConnectedEmailRow-" + address) && !driver_.alert(); }, 5))
            << "the mailbox leaves the list";
        driver_.settle();
        ASSERT_TRUE(road_.shot("mailbox-removed"));
        ASSERT_NO_FATAL_FAILURE(steps_.back());
        ASSERT_TRUE(road_.waitForView("SettingsTableView"));
    }

private:
    // What covers the road where it stopped, for a failure's message.
    std::string shown() const {
        std::string what = driver_.topViewController() ? driver_.topViewController()->className() : "(nothing)";
        if (auto presented = driver_.presentedViewController()) what += " under " + presented->className();
        if (auto alert = driver_.alert())
            what += " under the alert " + alert->alertTitle().value_or("") + " / " + alert->message().value_or("");
        return what;
    }
    // Whether the view lies wholly in the window above the tab bar.
    bool inView(const ui::View& view) const {
        const auto frame = view.convertRectTo(view.bounds(), nullptr);
        const auto window = driver_.window()->bounds();
        return frame.minY() >= window.minY() && frame.maxY() <= window.maxY() - 49;
    }
    bool enabled(const std::string& identifier) const {
        auto control = std::dynamic_pointer_cast<ui::Control>(driver_.find(identifier));
        return control && control->isEnabled();
    }
    // The last of several views under one name (each screen's keyboard bar brings its own) that takes the tap.
    bool tapTopmost(const std::string& identifier) {
        auto views =
            driver_.findAll([&](const ui::View& view) { return view.accessibilityIdentifier() == identifier; });
        for (auto it = views.rbegin(); it != views.rend(); ++it) {
            if (road_.tap(*it)) return true;
        }
        return false;
    }
    // Runs `walk` with the road's waits giving the provider's threads real time.
    template <typename Walk>
    void whileSigningIn(const Walk& walk) {
        const double before = road_.realWaitSeconds;
        road_.realWaitSeconds = 0.05;
        walk();
        road_.realWaitSeconds = before;
    }
    void declineBiometricOffer() {
        driver_.settle();
        if (driver_.alert()) {
            ASSERT_TRUE(road_.shot("sign-up-biometric-offer"));
            ASSERT_TRUE(road_.tapAlertAction("Not Now"));
            driver_.settle();
        }
    }
    // A screen's one-time overlay, read and closed.
    void answerFirstVisitOverlay(const std::string& screen) {
        if (!driver_.presentedViewController()) return;
        ASSERT_TRUE(road_.shot(screen));
        ASSERT_TRUE(road_.tapText(localizedString("QK_Got_It")) || road_.tapText("Got it"))
            << "an overlay other than a first visit's: " << driver_.presentedViewController()->className();
        driver_.settle();
    }
    // What the main tab screen asks a new member first, answered.
    void answerSpherePrompts() {
        for (int prompt = 0; prompt < 3 && (driver_.alert() || driver_.presentedViewController()); ++prompt) {
            ASSERT_TRUE(road_.shot("sphere-first-prompt-" + std::to_string(prompt + 1)));
            if (driver_.alert()) {
                ASSERT_TRUE(road_.tapAlertAction("Not Now"))
                    << "an alert other than the mailbox prompt: " << driver_.alert()->alertTitle().value_or("");
            } else {
                ASSERT_NO_FATAL_FAILURE(answerFirstVisitOverlay("sphere-overlay"));
            }
            driver_.settle();
        }
    }
    // A point in the window on `piece` of the label's text, where the label draws it.
    static std::optional<ui::Point> pointOnText(const ui::Label& label, const std::string& piece) {
        const auto& text = label.attributedText() ? label.attributedText()->string() : label.text();
        const auto found = text.find(piece);
        if (found == std::string::npos || piece.size() < 3) return std::nullopt;
        // Characters well inside the piece (UTF-16 positions equal byte positions in these ASCII sentences).
        const int first = static_cast<int>(found) + 1, last = static_cast<int>(found + piece.size()) - 2;
        const auto bounds = label.bounds();
        for (double y = 1; y < bounds.height(); y += 2)
            for (double x = 1; x < bounds.width(); x += 2) {
                const int index = label.characterIndexAt({x, y});
                if (index >= first && index <= last) return label.convertPointTo({x, y}, nullptr);
            }
        return std::nullopt;
    }

    Road& road_;
    ui::testing::UITestDriver& driver_;
    Steps steps_;
};

}  // namespace road
