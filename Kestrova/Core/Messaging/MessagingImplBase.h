#pragma once
// What both back-ends share: the two services' base addresses from the current environment's settings, the
// construction of service errors (domain "QK", a `MessagingError` code, the localized message), the table
// of the gateway's error codes, and the helpers that hand an outcome to a callback on the main queue.
// Not the HTTP layer (MessagingRest) and not an operation of the service interface.

#include <functional>
#include <optional>
#include <string>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "Kestrova/Core/Export.h"
#include "Kestrova/Core/Messaging/MessagingInstance.h"
#include "Platform/Core/Error.h"
#include "Platform/Core/Object.h"

// The domain of every service error.
inline constexpr const char* MESSAGING_ERROR_DOMAIN = "QK";

class KESTROVA_APP_CORE_API MessagingImplBase : public platform::Object {
public:
    // Seconds by which a delayed reply is held back.
    double delay = 0.5;
    // The gateway settings file read by configureApigee().
    std::string apigeeConfigFileName = "ConfigApigee";
    // The data service's base address, a format with one "%@" for the endpoint name.
    std::string apigeeBaseURL;
    // The identity service's base address; identity operations append their path to it.
    std::string auth0BaseUrl;

    // Copies the current environment's base addresses into the instance; leaves them empty when the
    // settings are missing.
    void configureApigee();

    // The gateway fault code at "fault" / "detail" / "errorcode" of a JSON object, or nothing.
    static std::optional<std::string> parseErrorResponse(const std::optional<nlohmann::json>& body);

    // The service error for a failed reply's body (any JSON value or none). Never fails.
    static platform::Error createErrorResponse(const std::optional<nlohmann::json>& response);
    // Hands the service error read from the body to the callback on the main queue; the status does not
    // change the result.
    static void handleNon200StatusCode(int statusCode, const std::optional<nlohmann::json>& response,
                                       MessagingErrorCompletion errorCompletion);

    // An error of domain "QK" whose code is the case's raw value and whose message is the string table's
    // text for the key, or the default text when the table has none. A raw code is put into the message as
    // its one format argument, through the safe formatter only: the message may be a service's own text.
    static platform::Error createNSError(const std::string& key, const std::string& defaultLocalizedDescription,
                                         MessagingError code, const std::optional<std::string>& rawCode);

    // Not implemented by the back-end in use (1000009).
    static platform::Error createError();
    // The fatal error (666): without a cause, and with the cause's code in the message. The cause's own domain
    // and code also ride along as its underlying error, so a caller can tell a transport failure from a
    // refusal while every screen still sees the one fatal code it knows.
    static platform::Error createFatalError();
    static platform::Error createFatalError(const platform::Error& error);
    // A call this run's settings cannot make (a service's address is missing): the text names what is missing
    // and where it is set, so the person is told instead of waiting on a call that cannot go anywhere.
    static platform::Error createNotSetUpError(const std::vector<std::string>& missing);
    // The cause carried by a fatal error (domain and code only), or nothing.
    static std::optional<platform::Error> underlyingError(const platform::Error& error);
    // A transport failure as a service error: no connectivity (-1009), failed secure connection (-1200),
    // anything else fatal with the platform's code.
    static platform::Error createDefaultError(const platform::Error& error);
    static platform::Error createNoConnectivityError();
    static platform::Error createSslConnectivityErrorError();
    static platform::Error createUnknownError();
    static platform::Error createTooManyAttemptsError();

    // The `MessagingError` case of a gateway error code; nothing for a code the table does not list.
    static std::optional<MessagingError> messagingErrorForServiceCode(const std::string& code);

    // Each posts one call of the callback to the main queue and returns at once.
    template <typename Reply>
    static void callSuccessCompletionOnMainThread(std::type_identity_t<Reply> response,
                                                  std::function<void(Reply)> completion) {
        // Moved, not copied: a reply can be megabytes of accounts.
        postToMainQueue([response = std::move(response), completion = std::move(completion)]() mutable {
            if (completion) completion(std::move(response));
        });
    }
    // The same for an operation whose success carries nothing.
    static void callSuccessCompletionOnMainThread(std::function<void()> completion);
    static void callErrorCompletionOnMainThread(std::optional<platform::Error> error,
                                                MessagingErrorCompletion completion);
    // While the application is active, queues the callback on the main queue to run `delay` seconds from
    // now; in any other state (a background fetch) calls it at once, on the calling thread.
    template <typename Reply>
    void callSuccessCompletionOnMainThreadWithDelay(std::type_identity_t<Reply> json,
                                                    std::function<void(Reply)> completion) const {
        runWithDelay([json = std::move(json), completion = std::move(completion)]() mutable {
            if (completion) completion(std::move(json));
        });
    }
    // Runs the work as the delayed callbacks run: `delay` seconds from now while active, at once otherwise.
    void runWithDelay(std::function<void()> work) const;

protected:
    // Sets the defaults, then configureApigee().
    MessagingImplBase();

private:
    static void postToMainQueue(std::function<void()> work);
};
