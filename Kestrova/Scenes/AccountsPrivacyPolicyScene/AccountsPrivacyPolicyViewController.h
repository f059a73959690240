#pragma once
// One discovered account's privacy policy as a web page: a fixed heading and effective-date line over a web view
// that loads the policy address named in the account's domain data, under a bar with the account's name, Done
// and reload. The page may show that policy page only: a link or redirect elsewhere is refused. An address the
// page cannot trust (not https, no plain host name) loads nothing. Opened by the account page's route through the
// storyboard registry, which hands it the account before it loads. Calls no service and keeps nothing.
// Main thread only.

#include <memory>
#include <optional>
#include <string>

#include "Kestrova/Scenes/AccountsPrivacyPolicyScene/AccountsPrivacyPolicyInteractor.h"
#include "Kestrova/Scenes/AccountsPrivacyPolicyScene/AccountsPrivacyPolicyPresenter.h"
#include "Kestrova/Scenes/AccountsPrivacyPolicyScene/AccountsPrivacyPolicyRouter.h"
#include "Kestrova/UI/AccountsPrivacyPolicyRouteInput.h"
#include "Platform/Core/Factory.h"
#include "Platform/Network/URL.h"
#include "Platform/UI/Views/Label.h"
#include "Platform/UI/Navigation/ViewController.h"
#include "Platform/UI/Views/WebView.h"

class AccountModel;

class AccountsPrivacyPolicyViewController : public ui::ViewController,
                                            public AccountsPrivacyPolicyDisplayLogic,
                                            public ui::WebViewDelegate,
                                            public AccountsPrivacyPolicyRouteInput {
public:
    static std::shared_ptr<AccountsPrivacyPolicyViewController> getInstance();
    static std::shared_ptr<AccountsPrivacyPolicyViewController> create();

    std::shared_ptr<AccountsPrivacyPolicyBusinessLogic> interactor;
    std::shared_ptr<AccountsPrivacyPolicyRouter> router;

    // Outlets.
    std::shared_ptr<ui::Label> privacyPolicyLabel;
    std::shared_ptr<ui::Label> effectiveDateLabel;
    std::shared_ptr<ui::WebView> privacyPolicyWebView;

    // The account shown: the store's selected account until the opener hands it one, before the view loads.
    std::shared_ptr<AccountModel> selectedAccountDetails;
    void setSelectedAccountDetails(std::shared_ptr<AccountModel> account) override;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;

    void setupNavigationController();
    void setupWebView();
    // The policy address of the account's first domain record that names one, when the page may open it.
    std::optional<platform::URL> getPolicyUrl() const;
    void backButtonTapped();
    void reloadButtonTapped();

    std::string className() const override { return "AccountsPrivacyPolicyViewController"; }

    // The page's grey behind the web page (about 239 of 255 in each channel).
    static ui::Color webViewBackground() { return ui::Color::rgba(0.9371758, 0.9373072, 0.9371345); }

protected:
    AccountsPrivacyPolicyViewController();
    friend class platform::Factory;

private:
    void setup();
    std::shared_ptr<ui::View> headerView_;
};

// The address of a policy text from the service as the page opens it: an https address whose host is a plain
// host name (no user name, no port but https's own, not a bare number), rebuilt from its parts; nothing for any
// other text.
std::optional<platform::URL> policyAddress(const std::string& text);
