#pragma once
// Settings shared by every request of one URLSession.

namespace platform {

struct URLSessionConfiguration {
    // Seconds a request may stay without traffic; a request's own
    // timeoutInterval applies when it is shorter.
    double timeoutIntervalForRequest = 60.0;

    bool operator==(const URLSessionConfiguration&) const = default;
};

}  // namespace platform
