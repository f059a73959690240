/*
 * Chooses the back-end for each service call from the stored mock switch and keeps the last one
 * built. A test instance comes before everything else and bypasses the switch. All of it shares
 * one process-wide state, without a lock.
 */
#include "Kestrova/Core/Messaging/Messaging.h"

#include <optional>
#include <utility>

#include "Kestrova/Core/Constants.h"
#include "Kestrova/Core/Logging.h"
#include "Kestrova/Core/Messaging/MessagingApigee.h"
#include "Kestrova/Core/Messaging/MessagingMock.h"
#include "Platform/Foundation/UserDefaults.h"

namespace {

struct State {
    std::shared_ptr<MessagingInstance> cached;
    std::optional<bool> cachedMockMode;
    bool modeLogged = false;
    std::shared_ptr<MessagingInstance> testInstance;
};

State& state() {
    static State shared;
    return shared;
}

// The back-end of each mode: the built-in mock, or the real client of the two services.
std::shared_ptr<MessagingInstance> makeBackEnd(bool mockMode) {
    if (mockMode) return MessagingMock::create();
    return MessagingApigee::create();
}

}  // namespace

std::shared_ptr<MessagingInstance> Messaging::instance() {
    auto& current = state();
    if (current.testInstance) return current.testInstance;
    bool mockMode = isMockMode();
    // An empty cachedMockMode differs from both modes. If the kept client was built for false and
    // the switch now reads true, the mock replaces it here; callers still holding the old client
    // keep it alive.
    if (!current.cached || current.cachedMockMode != mockMode) {
        current.cached = makeBackEnd(mockMode);
        current.cachedMockMode = mockMode;
    }
    return current.cached;
}

bool Messaging::isMockMode() {
    bool mockMode = platform::UserDefaults::standard().boolForKey(MOCK_MESSAGING_PREFERENCE);
    auto& current = state();
    // The flag limits the banner to one per process, since instance() asks for the mode at nearly
    // every call.
    if (!current.modeLogged) {
        current.modeLogged = true;
        DLogMessageOnly(LOG_BANNER);
        DLogMessageOnly(std::string("MOCK MODE: ") + (mockMode ? "true" : "false"));
        DLogMessageOnly(LOG_BANNER);
    }
    return mockMode;
}

void Messaging::setMockMode(bool isMockMode) {
    platform::UserDefaults::standard().set(isMockMode, MOCK_MESSAGING_PREFERENCE);
}

namespace testing {
// Replacing the whole state also removes a test instance set earlier.
void resetMessaging() { state() = State{}; }
void setMessagingInstance(std::shared_ptr<MessagingInstance> instance) { state().testInstance = std::move(instance); }
}  // namespace testing
