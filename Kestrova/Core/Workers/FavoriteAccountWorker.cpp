#include "Kestrova/Core/Workers/FavoriteAccountWorker.h"

#include <algorithm>
#include <optional>

#include "Kestrova/Core/Messaging/Messaging.h"
#include "Kestrova/Core/Workers/UserKeychainStorageWorker.h"

class FavoriteAccountWorker::AccountUpdateInfo {
public:
    AccountUpdateInfo(FavoriteAccountChangeRequestModel accountRequest, Completion closure)
        : accountRequest(std::move(accountRequest)),
          closure(std::move(closure)),
          session(UserKeychainStorageWorker::sessionGeneration()) {}

    FavoriteAccountChangeRequestModel accountRequest;
    Completion closure;
    std::shared_ptr<platform::Timer> timer;
    // The session the change was made in.
    std::uint64_t session;
};

namespace {
using Id = std::optional<std::int64_t>;

// Whether two changes may replace each other: only for two known, equal accounts.
bool sameKnownAccount(const Id& left, const Id& right) { return left && right && *left == *right; }

template <typename Entry>
void removeAccount(std::vector<Entry>& entries, const Id& id) {
    std::erase_if(entries, [&](const Entry& entry) { return entry->accountRequest.subscriberAccountId == id; });
}

std::shared_ptr<FavoriteAccountWorker>& sharedWorker() {
    static std::shared_ptr<FavoriteAccountWorker> worker;
    return worker;
}
}  // namespace

std::shared_ptr<FavoriteAccountWorker> FavoriteAccountWorker::sharedInstance() {
    auto& worker = sharedWorker();
    if (!worker) worker = std::shared_ptr<FavoriteAccountWorker>(new FavoriteAccountWorker());
    return worker;
}

void FavoriteAccountWorker::postFavoriteAccount(const FavoriteAccountChangeRequestModel& request, Completion closure) {
    dropEndedSessions();
    const auto& id = request.subscriberAccountId;
    bool inFlight = std::any_of(favoriteUpdateInFlight_.begin(), favoriteUpdateInFlight_.end(),
                                [&](const Entry& entry) { return entry->accountRequest.subscriberAccountId == id; });
    if (inFlight) {
        addedRequestedToHolding(request, std::move(closure));
    } else {
        addedRequestToQueue(request, std::move(closure));
    }
}

void FavoriteAccountWorker::addedRequestedToHolding(const FavoriteAccountChangeRequestModel& request,
                                                    Completion closure) {
    std::erase_if(favoriteUpdatesHolding_, [&](const Entry& entry) {
        return sameKnownAccount(entry->accountRequest.subscriberAccountId, request.subscriberAccountId);
    });
    favoriteUpdatesHolding_.push_back(std::make_shared<AccountUpdateInfo>(request, std::move(closure)));
}

void FavoriteAccountWorker::addedRequestToQueue(const FavoriteAccountChangeRequestModel& request, Completion closure) {
    auto queued = std::find_if(favoriteAccountQueue_.begin(), favoriteAccountQueue_.end(), [&](const Entry& entry) {
        return sameKnownAccount(entry->accountRequest.subscriberAccountId, request.subscriberAccountId);
    });
    Entry entry;
    if (queued != favoriteAccountQueue_.end()) {
        entry = *queued;
        entry->accountRequest = request;
        entry->closure = std::move(closure);
        entry->session = UserKeychainStorageWorker::sessionGeneration();
    } else {
        entry = std::make_shared<AccountUpdateInfo>(request, std::move(closure));
        favoriteAccountQueue_.push_back(entry);
    }
    if (entry->timer) entry->timer->invalidate();
    // The timer keeps its change until it fires: sending a change without an account id takes every such
    // change out of the queue, and the later ones must still go out on their own timers.
    auto weakWorker = platform::weakSelf(this);
    entry->timer = platform::Timer::scheduledTimer(debounceSeconds, false, [weakWorker, entry](platform::Timer&) {
        if (auto worker = weakWorker.lock()) worker->postFavoriteAccountEntry(entry);
    });
}

void FavoriteAccountWorker::postFavoriteAccountEntry(const Entry& accountFavoriteUpdate) {
    dropEndedSessions();
    const auto id = accountFavoriteUpdate->accountRequest.subscriberAccountId;
    if (accountFavoriteUpdate->session != UserKeychainStorageWorker::sessionGeneration()) {
        accountFavoriteUpdate->timer.reset();
        return;
    }
    removeAccount(favoriteAccountQueue_, id);
    favoriteUpdateInFlight_.push_back(accountFavoriteUpdate);
    auto weakWorker = platform::weakSelf(this);
    // The same timer now bounds the wait for the outcome; the timer holds the entry only weakly, or an
    // unanswered request would live as long as it.
    std::weak_ptr<AccountUpdateInfo> weakEntry = accountFavoriteUpdate;
    accountFavoriteUpdate->timer =
        platform::Timer::scheduledTimer(outcomeWaitSeconds, false, [weakWorker, weakEntry](platform::Timer&) {
            auto worker = weakWorker.lock();
            auto entry = weakEntry.lock();
            if (worker && entry) worker->handleAccountUpdateMessageComplete(entry);
        });
    auto finish = [weakWorker, accountFavoriteUpdate](const FavoriteAccountChangeResponseModel& outcome) {
        if (accountFavoriteUpdate->timer) {
            accountFavoriteUpdate->timer->invalidate();
            accountFavoriteUpdate->timer.reset();
        }
        if (auto worker = weakWorker.lock()) worker->handleAccountUpdateMessageComplete(accountFavoriteUpdate);
        if (accountFavoriteUpdate->closure) accountFavoriteUpdate->closure(outcome);
    };
    Messaging::instance()->favoriteAccountsPost(
        accountFavoriteUpdate->accountRequest,
        // Both outcomes are filled in member by member: through the constructor gcc 12 takes the absent status
        // message's or error's destruction for a read of an uninitialised string.
        [finish](ServiceJSON reply) {
            FavoriteAccountChangeResponseModel changed;
            changed.jsonResponse = std::move(reply);
            changed.isSuccess = true;
            finish(changed);
        },
        [finish](std::optional<platform::Error> error) {
            FavoriteAccountChangeResponseModel failed;
            failed.isSuccess = false;
            failed.error = std::move(error);
            finish(failed);
        });
}

void FavoriteAccountWorker::handleAccountUpdateMessageComplete(const Entry& accountFavoriteUpdate) {
    const auto id = accountFavoriteUpdate->accountRequest.subscriberAccountId;
    // An outcome that arrives after its session ended finds its entry gone, and must not touch the new
    // session's request for the same account.
    if (std::find(favoriteUpdateInFlight_.begin(), favoriteUpdateInFlight_.end(), accountFavoriteUpdate) ==
        favoriteUpdateInFlight_.end())
        return;
    removeAccount(favoriteUpdateInFlight_, id);
    Entry held;
    for (const auto& entry : favoriteUpdatesHolding_) {
        if (entry->accountRequest.subscriberAccountId == id) held = entry;
    }
    if (!held) return;
    removeAccount(favoriteUpdatesHolding_, id);
    if (held->session != UserKeychainStorageWorker::sessionGeneration()) return;
    postFavoriteAccount(held->accountRequest, held->closure);
}

void FavoriteAccountWorker::dropEndedSessions() {
    const auto current = UserKeychainStorageWorker::sessionGeneration();
    auto ended = [current](const Entry& entry) { return entry->session != current; };
    for (const auto& entry : favoriteAccountQueue_) {
        if (!ended(entry) || !entry->timer) continue;
        entry->timer->invalidate();
        entry->timer.reset();
    }
    std::erase_if(favoriteAccountQueue_, ended);
    std::erase_if(favoriteUpdatesHolding_, ended);
    // A request of an ended session whose outcome never came (an expired session answers neither callback)
    // must not keep its account from being sent in the new session.
    std::erase_if(favoriteUpdateInFlight_, ended);
}

void FavoriteAccountWorker::dropAll() {
    // A waiting change's timer holds the change, so the timers go first.
    for (const auto& entry : favoriteAccountQueue_) {
        if (!entry->timer) continue;
        entry->timer->invalidate();
        entry->timer.reset();
    }
    favoriteAccountQueue_.clear();
    favoriteUpdateInFlight_.clear();
    favoriteUpdatesHolding_.clear();
}

namespace testing {
void resetFavoriteAccountWorker() {
    auto& worker = sharedWorker();
    if (!worker) return;
    worker->dropAll();
    worker.reset();
}
}  // namespace testing
