#pragma once
// Addresses answered inside the process in place of the network: a stand-in for a service that the app carries
// with it (its built-in demo back-end) serves its own documents this way, to every session, until it stops. Only
// the origin (scheme, host and port) is matched; the responder sees the whole request and runs on the thread that
// resumed the task. The reply reaches the task's completion on the main queue, as a network reply would.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "Platform/Core/Export.h"
#include "Platform/Network/HTTPHeaderFields.h"
#include "Platform/Network/URL.h"
#include "Platform/Network/URLRequest.h"

namespace platform {

struct PLATFORM_CORE_API LocalReply {
    int statusCode = 200;
    std::string body;
    HTTPHeaderFields headers;
};

class PLATFORM_CORE_API LocalOrigin final {
public:
    using Responder = std::function<LocalReply(const URLRequest&)>;

    // `origin` written as "https://host" or "http://host:port"; false, and nothing served, for anything else
    // (a path, a query or a scheme other than http and https).
    static bool serve(std::string_view origin, Responder responder);
    static void stopServing(std::string_view origin);
    // The responder of the origin `url` belongs to, if one serves it.
    static std::optional<Responder> responderFor(const URL& url);
};

}  // namespace platform
