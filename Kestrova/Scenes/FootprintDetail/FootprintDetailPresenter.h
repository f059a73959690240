#pragma once
// The account-list panel's presenter: the list shows what the footprint screen hands it, so nothing passes through
// here yet; it holds the panel weakly, so releasing the panel releases the scene.

#include <memory>

#include "Platform/Core/Factory.h"

class FootprintDetailDisplayLogic {
public:
    virtual ~FootprintDetailDisplayLogic() = default;
};

class FootprintDetailPresentationLogic {
public:
    virtual ~FootprintDetailPresentationLogic() = default;
};

class FootprintDetailPresenter final : public FootprintDetailPresentationLogic {
public:
    std::weak_ptr<FootprintDetailDisplayLogic> viewController;

private:
    FootprintDetailPresenter() = default;
    friend class platform::Factory;
};
