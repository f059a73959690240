/*
 * Drives the shared Application through device profiles, life cycle, links, and the keyboard with
 * its accessory bar, and checks what observers are told. Application and the default notification
 * center are process-wide, so state set by one step is seen by the next; the link tests that loop
 * over cases call resetApplication before each one. Observers are registered before the call that
 * posts, since a notification is not kept for latecomers.
 */
#include <gtest/gtest.h>

#include "Platform/Dispatch/Testing/VirtualRunLoop.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/App/Application.h"
#include "Platform/UI/Text/TextField.h"
#include "Platform/UI/Testing/UITestDriver.h"

using namespace ui;

TEST(Application, DeviceProfilesByNativeHeight) {
    struct Case {
        int height;
        Size screen;
        double safeTop;
    };
    // Heights are native pixels and sizes are points: 1334 / 667 gives a scale of 2, 2436 / 812 a
    // scale of 3. Of these four only the last has a top inset.
    for (auto c : {Case{1136, {320, 568}, 0}, Case{1334, {375, 667}, 0}, Case{2208, {414, 736}, 0},
                   Case{2436, {375, 812}, 44}}) {
        auto profile = DeviceProfile::forNativeHeight(c.height);
        // ASSERT rather than EXPECT, because the next lines dereference the profile.
        ASSERT_TRUE(profile) << c.height;
        EXPECT_EQ(profile->screenSize, c.screen);
        EXPECT_EQ(profile->safeAreaInsets.top, c.safeTop);
    }
    // A height that belongs to no known device gives an empty result, not the nearest profile.
    EXPECT_FALSE(DeviceProfile::forNativeHeight(1920));
}

TEST(Application, LifeCycleNotificationsAndTouchReports) {
    auto& app = Application::shared();
    // Declared before the tokens, so that it is destroyed after them; the observers write into it
    // by reference.
    std::vector<std::string> seen;
    std::vector<platform::NotificationToken> tokens;
    for (auto name : {ApplicationDidFinishLaunchingNotification, ApplicationDidBecomeActiveNotification,
                      ApplicationWillResignActiveNotification, ApplicationDidEnterBackgroundNotification,
                      ApplicationWillEnterForegroundNotification})
        tokens.push_back(platform::NotificationCenter::defaultCenter().addObserver(
            name, [&](const platform::Notification& n) { seen.push_back(n.name); }));
    // Each of the three calls posts two notifications, which makes the six expected below:
    // launched and active, resigning and in background, entering foreground and active again.
    app.finishLaunching();
    app.enterBackground();
    app.becomeActive();
    EXPECT_EQ(seen, (std::vector<std::string>{
                        ApplicationDidFinishLaunchingNotification, ApplicationDidBecomeActiveNotification,
                        ApplicationWillResignActiveNotification, ApplicationDidEnterBackgroundNotification,
                        ApplicationWillEnterForegroundNotification, ApplicationDidBecomeActiveNotification}));
    int touches = 0;
    app.addTouchObserver([&](const Touch&) { ++touches; });
    auto driver = ui::testing::UITestDriver::show(ViewController::create());
    driver.tapAt({10, 10});
    EXPECT_EQ(touches, 2);  // began and ended
}

TEST(Application, OpensOnlyWellFormedUrlsAndRecordsThemInTests) {
    auto& app = Application::shared();
    EXPECT_TRUE(app.canOpenURL("tel://18005550100"));
    EXPECT_TRUE(app.openURL("https://example.com/privacy"));
    EXPECT_FALSE(app.openURL("not a url"));
    EXPECT_FALSE(app.openURL("javascript:alert(1)"));
    // Neither the canOpenURL question nor the two refused links leave a record; only the link that
    // was opened does.
    EXPECT_EQ(app.openedURLs(), std::vector<std::string>{"https://example.com/privacy"});
}

// The caller of a hand-off hears later, on the main queue, whether a program took the link: the refusal of a
// desktop without a handler, not only a link that never started.
TEST(Application, AHandOffTellsItsCallerWhetherAProgramTookTheLink) {
    auto& app = Application::shared();
    struct Case {
        const char* url;
        bool openerTakes;  // the desktop's answer, as the test's opener gives it
        // Differs from the opener's answer in the last case: a malformed link is refused although
        // the opener would have said yes.
        bool taken;
    };
    const Case cases[] = {
        {"tel://18005550100", true, true},
        {"mailto:help@example.com", false, false},
        {"not a url", true, false},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.url);
        ui::testing::resetApplication();
        app.setURLOpener([&](const std::string&) { return each.openerTakes; });
        // Empty means not told yet, which a plain bool could not keep apart from a refusal.
        std::optional<bool> heard;
        EXPECT_EQ(app.openURLWithCompletion(each.url, [&heard](bool taken) { heard = taken; }), each.taken);
        EXPECT_FALSE(heard) << "the answer never comes inside the call";
        // The answer waits on the virtual run loop, and running it until idle delivers it.
        platform::testing::VirtualRunLoop::shared().runUntilIdle();
        EXPECT_EQ(heard, std::optional<bool>(each.taken));
    }
    // The opener refers to this test's local cases, so it must not outlive them in the shared
    // application.
    app.setURLOpener(nullptr);
}

// Links are read as the phone's parser reads them, a scheme and then the rest: a number with its leading "+"
// where a host would go opens, while text outside the address grammar and unknown schemes do not.
TEST(Application, ReadsLinksAsASchemeAndTheRestSoANumberWithAPlusOpens) {
    auto& app = Application::shared();
    // The scheme is matched without regard to case. A percent sign needs two hex digits after it,
    // so "%2" at the end is refused, and so is a space. Text without a scheme is refused however
    // much it looks like a number or a host.
    const std::vector<std::pair<std::string, bool>> cases = {
        {"tel://+15551234567", true},
        {"tel:+15551234567", true},
        {"TEL://+18005550199", true},
        {"telprompt://+15551234567", true},
        {"sms://+15551234567", true},
        {"tel://1-800-555-0199", true},
        {"mailto:someone@example.com", true},
        {"https://example.com/privacy?x=1#top", true},
        {"tel://+1 555 123", false},
        {"tel://+1%2", false},
        {"//example.com", false},
        {"+15551234567", false},
        {"ftp://example.com/x", false},
        {"", false},
    };
    for (const auto& [url, opens] : cases) {
        SCOPED_TRACE(url);
        // Clears the links opened in the round before, so that the list checked below holds at
        // most this one.
        ui::testing::resetApplication();
        EXPECT_EQ(app.canOpenURL(url), opens);
        EXPECT_EQ(app.openURL(url), opens) << "opening reads the link the same way";
        // The link is recorded as it was given; "TEL" stays in capitals.
        EXPECT_EQ(app.openedURLs(), opens ? std::vector<std::string>{url} : std::vector<std::string>{});
    }
}

TEST(Application, KeyboardNotificationsCarryFramesInWindowCoordinates) {
    // Set before the screen is shown, as the expected frames rest on this profile's 375 by 812
    // points.
    Application::shared().setDeviceProfile(DeviceProfile::forScreenClass(DeviceProfile::ScreenClass::notched));
    std::optional<platform::Notification> shown;
    auto token = platform::NotificationCenter::defaultCenter().addObserver(
        KeyboardWillShowNotification, [&](const platform::Notification& n) { shown = n; });
    auto screen = ViewController::create();
    auto field = TextField::create({20, 100, 200, 40});
    screen->view()->addSubview(field);
    auto driver = ui::testing::UITestDriver::show(screen);
    // The tap starts editing in the field, and that is what posts the notification.
    driver.tap(field);
    ASSERT_TRUE(shown);
    // A hardware keyboard: nothing on screen, so an empty strip at the bottom edge.
    EXPECT_EQ(rectFromJson(shown->userInfo[KeyboardFrameEndUserInfoKey]), Rect(0, 812, 375, 0));
    // Begin and end are the same strip, so a view that follows the keyboard has nowhere to move,
    // though the duration is still given.
    EXPECT_EQ(rectFromJson(shown->userInfo[KeyboardFrameBeginUserInfoKey]), Rect(0, 812, 375, 0));
    EXPECT_EQ(shown->userInfo[KeyboardAnimationDurationUserInfoKey], 0.25);
    EXPECT_TRUE(Application::shared().isKeyboardVisible());
}

TEST(Application, AccessoryBarDocksAtTheBottomWhetherAFieldEditsOrNot) {
    struct Host : ViewController {
        // Kept as a member so that every call of inputAccessoryView returns the same view, whose
        // frame the test can follow.
        std::shared_ptr<View> bar = View::create({0, 0, 375, 50});
        bool canBecomeFirstResponder() const override { return true; }
        std::shared_ptr<View> inputAccessoryView() const override { return bar; }
    };
    auto host = std::make_shared<Host>();
    auto field = TextField::create({20, 100, 200, 40});
    // The field shares the host's bar, so passing first responder from one to the other must keep
    // the bar in place.
    field->setInputAccessoryView(host->bar);
    host->view()->addSubview(field);
    std::optional<Rect> keyboardEnd;
    auto token = platform::NotificationCenter::defaultCenter().addObserver(
        KeyboardWillShowNotification,
        [&](const platform::Notification& n) { keyboardEnd = rectFromJson(n.userInfo[KeyboardFrameEndUserInfoKey]); });
    auto driver = ui::testing::UITestDriver::show(host);
    // The host takes first responder without any text field: the bar docks at 667 - 50 = 617, and
    // no keyboard notification goes out.
    ASSERT_TRUE(host->becomeFirstResponder());
    EXPECT_EQ(host->bar->frame(), Rect(0, 667 - 50, 375, 50));  // docked, no keyboard
    EXPECT_FALSE(keyboardEnd);
    driver.tap(field);
    // The desktop's keyboard is a hardware one: no keyboard area, the bar stays docked and is the keyboard's frame.
    EXPECT_EQ(host->bar->frame(), Rect(0, 667 - 50, 375, 50));
    EXPECT_EQ(keyboardEnd, Rect(0, 667 - 50, 375, 50));
    // Ending the field's editing leaves no responder that offers the bar, so it goes away rather
    // than falling back to the host.
    driver.window()->endEditing(true);
    EXPECT_EQ(host->bar->superview(), nullptr);
    EXPECT_FALSE(Application::shared().isKeyboardVisible());
}
