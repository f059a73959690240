#pragma once
// Keeps the legal-document list from a terms reply in the account store, for the screens that open the
// documents later. A reply that cannot be read leaves the stored list as it was: the caller's flow goes on.

#include <optional>

#include "Kestrova/Core/Export.h"
#include "Kestrova/Core/Messaging/MessagingReply.h"

KESTROVA_APP_CORE_API void storeLegalDocumentList(const std::optional<MessagingReply>& reply);
