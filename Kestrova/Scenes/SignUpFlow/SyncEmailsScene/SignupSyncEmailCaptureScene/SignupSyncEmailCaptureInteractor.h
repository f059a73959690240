#pragma once
// The come-back-later screen decides nothing and calls no service; the interactor and presenter keep the scene's
// shape. Main thread only.

#include <memory>

class SignupSyncEmailCaptureDisplayLogic {
public:
    virtual ~SignupSyncEmailCaptureDisplayLogic() = default;
};

class SignupSyncEmailCapturePresentationLogic {
public:
    virtual ~SignupSyncEmailCapturePresentationLogic() = default;
};

class SignupSyncEmailCapturePresenter final : public SignupSyncEmailCapturePresentationLogic {
public:
    std::weak_ptr<SignupSyncEmailCaptureDisplayLogic> viewController;
};

class SignupSyncEmailCaptureBusinessLogic {
public:
    virtual ~SignupSyncEmailCaptureBusinessLogic() = default;
};

class SignupSyncEmailCaptureDataStore {
public:
    virtual ~SignupSyncEmailCaptureDataStore() = default;
};

class SignupSyncEmailCaptureInteractor final : public SignupSyncEmailCaptureBusinessLogic,
                                               public SignupSyncEmailCaptureDataStore {
public:
    std::shared_ptr<SignupSyncEmailCapturePresentationLogic> presenter;
};
