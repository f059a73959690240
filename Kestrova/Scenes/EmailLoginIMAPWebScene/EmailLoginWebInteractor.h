#pragma once
// The provider web login screen decides nothing and calls no service: its interactor and presenter only
// complete the scene's wiring.

#include <memory>

class EmailLoginWebBusinessLogic {
public:
    virtual ~EmailLoginWebBusinessLogic() = default;
};

class EmailLoginWebDataStore {
public:
    virtual ~EmailLoginWebDataStore() = default;
};

class EmailLoginWebDisplayLogic {
public:
    virtual ~EmailLoginWebDisplayLogic() = default;
};

class EmailLoginWebPresentationLogic {
public:
    virtual ~EmailLoginWebPresentationLogic() = default;
};

class EmailLoginWebPresenter : public EmailLoginWebPresentationLogic {
public:
    std::weak_ptr<EmailLoginWebDisplayLogic> viewController;
};

class EmailLoginWebInteractor : public EmailLoginWebBusinessLogic, public EmailLoginWebDataStore {
public:
    std::shared_ptr<EmailLoginWebPresentationLogic> presenter;
};
