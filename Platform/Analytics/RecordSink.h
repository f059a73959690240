#pragma once
// Where the analytics tracker and the crash reporter put their records: one
// JSON object per record. In the app a JSON-lines file in the data folder,
// appended from a serial queue of its own so callers never wait for the disk;
// in tests a list in memory (MemoryRecordSink). Records hold only what callers hand over: the
// sinks add nothing and filter nothing. Thread-safe.

#include <atomic>
#include <filesystem>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <vector>

#include "Platform/Core/Export.h"

namespace platform {

class DispatchQueue;

class PLATFORM_CORE_API RecordSink {
public:
    RecordSink() = default;
    RecordSink(const RecordSink&) = delete;
    RecordSink& operator=(const RecordSink&) = delete;
    virtual ~RecordSink() = default;
    virtual void append(const nlohmann::json& record) = 0;
};

// Appends each record as one line to `file` (created with owner-only access,
// its folder too when missing). Lines from many threads never interleave.
class PLATFORM_CORE_API JsonLinesFileSink final : public RecordSink {
public:
    static std::shared_ptr<JsonLinesFileSink> create(std::filesystem::path file);
    explicit JsonLinesFileSink(std::filesystem::path file);
    ~JsonLinesFileSink() override;

    void append(const nlohmann::json& record) override;
    const std::filesystem::path& file() const { return file_; }

private:
    std::filesystem::path file_;
    std::shared_ptr<DispatchQueue> queue_;
    // Whether the last failure was reported; shared with the queued appends.
    std::shared_ptr<std::atomic<bool>> warned_;
};

}  // namespace platform
