/*
 * Drives the text input inside a shown screen, with real focus changes, typing and touches, and
 * watches it through a spy delegate. Configuring picks the type, header and delegate; after that,
 * focus, text and the message list together decide the header, placeholder and separator colour.
 * Assigning messages also fills the table and reports the height needed to the delegate. The
 * driver has to run between a list change and a look at the cells. The login flag and the
 * analytics tracker are shared by the whole process, so they are put back after use.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Kestrova/UI/CustomTextInputComponent/CustomTextInputComponentView.h"
#include "Kestrova/UI/CustomTextInputComponent/ErrorMessageTableViewCell.h"
#include "Kestrova/Core/KestrovaManager.h"
#include "Platform/Analytics/AnalyticsTracker.h"
#include "Platform/Analytics/RecordSink.h"
#include "Platform/Analytics/Testing/MemoryRecordSink.h"
#include "Platform/UI/App/Application.h"
#include "Platform/UI/Drawing/Image.h"
#include "Platform/UI/Testing/UITestDriver.h"

using Type = CustomTextInputComponentView::TextFieldType;
using Status = CustomMessage::MessageType;

namespace {

// Logs the calls by name in one list, so that a test can check their order as well as their
// number. The two switches decide whether the interface's own default behaviour runs after
// logging: colours do by default, the touch-down action does not.
class SpyDelegate final : public CustomTextInputComponentViewDelegate {
public:
    std::vector<std::string> calls;
    std::vector<double> heights;
    bool useDefaultColors = true;
    bool useDefaultTouchDown = false;

    void customTextInputDidChangeText(CustomTextInputComponentView&) override { calls.push_back("changed"); }
    void customTextFieldDidBeginEditing(CustomTextInputComponentView&) override { calls.push_back("began"); }
    void customTextFieldDidEndEditing(CustomTextInputComponentView&) override { calls.push_back("ended"); }
    bool customTextInputShouldReturn(CustomTextInputComponentView&) override {
        calls.push_back("return");
        // Differs on purpose from the true that the input answers when it has no delegate, so the
        // two cases can be told apart.
        return false;
    }
    void customTextInputInfoButtonTapped(CustomTextInputComponentView&) override { calls.push_back("tapped"); }
    void customTextInputUpdateColors(CustomTextInputComponentView& input) override {
        calls.push_back("colors");
        if (useDefaultColors) CustomTextInputComponentViewDelegate::customTextInputUpdateColors(input);
    }
    void customTextInputInfoButtonTouchDown(CustomTextInputComponentView& input) override {
        calls.push_back("down");
        if (useDefaultTouchDown) CustomTextInputComponentViewDelegate::customTextInputInfoButtonTouchDown(input);
    }
    void customTextInputInfoButtonTouchUpOutside(CustomTextInputComponentView&) override { calls.push_back("outside"); }
    void customTextInputMinRequiredHeight(CustomTextInputComponentView&, double height) override {
        // Heights are kept out of the call list, so a layout report can't upset the exact
        // sequences compared there.
        heights.push_back(height);
    }
};

// Puts the input and a plain second field on one shown screen. The input spans y 100 to 320 and
// the other field starts at 400, so they don't overlap; the second field exists to take the focus
// away.
class CustomTextInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        screen = ui::ViewController::create();
        screen->view()->setBackgroundColor(ui::Color::rgba(0, 8 / 255.0, 55 / 255.0));
        input = CustomTextInputComponentView::create({16, 100, 343, 220});
        screen->view()->addSubview(input);
        other = ui::TextField::create({16, 400, 343, 30});
        screen->view()->addSubview(other);
        driver.emplace(ui::testing::UITestDriver::show(screen));
    }
    // The flag is handed out by reference and outlives the test, so a login left on would leak
    // into the next one.
    void TearDown() override { KestrovaManager::isLoggedIn() = false; }

    // An ASSERT in a helper returns only from the helper; the test that called it goes on, with
    // the failure recorded.
    void focus() { ASSERT_TRUE(input->textField()->becomeFirstResponder()); }
    // Focus leaves because another field takes it, so the end of editing comes from a change of
    // first responder.
    void leave() { ASSERT_TRUE(other->becomeFirstResponder()); }
    ui::Color headerColor() const { return input->headerLabel()->textColor(); }
    // Dereferences the colour, so the separator must have a background colour by the time this is
    // called.
    ui::Color separatorColor() const { return *input->separatorImageView()->backgroundColor(); }
    // Presses the eye at its centre and lets go there, or far below it.
    void pressEye(bool releaseInside) {
        auto button = input->infoButton();
        // Touches are sent to the window, so the button's centre is converted from its own
        // coordinates; nullptr as the target stands for the window.
        auto center = button->convertPointTo({button->bounds().width() / 2, button->bounds().height() / 2}, nullptr);
        auto window = driver->window();
        window->sendTouch(ui::Touch::Phase::began, center);
        // Sampled between touch down and release, because the text is shown only during that time;
        // after the release the field is secure again.
        eyeHeldSecure = input->isSecureTextEntry();
        ui::Point release = releaseInside ? center : ui::Point{center.x, center.y + 200};
        // The move comes before the end, so the button sees the finger leave it before the touch
        // is over.
        window->sendTouch(ui::Touch::Phase::moved, release);
        window->sendTouch(ui::Touch::Phase::ended, release);
    }

    std::shared_ptr<ui::ViewController> screen;
    std::shared_ptr<CustomTextInputComponentView> input;
    std::shared_ptr<ui::TextField> other;
    std::shared_ptr<SpyDelegate> spy = std::make_shared<SpyDelegate>();
    std::optional<ui::testing::UITestDriver> driver;
    // Starts at the value that fails the checks, until pressEye() samples the real one.
    bool eyeHeldSecure = true;
};

TEST_F(CustomTextInputTest, SecureConfigurationShowsTheEyeAndTheHeaderAsGreyPlaceholder) {
    input->configureWithInputType(Type::secure, "Password", spy);
    EXPECT_FALSE(input->infoButton()->isHidden());
    EXPECT_EQ(input->infoButton()->image(), ui::Image::named("showPassword"));
    // Two null images would compare equal above, so this makes sure that the named image exists.
    ASSERT_TRUE(ui::Image::named("showPassword"));
    EXPECT_TRUE(input->isSecureTextEntry());
    EXPECT_TRUE(input->headerLabel()->isHidden());
    auto placeholder = input->textField()->attributedPlaceholder();
    ASSERT_TRUE(placeholder);
    EXPECT_EQ(placeholder->string(), "Password");
    EXPECT_EQ(placeholder->attributesAt(0).foregroundColor, CustomTextInputComponentView::neutralGrey());
    EXPECT_EQ(separatorColor(), CustomTextInputComponentView::neutralGrey());

    // Without header text the placeholder is empty.
    auto bare = CustomTextInputComponentView::create({0, 0, 300, 120});
    bare->configureWithInputType(Type::general);
    // Accepts either no placeholder or an empty one; both show nothing.
    EXPECT_EQ(bare->textField()->attributedPlaceholder().value_or(ui::AttributedString()).string(), "");
}

TEST_F(CustomTextInputTest, EachTypeSetsTheButtonAndSecureEntry) {
    struct Case {
        Type type;
        bool buttonHidden;
        bool secure;
    };
    // The same input is configured three times in a row, so each type also has to undo what the
    // one before it set, such as the secure entry left by the first case.
    for (auto [type, hidden, secure] : {Case{Type::secure, false, true}, Case{Type::general, true, false},
                                        Case{Type::extraInfoAccess, false, false}}) {
        input->configureWithInputType(type);
        EXPECT_EQ(input->infoButton()->isHidden(), hidden);
        EXPECT_EQ(input->isSecureTextEntry(), secure);
        EXPECT_EQ(input->inputType(), type);
    }
}

TEST_F(CustomTextInputTest, TheEyeShowsTheTextOnlyWhileHeld) {
    input->configureWithInputType(Type::secure, "Password", spy);
    // The driver types into whichever field has the focus, so the input must get it first.
    focus();
    driver->type("s3cret!");
    for (bool inside : {true, false}) {
        SCOPED_TRACE(inside ? "released inside" : "released outside");
        // Drops the calls made by focusing and typing, or by the previous round, so that only the
        // press is compared.
        spy->calls.clear();
        pressEye(inside);
        EXPECT_FALSE(eyeHeldSecure);
        EXPECT_TRUE(input->isSecureTextEntry());
        EXPECT_EQ(input->text(), "s3cret!");
        // The touch down is reported first, then exactly one ending: "tapped" inside or "outside"
        // beyond the button. Flipping the secure entry adds no text or colour call.
        EXPECT_EQ(spy->calls, (std::vector<std::string>{"down", inside ? "tapped" : "outside"}));
    }
    // Typing goes on at the end of the kept text, not over it.
    driver->type("x");
    EXPECT_EQ(input->text(), "s3cret!x");
}

TEST_F(CustomTextInputTest, OtherTypesPassTheButtonToTheDelegateOnly) {
    for (auto type : {Type::general, Type::extraInfoAccess}) {
        input->configureWithInputType(type, "Email", spy);
        // The general type hides the button, so it is shown by hand here to let the touch reach
        // it.
        input->infoButton()->setHidden(false);
        input->setText("ann@example.com");
        spy->calls.clear();
        pressEye(true);
        EXPECT_TRUE(eyeHeldSecure == false);
        EXPECT_FALSE(input->isSecureTextEntry());
        EXPECT_EQ(input->text(), "ann@example.com");
        EXPECT_EQ(spy->calls, (std::vector<std::string>{"down", "tapped"}));
    }
}

TEST_F(CustomTextInputTest, ColourStatesFollowFocusTextAndFailureRows) {
    input->configureWithInputType(Type::general, "User name", spy);
    focus();
    EXPECT_FALSE(input->headerLabel()->isHidden());
    // While the field is focused the header carries the name, so the placeholder is emptied to
    // avoid showing it twice.
    EXPECT_EQ(input->textField()->placeholder(), "");
    EXPECT_EQ(headerColor(), CustomTextInputComponentView::activeBlue());
    EXPECT_EQ(separatorColor(), CustomTextInputComponentView::activeBlue());

    // A failure row wins over focus, and leaving it returns the input to its focus colour.
    input->setMessageLists({{"Too short", Status::failure}, {"Letters only", Status::success}});
    EXPECT_EQ(headerColor(), CustomTextInputComponentView::errorRed());
    EXPECT_EQ(separatorColor(), CustomTextInputComponentView::errorRed());
    // The field still has the focus, so the colour falls back to blue, not to grey or white.
    input->setMessageLists({{"Letters only", Status::success}});
    EXPECT_EQ(separatorColor(), CustomTextInputComponentView::activeBlue());

    // Leaving it empty brings the grey placeholder back and hides the header.
    leave();
    EXPECT_TRUE(input->headerLabel()->isHidden());
    EXPECT_EQ(input->textField()->attributedPlaceholder()->string(), "User name");
    EXPECT_EQ(separatorColor(), CustomTextInputComponentView::neutralGrey());

    // Leaving it with text keeps the header, in white.
    focus();
    driver->type("ann");
    leave();
    EXPECT_FALSE(input->headerLabel()->isHidden());
    EXPECT_EQ(headerColor(), CustomTextInputComponentView::completedWhite());
    EXPECT_EQ(separatorColor(), CustomTextInputComponentView::completedWhite());
    // The field is no longer focused, yet a failure still turns it red. Clearing the list then
    // gives white and not grey, because the text "ann" is still there.
    input->setMessageLists({{"Taken", Status::failure}});
    EXPECT_EQ(separatorColor(), CustomTextInputComponentView::errorRed());
    input->setMessageLists({});
    EXPECT_EQ(separatorColor(), CustomTextInputComponentView::completedWhite());
}

TEST_F(CustomTextInputTest, FieldEventsReachTheDelegateInOrder) {
    input->configureWithInputType(Type::general, "Name", spy);
    spy->calls.clear();
    focus();
    driver->type("a");
    driver->pressReturn();
    leave();
    // Focusing gives "began" and "colors", the one character "changed", and the return key only
    // "return". Editing ends when leave() moves the focus, which gives "ended" and a second
    // "colors".
    EXPECT_EQ(spy->calls, (std::vector<std::string>{"began", "colors", "changed", "return", "ended", "colors"}));

    // Without a delegate the field still edits and returns.
    auto alone = CustomTextInputComponentView::create({16, 330, 343, 60});
    screen->view()->addSubview(alone);
    // Lets the newly added view settle on the screen before it is asked to take the focus.
    driver->runUntilIdle();
    ASSERT_TRUE(alone->textField()->becomeFirstResponder());
    driver->type("xyz");
    EXPECT_EQ(alone->text(), "xyz");
    // Called directly to read the answer itself, which the driver's return key would not show.
    EXPECT_TRUE(alone->textFieldShouldReturn(*alone->textField()));
}

TEST_F(CustomTextInputTest, WritingTextChangesOnlyTheText) {
    input->configureWithInputType(Type::general, "Name", spy);
    spy->calls.clear();
    input->setText("Ann");
    EXPECT_EQ(input->text(), "Ann");
    // The header stays hidden although there is text now: header and colours are not refreshed by
    // a write from code, and the delegate hears nothing of it.
    EXPECT_TRUE(input->headerLabel()->isHidden());
    EXPECT_EQ(separatorColor(), CustomTextInputComponentView::neutralGrey());
    EXPECT_TRUE(spy->calls.empty());
}

TEST_F(CustomTextInputTest, RowsShowEachMessageInOrderWithItsMark) {
    input->configureWithInputType(Type::general, "Password", spy);
    // The last two messages are equal on purpose: each entry must get its own row, so duplicates
    // may not be merged.
    input->setMessageLists({{"Eight characters", Status::success},
                            {"No spaces", Status::failure},
                            {"Use a phrase", Status::hint},
                            {"One digit", Status::requirement},
                            {"One digit", Status::requirement}});
    // Gives the table its turn to build the rows before cells are asked for.
    driver->runUntilIdle();
    auto table = input->tableView();
    ASSERT_EQ(table->numberOfRowsInSection(0), 5);
    struct Expected {
        const char* text;
        const char* image;
    };
    const Expected expected[] = {{"Eight characters", "greenCheckMark"},
                                 {"No spaces", "redCrossMark"},
                                 {"Use a phrase", nullptr},
                                 {"One digit", "whiteCheckMark"},
                                 {"One digit", "whiteCheckMark"}};
    for (int row = 0; row < 5; ++row) {
        SCOPED_TRACE(row);
        auto cell = std::dynamic_pointer_cast<ErrorMessageTableViewCell>(table->cellForRowAt({0, row}));
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->messageLabel()->text(), expected[row].text);
        EXPECT_EQ(cell->messageLabel()->textColor(), ui::Color::whiteColor());
        EXPECT_EQ(cell->backgroundColor(), ui::Color::clearColor());
        if (expected[row].image) {
            EXPECT_FALSE(cell->errorImageView()->isHidden());
            EXPECT_EQ(cell->errorImageView()->image(), ui::Image::named(expected[row].image));
            // If the named image could not be found, both sides above would be null and still
            // match; this rules that out.
            EXPECT_TRUE(cell->errorImageView()->image());
        } else {
            // A hint keeps no mark and no room for one.
            EXPECT_TRUE(cell->errorImageView()->isHidden());
            EXPECT_FALSE(cell->errorImageView()->image());
            EXPECT_EQ(cell->messageLabel()->frame().x(), 0);
        }
    }
}

TEST_F(CustomTextInputTest, RowsTakeTheTextColourAtTheNextReloadAndReusedRowsGetTheirMarkBack) {
    input->configureWithInputType(Type::general, "Password", spy);
    input->setMessageLists({{"Use a phrase", Status::hint}});
    driver->runUntilIdle();
    auto table = input->tableView();
    // Keeping the cell lets the test look at its old colour and later prove that the same object
    // was used again.
    auto first = std::dynamic_pointer_cast<ErrorMessageTableViewCell>(table->cellForRowAt({0, 0}));
    ASSERT_TRUE(first);

    input->textColor = ui::Color::blackColor();
    driver->runUntilIdle();
    // The new text colour is only stored so far; the visible row keeps white until the next list
    // assignment reloads the table.
    EXPECT_EQ(first->messageLabel()->textColor(), ui::Color::whiteColor());

    input->setMessageLists({{"One digit", Status::requirement}});
    driver->runUntilIdle();
    auto reused = std::dynamic_pointer_cast<ErrorMessageTableViewCell>(table->cellForRowAt({0, 0}));
    // The checks below mean something only if this is the very cell that showed the hint, which
    // had hidden its mark and given up the room for it.
    ASSERT_EQ(reused, first);
    EXPECT_EQ(reused->messageLabel()->textColor(), ui::Color::blackColor());
    EXPECT_FALSE(reused->errorImageView()->isHidden());
    EXPECT_EQ(reused->errorImageView()->image(), ui::Image::named("whiteCheckMark"));
}

TEST_F(CustomTextInputTest, EveryListAssignmentReportsTheHeightTheRowsNeed) {
    input->configureWithInputType(Type::general, "Password", spy);
    input->setMessageLists({});
    // One report in total, so configuring alone sends none and an empty list still sends its own.
    ASSERT_EQ(spy->heights.size(), 1u);
    double tableTop = input->tableView()->frame().y();
    EXPECT_GT(tableTop, 0);
    // With no rows, the height needed is just what lies above the table, which ends up equal to
    // the table's top.
    EXPECT_DOUBLE_EQ(spy->heights[0], tableTop);
    EXPECT_EQ(input->tableView()->numberOfRowsInSection(0), 0);

    const std::vector<CustomMessage> rows = {{"Eight characters", Status::success},
                                             {"A long explanation that needs more than one line to say what the "
                                              "password must hold before it is accepted",
                                              Status::hint}};
    input->setMessageLists(rows);
    // Assigning an equal list must report again, with the same height; with the empty list before,
    // that makes three reports.
    input->setMessageLists(rows);
    ASSERT_EQ(spy->heights.size(), 3u);
    EXPECT_DOUBLE_EQ(spy->heights[1], spy->heights[2]);
    EXPECT_DOUBLE_EQ(spy->heights[2], input->minRequiredHeight());
    // Two rows, one of them wrapped: more than two single lines.
    EXPECT_GT(spy->heights[2], tableTop + 3 * 16);
}

TEST_F(CustomTextInputTest, ShowPasswordActionFollowsTheScreenMode) {
    auto sink = std::make_shared<platform::testing::MemoryRecordSink>();
    // Replaces the tracker shared by the whole process with one that writes to memory, where the
    // test can read the records.
    platform::testing::setSharedAnalyticsTracker(platform::AnalyticsTracker::create(sink));
    ui::Application::shared().becomeActive();
    input->configureWithInputType(Type::secure, "Password", spy);
    // The record is sent by the interface's default touch-down behaviour, which the spy otherwise
    // leaves out.
    spy->useDefaultTouchDown = true;
    struct Case {
        PasswordScreenMode mode;
        bool loggedIn;
        std::optional<std::string> page;
    };
    // Changing the password is recorded only when logged in, while the forgotten password is
    // recorded either way and under the same page. An empty page means that no record is expected.
    const Case cases[] = {
        {PasswordScreenMode::changePassword, true, "/Kestrova/App/Settings/ChangePassword"},
        {PasswordScreenMode::forgotPassword, true,
         "/Kestrova/App/Login/NeedHelp/ForgotPassword/VerifyIdentity/CreateNewPassword"},
        {PasswordScreenMode::forgotPassword, false,
         "/Kestrova/App/Login/NeedHelp/ForgotPassword/VerifyIdentity/CreateNewPassword"},
        {PasswordScreenMode::changePassword, false, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page.value_or("nothing"));
        // Each case starts from an empty sink, so the count of one below belongs to this press
        // alone.
        sink->clear();
        input->screenMode = c.mode;
        KestrovaManager::isLoggedIn() = c.loggedIn;
        pressEye(true);
        auto records = sink->records();
        if (!c.page) {
            EXPECT_TRUE(records.empty());
            continue;
        }
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0]["kind"], "action");
        EXPECT_EQ(records[0]["name"], "Show Password");
        EXPECT_EQ(records[0]["data"]["prop12"], *c.page);
        EXPECT_EQ(records[0]["data"]["prop13"], "Show Password");
    }
    // Removes the shared tracker, so that later tests don't record into this one's sink.
    platform::testing::setSharedAnalyticsTracker(nullptr);
}

TEST_F(CustomTextInputTest, ClearAndSecureEmptiesAndHidesTheField) {
    // Starts from the general type, which shows its text, so the secure entry checked below can
    // only come from clearAndSecure().
    input->configureWithInputType(Type::general, "Password", spy);
    input->setText("visible");
    input->clearAndSecure();
    EXPECT_EQ(input->text(), "");
    EXPECT_TRUE(input->isSecureTextEntry());
}

}  // namespace

TEST_F(CustomTextInputTest, RowsListedBeforeTheInputHasItsWidthAreMeasuredAgainAtIt) {
    input->configureWithInputType(Type::general, "Password", spy);
    // Listed while the input is still narrow, as a screen does when it checks the empty field as it appears.
    input->setFrame({16, 100, 120, 220});
    input->setMessageLists({{"Use 3 of 4: uppercase letter, lowercase letter, number, or symbol", Status::hint}});
    driver->settle();
    ASSERT_FALSE(spy->heights.empty());
    // At a width of 120 the message wraps onto more lines, so this height is the larger one.
    double narrow = spy->heights.back();

    // Only the frame changes here and no list is assigned, so the new height has to be reported as
    // a result of the layout.
    input->setFrame({16, 100, 343, 220});
    driver->settle();
    // Settling may bring more than one report, so only the last is compared; that is the one an
    // owner would end up using.
    double wide = spy->heights.back();
    EXPECT_LT(wide, narrow) << "at the final width the row wraps onto fewer lines";
    EXPECT_DOUBLE_EQ(wide, input->minRequiredHeight()) << "the last height reported is the one the rows need";
}
