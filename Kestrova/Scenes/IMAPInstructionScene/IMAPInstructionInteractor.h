#pragma once
// The access instructions screen decides nothing and calls no service: its interactor and presenter only
// complete the scene's wiring.

#include <memory>

#include "Platform/Core/Factory.h"

class IMAPInstructionBusinessLogic {
public:
    virtual ~IMAPInstructionBusinessLogic() = default;
};

class IMAPInstructionDataStore {
public:
    virtual ~IMAPInstructionDataStore() = default;
};

class IMAPInstructionDisplayLogic {
public:
    virtual ~IMAPInstructionDisplayLogic() = default;
};

class IMAPInstructionPresentationLogic {
public:
    virtual ~IMAPInstructionPresentationLogic() = default;
};

class IMAPInstructionPresenter : public IMAPInstructionPresentationLogic {
public:
    std::weak_ptr<IMAPInstructionDisplayLogic> viewController;
};

class IMAPInstructionInteractor : public IMAPInstructionBusinessLogic, public IMAPInstructionDataStore {
public:
    std::shared_ptr<IMAPInstructionPresentationLogic> presenter;
};
