#pragma once
// The scan-progress screen's worker: after a first scan it refreshes the connected mailboxes and keeps the newest
// of their scan times as the app's last scan time. Main thread only.

#include <memory>

#include "Kestrova/Core/Workers/EmailAccountsWorker.h"

class ScanningSceneWorker {
public:
    virtual ~ScanningSceneWorker() = default;

    // Made on first use; replaceable before use.
    std::shared_ptr<EmailAccountsWorker> emailAccountsWorker();
    void setEmailAccountsWorker(std::shared_ptr<EmailAccountsWorker> worker) {
        emailAccountsWorker_ = std::move(worker);
    }

    virtual void getConnectedEmails();

private:
    std::shared_ptr<EmailAccountsWorker> emailAccountsWorker_;
};
