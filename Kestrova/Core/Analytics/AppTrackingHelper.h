#pragma once
// The only road to the analytics tracker: completes a hit's context data with the combined page-and-action
// value, the app's fixed values and the environment values, then hands name and data to the tracker before
// returning. Screens reach it through SiteCatalystTaggingHelper; the app delegate starts the lifecycle
// collection here. Holds no state. Callable from any thread: the application state is read on the main
// thread. Not a log: no password, code or token belongs in a hit.

#include <map>
#include <string>

#include "Kestrova/Core/Export.h"

class KESTROVA_APP_CORE_API AppTrackingHelper final {
public:
    using ContextData = std::map<std::string, std::string>;

    AppTrackingHelper() = delete;

    static void trackSCPageViewContextData(const std::string& name, ContextData cData);
    static void trackSCActionContextData(const std::string& name, ContextData cData);
    static void trackSCBackgroundActionContextData(const std::string& name, ContextData cData);
    static void trackSCTimedActionStart(const std::string& name, ContextData cData);
    static void trackSCTimedActionUpdate(const std::string& name, ContextData cData);
    // The environment values are added when the tracker ends the action, as they are at that moment.
    static void trackSCTimedActionEndContextData(const std::string& name, ContextData cData);
    static void trackSCTimedActionEnd(const std::string& name);
    static bool trackingSCTimedActionExists(const std::string& name);
    // Starts the lifecycle collection with the environment values as additional data.
    static void configureAppMeasurement();
    // The tracker's identifier of this run's targeting session, for hits that tie a user to it.
    static std::string targetSessionIdentifier();

    // "prop14" = "<prop12> | <prop13>" when both are present; the data unchanged otherwise.
    static ContextData handleProp12AndProp13(ContextData cData);
    // "prop75" (the application state, unless the data has one), "prop70" and "eVar90".
    static ContextData handleEnvironmentVars(ContextData cData);
};
