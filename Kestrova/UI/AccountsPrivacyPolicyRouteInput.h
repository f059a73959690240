#pragma once
// What a route hands an account's privacy-policy page before showing it: the account whose policy it shows. The
// privacy-policy page implements it; routes reach that page only through the storyboard registry.

#include <memory>

class AccountModel;

class AccountsPrivacyPolicyRouteInput {
public:
    virtual ~AccountsPrivacyPolicyRouteInput() = default;
    virtual void setSelectedAccountDetails(std::shared_ptr<AccountModel> account) = 0;
};
