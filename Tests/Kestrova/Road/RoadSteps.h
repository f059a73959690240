#pragma once
// The steps of the road, each one thing a person does, walked only through the UI test driver: taps, typing and
// swipes on what the screen shows, found by accessibility identifier or text. A step keeps a picture of every
// screen it comes to. Steps start and end where their comment says, so a road is a list of them.
//
// Sign-up with the inbox sync and the scan, a breach alert and its actions, and adding and removing a mailbox
// are in RoadStepsSignUp.h. The recovery roads walk on through the code screen in RecoveryRoadTest.cpp.

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "Kestrova/Core/Extensions/PlainStringExtensions.h"
#include "Platform/UI/Views/Button.h"
#include "Platform/UI/Lists/CollectionView.h"
#include "Platform/UI/Lists/ScrollView.h"
#include "Platform/UI/Lists/TableView.h"
#include "Tests/Kestrova/Road/Road.h"

namespace road {

using Direction = ui::testing::UITestDriver::Direction;

class Steps {
public:
    explicit Steps(Road& road) : road_(road), driver_(road.driver()) {}

    // At a normal launch: the Wi-Fi notice over the welcome screen, accepted.
    void acceptWiFiNotice() {
        ASSERT_TRUE(road_.waitForAlert(5)) << "the Wi-Fi notice shows at launch";
        driver_.settle();
        ASSERT_TRUE(road_.shot("wifi-notice"));
        ASSERT_TRUE(road_.tapAlertAction(localizedString("QK_WiFi_Notice_Accept")));
        driver_.settle();
    }

    // On the welcome screen: to the login screen.
    void openLogin() {
        ASSERT_TRUE(road_.waitForView("WelcomeLoginButton")) << "the welcome screen shows";
        ASSERT_TRUE(road_.shot("welcome"));
        ASSERT_TRUE(road_.tap("WelcomeLoginButton"))
            << "covered by: " << (driver_.alert() ? driver_.alert()->alertTitle().value_or("an alert") : "")
            << (driver_.presentedViewController() ? driver_.presentedViewController()->className() : "");
        ASSERT_TRUE(road_.waitForView("LoginItem"));
        driver_.settle();
    }

    // On the login screen: types the name and password and taps Log In.
    void submitLogin(const std::string& userName, const std::string& password, const std::string& screen = "login") {
        ASSERT_TRUE(road_.typeInto("LoginUsernameField", userName))
            << "covered by: " << (driver_.alert() ? driver_.alert()->alertTitle().value_or("an alert") : "")
            << (driver_.presentedViewController() ? driver_.presentedViewController()->className() : "") << " on "
            << (driver_.topViewController() ? driver_.topViewController()->className() : "");
        ASSERT_TRUE(road_.typeInto("LoginPasswordField", password));
        driver_.advance(0.2);
        ASSERT_TRUE(road_.shot(screen));
        ASSERT_TRUE(road_.tap("LoginItem"));
    }

    // On the login screen: logs in and comes to the home tab's sphere, answering the mailbox prompt if one shows.
    void logIn(const std::string& userName, const std::string& password) {
        ASSERT_NO_FATAL_FAILURE(submitLogin(userName, password));
        ASSERT_NO_FATAL_FAILURE(comeToSphere());
    }

    // After a login: the main tab screen and the home tab's sphere, the mailbox prompt answered if one shows.
    void comeToSphere() {
        ASSERT_TRUE(road_.waitForView("Tab0")) << "the main tab screen shows after the login";
        driver_.settle();
        if (driver_.alert()) {
            ASSERT_TRUE(road_.shot("sphere-mailbox-prompt"));
            ASSERT_TRUE(road_.tapAlertAction("Not Now"))
                << "an alert other than the mailbox prompt: " << driver_.alert()->alertTitle().value_or("") << " / "
                << driver_.alert()->message().value_or("");
            driver_.settle();
        }
        ASSERT_TRUE(road_.waitForView("FootprintSphereContainer"));
        driver_.advance(1.5);
        ASSERT_TRUE(road_.shot("sphere"));
    }

    // On the sphere: the account turned to the front is tapped once to pick it and again to open it; back.
    void openAccountFromSphere() {
        auto sphere = driver_.find("FootprintSphereContainer");
        ASSERT_TRUE(sphere);
        const auto frame = sphere->convertRectTo(sphere->bounds(), nullptr);
        const ui::Point centre{frame.midX(), frame.midY()};
        for (int tap = 0; tap < 3 && !driver_.find("AccountDetailsHeaderName"); ++tap) {
            ASSERT_TRUE(road_.tapAt(centre));
            driver_.advance(1.2);
            if (tap == 0) {
                ASSERT_TRUE(road_.shot("sphere-account-picked"));
            }
        }
        ASSERT_TRUE(road_.waitForView("AccountDetailsHeaderName", 3)) << "the picked account's page opens";
        driver_.settle();
        ASSERT_TRUE(road_.shot("account-from-sphere"));
        ASSERT_NO_FATAL_FAILURE(back());
        ASSERT_TRUE(road_.waitForView("FootprintSphereContainer"));
    }

    // On the sphere: the account list is pulled up and its first account opened; back to the list.
    void openAccountFromList() {
        ASSERT_TRUE(road_.tap("footprintDetailHandle"));
        driver_.settle();
        auto list = std::dynamic_pointer_cast<ui::CollectionView>(driver_.find("footprintDetailList"));
        ASSERT_TRUE(list) << "the account list opens";
        ASSERT_TRUE(road_.shot("account-list"));
        ASSERT_TRUE(road_.tapItem(list, {0, 0}));
        ASSERT_TRUE(road_.waitForView("AccountDetailsHeaderName", 3)) << "the account's page opens";
        driver_.settle();
        ASSERT_TRUE(road_.shot("account-from-list"));
        ASSERT_NO_FATAL_FAILURE(back());
        ASSERT_TRUE(road_.waitForView("footprintDetailList")) << "back on the list";
    }

    // From any tab: the learning center, its first track and the track's first topic; back to the learning center.
    void learnATrack() {
        ASSERT_TRUE(road_.tap("Tab2"));
        driver_.settle();
        if (driver_.presentedViewController()) {
            ASSERT_TRUE(road_.shot("learning-center-welcome"));
            ASSERT_TRUE(road_.tapText("Got it"));
            driver_.settle();
        }
        ASSERT_TRUE(road_.waitForView("LearningCenterHomeTable")) << "the learning center shows its tracks";
        driver_.settle();
        ASSERT_TRUE(road_.shot("learning-center"));
        ASSERT_TRUE(road_.tapRow(table("LearningCenterHomeTable"), {0, 0}));
        ASSERT_TRUE(road_.waitForView("LearningCenterTrackTable"));
        driver_.settle();
        ASSERT_TRUE(road_.shot("track"));
        ASSERT_TRUE(road_.tapRow(table("LearningCenterTrackTable"), {0, 0}));
        driver_.settle();
        ASSERT_TRUE(road_.shot("track-opened"));
        ASSERT_TRUE(road_.tap("LearningCenterTrackBackItem"));
        ASSERT_TRUE(road_.waitForView("LearningCenterHomeTable"));
    }

    // From the home tab: the settings list.
    void openSettings() {
        ASSERT_TRUE(road_.tap("Tab0"));
        driver_.settle();
        ASSERT_TRUE(road_.tap("FootprintSettingsButton"));
        ASSERT_TRUE(road_.waitForView("SettingsTableView"));
        driver_.settle();
        ASSERT_TRUE(road_.shot("settings"));
    }

    // On the settings list: the login and security page, a new first name saved; back to settings.
    void changeName(const std::string& firstName) {
        ASSERT_NO_FATAL_FAILURE(openLoginAndSecurity());
        ASSERT_TRUE(road_.typeInto("LoginAndSecurityFirstNameField", firstName));
        driver_.advance(0.2);
        ASSERT_TRUE(road_.tap("LoginAndSecuritySaveButton"));
        // The banner that confirms the change, once the service has answered.
        EXPECT_TRUE(road_.waitForText(localizedString("QK_Name_Changed"), 5)) << "the change is confirmed";
        driver_.advance(0.3);
        ASSERT_TRUE(road_.shot("name-saved"));
        driver_.advance(5);
        ASSERT_NO_FATAL_FAILURE(back());
        ASSERT_TRUE(road_.waitForView("SettingsTableView"));
    }

    // On the settings list: the password changed from `current` to `replacement`; back to settings.
    void changePassword(const std::string& current, const std::string& replacement) {
        ASSERT_NO_FATAL_FAILURE(openLoginAndSecurity());
        auto profile = std::dynamic_pointer_cast<ui::ScrollView>(driver_.find("LoginAndSecurityTableView"));
        ASSERT_TRUE(profile);
        driver_.drag(profile, {0, -300});
        driver_.settle();
        ASSERT_TRUE(road_.tap("LoginAndSecurityChangePasswordButton"));
        ASSERT_TRUE(road_.waitForView("NewPasswordSaveItem"));
        driver_.settle();
        ASSERT_TRUE(road_.typeInto("NewPasswordNewField", replacement));
        ASSERT_TRUE(road_.typeInto("NewPasswordConfirmField", replacement));
        ASSERT_TRUE(road_.typeInto("NewPasswordCurrentField", current));
        driver_.settle();
        ASSERT_TRUE(road_.shot("new-password"));
        ASSERT_TRUE(road_.tap("NewPasswordSaveItem"));
        ASSERT_TRUE(road_.waitForView("LoginAndSecurityTableView")) << "the change returns to the profile";
        driver_.advance(0.5);
        ASSERT_TRUE(road_.shot("password-changed"));
        driver_.advance(5);
        ASSERT_NO_FATAL_FAILURE(back());
        ASSERT_TRUE(road_.waitForView("SettingsTableView"));
    }

    // On the settings list: the support questions and the first answer; back to settings.
    void readSupportAnswer() {
        ASSERT_TRUE(road_.tapRow(table("SettingsTableView"), {1, 0}));
        ASSERT_TRUE(road_.waitForView("SupportTableView"));
        driver_.settle();
        ASSERT_TRUE(road_.shot("support"));
        ASSERT_TRUE(road_.tapRow(table("SupportTableView"), {0, 0}));
        ASSERT_TRUE(road_.waitForView("SupportDetailsTitleLabel"));
        driver_.settle();
        ASSERT_TRUE(road_.shot("support-answer"));
        ASSERT_NO_FATAL_FAILURE(back());
        ASSERT_TRUE(road_.waitForView("SupportTableView"));
        ASSERT_NO_FATAL_FAILURE(back());
        ASSERT_TRUE(road_.waitForView("SettingsTableView"));
    }

    // On the settings list: each legal document in turn, its text downloaded and shown; back to settings after each.
    void readLegalDocuments() {
        const std::vector<std::tuple<ui::IndexPath, std::string, std::string>> documents = {
            {{2, 0}, "terms", "Terms and Conditions"},
            {{2, 1}, "privacy-policy", "Privacy Policy"},
            {{2, 2}, "open-source", "Open Source"}};
        for (const auto& [row, name, heading] : documents) {
            SCOPED_TRACE(name);
            if (!road_.tapRow(table("SettingsTableView"), row)) {
                // The last rows sit under the tab bar until the list is pushed up.
                driver_.drag(table("SettingsTableView"), {0, -300});
                driver_.settle();
                ASSERT_TRUE(road_.tapRow(table("SettingsTableView"), row));
            }
            auto text = [&] {
                auto view = driver_.find("LegalTextView");
                return view ? ui::testing::UITestDriver::textOf(*view) : std::string();
            };
            ASSERT_TRUE(road_.waitFor([&] { return !text().empty() || driver_.alert(); }));
            driver_.settle();
            ASSERT_TRUE(road_.shot("legal-" + name));
            ASSERT_FALSE(driver_.alert()) << "the document shows, not: " << driver_.alert()->alertTitle().value_or("")
                                          << " / " << driver_.alert()->message().value_or("");
            EXPECT_EQ(text().rfind(heading, 0), 0u) << "the document opens with its heading: " << text().substr(0, 80);
            EXPECT_GT(text().size(), 300u) << "the whole document shows";
            ASSERT_NO_FATAL_FAILURE(back());
            ASSERT_TRUE(road_.waitForView("SettingsTableView"));
        }
    }

    // On the settings list: signs out, confirmed, and comes to the login screen over the welcome screen.
    void signOut() {
        auto settings = table("SettingsTableView");
        ASSERT_TRUE(settings);
        auto shown = [&] {
            auto button = driver_.find("SettingsSignOutButton");
            if (!button) return false;
            const auto frame = button->convertRectTo(button->bounds(), nullptr);
            const auto window = driver_.window()->bounds();
            return frame.minY() >= window.minY() && frame.maxY() <= window.maxY() - 49;
        };
        for (int drag = 0; drag < 3 && !shown(); ++drag) {
            driver_.drag(settings, {0, -400});
            driver_.settle();
        }
        ASSERT_TRUE(road_.tap("SettingsSignOutButton"));
        ASSERT_TRUE(road_.waitForAlert(3));
        driver_.settle();  // the alert draws once it has come in
        ASSERT_TRUE(road_.shot("sign-out-confirmation"));
        ASSERT_TRUE(road_.tapAlertAction(localizedString("QK_Sign_Out_Alert_Title")));
        ASSERT_TRUE(road_.waitForView("LoginItem")) << "signing out shows the login screen";
        driver_.settle();
    }

    // From any tab: premium, the free trial taken, its welcome pages swiped through; back to the home tab.
    void upgradeToPremium() {
        ASSERT_TRUE(road_.tap("Tab3"));
        ASSERT_TRUE(road_.waitForView("PremiumStartTrialButton"));
        driver_.settle();
        ASSERT_TRUE(road_.shot("premium"));
        ASSERT_TRUE(road_.tap("PremiumStartTrialButton"));
        driver_.settle();
        ASSERT_TRUE(road_.shot("premium-trial-sheet"));
        ASSERT_TRUE(tapTopmostButton("Start Free Trial"));
        ASSERT_TRUE(road_.waitForView("PremiumWelcomeCarousel"));
        driver_.settle();
        ASSERT_TRUE(road_.shot("premium-welcome"));
        for (int page = 0; page < 2; ++page) {
            ASSERT_TRUE(road_.swipe(driver_.find("PremiumWelcomeCarousel"), Direction::left));
            driver_.settle();
        }
        ASSERT_TRUE(road_.shot("premium-welcome-last"));
        ASSERT_TRUE(road_.tap("PremiumWelcomeButton"));
        ASSERT_TRUE(road_.waitForView("PremiumStartTrialButton"));
        driver_.settle();
        ASSERT_TRUE(road_.shot("premium-member"));
        ASSERT_TRUE(road_.tap("Tab0"));
        ASSERT_TRUE(road_.waitForView("FootprintSphereContainer"));
        driver_.settle();
    }

    // On the login screen: the help menu, the forgot-password road up to its code step, and back to the menu.
    void forgotPassword(const std::string& userName) {
        ASSERT_NO_FATAL_FAILURE(openNeedHelp());
        ASSERT_TRUE(road_.tap("NeedHelpLoginForgotPasswordButton"));
        ASSERT_TRUE(road_.waitForView("ForgotPasswordUserNameField"));
        driver_.settle();
        ASSERT_TRUE(road_.typeInto("ForgotPasswordUserNameField", userName));
        driver_.settle();
        ASSERT_TRUE(road_.shot("forgot-password"));
        ASSERT_NO_FATAL_FAILURE(back());
        ASSERT_TRUE(road_.waitForView("NeedHelpLoginForgotUserNameButton"));
    }

    // On the help menu: the forgot-user-name road starts at the phone step, which comes with sign-up; back to the
    // login screen.
    void leaveNeedHelp() {
        ASSERT_NO_FATAL_FAILURE(back());
        ASSERT_TRUE(road_.waitForView("LoginItem"));
        driver_.settle();
    }

    // On the login screen: a locked account's login shows the lock-out screen; back to the login screen.
    void lockedOut(const std::string& userName, const std::string& password) {
        ASSERT_NO_FATAL_FAILURE(submitLogin(userName, password, "login-locked-user"));
        ASSERT_TRUE(road_.waitForView("UserLockImageView")) << "the lock-out screen shows";
        driver_.settle();
        ASSERT_TRUE(road_.shot("locked-out"));
        ASSERT_TRUE(road_.tap("UserLockBackItem"));
        ASSERT_TRUE(road_.waitForView("LoginItem"));
    }

    void openNeedHelp() {
        ASSERT_TRUE(road_.tap("LoginHelpButton"));
        ASSERT_TRUE(road_.waitForView("NeedHelpLoginForgotPasswordButton"));
        driver_.settle();
        ASSERT_TRUE(road_.shot("need-help"));
    }

    // The back arrow at the top left: the bar's own, or one a screen brings under a name of its own.
    void back() {
        auto arrows = driver_.findAll([](const ui::View& view) {
            const auto& name = view.accessibilityIdentifier();
            auto endsWith = [&](const std::string& end) {
                return name.size() >= end.size() && name.compare(name.size() - end.size(), end.size(), end) == 0;
            };
            return endsWith("BackButton") || endsWith("BackItem");
        });
        bool tapped = false;
        for (const auto& arrow : arrows) {
            if ((tapped = road_.tap(arrow))) break;
        }
        ASSERT_TRUE(tapped) << "a back arrow shows";
        driver_.settle();
    }

    std::shared_ptr<ui::TableView> table(const std::string& identifier) const {
        return std::dynamic_pointer_cast<ui::TableView>(driver_.find(identifier));
    }

private:
    void openLoginAndSecurity() {
        ASSERT_TRUE(road_.tapRow(table("SettingsTableView"), {0, 0}));
        ASSERT_TRUE(road_.waitForView("LoginAndSecurityTableView"));
        driver_.settle();
        ASSERT_TRUE(road_.shot("login-and-security"));
    }
    // A button by its title, where several show it (a sheet over the screen that opened it): the one on top.
    bool tapTopmostButton(const std::string& title) {
        auto buttons = driver_.findAll([&](const ui::View& view) {
            return dynamic_cast<const ui::Button*>(&view) && ui::testing::UITestDriver::textOf(view) == title;
        });
        for (auto it = buttons.rbegin(); it != buttons.rend(); ++it) {
            if (road_.tap(*it)) return true;
        }
        return false;
    }

    Road& road_;
    ui::testing::UITestDriver& driver_;
};

}  // namespace road
