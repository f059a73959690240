/*
 * Loads the service addresses, turns failed replies and transport errors into errors with a
 * readable message, and posts callbacks to the main queue. A refused reply passes through
 * `handleNon200StatusCode` to `createErrorResponse`, which looks its code up in a small table; a
 * transport failure goes through `createDefaultError`. Both end in `createNSError`, which chooses
 * the text. The shared state is the pair of base addresses, filled by the constructor.
 */
#include "Kestrova/Core/Messaging/MessagingImplBase.h"

#include <array>
#include <string_view>
#include <utility>

#include "Kestrova/Core/Config/BuildConfiguration.h"
#include "Kestrova/Core/Extensions/PlainStringExtensions.h"
#include "Platform/Core/Console.h"
#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/Foundation/ApplicationContext.h"
#include "Platform/Foundation/StringFormat.h"

namespace {

// `createFatalError` writes under this key and `underlyingError` reads it back, so both must use
// the same one.
constexpr const char* underlyingErrorKey = "NSUnderlyingError";

// The gateway codes whose meaning the app relies on. A code missing here is reported as the fatal error
// with its code in the message, so nothing is guessed for codes the app has no use for.
constexpr std::array<std::pair<std::string_view, MessagingError>, 4> gatewayErrorCodes{{
    {"AGEP4092", MessagingError::phoneNumberAlreadyUsed},  // phone enrolment: number already used
    {"AGEP4291", MessagingError::tooManyAttempts},         // phone enrolment: too many attempts
    {"AGFUN4291", MessagingError::tooManyAttempts},        // forgot user name: too many attempts
    {"AGLN4291", MessagingError::tooManyAttempts},         // login: too many attempts
}};

// Puts a line break between lines and none at the end: "a" and "b" give two lines, an empty list
// gives an empty text.
std::string joinedLines(const std::vector<std::string>& lines) {
    std::string text;
    for (std::size_t index = 0; index < lines.size(); ++index) {
        if (index > 0) text += '\n';
        text += lines[index];
    }
    return text;
}

}  // namespace

MessagingImplBase::MessagingImplBase() { configureApigee(); }

void MessagingImplBase::configureApigee() {
    auto settings = BuildConfiguration::apigeeSettings(apigeeConfigFileName);
    // Without settings the addresses are left untouched. The direct road checks for an empty
    // identity address before it sends.
    if (!settings) return;
    apigeeBaseURL = settings->apigeeBaseUrl;
    auth0BaseUrl = settings->auth0BaseUrl;
}

// Follows fault, detail, errorcode: `{"fault": {"detail": {"errorcode": "X"}}}` gives "X". A step
// that is missing or of the wrong type gives no value instead of throwing.
std::optional<std::string> MessagingImplBase::parseErrorResponse(const std::optional<nlohmann::json>& body) {
    if (!body || !body->is_object()) return std::nullopt;
    auto fault = body->find("fault");
    if (fault == body->end() || !fault->is_object()) return std::nullopt;
    auto detail = fault->find("detail");
    if (detail == fault->end() || !detail->is_object()) return std::nullopt;
    auto code = detail->find("errorcode");
    if (code == detail->end() || !code->is_string()) return std::nullopt;
    return code->get<std::string>();
}

platform::Error MessagingImplBase::createErrorResponse(const std::optional<nlohmann::json>& response) {
    // A missing reply is mapped as JSON null, so it takes the same path as a reply without usable
    // members.
    auto errorResponse = ErrorResponse::map(response.value_or(nlohmann::json()));
    std::string key = "QK_SystemErrorMessage";
    std::string text = "Fatal Error";
    auto code = MessagingError::fatal;
    if (errorResponse.errorDescription && !errorResponse.errorDescription->empty()) {
        text = joinedLines(*errorResponse.errorDescription);
    }
    if (errorResponse.code) {
        // A listed code sets the error kind: "AGEP4092" gives `phoneNumberAlreadyUsed` and the key
        // "QK_Messaging_AGEP4092". An unlisted code stays fatal, drops the service's description
        // and uses the key that has room for the code. Without a code, the description remains the
        // fallback text.
        if (auto listed = messagingErrorForServiceCode(*errorResponse.code)) {
            code = *listed;
        } else {
            text = "Unknown Error";
        }
        key = code == MessagingError::fatal ? "QK_SystemErrorMessage_With_Code" : "QK_Messaging_" + *errorResponse.code;
    }
    return createNSError(key, text, code, errorResponse.code);
}

// The status is ignored; the reply's body alone decides which error the caller gets.
void MessagingImplBase::handleNon200StatusCode(int, const std::optional<nlohmann::json>& response,
                                               MessagingErrorCompletion errorCompletion) {
    callErrorCompletionOnMainThread(createErrorResponse(response), std::move(errorCompletion));
}

platform::Error MessagingImplBase::createNSError(const std::string& key, const std::string& defaultLocalizedDescription,
                                                 MessagingError code, const std::optional<std::string>& rawCode) {
    // The key is also passed as the fallback, so getting the key back means there is no
    // translation and the default description is used.
    std::string text = localizedString(key, key);
    if (text == key) text = defaultLocalizedDescription;
    // The service's code, or a transport error's number, is the argument for the text's
    // placeholder.
    if (rawCode) text = platform::format(text, *rawCode);
    platform::Error error{MESSAGING_ERROR_DOMAIN, static_cast<int>(rawValue(code)), text};
    // The same text goes into the message and the user info, so readers of either see the same
    // words.
    error.userInfo["NSLocalizedDescription"] = text;
    return error;
}

platform::Error MessagingImplBase::createError() {
    return createNSError("QK_Not_Implemented", "Not Implemented", MessagingError::notImplemented, std::nullopt);
}

platform::Error MessagingImplBase::createFatalError() {
    return createNSError("QK_SystemErrorMessage", "Internal Error", MessagingError::fatal, std::nullopt);
}

// Keeps the domain and code of the original error but not its message, which is why
// `underlyingError` returns one with an empty text.
platform::Error MessagingImplBase::createFatalError(const platform::Error& error) {
    auto fatal = createNSError("QK_SystemErrorMessage_With_Code", "Internal Error", MessagingError::fatal,
                               std::to_string(error.code));
    fatal.userInfo[underlyingErrorKey] = {{"domain", error.domain}, {"code", error.code}};
    return fatal;
}

std::optional<platform::Error> MessagingImplBase::underlyingError(const platform::Error& error) {
    auto found = error.userInfo.find(underlyingErrorKey);
    if (found == error.userInfo.end() || !found->is_object()) return std::nullopt;
    auto domain = found->find("domain");
    auto code = found->find("code");
    // The types are checked because `get` throws on a value of the wrong type.
    if (domain == found->end() || !domain->is_string() || code == found->end() || !code->is_number_integer())
        return std::nullopt;
    return platform::Error{domain->get<std::string>(), code->get<int>(), ""};
}

// One name gives "auth0BaseUrl is missing."; two are joined with "and" and followed by "are
// missing." The text is built here and not looked up as a translation.
platform::Error MessagingImplBase::createNotSetUpError(const std::vector<std::string>& missing) {
    std::string text = "This app is not set up to reach its services: ";
    for (std::size_t index = 0; index < missing.size(); ++index) text += (index > 0 ? " and " : "") + missing[index];
    text += missing.size() == 1 ? " is missing." : " are missing.";
    platform::consoleLine(text);
    platform::Error error{MESSAGING_ERROR_DOMAIN, static_cast<int>(rawValue(MessagingError::fatal)), text};
    error.userInfo["NSLocalizedDescription"] = text;
    return error;
}

// Compares only the code, not the domain. The two connectivity kinds keep their own code; any
// other error becomes fatal with the original attached.
platform::Error MessagingImplBase::createDefaultError(const platform::Error& error) {
    if (error.code == rawValue(MessagingError::noInternetConnectivity)) return createNoConnectivityError();
    if (error.code == rawValue(MessagingError::sslConnectivityError)) return createSslConnectivityErrorError();
    return createFatalError(error);
}

platform::Error MessagingImplBase::createNoConnectivityError() {
    return createNSError("QK_NoInternetConnectionMessage",
                         "No internet connection. Please try again when you have a connection.",
                         MessagingError::noInternetConnectivity, std::nullopt);
}

// Shows the same message as the missing connection; only the code tells the two apart.
platform::Error MessagingImplBase::createSslConnectivityErrorError() {
    return createNSError("QK_NoInternetConnectionMessage",
                         "No internet connection. Please try again when you have a connection.",
                         MessagingError::sslConnectivityError, std::nullopt);
}

platform::Error MessagingImplBase::createUnknownError() {
    return createNSError("QK_Unknown_Error", "Unknown Error", MessagingError::unknown, std::nullopt);
}

// Uses the key that `createErrorResponse` builds for "AGLN4291", so both give the same translated
// message.
platform::Error MessagingImplBase::createTooManyAttemptsError() {
    return createNSError("QK_Messaging_AGLN4291", "Too many failed attempts", MessagingError::tooManyAttempts,
                         std::nullopt);
}

// Codes must match exactly. No value tells `createErrorResponse` to report the fatal error.
std::optional<MessagingError> MessagingImplBase::messagingErrorForServiceCode(const std::string& code) {
    for (const auto& [serviceCode, error] : gatewayErrorCodes) {
        if (serviceCode == code) return error;
    }
    return std::nullopt;
}

// Work is queued even when the caller is already on the main queue, so a callback does not run
// inside the call that posted it.
void MessagingImplBase::postToMainQueue(std::function<void()> work) {
    platform::DispatchQueue::main().async(std::move(work));
}

void MessagingImplBase::callSuccessCompletionOnMainThread(std::function<void()> completion) {
    postToMainQueue([completion = std::move(completion)] {
        if (completion) completion();
    });
}

// The error is passed on as given, so a callback can receive no value.
void MessagingImplBase::callErrorCompletionOnMainThread(std::optional<platform::Error> error,
                                                        MessagingErrorCompletion completion) {
    platform::DispatchQueue::main().async([error = std::move(error), completion = std::move(completion)] {
        if (completion) completion(error);
    });
}

// When the app is not active, the work runs at once on the calling thread, before this function
// returns. Otherwise it runs later on the main queue, so the work must not rely on either thread.
void MessagingImplBase::runWithDelay(std::function<void()> work) const {
    if (platform::applicationState() != platform::ApplicationState::active) {
        if (work) work();
        return;
    }
    platform::DispatchQueue::main().asyncAfter(delay, std::move(work));
}
