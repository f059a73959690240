#pragma once
// The need-help menu hears nothing from its scene; the presenter only keeps the scene's shape.

#include <memory>

class NeedHelpLoginDisplayLogic {
public:
    virtual ~NeedHelpLoginDisplayLogic() = default;
};

class NeedHelpLoginPresentationLogic {
public:
    virtual ~NeedHelpLoginPresentationLogic() = default;
};

class NeedHelpLoginPresenter final : public NeedHelpLoginPresentationLogic {
public:
    std::weak_ptr<NeedHelpLoginDisplayLogic> viewController;
};
