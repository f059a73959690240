#pragma once
// The mailbox password screen decides nothing and calls no service: its interactor and presenter only
// complete the scene's wiring.

#include <memory>

#include "Platform/Core/Factory.h"

class IMAPLoginBusinessLogic {
public:
    virtual ~IMAPLoginBusinessLogic() = default;
};

class IMAPLoginDisplayLogic {
public:
    virtual ~IMAPLoginDisplayLogic() = default;
};

class IMAPLoginPresentationLogic {
public:
    virtual ~IMAPLoginPresentationLogic() = default;
};

class IMAPLoginPresenter : public IMAPLoginPresentationLogic {
public:
    std::weak_ptr<IMAPLoginDisplayLogic> viewController;
};

class IMAPLoginInteractor : public IMAPLoginBusinessLogic {
public:
    std::shared_ptr<IMAPLoginPresentationLogic> presenter;
};
