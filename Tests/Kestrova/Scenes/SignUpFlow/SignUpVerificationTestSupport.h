#pragma once
// What the phone-number and code screens' tests share: a sign-up record part-way through sign-up, the screen on
// a navigation stack as its opener leaves it, the driver, and ways to read the six code fields.

#include <array>
#include <memory>
#include <string>

#include "Kestrova/Core/Constants.h"
#include "Kestrova/UI/Extensions/NavigationControllerExtensions.h"
#include "Kestrova/UI/Extensions/ViewControllerAccessoryExtensions.h"
#include "Kestrova/Core/KestrovaManager.h"
#include "Kestrova/Core/Messaging/Messaging.h"
#include "Kestrova/Core/Models/RegistrationWSModel.h"
#include "Kestrova/Core/NotificationManager.h"
#include "Kestrova/UI/PreviousVCHolder.h"
#include "Platform/Notifications/Testing/NotificationRecorder.h"
#include "Platform/Notifications/UserNotificationCenter.h"
#include "Platform/UI/Navigation/AlertController.h"
#include "Platform/UI/Navigation/NavigationBar.h"
#include "Platform/UI/Navigation/NavigationController.h"
#include "Platform/UI/Navigation/Storyboard.h"
#include "Platform/UI/Text/TextField.h"
#include "Platform/UI/Testing/UITestDriver.h"
#include "Tests/Kestrova/Scenes/SceneTestSupport.h"

namespace signuptest {

inline constexpr const char* zeroWidthSpace = "\xE2\x80\x8B";

class VerificationSceneTest : public scenetest::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        testing::installAllAppearanceHooks();  // the keyboard bar, as the app installs it at launch
        Messaging::setMockMode(true);
        center_ = platform::UserNotificationCenter::create(desktop_);
        platform::testing::setCurrentUserNotificationCenter(center_);
        auto record = RegistrationWSModel::create();
        record->userName = "newuser21";
        record->password = "Harbor#2718";
        record->mobileNumber = "999-999-9999";
        record->zipCode = "10001";
        record->state = "NY";
        record->transactionToken = "first-enrolment-token-0123456789";
        KestrovaManager::registrationWSModel() = record;
        User user("newuser21");
        user.setEmail("mock.newuser21@gmail.com");
        KestrovaManager::user() = user;
    }
    void TearDown() override {
        driver_.reset();
        testing::setMessagingInstance(nullptr);
        platform::testing::setCurrentUserNotificationCenter(nullptr);
        SceneTest::TearDown();
    }

    void setUserEmail(const std::string& email) { KestrovaManager::user()->setEmail(email); }

    // Opens the registered screen as its opener does: flow set, then pushed over a screen of the flow before.
    std::shared_ptr<ui::ViewController> open(const std::string& storyboard, const std::string& identifier,
                                             std::optional<ViewControllerType> flow,
                                             const std::function<void(ui::ViewController&)>& prepare = nullptr) {
        auto screen = ui::Storyboard::named(storyboard)->instantiateViewController(identifier);
        if (auto holder = std::dynamic_pointer_cast<PreviousVCHolder>(screen)) holder->previousVC = flow;
        if (prepare) prepare(*screen);
        stack_ = ui::NavigationController::create(ui::ViewController::create());
        // The bar as the welcome screen leaves it for the whole sign-up road: clear over the screens' gradient.
        makeNavigationBarClear(*stack_);
        stack_->navigationBar()->setTintColor(ui::Color::whiteColor());
        driver_ = std::make_unique<ui::testing::UITestDriver>(ui::testing::UITestDriver::show(stack_));
        stack_->pushViewController(screen, false);
        driver_->settle();
        return screen;
    }

    // Whether the view with this identifier is on screen (the driver finds no hidden view).
    bool shown(const std::string& identifier) const {
        auto view = driver_->find(identifier);
        return view && !view->isHidden();
    }
    std::shared_ptr<ui::TextField> field(const std::string& identifier) const {
        return std::dynamic_pointer_cast<ui::TextField>(driver_->find(identifier));
    }
    std::shared_ptr<ui::TextField> codeField(int number) const {
        return field("SignUpCodeVerificationField" + std::to_string(number));
    }
    // The six code fields' texts, the zero-width space shown as "_".
    std::string codeTexts() const {
        std::string texts;
        for (int number = 1; number <= 6; ++number) {
            auto text = codeField(number)->text();
            texts += text == zeroWidthSpace ? std::string("_") : text.empty() ? std::string(".") : text;
            if (number < 6) texts += "|";
        }
        return texts;
    }
    int focusedCodeField() const {
        for (int number = 1; number <= 6; ++number)
            if (driver_->firstResponder() == codeField(number)) return number;
        return 0;
    }
    // The enabled state of the navigation bar's item with this identifier.
    bool itemEnabled(const std::string& identifier) const {
        auto top = stack_->topViewController();
        for (const auto& item : top->navigationItem().rightBarButtonItems())
            if (item->accessibilityIdentifier == identifier) return item->isEnabled();
        ADD_FAILURE() << "no item " << identifier;
        return false;
    }
    void typeDigits(const std::string& digits) {
        for (char digit : digits) {
            driver_->type(std::string(1, digit));
            driver_->runUntilIdle();
        }
    }

    std::shared_ptr<platform::testing::NotificationRecorder> desktop_ =
        std::make_shared<platform::testing::NotificationRecorder>();
    std::shared_ptr<platform::UserNotificationCenter> center_;
    std::shared_ptr<ui::NavigationController> stack_;
    std::unique_ptr<ui::testing::UITestDriver> driver_;
};

}  // namespace signuptest
