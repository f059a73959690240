#pragma once
// What the data-service client asks of the UI when the gateway reports that the
// access token has expired: take the loading overlay down and show the
// session-expired prompt, which offers a token renewal or a new login. The UI
// registers its handler once at start; the client looks it up at that moment.
// Not for other failures, which reach the operation's error callback.

#include <memory>

#include "Kestrova/Core/Export.h"

class KESTROVA_APP_CORE_API ExpiredSessionHandler {
public:
    virtual ~ExpiredSessionHandler() = default;

    virtual void hideLoadingOverlay() = 0;
    virtual void showSessionExpiredPrompt() = 0;

    // The registered handler, or null before the UI has registered one.
    static std::shared_ptr<ExpiredSessionHandler> shared();
    static void setShared(std::shared_ptr<ExpiredSessionHandler> handler);
};
