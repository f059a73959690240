#pragma once
// Collects one transfer's reply, header lines and body bytes, as the network library hands them over, and
// refuses a reply that passes the limits: a server (or a gzip body that inflates a thousandfold) must not be
// able to fill memory, and a reply of thousands of header fields must not stall the network thread that
// merges and looks them up. Internal to the platform layer.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "Platform/Network/HTTPHeaderFields.h"

namespace platform::detail {

class ReplyReader final {
public:
    // More header lines than any service sends, in a head no larger than browsers take.
    static constexpr std::size_t maximumHeaderLines = 1000;
    static constexpr std::size_t maximumHeaderBytes = 256 * 1024;

    explicit ReplyReader(std::size_t maximumBodyLength) : maximumBodyLength_(maximumBodyLength) {}

    // One header line as received, line end included or not. A status line starts a new reply (after an
    // interim or redirecting one) and drops the fields read so far. False once the reply is refused.
    bool headerLine(std::string_view line);
    // The next bytes of the decoded body. False once the reply is refused.
    bool bodyBytes(std::string_view bytes);

    // The URL error code the reply was refused with, if it was.
    std::optional<int> refusal() const { return refusal_; }

    HTTPHeaderFields& headers() { return headers_; }
    std::string& body() { return body_; }

private:
    bool refuse(int code);

    std::size_t maximumBodyLength_;
    std::size_t headerLines_ = 0;
    std::size_t headerBytes_ = 0;
    HTTPHeaderFields headers_;
    std::string body_;
    std::optional<int> refusal_;
};

}  // namespace platform::detail
