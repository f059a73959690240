#pragma once
// The process-wide state the welcome, login and main tab scenes touch, made private to one test: user defaults in a
// temporary folder, an in-memory keychain, an analytics tracker recording in memory, a scripted biometric device,
// and the session, account store, idle timer, link and storyboard registries back at their launch values.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Kestrova/Scenes/SceneRegistration.h"
#include "Kestrova/Core/AccountManager.h"
#include "Kestrova/Core/AppTimer.h"
#include "Kestrova/Core/GlobalVariables.h"
#include "Kestrova/Core/KestrovaManager.h"
#include "Kestrova/Core/LocalAuthManager.h"
#include "Kestrova/Core/Messaging/Messaging.h"
#include "Kestrova/Core/Models/CheckForUpdateModel.h"
#include "Kestrova/Core/NotificationManager.h"
#include "Kestrova/UI/ProcessState.h"
#include "Platform/Analytics/AnalyticsTracker.h"
#include "Platform/Analytics/RecordSink.h"
#include "Platform/Analytics/Testing/MemoryRecordSink.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Security/Keychain.h"
#include "Platform/Security/LocalAuthContext.h"
#include "Platform/Security/Testing/ScriptedLocalAuth.h"
#include "Platform/UI/App/Application.h"
#include "Platform/UI/Navigation/Storyboard.h"
#include "Platform/UI/Testing/UITestDriver.h"
#include "Tests/Support/ScreenTestSupport.h"
#include "Tests/Support/TestSupport.h"

namespace scenetest {

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        defaults_ = platform::UserDefaults::create(folder_.path() / "UserDefaults.json");
        keychain_ = platform::Keychain::createInMemory();
        restartProcess();
    }
    void TearDown() override {
        testsupport::runLoop().reset();
        testing::resetProcessState();
    }

    // Every process-wide state back at launch, as for a new run of the app on the same device: this test's user
    // defaults, keychain, analytics tracker and biometric device stay, with what they hold.
    void restartProcess() {
        testing::resetProcessState();
        platform::testing::setStandardUserDefaults(defaults_);
        platform::testing::setStandardKeychain(keychain_);
        platform::testing::setSharedAnalyticsTracker(tracker_);
        platform::testing::setLocalAuthBackend(device_);
        registerScenes();
    }

    // A started scan keeps itself alive until it ends, as it must outlive its screen: a test that leaves one
    // running lets it run to its end in virtual time, so that nothing of it is left behind.
    static void letRunningScanEnd(ui::testing::UITestDriver& driver) {
        for (int step = 0; step < 400 && ui::Application::shared().isIdleTimerDisabled; ++step) driver.advance(0.5);
    }

    // The analytics hits of one kind ("action", "state"), in order.
    std::vector<nlohmann::json> hits(const std::string& kind) const {
        std::vector<nlohmann::json> found;
        for (const auto& record : sink_->records())
            if (record.value("kind", "") == kind) found.push_back(record);
        return found;
    }
    std::vector<nlohmann::json> hitsNamed(const std::string& kind, const std::string& name) const {
        std::vector<nlohmann::json> found;
        for (const auto& record : hits(kind))
            if (record.value("name", "") == name) found.push_back(record);
        return found;
    }
    static std::string tag(const nlohmann::json& hit, const std::string& key) {
        return hit.at("data").value(key, std::string());
    }
    // Every analytics record as text, to look for what must never be there.
    std::string allAnalyticsText() const {
        std::string text;
        for (const auto& record : sink_->records()) text += record.dump();
        return text;
    }

    testsupport::TemporaryFolder folder_;
    std::shared_ptr<platform::UserDefaults> defaults_;
    std::shared_ptr<platform::Keychain> keychain_;
    std::shared_ptr<platform::testing::MemoryRecordSink> sink_ =
        std::make_shared<platform::testing::MemoryRecordSink>();
    std::shared_ptr<platform::AnalyticsTracker> tracker_ = platform::AnalyticsTracker::create(sink_);
    std::shared_ptr<platform::testing::ScriptedLocalAuth> device_ =
        std::make_shared<platform::testing::ScriptedLocalAuth>();
};

}  // namespace scenetest
