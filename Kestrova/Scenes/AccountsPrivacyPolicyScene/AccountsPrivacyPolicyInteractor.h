#pragma once
// The account privacy-policy scene decides nothing: its page loads the policy by itself. The roles exist so the
// scene is wired like every other. Main thread only.

#include <memory>

class AccountsPrivacyPolicyPresentationLogic;

class AccountsPrivacyPolicyBusinessLogic {
public:
    virtual ~AccountsPrivacyPolicyBusinessLogic() = default;
};

class AccountsPrivacyPolicyDataStore {
public:
    virtual ~AccountsPrivacyPolicyDataStore() = default;
};

// The scene calls no service.
class AccountsPrivacyPolicyWorker {};

class AccountsPrivacyPolicyInteractor final : public AccountsPrivacyPolicyBusinessLogic,
                                              public AccountsPrivacyPolicyDataStore {
public:
    std::shared_ptr<AccountsPrivacyPolicyPresentationLogic> presenter;
    std::shared_ptr<AccountsPrivacyPolicyWorker> worker;
};
