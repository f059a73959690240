#pragma once
// The unsupported-provider screen's one road: closing it, at once and without animation. Main thread only.

#include <memory>

#include "Kestrova/Scenes/UnsupportedEmailScene/UnsupportedEmailInteractor.h"

class UnsupportedEmailViewController;

class UnsupportedEmailRoutingLogic {
public:
    virtual ~UnsupportedEmailRoutingLogic() = default;
    virtual void dismissViewController() = 0;
};

class UnsupportedEmailDataPassing {
public:
    virtual ~UnsupportedEmailDataPassing() = default;
    std::weak_ptr<UnsupportedEmailDataStore> dataStore;
};

class UnsupportedEmailRouter final : public UnsupportedEmailRoutingLogic, public UnsupportedEmailDataPassing {
public:
    std::weak_ptr<UnsupportedEmailViewController> viewController;

    void dismissViewController() override;
};
