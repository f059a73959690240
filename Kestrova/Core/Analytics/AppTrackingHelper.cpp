/*
 * Completes context data in a fixed chain before the tracker gets it: the combined value, the
 * fixed values, then the environment values. A later step overwrites what the caller put under the
 * same key, except for "prop75", where the caller's value wins. The maps travel by value, so the
 * caller's own map stays as it was. The end of a timed action with data splits the chain and
 * leaves the environment step to a callback.
 */
#include "Kestrova/Core/Analytics/AppTrackingHelper.h"

#include <utility>

#include "Platform/Analytics/AnalyticsTracker.h"
#include "Platform/Core/Console.h"
#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/Foundation/ApplicationContext.h"

namespace {

const std::string& channel() {
    static const std::string value = "Kestrova Mobile App";
    return value;
}

const std::string& server() {
    static const std::string value = "corvanekestrova";
    return value;
}

constexpr const char* appIdentifier = "app:corvanekestrova";

std::string applicationStateText() {
    switch (platform::applicationState()) {
    case platform::ApplicationState::active: return "Foreground";
    case platform::ApplicationState::inactive: return "Inactive";
    case platform::ApplicationState::background: return "Background";
    }
    return "Unknown";
}

// The application object belongs to the main thread; a hit made elsewhere asks it there and waits.
std::string applicationStateOnMainThread() {
    // A synchronous dispatch to the main queue from the main thread itself would wait for ever, so
    // the state is read directly there.
    if (platform::DispatchQueue::isMainThread()) return applicationStateText();
    std::string state;
    // The block may write to the local by reference because sync returns only after it has run.
    // The main thread must not be waiting for the calling thread at this point, or neither could
    // go on.
    platform::DispatchQueue::main().sync([&] { state = applicationStateText(); });
    return state;
}

// The combined value and the fixed values, in the order in which each replaces the caller's.
AppTrackingHelper::ContextData withFixedValues(AppTrackingHelper::ContextData data) {
    data = AppTrackingHelper::handleProp12AndProp13(std::move(data));
    data["cc"] = "USD";
    data["ch"] = channel();
    data["server"] = server();
    return data;
}

AppTrackingHelper::ContextData completed(AppTrackingHelper::ContextData data) {
    return AppTrackingHelper::handleEnvironmentVars(withFixedValues(std::move(data)));
}

}  // namespace

AppTrackingHelper::ContextData AppTrackingHelper::handleProp12AndProp13(ContextData cData) {
    auto prop12 = cData.find("prop12");
    auto prop13 = cData.find("prop13");
    if (prop12 == cData.end() || prop13 == cData.end()) return cData;
    // Inserting into a std::map leaves its iterators valid, so both can still be read while
    // "prop14" is created. With "Home" and "Login" the value is "Home | Login", and it replaces a
    // "prop14" given by the caller.
    cData["prop14"] = prop12->second + " | " + prop13->second;
    return cData;
}

AppTrackingHelper::ContextData AppTrackingHelper::handleEnvironmentVars(ContextData cData) {
    // Data that already carries the key also saves the hop to the main thread.
    if (!cData.contains("prop75")) cData["prop75"] = applicationStateOnMainThread();
    cData["prop70"] = appIdentifier;
    cData["eVar90"] = appIdentifier;
    return cData;
}

void AppTrackingHelper::trackSCPageViewContextData(const std::string& name, ContextData cData) {
    auto data = handleProp12AndProp13(std::move(cData));
    // The page name replaces any "eVar3" of the caller. The combining step runs again inside
    // completed and gives the same result, since this key is not one of its inputs.
    data["eVar3"] = name;
    platform::AnalyticsTracker::shared().trackState(name, completed(std::move(data)));
}

void AppTrackingHelper::trackSCActionContextData(const std::string& name, ContextData cData) {
    auto data = completed(std::move(cData));
    std::string dump = "Action \"" + name + "\":";
    // Built from the completed data, so the console shows the values the tracker is given, in key
    // order because the map is sorted.
    for (const auto& [key, value] : data) dump += "\n  " + key + " = " + value;
    platform::consoleLine(dump);
    platform::AnalyticsTracker::shared().trackAction(name, data);
}

void AppTrackingHelper::trackSCBackgroundActionContextData(const std::string& name, ContextData cData) {
    platform::AnalyticsTracker::shared().trackActionFromBackground(name, completed(std::move(cData)));
}

void AppTrackingHelper::trackSCTimedActionStart(const std::string& name, ContextData cData) {
    platform::AnalyticsTracker::shared().trackTimedActionStart(name, completed(std::move(cData)));
}

void AppTrackingHelper::trackSCTimedActionUpdate(const std::string& name, ContextData cData) {
    platform::AnalyticsTracker::shared().trackTimedActionUpdate(name, completed(std::move(cData)));
}

void AppTrackingHelper::trackSCTimedActionEndContextData(const std::string& name, ContextData cData) {
    auto data = withFixedValues(std::move(cData));
    platform::AnalyticsTracker::shared().trackTimedActionEnd(
        name, [data](double, double, platform::AnalyticsTracker::ContextData& trackerData) {
            // Merges into the tracker's data: equal keys are overwritten, others stay. The check
            // for "prop75" looks at the captured copy, not at trackerData, so a value the tracker
            // already holds there is replaced.
            for (const auto& [key, value] : handleEnvironmentVars(data)) trackerData[key] = value;
            return true;
        });
}

void AppTrackingHelper::trackSCTimedActionEnd(const std::string& name) {
    platform::AnalyticsTracker::shared().trackTimedActionEnd(name);
}

bool AppTrackingHelper::trackingSCTimedActionExists(const std::string& name) {
    return platform::AnalyticsTracker::shared().trackingTimedActionExists(name);
}

void AppTrackingHelper::configureAppMeasurement() {
    platform::AnalyticsTracker::shared().collectLifecycleData(handleEnvironmentVars({}));
}

std::string AppTrackingHelper::targetSessionIdentifier() {
    return platform::AnalyticsTracker::shared().targetSessionIdentifier();
}
