#pragma once
// The footprint scene's presenter: it has nothing to present, as the scene's controller draws the sphere and
// the list itself; it keeps the scene's shape and holds the display weakly.

#include <memory>

#include "Platform/Core/Factory.h"

class FootprintDisplayLogic {
public:
    virtual ~FootprintDisplayLogic() = default;
};

class FootprintPresentationLogic {
public:
    virtual ~FootprintPresentationLogic() = default;
};

class FootprintPresenter final : public FootprintPresentationLogic {
public:
    std::weak_ptr<FootprintDisplayLogic> viewController;

private:
    FootprintPresenter() = default;
    friend class platform::Factory;
};
