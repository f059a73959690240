#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Kestrova/Scenes/Login/LoginViewController.h"
#include "Kestrova/Scenes/SignUpFlow/SignUpEmailScene/SignUpEmailViewController.h"
#include "Kestrova/Scenes/SignUpFlow/SignUpFullNameScene/SignUpFullNameViewController.h"
#include "Kestrova/Scenes/SignUpFlow/SignUpPasswordScene/SignUpPasswordViewController.h"
#include "Kestrova/Scenes/SignUpFlow/SignUpPhoneNumberScene/SignUpPhoneNumberSceneViewController.h"
#include "Kestrova/Scenes/SignUpFlow/SignUpUserNameScene/SignUpUserNameViewController.h"
#include "Kestrova/Scenes/SignUpFlow/SignUpZipCodeScene/SignUpZipCodeViewController.h"
#include "Kestrova/Scenes/Welcome/WelcomeViewController.h"
#include "Kestrova/Shared/ActivityIndicatorView/LoadingIndicator.h"
#include "Kestrova/Shared/Extensions/StringExtensions.h"
#include "Kestrova/Shared/KestrovaManager.h"
#include "Kestrova/Shared/LocalAuthManager.h"
#include "Kestrova/Shared/Messaging/MessagingApigee.h"
#include "Kestrova/Shared/Messaging/MessagingMock.h"
#include "Platform/Location/Geocoder.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Testing/UITestDriver.h"
#include "Tests/Kestrova/Scenes/SceneTestSupport.h"
#include "Tests/Kestrova/Shared/Messaging/ServiceTestServer.h"
#include "Tests/Support/ScreenTestSupport.h"

using nlohmann::json;
using testsupport::runLoop;
using testsupport::ScriptedReply;
using ui::testing::UITestDriver;
using Status = CustomMessage::MessageType;

namespace {

std::vector<Status> statuses(const CustomTextInputComponentView& input) {
    std::vector<Status> out;
    for (const auto& message : input.messageLists()) out.push_back(message.errorStatus());
    return out;
}

class SignUpScreenTest : public scenetest::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        // The biometric manager lives for the process; its context must ask this test's device.
        LocalAuthManager::shared().context = platform::LocalAuthContext::create();
    }
    void TearDown() override {
        driver_.reset();
        stack_.reset();
        testing::setMessagingInstance(nullptr);
        platform::testing::setGeocoderNetworkAvailable(true);
        SceneTest::TearDown();
    }

    void useMock() { Messaging::setMockMode(true); }
    void useServer() {
        auto client = MessagingApigee::create();
        testsupport::connectToServer(*client, server_);
        testing::setMessagingInstance(client);
    }
    // Lets the local server's replies arrive, then the screens settle.
    void awaitRequests(std::size_t count) {
        ASSERT_TRUE(runLoop().runUntil([&] { return server_.requestCount() >= count; }, 5.0));
        runLoop().runUntil([] { return false; }, 0.2);
        driver_->settle();
    }
    std::vector<testsupport::RecordedRequest> requestsTo(const std::string& path) const {
        std::vector<testsupport::RecordedRequest> found;
        for (const auto& request : server_.requests())
            if (request.path == path) found.push_back(request);
        return found;
    }

    // The app's first screen with `screen` pushed over it, as the sign-up road leaves it.
    template <typename Screen>
    std::shared_ptr<Screen> show(std::shared_ptr<Screen> screen) {
        stack_ = ui::NavigationController::create(WelcomeViewController::getInstance());
        driver_ = std::make_unique<UITestDriver>(UITestDriver::show(stack_));
        if (screen) stack_->pushViewController(screen, false);
        driver_->settle();
        return screen;
    }
    template <typename Screen>
    std::shared_ptr<Screen> top() const {
        return std::dynamic_pointer_cast<Screen>(stack_->topViewController());
    }
    void grab(const std::string& scene, const std::string& state) {
        EXPECT_TRUE(driver_->grab(testsupport::screenshotPath(scene, state))) << scene << "/" << state;
    }
    // A complete record and session user, as the steps before the password leave them.
    static void signUpUpToThePassword(const std::string& userName = "jane_doe1") {
        auto record = RegistrationWSModel::create();
        record->firstName = "Jane";
        record->lastName = "Doe";
        record->userName = userName;
        record->email = "jane@gmail.com";
        KestrovaManager::registrationWSModel = record;
        KestrovaManager::user = User("", "", "", "Jane", "Doe", "jane@gmail.com", "", userName);
    }
    // A point on the label inside the first occurrence of `piece`.
    static std::optional<ui::Point> pointOn(const ui::Label& label, const std::string& piece) {
        const auto& text = label.attributedText() ? label.attributedText()->string() : label.text();
        auto found = text.find(piece);
        if (found == std::string::npos) return std::nullopt;
        auto range = platform::text::utf16Range(text, {found, piece.size()});
        for (double y = 1; y < label.bounds().height(); y += 2)
            for (double x = 1; x < label.bounds().width(); x += 2) {
                int index = label.characterIndexAt({x, y});
                if (index >= static_cast<int>(range->location) + 1 &&
                    index < static_cast<int>(range->location + range->length) - 1)
                    return label.convertPointTo({x, y}, nullptr);
            }
        return std::nullopt;
    }

    testsupport::ServiceTestServer server_;
    std::shared_ptr<ui::NavigationController> stack_;
    std::unique_ptr<UITestDriver> driver_;
};

// ---- full name ----

TEST_F(SignUpScreenTest, TheNameFiltersAndTheDelayedCheckDecideNext) {
    auto screen = show(SignUpFullNameViewController::getInstance());
    EXPECT_EQ(driver_->firstResponder(), screen->firstNameField);
    EXPECT_FALSE(screen->nextButton->isEnabled());
    driver_->type(" ");
    driver_->type("Mary Ann3é");
    EXPECT_EQ(screen->firstNameField->text(), "Mary Ann") << "no leading space, digit or accented letter";
    EXPECT_EQ(screen->firstNameLabel->textColor(), SignUpFullNameViewController::activeBlue());
    driver_->pressReturn();
    EXPECT_EQ(driver_->firstResponder(), screen->lastNameField);
    EXPECT_EQ(screen->firstNameLine->backgroundColor(), SignUpFullNameViewController::completedWhite());
    driver_->type("O'Neil--Smith");
    EXPECT_EQ(screen->lastNameField->text(), "O'Neil-Smith");
    EXPECT_FALSE(screen->nextButton->isEnabled()) << "Next follows the fields only after 100 ms";
    driver_->advance(0.1);
    EXPECT_TRUE(screen->nextButton->isEnabled());
    grab("SignUpFullName", "typed");

    // A field left holding only a space keeps Next off.
    screen->firstNameField->becomeFirstResponder();
    screen->firstNameField->setText("A ");
    screen->firstNameField->setSelectedRange({1, 0});
    driver_->pressBackspace();
    EXPECT_EQ(screen->firstNameField->text(), " ");
    driver_->advance(0.1);
    EXPECT_FALSE(screen->nextButton->isEnabled());

    screen->firstNameField->setText(std::string(40, 'a'));
    screen->firstNameField->setSelectedRange({40, 0});
    driver_->type("b");
    EXPECT_EQ(screen->firstNameField->text().size(), 40u) << "40 characters at most";
}

TEST_F(SignUpScreenTest, NextFetchesTheLegalListAndOpensTheUserNameStepOrShowsTheErrorForAnotherTry) {
    useServer();
    server_.script("/data/TermsAndConditions",
                   {ScriptedReply::json(500, {{"code", "X1"}, {"description", {"Down"}}}),
                    ScriptedReply::json(200, {{"termsAndConditions", {{"url", "https://example.test/t"}, {"version", "2"}}}})});
    auto screen = show(SignUpFullNameViewController::getInstance());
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
    EXPECT_EQ(tag(errorViews.back(), "prop29"), "KESTROVA:T:SomethingWentWrongWithOurSystem");
    ASSERT_TRUE(driver_->tapAlertAction("Ok"));
    EXPECT_EQ(screen->firstNameField->text(), "Mary Ann");
    EXPECT_TRUE(screen->nextButton->isEnabled());

    ASSERT_TRUE(driver_->tap("SignUpFullNameNext"));
    awaitRequests(2);
    auto userName = top<SignUpUserNameViewController>();
    ASSERT_TRUE(userName);
    EXPECT_EQ(userName->firstName, "Mary Ann");
    EXPECT_EQ(driver_->text("SignUpUserNameTitle"), "Hi Mary Ann, choose a username");
    ASSERT_TRUE(KestrovaManager::registrationWSModel);
    EXPECT_EQ(KestrovaManager::registrationWSModel->lastName, "Doe");
    grab("SignUpUserName", "initial");
}

// ---- user name ----

class UserNameScreenTest : public SignUpScreenTest {
protected:
    std::shared_ptr<SignUpUserNameViewController> showUserName(const std::string& sessionEmail = "") {
        useMock();
        KestrovaManager::registrationWSModel = RegistrationWSModel::create();
        KestrovaManager::user = User("", "", "", "Jane", "Doe", sessionEmail, "", "");
        auto screen = SignUpUserNameViewController::getInstance();
        screen->firstName = "Jane";
        return show(screen);
    }
    bool nextEnabled(SignUpUserNameViewController& screen) { return screen.rightBarButton()->isEnabled(); }
};

TEST_F(UserNameScreenTest, RuleRowsFollowTheTypingAndAFreeNameIsRecordedInLowerCaseUntilTheUserComesBack) {
    auto screen = showUserName();
    EXPECT_EQ(statuses(*screen->customUserNameTextView), (std::vector<Status>{Status::requirement, Status::requirement}));
    driver_->type("Ja");
    EXPECT_EQ(statuses(*screen->customUserNameTextView), (std::vector<Status>{Status::requirement, Status::success}));
    EXPECT_FALSE(nextEnabled(*screen));
    driver_->pressReturn();
    EXPECT_FALSE(top<SignUpEmailViewController>()) << "Return does nothing while a rule fails";
    driver_->type("ne_Doe1");
    EXPECT_EQ(statuses(*screen->customUserNameTextView),
              (std::vector<Status>{Status::success, Status::success, Status::success}));
    EXPECT_TRUE(nextEnabled(*screen));
    grab("SignUpUserName", "valid");

    ASSERT_TRUE(driver_->tap("SignUpUserNameNext"));
    driver_->settle();
    ASSERT_TRUE(top<SignUpEmailViewController>());
    EXPECT_EQ(KestrovaManager::registrationWSModel->userName, "jane_doe1");
    EXPECT_EQ(KestrovaManager::user->username, "jane_doe1");

    stack_->popViewController(false);
    driver_->settle();
    EXPECT_EQ(screen->customUserNameTextView->text(), "jane_doe1");
    EXPECT_FALSE(KestrovaManager::registrationWSModel->userName) << "a name coming back must pass Next again";
    EXPECT_TRUE(nextEnabled(*screen));
}

TEST_F(UserNameScreenTest, ATakenNameTurnsTheInputRedUnderAnAlertAndDisablesNext) {
    auto screen = showUserName(MessagingMock::checkUserWithError);
    driver_->type("jane_doe1");
    ASSERT_TRUE(driver_->tap("SignUpUserNameNext"));
    driver_->settle();
    auto alert = driver_->alert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->alertTitle(), "Username Not Available");
    EXPECT_EQ(alert->message(), localizedString("QK_Signup_Error_UserName_NotAvailable_Message"));
    EXPECT_EQ(screen->customUserNameTextView->separatorImageView()->backgroundColor(),
              CustomTextInputComponentView::errorRed());
    EXPECT_FALSE(nextEnabled(*screen));
    EXPECT_FALSE(KestrovaManager::registrationWSModel->userName);
    grab("SignUpUserName", "taken");
    auto taken = hitsNamed("action", "Username Not Available");
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(tag(taken[0], "prop29"), "KESTROVA:U:SignUp-Username-NotAvailable");
    ASSERT_TRUE(driver_->tapAlertAction("Ok"));
    driver_->tap(screen->customUserNameTextView->textField());
    driver_->type("x");
    EXPECT_TRUE(nextEnabled(*screen)) << "an edited valid name may be sent again";
}

TEST_F(UserNameScreenTest, OnlyTheTwoLinkPiecesOfTheAgreementTextAreTappable) {
    auto screen = showUserName();
    const auto& label = *screen->termsAndConditionsLabel;
    auto terms = pointOn(label, "Terms & Conditions");
    auto privacy = pointOn(label, "Privacy Policy");
    auto plain = pointOn(label, "By tapping");
    ASSERT_TRUE(terms && privacy && plain);
    driver_->tapAt(*plain);
    EXPECT_EQ(stack_->topViewController(), screen) << "the plain text opens nothing";
    driver_->tapAt(*terms);
    driver_->settle();
    ASSERT_NE(stack_->topViewController(), screen);
    EXPECT_EQ(stack_->topViewController()->className(), "LegalViewController");
    // No document server here: the legal screen ends in its error alert, and the way back is taken.
    if (auto alert = driver_->alert(); alert && !alert->actions().empty())
        ASSERT_TRUE(driver_->tapAlertAction(alert->actions().front()->title().value_or("")));
    stack_->popToViewController(*screen, false);
    driver_->settle();
    ASSERT_FALSE(driver_->alert());
    driver_->tapAt(*privacy);
    driver_->settle();
    auto termsTaps = hitsNamed("action", "Terms & Conditions");
    ASSERT_EQ(termsTaps.size(), 1u);
    EXPECT_EQ(tag(termsTaps[0], "prop12"), "/Kestrova/App/SignUp/Username");
    EXPECT_EQ(hitsNamed("action", "Privacy Policy").size(), 1u);
    EXPECT_EQ(hitsNamed("state", "/Kestrova/App/SignUp/TermsAndConditions").size(), 1u);
    EXPECT_EQ(hitsNamed("state", "/Kestrova/App/SignUp/PrivacyPolicy").size(), 1u);
}

// ---- e-mail ----

TEST_F(SignUpScreenTest, TheAddressIsClassifiedAsTypedAndOnlyASupportedProviderEnablesNext) {
    useMock();
    KestrovaManager::registrationWSModel = RegistrationWSModel::create();
    auto screen = show(SignUpEmailViewController::getInstance());
    EXPECT_EQ(driver_->firstResponder(), screen->emailTextInput->textField());
    driver_->type("Jane Doe@GMail.co");
    EXPECT_EQ(screen->emailTextInput->text(), "JaneDoe@GMail.co") << "spaces are refused";
    EXPECT_EQ(statuses(*screen->emailTextInput), std::vector<Status>{Status::requirement});
    EXPECT_FALSE(screen->nextButton->isEnabled());
    driver_->type("m");
    EXPECT_EQ(statuses(*screen->emailTextInput), std::vector<Status>{Status::success});
    EXPECT_TRUE(screen->nextButton->isEnabled());
    grab("SignUpEmail", "valid");
    driver_->pressBackspace(17);
    driver_->type("jane@yahoo.com");
    EXPECT_EQ(statuses(*screen->emailTextInput), std::vector<Status>{Status::failure}) << "not a supported provider";
    EXPECT_FALSE(screen->nextButton->isEnabled());
    grab("SignUpEmail", "invalid");
    driver_->pressBackspace(4);
    EXPECT_EQ(statuses(*screen->emailTextInput), std::vector<Status>{Status::failure}) << "the failure row stays";
}

TEST_F(SignUpScreenTest, AnAlreadyRegisteredAddressLeavesTheAddressAndNextForAnotherTry) {
    useMock();
    KestrovaManager::registrationWSModel = RegistrationWSModel::create();
    KestrovaManager::user = User("", "", "", "Jane", "Doe", MessagingMock::checkEmailWithError, "", "jane_doe1");
    auto screen = show(SignUpEmailViewController::getInstance());
    driver_->type("jane@outlook.com");
    ASSERT_TRUE(driver_->tap("SignUpEmailNext"));
    driver_->settle();
    auto alert = driver_->alert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->message(), "Please enter a different email.");
    EXPECT_FALSE(LoadingIndicator::containsInWindow());
    grab("SignUpEmail", "already-registered");
    ASSERT_TRUE(driver_->tapAlertAction("Ok"));
    EXPECT_EQ(screen->emailTextInput->text(), "jane@outlook.com");
    EXPECT_TRUE(screen->nextButton->isEnabled());
    EXPECT_FALSE(KestrovaManager::registrationWSModel->email);
}

TEST_F(SignUpScreenTest, TheAvailabilityCheckAndTheSignUpRequestCarryTheSameNormalisedAddress) {
    useServer();
    server_.script("/auth/emailcheck", {ScriptedReply::json(200, json::object())});
    server_.script("/auth/signup", {ScriptedReply::json(200, json::object())});
    signUpUpToThePassword();
    KestrovaManager::registrationWSModel->email.reset();
    auto screen = show(SignUpEmailViewController::getInstance());
    driver_->type("Jane.Doe+News@GMail.com");
    driver_->pressReturn();
    awaitRequests(1);
    auto password = top<SignUpPasswordViewController>();
    ASSERT_TRUE(password);
    driver_->type("Kq7#mP2$x");
    driver_->pressReturn();
    driver_->type("Kq7#mP2$x");
    ASSERT_TRUE(driver_->tap("SignUpPasswordNext"));
    awaitRequests(2);
    auto checks = requestsTo("/auth/emailcheck");
    auto signUps = requestsTo("/auth/signup");
    ASSERT_EQ(checks.size(), 1u);
    ASSERT_EQ(signUps.size(), 1u);
    EXPECT_EQ(checks[0].jsonBody().value("email", ""), "jane.doe+news@gmail.com");
    EXPECT_EQ(signUps[0].jsonBody().value("email", ""), checks[0].jsonBody().value("email", ""));
    EXPECT_EQ(signUps[0].jsonBody().value("password", ""), "Kq7#mP2$x");

    stack_->popToViewController(*screen, false);
    driver_->settle();
    EXPECT_EQ(screen->emailTextInput->text(), "jane.doe+news@gmail.com") << "coming back shows the stored address";
    EXPECT_TRUE(screen->nextButton->isEnabled());
}

// ---- password ----

class PasswordScreenTest : public SignUpScreenTest {
protected:
    std::shared_ptr<SignUpPasswordViewController> showPassword(const std::string& userName = "jane_doe1") {
        useServer();
        server_.script("/auth/signup", {ScriptedReply::json(200, json::object())});
        signUpUpToThePassword(userName);
        return show(SignUpPasswordViewController::getInstance());
    }
    void typeValidPair() {
        driver_->type("Kq7#mP2$x");
        driver_->pressReturn();
        driver_->type("Kq7#mP2$x");
    }
};

TEST_F(PasswordScreenTest, RuleRowsFollowBothFieldsAndNextSendsOneRequestWhileItIsInFlight) {
    auto screen = showPassword();
    EXPECT_EQ(driver_->firstResponder(), screen->customPasswordTextView->textField());
    EXPECT_FALSE(screen->nextButton->isEnabled());
    driver_->type("kq7");
    EXPECT_EQ(statuses(*screen->customPasswordTextView),
              (std::vector<Status>{Status::requirement, Status::success, Status::requirement}));
    driver_->type("#mP2$x");
    driver_->pressReturn();
    EXPECT_EQ(driver_->firstResponder(), screen->customConfirmPasswordTextView->textField());
    driver_->type("kq7#mX");
    EXPECT_EQ(statuses(*screen->customConfirmPasswordTextView), std::vector<Status>{Status::failure});
    EXPECT_FALSE(screen->nextButton->isEnabled());
    grab("SignUpPassword", "mismatch");
    driver_->pressBackspace(2);
    driver_->type("mP2$x");
    EXPECT_EQ(statuses(*screen->customConfirmPasswordTextView), std::vector<Status>{Status::success});
    EXPECT_TRUE(screen->nextButton->isEnabled());
    grab("SignUpPassword", "valid");

    ASSERT_TRUE(driver_->tap("SignUpPasswordNext"));
    driver_->tap("SignUpPasswordNext");  // a second tap while the request is in flight sends nothing more
    driver_->pressReturn();
    awaitRequests(1);
    runLoop().runUntil([] { return false; }, 0.3);
    EXPECT_EQ(requestsTo("/auth/signup").size(), 1u);
    EXPECT_TRUE(top<SignUpZipCodeViewController>()) << "no biometrics here: straight on to the ZIP code";
    EXPECT_EQ(KestrovaManager::currentPassword, "kq7#mP2$x");

    stack_->popViewController(false);
    driver_->settle();
    EXPECT_EQ(screen->customPasswordTextView->text(), "") << "coming back finds both inputs empty";
    EXPECT_TRUE(screen->customConfirmPasswordTextView->messageLists().empty());
    EXPECT_FALSE(screen->nextButton->isEnabled());
}

TEST_F(PasswordScreenTest, TheUsersOwnWordsAreMatchedLiterallyByTheUserDataRule) {
    auto screen = showPassword("ann.o+1");
    const auto userDataRow = localizedString("QK_Password_Complexity_Checker_Obivious");
    auto rowFor = [&](const std::string& password) -> std::optional<Status> {
        screen->customPasswordTextView->setText("");
        driver_->type(password);
        for (const auto& message : screen->customPasswordTextView->messageLists())
            if (message.message() == userDataRow) return message.errorStatus();
        return std::nullopt;
    };
    EXPECT_EQ(rowFor("Xann.o+1#Q"), Status::failure);
    driver_->pressBackspace(10);
    EXPECT_EQ(rowFor("XannXoo1#Q"), std::nullopt) << "the dot and the plus stand for themselves";
}

TEST_F(PasswordScreenTest, EveryAnswerToTheBiometricOfferMovesOnToTheZipCode) {
    struct Case {
        std::string name;
        std::string button;
        std::optional<bool> evaluation;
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
        sink_->clear();
        driver_.reset();
        device_->setBiometry(platform::LABiometryType::touchID);
        LocalAuthManager::shared().updateUserDefaults(testCase.switchBefore);
        showPassword();
        typeValidPair();
        auto before = server_.requestCount();
        ASSERT_TRUE(driver_->tap("SignUpPasswordNext"));
        awaitRequests(before + 1);
        auto alert = driver_->alert();
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->alertTitle(), "Enable Touch ID?");
        EXPECT_EQ(hitsNamed("state", "/Kestrova/App/SignUp/EnableTouchID").size(), 1u);
        if (testCase.name == "enable, success") grab("SignUpPassword", "biometric-offer");
        if (testCase.evaluation) device_->answerNext({*testCase.evaluation, std::nullopt, 0.2});
        ASSERT_TRUE(driver_->tapAlertAction(testCase.button));
        driver_->advance(0.5);
        driver_->settle();
        EXPECT_TRUE(top<SignUpZipCodeViewController>());
        EXPECT_EQ(LocalAuthManager::shared().isEnabledInUserDefaults(), testCase.switchAfter);
        EXPECT_EQ(hitsNamed("action", "Enable").size(), testCase.evaluation ? 1u : 0u);
    }
}

// ---- ZIP code ----

class ZipScreenTest : public SignUpScreenTest {
protected:
    std::shared_ptr<SignUpZipCodeViewController> showZip() {
        KestrovaManager::registrationWSModel = RegistrationWSModel::create();
        return show(SignUpZipCodeViewController::getInstance());
    }
    bool nextEnabled(SignUpZipCodeViewController& screen) { return screen.rightBarButton()->isEnabled(); }
};

TEST_F(ZipScreenTest, TheFifthDigitStartsACheckAndNextRecordsTheCodeWithItsState) {
    auto screen = showZip();
    EXPECT_TRUE(screen->navigationItem().hidesBackButton());
    driver_->type("7a50 6");
    EXPECT_EQ(screen->zipCodeInputComp->text(), "7506") << "digits only";
    driver_->runUntilIdle();
    EXPECT_TRUE(screen->zipCodeInputComp->messageLists().empty());
    EXPECT_FALSE(nextEnabled(*screen));
    driver_->type("3");
    driver_->type("9");
    EXPECT_EQ(screen->zipCodeInputComp->text(), "75063") << "five digits at most";
    driver_->runUntilIdle();
    EXPECT_EQ(statuses(*screen->zipCodeInputComp), std::vector<Status>{Status::success});
    EXPECT_TRUE(nextEnabled(*screen));
    EXPECT_FALSE(KestrovaManager::registrationWSModel->zipCode) << "typing only rates the code";
    grab("SignUpZipCode", "valid");

    driver_->pressBackspace();
    EXPECT_EQ(statuses(*screen->zipCodeInputComp), std::vector<Status>{Status::failure});
    EXPECT_FALSE(nextEnabled(*screen));
    driver_->type("3");
    driver_->runUntilIdle();
    ASSERT_TRUE(driver_->tap("SignUpZipCodeNext"));
    driver_->settle();
    EXPECT_EQ(KestrovaManager::registrationWSModel->zipCode, "75063");
    EXPECT_EQ(KestrovaManager::registrationWSModel->state, "TX");
    ASSERT_TRUE(top<SignUpPhoneNumberSceneViewController>()) << "the real phone step, through the app's own registry";
    EXPECT_EQ(driver_->text("SignUpPhoneNumberTitle"), localizedString("QK_SignUp_PhoneNumber_ScreenTitle"))
        << "opened as the sign-up phone step";
}

TEST_F(ZipScreenTest, ARefusedCodeShowsTheFailureRowAndOfflineNextShowsTheNetworkAlert) {
    auto screen = showZip();
    driver_->type("00501");
    driver_->runUntilIdle();
    EXPECT_EQ(statuses(*screen->zipCodeInputComp), std::vector<Status>{Status::failure});
    EXPECT_FALSE(nextEnabled(*screen));
    auto invalid = hitsNamed("action", "ZipCode Invalid");
    ASSERT_EQ(invalid.size(), 1u);
    EXPECT_EQ(tag(invalid[0], "prop29"), "KESTROVA:U:SignUp-Zipcode-InvalidZipcode");
    grab("SignUpZipCode", "invalid");

    driver_->pressBackspace(5);
    driver_->type("75063");
    driver_->runUntilIdle();
    EXPECT_TRUE(nextEnabled(*screen));
    platform::testing::setGeocoderNetworkAvailable(false);
    ASSERT_TRUE(driver_->tap("SignUpZipCodeNext"));
    driver_->settle();
    auto alert = driver_->alert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->alertTitle(), "Request Unsuccessful");
    EXPECT_EQ(alert->message(), localizedString("QK_NoInternetConnectionMessage"));
    EXPECT_FALSE(KestrovaManager::registrationWSModel->zipCode);
    EXPECT_TRUE(nextEnabled(*screen)) << "the rows and Next stay as they were";
    grab("SignUpZipCode", "offline");
    ASSERT_TRUE(driver_->tapAlertAction("Ok"));
    driver_->tap(screen->zipCodeInputComp->textField());
    driver_->pressBackspace();
    driver_->type("3");
    driver_->runUntilIdle();
    EXPECT_EQ(statuses(*screen->zipCodeInputComp), std::vector<Status>{Status::failure}) << "typing offline: refused";
    EXPECT_FALSE(nextEnabled(*screen));
}

TEST_F(ZipScreenTest, AStoredCodeIsShownWithNextOnWhenTheStepOpensAgain) {
    KestrovaManager::registrationWSModel = RegistrationWSModel::create();
    KestrovaManager::registrationWSModel->zipCode = "10001";
    auto screen = show(SignUpZipCodeViewController::getInstance());
    EXPECT_EQ(screen->zipCodeInputComp->text(), "10001");
    EXPECT_TRUE(nextEnabled(*screen));
    EXPECT_EQ(screen->signUpZipCodeModel->zipCode, "10001");
}

// ---- the road ----

TEST_F(SignUpScreenTest, GetStartedLeadsThroughEveryProfileStepOnTheMockToThePhoneStep) {
    useMock();
    show<ui::ViewController>(nullptr);
    ASSERT_TRUE(driver_->tap("WelcomeGetStartedButton"));
    driver_->settle();
    ASSERT_TRUE(top<SignUpFullNameViewController>()) << "through the app's own registry";
    driver_->type("Jane");
    driver_->pressReturn();
    driver_->type("Doe");
    driver_->advance(0.1);
    ASSERT_TRUE(driver_->tap("SignUpFullNameNext"));
    driver_->advance(1.0);
    driver_->settle();
    ASSERT_TRUE(top<SignUpUserNameViewController>());
    driver_->type("jane_doe1");
    ASSERT_TRUE(driver_->tap("SignUpUserNameNext"));
    driver_->settle();
    ASSERT_TRUE(top<SignUpEmailViewController>());
    driver_->type("jane.doe@hotmail.com");
    ASSERT_TRUE(driver_->tap("SignUpEmailNext"));
    driver_->settle();
    ASSERT_TRUE(top<SignUpPasswordViewController>());
    grab("SignUpPassword", "initial");
    driver_->type("Kq7#mP2$x");
    driver_->pressReturn();
    driver_->type("Kq7#mP2$x");
    ASSERT_TRUE(driver_->tap("SignUpPasswordNext"));
    driver_->settle();
    ASSERT_TRUE(top<SignUpZipCodeViewController>());
    grab("SignUpZipCode", "initial");
    driver_->type("75063");
    driver_->runUntilIdle();
    ASSERT_TRUE(driver_->tap("SignUpZipCodeNext"));
    driver_->settle();
    const auto& record = *KestrovaManager::registrationWSModel;
    EXPECT_EQ(record.firstName, "Jane");
    EXPECT_EQ(record.userName, "jane_doe1");
    EXPECT_EQ(record.email, "jane.doe@hotmail.com");
    EXPECT_EQ(record.password, "Kq7#mP2$x");
    EXPECT_EQ(record.zipCode, "75063");
    EXPECT_EQ(record.state, "TX");
    EXPECT_EQ(stack_->viewControllers().size(), 7u) << "welcome, the five profile steps and the phone step";
    EXPECT_TRUE(top<SignUpPhoneNumberSceneViewController>());
    EXPECT_EQ(driver_->text("SignUpPhoneNumberPageCount"), "6/8");
    EXPECT_EQ(allAnalyticsText().find("Kq7#mP2$x"), std::string::npos) << "the password reaches no analytics record";
}

TEST_F(SignUpScreenTest, TheLoginScreensSignUpRouteRebuildsTheStackAsWelcomeAndTheFullNameStep) {
    show(LoginViewController::getInstance());
    auto login = top<LoginViewController>();
    ASSERT_TRUE(login);
    login->keyboardInputButtonTapped();
    driver_->settle();
    ASSERT_EQ(stack_->viewControllers().size(), 2u);
    EXPECT_TRUE(std::dynamic_pointer_cast<WelcomeViewController>(stack_->viewControllers().front()));
    EXPECT_TRUE(top<SignUpFullNameViewController>());
    grab("SignUpFullName", "initial");
}

}  // namespace
