/*
 * Builds the app's alerts and checks their texts, button order and styles, and what a tap does.
 * Most tests present the alert over a real screen through the fixture and press its buttons with
 * UITestDriver; others inspect an alert that was never shown. Presentation takes time, so the
 * driver has to settle before the alert on screen is read. The update link and the application's
 * record of opened addresses are shared by the process and are reset around their use.
 */
#include <gtest/gtest.h>

#include "Kestrova/UI/ActivityIndicatorView/LoadingIndicator.h"
#include "Kestrova/UI/Extensions/AlertControllerExtensions.h"
#include "Kestrova/Core/Models/CheckForUpdateModel.h"
#include "Platform/Core/Testing/ConsoleCapture.h"
#include "Platform/UI/App/Application.h"
#include "Platform/UI/Testing/UITestDriver.h"

using ui::testing::UITestDriver;

namespace {
class AlertControllerExtensionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        screen = ui::ViewController::create();
        driver.emplace(UITestDriver::show(screen));
    }
    // The forced upgrade test stores its link in a shared object, which would otherwise keep it
    // for later tests.
    void TearDown() override { testing::resetAppUpdate(); }

    // Presents as the screens do and lets the presentation finish.
    std::shared_ptr<ui::AlertController> present(const std::shared_ptr<ui::AlertController>& alert) {
        showAlertController(*screen, alert, true);
        driver->settle();
        // Returns what is really on screen instead of the argument, so the result is null when the
        // presentation didn't happen.
        return driver->alert();
    }

    std::shared_ptr<ui::ViewController> screen;
    std::optional<UITestDriver> driver;
};

// Titles stay optional because a button can exist without one, which is not the same as having the
// default text.
std::vector<std::optional<std::string>> titlesOf(const ui::AlertController& alert) {
    std::vector<std::optional<std::string>> titles;
    for (auto& action : alert.actions()) titles.push_back(action->title());
    return titles;
}
}  // namespace

TEST_F(AlertControllerExtensionsTest, OneButtonAlertsTakeTheDefaultButtonText) {
    int taps = 0;
    auto alert = present(createAlert("Title", "Message", [&] { ++taps; }));
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->preferredStyle(), ui::AlertController::Style::alert);
    EXPECT_EQ(titlesOf(*alert), (std::vector<std::optional<std::string>>{"Ok"}));
    EXPECT_EQ(alert->actions()[0]->style(), ui::AlertAction::Style::defaultStyle);
    EXPECT_TRUE(driver->tapAlertAction("Ok"));
    EXPECT_EQ(taps, 1);
    EXPECT_FALSE(driver->alert());

    // An explicitly empty button text is kept as it is; "Ok" is filled in only when the argument
    // is left out.
    EXPECT_EQ(titlesOf(*createAlert("T", "M", std::nullopt)), (std::vector<std::optional<std::string>>{std::nullopt}));

    auto error = createErrorAlert("It failed");
    EXPECT_EQ(error->alertTitle(), "Request Unsuccessful");
    EXPECT_EQ(error->message(), "It failed");
    EXPECT_EQ(titlesOf(*error), (std::vector<std::optional<std::string>>{"Ok"}));
}

TEST_F(AlertControllerExtensionsTest, GenericAlertWiresOkActionToTheCustomButton) {
    std::vector<std::string> calls;
    auto alert = present(createGenericAlert(
        "Title", "Message", "Cancel", "Renew", [&] { calls.push_back("ok"); }, [&] { calls.push_back("custom"); }));
    ASSERT_TRUE(alert);
    // The button order is the reverse of the argument order: "Cancel" is passed before "Renew" but
    // comes second on the alert.
    EXPECT_EQ(titlesOf(*alert), (std::vector<std::optional<std::string>>{"Renew", "Cancel"}));
    EXPECT_EQ(alert->actions()[1]->style(), ui::AlertAction::Style::cancel);
    EXPECT_TRUE(driver->tapAlertAction("Renew"));
    // The first callback belongs to the custom button and the second to the cancel button, so
    // tapping "Renew" records "ok" and tapping "Cancel" records "custom". Swapping the callbacks
    // would silently swap what the buttons do.
    EXPECT_EQ(calls, std::vector<std::string>{"ok"});

    present(createGenericAlert(
        "Title", "Message", "Cancel", "Renew", [&] { calls.push_back("ok"); }, [&] { calls.push_back("custom"); }));
    EXPECT_TRUE(driver->tapAlertAction("Cancel"));
    EXPECT_EQ(calls, (std::vector<std::string>{"ok", "custom"}));

    // Without actions each button only closes the alert.
    present(createGenericAlert("Title", "Message", "Cancel", "Renew"));
    EXPECT_TRUE(driver->tapAlertAction("Renew"));
    EXPECT_FALSE(driver->alert());

    // Starts empty, so a callback that never ran can't be mistaken for one that passed false.
    std::optional<bool> flag;
    present(createGenericAlertWithParam("Title", "Message", "No", "Yes", [&](bool value) { flag = value; }));
    EXPECT_TRUE(driver->tapAlertAction("Yes"));
    EXPECT_EQ(flag, true);
}

TEST_F(AlertControllerExtensionsTest, ReadyMadeButtonsKeepTheirOrder) {
    auto first = ui::AlertAction::create("First", ui::AlertAction::Style::defaultStyle);
    auto second = ui::AlertAction::create("Second", ui::AlertAction::Style::destructive);
    auto sheet = createGenericActionSheetAlert("Sheet", std::nullopt, {first, second});
    EXPECT_EQ(sheet->preferredStyle(), ui::AlertController::Style::actionSheet);
    // Compares pointers: the buttons passed in are used themselves, in the order given, and not
    // copied or sorted by style.
    EXPECT_EQ(sheet->actions(), (std::vector<std::shared_ptr<ui::AlertAction>>{first, second}));
    auto alert = createGenericAlertWithActions("Alert", "Message", {second, first});
    EXPECT_EQ(alert->preferredStyle(), ui::AlertController::Style::alert);
    EXPECT_EQ(alert->actions(), (std::vector<std::shared_ptr<ui::AlertAction>>{second, first}));
}

TEST_F(AlertControllerExtensionsTest, TapButtonRunsTheHandlerAndLeavesTheAlertUp) {
    std::vector<std::string> calls;
    auto alert = present(createGenericAlert(
        "T", "M", "Cancel", "Go", [&] { calls.push_back("ok"); }, [&] { calls.push_back("custom"); }));
    // Index 1 is the second button, "Cancel", whose callback records "custom". Index 5 lies past
    // the two buttons and does nothing.
    tapButton(*alert, 1);
    tapButton(*alert, 5);
    EXPECT_EQ(calls, std::vector<std::string>{"custom"});
    driver->settle();
    // Unlike the driver's tapAlertAction, tapButton only runs the handler, so the same alert is
    // still showing afterwards.
    EXPECT_EQ(driver->alert(), alert);
}

TEST_F(AlertControllerExtensionsTest, ViewControllerAlertsTakeTheLoadingOverlayDown) {
    LoadingIndicator::show();
    // Gives the overlay time to appear; without it, its absence later on would prove nothing.
    driver->advance(2);
    ASSERT_TRUE(LoadingIndicator::containsInWindow());

    showSomethingWentWrongError(*screen);
    driver->settle();
    EXPECT_FALSE(LoadingIndicator::containsInWindow());
    auto alert = driver->alert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->alertTitle(), std::nullopt);
    EXPECT_EQ(alert->message(), "Something went wrong. Please try again later.");
    EXPECT_TRUE(driver->tapAlertAction("Ok"));

    showAlert(*screen, std::nullopt, "Only a message");
    driver->settle();
    EXPECT_EQ(titlesOf(*driver->alert()), (std::vector<std::optional<std::string>>{"Ok"}));
    EXPECT_TRUE(driver->tapAlertAction("Ok"));

    showAlert(*screen, platform::Error{"QK", 7, "The service is down", {}});
    driver->settle();
    ASSERT_TRUE(driver->alert());
    // The error's description goes into the title and the message stays empty. This alert's button
    // is "OK" in cancel style, not the "Ok" of the other alerts, so the tap has to use that
    // spelling.
    EXPECT_EQ(driver->alert()->alertTitle(), "The service is down");
    EXPECT_EQ(driver->alert()->message(), std::nullopt);
    EXPECT_EQ(driver->alert()->actions()[0]->style(), ui::AlertAction::Style::cancel);
    EXPECT_TRUE(driver->tapAlertAction("OK"));
}

TEST_F(AlertControllerExtensionsTest, ForcedUpgradeOpensOnlyASecureUpdateLink) {
    struct Case {
        std::optional<std::string> link;
        bool opens;
    };
    for (auto& c : {Case{"https://apps.example.com/kestrova", true}, Case{"HTTPS://apps.example.com/k", true},
                    Case{"http://apps.example.com/kestrova", false}, Case{"file:///etc/passwd", false},
                    Case{"javascript:alert(1)", false}, Case{"https://", false}, Case{"not a link", false},
                    Case{std::nullopt, false}}) {
        // Empties the list of opened addresses for each case, so the expected size is always 1 or
        // 0 and not a running total.
        ui::testing::resetApplication();
        QKAppUpdate::sharedInstance().setUpdateUrl(c.link);
        // Created anew in each pass, before the tap, so it holds the lines of this case alone.
        platform::testing::ConsoleCapture console;
        auto alert = createForceUpgradeActionAlert();
        EXPECT_EQ(alert->alertTitle(), "Update Required");
        ASSERT_EQ(alert->actions().size(), 1u);
        // The handler can be run on an alert that was never presented, so these cases need no
        // screen.
        tapButton(*alert, 0);
        EXPECT_EQ(ui::Application::shared().openedURLs().size(), c.opens ? 1u : 0u) << c.link.value_or("none");
        // The press is logged whether or not the link is good enough to open.
        EXPECT_EQ(console.lines(), std::vector<std::string>{"upgrade now pressed"});
    }
}
