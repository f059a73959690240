/*
 * Keeps running transactions in a map under generated identifiers and writes a JSON record when
 * each starts and when it is stopped or cancelled. Both endings go through finish(), which removes
 * the entry, and then through record(), which adds the time and passes the result to the sink. The
 * mutex guards the map and the options but is never held while a record is written, because
 * record() locks it itself.
 */
#include "Platform/Analytics/CrashReporter.h"

#include <vector>

#include "Platform/Analytics/RecordSink.h"
#include "Platform/Core/Console.h"
#include "Platform/Core/UUID.h"
#include "Platform/Persistence/ObjectStore.h"

namespace platform {
namespace fs = std::filesystem;
using json = nlohmann::json;

namespace {
std::mutex reporterMutex;
std::shared_ptr<CrashReporter> sharedReporter;
std::shared_ptr<CrashReporter> reporterOverride;
// A reporter handed out by shared() may still be in use on another thread when a test puts another in its place:
// a replaced one is kept, never freed under its user.
std::vector<std::shared_ptr<CrashReporter>> replacedReporters;
}  // namespace

bool LimitedExtraData::setValue(const std::string& value, const std::string& key) {
    if (key.empty()) return false;
    // The limit applies to new keys only: with 32 entries stored, a 33rd key is refused while a
    // new value for one of the 32 is still accepted.
    if (values_.size() >= maximumEntries && !values_.count(key)) return false;
    values_[key] = value;
    return true;
}

CrashReporter& CrashReporter::shared() {
    // Covers both the check and the creation, so that simultaneous first calls get one reporter.
    std::lock_guard lock(reporterMutex);
    if (reporterOverride) return *reporterOverride;
    if (!sharedReporter) sharedReporter = create(JsonLinesFileSink::create(defaultFile()));
    return *sharedReporter;
}

fs::path CrashReporter::defaultFile() { return ObjectStore::defaultFolder() / "crash-reporter.jsonl"; }

std::shared_ptr<CrashReporter> CrashReporter::create(std::shared_ptr<RecordSink> sink) {
    return std::make_shared<CrashReporter>(std::move(sink));
}

CrashReporter::CrashReporter(std::shared_ptr<RecordSink> sink) : sink_(std::move(sink)) {}

CrashReporter::~CrashReporter() = default;

// Takes the entry by value so that it can add the time. Callers must have released mutex_ first,
// or the lock below would deadlock.
void CrashReporter::record(json record) {
    record["time"] = Date::now().timeIntervalSince1970();
    bool logging = false;
    {
        std::lock_guard lock(mutex_);
        logging = options_.consoleLogging;
    }
    if (logging) consoleLine("CrashReporter: " + record.dump(-1, ' ', false, json::error_handler_t::replace));
    sink_->append(record);
}

void CrashReporter::start(const std::optional<std::string>& appKey, const CrashReporterOptions& options) {
    {
        std::lock_guard lock(mutex_);
        started_ = true;
        // Stored before the start record is written, so the new consoleLogging setting already
        // applies to that record.
        options_ = options;
    }
    // The key is a credential of the reporting service: only its presence is recorded.
    record({{"kind", "start"},
            {"appKeyGiven", appKey.has_value() && !appKey->empty()},
            {"consoleLogging", options.consoleLogging},
            {"uploadOnlyOverWiFi", options.uploadOnlyOverWiFi}});
}

CrashReporterOptions CrashReporter::options() const {
    std::lock_guard lock(mutex_);
    return options_;
}

bool CrashReporter::isStarted() const {
    std::lock_guard lock(mutex_);
    return started_;
}

std::string CrashReporter::startTransaction(const std::string& name, const std::optional<LimitedExtraData>& extraData) {
    auto identifier = makeUUIDString();
    {
        std::lock_guard lock(mutex_);
        // The identifier reaches the caller only after the start record has been passed to the
        // sink, so a stop or cancel using it comes later than its start.
        transactions_[identifier] = Transaction{name, Date::now()};
    }
    json entry = {{"kind", "transactionStart"}, {"name", name}, {"id", identifier}};
    // The field is left out when no extra data is given, but an empty LimitedExtraData still
    // writes an empty one.
    if (extraData) entry["extraData"] = extraData->values();
    record(std::move(entry));
    return identifier;
}

// Looks up and removes in a single locked step: when a stop and a cancel race for one identifier,
// the first gets the transaction and the other gets nothing, so one ending is recorded.
std::optional<CrashReporter::Transaction> CrashReporter::finish(const std::string& identifier) {
    std::lock_guard lock(mutex_);
    const auto found = transactions_.find(identifier);
    if (found == transactions_.end()) return std::nullopt;
    auto transaction = std::move(found->second);
    transactions_.erase(found);
    return transaction;
}

bool CrashReporter::stopTransaction(const std::string& identifier, const std::optional<LimitedExtraData>& extraData) {
    const auto transaction = finish(identifier);
    if (!transaction) return false;
    // The stop record repeats the name and carries the elapsed seconds, so it can be read without
    // its start: begun at 100.0 and stopped at 102.5, it has a duration of 2.5.
    json entry = {{"kind", "transactionStop"},
                  {"name", transaction->name},
                  {"id", identifier},
                  {"duration", Date::now().timeIntervalSince(transaction->start)}};
    if (extraData) entry["extraData"] = extraData->values();
    record(std::move(entry));
    return true;
}

bool CrashReporter::cancelTransaction(const std::string& identifier, const std::string& reason) {
    const auto transaction = finish(identifier);
    if (!transaction) return false;
    // A cancelled transaction keeps its duration too, and the reason is written even when it is
    // empty.
    record({{"kind", "transactionCancel"},
            {"name", transaction->name},
            {"id", identifier},
            {"reason", reason},
            {"duration", Date::now().timeIntervalSince(transaction->start)}});
    return true;
}

namespace testing {
void setSharedCrashReporter(std::shared_ptr<CrashReporter> reporter) {
    std::lock_guard lock(reporterMutex);
    // The old override is moved to the list before being overwritten, so references that shared()
    // already gave out remain valid.
    if (reporterOverride) replacedReporters.push_back(std::move(reporterOverride));
    reporterOverride = std::move(reporter);
}
}  // namespace testing

}  // namespace platform
