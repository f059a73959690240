#pragma once
// The privacy-policy page hears nothing from its scene; the presenter only keeps the scene's shape.

#include <memory>

class AccountsPrivacyPolicyDisplayLogic {
public:
    virtual ~AccountsPrivacyPolicyDisplayLogic() = default;
};

class AccountsPrivacyPolicyPresentationLogic {
public:
    virtual ~AccountsPrivacyPolicyPresentationLogic() = default;
};

class AccountsPrivacyPolicyPresenter final : public AccountsPrivacyPolicyPresentationLogic {
public:
    std::weak_ptr<AccountsPrivacyPolicyDisplayLogic> viewController;
};
