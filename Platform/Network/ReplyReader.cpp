/*
 * Builds up a reply from two callbacks' worth of input and checks each piece against a limit
 * before storing it. The first breach is remembered, and from then on both methods answer false
 * and store nothing.
 */
#include "Platform/Network/ReplyReader.h"

#include "Platform/Network/URLError.h"

namespace platform::detail {

bool ReplyReader::refuse(int code) {
    if (!refusal_) refusal_ = code;
    return false;
}

bool ReplyReader::headerLine(std::string_view line) {
    if (refusal_) return false;
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
    if (line.starts_with("HTTP/")) {
        // A new status line: an interim (1xx) or redirecting reply came before.
        headers_ = {};
        headerLines_ = 0;
        headerBytes_ = 0;
        return true;
    }
    // The 1000th line passes and the 1001st is refused; lines skipped below count too.
    if (++headerLines_ > maximumHeaderLines) return refuse(URLErrorCode::BadServerResponse);
    headerBytes_ += line.size();
    if (headerBytes_ > maximumHeaderBytes) return refuse(URLErrorCode::BadServerResponse);
    auto colon = line.find(':');
    if (colon == std::string_view::npos || colon == 0) return true;
    auto trim = [](std::string_view text) {
        while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
        while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
        return text;
    };
    headers_.addValue(trim(line.substr(colon + 1)), trim(line.substr(0, colon)));
    return true;
}

bool ReplyReader::bodyBytes(std::string_view bytes) {
    if (refusal_) return false;
    // Subtracting avoids overflow, as the body never exceeds the limit: with a limit of 10 and 8
    // held, 2 more bytes fit and 3 are refused.
    if (bytes.size() > maximumBodyLength_ - body_.size()) {
        body_.clear();
        // clear() alone would keep the memory allocated.
        body_.shrink_to_fit();
        return refuse(URLErrorCode::DataLengthExceedsMaximum);
    }
    body_.append(bytes);
    return true;
}

}  // namespace platform::detail
