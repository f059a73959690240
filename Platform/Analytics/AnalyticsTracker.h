#pragma once
// The analytics tracker: page states, actions (also from the background),
// timed actions, lifecycle data, the visitor and session identifiers. Hits
// are recorded locally, one JSON record each (kind, name, context data, time,
// and the report suite named by the configuration file), in the app's data
// folder; nothing is sent anywhere. Records carry exactly the names and
// context data that callers give. Not a log: callers must never hand it a
// password, code or token. Thread-safe; no operation waits for the disk.

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "Platform/Core/Export.h"
#include "Platform/Time/Date.h"

namespace platform {

class RecordSink;

class PLATFORM_CORE_API AnalyticsTracker final {
public:
    using ContextData = std::map<std::string, std::string>;
    // Runs when a timed action ends, on the caller's thread, with the seconds
    // spent in the app and in all since its start and the action's context
    // data (empty when it never had any), which it may change. Answers whether
    // the end hit is recorded.
    using TimedActionEndStep = std::function<bool(double inAppDuration, double totalDuration, ContextData& data)>;

    // The app's tracker, recording to defaultFile(), made on first use.
    static AnalyticsTracker& shared();
    // "analytics.jsonl" in the app's data folder ($XDG_DATA_HOME/Kestrova).
    static std::filesystem::path defaultFile();
    // A tracker recording to `sink`. The visitor identifier is kept in
    // `visitorFile`, or in memory for this tracker alone when it is empty.
    static std::shared_ptr<AnalyticsTracker> create(std::shared_ptr<RecordSink> sink,
                                                    std::filesystem::path visitorFile = {});

    AnalyticsTracker(std::shared_ptr<RecordSink> sink, std::filesystem::path visitorFile);
    AnalyticsTracker(const AnalyticsTracker&) = delete;
    AnalyticsTracker& operator=(const AnalyticsTracker&) = delete;
    ~AnalyticsTracker();

    // Reads the tracker's configuration, a JSON object whose "reportSuite"
    // (text) names where the hits belong. An unreadable or malformed file is
    // reported on the console and leaves the tracker without a report suite.
    void overrideConfigPath(const std::filesystem::path& file);
    std::optional<std::string> reportSuite() const;
    // While on, every record is also written to the console.
    void setDebugLogging(bool enabled);
    bool debugLogging() const;

    void collectLifecycleData(const ContextData& additionalData = {});
    void trackState(const std::string& state, const ContextData& data);
    void trackAction(const std::string& action, const ContextData& data);
    void trackActionFromBackground(const std::string& action, const ContextData& data);

    // Starting a running action again restarts it with the new data.
    void trackTimedActionStart(const std::string& action, const ContextData& data);
    // Adds to (and overwrites keys of) a running action's data; nothing for an
    // action that is not running.
    void trackTimedActionUpdate(const std::string& action, const ContextData& data);
    // Ends a running action; its end hit carries its data after `endStep`.
    // Nothing happens for an action that is not running.
    void trackTimedActionEnd(const std::string& action, const TimedActionEndStep& endStep = nullptr);
    bool trackingTimedActionExists(const std::string& action) const;

    // A random identifier made on first use and kept from then on. May touch
    // the disk once: call it off the main thread.
    std::string visitorIdentifier();
    // The identifier of this run's targeting session: random, made on first
    // use, kept in memory only, so every launch starts a new session.
    std::string targetSessionIdentifier();

private:
    struct TimedAction {
        Date start;
        ContextData data;
    };
    void record(const std::string& kind, const std::string& name, const ContextData& data,
                const std::function<void(nlohmann::json&)>& extra = nullptr);

    std::shared_ptr<RecordSink> sink_;
    std::filesystem::path visitorFile_;
    mutable std::mutex mutex_;
    std::optional<std::string> reportSuite_;
    std::optional<std::string> visitorIdentifier_;
    std::optional<std::string> targetSessionIdentifier_;
    bool debugLogging_ = false;
    std::map<std::string, TimedAction> timedActions_;
};

namespace testing {
// Makes AnalyticsTracker::shared() answer with `tracker` (for the app's tests,
// one on a MemoryRecordSink); nullptr goes back to the app's tracker.
PLATFORM_CORE_API void setSharedAnalyticsTracker(std::shared_ptr<AnalyticsTracker> tracker);
}  // namespace testing

}  // namespace platform
