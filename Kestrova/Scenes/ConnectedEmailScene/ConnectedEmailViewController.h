#pragma once
// The user's connected mailboxes, reached from settings, the footprint and the activity screens: the mailboxes,
// a spinning row for each mailbox being scanned, a row to add one (up to the limit) and the limit message. When
// the screen is about to show and a mailbox was just added to the list in scanning, it starts that mailbox's
// scan. Each mailbox's menu removes it (after a confirmation, with a retry when removal fails) or, for one that
// must be signed in again, reconnects it. A failed scan or list is fetched again after 5 seconds (longer after
// each further failure, never once the screen is gone) and the next list brings the failure toast. The first
// visit of each user shows an explanatory overlay. Main thread only.

#include <memory>
#include <optional>
#include <string>

#include "Kestrova/Scenes/ConnectedEmailScene/ConnectedEmailInteractor.h"
#include "Kestrova/Scenes/ConnectedEmailScene/ConnectedEmailPresenter.h"
#include "Kestrova/Scenes/ConnectedEmailScene/ConnectedEmailRouter.h"
#include "Kestrova/Scenes/ConnectedEmailScene/ConnectedEmailTableViewHelper.h"
#include "Platform/Core/Factory.h"
#include "Platform/UI/Navigation/AlertController.h"
#include "Platform/UI/Lists/TableView.h"
#include "Platform/UI/Navigation/ViewController.h"

class ConnectedEmailViewController : public ui::ViewController,
                                     public ConnectedEmailDisplayLogic,
                                     public ConnectedEmailTableViewHelperDelegate {
public:
    static std::shared_ptr<ConnectedEmailViewController> getInstance();
    static std::shared_ptr<ConnectedEmailViewController> create();

    // The first re-fetch after a failure waits this long; each further failure in a row doubles the wait, up to
    // the longest.
    static constexpr double refetchDelay = 5.0;
    static constexpr double longestRefetchDelay = 60.0;

    std::shared_ptr<ui::TableView> connectedEmailTableView;
    std::shared_ptr<ConnectedEmailBusinessLogic> interactor;
    std::shared_ptr<ConnectedEmailRouter> router;
    std::shared_ptr<ConnectedEmailTableViewHelper> connectedEmailTableViewHelper;
    std::shared_ptr<ui::AlertController> removeAlert;
    const std::string siteCatalystPageName;
    const std::string siteCatalystOverlayPageName;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewDidLayoutSubviews() override;

    void backButtonTapped();

    void displayNewEmailAdded() override;
    void displayResponseError(const std::string& message) override;
    void displayConnectedEmails() override;
    void displayConnectedEmailsError() override;
    void displayError(const std::optional<std::string>& message, const std::string& email) override;
    void displayRemoveAccountCompleted() override;
    void displayReconnectSignedIn() override;
    void displayReconnectWrongMailbox(const std::string& message) override;

    void selectedAddNewEmail() override;
    void onTapEllipsisButton(ui::View& sender, const std::optional<std::string>& email) override;

    void showCustomActionSheetIfNeeded();
    void onTapRemoveEmailButton(const std::string& email);
    void removeEmail(const std::string& selectedEmail);
    void onTapReconnectButton(const std::string& selectedEmail);
    static bool isSelectedEmailScanFailed(const std::string& selectedEmail);

    std::string className() const override { return "ConnectedEmailViewController"; }

protected:
    ConnectedEmailViewController();
    friend class platform::Factory;

private:
    void setup();
    // Starts the scan of the newest mailbox in scanning, once per address.
    void startScanOfNewestMailbox();
    void scheduleRefetch();
    void clearLastAddedWhenNothingScans();

    bool scanFailed_ = false;
    std::optional<std::string> lastAddedToScanning_;
    bool refetchPending_ = false;
    double nextRefetchDelay_ = refetchDelay;
};
