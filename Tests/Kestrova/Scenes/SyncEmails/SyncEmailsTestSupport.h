#pragma once
// What the mailbox-connection screen tests share: the scene fixture with the keyboard bar hosted as at launch, a
// Google sign-in against a local provider (its browser follows the redirects on a thread of its own), a Microsoft
// sign-in against the same provider, and the bar's buttons.

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "Kestrova/UI/EmailProvider/GmailHelper.h"
#include "Kestrova/UI/EmailProvider/OutlookHelper.h"
#include "Kestrova/UI/Extensions/ViewControllerAccessoryExtensions.h"
#include "Kestrova/UI/GlobalViews/CustomInputAccessoryView.h"
#include "Platform/Auth/GoogleSignIn.h"
#include "Platform/UI/Navigation/NavigationController.h"
#include "Platform/UI/Navigation/Storyboard.h"
#include "Platform/UI/Testing/UITestDriver.h"
#include "Tests/Kestrova/Scenes/SceneTestSupport.h"
#include "Tests/Support/MailProviderSignIns.h"

namespace syncemailstest {

class SyncEmailsTest : public scenetest::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        testing::installAllAppearanceHooks();
        mail_ = std::make_unique<testsupport::MailProviderSignIns>();
    }
    void TearDown() override {
        if (driver_) letRunningScanEnd(*driver_);
        driver_.reset();
        mail_->finish();
        SceneTest::TearDown();
    }

    // Google answers the next sign-in as the account `email` with the server code `code`.
    void scriptGoogle(const std::string& email, const std::string& code = "4/server-code") {
        mail_->answerGoogle(email, "g-access", code);
    }
    // Microsoft answers the next sign-in as `email` with the refresh token "ms-refresh".
    void scriptMicrosoft(const std::string& email) { mail_->answerMicrosoft(email); }

    // Shows `root` on a navigation stack in the key window.
    void show(const std::shared_ptr<ui::ViewController>& root) {
        stack_ = ui::NavigationController::create(root);
        driver_ = std::make_unique<ui::testing::UITestDriver>(ui::testing::UITestDriver::show(stack_));
        driver_->settle();
    }
    std::shared_ptr<ui::ViewController> top() const { return stack_->topViewController(); }
    std::shared_ptr<CustomInputAccessoryView> bar() const {
        auto shown = driver_->presentedViewController();
        return customInputAccessoryView(shown ? *shown : *top());
    }
    bool tapMainButton() {
        auto shown = bar();
        if (!shown) return false;
        bool tapped = driver_->tap(shown->bottomButton());
        driver_->settle();
        return tapped;
    }
    // Lets the sign-in's threads answer until `done` holds.
    bool waitFor(const std::function<bool()>& done) {
        bool reached = testsupport::runLoop().runUntil(done, 5.0);
        driver_->settle();
        return reached;
    }

    std::unique_ptr<testsupport::MailProviderSignIns> mail_;
    std::shared_ptr<ui::NavigationController> stack_;
    std::unique_ptr<ui::testing::UITestDriver> driver_;
};

}  // namespace syncemailstest
