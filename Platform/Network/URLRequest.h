#pragma once
// One HTTP request as a value: address, method, header fields, body and the
// idle time-out. Sent with URLSession::dataTask.

#include <optional>
#include <string>
#include <string_view>

#include "Platform/Core/Export.h"
#include "Platform/Network/HTTPHeaderFields.h"
#include "Platform/Network/URL.h"

namespace platform {

struct PLATFORM_CORE_API URLRequest {
    explicit URLRequest(URL url, double timeoutInterval = 60.0)
        : url(std::move(url)), timeoutInterval(timeoutInterval) {}

    URL url;
    // "GET", "POST", "PATCH", "DELETE", ... sent as written.
    std::string httpMethod = "GET";
    // Bytes sent as the body; GET and HEAD send none.
    std::optional<std::string> httpBody;
    // Seconds the request may stay without any traffic before it fails as timed out.
    double timeoutInterval = 60.0;

    void setValue(std::optional<std::string> value, std::string_view field) {
        headers_.setValue(std::move(value), field);
    }
    void addValue(std::string_view value, std::string_view field) { headers_.addValue(value, field); }
    std::optional<std::string> value(std::string_view field) const { return headers_.value(field); }
    const HTTPHeaderFields& allHTTPHeaderFields() const { return headers_; }

    bool operator==(const URLRequest&) const = default;

private:
    HTTPHeaderFields headers_;
};

}  // namespace platform
