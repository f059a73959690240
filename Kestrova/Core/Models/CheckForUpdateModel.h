#pragma once
// The outcome of the launch-time app-update check: the service's mobile
// configuration reply, and the process-wide state the launch sequence keeps
// from it. The app compares no version numbers: the service requires an update
// by sending a non-empty link.

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "Kestrova/Core/Export.h"
#include "Kestrova/Core/Models/JSONDecoding.h"
#include "Kestrova/Core/Models/WebServiceModels.h"
#include "Platform/Core/Error.h"

struct KESTROVA_APP_CORE_API CheckForUpdateResponseModel {
    std::optional<std::string> updateURL;  // "url"; empty when no update is required
    std::optional<std::string> version;
    std::optional<bool> isSuccess;
    std::optional<platform::Error> error;
    std::optional<WSResponseModel> wsResponseModel;

    // "url" and "version" are required texts.
    static Decoded<CheckForUpdateResponseModel> decode(const nlohmann::json& json);
};

// One per process, never reset: every launch starts from the initial values.
// Used on the main thread only.
class KESTROVA_APP_CORE_API QKAppUpdate final {
public:
    static QKAppUpdate& sharedInstance();

    QKAppUpdate(const QKAppUpdate&) = delete;
    QKAppUpdate& operator=(const QKAppUpdate&) = delete;

    const std::optional<std::string>& updateUrl() const { return updateUrl_; }
    // Also decides `updateRequired`: true exactly for a present, non-empty link.
    void setUpdateUrl(std::optional<std::string> updateUrl);

    std::optional<std::string> currentVersion;
    bool updateRequired = false;

private:
    QKAppUpdate() = default;

    std::optional<std::string> updateUrl_;
};

namespace testing {
// Puts the shared state back to its launch values between tests.
KESTROVA_APP_CORE_API void resetAppUpdate();
}  // namespace testing
