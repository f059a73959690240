#pragma once
// Asks the data service to scan a mailbox that has just been signed in: sends the credential of the session's
// provider record (the user's own during sign-up, otherwise the mailbox being connected) and hands back the
// reply with its scan id, which also becomes the session's current scan. Every answer carries a status
// record. Holds no state. Main thread only.

#include <functional>
#include <optional>

#include "Kestrova/Core/Export.h"
#include "Kestrova/Core/Models/JSONDecoding.h"
#include "Kestrova/Core/Models/ScanIdRetrievalModels.h"
#include "Platform/Core/Error.h"

class KESTROVA_APP_CORE_API OAuthWorker final {
public:
    using Closure = std::function<void(std::optional<ScanIdRetrievalResponseModel> response)>;

    // One request, one answer on the main queue (none when the session has expired).
    void passOAuth(Closure closure);
};
