#pragma once
// Settings shared by every request of one URLSession.

#include <cstddef>

#include "Platform/Core/Export.h"

namespace platform {

struct PLATFORM_CORE_API URLSessionConfiguration {
    // Seconds a request may stay without traffic; a request's own
    // timeoutInterval applies when it is shorter.
    double timeoutIntervalForRequest = 60.0;
    // Seconds a whole request may take, however steadily the server keeps it alive byte by byte.
    double timeoutIntervalForResource = 300.0;
    // Bytes a reply body may hold once decoded; a longer one fails the request (DataLengthExceedsMaximum).
    std::size_t maximumResponseBodyLength = 64 * 1024 * 1024;

    bool operator==(const URLSessionConfiguration&) const = default;
};

}  // namespace platform
