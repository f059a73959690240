#pragma once
// What a route hands a new account page before showing it: the account to show. The account details screen
// implements it; routes reach that screen only through the storyboard registry.

#include <memory>

class AccountModel;

class AccountDetailsRouteInput {
public:
    virtual ~AccountDetailsRouteInput() = default;
    virtual void setSelectedAccountDetails(std::shared_ptr<AccountModel> account) = 0;
};
