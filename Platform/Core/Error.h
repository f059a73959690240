#pragma once
// An error value with a domain and a code, as failures travel through the
// layers (never as exceptions across the run loop).

#include <nlohmann/json.hpp>
#include <string>

#include "Platform/Core/Export.h"

namespace platform {

struct PLATFORM_CORE_API Error {
    std::string domain;
    int code = 0;
    std::string localizedDescription;
    nlohmann::json userInfo = nlohmann::json::object();

    bool operator==(const Error&) const = default;
};

// The platform's URL-loading error domain and the codes the app relies on.
inline constexpr const char* URLErrorDomain = "NSURLErrorDomain";
namespace URLErrorCode {
inline constexpr int Unknown = -1;
inline constexpr int Cancelled = -999;
inline constexpr int BadURL = -1000;
inline constexpr int TimedOut = -1001;
inline constexpr int UnsupportedURL = -1002;
inline constexpr int CannotFindHost = -1003;
inline constexpr int CannotConnectToHost = -1004;
inline constexpr int NetworkConnectionLost = -1005;
inline constexpr int HTTPTooManyRedirects = -1007;
inline constexpr int NotConnectedToInternet = -1009;
inline constexpr int BadServerResponse = -1011;
inline constexpr int SecureConnectionFailed = -1200;
}  // namespace URLErrorCode

}  // namespace platform
