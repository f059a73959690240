#pragma once
// The account learn-more scene decides nothing: its page shows fixed texts. The roles exist so the scene is wired
// like every other. Main thread only.

#include <memory>

class AccountLearnMorePresentationLogic;

class AccountLearnMoreBusinessLogic {
public:
    virtual ~AccountLearnMoreBusinessLogic() = default;
};

class AccountLearnMoreDataStore {
public:
    virtual ~AccountLearnMoreDataStore() = default;
};

// The scene calls no service.
class AccountLearnMoreWorker {};

class AccountLearnMoreInteractor final : public AccountLearnMoreBusinessLogic, public AccountLearnMoreDataStore {
public:
    std::shared_ptr<AccountLearnMorePresentationLogic> presenter;
    std::shared_ptr<AccountLearnMoreWorker> worker;
};
