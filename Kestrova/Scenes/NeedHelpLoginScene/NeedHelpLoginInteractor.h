#pragma once
// The need-help menu decides nothing and calls no service: its screen reports its taps and its router opens the
// chosen road. The roles exist so the scene is wired like every other. Main thread only.

#include <memory>

class NeedHelpLoginPresentationLogic;

class NeedHelpLoginBusinessLogic {
public:
    virtual ~NeedHelpLoginBusinessLogic() = default;
};

class NeedHelpLoginDataStore {
public:
    virtual ~NeedHelpLoginDataStore() = default;
};

class NeedHelpLoginInteractor final : public NeedHelpLoginBusinessLogic, public NeedHelpLoginDataStore {
public:
    std::shared_ptr<NeedHelpLoginPresentationLogic> presenter;
};
