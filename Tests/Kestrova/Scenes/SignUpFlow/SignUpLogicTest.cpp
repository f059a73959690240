/*
 * Exercises the decisions behind five sign-up steps (user name, email, password, ZIP code and full
 * name) by calling their interactors directly, without real screens or a real messaging service.
 * Workers and services are replaced by doubles that answer from preset fields, and spies turn what
 * would be shown into short strings that a test compares as a whole list. The steps share the
 * registration record and the session user in KestrovaManager, so a test puts those into a known
 * state before it relies on them. Answers that arrive through the main queue or after a delay
 * appear only once the test runs or advances the run loop.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Kestrova/Scenes/SignUpFlow/SignUpEmailScene/SignUpEmailInteractor.h"
#include "Kestrova/Scenes/SignUpFlow/SignUpFullNameScene/SignUpFullNameInteractor.h"
#include "Kestrova/Scenes/SignUpFlow/SignUpPasswordScene/SignUpPasswordInteractor.h"
#include "Kestrova/Scenes/SignUpFlow/SignUpUserNameScene/SignUpUserNameInteractor.h"
#include "Kestrova/Scenes/SignUpFlow/SignUpZipCodeScene/SignUpZipCodeInteractor.h"
#include "Kestrova/Core/ComplexityChecker/UserNameComplexityChecker.h"
#include "Kestrova/UI/Extensions/StringExtensions.h"
#include "Platform/Dispatch/DispatchQueue.h"
#include "Kestrova/Core/KestrovaManager.h"
#include "Kestrova/Core/LocalAuthManager.h"
#include "Kestrova/Core/Messaging/MessagingImplBase.h"
#include "Tests/Kestrova/Scenes/SceneTestSupport.h"
#include "Tests/Support/RecordingMessaging.h"

using testsupport::runLoop;
using Status = CustomMessage::MessageType;

namespace {

// Builds the refusal a service would return: the enum's raw value becomes the integer code, and
// the text is kept so that a test can tell whether the service's own words or a localized
// replacement reached the user.
platform::Error serviceError(MessagingError code, const std::string& text) {
    return platform::Error{"QK", static_cast<int>(rawValue(code)), text};
}

// Reduces messages to text and status pairs, so that one comparison covers content, status, order
// and number of rows.
std::vector<std::pair<std::string, Status>> rows(const std::vector<CustomMessage>& messages) {
    std::vector<std::pair<std::string, Status>> out;
    for (const auto& message : messages) out.emplace_back(message.message(), message.errorStatus());
    return out;
}

// ---- user name ----

class UserNameSpy final : public SignUpUserNamePresentationLogic {
public:
    // The prefix matters: it separates a message shown beside the field from an alert, even when
    // both carry the same text.
    void presentInlineUserNameError(const std::string& message) override { calls.push_back("inline " + message); }
    void presentSignUpEmailScreen() override { calls.push_back("email"); }
    void presentErrorMessage(const std::string& message) override { calls.push_back("error " + message); }
    // Keeps just the latest list and Next state, and leaves calls untouched, so row updates cannot
    // disturb a comparison of navigation and error calls.
    void presentMessageList(const std::vector<CustomMessage>& messages, bool enabled, const std::string&) override {
        lastRows = messages;
        lastEnabled = enabled;
    }
    std::vector<std::string> calls;
    std::vector<CustomMessage> lastRows;
    bool lastEnabled = false;
};

// Answers inside the call itself, so a test can check the result on the next line without running
// the loop. The flag and the error are passed on together, exactly as they were set.
class AnsweringUserNameWorker final : public SignUpUserNameWorker {
public:
    void checkUsernameValidity(const std::string& userName, Completion closure) override {
        asked.push_back(userName);
        closure(flag, error);
    }
    // Has three states: an empty flag means the service gave no verdict, which is a different
    // input from an explicit false.
    std::optional<bool> flag;
    std::optional<platform::Error> error;
    std::vector<std::string> asked;
};

using SignUpLogicTest = scenetest::SceneTest;

TEST_F(SignUpLogicTest, UserNameRowsFollowTheFailedRulesAndNextFollowsTheRulesAlone) {
    auto created = UserNameComplexityChecker::create();
    auto checker = std::get<std::shared_ptr<UserNameComplexityChecker>>(created);
    const std::string length = "QK_Signup_UserName_length", first = "QK_Signup_UserName_BeginWithLetter",
                      chars = "QK_Signup_UserName_Format";
    struct Case {
        std::string text;
        std::vector<std::pair<std::string, Status>> expected;
        bool enabled;
    };
    // Rows come in the order length, first letter, characters. Too short is only an open
    // requirement ("abcde", 5 characters), while too long is a failure ("abcdefghijklmnop", 16); 6
    // and 9 characters pass. The characters row is left out for "" and "abcde", yet the
    // 3-character "a b" gets it because the space breaks that rule. Next is enabled just for
    // "Jane_Doe1", the one text that meets all three rules.
    const std::vector<Case> cases = {
        {"", {{length, Status::requirement}, {first, Status::requirement}}, false},
        {"abcde", {{length, Status::requirement}, {first, Status::success}}, false},
        {"Jane_Doe1", {{length, Status::success}, {first, Status::success}, {chars, Status::success}}, true},
        {"abcdefghijklmnop", {{length, Status::failure}, {first, Status::success}, {chars, Status::success}}, false},
        {"1abcde", {{length, Status::success}, {first, Status::failure}, {chars, Status::success}}, false},
        {"ab cdef", {{length, Status::success}, {first, Status::success}, {chars, Status::failure}}, false},
        {"a b", {{length, Status::requirement}, {first, Status::success}, {chars, Status::failure}}, false},
    };
    SignUpUserNameInteractor interactor;
    auto spy = std::make_shared<UserNameSpy>();
    interactor.presenter = spy;
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.text);
        // The return value is dropped on purpose: the call is made so that failedRules() on the
        // next line describes this text and not the one from the previous case.
        checker->valid(testCase.text);
        interactor.isValidUserName(checker->failedRules(), testCase.text);
        auto shown = rows(spy->lastRows);
        // A row whose text matches none of the three localized strings keeps that text, so the
        // comparison below fails and prints it.
        for (auto& row : shown) {
            // Compare by key: the table's texts are checked by the screens.
            if (row.first == localizedString(length)) row.first = length;
            if (row.first == localizedString(first)) row.first = first;
            if (row.first == localizedString(chars)) row.first = chars;
        }
        EXPECT_EQ(shown, testCase.expected);
        EXPECT_EQ(spy->lastEnabled, testCase.enabled);
    }
}

TEST_F(SignUpLogicTest, TheAvailabilityAnswerDecidesWhatIsRecordedAndShown) {
    const auto notAvailableText = localizedString("QK_Signup_Error_UserName_NotAvailable_Message");
    struct Case {
        std::optional<bool> flag;
        std::optional<platform::Error> error;
        std::vector<std::string> calls;
        bool recorded;
    };
    // Two error codes, notAvailable and policyViolation, lead to the same localized inline text,
    // and the service's "taken" or "policy" is dropped. A lost connection shows the service's own
    // text as an alert instead. With neither a true flag nor an error, nothing is shown and
    // nothing recorded, whether the flag is false or empty.
    const std::vector<Case> cases = {
        {true, std::nullopt, {"email"}, true},
        {std::nullopt, serviceError(MessagingError::notAvailable, "taken"), {"inline " + notAvailableText}, false},
        {std::nullopt, serviceError(MessagingError::policyViolation, "policy"), {"inline " + notAvailableText}, false},
        {std::nullopt, serviceError(MessagingError::noInternetConnectivity, "offline"), {"error offline"}, false},
        {std::nullopt, std::nullopt, {}, false},
        {false, std::nullopt, {}, false},
    };
    for (const auto& testCase : cases) {
        // The label is the first expected call; the check for an empty list is needed because
        // front() on an empty vector is undefined.
        SCOPED_TRACE(testCase.calls.empty() ? "nothing" : testCase.calls.front());
        // Record and user are rebuilt for every case. Otherwise the "jane_doe1" written by the
        // first, accepted case would still be there and the refused cases would seem to have
        // recorded it.
        KestrovaManager::registrationWSModel() = RegistrationWSModel::create();
        KestrovaManager::user() = User("", "", "", "", "", "", "", "");
        SignUpUserNameInteractor interactor;
        auto spy = std::make_shared<UserNameSpy>();
        interactor.presenter = spy;
        auto worker = std::make_shared<AnsweringUserNameWorker>();
        worker->flag = testCase.flag;
        worker->error = testCase.error;
        interactor.setWorker(worker);
        interactor.checkUsernameValidity("jane_doe1");
        EXPECT_EQ(spy->calls, testCase.calls);
        EXPECT_EQ(KestrovaManager::registrationWSModel()->userName.has_value(), testCase.recorded);
        EXPECT_EQ(KestrovaManager::user()->username, testCase.recorded ? "jane_doe1" : "");
    }
    // With record and user both gone there is nowhere to store the accepted name, which leaves the
    // move to the email screen as the only visible effect.
    KestrovaManager::registrationWSModel().reset();
    KestrovaManager::user().reset();
    SignUpUserNameInteractor interactor;
    auto spy = std::make_shared<UserNameSpy>();
    interactor.presenter = spy;
    auto worker = std::make_shared<AnsweringUserNameWorker>();
    worker->flag = true;
    interactor.setWorker(worker);
    interactor.checkUsernameValidity("jane_doe1");
    EXPECT_EQ(spy->calls, std::vector<std::string>{"email"}) << "with no record the step still moves on";
}

// ---- e-mail ----

class EmailDisplaySpy final : public SignUpEmailDisplayLogic {
public:
    // This spy sits behind the real SignUpEmailPresenter, so the email tests cover interactor and
    // presenter together. Row statuses are collected apart from navigation and alerts, so each
    // list can be compared without the other.
    void displayPasswordScene() override { calls.push_back("password"); }
    void displayError(const std::string& title, const std::string& message) override {
        calls.push_back("alert " + title + "|" + message);
    }
    void displayCustomMessage(const CustomMessage& message) override { statuses.push_back(message.errorStatus()); }
    std::vector<std::string> calls;
    std::vector<Status> statuses;
};

class AnsweringEmailWorker final : public SignUpEmailWorker {
public:
    // Records the address exactly as the interactor hands it over, which is how the test sees the
    // normalising done before the request. The closure runs before this call returns.
    void checkEmailAvailability(const std::string& email, Completion closure) override {
        asked.push_back(email);
        closure(flag, error);
    }
    std::optional<bool> flag;
    std::optional<platform::Error> error;
    std::vector<std::string> asked;
};

TEST_F(SignUpLogicTest, ABrokenAddressRowStaysThroughIncompleteAddressesUntilTheAddressIsValid) {
    SignUpEmailInteractor interactor;
    auto presenter = std::make_shared<SignUpEmailPresenter>();
    auto screen = std::make_shared<EmailDisplaySpy>();
    presenter->viewController = screen;
    interactor.presenter = presenter;
    for (const std::string text : {"jane", "jane@yahoo.com", "jane@yahoo", "jane@gmail.com", "jane@gmail"})
        interactor.validateEmail(text);
    EXPECT_EQ(screen->statuses,
              (std::vector<Status>{Status::requirement, Status::failure, Status::success, Status::requirement}));
}

TEST_F(SignUpLogicTest, TheAvailabilityCheckAndTheSignUpRecordCarryOneNormalisedAddress) {
    KestrovaManager::registrationWSModel() = RegistrationWSModel::create();
    KestrovaManager::user() = User("", "", "", "", "", "", "", "");
    SignUpEmailInteractor interactor;
    auto presenter = std::make_shared<SignUpEmailPresenter>();
    auto screen = std::make_shared<EmailDisplaySpy>();
    presenter->viewController = screen;
    interactor.presenter = presenter;
    auto worker = std::make_shared<AnsweringEmailWorker>();
    worker->flag = true;
    interactor.setWorker(worker);
    // Mixed case and a '+' part in one address: the lower-cased form has to be the same in the
    // request, the registration record and the session user.
    interactor.checkEmailAvailability("Jane.Doe+News@GMail.com");
    EXPECT_EQ(worker->asked, std::vector<std::string>{"jane.doe+news@gmail.com"}) << "no '+' rewriting, no other case";
    EXPECT_EQ(KestrovaManager::registrationWSModel()->email, "jane.doe+news@gmail.com");
    EXPECT_EQ(KestrovaManager::user()->email(), "jane.doe+news@gmail.com");
    EXPECT_EQ(screen->calls, std::vector<std::string>{"password"});

    // The worker hands over both fields, so the earlier true flag has to be cleared for the next
    // answers to be pure refusals.
    worker->flag.reset();
    worker->error = serviceError(MessagingError::notAvailable, "Already registered");
    interactor.checkEmailAvailability("ann@gmail.com");
    worker->error = serviceError(MessagingError::policyViolation, "Refused");
    interactor.checkEmailAvailability("ann@gmail.com");
    // For notAvailable the service's text becomes the alert title and a fixed hint the message.
    // For policyViolation the message is empty, which is why "alert Refused|" ends right after the
    // separator.
    EXPECT_EQ(screen->calls,
              (std::vector<std::string>{"password", "alert Already registered|Please enter a different email.",
                                        "alert Refused|"}));
    EXPECT_EQ(KestrovaManager::registrationWSModel()->email, "jane.doe+news@gmail.com") << "a refusal writes nothing";
    // Two refusals came in but one hit is expected, so the policy refusal must not be counted as
    // an address already registered. The size is asserted first because the next line indexes the
    // list.
    auto registered = hitsNamed("action", "Email Already Registered");
    ASSERT_EQ(registered.size(), 1u);
    EXPECT_EQ(tag(registered[0], "prop29"), "KESTROVA:U:SignUp-Email-EmailAlreadyRegistered");
}

// ---- password ----

class PasswordSpy final : public SignUpPasswordPresentationLogic {
public:
    void presentSignUpSuccess() override { calls.push_back("created"); }
    void presentBiometricSuccess() override { calls.push_back("biometric on"); }
    void presentBiometricFailure() override { calls.push_back("biometric off"); }
    // Ignored, so that calls holds only the outcomes of requests and biometric prompts, and an
    // empty list means none was presented.
    void presentMessages(const std::vector<CustomMessage>&, const std::vector<CustomMessage>&, bool) override {}
    void presentError(const std::string& error) override { calls.push_back("error " + error); }
    std::vector<std::string> calls;
};

// Gives each password test a recording messaging service, a new local authentication context and
// its own interactor and spy. GoogleTest builds a new fixture object per test, so the members
// below start fresh, but the messaging instance and LocalAuthManager are shared and have to be set
// up by hand.
class PasswordLogicTest : public scenetest::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        LocalAuthManager::shared().context = platform::LocalAuthContext::create();
        testing::setMessagingInstance(messaging_);
        interactor_->presenter = spy_;
    }
    void TearDown() override {
        // The shared instance is cleared before the base class tears down, so no later test sends
        // its requests to this test's recorder.
        testing::setMessagingInstance(nullptr);
        SceneTest::TearDown();
    }
    // Fills the four fields present when a creation request goes out and replaces the whole
    // record, so a password held earlier is gone. The password is left out because signUp itself
    // stores it.
    static void completeRecord() {
        auto record = RegistrationWSModel::create();
        record->firstName = "Jane";
        record->lastName = "Doe";
        record->userName = "jane_doe1";
        record->email = "jane@gmail.com";
        KestrovaManager::registrationWSModel() = record;
    }
    std::shared_ptr<RecordingMessaging> messaging_ = std::make_shared<RecordingMessaging>();
    std::shared_ptr<SignUpPasswordInteractor> interactor_ = std::make_shared<SignUpPasswordInteractor>();
    std::shared_ptr<PasswordSpy> spy_ = std::make_shared<PasswordSpy>();
};

TEST_F(PasswordLogicTest, ThePasswordIsHeldOnlyWithAnAddressAndSentOnlyWhenBothFieldsMatch) {
    // A new record has no address yet, so even two matching passwords are not kept.
    KestrovaManager::registrationWSModel() = RegistrationWSModel::create();
    interactor_->signUp("Kq7#mP2$", "Kq7#mP2$");
    EXPECT_FALSE(KestrovaManager::registrationWSModel()->password) << "no address, nothing stored";
    EXPECT_FALSE(KestrovaManager::currentPassword());

    completeRecord();
    // The fields differ only in the first letter, K against k. The password from the first field
    // is stored all the same; just the request is held back, so storing and sending are separate
    // decisions.
    interactor_->signUp("Kq7#mP2$", "kq7#mP2$");
    EXPECT_EQ(KestrovaManager::registrationWSModel()->password, "Kq7#mP2$");
    EXPECT_EQ(KestrovaManager::currentPassword(), "Kq7#mP2$");
    EXPECT_TRUE(messaging_->callsOf("signUp").empty()) << "a confirmation differing in case is a mismatch";

    // Password and confirmation match now, so the missing user name is the only thing left to stop
    // the request.
    KestrovaManager::registrationWSModel()->userName.reset();
    interactor_->signUp("Kq7#mP2$", "Kq7#mP2$");
    EXPECT_TRUE(messaging_->callsOf("signUp").empty()) << "an incomplete record sends nothing";
    EXPECT_FALSE(interactor_->isSigningUp()) << "and blocks no later attempt";
    EXPECT_TRUE(spy_->calls.empty());
}

TEST_F(PasswordLogicTest, OneCreationRequestAtATimeAndEachOutcomeReachesThePresenter) {
    completeRecord();
    interactor_->signUp("Kq7#mP2$", "Kq7#mP2$");
    interactor_->signUp("Kq7#mP2$", "Kq7#mP2$");
    // The recorder keeps each request with its callbacks, and the request stays in flight until
    // the test calls one of them. The list grows over the test, so it is fetched again after each
    // attempt and the newest request has the highest index: 0, then 1, then 2.
    auto calls = messaging_->callsOf("signUp");
    ASSERT_EQ(calls.size(), 1u) << "Next while the request is in flight sends nothing";
    calls[0].error(serviceError(MessagingError::passwordDoesNotMatchPolicy, "Password invalid"));
    EXPECT_EQ(spy_->calls, std::vector<std::string>{"error Password invalid"});

    interactor_->signUp("Kq7#mP2$", "Kq7#mP2$");
    calls = messaging_->callsOf("signUp");
    ASSERT_EQ(calls.size(), 2u) << "a failed request frees Next";
    // A failure without an error has no text to present, so the spy still holds its one earlier
    // entry; the attempt that follows shows that the in-flight state was cleared anyway.
    calls[1].error(std::nullopt);
    EXPECT_EQ(spy_->calls.size(), 1u) << "a failure without an error shows nothing";
    interactor_->signUp("Kq7#mP2$", "Kq7#mP2$");
    calls = messaging_->callsOf("signUp");
    ASSERT_EQ(calls.size(), 3u) << "but frees Next too";
    calls[2].success(std::nullopt);
    EXPECT_EQ(spy_->calls.back(), "created");
}

TEST_F(PasswordLogicTest, EveryBiometricOutcomeEndsTheOfferAndOnlySuccessSwitchesBiometricLoginOn) {
    struct Case {
        bool success;
        std::optional<platform::Error> error;
        std::string call;
        bool switchOn;
    };
    // A failed prompt ends the same way with or without an error, so a cancelled prompt is
    // reported like any other refusal and leaves the switch off.
    const std::vector<Case> cases = {
        {true, std::nullopt, "biometric on", true},
        {false, std::nullopt, "biometric off", false},
        {false, platform::Error{"com.apple.LocalAuthentication", -2, "Cancelled"}, "biometric off", false},
    };
    device_->setBiometry(platform::LABiometryType::touchID);
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.call);
        // Starts each case with the switch off; otherwise the true left by the successful first
        // case could carry over into the failing ones.
        LocalAuthManager::shared().updateUserDefaults(false);
        spy_->calls.clear();
        device_->answerNext({testCase.success, testCase.error, 0.2});
        interactor_->promptLocalAuth();
        // The prompt's outcome is checked only after the loop has moved 0.3, past the 0.2 given
        // with the scripted answer.
        runLoop().advance(0.3);
        EXPECT_EQ(spy_->calls, std::vector<std::string>{testCase.call});
        EXPECT_EQ(LocalAuthManager::shared().isEnabledInUserDefaults(), testCase.switchOn);
    }
}

// ---- ZIP code ----

// A geocoder answering from a script, to reach the answers the offline table never gives.
class ScriptedGeocoder final : public platform::Geocoder {
public:
    static std::shared_ptr<ScriptedGeocoder> create() {
        return std::shared_ptr<ScriptedGeocoder>(new ScriptedGeocoder());
    }
    // The answer is queued on the main queue, so the caller returns first and gets it when the
    // loop runs. The block captures this and reads places and error at that moment, so the
    // geocoder has to stay alive until the loop has run.
    void geocodeAddressString(const std::string& address, CompletionHandler completionHandler) override {
        asked.push_back(address);
        platform::DispatchQueue::main().async([this, completionHandler] { completionHandler(places, error); });
    }
    std::optional<std::vector<platform::Placemark>> places;
    std::optional<platform::Error> error;
    std::vector<std::string> asked;
};

TEST_F(SignUpLogicTest, TheZipWorkerRefusesLowNumbersAtOnceAndReadsOnlyTheFirstMatchingPlaceWithAState) {
    using platform::Placemark;
    const auto offline = localizedString("QK_NoInternetConnectionMessage");
    struct Case {
        std::string zip;
        std::optional<std::vector<Placemark>> places;
        std::optional<int> errorCode;
        bool asked;
        std::pair<bool, std::optional<std::string>> answer;
    };
    // Empty text, "7506a" and "00501" are refused without a lookup, while "00502" is looked up, so
    // the limit lies between those two numbers. A place counts only if its postal code equals the
    // ZIP: "75062" does not answer "75063". With two matches the first decides, giving "TX" and
    // not "OK". The second part of the answer is the state on success, the offline text for error
    // code 2, and empty for the other refusals, including code 8.
    const std::vector<Case> cases = {
        {"", std::nullopt, std::nullopt, false, {false, std::nullopt}},
        {"7506a", std::nullopt, std::nullopt, false, {false, std::nullopt}},
        {"00501", std::nullopt, std::nullopt, false, {false, std::nullopt}},
        {"00502", std::vector<Placemark>{{"00502", "NY", "US"}}, std::nullopt, true, {true, "NY"}},
        {"75063",
         std::vector<Placemark>{{"75063", "TX", "US"}, {"75063", "OK", "US"}},
         std::nullopt,
         true,
         {true, "TX"}},
        {"75063", std::vector<Placemark>{{"75062", "TX", "US"}}, std::nullopt, true, {false, std::nullopt}},
        {"75063", std::vector<Placemark>{{"75063", std::nullopt, "US"}}, std::nullopt, true, {false, std::nullopt}},
        {"75063", std::vector<Placemark>{}, std::nullopt, true, {false, std::nullopt}},
        {"75063", std::nullopt, 2, true, {false, offline}},
        {"75063", std::nullopt, 8, true, {false, std::nullopt}},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.zip);
        // A new worker and geocoder per case keep the count of lookups at zero or one.
        SignUpZipCodeWorker worker;
        auto geocoder = ScriptedGeocoder::create();
        geocoder->places = testCase.places;
        if (testCase.errorCode) geocoder->error = platform::Error{"kCLErrorDomain", *testCase.errorCode, ""};
        worker.setGeocoder(geocoder);
        std::vector<std::pair<bool, std::optional<std::string>>> answers;
        worker.checkZipCodeValidity(testCase.zip, [&answers](bool valid, std::optional<std::string> text) {
            answers.emplace_back(valid, text);
        });
        // The two sides must agree: a ZIP that needs a lookup has no answer yet, because it is
        // still waiting in the main queue, whereas a refused one already has its answer.
        EXPECT_EQ(answers.empty(), testCase.asked) << "a refused text is answered before the call returns";
        runLoop().runUntilIdle();
        // Exactly one answer per check, also after the queue has drained, so neither path may call
        // back twice.
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_EQ(answers[0], testCase.answer);
        EXPECT_EQ(geocoder->asked.size(), testCase.asked ? 1u : 0u);
        if (testCase.asked) {
            EXPECT_EQ(geocoder->asked[0], testCase.zip) << "leading zeros kept";
        }
    }
}

class ZipSpy final : public SignUpZipCodePresentationLogic {
public:
    // Separate words for a refused ZIP, an accepted one, a completed step and a lost network let
    // one list show which path reported what, and in which order.
    void presentZipCodeError() override { calls.push_back("error"); }
    void presentZipCodeisValid() override { calls.push_back("valid"); }
    void presentValidationSuccess() override { calls.push_back("success"); }
    void presentNoInternetError(const std::string& message) override { calls.push_back("offline " + message); }
    std::vector<std::string> calls;
};

TEST_F(SignUpLogicTest, OfflineTheTypingPathRefusesTheZipWhileNextReportsTheNetworkAndStoresNothing) {
    KestrovaManager::registrationWSModel() = RegistrationWSModel::create();
    auto interactor = std::make_shared<SignUpZipCodeInteractor>();
    auto spy = std::make_shared<ZipSpy>();
    interactor->presenter = spy;
    auto model = SignUpZipCodeModel::create();

    // checkZipCodeBeforeNext is the typing path and checkZipCode the one behind Next. Without a
    // ZIP no lookup is needed, so the results are compared without running the loop.
    interactor->checkZipCodeBeforeNext(model);
    interactor->checkZipCode(model);
    EXPECT_EQ(spy->calls, std::vector<std::string>{"error"}) << "no ZIP: Next refuses it, typing does nothing";
    EXPECT_EQ(model->error, localizedString("QK_SignUp_ZipCode_ErrorMessage"));

    spy->calls.clear();
    model->zipCode = "75063";
    // This switch is global. It has to stay off until the loop is idle, because both checks get
    // their answers there, and it is turned back on before anything is compared, so the retry
    // below and later tests find the network available.
    platform::testing::setGeocoderNetworkAvailable(false);
    interactor->checkZipCodeBeforeNext(model);
    interactor->checkZipCode(model);
    runLoop().runUntilIdle();
    platform::testing::setGeocoderNetworkAvailable(true);
    // The same lost connection is reported in two ways: typing gives a plain refusal, Next gives
    // the network message.
    EXPECT_EQ(spy->calls,
              (std::vector<std::string>{"error", "offline " + localizedString("QK_NoInternetConnectionMessage")}));
    EXPECT_FALSE(KestrovaManager::registrationWSModel()->zipCode);

    spy->calls.clear();
    // The same model is tried again, so the earlier refusal must not block it. This is the path
    // that writes to the record: the ZIP together with the state found for it.
    interactor->checkZipCode(model);
    runLoop().runUntilIdle();
    EXPECT_EQ(spy->calls, std::vector<std::string>{"success"});
    EXPECT_EQ(KestrovaManager::registrationWSModel()->zipCode, "75063");
    EXPECT_EQ(KestrovaManager::registrationWSModel()->state, "TX");
}

// ---- full name ----

class AnsweringFullNameWorker final : public SignUpFullNameWorker {
public:
    // Succeeds at once and counts the calls, which shows whether the interactor asked for the
    // terms version at all.
    void getTermsAndConditionsVersion(Completion closure) override {
        ++fetches;
        closure(true, std::nullopt);
    }
    int fetches = 0;
};

class FullNameSpy final : public SignUpFullNamePresentationLogic {
public:
    void presentEmailScene() override { ++moves; }
    void presentErrorMessage(const std::optional<platform::Error>&) override {}
    int moves = 0;
};

TEST_F(SignUpLogicTest, ANewPassReplacesTheUserAndTheNamesButKeepsWhatTheRecordHeldBefore) {
    SignUpFullNameInteractor interactor;
    auto worker = std::make_shared<AnsweringFullNameWorker>();
    auto spy = std::make_shared<FullNameSpy>();
    interactor.setWorker(worker);
    interactor.presenter = spy;
    interactor.passNameFieldValues({"Jane", "Doe"});
    // Writes through the record and the user, so both must exist after the first pass. The value
    // planted in each shows which of them the second pass keeps and which it replaces.
    KestrovaManager::registrationWSModel()->userName = "jane_doe1";
    KestrovaManager::user()->username = "jane_doe1";
    interactor.passNameFieldValues({"Mary Ann", "O'Neil-Smith"});
    EXPECT_EQ(KestrovaManager::registrationWSModel()->firstName, "Mary Ann");
    EXPECT_EQ(KestrovaManager::registrationWSModel()->lastName, "O'Neil-Smith");
    EXPECT_EQ(KestrovaManager::registrationWSModel()->userName, "jane_doe1");
    EXPECT_EQ(KestrovaManager::user()->username, "") << "the session user starts afresh";
    EXPECT_EQ(KestrovaManager::user()->firstname, "Mary Ann");
    // The last name is missing, so the whole pass is dropped: "Ann" does not replace "Mary Ann",
    // and both counters stay at 2 after three passes, meaning no fetch and no move to the email
    // screen either.
    interactor.passNameFieldValues({"Ann", std::nullopt});
    EXPECT_EQ(KestrovaManager::registrationWSModel()->firstName, "Mary Ann") << "without both names nothing is written";
    EXPECT_EQ(worker->fetches, 2);
    EXPECT_EQ(spy->moves, 2);
}

}  // namespace
