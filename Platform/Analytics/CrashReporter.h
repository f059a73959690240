#pragma once
// The crash and usage reporter: started once with the app's key and options,
// it records named transactions (start, stop, cancel, with a small record of
// extra text values) locally, one JSON record each, in the app's data folder;
// nothing is uploaded. The app key itself is never written to a record.
// Records carry only the names, reasons and extra data that callers give:
// callers must never hand it a password, code or token. Thread-safe; no
// operation waits for the disk.

#include <cstddef>
#include <filesystem>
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

// A small record of text values by text key, attached to a transaction.
class PLATFORM_CORE_API LimitedExtraData final {
public:
    static constexpr std::size_t maximumEntries = 32;

    // False (and nothing stored) for an empty key or a new key beyond
    // maximumEntries; an existing key is always replaced.
    bool setValue(const std::string& value, const std::string& key);
    const std::map<std::string, std::string>& values() const { return values_; }
    bool empty() const { return values_.empty(); }
    bool operator==(const LimitedExtraData&) const = default;

private:
    std::map<std::string, std::string> values_;
};

struct PLATFORM_CORE_API CrashReporterOptions {
    // While on, every record is also written to the console.
    bool consoleLogging = false;
    // Recorded only: this reporter uploads nothing.
    bool uploadOnlyOverWiFi = false;
};

class PLATFORM_CORE_API CrashReporter final {
public:
    // The app's reporter, recording to defaultFile(), made on first use.
    static CrashReporter& shared();
    // "crash-reporter.jsonl" in the app's data folder ($XDG_DATA_HOME/Kestrova).
    static std::filesystem::path defaultFile();
    static std::shared_ptr<CrashReporter> create(std::shared_ptr<RecordSink> sink);

    explicit CrashReporter(std::shared_ptr<RecordSink> sink);
    CrashReporter(const CrashReporter&) = delete;
    CrashReporter& operator=(const CrashReporter&) = delete;
    ~CrashReporter();

    // Starts the session; without a key the reporter still records. A second
    // start only replaces the options.
    void start(const std::optional<std::string>& appKey, const CrashReporterOptions& options = {});
    bool isStarted() const;
    CrashReporterOptions options() const;

    // Answers the new transaction's identifier. Transactions are recorded
    // whether or not the reporter was started.
    std::string startTransaction(const std::string& name, const std::optional<LimitedExtraData>& extraData = {});
    // False, and nothing recorded, for an identifier that is not running (never
    // started, or already stopped or cancelled).
    bool stopTransaction(const std::string& identifier, const std::optional<LimitedExtraData>& extraData = {});
    bool cancelTransaction(const std::string& identifier, const std::string& reason);

private:
    struct Transaction {
        std::string name;
        Date start;
    };
    void record(nlohmann::json record);
    std::optional<Transaction> finish(const std::string& identifier);

    std::shared_ptr<RecordSink> sink_;
    mutable std::mutex mutex_;
    bool started_ = false;
    CrashReporterOptions options_;
    std::map<std::string, Transaction> transactions_;
};

namespace testing {
// Makes CrashReporter::shared() answer with `reporter` (for the app's tests,
// one on a MemoryRecordSink); nullptr goes back to the app's reporter.
PLATFORM_CORE_API void setSharedCrashReporter(std::shared_ptr<CrashReporter> reporter);
}  // namespace testing

}  // namespace platform
