#pragma once
// The activity tab's interactor. The tab calls no service and stores nothing of its own: its screen reads the
// account store and the growth counters itself. The role is kept so the scene wires like every other. Main thread.

#include <memory>

#include "Kestrova/Scenes/ActivityHomeScene/ActivityHomePresenter.h"

class ActivityHomeBusinessLogic {
public:
    virtual ~ActivityHomeBusinessLogic() = default;
};

class ActivityHomeDataStore {
public:
    virtual ~ActivityHomeDataStore() = default;
};

class ActivityHomeInteractor final : public ActivityHomeBusinessLogic, public ActivityHomeDataStore {
public:
    std::shared_ptr<ActivityHomePresentationLogic> presenter;
};
