#pragma once
// Errors of the URL-loading domain with the platform's codes and texts, as
// URLSession reports transport failures.

#include "Platform/Core/Error.h"
#include "Platform/Core/Export.h"

namespace platform {

namespace URLErrorCode {
// A reply body past the session's maximum length, once decoded.
inline constexpr int DataLengthExceedsMaximum = -1103;
}  // namespace URLErrorCode

// An error of URLErrorDomain with the given URLErrorCode and its standard description.
PLATFORM_CORE_API Error makeURLError(int code);

}  // namespace platform
