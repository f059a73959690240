/*
 * Keeps copies of records in a vector behind one mutex; readers get a copy of the whole list,
 * which later appends leave unchanged.
 */
#include "Platform/Analytics/Testing/MemoryRecordSink.h"

namespace platform {

namespace testing {

void MemoryRecordSink::append(const nlohmann::json& record) {
    std::lock_guard lock(mutex_);
    records_.push_back(record);
}

std::vector<nlohmann::json> MemoryRecordSink::records() const {
    std::lock_guard lock(mutex_);
    return records_;
}

void MemoryRecordSink::clear() {
    std::lock_guard lock(mutex_);
    records_.clear();
}

}  // namespace testing

}  // namespace platform
