/*
 * Turns a call's parts into a platform request and its outcome into one of two callbacks. The send
 * method builds the address, then method, headers and body, then decides on the bearer token, logs
 * and starts the task. Its completion handler sorts the outcome into transport error, no response,
 * a body that is not JSON, or an answer. The token decision rests on origins: the base addresses
 * are reduced to scheme, host and port at creation, and a request's address passes through the
 * same helper, so the two can be compared member by member.
 */
#include "Kestrova/Core/Messaging/MessagingRest.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>
#include <utility>

#include "Kestrova/Core/Config/BuildConfiguration.h"
#include "Kestrova/Core/Constants.h"
#include "Kestrova/Core/Logging.h"
#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/Network/URLComponents.h"
#include "Platform/Network/URLSession.h"
#include "Platform/Security/Keychain.h"

namespace {

// The lambda takes an unsigned char because std::tolower is undefined for negative values, which a
// plain char can hold for bytes above 127.
std::string lowercased(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

std::optional<MessagingRest::Origin> originOf(const platform::URL& url) {
    if (!url.scheme() || !url.host() || url.host()->empty()) return std::nullopt;
    auto scheme = lowercased(*url.scheme());
    int port = url.port().value_or(scheme == "https" ? 443 : scheme == "http" ? 80 : 0);
    return MessagingRest::Origin{scheme, lowercased(*url.host()), port};
}

// A base address may be a format whose "%@" stands for the endpoint name; the origin lies before it.
std::optional<MessagingRest::Origin> originOfBaseAddress(std::string address) {
    for (auto at = address.find("%@"); at != std::string::npos; at = address.find("%@", at)) {
        address.replace(at, 2, "endpoint");
    }
    auto url = platform::URL::fromString(address);
    return url ? originOf(*url) : std::nullopt;
}

// Long, telling words match anywhere in the key, so "accessToken" and "newPassword" are caught.
// The short names must match whole, since looking for "code" inside keys would also hide
// "statusCode". Entries in both lists have to be lowercase, because the key is lowercased first.
bool isSecretKey(std::string_view key) {
    auto name = lowercased(std::string(key));
    constexpr std::array<std::string_view, 4> secretParts{"password", "token", "secret", "authorization"};
    for (auto part : secretParts) {
        if (name.find(part) != std::string::npos) return true;
    }
    // One-time codes and provider sign-in codes travel under these names.
    constexpr std::array<std::string_view, 5> secretNames{"code", "otp", "otpcode", "otp_code", "serverauthcode"};
    return std::find(secretNames.begin(), secretNames.end(), name) != secretNames.end();
}

// A reply can run to megabytes; its log line keeps the start.
constexpr std::size_t maximumLogTextLength = 4096;

platform::Error layerError(std::string domain) {
    platform::Error error{std::move(domain), MessagingRest::unknownErrorCode, ""};
    error.localizedDescription = error.domain;
    return error;
}

void logBanner() { DLogMessageOnly(LOG_BANNER); }

void logRequest(const std::string& functionName, const platform::URLRequest& request,
                const std::optional<nlohmann::json>& body) {
    logBanner();
    DLogMessageAndDate("BEGIN: " + functionName);
    DLogMessageAndDate("REQUEST: " + request.httpMethod + " " + request.url.absoluteString());
    std::string headers;
    for (const auto& [name, value] : request.allHTTPHeaderFields().fields()) {
        // Header names are case-insensitive, so the comparison is made on the lowercased name.
        if (lowercased(name) == "authorization") continue;
        if (!headers.empty()) headers += ", ";
        headers += name + ": " + value;
    }
    DLogMessageAndDate("HEADERS: " + headers);
    // The log text is made from the JSON value, not from the bytes in httpBody, because redaction
    // works by key.
    if (body) DLogMessageAndDate("BODY: " + MessagingRest::redactedForLog(*body));
    logBanner();
}

void logFailure(const std::string& functionName, const platform::Error& error) {
    logBanner();
    DLogMessageAndDate("FAIL: " + functionName + " -> " + error.domain + " " + std::to_string(error.code));
    logBanner();
}

}  // namespace

std::shared_ptr<MessagingRest> MessagingRest::create() {
    std::vector<std::string> addresses;
    // Without settings the list stays empty, and then no address counts as a service address and
    // the stored token is not attached.
    if (auto settings = BuildConfiguration::apigeeSettings()) {
        addresses = {settings->apigeeBaseUrl, settings->auth0BaseUrl};
    }
    return create(addresses);
}

std::shared_ptr<MessagingRest> MessagingRest::create(const std::vector<std::string>& serviceBaseAddresses) {
    std::vector<Origin> origins;
    for (const auto& address : serviceBaseAddresses) {
        if (auto origin = originOfBaseAddress(address)) origins.push_back(*origin);
    }
    return std::make_shared<MessagingRest>(std::move(origins));
}

MessagingRest::MessagingRest(std::vector<Origin> serviceOrigins) : serviceOrigins_(std::move(serviceOrigins)) {}

bool MessagingRest::isServiceAddress(const platform::URL& url) const {
    auto origin = originOf(url);
    return origin && std::find(serviceOrigins_.begin(), serviceOrigins_.end(), *origin) != serviceOrigins_.end();
}

std::string MessagingRest::redactedForLog(const nlohmann::json& body) {
    return jsontext::redactedLogText(body, isSecretKey, maximumLogTextLength);
}

void MessagingRest::send(const std::string& url, const std::optional<Headers>& headers,
                         const std::optional<Params>& params, const std::optional<nlohmann::json>& requestJson,
                         MessagingRestHttpMethod httpMethod, SuccessCompletion successCompletion,
                         ErrorCompletion errorCompletion, const std::string& functionName) {
    auto components = platform::URLComponents::fromString(url);
    if (components && params) {
        std::vector<platform::URLQueryItem> items;
        for (const auto& [name, value] : *params) items.push_back({name, value});
        components->setQueryItems(items);
    }
    auto address = components ? components->url() : std::nullopt;
    if (!address) {
        auto error = layerError("Failed to create URLComponents");
        logFailure(functionName, error);
        // The failure is queued rather than called directly, so the caller does not get its
        // callback while still inside send. Logging comes first because the error is moved into
        // the lambda here.
        platform::DispatchQueue::main().async(
            [error = std::move(error), errorCompletion = std::move(errorCompletion)] { errorCompletion(error); });
        return;
    }

    platform::URLRequest request(*address);
    request.httpMethod = toString(httpMethod);
    if (headers) {
        for (const auto& [name, value] : *headers) request.setValue(value, name);
    }
    if (requestJson) {
        // With the replace handler, invalid UTF-8 in a string becomes the replacement character;
        // the library's default handler would throw out of send instead.
        request.httpBody = requestJson->dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
    }
    request.setValue(APP_JSON, httpMethod == MessagingRestHttpMethod::get ? "Accept" : "Content-Type");
    // The caller's headers must be in place before this test, since an "Authorization" among them
    // keeps the stored token out. The address is tested before the keychain is read, so requests
    // to other hosts do not touch it.
    if (!request.value("Authorization") && isServiceAddress(*address)) {
        auto token = platform::Keychain::standard().stringForKey(ACCESS_TOKEN);
        if (token && !token->empty()) request.setValue("Bearer " + *token, "Authorization");
    }
    logRequest(functionName, request, requestJson);

    // The handler outlives this call, so it owns both callbacks and a copy of functionName, which
    // is only a reference here.
    auto task = platform::URLSession::shared().dataTask(
        request,
        [successCompletion = std::move(successCompletion), errorCompletion = std::move(errorCompletion), functionName](
            std::string body, std::optional<platform::HTTPURLResponse> response, std::optional<platform::Error> error) {
            if (error) {
                logFailure(functionName, *error);
                errorCompletion(*error);
                return;
            }
            if (!response) {
                auto unknown = layerError("Unknown Error");
                logFailure(functionName, unknown);
                errorCompletion(unknown);
                return;
            }
            std::optional<JSONText> json;
            if (!body.empty()) {
                // Taken before the body is moved into the parser, because the failure line below
                // still needs it.
                auto size = body.size();
                // Parsing comes before any look at the status, so a 502 with an HTML page ends in
                // errorCompletion with the parser's code, while a 502 with a JSON body or none
                // reaches successCompletion.
                json = JSONText::parse(std::move(body));
                if (!json) {
                    logBanner();
                    DLogMessageAndDate("CAUGHT EXCEPTION: " + functionName + " -> status " +
                                       std::to_string(response->statusCode()) + ", reply of " + std::to_string(size) +
                                       " bytes is not JSON");
                    logBanner();
                    platform::Error parserError{"NSCocoaErrorDomain", jsonParseErrorCode,
                                                "The data couldn't be read because it isn't in the correct format."};
                    errorCompletion(parserError);
                    return;
                }
            }
            logBanner();
            DLogMessageAndDate("COMPLETE: " + functionName + " -> status " + std::to_string(response->statusCode()));
            DLogMessageAndDate("RESPONSE: " +
                               (json ? json->logText(isSecretKey, maximumLogTextLength) : std::string("(empty)")));
            DLogMessageAndDate("## END: " + functionName + " ##");
            logBanner();
            // The reply is handed over last, since the log line above still reads it.
            successCompletion(response->statusCode(), std::move(json));
        });
    task->resume();
}
