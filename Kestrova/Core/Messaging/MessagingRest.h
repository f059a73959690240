#pragma once
// The HTTP layer of the service calls: builds one request (address with query items, headers, JSON body),
// sends it on the shared URL session and answers on the main queue with the HTTP status and the reply's JSON
// (checked, parsed only when asked for), or with an error. Every status is an answer; what a status means is the caller's business.
//
// The stored access token goes out as a bearer token only when the request carries no "Authorization" of its
// own and only to the configured service addresses (same scheme, host and port), never to any other host.
//
// It logs each request and reply with the caller's signature text; passwords, one-time codes, tokens and the
// "Authorization" header never appear in those lines, and a reply that is not JSON is described, not
// printed.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Kestrova/Core/Export.h"
#include "Kestrova/Core/Messaging/MessagingRestHttpMethod.h"
#include "Kestrova/Core/Models/JSONText.h"
#include "Platform/Core/Error.h"
#include "Platform/Core/Object.h"
#include "Platform/Network/URL.h"

class KESTROVA_APP_CORE_API MessagingRest : public platform::Object {
public:
    using Headers = std::map<std::string, std::string>;
    using Params = std::map<std::string, std::string>;
    // The HTTP status and the reply body as JSON (fragments allowed); nothing for an empty body.
    using SuccessCompletion = std::function<void(int statusCode, std::optional<JSONText> response)>;
    using ErrorCompletion = std::function<void(platform::Error error)>;

    // The code of the errors this layer makes itself (no reply, an unparsable address).
    static constexpr int unknownErrorCode = 999999;
    // The code of the parser's error for a reply body that is not JSON.
    static constexpr int jsonParseErrorCode = 3840;

    // The bearer token goes to the current environment's two services.
    static std::shared_ptr<MessagingRest> create();
    // The bearer token goes to the services at these base addresses (a "%@" in a data-service format is
    // allowed); an address that does not parse is skipped.
    static std::shared_ptr<MessagingRest> create(const std::vector<std::string>& serviceBaseAddresses);

    // Sends one request; exactly one of the two callbacks runs, on the main queue, unless the process ends
    // first. `functionName` tags the log lines.
    virtual void send(const std::string& url, const std::optional<Headers>& headers,
                      const std::optional<Params>& params, const std::optional<nlohmann::json>& requestJson,
                      MessagingRestHttpMethod httpMethod, SuccessCompletion successCompletion,
                      ErrorCompletion errorCompletion, const std::string& functionName);

    // True when the stored token may be sent to this address.
    bool isServiceAddress(const platform::URL& url) const;

    // A body as text fit for a log line: every value under a key naming a password, a code, a token, a
    // secret or an authorization is replaced, at any depth, and the text is cut after a few KB.
    static std::string redactedForLog(const nlohmann::json& body);

    struct Origin {
        std::string scheme;
        std::string host;
        int port = 0;
        bool operator==(const Origin&) const = default;
    };
    explicit MessagingRest(std::vector<Origin> serviceOrigins);

private:
    std::vector<Origin> serviceOrigins_;
};
