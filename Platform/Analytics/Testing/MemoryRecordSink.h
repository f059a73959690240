#pragma once

#include <mutex>
#include <nlohmann/json.hpp>
#include <vector>

#include "Platform/Analytics/RecordSink.h"

namespace platform {

namespace testing {
// Keeps the records in memory, in the order they arrived.
class MemoryRecordSink final : public RecordSink {
public:
    void append(const nlohmann::json& record) override;
    std::vector<nlohmann::json> records() const;
    void clear();

private:
    mutable std::mutex mutex_;
    std::vector<nlohmann::json> records_;
};
}  // namespace testing

}  // namespace platform
