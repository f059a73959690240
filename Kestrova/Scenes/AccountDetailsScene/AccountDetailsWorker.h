#pragma once
// The account page's service work: a favourite change is applied to the shared account at once, announced,
// handed to the shared favourite worker and undone (and announced again) when the service rejects it; an
// account seen as no longer new is queued with the shared account-update worker. Main thread only.

#include <memory>
#include <optional>

#include "Kestrova/Core/Models/AccountModelUpdateRequestModel.h"
#include "Kestrova/Core/Models/FavoriteAccountModels.h"
#include "Platform/Core/Error.h"
#include "Platform/Core/Factory.h"
#include "Platform/Core/Object.h"

class AccountModel;
class FavoriteAccountWorker;

class AccountDetailsWorkerDelegate {
public:
    virtual ~AccountDetailsWorkerDelegate() = default;
    virtual void favoriteAccountFails(const std::optional<platform::Error>& error,
                                      const std::shared_ptr<AccountModel>& accountModel) = 0;
    virtual void favoriteAccountSuccess(const std::shared_ptr<AccountModel>& accountModel) = 0;
};

class AccountDetailsWorker final : public platform::Object {
public:
    static std::shared_ptr<AccountDetailsWorker> create();

    std::weak_ptr<AccountDetailsWorkerDelegate> workerDelegate;

    // The shared favourite worker unless one was put in its place.
    std::shared_ptr<FavoriteAccountWorker> favoriteAccountWorker();
    void setFavoriteAccountWorker(std::shared_ptr<FavoriteAccountWorker> worker);

    void changeAccountFavoriteStatus(const std::shared_ptr<AccountModel>& accountDetails, bool isFavorite);
    std::optional<FavoriteAccountChangeRequestModel> getFavoriteAccountChangeRequestModel(const AccountModel& account,
                                                                                          bool isFavorite) const;
    void addAccountToChangeNewStatus(const AccountModel& accountDetails);
    std::optional<AccountModelUpdateRequestModel> getAccountUpdateRequestModelChangingStatus(
        const AccountModel& account) const;

private:
    AccountDetailsWorker() = default;
    friend class platform::Factory;

    void resultsOfFavoriteAccount(const FavoriteAccountChangeResponseModel& results,
                                  const std::shared_ptr<AccountModel>& accountDetails, bool isFavorite,
                                  std::optional<bool> isFavoritePreviousStatus);

    std::shared_ptr<FavoriteAccountWorker> favoriteAccountWorker_;
    // The flag the service last accepted through this worker; the previous value of later changes once set.
    std::optional<bool> isFavoriteLastKnownStatus_;
};
