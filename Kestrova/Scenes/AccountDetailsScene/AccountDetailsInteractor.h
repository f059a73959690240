#pragma once
// The account page's decisions: a favourite change is shown at once and then as the service decides; an account
// the user has now seen is queued as no longer new. Main thread only.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Kestrova/Scenes/AccountDetailsScene/AccountDetailsPresenter.h"
#include "Kestrova/Scenes/AccountDetailsScene/AccountDetailsWorker.h"
#include "Platform/Core/Factory.h"
#include "Platform/Core/Object.h"

class AccountModel;

class AccountDetailsBusinessLogic {
public:
    virtual ~AccountDetailsBusinessLogic() = default;
    virtual void changeFavoriteStatus(const std::shared_ptr<AccountModel>& accountDetails, bool isFavorite) = 0;
    virtual void addToChangeNewStatus(const std::shared_ptr<AccountModel>& accountDetails) = 0;
};

class AccountDetailsDataStore {
public:
    virtual ~AccountDetailsDataStore() = default;
};

class AccountDetailsInteractor final : public platform::Object,
                                       public AccountDetailsBusinessLogic,
                                       public AccountDetailsDataStore,
                                       public AccountDetailsWorkerDelegate {
public:
    static std::shared_ptr<AccountDetailsInteractor> create();

    std::shared_ptr<AccountDetailsPresentationLogic> presenter;
    const std::shared_ptr<AccountDetailsWorker>& worker() const { return worker_; }
    // Takes the worker's results from now on.
    void setWorker(std::shared_ptr<AccountDetailsWorker> worker);

    void changeFavoriteStatus(const std::shared_ptr<AccountModel>& accountDetails, bool isFavorite) override;
    void addToChangeNewStatus(const std::shared_ptr<AccountModel>& accountDetails) override;

    void favoriteAccountFails(const std::optional<platform::Error>& error,
                              const std::shared_ptr<AccountModel>& accountModel) override;
    void favoriteAccountSuccess(const std::shared_ptr<AccountModel>& accountModel) override;

private:
    AccountDetailsInteractor() = default;
    friend class platform::Factory;
    void setup();

    std::shared_ptr<AccountDetailsWorker> worker_;
};
