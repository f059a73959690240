#pragma once
// The activity tab's routes: a breach alert (handed over as the account store's selected breach), the settings
// list and the connected mailboxes are pushed onto the tab's own stack through the storyboard registry; the
// growth card asks the main tab screen to show every account on the sphere, newest first, with the list open.
// Nothing happens once the screen or its stack (or, for the sphere, the main tab screen) is gone. Main thread.

#include <memory>

#include "Kestrova/Scenes/ActivityHomeScene/ActivityHomeInteractor.h"
#include "Platform/Core/Factory.h"
#include "Platform/Core/Object.h"

class ActivityHomeViewController;
class BreachModel;

class ActivityHomeRoutingLogic {
public:
    virtual ~ActivityHomeRoutingLogic() = default;
    virtual void navigateToAlertsHome(const std::shared_ptr<BreachModel>& selectedBreach) = 0;
    virtual void navigateToSettingsScene() = 0;
    virtual void navigateToConnectedEmailScene() = 0;
    virtual void navigateToVizSyncedAccounts() = 0;
};

class ActivityHomeDataPassing {
public:
    virtual ~ActivityHomeDataPassing() = default;
    std::weak_ptr<ActivityHomeDataStore> dataStore;
};

class ActivityHomeRouter final : public platform::Object,
                                 public ActivityHomeRoutingLogic,
                                 public ActivityHomeDataPassing {
public:
    std::weak_ptr<ActivityHomeViewController> viewController;

    void navigateToAlertsHome(const std::shared_ptr<BreachModel>& selectedBreach) override;
    void navigateToSettingsScene() override;
    void navigateToConnectedEmailScene() override;
    void navigateToVizSyncedAccounts() override;

private:
    ActivityHomeRouter() = default;
    friend class platform::Factory;
};
