/*
 * Checks the page that explains one of the account questions. The fixture's open sets the action,
 * pushes the page and starts a driver; the tests then compare the title, the navigation bar and
 * the explanation with the string table. One test goes through the three actions with a fresh page
 * for each, and the other covers a page without an action and the way back.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "Kestrova/Scenes/AccountLearnMoreScene/AccountLearnMoreViewController.h"
#include "Kestrova/UI/Appearance.h"
#include "Kestrova/Core/Extensions/PlainStringExtensions.h"
#include "Platform/UI/Navigation/NavigationBar.h"
#include "Platform/UI/Navigation/NavigationController.h"
#include "Platform/UI/Testing/UITestDriver.h"
#include "Platform/UI/Text/TextView.h"
#include "Tests/Kestrova/Scenes/SceneTestSupport.h"

namespace {
using ui::testing::UITestDriver;

class AccountLearnMoreSceneTest : public scenetest::SceneTest {
protected:
    // The driver is released before the base class tears down, so it does not outlive what that
    // class provides.
    void TearDown() override {
        driver_.reset();
        SceneTest::TearDown();
    }
    // Opens the page for `action` as an opener would: from its storyboard, the action set, pushed.
    void open(std::optional<LearnMoreAction> action) {
        page_ = AccountLearnMoreViewController::getInstance();
        // The action is set before the push because the page takes its texts from it when it
        // loads.
        page_->contentMode = action;
        root_ = ui::ViewController::create();
        stack_ = ui::NavigationController::create(root_);
        driver_ = std::make_unique<UITestDriver>(UITestDriver::show(stack_));
        stack_->pushViewController(page_, true);
        driver_->settle();
    }
    std::string content() const {
        auto text = std::dynamic_pointer_cast<ui::TextView>(driver_->find("AccountLearnMoreContent"));
        // The marker tells a missing text view from an empty one. Without it, the test that
        // expects empty content would also pass if the view were not there.
        return text ? text->text() : "<none>";
    }

    std::shared_ptr<AccountLearnMoreViewController> page_;
    std::shared_ptr<ui::ViewController> root_;
    std::shared_ptr<ui::NavigationController> stack_;
    std::unique_ptr<UITestDriver> driver_;
};

TEST_F(AccountLearnMoreSceneTest, EachActionShowsItsQuestionAndExplanation) {
    struct Case {
        LearnMoreAction action;
        const char* titleKey;
        const char* contentKey;
        const char* screenshot;
    };
    const Case cases[] = {
        {LearnMoreAction::accountDeletion, "QK_Account_Learn_Common_Question_0", "QK_Accountdeletion", "delete"},
        {LearnMoreAction::optOut, "QK_Account_Learn_Common_Question_1", "QK_Optout/Unsubscribe", "opt-out"},
        {LearnMoreAction::purgeData, "QK_Account_Learn_Common_Question_2", "QK_Requesttopurgedata", "purge"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screenshot);
        open(c.action);
        const auto title = localizedString(c.titleKey);
        // Comparing only with the localized text would pass even if the lookup returned the key
        // itself, since both sides would be the same. This check and the one on the content rule
        // that out.
        EXPECT_NE(title, c.titleKey) << "the string table has the question";
        EXPECT_EQ(driver_->text("AccountLearnMoreTitle"), title);
        EXPECT_EQ(page_->navigationItem().title(), title);
        EXPECT_EQ(content(), localizedString(c.contentKey));
        EXPECT_NE(content(), c.contentKey) << "the string table has the explanation";
        // The explanation is in the body style, and the bar's title is white.
        auto text = std::dynamic_pointer_cast<ui::TextView>(driver_->find("AccountLearnMoreContent"));
        // The sample text "x" is there only to obtain the attributes of the body style; the fonts
        // at position 0 are what is compared.
        auto body = ::Appearance::shared().styleText(
            "x", ::Appearance::shared().styleDefinitionFromStyle(::Appearance::Style::corvaneBody));
        ASSERT_TRUE(text);
        EXPECT_EQ(text->attributedText().attributesAt(0).font, body.attributesAt(0).font);
        auto attributes = stack_->navigationBar()->titleTextAttributes();
        ASSERT_TRUE(attributes.foregroundColor);
        EXPECT_EQ(*attributes.foregroundColor, ui::Color::whiteColor());
        ASSERT_TRUE(driver_->grab(testsupport::screenshotPath("AccountLearnMore", c.screenshot)));
        // Each round ends by releasing its driver, so the next open starts without the previous
        // one.
        driver_.reset();
    }
}

TEST_F(AccountLearnMoreSceneTest, WithoutAnActionEverythingIsEmptyAndBackPops) {
    open(std::nullopt);
    EXPECT_EQ(driver_->text("AccountLearnMoreTitle"), "");
    // An absent title and an empty one are both accepted here.
    EXPECT_EQ(page_->navigationItem().title().value_or(""), "");
    EXPECT_EQ(content(), "");
    ASSERT_TRUE(driver_->grab(testsupport::screenshotPath("AccountLearnMore", "no-action")));
    ASSERT_TRUE(driver_->tap("AccountLearnMoreBackButton"));
    driver_->settle();
    // The root is compared by pointer, so the back button must have returned to the very
    // controller that open placed under the page.
    EXPECT_EQ(stack_->topViewController(), root_);
}
}  // namespace
