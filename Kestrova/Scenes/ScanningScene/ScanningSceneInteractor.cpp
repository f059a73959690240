#include "Kestrova/Scenes/ScanningScene/ScanningSceneInteractor.h"

#include <cstdio>

#include "Kestrova/Core/AccountManager.h"
#include "Kestrova/Core/AppTimer.h"
#include "Kestrova/Core/Constants.h"
#include "Kestrova/UI/Extensions/StringExtensions.h"
#include "Kestrova/Core/KestrovaManager.h"
#include "Kestrova/Core/Utils.h"
#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/Text/Text.h"
#include "Platform/UI/App/Application.h"

namespace {
std::string scanFailedText() { return localizedString("QK_Scan_Failed_Error", "Scan Failed Error"); }
std::string scanRetryFailedText() { return localizedString("QK_Scan_Retry_Failed_Error", "Scan Failed Error"); }

bool hasScanId() { return KestrovaManager::scanId() && !KestrovaManager::scanId()->empty(); }
}  // namespace

std::shared_ptr<ScanningSceneWorker> ScanningSceneInteractor::worker() {
    if (!worker_) worker_ = std::make_shared<ScanningSceneWorker>();
    return worker_;
}

std::shared_ptr<OAuthWorker> ScanningSceneInteractor::oAuthWorker() {
    if (!oAuthWorker_) oAuthWorker_ = std::make_shared<OAuthWorker>();
    return oAuthWorker_;
}

std::shared_ptr<AccountDiscoveryProgressWorker> ScanningSceneInteractor::accountDiscoveryProgressWorker() {
    if (!accountDiscoveryProgressWorker_)
        accountDiscoveryProgressWorker_ = std::make_shared<AccountDiscoveryProgressWorker>();
    return accountDiscoveryProgressWorker_;
}

std::shared_ptr<AccountDiscoveryCompletedWorker> ScanningSceneInteractor::accountDiscoveryCompletedWorker() {
    if (!accountDiscoveryCompletedWorker_) {
        accountDiscoveryCompletedWorker_ = std::make_shared<AccountDiscoveryCompletedWorker>();
    }
    return accountDiscoveryCompletedWorker_;
}

std::shared_ptr<UserKeychainStorageWorker> ScanningSceneInteractor::userKeychainWorker() {
    if (!userKeychainWorker_) userKeychainWorker_ = std::make_shared<UserKeychainStorageWorker>();
    return userKeychainWorker_;
}

void ScanningSceneInteractor::beginScan() {
    ui::Application::shared().isIdleTimerDisabled = true;
    AppTimer::setIsTimeoutEnabled(false);
    auto self = std::static_pointer_cast<ScanningSceneInteractor>(shared_from_this());
    oAuthWorker()->passOAuth([self](std::optional<ScanIdRetrievalResponseModel> response) {
        if (self->ended_) return;
        if (response && response->wsResponseModel && response->wsResponseModel->isSuccess == true) {
            self->scanIdRetrievalResponseModel_ = std::move(response);
            return;
        }
        self->fail(scanFailedText());
    });
}

void ScanningSceneInteractor::createTextTimer() {
    auto self = std::static_pointer_cast<ScanningSceneInteractor>(shared_from_this());
    // The repeating timer holds the driver until it is stopped, as the scan must outlive its screen.
    timer = platform::Timer::scheduledTimer(textStepInterval, true, [self](platform::Timer&) { self->setNextText(); });
}

void ScanningSceneInteractor::setNextText() {
    if (ended_) return;
    timerCounter += 1;
    if (presenter) {
        if (KestrovaManager::isLongRunningScanEmailProvider()) {
            presenter->presentNextScanningTextLongRunning(static_cast<int>(timerCounter));
        } else {
            presenter->presentNextScanningText(static_cast<int>(timerCounter));
        }
    }
    if (timerCounter > timerCounterMax) {
        stopTimer();
        timerCounter = 0;
        startPollAttemptCount = 0;
        beginScanStatusPoll();
    }
}

void ScanningSceneInteractor::beginScanStatusPoll() {
    if (ended_) return;
    if (scanIdRetrievalResponseModel_) {
        scanIdRetrievalRequestSuccess(*scanIdRetrievalResponseModel_);
        return;
    }
    if (startPollAttemptCount > 2) {
        fail(scanRetryFailedText());
        return;
    }
    startPollAttemptCount += 1;
    auto self = std::static_pointer_cast<ScanningSceneInteractor>(shared_from_this());
    platform::DispatchQueue::main().asyncAfter(scanIdWaitInterval, [self] { self->beginScanStatusPoll(); });
}

void ScanningSceneInteractor::scanIdRetrievalRequestSuccess(const ScanIdRetrievalResponseModel& response) {
    if (ended_) return;
    const bool accepted = response.wsResponseModel && response.wsResponseModel->isSuccess == true;
    if (accepted && hasScanId()) {
        UserKeychainStorageWorker::storeAccountDiscoveryScanID(*KestrovaManager::scanId());
        requestStatus();
        return;
    }
    std::optional<std::string> message;
    if (response.wsResponseModel && response.wsResponseModel->error) {
        message = response.wsResponseModel->error->localizedDescription;
    }
    fail(message);
}

void ScanningSceneInteractor::requestStatus() {
    auto self = std::static_pointer_cast<ScanningSceneInteractor>(shared_from_this());
    accountDiscoveryProgressWorker()->getAccountDiscoveryProgress(
        [self](const AccountDiscoveryProgressResponseModel& response) {
            self->accountDiscoveryInProgressSuccess(response);
        });
}

void ScanningSceneInteractor::accountDiscoveryInProgressSuccess(const AccountDiscoveryProgressResponseModel& response) {
    if (ended_) return;
    if (response.wsResponseModel && response.wsResponseModel->error) {
        fail(response.wsResponseModel->error->localizedDescription);
        return;
    }
    if (!response.status) {
        // A reply that names no state the app knows says nothing about the scan: it is asked again, and it
        // counts against the request limit, so such replies cannot hold the screen forever.
        retryRequestStatus();
        return;
    }
    switch (*response.status) {
    case AccountDiscoveryProgressStatus::running:
        std::puts("Scan RUNNING");
        retryRequestStatus();
        break;
    case AccountDiscoveryProgressStatus::completed:
    case AccountDiscoveryProgressStatus::mlError: {
        std::puts("Scan COMPLETED");
        auto self = std::static_pointer_cast<ScanningSceneInteractor>(shared_from_this());
        accountDiscoveryCompletedWorker()->getAccountDiscoveryResults(
            [self](const AccountDiscoveryResponseModel& results) { self->accountDiscoveryComplete(results); });
        break;
    }
    case AccountDiscoveryProgressStatus::error:
        std::puts("Scan FAILED");
        fail(scanFailedText());
        break;
    }
}

void ScanningSceneInteractor::retryRequestStatus() {
    if (ended_) return;
    if (retryCount < maxRetryLimit) {
        auto self = std::static_pointer_cast<ScanningSceneInteractor>(shared_from_this());
        platform::DispatchQueue::main().asyncAfter(STATUS_TIME_INTERVAL, [self] {
            if (self->ended_) return;
            // The session forgot the scan (a sign-out reset it): there is nothing left to ask about, and no
            // screen of this scan to tell.
            if (!hasScanId()) {
                self->ended_ = true;
                return;
            }
            self->requestStatus();
        });
        retryCount += 1;
        return;
    }
    retryCount = 1;
    fail(scanRetryFailedText());
}

void ScanningSceneInteractor::accountDiscoveryComplete(const AccountDiscoveryResponseModel& response) {
    if (ended_) return;
    if (response.wsResponseModel && response.wsResponseModel->error) {
        UserKeychainStorageWorker::clearAccountDiscoveryScanID();
        fail(response.wsResponseModel->error->localizedDescription);
        return;
    }
    ended_ = true;
    stopTimer();
    auto& store = AccountManager::sharedInstance();
    store.setScannedAccountsDict(response.accountModelsArray.value_or(std::vector<std::shared_ptr<AccountModel>>{}));
    std::puts("Main Scan Completed");
    for (const auto& account : store.scannedAccounts()) {
        if (account) account->updateAccountModel(store);
    }
    saveEmailProviderDetailsToKeyChain();
    UserKeychainStorageWorker::clearAccountDiscoveryScanID();
    if (presenter) presenter->presentLastLoaderAndGoHome();
    std::puts("We have the results and we are ready to show them to the user");
}

void ScanningSceneInteractor::saveEmailProviderDetailsToKeyChain() {
    if (!KestrovaManager::user()) return;
    auto userName = platform::text::lowercased(KestrovaManager::user()->username);
    userKeychainWorker()->storeUserOnFirstScanComplete(userName);
    userKeychainWorker()->storeEmailProvider(userName, KestrovaManager::user()->emailProviderModel);
}

void ScanningSceneInteractor::getConnectedEmails() { worker()->getConnectedEmails(); }

void ScanningSceneInteractor::fail(const std::optional<std::string>& message) {
    ended_ = true;
    stopTimer();
    if (presenter) presenter->presentError(message);
}

void ScanningSceneInteractor::stopTimer() {
    if (timer) timer->invalidate();
    timer.reset();
}
