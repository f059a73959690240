#pragma once
// The activity tab's presenter. The feed shows what the account store already holds, so nothing is turned into a
// view model here; the role is kept so the scene wires like every other. Main thread only.

#include <memory>

class ActivityHomeDisplayLogic {
public:
    virtual ~ActivityHomeDisplayLogic() = default;
};

class ActivityHomePresentationLogic {
public:
    virtual ~ActivityHomePresentationLogic() = default;
};

class ActivityHomePresenter final : public ActivityHomePresentationLogic {
public:
    std::weak_ptr<ActivityHomeDisplayLogic> viewController;
};
