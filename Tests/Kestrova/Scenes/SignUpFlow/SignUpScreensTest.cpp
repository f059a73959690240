/*
 * Walks the sign-up steps from the full name to the ZIP code on real storyboards, checking the
 * filters, the rule rows, the Next buttons, the requests and what ends up in the shared
 * registration record. The base fixture puts a screen on a navigation stack under a UI test
 * driver, and smaller fixtures open one step in the state that the step before it leaves.
 * Messaging is either the built-in mock or a real client talking to a scripted local server, and
 * it has to be chosen before the screen that uses it sends anything. Two closing tests follow
 * whole routes across several screens.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Kestrova/UI/ActivityIndicatorView/LoadingIndicator.h"
#include "Kestrova/Core/Constants.h"
#include "Kestrova/UI/CustomTextInputComponent/CustomTextInputComponentView.h"
#include "Kestrova/UI/Extensions/StringExtensions.h"
#include "Kestrova/UI/Extensions/ViewControllerAccessoryExtensions.h"
#include "Kestrova/Core/KestrovaManager.h"
#include "Kestrova/Core/LocalAuthManager.h"
#include "Kestrova/Core/Messaging/MessagingApigee.h"
#include "Kestrova/Core/Messaging/MessagingMock.h"
#include "Platform/Location/Geocoder.h"
#include "Platform/Text/Text.h"
#include "Platform/UI/Navigation/AlertController.h"
#include "Platform/UI/Views/Control.h"
#include "Platform/UI/Views/ImageView.h"
#include "Platform/UI/Views/Label.h"
#include "Platform/UI/Navigation/NavigationController.h"
#include "Platform/UI/Navigation/Storyboard.h"
#include "Platform/UI/Text/TextField.h"
#include "Platform/UI/Testing/UITestDriver.h"
#include "Platform/UI/App/Window.h"
#include "Tests/Kestrova/Scenes/SceneTestSupport.h"
#include "Tests/Kestrova/Core/Messaging/ServiceTestServer.h"
#include "Tests/Support/ScreenTestSupport.h"

using nlohmann::json;
using testsupport::runLoop;
using testsupport::ScriptedReply;
using ui::testing::UITestDriver;
using Status = CustomMessage::MessageType;

namespace {

// The name step's title and underline colours.
const ui::Color activeBlue = ui::Color::rgba(100 / 255.0, 155 / 255.0, 1.0);
const ui::Color completedWhite = ui::Color::whiteColor();

class SignUpScreenTest : public scenetest::SceneTest {
protected:
    // The base set-up runs first, so that the authentication context created at the end is made
    // once this test's surroundings exist. A context left over from an earlier test would not
    // follow this test's device.
    void SetUp() override {
        SceneTest::SetUp();
        testing::installAllAppearanceHooks();  // the keyboard bar, as the app installs it at launch
        // The biometric manager lives for the process; its context must ask this test's device.
        LocalAuthManager::shared().context = platform::LocalAuthContext::create();
    }
    // The messaging instance and the geocoder's network switch belong to the process and not to
    // the fixture. They are put back here even when a test stops halfway, so that the offline ZIP
    // test cannot affect the tests after it.
    void TearDown() override {
        driver_.reset();
        stack_.reset();
        testing::setMessagingInstance(nullptr);
        platform::testing::setGeocoderNetworkAvailable(true);
        SceneTest::TearDown();
    }

    void useMock() { Messaging::setMockMode(true); }
    // Routes messaging through the real client to the local server. Requests then take actual time
    // on the run loop, so tests wait with awaitRequests and do not just settle the driver.
    void useServer() {
        auto client = MessagingApigee::create();
        testsupport::connectToServer(*client, server_);
        testing::setMessagingInstance(client);
    }
    // Lets the local server's replies arrive, then the screens settle.
    void awaitRequests(std::size_t count) {
        // The count covers everything the server has received in this test, so a second wait
        // passes 2 and not 1. A timeout ends only this helper, and the caller continues to its own
        // checks.
        ASSERT_TRUE(runLoop().runUntil([&] { return server_.requestCount() >= count; }, 5.0));
        // The count goes up when a request arrives, which is before its reply has been handled. A
        // condition that never holds keeps the loop running for the whole 0.2, which gives the
        // reply time to come back.
        runLoop().runUntil([] { return false; }, 0.2);
        driver_->settle();
    }
    // Filters by exact path and keeps the server's order, so tests can count the calls to one
    // endpoint even when other requests were made in between.
    std::vector<testsupport::RecordedRequest> requestsTo(const std::string& path) const {
        std::vector<testsupport::RecordedRequest> found;
        for (const auto& request : server_.requests())
            if (request.path == path) found.push_back(request);
        return found;
    }

    // The app's first screen with the registered step pushed over it, as the sign-up road leaves it.
    std::shared_ptr<ui::ViewController> show(const std::string& storyboard, const std::string& identifier) {
        return show(ui::Storyboard::named(storyboard)->instantiateViewController(identifier));
    }
    // The screen is pushed once the stack is already in the window, so it appears over the welcome
    // screen as it does in the app. A null screen leaves the welcome screen alone on the stack.
    // Calling this again replaces both the stack and the driver.
    std::shared_ptr<ui::ViewController> show(std::shared_ptr<ui::ViewController> screen) {
        stack_ = ui::NavigationController::create(
            ui::Storyboard::named(WELCOME_STORYBOARD_NAME)->instantiateViewController(WELCOME_STORYBOARD_ID));
        driver_ = std::make_unique<UITestDriver>(UITestDriver::show(stack_));
        if (screen) stack_->pushViewController(screen, false);
        driver_->settle();
        return screen;
    }
    // The class of the screen on top of the stack.
    std::string topScreen() const { return stack_->topViewController()->className(); }
    // Uses the navigation bar's own back button. The ZIP-code step has none, so tests leave that
    // step by popping the stack directly.
    void goBack() {
        ASSERT_TRUE(driver_->tap("BackButton"));
        driver_->settle();
    }

    std::shared_ptr<ui::TextField> field(const std::string& identifier) const {
        return std::dynamic_pointer_cast<ui::TextField>(driver_->find(identifier));
    }
    // A missing field yields a text naming its identifier, so a comparison fails with a readable
    // message and no null pointer is followed.
    std::string fieldText(const std::string& identifier) const {
        auto found = field(identifier);
        return found ? found->text() : "(no field " + identifier + ")";
    }
    // Whether the control with this identifier (a bar item's button included) is on screen and enabled.
    bool enabled(const std::string& identifier) const {
        auto control = std::dynamic_pointer_cast<ui::Control>(driver_->find(identifier));
        // False covers two cases: the control is disabled, or no control with this identifier was
        // found.
        return control && control->isEnabled();
    }
    // The rule rows an input shows under its field.
    std::vector<Status> rows(const std::string& inputIdentifier) const {
        std::vector<Status> out;
        auto input = std::dynamic_pointer_cast<CustomTextInputComponentView>(driver_->find(inputIdentifier));
        if (!input) {
            // An input without rows also gives an empty vector. Recording a failure here keeps a
            // missing input from being taken for one that merely has no rows.
            ADD_FAILURE() << "no input " << inputIdentifier;
            return out;
        }
        for (const auto& message : input->messageLists()) out.push_back(message.errorStatus());
        return out;
    }
    // Finds a row by its exact text and returns its status, for rules whose position in the list
    // is not fixed. No match gives nullopt, and so does a missing input.
    std::optional<Status> rowWithText(const std::string& inputIdentifier, const std::string& text) const {
        auto input = std::dynamic_pointer_cast<CustomTextInputComponentView>(driver_->find(inputIdentifier));
        if (input)
            for (const auto& message : input->messageLists())
                if (message.message() == text) return message.errorStatus();
        return std::nullopt;
    }
    std::optional<ui::Color> background(const std::string& identifier) const {
        auto view = driver_->find(identifier);
        return view ? view->backgroundColor() : std::nullopt;
    }
    // Empties the focused field as a person does: select everything, then delete it.
    void clearFocusedField() {
        driver_->selectAll();
        driver_->pressBackspace();
    }

    void grab(const std::string& scene, const std::string& state) {
        // The check is an EXPECT, so a screenshot that cannot be made is reported with its scene
        // and state while the test goes on.
        EXPECT_TRUE(driver_->grab(testsupport::screenshotPath(scene, state))) << scene << "/" << state;
    }
    // A complete record and session user, as the steps before the password leave them.
    static void signUpUpToThePassword(const std::string& userName = "jane_doe1") {
        // The record and the session user get the same names and address, because the steps read
        // from both. No password, ZIP code or phone number is set, since those belong to later
        // steps.
        auto record = RegistrationWSModel::create();
        record->firstName = "Jane";
        record->lastName = "Doe";
        record->userName = userName;
        record->email = "jane@gmail.com";
        KestrovaManager::registrationWSModel() = record;
        KestrovaManager::user() = User("", "", "", "Jane", "Doe", "jane@gmail.com", "", userName);
    }
    // A point on the label inside the first occurrence of `piece`.
    static std::optional<ui::Point> pointOn(const ui::Label& label, const std::string& piece) {
        // A label with attributed text is searched through that text, and the plain text serves
        // only as the fallback.
        const auto& text = label.attributedText() ? label.attributedText()->string() : label.text();
        auto found = text.find(piece);
        if (found == std::string::npos) return std::nullopt;
        // The search result counts bytes, while the label's character index is compared in UTF-16
        // units. An accented letter before the piece takes two bytes but one unit, so the two
        // would drift apart without this conversion.
        auto range = platform::text::utf16Range(text, {found, piece.size()});
        // Probes the label on a grid of every second point until one falls inside the piece. This
        // finds the text wherever the label has wrapped it.
        for (double y = 1; y < label.bounds().height(); y += 2)
            for (double x = 1; x < label.bounds().width(); x += 2) {
                int index = label.characterIndexAt({x, y});
                // The first and last characters are left out, so that a tap cannot land on the
                // edge of a neighbouring piece. For a piece at 10 with length 14, indexes 11 to 22
                // are accepted. A piece of one or two characters therefore has no point at all.
                if (index >= static_cast<int>(range->location) + 1 &&
                    index < static_cast<int>(range->location + range->length) - 1)
                    return label.convertPointTo({x, y}, nullptr);
            }
        return std::nullopt;
    }

    // googletest builds a new fixture object for each test, so the server starts every test
    // without earlier requests or scripts.
    testsupport::ServiceTestServer server_;
    std::shared_ptr<ui::NavigationController> stack_;
    std::unique_ptr<UITestDriver> driver_;
};

// ---- full name ----

TEST_F(SignUpScreenTest, TheNameFiltersAndTheDelayedCheckDecideNext) {
    show(SIGNUP_FULLNAME_STORYBOARD_ID, SIGNUP_FULLNAME_VC_ID);
    EXPECT_EQ(driver_->firstResponder(), field("SignUpFirstNameField"));
    EXPECT_FALSE(enabled("SignUpFullNameNext"));
    driver_->type(" ");
    driver_->type("Mary Ann3é");
    EXPECT_EQ(fieldText("SignUpFirstNameField"), "Mary Ann") << "no leading space, digit or accented letter";
    auto firstTitle = std::dynamic_pointer_cast<ui::Label>(driver_->find("SignUpFirstNameFieldTitle"));
    ASSERT_TRUE(firstTitle);
    EXPECT_EQ(firstTitle->textColor(), activeBlue);
    driver_->pressReturn();
    EXPECT_EQ(driver_->firstResponder(), field("SignUpLastNameField"));
    EXPECT_EQ(background("SignUpFirstNameFieldLine"), completedWhite);
    // The apostrophe and a single hyphen are allowed in a name, while the second of two hyphens in
    // a row is dropped.
    driver_->type("O'Neil--Smith");
    EXPECT_EQ(fieldText("SignUpLastNameField"), "O'Neil-Smith");
    EXPECT_FALSE(enabled("SignUpFullNameNext")) << "Next follows the fields only after 100 ms";
    // This moves the clock by exactly the delay of the check. The expectation just before it has
    // to run while the clock still stands, or it would miss the waiting state.
    driver_->advance(0.1);
    EXPECT_TRUE(enabled("SignUpFullNameNext"));
    grab("SignUpFullName", "typed");

    // A field left holding only a space keeps Next off.
    ASSERT_TRUE(driver_->tap("SignUpFirstNameField"));
    clearFocusedField();
    // A leading space cannot be typed directly. The test types "A ", moves the cursor to the left
    // of the space and deletes the letter, which leaves the space alone in the field.
    driver_->type("A ");
    ASSERT_TRUE(driver_->pressKey(ui::Window::Key::left));
    driver_->pressBackspace();
    EXPECT_EQ(fieldText("SignUpFirstNameField"), " ");
    driver_->advance(0.1);
    EXPECT_FALSE(enabled("SignUpFullNameNext"));

    clearFocusedField();
    // Forty letters fill the field exactly, so the "b" is the forty-first character and has to be
    // refused.
    driver_->type(std::string(40, 'a'));
    driver_->type("b");
    EXPECT_EQ(fieldText("SignUpFirstNameField"), std::string(40, 'a')) << "40 characters at most";
}

TEST_F(SignUpScreenTest, NextFetchesTheLegalListAndOpensTheUserNameStepOrShowsTheErrorForAnotherTry) {
    useServer();
    // The two replies are used in turn: the first tap on Next gets the 500 and the second tap gets
    // the list.
    server_.script(
        "/data/TermsAndConditions",
        {ScriptedReply::json(500, {{"code", "X1"}, {"description", {"Down"}}}),
         ScriptedReply::json(200, {{"termsAndConditions", {{"url", "https://example.test/t"}, {"version", "2"}}}})});
    show(SIGNUP_FULLNAME_STORYBOARD_ID, SIGNUP_FULLNAME_VC_ID);
    driver_->type("Mary Ann");
    driver_->pressReturn();
    driver_->type("Doe");
    driver_->advance(0.1);
    ASSERT_TRUE(driver_->tap("SignUpFullNameNext"));
    awaitRequests(1);
    auto alert = driver_->alert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->alertTitle(), "Request Unsuccessful");
    EXPECT_FALSE(LoadingIndicator::containsInWindow());
    grab("SignUpFullName", "error");
    auto errorViews = hitsNamed("state", "/Kestrova/App/SignUp/FullName");
    ASSERT_FALSE(errorViews.empty());
    // The error is reported as a view under the page's own name, so the latest hit with that name
    // is the one that has to carry the error tag.
    EXPECT_EQ(tag(errorViews.back(), "prop29"), "KESTROVA:T:SomethingWentWrongWithOurSystem");
    ASSERT_TRUE(driver_->tapAlertAction("Ok"));
    EXPECT_EQ(fieldText("SignUpFirstNameField"), "Mary Ann");
    EXPECT_TRUE(enabled("SignUpFullNameNext"));

    ASSERT_TRUE(driver_->tap("SignUpFullNameNext"));
    awaitRequests(2);
    ASSERT_EQ(topScreen(), "SignUpUserNameViewController");
    EXPECT_EQ(driver_->text("SignUpUserNameTitle"), "Hi Mary Ann, choose a username") << "the first name is handed on";
    ASSERT_TRUE(KestrovaManager::registrationWSModel());
    EXPECT_EQ(KestrovaManager::registrationWSModel()->lastName, "Doe");
    grab("SignUpUserName", "initial");
}

// ---- user name ----

class UserNameScreenTest : public SignUpScreenTest {
protected:
    // The user-name step as the name step opens it for Jane Doe, on the mock.
    void showUserName(const std::string& sessionEmail = "") {
        // Goes through the name step and does not open the user-name storyboard directly, because
        // that step's Next creates the registration record and hands on the first name. The mock
        // has to be on before that tap.
        useMock();
        show(SIGNUP_FULLNAME_STORYBOARD_ID, SIGNUP_FULLNAME_VC_ID);
        driver_->type("Jane");
        driver_->pressReturn();
        driver_->type("Doe");
        driver_->advance(0.1);
        ASSERT_TRUE(driver_->tap("SignUpFullNameNext"));
        // The legal list is fetched before the next step opens, so the clock is moved on for the
        // answer before the driver settles.
        driver_->advance(1.0);
        driver_->settle();
        ASSERT_EQ(topScreen(), "SignUpUserNameViewController");
        ASSERT_EQ(driver_->firstResponder(), field("SignUpUserNameField"));
        // Replaces the session user once the step is open. The mock picks its answer from this
        // user's e-mail: a test passes the mock's special address to have the name reported as
        // taken, and the default empty address lets the name through.
        KestrovaManager::user() = User("", "", "", "Jane", "Doe", sessionEmail, "", "");
    }
};

TEST_F(UserNameScreenTest, RuleRowsFollowTheTypingAndAFreeNameIsRecordedInLowerCaseUntilTheUserComesBack) {
    showUserName();
    EXPECT_EQ(rows("SignUpUserNameInput"), (std::vector<Status>{Status::requirement, Status::requirement}));
    driver_->type("Ja");
    // Two letters satisfy the second rule but not yet the first. Both rows stay in place, and only
    // their status changes.
    EXPECT_EQ(rows("SignUpUserNameInput"), (std::vector<Status>{Status::requirement, Status::success}));
    EXPECT_FALSE(enabled("SignUpUserNameNext"));
    driver_->pressReturn();
    EXPECT_EQ(topScreen(), "SignUpUserNameViewController") << "Return does nothing while a rule fails";
    driver_->type("ne_Doe1");
    // Once the name is complete there are three rows, not two, so a comparison against the two
    // starting rows would fail on size alone.
    EXPECT_EQ(rows("SignUpUserNameInput"), (std::vector<Status>{Status::success, Status::success, Status::success}));
    EXPECT_TRUE(enabled("SignUpUserNameNext"));
    grab("SignUpUserName", "valid");

    ASSERT_TRUE(driver_->tap("SignUpUserNameNext"));
    driver_->settle();
    ASSERT_EQ(topScreen(), "SignUpEmailViewController");
    // The typed text is "Jane_Doe1". Its lower-case form has to reach both the record and the
    // session user, because later steps read the name from either place.
    EXPECT_EQ(KestrovaManager::registrationWSModel()->userName, "jane_doe1");
    EXPECT_EQ(KestrovaManager::user()->username, "jane_doe1");

    goBack();
    ASSERT_EQ(topScreen(), "SignUpUserNameViewController");
    EXPECT_EQ(fieldText("SignUpUserNameField"), "jane_doe1");
    EXPECT_FALSE(KestrovaManager::registrationWSModel()->userName) << "a name coming back must pass Next again";
    EXPECT_TRUE(enabled("SignUpUserNameNext"));
}

TEST_F(UserNameScreenTest, ATakenNameTurnsTheInputRedUnderAnAlertAndDisablesNext) {
    showUserName(MessagingMock::checkUserWithError);
    driver_->type("jane_doe1");
    ASSERT_TRUE(driver_->tap("SignUpUserNameNext"));
    driver_->settle();
    auto alert = driver_->alert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->alertTitle(), "Username Not Available");
    EXPECT_EQ(alert->message(), localizedString("QK_Signup_Error_UserName_NotAvailable_Message"));
    EXPECT_EQ(background("SignUpUserNameLine"), CustomTextInputComponentView::errorRed());
    EXPECT_FALSE(enabled("SignUpUserNameNext"));
    // A refused name must not stay in the record, or a later step could send it on as if it had
    // been accepted.
    EXPECT_FALSE(KestrovaManager::registrationWSModel()->userName);
    grab("SignUpUserName", "taken");
    auto taken = hitsNamed("action", "Username Not Available");
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(tag(taken[0], "prop29"), "KESTROVA:U:SignUp-Username-NotAvailable");
    ASSERT_TRUE(driver_->tapAlertAction("Ok"));
    // Focus goes back to the field first, since the key has to reach it after the alert. The edit
    // gives "jane_doe1x", which meets the rules and has not been refused.
    driver_->tap("SignUpUserNameField");
    driver_->type("x");
    EXPECT_TRUE(enabled("SignUpUserNameNext")) << "an edited valid name may be sent again";
}

TEST_F(UserNameScreenTest, OnlyTheTwoLinkPiecesOfTheAgreementTextAreTappable) {
    showUserName();
    auto screen = stack_->topViewController();
    auto label = std::dynamic_pointer_cast<ui::Label>(driver_->find("SignUpUserNameAgreement"));
    ASSERT_TRUE(label);
    // All three points are worked out before the first tap, while this screen is on top. They stay
    // usable after the legal screen, because the test returns to the same controller and label.
    auto terms = pointOn(*label, "Terms & Conditions");
    auto privacy = pointOn(*label, "Privacy Policy");
    auto plain = pointOn(*label, "By tapping");
    ASSERT_TRUE(terms && privacy && plain);
    driver_->tapAt(*plain);
    EXPECT_EQ(stack_->topViewController(), screen) << "the plain text opens nothing";
    driver_->tapAt(*terms);
    driver_->settle();
    ASSERT_NE(stack_->topViewController(), screen);
    EXPECT_EQ(topScreen(), "LegalViewController");
    // No document server here: the legal screen ends in its error alert, and the way back is taken.
    if (auto alert = driver_->alert(); alert && !alert->actions().empty()) {
        ASSERT_TRUE(driver_->tapAlertAction(alert->actions().front()->title().value_or("")));
    }
    // Returns to the remembered controller, so that the privacy tap hits the label the points were
    // taken from.
    stack_->popToViewController(*screen, false);
    driver_->settle();
    ASSERT_FALSE(driver_->alert());
    driver_->tapAt(*privacy);
    driver_->settle();
    auto termsTaps = hitsNamed("action", "Terms & Conditions");
    // One hit for each link after three taps shows that the tap on the plain text was not counted
    // as either link.
    ASSERT_EQ(termsTaps.size(), 1u);
    EXPECT_EQ(tag(termsTaps[0], "prop12"), "/Kestrova/App/SignUp/Username");
    EXPECT_EQ(hitsNamed("action", "Privacy Policy").size(), 1u);
    EXPECT_EQ(hitsNamed("state", "/Kestrova/App/SignUp/TermsAndConditions").size(), 1u);
    EXPECT_EQ(hitsNamed("state", "/Kestrova/App/SignUp/PrivacyPolicy").size(), 1u);
}

// ---- e-mail ----

TEST_F(SignUpScreenTest, TheAddressIsClassifiedAsTypedAndOnlyASupportedProviderEnablesNext) {
    useMock();
    // The step needs a registration record to work on. Opened on its own here, it has no name step
    // before it to create one.
    KestrovaManager::registrationWSModel() = RegistrationWSModel::create();
    show(SIGNUP_EMAIL_STORYBOARD_ID, SIGNUP_EMAIL_VC_ID);
    EXPECT_EQ(driver_->firstResponder(), field("SignUpEmailField"));
    driver_->type("Jane Doe@GMail.co");
    EXPECT_EQ(fieldText("SignUpEmailField"), "JaneDoe@GMail.co") << "spaces are refused";
    EXPECT_EQ(rows("SignUpEmailInput"), std::vector<Status>{Status::requirement});
    EXPECT_FALSE(enabled("SignUpEmailNext"));
    // Until the last letter the address ends in GMail.co and shows the neutral row, not a failure.
    // The "m" completes GMail.com, which passes in spite of its capitals.
    driver_->type("m");
    EXPECT_EQ(rows("SignUpEmailInput"), std::vector<Status>{Status::success});
    EXPECT_TRUE(enabled("SignUpEmailNext"));
    grab("SignUpEmail", "valid");
    driver_->pressBackspace(17);
    driver_->type("jane@yahoo.com");
    EXPECT_EQ(rows("SignUpEmailInput"), std::vector<Status>{Status::failure}) << "not a supported provider";
    EXPECT_FALSE(enabled("SignUpEmailNext"));
    grab("SignUpEmail", "invalid");
    // This leaves "jane@yahoo". An unfinished address typed for the first time shows the neutral
    // row, but after a failure the row does not fall back to neutral.
    driver_->pressBackspace(4);
    EXPECT_EQ(rows("SignUpEmailInput"), std::vector<Status>{Status::failure}) << "the failure row stays";
}

TEST_F(SignUpScreenTest, AnAlreadyRegisteredAddressLeavesTheAddressAndNextForAnotherTry) {
    useMock();
    KestrovaManager::registrationWSModel() = RegistrationWSModel::create();
    // The mock decides by the session user's e-mail and not by the typed address, so an ordinary
    // address typed below still comes back as already registered.
    KestrovaManager::user() = User("", "", "", "Jane", "Doe", MessagingMock::checkEmailWithError, "", "jane_doe1");
    show(SIGNUP_EMAIL_STORYBOARD_ID, SIGNUP_EMAIL_VC_ID);
    driver_->type("jane@outlook.com");
    ASSERT_TRUE(driver_->tap("SignUpEmailNext"));
    driver_->settle();
    auto alert = driver_->alert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->message(), "Please enter a different email.");
    EXPECT_FALSE(LoadingIndicator::containsInWindow());
    grab("SignUpEmail", "already-registered");
    ASSERT_TRUE(driver_->tapAlertAction("Ok"));
    EXPECT_EQ(fieldText("SignUpEmailField"), "jane@outlook.com");
    // Unlike the user-name step, which turns Next off for a taken name, this step keeps Next on
    // after the refusal. The address is still left out of the record, as the check below confirms.
    EXPECT_TRUE(enabled("SignUpEmailNext"));
    EXPECT_FALSE(KestrovaManager::registrationWSModel()->email);
}

TEST_F(SignUpScreenTest, TheAvailabilityCheckAndTheSignUpRequestCarryTheSameNormalisedAddress) {
    useServer();
    server_.script("/auth/emailcheck", {ScriptedReply::json(200, json::object())});
    server_.script("/auth/signup", {ScriptedReply::json(200, json::object())});
    signUpUpToThePassword();
    // The helper has already stored an address, and this step shows a stored address when it
    // opens. Without the reset the typed text would meet a field that is already filled.
    KestrovaManager::registrationWSModel()->email.reset();
    show(SIGNUP_EMAIL_STORYBOARD_ID, SIGNUP_EMAIL_VC_ID);
    driver_->type("Jane.Doe+News@GMail.com");
    // Return in this field acts like Next and starts the availability check.
    driver_->pressReturn();
    awaitRequests(1);
    ASSERT_EQ(topScreen(), "SignUpPasswordViewController");
    driver_->type("Kq7#mP2$x");
    driver_->pressReturn();
    driver_->type("Kq7#mP2$x");
    ASSERT_TRUE(driver_->tap("SignUpPasswordNext"));
    // The total is two: the e-mail check and the sign-up request.
    awaitRequests(2);
    auto checks = requestsTo("/auth/emailcheck");
    auto signUps = requestsTo("/auth/signup");
    ASSERT_EQ(checks.size(), 1u);
    ASSERT_EQ(signUps.size(), 1u);
    EXPECT_EQ(checks[0].jsonBody().value("email", ""), "jane.doe+news@gmail.com");
    // The two requests are compared with each other as well as with a fixed text. The check would
    // be worthless if the account were then created under a differently written address.
    EXPECT_EQ(signUps[0].jsonBody().value("email", ""), checks[0].jsonBody().value("email", ""));
    EXPECT_EQ(signUps[0].jsonBody().value("password", ""), "Kq7#mP2$x");

    // Back past the ZIP-code step (which has no back button of its own) and the password step.
    stack_->popViewController(false);
    driver_->settle();
    goBack();
    ASSERT_EQ(topScreen(), "SignUpEmailViewController");
    EXPECT_EQ(fieldText("SignUpEmailField"), "jane.doe+news@gmail.com") << "coming back shows the stored address";
    EXPECT_TRUE(enabled("SignUpEmailNext"));
}

// ---- password ----

class PasswordScreenTest : public SignUpScreenTest {
protected:
    // Scripts one successful sign-up and opens the step with a full record. The user name is a
    // parameter because the password rules compare the typed text with the user's own data. Each
    // call adds a new client but keeps the same server, so request counts go on from earlier
    // calls.
    void showPassword(const std::string& userName = "jane_doe1") {
        useServer();
        server_.script("/auth/signup", {ScriptedReply::json(200, json::object())});
        signUpUpToThePassword(userName);
        show(SIGNUP_PASSWORD_STORYBOARD_NAME, SIGNUP_PASSWORD_STORYBOARD_ID);
    }
    void typeValidPair() {
        driver_->type("Kq7#mP2$x");
        driver_->pressReturn();
        driver_->type("Kq7#mP2$x");
    }
};

TEST_F(PasswordScreenTest, RuleRowsFollowBothFieldsAndNextSendsOneRequestWhileItIsInFlight) {
    showPassword();
    EXPECT_EQ(driver_->firstResponder(), field("SignUpPasswordField"));
    EXPECT_FALSE(enabled("SignUpPasswordNext"));
    driver_->type("kq7");
    // With "kq7" the middle rule already holds, while the outer two still wait for more
    // characters.
    EXPECT_EQ(rows("SignUpPasswordInput"),
              (std::vector<Status>{Status::requirement, Status::success, Status::requirement}));
    driver_->type("#mP2$x");
    driver_->pressReturn();
    EXPECT_EQ(driver_->firstResponder(), field("SignUpConfirmPasswordField"));
    // The first field holds "kq7#mP2$x", so this text departs from it at the sixth character. Two
    // backspaces leave "kq7#", and the five keys typed afterwards complete the match.
    driver_->type("kq7#mX");
    EXPECT_EQ(rows("SignUpConfirmPasswordInput"), std::vector<Status>{Status::failure});
    EXPECT_FALSE(enabled("SignUpPasswordNext"));
    grab("SignUpPassword", "mismatch");
    driver_->pressBackspace(2);
    driver_->type("mP2$x");
    EXPECT_EQ(rows("SignUpConfirmPasswordInput"), std::vector<Status>{Status::success});
    EXPECT_TRUE(enabled("SignUpPasswordNext"));
    grab("SignUpPassword", "valid");

    ASSERT_TRUE(driver_->tap("SignUpPasswordNext"));
    driver_->tap("SignUpPasswordNext");  // a second tap while the request is in flight sends nothing more
    driver_->pressReturn();
    awaitRequests(1);
    // A duplicate request could arrive later than the first one. Waiting a little longer before
    // counting gives it the chance to show up and fail the test.
    runLoop().runUntil([] { return false; }, 0.3);
    EXPECT_EQ(requestsTo("/auth/signup").size(), 1u);
    EXPECT_EQ(topScreen(), "SignUpZipCodeViewController") << "no biometrics here: straight on to the ZIP code";
    EXPECT_EQ(KestrovaManager::currentPassword(), "kq7#mP2$x");

    stack_->popViewController(false);  // the ZIP-code step hides its back button
    driver_->settle();
    ASSERT_EQ(topScreen(), "SignUpPasswordViewController");
    EXPECT_EQ(fieldText("SignUpPasswordField"), "") << "coming back finds both inputs empty";
    EXPECT_EQ(fieldText("SignUpConfirmPasswordField"), "");
    EXPECT_TRUE(rows("SignUpConfirmPasswordInput").empty());
    EXPECT_FALSE(enabled("SignUpPasswordNext"));
}

TEST_F(PasswordScreenTest, TheUsersOwnWordsAreMatchedLiterallyByTheUserDataRule) {
    // The name holds a dot and a plus because both have a special meaning in regular expressions.
    showPassword("ann.o+1");
    const auto userDataRow = localizedString("QK_Password_Complexity_Checker_Obivious");
    driver_->type("Xann.o+1#Q");
    EXPECT_EQ(rowWithText("SignUpPasswordInput", userDataRow), Status::failure);
    // Ten presses remove the whole of "Xann.o+1#Q".
    driver_->pressBackspace(10);
    // Read as a regular expression, ann.o+1 would match "annXoo1" here, with the dot taking the X
    // and o+ taking both o's. Compared literally the name does not occur, so the rule's row has to
    // be gone.
    driver_->type("XannXoo1#Q");
    EXPECT_EQ(rowWithText("SignUpPasswordInput", userDataRow), std::nullopt)
        << "the dot and the plus stand for themselves";
}

TEST_F(PasswordScreenTest, EveryAnswerToTheBiometricOfferMovesOnToTheZipCode) {
    struct Case {
        std::string name;
        std::string button;
        // No value means that the answer leads to no biometric prompt, so none is prepared and no
        // "Enable" action is expected.
        std::optional<bool> evaluation;
        // "Not now" starts with the switch on, so the test can see that declining turns it off.
        // The successful case starts with it off for the same reason.
        bool switchBefore;
        bool switchAfter;
    };
    const std::vector<Case> cases = {
        {"enable, success", "Enable", true, false, true},
        {"enable, failure", "Enable", false, false, false},
        {"not now", "Not Now", std::nullopt, true, false},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // Each pass counts its own hits, so those of the pass before have to go. The driver is
        // dropped as well, before showPassword replaces the stack it was showing.
        sink_->clear();
        driver_.reset();
        // A device with biometry is what brings up the offer. The earlier password test sets none
        // and goes straight to the ZIP code.
        device_->setBiometry(platform::LABiometryType::touchID);
        LocalAuthManager::shared().updateUserDefaults(testCase.switchBefore);
        showPassword();
        typeValidPair();
        // The server lives for the whole test and its count grows from pass to pass, so the wait
        // is set relative to the count before the tap.
        auto before = server_.requestCount();
        ASSERT_TRUE(driver_->tap("SignUpPasswordNext"));
        awaitRequests(before + 1);
        auto alert = driver_->alert();
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->alertTitle(), "Enable Touch ID?");
        EXPECT_EQ(hitsNamed("state", "/Kestrova/App/SignUp/EnableTouchID").size(), 1u);
        if (testCase.name == "enable, success") grab("SignUpPassword", "biometric-offer");
        // The answer has to be queued before the button is tapped, because the tap raises the
        // prompt. Its delay of 0.2 fits within the 0.5 by which the clock is moved afterwards.
        if (testCase.evaluation) device_->answerNext({*testCase.evaluation, std::nullopt, 0.2});
        ASSERT_TRUE(driver_->tapAlertAction(testCase.button));
        driver_->advance(0.5);
        driver_->settle();
        EXPECT_EQ(topScreen(), "SignUpZipCodeViewController");
        EXPECT_EQ(LocalAuthManager::shared().isEnabledInUserDefaults(), testCase.switchAfter);
        // The action is recorded for the tap on "Enable" itself, so a failed evaluation still
        // counts one.
        EXPECT_EQ(hitsNamed("action", "Enable").size(), testCase.evaluation ? 1u : 0u);
    }
}

// ---- ZIP code ----

class ZipScreenTest : public SignUpScreenTest {
protected:
    // Neither the mock nor the server is chosen here, because the code is checked through the
    // platform's geocoder. The new record starts without a ZIP code, so the field opens empty.
    void showZip() {
        KestrovaManager::registrationWSModel() = RegistrationWSModel::create();
        show(SIGNUP_ZIPCODE_STORYBOARD_NAME, SIGNUP_ZIPCODE_STORYBOARD_ID);
    }
};

TEST_F(ZipScreenTest, TheFifthDigitStartsACheckAndNextRecordsTheCodeWithItsState) {
    showZip();
    EXPECT_FALSE(driver_->find("BackButton")) << "no way back to the password step";
    driver_->type("7a50 6");
    EXPECT_EQ(fieldText("SignUpZipCodeField"), "7506") << "digits only";
    driver_->runUntilIdle();
    EXPECT_TRUE(rows("SignUpZipCodeInput").empty());
    EXPECT_FALSE(enabled("SignUpZipCodeNext"));
    driver_->type("3");
    // This is a sixth digit, which the field refuses, so the code stays 75063.
    driver_->type("9");
    EXPECT_EQ(fieldText("SignUpZipCodeField"), "75063") << "five digits at most";
    // The check answers asynchronously, so its row and Next can be read only after the driver has
    // run until idle.
    driver_->runUntilIdle();
    EXPECT_EQ(rows("SignUpZipCodeInput"), std::vector<Status>{Status::success});
    EXPECT_TRUE(enabled("SignUpZipCodeNext"));
    EXPECT_FALSE(KestrovaManager::registrationWSModel()->zipCode) << "typing only rates the code";
    grab("SignUpZipCode", "valid");

    // Back to four digits, as earlier, but now with a failure row. Four digits show nothing only
    // as long as no check has been made.
    driver_->pressBackspace();
    EXPECT_EQ(rows("SignUpZipCodeInput"), std::vector<Status>{Status::failure});
    EXPECT_FALSE(enabled("SignUpZipCodeNext"));
    driver_->type("3");
    driver_->runUntilIdle();
    ASSERT_TRUE(driver_->tap("SignUpZipCodeNext"));
    driver_->settle();
    // The record gets the code and the state together when Next is tapped: 75063 is stored with
    // TX.
    EXPECT_EQ(KestrovaManager::registrationWSModel()->zipCode, "75063");
    EXPECT_EQ(KestrovaManager::registrationWSModel()->state, "TX");
    ASSERT_EQ(topScreen(), "SignUpPhoneNumberSceneViewController")
        << "the real phone step, through the app's own registry";
    EXPECT_EQ(driver_->text("SignUpPhoneNumberTitle"), localizedString("QK_SignUp_PhoneNumber_ScreenTitle"))
        << "opened as the sign-up phone step";
}

TEST_F(ZipScreenTest, ARefusedCodeShowsTheFailureRowAndOfflineNextShowsTheNetworkAlert) {
    showZip();
    driver_->type("00501");
    driver_->runUntilIdle();
    EXPECT_EQ(rows("SignUpZipCodeInput"), std::vector<Status>{Status::failure});
    EXPECT_FALSE(enabled("SignUpZipCodeNext"));
    auto invalid = hitsNamed("action", "ZipCode Invalid");
    // One hit for five typed digits shows that the code was judged once, at the fifth digit, and
    // not at every key.
    ASSERT_EQ(invalid.size(), 1u);
    EXPECT_EQ(tag(invalid[0], "prop29"), "KESTROVA:U:SignUp-Zipcode-InvalidZipcode");
    grab("SignUpZipCode", "invalid");

    driver_->pressBackspace(5);
    driver_->type("75063");
    driver_->runUntilIdle();
    EXPECT_TRUE(enabled("SignUpZipCodeNext"));
    // The network goes away after the code has passed its check. Next still ends in the network
    // alert, so it does its own lookup and does not rely on the earlier result.
    platform::testing::setGeocoderNetworkAvailable(false);
    ASSERT_TRUE(driver_->tap("SignUpZipCodeNext"));
    driver_->settle();
    auto alert = driver_->alert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->alertTitle(), "Request Unsuccessful");
    EXPECT_EQ(alert->message(), localizedString("QK_NoInternetConnectionMessage"));
    EXPECT_FALSE(KestrovaManager::registrationWSModel()->zipCode);
    EXPECT_TRUE(enabled("SignUpZipCodeNext")) << "the rows and Next stay as they were";
    grab("SignUpZipCode", "offline");
    ASSERT_TRUE(driver_->tapAlertAction("Ok"));
    driver_->tap("SignUpZipCodeField");
    // Deleting and retyping the last digit starts a new check of the same code. Without a network
    // that check fails, and here it shows as the failure row and not as an alert.
    driver_->pressBackspace();
    driver_->type("3");
    driver_->runUntilIdle();
    EXPECT_EQ(rows("SignUpZipCodeInput"), std::vector<Status>{Status::failure}) << "typing offline: refused";
    EXPECT_FALSE(enabled("SignUpZipCodeNext"));
}

TEST_F(ZipScreenTest, AStoredCodeIsShownWithNextOnWhenTheStepOpensAgain) {
    // The stored code has to be in the record before the step opens, because the field is filled
    // at that point.
    KestrovaManager::registrationWSModel() = RegistrationWSModel::create();
    KestrovaManager::registrationWSModel()->zipCode = "10001";
    show(SIGNUP_ZIPCODE_STORYBOARD_NAME, SIGNUP_ZIPCODE_STORYBOARD_ID);
    EXPECT_EQ(fieldText("SignUpZipCodeField"), "10001");
    EXPECT_TRUE(enabled("SignUpZipCodeNext"));
    // Next takes the shown code as the one to record, without a keystroke.
    ASSERT_TRUE(driver_->tap("SignUpZipCodeNext"));
    driver_->settle();
    EXPECT_EQ(KestrovaManager::registrationWSModel()->zipCode, "10001");
    EXPECT_EQ(topScreen(), "SignUpPhoneNumberSceneViewController");
}

// ---- the road ----

TEST_F(SignUpScreenTest, GetStartedLeadsThroughEveryProfileStepOnTheMockToThePhoneStep) {
    useMock();
    // With no screen to push, the route starts on the welcome screen, and every later screen has
    // to be reached by tapping.
    show(nullptr);
    ASSERT_TRUE(driver_->tap("WelcomeGetStartedButton"));
    driver_->settle();
    ASSERT_EQ(topScreen(), "SignUpFullNameViewController") << "through the app's own registry";
    driver_->type("Jane");
    driver_->pressReturn();
    driver_->type("Doe");
    driver_->advance(0.1);
    ASSERT_TRUE(driver_->tap("SignUpFullNameNext"));
    driver_->advance(1.0);
    driver_->settle();
    ASSERT_EQ(topScreen(), "SignUpUserNameViewController");
    driver_->type("jane_doe1");
    ASSERT_TRUE(driver_->tap("SignUpUserNameNext"));
    driver_->settle();
    ASSERT_EQ(topScreen(), "SignUpEmailViewController");
    driver_->type("jane.doe@hotmail.com");
    ASSERT_TRUE(driver_->tap("SignUpEmailNext"));
    driver_->settle();
    ASSERT_EQ(topScreen(), "SignUpPasswordViewController");
    grab("SignUpPassword", "initial");
    driver_->type("Kq7#mP2$x");
    driver_->pressReturn();
    driver_->type("Kq7#mP2$x");
    ASSERT_TRUE(driver_->tap("SignUpPasswordNext"));
    driver_->settle();
    ASSERT_EQ(topScreen(), "SignUpZipCodeViewController");
    grab("SignUpZipCode", "initial");
    driver_->type("75063");
    driver_->runUntilIdle();
    ASSERT_TRUE(driver_->tap("SignUpZipCodeNext"));
    driver_->settle();
    // Read after the last step, so one record shows that each screen wrote to the same object and
    // none replaced what an earlier one had stored.
    const auto& record = *KestrovaManager::registrationWSModel();
    EXPECT_EQ(record.firstName, "Jane");
    EXPECT_EQ(record.userName, "jane_doe1");
    EXPECT_EQ(record.email, "jane.doe@hotmail.com");
    EXPECT_EQ(record.password, "Kq7#mP2$x");
    EXPECT_EQ(record.zipCode, "75063");
    EXPECT_EQ(record.state, "TX");
    EXPECT_EQ(stack_->viewControllers().size(), 7u) << "welcome, the five profile steps and the phone step";
    EXPECT_EQ(topScreen(), "SignUpPhoneNumberSceneViewController");
    EXPECT_EQ(driver_->text("SignUpPhoneNumberPageCount"), "6/8");
    // Searches the text of all recorded analytics for the typed password. Finding no position
    // means that it does not occur there.
    EXPECT_EQ(allAnalyticsText().find("Kq7#mP2$x"), std::string::npos) << "the password reaches no analytics record";
}

TEST_F(SignUpScreenTest, TheLoginScreensSignUpRouteRebuildsTheStackAsWelcomeAndTheFullNameStep) {
    show(LOGIN_STORYBOARD_ID, LOGIN_VC_ID);
    ASSERT_EQ(topScreen(), "LoginViewController");
    ASSERT_TRUE(driver_->tap("LoginSignUpButton"));
    driver_->settle();
    // The stack already held two screens before the tap, welcome and login. Two afterwards, with
    // the name step on top, means that the login screen was replaced. A plain push would have
    // given three.
    ASSERT_EQ(stack_->viewControllers().size(), 2u);
    EXPECT_EQ(stack_->viewControllers().front()->className(), "WelcomeViewController");
    EXPECT_EQ(topScreen(), "SignUpFullNameViewController");
    grab("SignUpFullName", "initial");
}

}  // namespace
