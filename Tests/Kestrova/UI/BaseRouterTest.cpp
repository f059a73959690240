/*
 * Follows the route from a screen to the inbox-sync signup scene. The fixture registers a
 * recording screen with the storyboard; the router makes it, hands it the provider, the mailbox
 * and the IMAP flag, and pushes it onto the source screen's navigation stack. If the password was
 * cleared, a delayed step then disables the button of the keyboard accessory bar. The tests
 * advance the clock around that delay to see the button before and after it.
 */
#include <gtest/gtest.h>

#include "Kestrova/UI/BaseRouter.h"
#include "Kestrova/Core/Constants.h"
#include "Kestrova/UI/Extensions/ViewControllerAccessoryExtensions.h"
#include "Platform/UI/Navigation/BarItems.h"
#include "Platform/UI/Navigation/NavigationController.h"
#include "Platform/UI/Navigation/Storyboard.h"
#include "Platform/UI/Testing/UITestDriver.h"
#include "Tests/Support/TestSupport.h"

namespace {
using ui::testing::UITestDriver;

// Stands for the allow-inbox-sync screen: records what the route hands it and hosts a keyboard accessory bar.
class InboxScreen : public ui::ViewController,
                    public CustomInputAccessoryViewDelegate,
                    public SignupSyncInboxRouteInput {
public:
    void setEmailProvider(EmailProvider provider) override { emailProvider = provider; }
    void setEmailAccountsResponseModel(std::shared_ptr<EmailAccountsResponseModel> model) override { mailbox = model; }
    void setIsIMAP(bool value) override { isIMAP = value; }
    void bottomButtonTapped() override {}
    CustomInputAccessoryView::InputAccessoryAttributes createInputAccessoryAttributes() override {
        return {std::nullopt, ui::AttributedString("Sign in")};
    }
    // Optional, so that a route which never sets the provider can be told from one that does.
    std::optional<EmailProvider> emailProvider;
    std::shared_ptr<EmailAccountsResponseModel> mailbox;
    bool isIMAP = false;
};

// Adds nothing of its own: the route under test is inherited from BaseRouter.
class Router final : public BaseRouter {};

class BaseRouterTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing::installAllAppearanceHooks();
        // The factory captures the fixture to count the screens it makes, which shows whether a
        // route got as far as creating one.
        ui::Storyboard::registerViewController(SIGNUP_SYNC_INBOX_STORYBOARD_ID, SIGNUP_SYNC_INBOX_VC_ID, [this] {
            ++made;
            return std::make_shared<InboxScreen>();
        });
    }
    void TearDown() override {
        // The registered factory holds a pointer to this fixture, so it must be removed before the
        // fixture is destroyed.
        ui::testing::resetStoryboards();
        testing::resetInputAccessoryHosting();
    }
    int made = 0;
};

TEST_F(BaseRouterTest, TheRoutePushesAReconnectionScreenWithATextlessBackButton) {
    auto source = ui::ViewController::create();
    auto navigation = ui::NavigationController::create(source);
    auto driver = UITestDriver::show(navigation);
    auto mailbox = EmailAccountsResponseModel::create();
    Router router;
    // The final false says that no password was cleared, so the button must still be enabled after
    // the full second further down.
    router.navigateToSignupSyncInboxScene(source, EmailProvider::gmail, mailbox, false);
    driver.settle();
    ASSERT_EQ(navigation->viewControllers().size(), 2u);
    auto inbox = std::dynamic_pointer_cast<InboxScreen>(navigation->topViewController());
    ASSERT_NE(inbox, nullptr);
    EXPECT_EQ(inbox->emailProvider, EmailProvider::gmail);
    EXPECT_EQ(inbox->mailbox, mailbox);
    // The caller passes no such flag and the screen starts with false, so the true can only come
    // from the router.
    EXPECT_TRUE(inbox->isIMAP);
    // The back item is set on the source screen, because a navigation bar takes its back button
    // from the screen underneath the top one.
    auto back = source->navigationItem().backBarButtonItem();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->title(), "");
    ASSERT_NE(navigation->navigationBar()->backButton(), nullptr);
    EXPECT_EQ(UITestDriver::textOf(*navigation->navigationBar()->backButton()), "");
    driver.advance(1);
    auto bar = customInputAccessoryView(*inbox);
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->enableBottomButton()) << "without a cleared password the bar keeps its own state";
}

TEST_F(BaseRouterTest, AClearedPasswordDisablesTheMainButtonAfterFourTenths) {
    auto source = ui::ViewController::create();
    auto navigation = ui::NavigationController::create(source);
    auto driver = UITestDriver::show(navigation);
    Router router;
    // The mailbox may be null; the screen is made and pushed all the same.
    router.navigateToSignupSyncInboxScene(source, EmailProvider::outlook, nullptr, true);
    // Stops just short of the 0.4 s delay. The 0.02 s further down leads to 0.41 s, so the delay
    // is pinned from both sides.
    driver.advance(0.39);
    auto inbox = navigation->topViewController();
    auto bar = customInputAccessoryView(*inbox);
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->enableBottomButton());
    driver.advance(0.02);
    EXPECT_FALSE(bar->enableBottomButton());
}

TEST_F(BaseRouterTest, WithoutAScreenNothingIsMadeAndOutsideAStackNothingShows) {
    Router router;
    // A null source ends the route before the storyboard is asked for a screen.
    router.navigateToSignupSyncInboxScene(nullptr, EmailProvider::gmail, nullptr, true);
    EXPECT_EQ(made, 0);
    auto alone = ui::ViewController::create();
    router.navigateToSignupSyncInboxScene(alone, EmailProvider::gmail, nullptr, true);
    // The screen is made before the missing navigation stack matters, so the count rises although
    // nothing can be pushed.
    EXPECT_EQ(made, 1);
    testsupport::runLoop().advance(1);  // the delayed step runs on a screen that is not shown
}

}  // namespace
