#pragma once
// The entry point of every service call: `instance()` answers the back-end for the current mode, the
// in-process mock while the user-defaults switch "mock_messaging_preference" is on, the real client
// otherwise. It keeps one back-end with the mode it was built for and builds a new one when the mode
// changes. Workers ask for it at every call and keep nothing. Main thread only.

#include <memory>

#include "Kestrova/Core/Export.h"
#include "Kestrova/Core/Messaging/MessagingInstance.h"

class KESTROVA_APP_CORE_API Messaging final {
public:
    Messaging() = delete;

    static std::shared_ptr<MessagingInstance> instance();
    // The stored switch, false when unset. The first call of a process logs the mode.
    static bool isMockMode();
    // Stores the switch; the next instance() follows it.
    static void setMockMode(bool isMockMode);
};

namespace testing {
// Drops the kept back-end and the first-call log, as at launch.
KESTROVA_APP_CORE_API void resetMessaging();
// Makes instance() answer with `instance` whatever the mode; nullptr ends that.
KESTROVA_APP_CORE_API void setMessagingInstance(std::shared_ptr<MessagingInstance> instance);
}  // namespace testing
