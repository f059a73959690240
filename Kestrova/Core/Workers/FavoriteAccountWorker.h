#pragma once
// Sends the user's favourite changes of discovered accounts to the data service. A change waits until 10 seconds
// have passed without a further change of the same account, so a burst of toggles becomes one request carrying
// the last state; at most one request per account is in flight, and a change arriving meanwhile is held and sent
// after the outcome, or once a request has gone unanswered for `outcomeWaitSeconds` (an expired token answers
// neither callback, and the account must not stay held for the rest of the session). Each change that is sent reports its outcome to its own completion; a change replaced
// before it was sent reports nothing. Changes belong to the session they were made in: when the session ends,
// changes still waiting or held are dropped unsent, so none goes out with the next user's token. It touches no
// stored data: callers set and, on failure, restore the account's flag themselves. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "Kestrova/Core/Export.h"
#include "Kestrova/Core/Models/FavoriteAccountModels.h"
#include "Platform/Core/Object.h"
#include "Platform/Dispatch/Timer.h"

class FavoriteAccountWorker;
namespace testing {
// Drops every change, waiting, in flight or held, without calling a completion.
KESTROVA_APP_CORE_API void resetFavoriteAccountWorker();
}  // namespace testing

class KESTROVA_APP_CORE_API FavoriteAccountWorker final : public platform::Object {
public:
    using Completion = std::function<void(const FavoriteAccountChangeResponseModel&)>;
    // How long an account's change waits for a further change before it is sent.
    static constexpr double debounceSeconds = 10.0;
    // Longer than any request can take to answer (the HTTP layer gives up after 60 seconds).
    static constexpr double outcomeWaitSeconds = 90.0;

    static std::shared_ptr<FavoriteAccountWorker> sharedInstance();

    void postFavoriteAccount(const FavoriteAccountChangeRequestModel& request, Completion closure);

private:
    class AccountUpdateInfo;
    using Entry = std::shared_ptr<AccountUpdateInfo>;

    FavoriteAccountWorker() = default;
    void addedRequestedToHolding(const FavoriteAccountChangeRequestModel& request, Completion closure);
    void addedRequestToQueue(const FavoriteAccountChangeRequestModel& request, Completion closure);
    void postFavoriteAccountEntry(const Entry& accountFavoriteUpdate);
    void handleAccountUpdateMessageComplete(const Entry& accountFavoriteUpdate);
    // Drops every change made in an earlier session.
    void dropEndedSessions();
    void dropAll();
    friend void testing::resetFavoriteAccountWorker();

    std::vector<Entry> favoriteAccountQueue_;
    std::vector<Entry> favoriteUpdateInFlight_;
    std::vector<Entry> favoriteUpdatesHolding_;
};
