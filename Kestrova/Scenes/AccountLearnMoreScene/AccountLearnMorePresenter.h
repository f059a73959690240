#pragma once
// The learn-more page hears nothing from its scene; the presenter only keeps the scene's shape.

#include <memory>

class AccountLearnMoreDisplayLogic {
public:
    virtual ~AccountLearnMoreDisplayLogic() = default;
};

class AccountLearnMorePresentationLogic {
public:
    virtual ~AccountLearnMorePresentationLogic() = default;
};

class AccountLearnMorePresenter final : public AccountLearnMorePresentationLogic {
public:
    std::weak_ptr<AccountLearnMoreDisplayLogic> viewController;
};
