/*
 * Drives the screen that edits the signed-in user's names, inside a test window and through taps
 * and keys. The fixture prepares mock messaging, an access token and a user record, and open()
 * then pushes the screen onto a settings root, so that state has to be in place before open()
 * runs. The tests read results from four sides: the visible fields and rows, the shared user
 * record, the analytics hits and what reached the worker or the messaging layer. Failures are
 * scripted by swapping the interactor's worker after open() and before Save is tapped.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Kestrova/Scenes/LoginAndSecurity/LoginAndSecurityCells.h"
#include "Kestrova/Scenes/LoginAndSecurity/LoginAndSecurityInteractor.h"
#include "Kestrova/Scenes/LoginAndSecurity/LoginAndSecurityViewController.h"
#include "Kestrova/Scenes/Settings/SettingsViewController.h"
#include "Kestrova/Core/Constants.h"
#include "Kestrova/Core/Extensions/PlainStringExtensions.h"
#include "Kestrova/UI/InAppNotification/InAppNotification.h"
#include "Kestrova/Core/KestrovaManager.h"
#include "Kestrova/Core/Messaging/Messaging.h"
#include "Kestrova/Core/Messaging/MessagingMock.h"
#include "Kestrova/Core/Workers/UserKeychainStorageWorker.h"
#include "Platform/UI/Navigation/NavigationController.h"
#include "Platform/UI/Navigation/Storyboard.h"
#include "Platform/UI/Testing/UITestDriver.h"
#include "Platform/UI/App/Window.h"
#include "Tests/Kestrova/Scenes/SceneTestSupport.h"
#include "Tests/Support/RecordingMessaging.h"

using ui::testing::UITestDriver;

namespace {

// A worker that answers as the service would, without a network: a result code, an error or nothing.
class ScriptedWorker final : public LoginAndSecurityWorker {
public:
    // Records the names first and then answers inside the call, so the reply has been delivered by
    // the time this returns. Names are joined with a bar, which makes one request one string:
    // "Ada" and "Byron" become "Ada|Byron".
    void updateUserMetadata(const std::string& firstName, const std::string& lastName, Completion closure) override {
        sent.push_back(firstName + "|" + lastName);
        closure(result, error);
    }
    // The failed-save cases overwrite this and the error before Save is tapped; an empty result
    // together with an empty error stands for a reply that carries no code.
    std::optional<std::string> result = "AGUN2003";
    std::optional<platform::Error> error;
    // One entry for each request, in order, so its length also tells how many times the screen
    // asked.
    std::vector<std::string> sent;
};

// Holds the whole stack that a test works on. The settings screen is kept as well as the tested
// one, because cancelling a failed save is checked by comparing the top of the stack with it.
class LoginAndSecurityScreenTest : public scenetest::SceneTest {
protected:
    // The base set-up runs first and the scene's own state goes on top of it. The names here are
    // the baseline that the tests compare with: "Ada" and "Lovelace" in the record mean that no
    // save went through.
    void SetUp() override {
        SceneTest::SetUp();
        Messaging::setMockMode(true);
        UserKeychainStorageWorker::storeAccessToken("access-1");
        KestrovaManager::user() =
            User("sub", "true", "+15551234567", "Ada", "Lovelace", "ada@example.com", "", "adalove");
    }
    void TearDown() override {
        // The driver goes before the base class tears down, the reverse of the order in which they
        // were set up.
        driver_.reset();
        SceneTest::TearDown();
    }
    // Can be called several times in one test. Assigning to driver_ builds the new driver before
    // the old one is destroyed, so tests that loop reset driver_ at the end of each round to keep
    // the two from overlapping.
    void open() {
        settings_ = SettingsViewController::getInstance();
        stack_ = ui::NavigationController::create(settings_);
        driver_ = std::make_unique<UITestDriver>(UITestDriver::show(stack_));
        screen_ = LoginAndSecurityViewController::getInstance();
        stack_->pushViewController(screen_, false);
        driver_->settle();
    }
    // Gives null when the view is missing and also when it is not a text field, so labels such as
    // the contact e-mail are read through the driver's text() instead.
    std::shared_ptr<ui::TextField> field(const std::string& identifier) const {
        return std::dynamic_pointer_cast<ui::TextField>(driver_->find(identifier));
    }
    // Empties the field as the user would, key by key, and waits for the row's check.
    void clear(const std::string& identifier) {
        auto target = field(identifier);
        // A failed assertion here leaves this helper only, not the calling test, which would go on
        // with the field as it was.
        ASSERT_TRUE(driver_->tap(target));
        // One press more than the text's length in bytes: "Ada" gets four. The extra press lands
        // on an empty field and has nothing to delete.
        driver_->pressBackspace(static_cast<int>(target->text().size()) + 1);
        driver_->advance(0.2);
    }
    // Converting to a null view gives window coordinates, which lets views from different rows be
    // compared. A view that is not found gives an empty rectangle at the origin.
    ui::Rect onScreen(const std::string& identifier) const {
        auto view = driver_->find(identifier);
        return view ? view->convertRectTo(view->bounds(), nullptr) : ui::Rect{};
    }
    // From the last name's field to the phone number's value, and from that value to the contact e-mail's.
    std::pair<double, double> gapsBelowTheNames() const {
        const auto lastName = onScreen("LoginAndSecurityLastNameField"),
                   phone = onScreen("LoginAndSecurityPhoneNumber"), email = onScreen("LoginAndSecurityContactEmail");
        // With the last name ending at 200, the phone number spanning 240 to 260 and the e-mail
        // starting at 300, this gives 40 and 40.
        return {phone.minY() - lastName.maxY(), email.minY() - phone.maxY()};
    }
    // The names share the first row of the first section. The result is null if that cell is of
    // another class, so callers assert on it before use.
    std::shared_ptr<LoginAndSecurityInfoCell> namesRow() const {
        auto table = std::dynamic_pointer_cast<ui::TableView>(driver_->find("LoginAndSecurityTableView"));
        return std::dynamic_pointer_cast<LoginAndSecurityInfoCell>(table->cellForRowAt({0, 0}));
    }

    std::shared_ptr<SettingsViewController> settings_;
    std::shared_ptr<LoginAndSecurityViewController> screen_;
    std::shared_ptr<ui::NavigationController> stack_;
    std::unique_ptr<UITestDriver> driver_;
};

TEST_F(LoginAndSecurityScreenTest, TheScreenShowsTheSignedInUsersDetailsWithAMaskedPassword) {
    open();
    EXPECT_EQ(field("LoginAndSecurityFirstNameField")->text(), "Ada");
    EXPECT_EQ(field("LoginAndSecurityLastNameField")->text(), "Lovelace");
    EXPECT_EQ(field("LoginAndSecurityUsername")->text(), "adalove");
    // The mask is twelve asterisks, a fixed expectation that no password in the set-up feeds.
    EXPECT_EQ(field("LoginAndSecurityPassword")->text(), "************");
    EXPECT_EQ(driver_->text("LoginAndSecurityContactEmail"), "ada@example.com");
    // Looks for a part of the number, so the test does not depend on how the number is formatted.
    EXPECT_NE(driver_->text("LoginAndSecurityPhoneNumber").find("555"), std::string::npos);
    EXPECT_FALSE(screen_->saveItem()->isEnabled()) << "nothing to save yet";
    const auto [underNames, underPhone] = gapsBelowTheNames();
    // The gap between the next two rows is the yardstick, with 8 points of slack: if that gap is
    // 30, up to 38 passes here.
    EXPECT_LE(underNames, underPhone + 8) << "no hole between the last name and the phone number";
    EXPECT_EQ(hitsNamed("state", "/Kestrova/App/Profile & Login").size(), 1u);
    ASSERT_TRUE(driver_->grab(testsupport::screenshotPath("LoginAndSecurity", "profile")));
}

TEST_F(LoginAndSecurityScreenTest, ABlankNameShowsTheInlineErrorAndBlocksSavingUntilItIsFilled) {
    open();
    clear("LoginAndSecurityFirstNameField");
    // The cell is fetched once and kept, so the checks after typing also prove that this same cell
    // is updated.
    auto row = namesRow();
    ASSERT_TRUE(row);
    EXPECT_FALSE(screen_->saveItem()->isEnabled());
    EXPECT_FALSE(row->errorMessageLabel->isHidden());
    EXPECT_EQ(row->firstLine->backgroundColor(), LoginAndSecurityInfoCell::errorColor());
    EXPECT_EQ(row->errorConstraint, LoginAndSecurityInfoCell::showErrorConstraint);
    // The row grows for the error and shrinks back, so nothing runs into the rows below it.
    const auto error = row->errorMessageLabel->convertRectTo(row->errorMessageLabel->bounds(), nullptr);
    EXPECT_LE(error.maxY(), row->secondTitleLabel->convertRectTo(row->secondTitleLabel->bounds(), nullptr).minY());
    const auto [underNamesWithError, underPhone] = gapsBelowTheNames();
    // If the names row grew without pushing the next row down, the error would eat into this gap.
    // With a gap of 30 between the next two rows, anything under 22 fails.
    EXPECT_GE(underNamesWithError, underPhone - 8) << "the phone number row moved down with the names row";
    ASSERT_TRUE(driver_->grab(testsupport::screenshotPath("LoginAndSecurity", "blank-name")));

    // No tap is needed, because clear() left the focus in the first name's field. That is also why
    // the first line ends in the focus color and the second in the idle one.
    driver_->type("Grace");
    driver_->advance(0.2);
    EXPECT_TRUE(screen_->saveItem()->isEnabled());
    EXPECT_TRUE(row->errorMessageLabel->isHidden());
    EXPECT_EQ(row->firstLine->backgroundColor(), LoginAndSecurityInfoCell::focusColor());
    EXPECT_EQ(row->secondLine->backgroundColor(), LoginAndSecurityInfoCell::idleColor());
    ASSERT_TRUE(driver_->grab(testsupport::screenshotPath("LoginAndSecurity", "name-edited")));
}

TEST_F(LoginAndSecurityScreenTest, NameKeystrokesFollowTheNameRules) {
    open();
    auto first = field("LoginAndSecurityFirstNameField");
    clear("LoginAndSecurityFirstNameField");
    // The space, hyphen and apostrophe are refused while the field is empty, "Ann" goes in, the 3
    // is dropped and the e is added, which leaves "Anne".
    driver_->type(" -'Ann3e");
    EXPECT_EQ(first->text(), "Anne") << "no space, hyphen or apostrophe first, no digits";
    driver_->type("  Mary");
    EXPECT_EQ(first->text(), "Anne Mary") << "no doubled space";
    // "Anne Mary" already takes 9 characters, so 31 of the 40 typed letters fit and the last 9 are
    // refused.
    driver_->type(std::string(40, 'x'));
    EXPECT_EQ(first->text().size(), 40u) << "typing stops at 40 characters";
}

// A name never starts with a sign, also when the caret is moved to the start of a name already there or a
// selection from the start is typed over.
TEST_F(LoginAndSecurityScreenTest, ASignTypedAtTheStartOfANameIsRefusedWhereverTheNameStood) {
    struct Case {
        const char* where;
        std::vector<ui::Window::Key> caretKeys;
        bool selectAll;
        std::string typed;
        std::string expected;
    };
    using Key = ui::Window::Key;
    // Each case starts from "Ada". With the caret after the A a hyphen is allowed and gives
    // "A-da"; a refused key over a selection has to leave the selected text standing, while "Bo"
    // replaces it.
    const std::vector<Case> cases = {
        {"caret at the start", {Key::home}, false, "-", "Ada"},
        {"caret at the start", {Key::home}, false, " ", "Ada"},
        {"caret in the middle", {Key::home, Key::right}, false, "-", "A-da"},
        {"selection from the start", {}, true, "'", "Ada"},
        {"selection from the start", {}, true, "Bo", "Bo"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.where) + " typing \"" + c.typed + "\"");
        open();
        auto first = field("LoginAndSecurityFirstNameField");
        ASSERT_TRUE(driver_->tap(first));
        for (auto key : c.caretKeys) ASSERT_TRUE(driver_->pressKey(key));
        if (c.selectAll) driver_->selectAll();
        driver_->type(c.typed);
        EXPECT_EQ(first->text(), c.expected);
        // Comparing addresses picks out the first case for the screenshot. It works because c is a
        // reference to the element and not a copy.
        if (&c == &cases.front()) {
            ASSERT_TRUE(driver_->grab(testsupport::screenshotPath("LoginAndSecurity", "sign-refused-at-start")));
        }
        driver_.reset();
    }
}

TEST_F(LoginAndSecurityScreenTest, SavingANewFirstNameOnTheMockUpdatesTheRecordWithItsToastAndReport) {
    open();
    clear("LoginAndSecurityFirstNameField");
    driver_->type("Grace");
    driver_->advance(0.2);
    ASSERT_TRUE(driver_->tap("LoginAndSecuritySaveButton"));
    // Gives the mock's answer and the toast time to arrive before the record and the presented
    // screen are read.
    driver_->advance(0.5);
    EXPECT_EQ(KestrovaManager::user()->firstname, std::optional<std::string>("Grace"));
    EXPECT_EQ(KestrovaManager::user()->lastname, std::optional<std::string>("Lovelace"));
    // Only the first name was edited, and the state reported is the one for that name.
    EXPECT_EQ(hitsNamed("state", "/Kestrova/App/Settings/Profile&Login/FirstNameChanged").size(), 1u);
    auto saves = hitsNamed("action", "Save");
    ASSERT_EQ(saves.size(), 1u);
    EXPECT_EQ(tag(saves[0], "eVar41"), "Kestrova|Save");
    EXPECT_TRUE(std::dynamic_pointer_cast<InAppNotification>(driver_->presentedViewController()));
    // The typed name now equals the record, so the button is back in the state it has when the
    // screen opens.
    EXPECT_FALSE(screen_->saveItem()->isEnabled());
    ASSERT_TRUE(driver_->grab(testsupport::screenshotPath("LoginAndSecurity", "name-saved")));
}

TEST_F(LoginAndSecurityScreenTest, AFailedSaveOffersRetryAndCancelAndKeepsTheRecord) {
    struct Case {
        std::string name;
        std::optional<std::string> result;
        std::optional<platform::Error> error;
    };
    // None of the cases carries a result code. The last one has no error either, which shows that
    // a missing code alone counts as a failure.
    const std::vector<Case> cases = {
        {"offline", std::nullopt,
         platform::Error{platform::URLErrorDomain, -1009, "The Internet connection appears to be offline."}},
        {"service failure", std::nullopt, platform::Error{"KestrovaService", 500, "Server error"}},
        {"reply without a result code", std::nullopt, std::nullopt},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        open();
        auto worker = std::make_shared<ScriptedWorker>();
        worker->result = testCase.result;
        worker->error = testCase.error;
        // The swap needs the screen's own interactor, so it comes after open(); it has to happen
        // before the tap, or Save would use the worker the screen came with.
        std::dynamic_pointer_cast<LoginAndSecurityInteractor>(screen_->interactor)->setWorker(worker);
        clear("LoginAndSecurityLastNameField");
        driver_->type("Byron");
        driver_->advance(0.2);
        ASSERT_TRUE(driver_->tap("LoginAndSecuritySaveButton"));
        driver_->settle();
        auto alert = driver_->alert();
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->alertTitle(), localizedString("QK_PremiumValueProp_Scene_Alert_Title"));
        EXPECT_EQ(alert->message(), localizedString("QK_Login_And_Security_Save_Error"));
        // The field shows "Byron" by now, but the shared record may change only after a successful
        // reply.
        EXPECT_EQ(KestrovaManager::user()->lastname, std::optional<std::string>("Lovelace"));
        if (testCase.name == "offline") {
            ASSERT_TRUE(driver_->grab(testsupport::screenshotPath("LoginAndSecurity", "save-failed")));
        }
        // The worker keeps its scripted answer, so the retry fails too and brings the alert back,
        // which the Cancel step below relies on.
        ASSERT_TRUE(driver_->tapAlertAction(localizedString("QK_Retry")));
        driver_->settle();
        EXPECT_EQ(worker->sent, (std::vector<std::string>{"Ada|Byron", "Ada|Byron"}))
            << "retry sends the typed names again";
        ASSERT_TRUE(driver_->tapAlertAction(localizedString("QK_Cancel")));
        driver_->settle();
        EXPECT_EQ(stack_->viewControllers().back(), settings_) << "cancel returns to the settings list";
        driver_.reset();
    }
}

// Without a stored access token the service would refuse the change, so Save sends nothing and says nothing.
TEST_F(LoginAndSecurityScreenTest, SavingWithoutAnAccessTokenSendsNothingAndShowsNothing) {
    // Installed before the screen opens, so a request made while opening would be recorded as
    // well, and the empty list covers the whole test.
    auto recording = std::make_shared<RecordingMessaging>();
    testing::setMessagingInstance(recording);
    // Takes back the token that SetUp stored.
    UserKeychainStorageWorker::clearAccessToken();
    open();
    clear("LoginAndSecurityFirstNameField");
    driver_->type("Grace");
    driver_->advance(0.2);
    // Rules out a disabled button as the reason why nothing is sent.
    ASSERT_TRUE(screen_->saveItem()->isEnabled());
    ASSERT_TRUE(driver_->tap("LoginAndSecuritySaveButton"));
    driver_->settle();
    EXPECT_TRUE(recording->calls.empty()) << "no request";
    EXPECT_FALSE(driver_->alert()) << "no failure alert";
    EXPECT_FALSE(std::dynamic_pointer_cast<InAppNotification>(driver_->presentedViewController())) << "no toast";
    // The typed "Grace" still differs from the stored "Ada", so the change stays on offer and can
    // be saved later.
    EXPECT_TRUE(screen_->saveItem()->isEnabled());
    EXPECT_EQ(KestrovaManager::user()->firstname, std::optional<std::string>("Ada"));
    EXPECT_EQ(field("LoginAndSecurityFirstNameField")->text(), "Grace");
    EXPECT_EQ(hitsNamed("action", "Save").size(), 1u) << "the tap itself is still reported";
    ASSERT_TRUE(driver_->grab(testsupport::screenshotPath("LoginAndSecurity", "save-without-token")));
}

TEST_F(LoginAndSecurityScreenTest, ChangePasswordOpensTheNewPasswordScreenAndReportsTheTap) {
    open();
    ASSERT_TRUE(driver_->tap("LoginAndSecurityChangePasswordButton"));
    driver_->settle();
    // The recovery flow's own new-password screen, from the registry.
    EXPECT_EQ(stack_->viewControllers().back()->className(), "NewPasswordViewController");
    EXPECT_NE(driver_->find("NewPasswordCurrentInput"), nullptr) << "a change asks for the current password";
    ASSERT_TRUE(driver_->grab(testsupport::screenshotPath("LoginAndSecurity", "change-password")));
    auto taps = hitsNamed("action", "Change Password");
    ASSERT_EQ(taps.size(), 1u);
    EXPECT_EQ(tag(taps[0], "event61"), "event61");
}

}  // namespace
