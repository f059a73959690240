#pragma once
// The app's own links of the "qk" scheme, as local notifications carry them and link receivers compare them.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Kestrova/Core/Export.h"
#include "Kestrova/Core/Models/JSONDecoding.h"

enum class DeeplinkUrl { login, scanResult, settings, gmailOrOutlookEmail };

KESTROVA_APP_CORE_API std::string toString(DeeplinkUrl link);
template <>
KESTROVA_APP_CORE_API std::optional<DeeplinkUrl> fromString<DeeplinkUrl>(std::string_view text);

// The links that reopen a screen after a background scan check: login, then the inbox-sync screen.
inline const std::vector<std::string> validDeepLinksForAccountDiscoverySync{"qk://login", "qk://gmailOrOutlookEmail"};
