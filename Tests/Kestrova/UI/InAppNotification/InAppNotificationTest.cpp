/*
 * Checks the toast banner from presentation to dismissal: where it slides in, how long it stays,
 * who presents it, and which icon, colours and text each outcome gets. show() finds its presenter
 * through the key window, so most behaviour tests first show a screen and then step the driver's
 * clock through the animations and the timer. The appearance tests skip presentation and call
 * showNotification() on a banner loaded from the nib. The vertical position is shared by all
 * toasts, so the fixture resets it around every test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "Kestrova/UI/InAppNotification/InAppNotification.h"
#include "Kestrova/Core/KestrovaManager.h"
#include "Kestrova/Core/Models/RegistrationWSModel.h"
#include "Platform/UI/App/Application.h"
#include "Platform/UI/Drawing/Image.h"
#include "Platform/UI/Navigation/NavigationController.h"
#include "Platform/UI/Testing/UITestDriver.h"
#include "Platform/UI/App/Window.h"
#include "Tests/Support/TestSupport.h"

using Type = InAppNotification::NotificationType;

namespace {

class InAppNotificationTest : public ::testing::Test {
protected:
    // notificationYPosition() returns a reference to shared state. It is set both before and after
    // a test, so a changed value neither reaches this test from outside nor leaks into the next.
    void SetUp() override { InAppNotification::notificationYPosition() = 50.0; }
    void TearDown() override {
        InAppNotification::notificationYPosition() = 50.0;
        testing::replaceSession();
    }

    void showScreen() { driver.emplace(ui::testing::UITestDriver::show(screen)); }
    // Gives null both when nothing is presented and when the presented controller is not a toast,
    // so callers can assert on it directly.
    std::shared_ptr<InAppNotification> toastOver(const std::shared_ptr<ui::ViewController>& presenter) const {
        return std::dynamic_pointer_cast<InAppNotification>(presenter->presentedViewController());
    }

    std::shared_ptr<ui::ViewController> screen = ui::ViewController::create();
    std::optional<ui::testing::UITestDriver> driver;
    int completions = 0;
};

TEST_F(InAppNotificationTest, SlidesInFromAboveStaysSevenSecondsAndLeavesWithoutTheCompletion) {
    showScreen();
    InAppNotification::show(Type::connectedEmailIsSuccess, [this] { ++completions; });
    auto toast = toastOver(screen);
    ASSERT_TRUE(toast);
    auto banner = toast->view();
    // Just above the top edge at first, 255 by 52 centred on a 375-point screen once in.
    EXPECT_EQ(banner->presentationFrame(), (ui::Rect{60, -52, 255, 52}));
    // The model frame already holds the resting place while the presentation frame is still at the
    // start. Its x is (375 - 255) / 2 = 60, and its y is the shared position of 50.
    EXPECT_EQ(banner->frame(), (ui::Rect{60, 50, 255, 52}));
    // At 0.2 s the banner must be strictly between its start and its end; by 0.5 s in total it
    // must have arrived.
    driver->advance(0.2);
    EXPECT_GT(banner->presentationFrame().y(), -52);
    EXPECT_LT(banner->presentationFrame().y(), 50);
    driver->advance(0.3);
    EXPECT_EQ(banner->presentationFrame(), (ui::Rect{60, 50, 255, 52}));
    EXPECT_EQ(toast->appearance(), ui::ViewController::Appearance::appeared);

    driver->advance(6.4);  // 6.9 s after the toast was about to appear
    EXPECT_EQ(screen->presentedViewController(), toast);
    // This makes 7.1 s in total, just past the seven-second stay, so the slide out has begun but
    // is not finished. Half a second later the banner must be gone from the screen and from its
    // superview.
    driver->advance(0.2);  // the timer has fired: sliding out
    EXPECT_EQ(toast->appearance(), ui::ViewController::Appearance::disappearing);
    EXPECT_LT(banner->presentationFrame().y(), 50);
    driver->advance(0.5);
    EXPECT_FALSE(screen->presentedViewController());
    EXPECT_FALSE(banner->superview());
    // Leaving on the timer does not run the completion; the next test shows that a swipe does.
    EXPECT_EQ(completions, 0);
}

TEST_F(InAppNotificationTest, ASwipeDismissesEarlyAndRunsTheCompletionAfterTheSlideOut) {
    showScreen();
    InAppNotification::show(Type::isPasswordChangedSuccess, [this] { ++completions; });
    auto toast = toastOver(screen);
    ASSERT_TRUE(toast);
    driver->advance(1);
    ASSERT_TRUE(driver->swipe(toast->view(), ui::testing::UITestDriver::Direction::up, 60));
    // The completion waits for the slide out: still 0 right after the swipe and 0.2 s later, then
    // 1 once 0.5 s have passed.
    EXPECT_EQ(completions, 0);
    driver->advance(0.2);
    EXPECT_EQ(completions, 0);
    driver->advance(0.3);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(screen->presentedViewController());
    // The timer still fires later and finds nothing to dismiss.
    driver->advance(8);
    // The extra 8 s carry the clock past the seven-second timer. A second dismissal would show up
    // here as another completion.
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(screen->presentedViewController());
}

TEST_F(InAppNotificationTest, WithoutAKeyWindowNothingShowsAndTheSameScreenShowsItOnceItIsKey) {
    ui::testing::resetApplication();  // no key window left by an earlier test
    auto window = ui::Window::create();
    // A root controller alone is not enough. The window has not been made key, so show() has no
    // presenter and quietly does nothing.
    window->setRootViewController(screen);
    InAppNotification::show(Type::connectedEmailIsSuccess);
    testsupport::runLoop().advance(1);
    EXPECT_FALSE(screen->presentedViewController());

    window->makeKeyAndVisible();
    testsupport::runLoop().runUntilIdle();
    InAppNotification::show(Type::connectedEmailIsSuccess);
    EXPECT_TRUE(toastOver(screen));
    // Ten seconds cover the slide in, the seven-second stay and the slide out, so no toast is left
    // when the test ends.
    testsupport::runLoop().advance(10);
    EXPECT_FALSE(screen->presentedViewController());
    // The window in this test was made key by hand, so it is cleared here to keep later tests from
    // finding it.
    ui::testing::resetApplication();
}

TEST_F(InAppNotificationTest, ThePositionIsTakenWhenAPresentationBeginsAndTheSecondToastGoesOverTheFirst) {
    showScreen();
    InAppNotification::notificationYPosition() = 31;
    InAppNotification::show(Type::isCodeVerificationSuccess);
    auto first = toastOver(screen);
    ASSERT_TRUE(first);
    driver->advance(1);
    EXPECT_EQ(first->view()->frame().y(), 31);

    InAppNotification::notificationYPosition() = 80;
    // Changing the shared position does not move a toast that is already up, because the value was
    // taken when its presentation began.
    EXPECT_EQ(first->view()->frame().y(), 31);
    // The value goes back to 31 so that the second toast should land exactly on the first, which
    // the frame comparison below relies on.
    InAppNotification::notificationYPosition() = 31;
    InAppNotification::show(Type::isNameChangedSuccess);
    // The second toast is presented by the first one, not by the screen, which can present only
    // one controller at a time. The screen therefore still reports the first.
    auto second = toastOver(first);
    ASSERT_TRUE(second);
    driver->advance(1);
    EXPECT_EQ(second->view()->frame(), first->view()->frame());
    EXPECT_EQ(screen->presentedViewController(), first);
}

TEST_F(InAppNotificationTest, EachOutcomeHasItsIconColoursAndText) {
    const auto green = InAppNotification::successGreen();
    const auto red = InAppNotification::failureRed();
    auto nib = InAppNotification::instantiateFromNib();
    // An untouched banner supplies the nib's own colours as the baseline for outcomes that leave
    // the shadow or the corner unchanged.
    const auto nibShadow = nib->notificationOuterView()->layer().shadowColor;
    const auto nibCorner = *nib->notificationCornerImage()->backgroundColor();
    // If the nib's shadow were already green, the table could not tell an outcome that sets green
    // from one that leaves the shadow alone.
    ASSERT_NE(nibShadow, green);
    struct Case {
        Type type;
        const char* icon;
        ui::Color shadow;
        ui::Color corner;
        const char* text;
    };
    // Failures turn both the shadow and the corner red. Successes never touch the corner, and most
    // set a green shadow, but the last-name, first-and-last-name and premium outcomes keep the
    // nib's shadow.
    const Case cases[] = {
        {Type::connectedEmailIsSuccess, "toastSuccessIcon", green, nibCorner, "Success"},
        {Type::connectedEmailIsFailure, "exclamationRed", red, red, "Failure"},
        {Type::connectedEmailFailedWithInvalidCredentials, "exclamationRed", red, red, "Invalid Credentials"},
        {Type::isPhoneNumberChangedSuccess, "toastSuccessIcon", green, nibCorner, "Phone Number Changed!"},
        {Type::isNameChangedSuccess, "toastSuccessIcon", green, nibCorner, "Name changed!"},
        {Type::isLastNameChangedSuccess, "toastSuccessIcon", nibShadow, nibCorner, "Last name changed"},
        {Type::isFirstAndLastNameChangedSuccess, "toastSuccessIcon", nibShadow, nibCorner,
         "First and last name changed"},
        {Type::isPasswordChangedSuccess, "toastSuccessIcon", green, nibCorner, "Password Changed"},
        {Type::upgradeToPremiumSuccess, "yellowStar", nibShadow, nibCorner, "You are now a premium member"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Each case gets a new banner, since colours set by an earlier case would otherwise remain
        // and hide an outcome that sets none.
        auto toast = InAppNotification::instantiateFromNib();
        toast->showNotification(c.type);
        // Without this check a missing icon could pass unnoticed, as two null images compare
        // equal.
        ASSERT_TRUE(ui::Image::named(c.icon));
        EXPECT_EQ(toast->notificationIcon()->image(), ui::Image::named(c.icon));
        EXPECT_EQ(toast->notificationOuterView()->layer().shadowColor, c.shadow);
        EXPECT_EQ(*toast->notificationCornerImage()->backgroundColor(), c.corner);
        auto label = toast->notificationLabel();
        // Some outcomes may set styled text and others plain text, so the styled text is preferred
        // and the plain text is the fallback.
        std::string shown = label->attributedText() ? label->attributedText()->string() : label->text();
        EXPECT_EQ(shown, c.text);
    }
    // The banner's look: rounded inner card, a fixed shadow path around the outer view.
    EXPECT_EQ(nib->notificationView()->layer().cornerRadius, 4);
    EXPECT_TRUE(nib->notificationView()->clipsToBounds());
    EXPECT_EQ(nib->notificationOuterView()->layer().shadowOpacity, 0.5);
    EXPECT_EQ(nib->notificationOuterView()->layer().shadowRadius, 5);
    EXPECT_TRUE(nib->notificationOuterView()->layer().shadowPath);
}

TEST_F(InAppNotificationTest, TheVerificationTextNamesTheNumberWhenTheSignUpRecordHasOne) {
    // Loads a new banner on every call, so the text reflects the sign-up record as it stands at
    // that moment.
    auto textFor = [] {
        auto toast = InAppNotification::instantiateFromNib();
        toast->showNotification(Type::isCodeVerificationSuccess);
        return toast->notificationLabel()->text();
    };
    EXPECT_EQ(textFor(), "We sent you a code");
    KestrovaManager::registrationWSModel() = RegistrationWSModel::create();
    EXPECT_EQ(textFor(), "We sent you a code");
    // With a number present the text changes, and the ten digits are grouped three, three, four:
    // 5551234567 becomes 555-123-4567. A record without a number gives the same general text as
    // before.
    KestrovaManager::registrationWSModel()->mobileNumber = "5551234567";
    EXPECT_EQ(textFor(), "Code sent to 555-123-4567");
}

TEST_F(InAppNotificationTest, TheDestinationHandlerPushesOntoThePresentingStack) {
    auto first = ui::ViewController::create();
    auto navigation = ui::NavigationController::create(first);
    driver.emplace(ui::testing::UITestDriver::show(navigation));
    InAppNotification::show(Type::connectedEmailIsSuccess);
    // The banner belongs to the screen it reports on, not to the stack around it.
    auto toast = toastOver(first);
    EXPECT_FALSE(navigation->presentedViewController());
    ASSERT_TRUE(toast && toast->destinationHandler);
    auto next = ui::ViewController::create();
    // The handler finds the navigation stack around the screen that presented the toast and pushes
    // there, although the toast itself is not on that stack.
    toast->destinationHandler(next);
    driver->advance(1);
    EXPECT_EQ(navigation->viewControllers().back(), next);
    toast->destinationHandler(nullptr);  // nothing to push
    // The two controllers are the first screen and the pushed one; the null destination added
    // nothing.
    EXPECT_EQ(navigation->viewControllers().size(), 2u);
}

}  // namespace
