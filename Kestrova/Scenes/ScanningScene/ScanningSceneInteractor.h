#pragma once
// The scan driver of the scan-progress screen: sends the signed-in mailbox for ingestion, steps the progress
// texts every 15 seconds, from the fourth step waits for the scan id and polls the scan's status every
// STATUS_TIME_INTERVAL seconds (at most 90 requests), then stores the discovered accounts and tells the screen
// to go home; every failure goes to the presenter. A failure or the end of the scan stops the text timer and
// every pending wait, so nothing of an ended scan fires later. Its timer and waits hold it until then, so it
// runs on after its screen has closed, presenting to nobody. Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "Kestrova/Scenes/ScanningScene/ScanningScenePresenter.h"
#include "Kestrova/Scenes/ScanningScene/ScanningSceneWorker.h"
#include "Kestrova/Core/Models/AccountDiscoveryModels.h"
#include "Kestrova/Core/Models/ScanIdRetrievalModels.h"
#include "Kestrova/Core/Workers/AccountDiscoveryCompletedWorker.h"
#include "Kestrova/Core/Workers/AccountDiscoveryProgressWorker.h"
#include "Kestrova/Core/Workers/OAuthWorker.h"
#include "Kestrova/Core/Workers/UserKeychainStorageWorker.h"
#include "Platform/Core/Factory.h"
#include "Platform/Core/Object.h"
#include "Platform/Dispatch/Timer.h"

class ScanningSceneBusinessLogic {
public:
    virtual ~ScanningSceneBusinessLogic() = default;
    virtual void beginScan() = 0;
    virtual void createTextTimer() = 0;
    virtual void getConnectedEmails() = 0;
};

class ScanningSceneInteractor : public platform::Object, public ScanningSceneBusinessLogic {
public:
    std::shared_ptr<ScanningScenePresentationLogic> presenter;

    // Made on first use; replaceable before use.
    std::shared_ptr<ScanningSceneWorker> worker();
    void setWorker(std::shared_ptr<ScanningSceneWorker> worker) { worker_ = std::move(worker); }
    std::shared_ptr<OAuthWorker> oAuthWorker();
    std::shared_ptr<AccountDiscoveryProgressWorker> accountDiscoveryProgressWorker();
    std::shared_ptr<AccountDiscoveryCompletedWorker> accountDiscoveryCompletedWorker();
    std::shared_ptr<UserKeychainStorageWorker> userKeychainWorker();
    void setUserKeychainWorker(std::shared_ptr<UserKeychainStorageWorker> worker) {
        userKeychainWorker_ = std::move(worker);
    }

    std::int64_t retryCount = 1;
    std::int64_t maxRetryLimit = 90;
    std::shared_ptr<platform::Timer> timer;
    std::int64_t timerCounter = 0;
    static constexpr std::int64_t timerCounterMax = 3;
    std::int64_t startPollAttemptCount = 0;

    // Seconds between progress steps, and between two checks for the scan id.
    static constexpr double textStepInterval = 15.0;
    static constexpr double scanIdWaitInterval = 15.0;

    void beginScan() final;
    void createTextTimer() final;
    void getConnectedEmails() override;

    virtual void setNextText();
    virtual void scanIdRetrievalRequestSuccess(const ScanIdRetrievalResponseModel& scanIdRetrievalResponseModel);
    virtual void accountDiscoveryInProgressSuccess(
        const AccountDiscoveryProgressResponseModel& accountDiscoveryProgressResponseModel);
    virtual void accountDiscoveryComplete(const AccountDiscoveryResponseModel& accountDiscoveryResponseModel);
    virtual void retryRequestStatus();
    virtual void saveEmailProviderDetailsToKeyChain();
    virtual void beginScanStatusPoll();

    // True once the scan has failed or its results are in: nothing more is sent or presented.
    bool hasEnded() const { return ended_; }

protected:
    ScanningSceneInteractor() = default;
    friend class platform::Factory;

private:
    void requestStatus();
    // Ends the scan: stops the text timer, drops the pending waits and presents the failure.
    void fail(const std::optional<std::string>& message);
    void stopTimer();

    std::shared_ptr<ScanningSceneWorker> worker_;
    std::shared_ptr<OAuthWorker> oAuthWorker_;
    std::shared_ptr<AccountDiscoveryProgressWorker> accountDiscoveryProgressWorker_;
    std::shared_ptr<AccountDiscoveryCompletedWorker> accountDiscoveryCompletedWorker_;
    std::shared_ptr<UserKeychainStorageWorker> userKeychainWorker_;
    std::optional<ScanIdRetrievalResponseModel> scanIdRetrievalResponseModel_;
    bool ended_ = false;
};
