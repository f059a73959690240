/*
 * Turns each tracking call into one JSON record and hands it to the sink, adding the time and the
 * configured report suite on the way. Timed actions live in a map from their start to their end,
 * collecting data that the end record carries. One mutex per tracker guards this state, and it is
 * released before record() is called, since record() takes it again. A separate global mutex
 * guards the shared tracker and the override that tests put in front of it.
 */
#include "Platform/Analytics/AnalyticsTracker.h"

#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

#include "Platform/Analytics/RecordSink.h"
#include "Platform/Core/Console.h"
#include "Platform/Core/UUID.h"
#include "Platform/Persistence/ObjectStore.h"

namespace platform {
namespace fs = std::filesystem;
using json = nlohmann::json;

namespace {
// Guards the shared tracker, the override and the list of replaced ones; a tracker's own state has
// its own mutex.
std::mutex sharedMutex;
std::shared_ptr<AnalyticsTracker> sharedTracker;
std::shared_ptr<AnalyticsTracker> sharedOverride;
// A tracker handed out by shared() may still be in use on another thread when a test puts another in its place:
// a replaced one is kept, never freed under its user.
std::vector<std::shared_ptr<AnalyticsTracker>> replacedTrackers;

// The identifier is a UUID: text of any other shape in its file was cut short or damaged, and is not taken for one.
bool isVisitorIdentifier(const std::string& text) {
    // 32 hexadecimal digits and 4 dashes make 36 characters, in groups of 8, 4, 4, 4 and 12.
    if (text.size() != 36) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        // A dash must stand at exactly the four positions above and a hex digit everywhere else.
        // The cast is needed because isxdigit() is undefined for a negative char, which a damaged
        // file can contain.
        if (dash ? text[i] != '-' : !std::isxdigit(static_cast<unsigned char>(text[i]))) return false;
    }
    return true;
}

std::optional<std::string> readVisitorIdentifier(const fs::path& file) {
    std::ifstream in(file);
    if (!in) return std::nullopt;  // the first launch
    std::string text;
    // getline() drops the newline that writeVisitorIdentifier() adds; any other extra character
    // makes the length differ from 36 and the text is refused.
    std::getline(in, text);
    if (isVisitorIdentifier(text)) return text;
    consoleLine("Analytics: the visitor identifier in " + file.string() + " is damaged; a new one replaces it");
    return std::nullopt;
}

// Written beside the file and renamed over it, so a kill or a full disk leaves the old file or the whole new one.
void writeVisitorIdentifier(const fs::path& file, const std::string& identifier) {
    std::error_code error;
    // The error is not examined here: if the folder is still absent, the open below fails and that
    // failure is reported.
    fs::create_directories(file.parent_path(), error);
    auto temporary = file;
    // The process number keeps two running copies of the app from writing to the same temporary
    // file.
    temporary += ".tmp" + std::to_string(::getpid());
    const std::string line = identifier + "\n";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    bool written = fd >= 0 && ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
    int failure = written ? 0 : errno;
    // close() can report a write error that write() did not, so it must succeed before the rename.
    // Its errno is taken only if the write went well, so that the first failure is the one
    // reported.
    if (fd >= 0 && ::close(fd) != 0 && written) {
        written = false;
        failure = errno;
    }
    if (written && ::rename(temporary.c_str(), file.c_str()) != 0) {
        written = false;
        failure = errno;
    }
    if (written) return;
    ::unlink(temporary.c_str());
    consoleLine("Analytics: cannot keep the visitor identifier in " + file.string() + " (" + std::strerror(failure) +
                "); the next launch makes a new one");
}
}  // namespace

AnalyticsTracker& AnalyticsTracker::shared() {
    // Held while the tracker is made, so that two threads on first use get the same one. The
    // override is looked at first, so a test that sets one before first use never creates the
    // app's file sink.
    std::lock_guard lock(sharedMutex);
    if (sharedOverride) return *sharedOverride;
    if (!sharedTracker) {
        const auto file = defaultFile();
        sharedTracker = create(JsonLinesFileSink::create(file), file.parent_path() / "analytics-visitor");
    }
    return *sharedTracker;
}

fs::path AnalyticsTracker::defaultFile() { return ObjectStore::defaultFolder() / "analytics.jsonl"; }

std::shared_ptr<AnalyticsTracker> AnalyticsTracker::create(std::shared_ptr<RecordSink> sink, fs::path visitorFile) {
    return std::make_shared<AnalyticsTracker>(std::move(sink), std::move(visitorFile));
}

AnalyticsTracker::AnalyticsTracker(std::shared_ptr<RecordSink> sink, fs::path visitorFile)
    : sink_(std::move(sink)), visitorFile_(std::move(visitorFile)) {}

AnalyticsTracker::~AnalyticsTracker() = default;

void AnalyticsTracker::overrideConfigPath(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions turned off, malformed text parses to a discarded value, which is not an
    // object and so ends in the same branch as a file that cannot be opened.
    const json config = in ? json::parse(text.str(), nullptr, false) : json();
    std::optional<std::string> suite;
    // The order of the checks matters: operator[] on a const object requires the key to exist, so
    // contains() comes first.
    if (config.is_object() && config.contains("reportSuite") && config["reportSuite"].is_string())
        suite = config["reportSuite"].get<std::string>();
    else
        consoleLine("Analytics: no report suite in the configuration " + file.string() +
                    "; hits are recorded without one.");
    // Reading and parsing are done before the lock is taken. The assignment also runs after a
    // failure, so a bad second configuration clears the suite set by an earlier one.
    std::lock_guard lock(mutex_);
    reportSuite_ = std::move(suite);
}

std::optional<std::string> AnalyticsTracker::reportSuite() const {
    std::lock_guard lock(mutex_);
    return reportSuite_;
}

void AnalyticsTracker::setDebugLogging(bool enabled) {
    std::lock_guard lock(mutex_);
    debugLogging_ = enabled;
}

bool AnalyticsTracker::debugLogging() const {
    std::lock_guard lock(mutex_);
    return debugLogging_;
}

// Must be called without mutex_ held, because it locks it and the mutex is not recursive. The lock
// covers only the copying of settings; the console and the sink are reached after it is released,
// so records from different threads may arrive out of time order.
void AnalyticsTracker::record(const std::string& kind, const std::string& name, const ContextData& data,
                              const std::function<void(json&)>& extra) {
    json record = {{"time", Date::now().timeIntervalSince1970()}, {"kind", kind}};
    // Only a lifecycle record goes without a name; a state or action with an empty name still gets
    // the field, as empty text.
    if (!name.empty() || kind != "lifecycle") record["name"] = name;
    record["data"] = data;
    if (extra) extra(record);
    bool debug = false;
    {
        std::lock_guard lock(mutex_);
        if (reportSuite_) record["reportSuite"] = *reportSuite_;
        debug = debugLogging_;
    }
    // Callers' text may not be valid UTF-8, and dump() would throw on it by default; the replace
    // handler substitutes the bad bytes instead.
    if (debug) consoleLine("Analytics: " + record.dump(-1, ' ', false, json::error_handler_t::replace));
    sink_->append(record);
}

void AnalyticsTracker::collectLifecycleData(const ContextData& additionalData) {
    record("lifecycle", "", additionalData);
}

void AnalyticsTracker::trackState(const std::string& state, const ContextData& data) { record("state", state, data); }

void AnalyticsTracker::trackAction(const std::string& action, const ContextData& data) {
    record("action", action, data);
}

void AnalyticsTracker::trackActionFromBackground(const std::string& action, const ContextData& data) {
    record("backgroundAction", action, data);
}

void AnalyticsTracker::trackTimedActionStart(const std::string& action, const ContextData& data) {
    {
        std::lock_guard lock(mutex_);
        // Assignment replaces the start time as well as the data, so restarting a running action
        // discards the time already spent.
        timedActions_[action] = TimedAction{Date::now(), data};
    }
    record("timedActionStart", action, data);
}

void AnalyticsTracker::trackTimedActionUpdate(const std::string& action, const ContextData& data) {
    {
        std::lock_guard lock(mutex_);
        const auto found = timedActions_.find(action);
        if (found == timedActions_.end()) return;
        // Merges into the stored data, while the update record below carries only the new values.
        // Started with a=1, b=2 and updated with b=3, the action ends with a=1, b=3, but its
        // update record shows just b=3.
        for (const auto& [key, value] : data) found->second.data[key] = value;
    }
    record("timedActionUpdate", action, data);
}

// Takes the action out of the map under the lock, so of two threads ending it at once only one
// records it. It is gone even when the end step answers false. The duration is measured before the
// end step runs, so the time spent there is not counted.
void AnalyticsTracker::trackTimedActionEnd(const std::string& action, const TimedActionEndStep& endStep) {
    TimedAction ended;
    {
        std::lock_guard lock(mutex_);
        const auto found = timedActions_.find(action);
        if (found == timedActions_.end()) return;
        ended = std::move(found->second);
        timedActions_.erase(found);
    }
    // The desktop app is never suspended, so all of the time counts as in the app.
    const double duration = Date::now().timeIntervalSince(ended.start);
    // The end step is the caller's code: it runs outside the lock, so it may
    // call the tracker itself.
    if (endStep && !endStep(duration, duration, ended.data)) return;
    // The data is written as the end step left it; the duration becomes a field of the record
    // itself, beside the data rather than inside it.
    record("timedActionEnd", action, ended.data, [&](json& record) { record["duration"] = duration; });
}

bool AnalyticsTracker::trackingTimedActionExists(const std::string& action) const {
    std::lock_guard lock(mutex_);
    return timedActions_.count(action) > 0;
}

std::string AnalyticsTracker::visitorIdentifier() {
    // Held through the read and the write, so that simultaneous first calls agree on one
    // identifier.
    std::lock_guard lock(mutex_);
    if (visitorIdentifier_) return *visitorIdentifier_;
    if (!visitorFile_.empty()) visitorIdentifier_ = readVisitorIdentifier(visitorFile_);
    if (!visitorIdentifier_) {
        visitorIdentifier_ = makeUUIDString();
        // A failed write is only reported: the new identifier still serves for the rest of this
        // tracker's life.
        if (!visitorFile_.empty()) writeVisitorIdentifier(visitorFile_, *visitorIdentifier_);
    }
    return *visitorIdentifier_;
}

std::string AnalyticsTracker::targetSessionIdentifier() {
    std::lock_guard lock(mutex_);
    if (!targetSessionIdentifier_) targetSessionIdentifier_ = makeUUIDString();
    return *targetSessionIdentifier_;
}

namespace testing {
void setSharedAnalyticsTracker(std::shared_ptr<AnalyticsTracker> tracker) {
    std::lock_guard lock(sharedMutex);
    if (sharedOverride) replacedTrackers.push_back(std::move(sharedOverride));
    // sharedTracker is left untouched, so clearing the override brings back the same app tracker
    // with its running actions.
    sharedOverride = std::move(tracker);
}
}  // namespace testing

}  // namespace platform
