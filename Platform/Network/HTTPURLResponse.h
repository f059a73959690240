#pragma once
// The reply to an HTTP request: status, header fields and the address that
// answered (the last one, after redirections). Any status is a response, not
// an error.

#include <optional>
#include <string>
#include <string_view>

#include "Platform/Core/Export.h"
#include "Platform/Network/HTTPHeaderFields.h"
#include "Platform/Network/URL.h"

namespace platform {

class PLATFORM_CORE_API HTTPURLResponse final {
public:
    HTTPURLResponse(URL url, int statusCode, HTTPHeaderFields headers)
        : url_(std::move(url)), statusCode_(statusCode), headers_(std::move(headers)) {}

    const URL& url() const { return url_; }
    int statusCode() const { return statusCode_; }
    const HTTPHeaderFields& allHeaderFields() const { return headers_; }
    std::optional<std::string> value(std::string_view field) const { return headers_.value(field); }

    bool operator==(const HTTPURLResponse&) const = default;

private:
    URL url_;
    int statusCode_;
    HTTPHeaderFields headers_;
};

}  // namespace platform
