/*
 * Checks how messaging replies become errors and completions, and how the build's settings are
 * found. The first tests feed JSON bodies, service codes and transport errors to the static
 * helpers of MessagingImplBase and compare the resulting code and text. Callback tests depend on
 * the shared run loop: they queue work, then run or advance the loop before looking at counts. The
 * BuildConfiguration tests read the shipped settings, a temporary bundle folder or an overridden
 * settings file. One of them goes on to make client calls that must fail with a message naming the
 * missing setting.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "Kestrova/Core/Config/BuildConfiguration.h"
#include "Kestrova/UI/Extensions/StringExtensions.h"
#include "Kestrova/Core/Messaging/MessagingApigee.h"
#include "Kestrova/Core/Messaging/MessagingImplBase.h"
#include "Platform/Foundation/Settings.h"
#include "Platform/Core/Error.h"
#include "Platform/UI/App/Application.h"
#include "Tests/Support/TestSupport.h"
#include "Tests/Support/CallRecorder.h"

using nlohmann::json;

namespace {

// One row of the table below: the body handed to createErrorResponse, where nullopt stands for a
// reply without a body, and the code and text expected back. The name is printed on failure, since
// the checks share one loop.
struct ErrorCase {
    const char* name;
    std::optional<json> body;
    MessagingError code;
    std::string text;
};

TEST(MessagingImplBase, ErrorBodiesMapThroughTheGatewayCodeTable) {
    // These two texts are the base for most expected values, so the asserts that follow stop the
    // test if the key comes back unresolved or the second text has no %@ to fill. Otherwise both
    // sides of a comparison could be wrong in the same way.
    const std::string fatal = localizedString("QK_SystemErrorMessage");
    const std::string withCode = localizedString("QK_SystemErrorMessage_With_Code");
    ASSERT_NE(fatal, "QK_SystemErrorMessage");
    ASSERT_NE(withCode.find("%@"), std::string::npos);
    auto fatalWith = [&](const std::string& code) {
        return localizedString("QK_SystemErrorMessage_With_Code", "", code);
    };

    // The rows fix an order of precedence. A listed code picks the MessagingError, then its own
    // localized text beats the description: AGEP4092 ignores "used", while AGEP4291 has no text
    // and shows the description lines joined by a newline. With neither, the text is "Fatal
    // Error". An unlisted code such as AGLN4011 is fatal and its description is dropped, but the
    // code appears in the message. In the last row a description acts as the format: %@ takes the
    // code, while %n, %s and the bare percent sign stay as they are.
    const std::vector<ErrorCase> cases{
        {"no body", std::nullopt, MessagingError::fatal, fatal},
        {"not an object", json("oops"), MessagingError::fatal, fatal},
        {"description without code", json{{"description", {"one", "two"}}}, MessagingError::fatal, fatal},
        // A listed code without a text of its own shows the service's lines.
        {"listed code", json{{"code", "AGEP4291"}, {"description", {"Slow down", "Try later"}}},
         MessagingError::tooManyAttempts, "Slow down\nTry later"},
        {"listed code under Code, no text anywhere", json{{"Code", "AGEP4291"}}, MessagingError::tooManyAttempts,
         "Fatal Error"},
        {"listed code under Code with a text", json{{"Code", "AGFUN4291"}}, MessagingError::tooManyAttempts,
         localizedString("QK_Messaging_AGFUN4291")},
        {"code wins over Code", json{{"code", "AGEP4092"}, {"Code", "AGEP4291"}, {"description", {"used"}}},
         MessagingError::phoneNumberAlreadyUsed, localizedString("QK_Messaging_AGEP4092")},
        {"listed code with a text", json{{"code", "AGLN4291"}, {"description", {"ignored"}}},
         MessagingError::tooManyAttempts, localizedString("QK_Messaging_AGLN4291")},
        {"unlisted code", json{{"code", "AGLN4011"}, {"description", {"Wrong password"}}}, MessagingError::fatal,
         fatalWith("AGLN4011")},
        // Outside text reaches the formatter only as an argument or as a format it cannot misuse.
        {"code with format characters", json{{"code", "%n%s%@"}}, MessagingError::fatal, fatalWith("%n%s%@")},
        {"description with format characters", json{{"code", "AGEP4291"}, {"description", {"100% %n %s %@"}}},
         MessagingError::tooManyAttempts, "100% %n %s AGEP4291"},
    };
    // The text is checked twice because the error carries it both as localizedDescription and
    // inside userInfo, and the two must agree.
    for (const auto& testCase : cases) {
        auto error = MessagingImplBase::createErrorResponse(testCase.body);
        EXPECT_EQ(error.domain, "QK") << testCase.name;
        EXPECT_EQ(error.code, rawValue(testCase.code)) << testCase.name;
        EXPECT_EQ(error.localizedDescription, testCase.text) << testCase.name;
        EXPECT_EQ(error.userInfo.value("NSLocalizedDescription", ""), testCase.text) << testCase.name;
    }
    EXPECT_NE(fatalWith("AGLN4011").find("AGLN4011"), std::string::npos);
}

// Matching is exact: lower case, a trailing space and the empty string all give nullopt. AGLN4011
// is also unlisted, which is why the table above expects it to be fatal.
TEST(MessagingImplBase, OnlyTheCodesTheAppReliesOnAreListed) {
    EXPECT_EQ(MessagingImplBase::messagingErrorForServiceCode("AGEP4092"), MessagingError::phoneNumberAlreadyUsed);
    for (const char* code : {"AGEP4291", "AGFUN4291", "AGLN4291"}) {
        EXPECT_EQ(MessagingImplBase::messagingErrorForServiceCode(code), MessagingError::tooManyAttempts) << code;
    }
    for (const char* code : {"AGLN4011", "agep4092", "", "AGEP4092 "}) {
        EXPECT_EQ(MessagingImplBase::messagingErrorForServiceCode(code), std::nullopt) << code;
    }
}

TEST(MessagingImplBase, TransportErrorsBecomeServiceErrors) {
    // Codes -1009 and -1200 pass through unchanged and share one connection message, while the
    // domain is replaced by "QK".
    auto lost = MessagingImplBase::createDefaultError({platform::URLErrorDomain, -1009, "offline"});
    EXPECT_EQ(lost.code, -1009);
    EXPECT_EQ(lost.domain, "QK");
    EXPECT_EQ(lost.localizedDescription, "No internet connection. Please try again when you have a connection.");
    auto secure = MessagingImplBase::createDefaultError({platform::URLErrorDomain, -1200, "tls"});
    EXPECT_EQ(secure.code, -1200);
    EXPECT_EQ(secure.localizedDescription, lost.localizedDescription);
    // Unlike the two codes above, -1001 does not keep its number: the error becomes 666, the same
    // code as createFatalError. The original number survives in the text and through
    // underlyingError.
    auto timedOut = MessagingImplBase::createDefaultError({platform::URLErrorDomain, -1001, "timed out"});
    EXPECT_EQ(timedOut.code, 666);
    EXPECT_EQ(timedOut.localizedDescription, localizedString("QK_SystemErrorMessage_With_Code", "", "-1001"));
    // The transport's own failure rides along, so callers can tell a network failure from a refusal.
    EXPECT_EQ(MessagingImplBase::underlyingError(timedOut), (platform::Error{platform::URLErrorDomain, -1001, ""}));
    // An error not built from a transport failure has nothing underneath, and that absence is what
    // tells the two kinds apart.
    EXPECT_EQ(MessagingImplBase::underlyingError(MessagingImplBase::createFatalError()), std::nullopt);

    // The numbers are spelled out instead of read from the enum, so renumbering a MessagingError
    // value fails here.
    EXPECT_EQ(MessagingImplBase::createFatalError().code, 666);
    EXPECT_EQ(MessagingImplBase::createFatalError().localizedDescription, localizedString("QK_SystemErrorMessage"));
    EXPECT_EQ(MessagingImplBase::createUnknownError().code, 999999);
    EXPECT_EQ(MessagingImplBase::createError().code, 1000009);
    EXPECT_EQ(MessagingImplBase::createTooManyAttemptsError().code, 1000002);
}

TEST(MessagingImplBase, CreateNSErrorFallsBackToTheDefaultText) {
    // The key has no entry, so the second argument becomes the text and its %@ is filled with the
    // code: "Plain %@ text" and C1 give "Plain C1 text".
    auto error = MessagingImplBase::createNSError("QK_No_Such_Key", "Plain %@ text", MessagingError::invalidToken,
                                                  std::string("C1"));
    EXPECT_EQ(error.localizedDescription, "Plain C1 text");
    EXPECT_EQ(error.code, 1000004);
    // Without a code there is nothing to fill in, and the default text comes back unchanged.
    EXPECT_EQ(MessagingImplBase::createNSError("QK_No_Such_Key", "Plain", MessagingError::unknown, std::nullopt)
                  .localizedDescription,
              "Plain");
}

TEST(MessagingImplBase, ParseErrorResponseReadsOnlyTheLowerCaseFaultCode) {
    const json expired = {{"fault", {{"detail", {{"errorcode", "steps.jwt.TokenExpired"}}}}}};
    EXPECT_EQ(MessagingImplBase::parseErrorResponse(expired), "steps.jwt.TokenExpired");
    // Each body breaks the path fault, detail, errorcode at a different step: other capitals, no
    // detail, a string where an object belongs, a number as the code, and a top level that is not
    // an object. All must give nullopt instead of throwing from the JSON library.
    for (const json& body : {json{{"fault", {{"detail", {{"errorCode", "steps.jwt.TokenExpired"}}}}}},
                             json{{"fault", {{"faultstring", "x"}}}}, json{{"fault", "text"}},
                             json{{"fault", {{"detail", {{"errorcode", 5}}}}}}, json::array(), json("fault")}) {
        EXPECT_EQ(MessagingImplBase::parseErrorResponse(body), std::nullopt) << body.dump();
    }
    EXPECT_EQ(MessagingImplBase::parseErrorResponse(std::nullopt), std::nullopt);
}

TEST(MessagingImplBase, CompletionsRunLaterOnTheMainQueueOnce) {
    int successes = 0, failures = 0;
    ServiceJSON reply;
    MessagingImplBase::callSuccessCompletionOnMainThread<ServiceJSON>(json{{"a", 1}}, [&](ServiceJSON value) {
        ++successes;
        reply = std::move(value);
    });
    MessagingImplBase::callErrorCompletionOnMainThread(MessagingImplBase::createUnknownError(),
                                                       [&](std::optional<platform::Error> error) {
                                                           ++failures;
                                                           EXPECT_EQ(error->code, 999999);
                                                       });
    // Zero here proves that neither completion ran inside the call that queued it.
    EXPECT_EQ(successes + failures, 0);
    // The queued lambdas hold references to this test's locals, so the loop has to run before they
    // go out of scope.
    testsupport::runLoop().runUntilIdle();
    EXPECT_EQ(successes, 1);
    EXPECT_EQ(failures, 1);
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(reply, (json{{"a", 1}}));
}

TEST(BuildConfiguration, TheShippedSettingsNameTheServicesOfTheBuildsEnvironment) {
    auto environment = BuildConfiguration::environment();
    ASSERT_TRUE(environment);
    auto settings = BuildConfiguration::apigeeSettings();
    ASSERT_TRUE(settings);
    // The address must still contain its %@ placeholder, so it is a template and not a finished
    // address.
    EXPECT_EQ(settings->apigeeBaseUrl.find("%@") != std::string::npos, true);
    // rfind with position 0 can match only at the start, so a result of 0 means the string begins
    // with the prefix.
    EXPECT_EQ(settings->apigeeBaseUrl.rfind("https://", 0), 0u);
    EXPECT_EQ(settings->auth0BaseUrl.rfind("https://", 0), 0u);
    EXPECT_FALSE(settings->clientId.empty());

    // Deriving without adding anything shows what the base sets up by itself: the delay, the file
    // name and both addresses taken from the settings.
    struct Probe : MessagingImplBase {};
    auto probe = std::make_shared<Probe>();
    EXPECT_EQ(probe->delay, 0.5);
    EXPECT_EQ(probe->apigeeConfigFileName, "ConfigApigee");
    EXPECT_EQ(probe->apigeeBaseURL, settings->apigeeBaseUrl);
    EXPECT_EQ(probe->auth0BaseUrl, settings->auth0BaseUrl);
}

TEST(BuildConfiguration, MissingPiecesGiveNoSettings) {
    testsupport::TemporaryFolder folder;
    // Opening the stream truncates an existing file, so writing Info.plist again replaces it. The
    // temporary stream closes at the end of the statement, which puts the content on disk before
    // the next read.
    auto write = [&](const std::string& name, const std::string& body) {
        std::ofstream(folder.path() / name)
            << "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\">" << body << "</plist>";
    };
    // The bundle is opened afresh for each check, so files written since the previous one are
    // taken into account.
    auto bundle = [&] { return *platform::Bundle::atPath(folder.path()); };
    EXPECT_EQ(BuildConfiguration::environment(bundle()), std::nullopt);
    // Config names the section to look up in BuildConfiguration.plist. Beta has no section there,
    // so the environment stays nullopt until Info.plist says Debug, which leads to dev1.
    write("Info.plist", "<dict><key>Config</key><string>Beta</string></dict>");
    write("BuildConfiguration.plist",
          "<dict><key>Debug</key><dict><key>environment</key><string>dev1</string></dict></dict>");
    EXPECT_EQ(BuildConfiguration::environment(bundle()), std::nullopt);
    write("Info.plist", "<dict><key>Config</key><string>Debug</string></dict>");
    EXPECT_EQ(BuildConfiguration::environment(bundle()), "dev1");
    EXPECT_EQ(BuildConfiguration::apigeeSettings("ConfigApigee", bundle()), std::nullopt);
    // Once the dev1 section exists, a value of the wrong type or an absent key becomes an empty
    // string and does not discard the whole result.
    write("ConfigApigee.plist",
          "<dict><key>dev1</key><dict><key>apigeeBaseUrl</key><string>https://d/%@</string>"
          "<key>auth0BaseUrl</key><integer>5</integer></dict></dict>");
    EXPECT_EQ(BuildConfiguration::apigeeSettings("ConfigApigee", bundle()), (ApigeeSettings{"", "https://d/%@", ""}));
}

TEST(BuildConfiguration, ACallTheSettingsCannotMakeNamesWhatIsMissingAndWhereItIsSet) {
    testsupport::TemporaryFolder folder;
    std::ofstream(folder.path() / "settings.ini") << "[ConfigApigee]\ndev1.apigeeBaseUrl = dev1.example\n";
    // The identity address variable is present but empty, and that address is still expected among
    // the missing ones. The override is a named local, so it lives until the end of the test.
    platform::testing::SettingsOverride launched(platform::Settings::read(
        folder.path() / "settings.ini",
        {"KESTROVA_CONFIGAPIGEE_DEV1_AUTH0BASEURL=", "KESTROVA_CONFIGLOCAL_EMAILPROVIDERS_GMAIL_CLIENTID=id"}));
    // The data service is reported although the file sets it, because dev1.example has neither a
    // scheme nor a %@ placeholder. The variable's name is the section and key in capitals, joined
    // by underscores after KESTROVA.
    const std::string dataService = "the data service's address (dev1.apigeeBaseUrl under [ConfigApigee] in " +
                                    (folder.path() / "settings.ini").string() +
                                    ", or the variable KESTROVA_CONFIGAPIGEE_DEV1_APIGEEBASEURL)";
    auto missing = BuildConfiguration::missingSettings();
    // Guards the indexing below. The order matters too: data service first, identity service
    // second.
    ASSERT_GE(missing.size(), 3u);
    EXPECT_EQ(missing[0], dataService);
    EXPECT_EQ(missing[1].rfind("the identity service's address (dev1.auth0BaseUrl under [ConfigApigee]", 0), 0u);
    // The Google client id is set by its variable; the others the package leaves empty are named.
    for (const auto& item : missing) EXPECT_EQ(item.find("emailProviders.gmail.clientID"), std::string::npos) << item;
    EXPECT_NE(std::find_if(missing.begin(), missing.end(),
                           [](const std::string& item) {
                               return item.find("KESTROVA_OUTLOOKSETTINGS_CLIENT_ID") != std::string::npos;
                           }),
              missing.end());

    // Each call needs a different address, so each error must name its own missing piece:
    // tracksGet the data service, login the identity service.
    auto client = MessagingApigee::create();
    testsupport::CallRecorder<std::optional<platform::Error>> errors;
    client->tracksGet([](ServiceJSON) { ADD_FAILURE() << "a call without an address succeeded"; }, errors.callback());
    client->login(
        LoginRequest("ann", "pw", LoginRequest::Scope::offline), [] { ADD_FAILURE() << "a login went nowhere"; },
        errors.callback());
    testsupport::runLoop().runUntilIdle();
    // Stops before indexing if a call reported no error or reported twice.
    ASSERT_EQ(errors.count(), 2u);
    EXPECT_EQ(std::get<0>(errors.calls()[0])->localizedDescription,
              "This app is not set up to reach its services: " + dataService + " is missing.");
    EXPECT_NE(
        std::get<0>(errors.calls()[1])->localizedDescription.find("the identity service's address (dev1.auth0BaseUrl"),
        std::string::npos);
}

}  // namespace

namespace {
TEST(MessagingImplBase, DelayedRepliesWaitOnlyWhileTheAppIsActive) {
    struct Probe : MessagingImplBase {};
    auto probe = std::make_shared<Probe>();
    testsupport::CallRecorder<ServiceJSON> replies;
    std::function<void(ServiceJSON)> record = replies.callback();

    // The application object is shared, so the state is set here and not assumed from an earlier
    // test.
    ui::Application::shared().becomeActive();
    probe->callSuccessCompletionOnMainThreadWithDelay<ServiceJSON>(json(1), record);
    // The delay is 0.5, so nothing may arrive at 0.4, and the further 0.1 brings the reply.
    testsupport::runLoop().advance(0.4);
    EXPECT_EQ(replies.count(), 0u);
    testsupport::runLoop().advance(0.1);
    EXPECT_EQ(replies.count(), 1u);

    // Outside the active state the reply arrives within the call itself, which is why the count is
    // read without advancing the loop. A nullopt value still counts as a reply.
    ui::Application::shared().resignActive();
    probe->callSuccessCompletionOnMainThreadWithDelay<ServiceJSON>(std::nullopt, record);
    EXPECT_EQ(replies.count(), 2u) << "called at once outside the active state";
}
}  // namespace
