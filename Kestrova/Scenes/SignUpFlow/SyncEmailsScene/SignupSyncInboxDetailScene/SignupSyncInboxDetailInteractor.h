#pragma once
// The inbox-sync explanation decides nothing and calls no service; the interactor and presenter keep the scene's
// shape. Main thread only.

#include <memory>

class SignupSyncInboxDetailDisplayLogic {
public:
    virtual ~SignupSyncInboxDetailDisplayLogic() = default;
};

class SignupSyncInboxDetailPresentationLogic {
public:
    virtual ~SignupSyncInboxDetailPresentationLogic() = default;
};

class SignupSyncInboxDetailPresenter final : public SignupSyncInboxDetailPresentationLogic {
public:
    std::weak_ptr<SignupSyncInboxDetailDisplayLogic> viewController;
};

class SignupSyncInboxDetailBusinessLogic {
public:
    virtual ~SignupSyncInboxDetailBusinessLogic() = default;
};

class SignupSyncInboxDetailDataStore {
public:
    virtual ~SignupSyncInboxDetailDataStore() = default;
};

class SignupSyncInboxDetailInteractor final : public SignupSyncInboxDetailBusinessLogic,
                                              public SignupSyncInboxDetailDataStore {
public:
    std::shared_ptr<SignupSyncInboxDetailPresentationLogic> presenter;
};
