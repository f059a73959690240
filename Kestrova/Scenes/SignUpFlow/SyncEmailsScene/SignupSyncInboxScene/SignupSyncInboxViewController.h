#pragma once
// The allow-inbox-sync screen: the mailbox to be scanned, and the accessory bar's main button that runs the
// sign-in fitting its provider (Google, Microsoft, or the provider's own web login page for Yahoo). In the
// first-mailbox flow it closes sign-up and leads on to the scan-progress screen; in the adding flow the signed-in
// mailbox is marked as scanning and the user goes back to the connected-mailboxes screen. The address and provider
// are read from the session at every appearance. It also receives the link of a failed background scan, which
// opens a fresh screen with the "Inbox Sync Failed" alert. Main thread only.

#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "Kestrova/Scenes/SignUpFlow/SyncEmailsScene/SignupSyncInboxScene/SignupSyncInboxInteractor.h"
#include "Kestrova/Scenes/SignUpFlow/SyncEmailsScene/SignupSyncInboxScene/SignupSyncInboxPresenter.h"
#include "Kestrova/Scenes/SignUpFlow/SyncEmailsScene/SignupSyncInboxScene/SignupSyncInboxRouter.h"
#include "Kestrova/UI/BaseRouter.h"
#include "Kestrova/UI/GlobalViews/CustomInputAccessoryView.h"
#include "Kestrova/UI/ScanFailedStateReceiver.h"
#include "Platform/Core/Factory.h"
#include "Platform/UI/Navigation/AlertController.h"
#include "Platform/UI/Views/Button.h"
#include "Platform/UI/Views/Label.h"
#include "Platform/UI/Layout/LayoutConstraint.h"
#include "Platform/UI/Lists/ScrollView.h"
#include "Platform/UI/Navigation/ViewController.h"

class SignupSyncInboxViewController : public ui::ViewController,
                                      public SignupSyncInboxDisplayLogic,
                                      public CustomInputAccessoryViewDelegate,
                                      public SignupSyncInboxRouteInput,
                                      public ScanFailedStateReceiver {
public:
    static std::shared_ptr<SignupSyncInboxViewController> getInstance();
    static std::shared_ptr<SignupSyncInboxViewController> create();

    std::shared_ptr<ui::Button> learnMore;
    std::shared_ptr<ui::Label> screenNumber;
    std::shared_ptr<ui::Label> emailAddress;
    std::shared_ptr<ui::Label> headingText;
    // Shown only for Yahoo mailboxes, which sign in on the provider's own page.
    std::shared_ptr<ui::View> loginView;
    std::shared_ptr<ui::ScrollView> backgroundScrollView;

    // The provider whose sign-in the main button runs; every appearance reads it again from the session.
    EmailProvider emailProvider = EmailProvider::gmail;
    // Kept for the opener of a reconnection; nothing here reads them.
    std::shared_ptr<EmailAccountsResponseModel> emailAccountsResponseModel;
    bool isIMAP = false;
    std::optional<std::string> connectedNewEmail;
    std::shared_ptr<ui::AlertController> alert;

    std::shared_ptr<SignupSyncInboxBusinessLogic> interactor;
    std::shared_ptr<SignupSyncInboxRoutingLogic> router;
    const std::string siteCatalystPageName;

    void setEmailProvider(EmailProvider provider) override { emailProvider = provider; }
    void setEmailAccountsResponseModel(std::shared_ptr<EmailAccountsResponseModel> model) override {
        emailAccountsResponseModel = std::move(model);
    }
    void setIsIMAP(bool value) override { isIMAP = value; }
    void setConnectedNewEmail(const std::string& email) override { connectedNewEmail = email; }
    // One-shot: the next appearance shows the retry alert. Set by the failed-scan link and the scan-progress screen.
    bool isScanInFailedState() const override { return isScanInFailedState_; }
    void setIsScanInFailedState(bool failed) override { isScanInFailedState_ = failed; }

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void displayOAuthLoginSuccess() override;
    void displayOAuthLoginFailed(const std::string& message) override;
    void displayOAuthWrongMailbox(const std::string& expected, const std::string& signedIn) override;

    CustomInputAccessoryView::InputAccessoryAttributes createInputAccessoryAttributes() override;
    void bottomButtonTapped() override;
    void learnMoreTapped();
    void showRetryAlert();

    // The link of a failed background scan.
    static bool isMatchingUrl(const std::string& url);
    static void didMatchUrlWithData(const std::optional<nlohmann::json>& data);

    std::string className() const override { return "SignupSyncInboxViewController"; }

protected:
    SignupSyncInboxViewController();
    friend class platform::Factory;

private:
    void setup();
    // The learn-more link sits under the Yahoo panel while it shows, under the address otherwise.
    std::shared_ptr<ui::LayoutConstraint> learnMoreBelowLoginView_;
    std::shared_ptr<ui::LayoutConstraint> learnMoreBelowMailbox_;
    bool isScanInFailedState_ = false;
};
