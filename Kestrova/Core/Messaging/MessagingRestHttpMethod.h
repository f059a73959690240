#pragma once
// The request methods the services take, with the text sent on the wire.

#include <optional>
#include <string>
#include <string_view>

#include "Kestrova/Core/Export.h"
#include "Kestrova/Core/Models/JSONDecoding.h"

enum class MessagingRestHttpMethod { post, get, patch };

KESTROVA_APP_CORE_API std::string toString(MessagingRestHttpMethod method);
template <>
KESTROVA_APP_CORE_API std::optional<MessagingRestHttpMethod> fromString<MessagingRestHttpMethod>(std::string_view text);
