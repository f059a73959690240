#pragma once
// Collects account status updates (an account seen as no longer new) in memory and sends them to the data
// service in one call, at sign-out. A failed call keeps the updates for the next one. Updates belong to the
// session they were collected in: those of an ended session are dropped instead of going out with the next
// user's token. Main thread only.

#include <cstdint>
#include <memory>
#include <vector>

#include "Kestrova/Core/Export.h"
#include "Kestrova/Core/Models/AccountModelUpdateRequestModel.h"

class KESTROVA_APP_CORE_API AccountModelUpdateWorker final {
public:
    static AccountModelUpdateWorker& sharedInstance();

    AccountModelUpdateWorker(const AccountModelUpdateWorker&) = delete;
    AccountModelUpdateWorker& operator=(const AccountModelUpdateWorker&) = delete;

    // The updates still to send, in the order added.
    std::vector<AccountModelUpdateRequestModel> accountsToUpdate() const;
    // Skips an update equal to one already held in account id and new flag (absent equals absent).
    void addToAccountsToUpdate(const AccountModelUpdateRequestModel& accountUpdateRequestModel);
    // Removes every update of the same account id.
    void removeFromAccountsToUpdate(const AccountModelUpdateRequestModel& accountUpdateRequestModel);
    // Sends every held update in one call; nothing when there is none. Success removes exactly the updates sent.
    void postAccountModelUpdate();

private:
    struct Pending {
        AccountModelUpdateRequestModel update;
        std::uint64_t session;
        std::uint64_t serial;
    };

    AccountModelUpdateWorker() = default;
    void dropEndedSessions();

    std::vector<Pending> accountsToUpdate_;
    std::uint64_t nextSerial_ = 0;
};

namespace testing {
KESTROVA_APP_CORE_API void resetAccountModelUpdateWorker();
}  // namespace testing
