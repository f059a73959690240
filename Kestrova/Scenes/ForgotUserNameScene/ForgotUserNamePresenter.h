#pragma once
// The found-user-name screen hears nothing from its scene; the presenter only keeps the scene's shape.

#include <memory>

class ForgotUserNameDisplayLogic {
public:
    virtual ~ForgotUserNameDisplayLogic() = default;
};

class ForgotUserNamePresentationLogic {
public:
    virtual ~ForgotUserNamePresentationLogic() = default;
};

class ForgotUserNamePresenter final : public ForgotUserNamePresentationLogic {
public:
    std::weak_ptr<ForgotUserNameDisplayLogic> viewController;
};
