#pragma once
// The premium tab's decisions: which layout the screen shows (read afresh from the account store's premium flag
// at every appearance), which page views and actions are reported, and the upgrade, which sends the update-user
// request and marks the user premium only once the service has accepted it. Main thread only.

#include <memory>
#include <optional>

#include "Kestrova/Scenes/Premium/PremiumPresenter.h"
#include "Platform/Core/Error.h"
#include "Platform/Core/Factory.h"
#include "Platform/Core/Object.h"

class UpdateUserWorker;

class PremiumBusinessLogic {
public:
    virtual ~PremiumBusinessLogic() = default;
    // The layout for the current premium flag, the greeting and the support hours, as the screen is about to show.
    virtual void prepareLayout() = 0;
    virtual void screenAppeared() = 0;
    // The main button: a member calls support, anybody else is offered the free trial.
    virtual void mainButtonTapped() = 0;
    // The get-started sheet was accepted: the upgrade is sent and the welcome pages open without waiting for it.
    virtual void startTrialAccepted() = 0;
    virtual void detailsTapped() = 0;
    virtual void termsTapped() = 0;
    virtual void upgradeUserToPremium() = 0;
};

class PremiumDataStore {
public:
    virtual ~PremiumDataStore() = default;
};

class PremiumInteractor : public platform::Object, public PremiumBusinessLogic, public PremiumDataStore {
public:
    std::shared_ptr<PremiumPresentationLogic> presenter;

    // Made on first use and kept; a test may put its own in first.
    std::shared_ptr<UpdateUserWorker> updateUserWorker();
    void setUpdateUserWorker(std::shared_ptr<UpdateUserWorker> worker) { updateUserWorker_ = std::move(worker); }

    void prepareLayout() override;
    void screenAppeared() override;
    void mainButtonTapped() override;
    void startTrialAccepted() override;
    void detailsTapped() override;
    void termsTapped() override;
    void upgradeUserToPremium() override;

    const std::string siteCatalystPageName;
    const std::string scPremiumPageName;

protected:
    PremiumInteractor();
    friend class platform::Factory;

private:
    void updateRequestParameters();
    void trackAction(const std::string& page, const std::string& label);

    std::shared_ptr<UpdateUserWorker> updateUserWorker_;
};
