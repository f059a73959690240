/*
 * Turns a numeric URL-loading error code into an Error that carries the domain, the code and a
 * fixed English description.
 */
#include "Platform/Network/URLError.h"

namespace platform {

namespace {
// A code added to URLErrorCode needs its own case here, or its errors are described by the default
// text. The results are string literals, so the pointer stays valid for the whole run.
const char* describe(int code) {
    switch (code) {
    case URLErrorCode::Cancelled: return "cancelled";
    case URLErrorCode::BadURL: return "bad URL";
    case URLErrorCode::TimedOut: return "The request timed out.";
    case URLErrorCode::UnsupportedURL: return "unsupported URL";
    case URLErrorCode::CannotFindHost: return "A server with the specified hostname could not be found.";
    case URLErrorCode::CannotConnectToHost: return "Could not connect to the server.";
    case URLErrorCode::NetworkConnectionLost: return "The network connection was lost.";
    case URLErrorCode::HTTPTooManyRedirects: return "too many HTTP redirects";
    case URLErrorCode::NotConnectedToInternet: return "The Internet connection appears to be offline.";
    case URLErrorCode::BadServerResponse: return "bad server response";
    case URLErrorCode::DataLengthExceedsMaximum: return "resource exceeds maximum size";
    case URLErrorCode::SecureConnectionFailed:
        return "An SSL error has occurred and a secure connection to the server cannot be made.";
    // An unlisted code still makes a usable Error, because makeURLError passes the number through
    // unchanged.
    default: return "unknown error";
    }
}
}  // namespace

Error makeURLError(int code) { return Error{URLErrorDomain, code, describe(code)}; }

}  // namespace platform
