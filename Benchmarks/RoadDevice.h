#pragma once
// What a benchmark that walks the app's road needs around it: the desktop application, and a device of its own for
// each walk (settings, data and caches in a fresh folder, the keychain it is given, no fingerprint reader, and every
// process-wide state at its launch values).

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "Benchmarks/StartQt.h"
#include "Kestrova/UI/ProcessState.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Security/Keychain.h"
#include "Platform/Security/LocalAuthContext.h"
#include "Platform/Security/Testing/ScriptedLocalAuth.h"
#include "Platform/UI/App/GuiApplication.h"
#include "Tests/Kestrova/Road/Road.h"
#include "Tests/Support/TestSupport.h"

namespace bench {

inline void startRoadQt() { startQt(); }

class RoadDevice {
public:
    // `name` tells the walk's folder from another benchmark's.
    RoadDevice(const std::string& name, std::shared_ptr<platform::Keychain> keychain)
        : folder_(std::filesystem::temp_directory_path() / ("kestrova-" + name + "-" + std::to_string(::getpid()))),
          home_(folder_) {
        testing::resetProcessState();
        defaults_ = platform::UserDefaults::create(folder_ / "UserDefaults.json");
        platform::testing::setStandardUserDefaults(defaults_);
        platform::testing::setStandardKeychain(std::move(keychain));
        platform::testing::setLocalAuthBackend(device_);
    }
    RoadDevice(const RoadDevice&) = delete;
    RoadDevice& operator=(const RoadDevice&) = delete;
    ~RoadDevice() {
        testsupport::runLoop().reset();
        testing::resetProcessState();
        platform::testing::setStandardKeychain(nullptr);
        std::filesystem::remove_all(folder_);
    }
    const std::filesystem::path& folder() const { return folder_; }

private:
    std::filesystem::path folder_;
    road::PrivateHome home_;
    std::shared_ptr<platform::UserDefaults> defaults_;
    std::shared_ptr<platform::testing::ScriptedLocalAuth> device_ =
        std::make_shared<platform::testing::ScriptedLocalAuth>();
};

}  // namespace bench
