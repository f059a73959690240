/*
 * Swaps the messaging service for a recorder around each test and wraps the stack and driver in
 * short helpers. A test calls show first, because top, typeInto and the alert helpers use the
 * stack and driver it creates, and then alternates input with replies through messaging_.
 */
#pragma once
// The fixture of the recovery screens' tests: a navigation stack shown in a test window over a named first
// screen, and the recording back-end in place of the service. Routes open the app's own screens.

#include <memory>
#include <string>
#include <vector>

#include "Kestrova/Core/Constants.h"
#include "Kestrova/Core/Messaging/Messaging.h"
#include "Kestrova/UI/PreviousVCHolder.h"
#include "Kestrova/UI/RecoveryScreenInputs.h"
#include "Platform/UI/Navigation/NavigationController.h"
#include "Platform/UI/Navigation/Storyboard.h"
#include "Platform/UI/Testing/UITestDriver.h"
#include "Platform/UI/Text/TextField.h"
#include "Tests/Kestrova/Scenes/SceneTestSupport.h"
#include "Tests/Support/RecordingMessaging.h"

namespace recoverytest {

class StandIn final : public ui::ViewController, public PreviousVCHolder, public MobileNumberHolder {
public:
    explicit StandIn(std::string name) : name(std::move(name)) {}
    std::string className() const override { return "StandIn " + name; }
    std::string name;
};

class RecoveryTest : public scenetest::SceneTest {
public:
    void SetUp() override {
        SceneTest::SetUp();
        testing::setMessagingInstance(messaging_);
    }
    void TearDown() override {
        // Undoes SetUp in reverse: the driver goes while the recorder is still installed.
        driver_.reset();
        testing::setMessagingInstance(nullptr);
        SceneTest::TearDown();
    }

    // `screen` pushed over `base` (a plain screen when none), shown and settled.
    void show(const std::shared_ptr<ui::ViewController>& screen, std::shared_ptr<ui::ViewController> base = nullptr) {
        // A repeated call replaces the stack and driver but keeps the recorder and its calls.
        stack_ = ui::NavigationController::create(base ? base : std::make_shared<StandIn>("base"));
        driver_ = std::make_unique<ui::testing::UITestDriver>(ui::testing::UITestDriver::show(stack_));
        stack_->pushViewController(screen, false);
        driver_->settle();
    }
    std::shared_ptr<ui::ViewController> top() const { return stack_->topViewController(); }
    std::string topName() const {
        auto standIn = std::dynamic_pointer_cast<StandIn>(top());
        // Gives the bare name, without the "StandIn " prefix of className().
        return standIn ? standIn->name : top()->className();
    }
    void typeInto(const std::string& field, const std::string& text) {
        ASSERT_TRUE(driver_->find(field)) << field;
        // Typing goes to the focused field, so the focus has to move first.
        std::dynamic_pointer_cast<ui::TextField>(driver_->find(field))->becomeFirstResponder();
        driver_->type(text);
        driver_->settle();
    }
    std::string alertTitle() const {
        auto alert = driver_->alert();
        // Empty both without an alert and for an alert without a title.
        return alert && alert->alertTitle() ? *alert->alertTitle() : std::string();
    }
    bool tapAlert(const std::string& title) {
        bool tapped = driver_->tapAlertAction(title);
        driver_->settle();
        return tapped;
    }

    std::shared_ptr<RecordingMessaging> messaging_ = std::make_shared<RecordingMessaging>();
    std::shared_ptr<ui::NavigationController> stack_;
    std::unique_ptr<ui::testing::UITestDriver> driver_;
};

}  // namespace recoverytest
