#pragma once
// The locked-account screen hears nothing from its scene; the presenter only keeps the scene's shape.

#include <memory>

class UserLockDisplayLogic {
public:
    virtual ~UserLockDisplayLogic() = default;
};

class UserLockPresentationLogic {
public:
    virtual ~UserLockPresentationLogic() = default;
};

class UserLockPresenter final : public UserLockPresentationLogic {
public:
    std::weak_ptr<UserLockDisplayLogic> viewController;
};
