#pragma once
// Biometric owner authentication: whether it can run on this device, which
// biometry the device has, and one evaluation with a reason text whose answer
// comes back on the main queue. The biometrics-only policy is the only one:
// there is no passcode alternative. Backed by the fingerprint daemon (fprintd)
// on the system bus, where a reader is present ("touch"); "none" elsewhere.
// Tests script the device through testing::ScriptedLocalAuth.

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Core/Error.h"
#include "Platform/Core/Export.h"
#include "Platform/Core/Object.h"

namespace platform {

inline constexpr const char* LAErrorDomain = "LAErrorDomain";
namespace LAErrorCode {
inline constexpr int authenticationFailed = -1;
inline constexpr int userCancel = -2;
inline constexpr int userFallback = -3;
inline constexpr int systemCancel = -4;
inline constexpr int passcodeNotSet = -5;
inline constexpr int biometryNotAvailable = -6;
inline constexpr int biometryNotEnrolled = -7;
}  // namespace LAErrorCode

// An error of LAErrorDomain with `code` and its description.
PLATFORM_CORE_API Error localAuthError(int code);

enum class LABiometryType { none, touchID, faceID };

// The device underneath a context: the fingerprint daemon in the app, a
// script in tests.
class PLATFORM_CORE_API LocalAuthBackend {
public:
    struct Capability {
        LABiometryType biometryType = LABiometryType::none;
        // Why biometric authentication cannot run now; none when it can.
        std::optional<Error> unavailable;
    };
    using Reply = std::function<void(bool success, std::optional<Error> error)>;

    virtual ~LocalAuthBackend() = default;
    virtual Capability capability() = 0;
    // Verifies the user and calls `reply` exactly once, on any thread.
    virtual void evaluate(const std::string& localizedReason, Reply reply) = 0;
};

class PLATFORM_CORE_API LocalAuthContext final : public Object {
public:
    using Reply = LocalAuthBackend::Reply;

    static std::shared_ptr<LocalAuthContext> create();
    explicit LocalAuthContext(std::shared_ptr<LocalAuthBackend> backend);

    // Asks the device whether biometric authentication can run; when it
    // cannot, `error` (if given) says why. Fills in biometryType either way.
    bool canEvaluatePolicy(Error* error = nullptr);
    // The device's biometry as found by the last canEvaluatePolicy; none before.
    LABiometryType biometryType() const;
    // Runs one verification. The reply comes on the main queue, never during
    // the call; without usable biometrics it is (false, the reason why).
    void evaluatePolicy(const std::string& localizedReason, Reply reply);

private:
    std::shared_ptr<LocalAuthBackend> backend_;
    mutable std::mutex mutex_;
    LABiometryType biometryType_ = LABiometryType::none;
};

namespace testing {
// Makes LocalAuthContext::create() use `backend` (for the app's tests, a
// ScriptedLocalAuth); nullptr goes back to the fingerprint daemon.
PLATFORM_CORE_API void setLocalAuthBackend(std::shared_ptr<LocalAuthBackend> backend);
}  // namespace testing

}  // namespace platform
