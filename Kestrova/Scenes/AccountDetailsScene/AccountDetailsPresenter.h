#pragma once
// Turns the favourite outcomes of the account page into what its screen shows: the star's state and the
// system error message of a rejected change. Main thread only.

#include <memory>
#include <optional>
#include <string>

#include "Platform/Core/Error.h"

class AccountDetailsDisplayLogic {
public:
    virtual ~AccountDetailsDisplayLogic() = default;
    virtual void displayIsFavorite(bool isFavorite) = 0;
    virtual void displayFavoriteAccountFailed(const std::string& errorMessage) = 0;
};

class AccountDetailsPresentationLogic {
public:
    virtual ~AccountDetailsPresentationLogic() = default;
    virtual void presentIsFavorite(bool isFavorite) = 0;
    virtual void presentFavoriteAccountFailed(const std::optional<platform::Error>& error) = 0;
};

class AccountDetailsPresenter final : public AccountDetailsPresentationLogic {
public:
    std::weak_ptr<AccountDetailsDisplayLogic> viewController;

    void presentIsFavorite(bool isFavorite) override;
    // The service's error is not shown: the user always reads the system error message.
    void presentFavoriteAccountFailed(const std::optional<platform::Error>& error) override;
};
