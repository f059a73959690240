/*
 * Checks the smaller screens around a failed login: the help menu, the lock screen in its two
 * variants, and the screen that shows a recovered username. Screens are opened directly or reached
 * by tapping through the login screen, and are then judged by their labels, the stack and the
 * analytics records. Where a screen takes input, the test creates it through the registry, sets
 * the value through a holder interface and only then calls show.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Kestrova/Scenes/ForgotUserNameScene/ForgotUserNameViewController.h"
#include "Kestrova/Scenes/Login/LoginViewController.h"
#include "Kestrova/Scenes/NeedHelpLoginScene/NeedHelpLoginViewController.h"
#include "Kestrova/Scenes/UserLockScene/UserLockViewController.h"
#include "Kestrova/UI/Extensions/ViewControllerExtensions.h"
#include "Kestrova/Core/KestrovaManager.h"
#include "Platform/UI/App/Pasteboard.h"
#include "Tests/Kestrova/Scenes/Recovery/RecoveryTestSupport.h"

using recoverytest::RecoveryTest;

namespace {

using NeedHelpLoginScreenTest = RecoveryTest;
using UserLockScreenTest = RecoveryTest;
using ForgotUserNameScreenTest = RecoveryTest;

TEST_F(NeedHelpLoginScreenTest, TheLoginScreensHelpButtonOpensTheMenuFromTheAppsRegistry) {
    show(LoginViewController::getInstance());
    ASSERT_TRUE(driver_->tap("LoginHelpButton"));
    driver_->settle();
    ASSERT_EQ(topName(), "NeedHelpLoginViewController");
    EXPECT_TRUE(driver_->find("NeedHelpLoginForgotPasswordButton"));
    EXPECT_TRUE(driver_->find("NeedHelpLoginForgotUserNameButton"));
    auto views = hitsNamed("state", "/Kestrova/App/Login/NeedHelp");
    ASSERT_EQ(views.size(), 1u);
    // value() falls back to the empty text when the key is absent, so the check holds for a
    // missing entry as well as for an empty one.
    EXPECT_TRUE(views[0].at("data").value("prop12", "").empty()) << "a page view without context";
    ASSERT_TRUE(driver_->grab(testsupport::screenshotPath("NeedHelpLogin", "menu")));

    ASSERT_TRUE(driver_->tap("NeedHelpLoginBackItem"));
    driver_->settle();
    EXPECT_EQ(topName(), "LoginViewController");
}

TEST_F(NeedHelpLoginScreenTest, EachChoiceReportsItselfThenOpensItsRoad) {
    show(NeedHelpLoginViewController::getInstance());
    ASSERT_TRUE(driver_->tap("NeedHelpLoginForgotPasswordButton"));
    driver_->settle();
    EXPECT_EQ(topName(), "ForgotPasswordValidateUserViewController");
    auto forgotPassword = hitsNamed("action", "Forgot Password");
    ASSERT_EQ(forgotPassword.size(), 1u);
    EXPECT_EQ(tag(forgotPassword[0], "prop12"), "/Kestrova/App/Login/NeedHelp/Forgot Password");
    EXPECT_EQ(tag(forgotPassword[0], "eVar41"), "Kestrova|ForgotPassword");
    EXPECT_EQ(tag(forgotPassword[0], "event61"), "event61");

    // Goes back by popping the stack directly, which makes the menu appear a second time. The
    // count of two below is the first opening plus this return.
    stack_->popViewController(false);
    driver_->settle();
    EXPECT_EQ(hitsNamed("state", "/Kestrova/App/Login/NeedHelp").size(), 2u) << "each return to the menu is a view";
    ASSERT_TRUE(driver_->tap("NeedHelpLoginForgotUserNameButton"));
    driver_->settle();
    // Asks for the interface that carries the previous screen rather than for a class name, since
    // that value tells the next screen which road it serves.
    auto phone = std::dynamic_pointer_cast<PreviousVCHolder>(top());
    ASSERT_TRUE(phone) << topName();
    EXPECT_EQ(phone->previousVC, ViewControllerType::forgotUsername);
    auto forgotUserName = hitsNamed("action", "Forgot Username");
    ASSERT_EQ(forgotUserName.size(), 1u);
    EXPECT_EQ(tag(forgotUserName[0], "prop12"), "/Kestrova/App/Login/NeedHelp/Forgot Username");
}

TEST_F(UserLockScreenTest, ALoginRefusedForTooManyAttemptsOpensTheLoginVariant) {
    show(LoginViewController::getInstance());
    typeInto("LoginUsernameField", "ann");
    typeInto("LoginPasswordField", "pw");
    // The password field still has the focus from typeInto, so the return key submits the form
    // without a tap on a button.
    driver_->pressReturn();
    driver_->settle();
    // This error code leads to the lock screen instead of an alert on the login screen.
    messaging_->fail("login", {"QK", 1000002, "Too many attempts"});
    driver_->settle();
    ASSERT_EQ(topName(), "UserLockViewController");
    EXPECT_FALSE(driver_->find("UserLockImageView") == nullptr) << "the login variant shows its picture";
    EXPECT_EQ(driver_->text("UserLockContentLabel"),
              "For your security, we locked the app after too many failed attempts. Please try again in 30 minutes.");
    // The lock action is reported by the forgot-username variant alone; the login variant sends
    // just its page view.
    EXPECT_TRUE(hitsNamed("action", "Kestrova App Is Locked").empty());
    EXPECT_EQ(hitsNamed("state", "/Kestrova/App/Login/AppIsLocked").size(), 1u);
    ASSERT_TRUE(driver_->grab(testsupport::screenshotPath("UserLock", "login")));

    ASSERT_TRUE(driver_->tap("UserLockBackItem"));
    driver_->settle();
    EXPECT_EQ(topName(), "LoginViewController");
}

TEST_F(UserLockScreenTest, TheForgotUserNameVariantHasItsOwnMessageAndNoPicture) {
    auto lock = instantiateRegisteredScreen(USER_LOCK_STORYBOARD_NAME, USER_LOCK_STORYBOARD_ID);
    auto holder = std::dynamic_pointer_cast<ForgotUserNameLockHolder>(lock);
    ASSERT_TRUE(holder);
    // Set before show, so the flag is in place when the screen builds its view and reports itself.
    // The message, the missing picture and the extra action all follow from it.
    holder->isForgotUserNameFlow = true;
    show(lock);
    EXPECT_EQ(driver_->find("UserLockImageView"), nullptr);
    EXPECT_EQ(driver_->text("UserLockContentLabel"),
              "For your security, we locked username lookup after too many attempts. Please try again in 30 minutes.");
    auto actions = hitsNamed("action", "Kestrova App Is Locked");
    ASSERT_EQ(actions.size(), 1u);
    EXPECT_EQ(tag(actions[0], "prop29"), "KESTROVA:U:Login-AppIsLocked");
    // hitsNamed looks at one kind of record at a time and cannot show their order. Reading the
    // whole sink does, and comparing it with exactly two entries also rules out a third record.
    std::vector<std::string> order;
    for (const auto& record : sink_->records())
        order.push_back(record.value("kind", "") + " " + record.value("name", ""));
    EXPECT_EQ(order,
              (std::vector<std::string>{"action Kestrova App Is Locked", "state /Kestrova/App/Login/AppIsLocked"}))
        << "the action comes before the page view";
    ASSERT_TRUE(driver_->grab(testsupport::screenshotPath("UserLock", "forgot-username")));
}

TEST_F(ForgotUserNameScreenTest, ShowsTheUserNameCopiesItAndOpensTheLoginScreen) {
    auto found = instantiateRegisteredScreen(FORGOT_USERNAME_STORYBOARD, FORGOT_USERNAME_STORYBOARD_ID);
    auto holder = std::dynamic_pointer_cast<FoundUserNameHolder>(found);
    ASSERT_TRUE(holder);
    holder->userName = "test1122";
    show(found);
    EXPECT_EQ(driver_->text("ForgotUserNameLabel"), "Your username is test1122");
    EXPECT_TRUE(found->navigationItem().hidesBackButton());
    auto views = hitsNamed("state", "/Kestrova/App/Login/NeedHelp/FoundUsername");
    ASSERT_EQ(views.size(), 1u);
    EXPECT_EQ(tag(views[0], "eVar41"), "Kestrova|ForgotUsername");
    ASSERT_TRUE(driver_->grab(testsupport::screenshotPath("ForgotUserName", "found")));

    // A different text beforehand makes sure that the value read later comes from the copy button.
    ui::Pasteboard::setString("something else");
    // Two taps show that copying can be repeated and that each tap is reported, hence the two
    // records expected below.
    for (int tap = 0; tap < 2; ++tap) {
        ASSERT_TRUE(driver_->tap("ForgotUserNameCopyButton"));
        driver_->settle();
    }
    EXPECT_EQ(ui::Pasteboard::string(), "test1122");
    EXPECT_FALSE(driver_->find("ForgotUserNameCopiedLabel")) << "no message confirms the copy";
    auto copies = hitsNamed("action", "Copy username to clipboard");
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_EQ(tag(copies[0], "prop12"), "/Kestrova/App/Login/NeedHelp/ForgotUsername");
    EXPECT_EQ(tag(copies[0], "prop13"), "CopyUsernameToClipboard");

    ASSERT_TRUE(driver_->tap("ForgotUserNameDoneItem"));
    driver_->settle();
    ASSERT_EQ(topName(), "LoginViewController");
    // The recovery screens are still underneath, so hiding the back button keeps the user from
    // stepping back into them.
    EXPECT_TRUE(top()->navigationItem().hidesBackButton());
    EXPECT_EQ(driver_->text("LoginUsernameField"), "test1122") << "the found name is filled in";
    ASSERT_TRUE(driver_->grab(testsupport::screenshotPath("ForgotUserName", "done-login")));
    // The three are the plain base, the found-username screen and the login screen pushed over it.
    EXPECT_EQ(stack_->viewControllers().size(), 3u) << "the recovery road stays below the login screen";
}

TEST_F(ForgotUserNameScreenTest, WithoutAUserNameTheCopyEmptiesThePasteboard) {
    // Opened without setting a name, so the label falls back to a sentence that does not mention
    // one.
    show(ForgotUserNameViewController::getInstance());
    EXPECT_EQ(driver_->text("ForgotUserNameLabel"), "Your username is ready.");
    ui::Pasteboard::setString("stale");
    ASSERT_TRUE(driver_->tap("ForgotUserNameCopyButton"));
    // An empty pasteboard reads as std::nullopt, which differs from an empty string: the copy must
    // remove "stale", not overwrite it with blank text.
    EXPECT_EQ(ui::Pasteboard::string(), std::nullopt);
}

}  // namespace
