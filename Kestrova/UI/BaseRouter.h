#pragma once
// The route two scene routers share (the footprint and the connected-mailboxes scenes): from the current
// screen to a fresh allow-inbox-sync screen prepared for one mailbox that must be signed in again. Each
// scene's routing interface extends BaseRouterLogic, and each router derives from BaseRouter. Main thread.

#include <memory>
#include <string>

#include "Kestrova/Core/Models/EmailProviderModel.h"
#include "Kestrova/Core/Workers/EmailAccountsResponseModel.h"
#include "Platform/Core/Object.h"
#include "Platform/UI/Navigation/ViewController.h"

// What the route hands the allow-inbox-sync screen before pushing it; that screen implements it.
class SignupSyncInboxRouteInput {
public:
    virtual ~SignupSyncInboxRouteInput() = default;
    virtual void setEmailProvider(EmailProvider emailProvider) = 0;
    virtual void setEmailAccountsResponseModel(std::shared_ptr<EmailAccountsResponseModel> model) = 0;
    virtual void setIsIMAP(bool isIMAP) = 0;
    // The address typed on the add-e-mail form that opened the screen; kept for the opener only.
    virtual void setConnectedNewEmail(const std::string& email) { (void)email; }
};

class BaseRouterLogic {
public:
    virtual ~BaseRouterLogic() = default;
    virtual void navigateToSignupSyncInboxScene(const std::shared_ptr<ui::ViewController>& viewController,
                                                EmailProvider emailProvider,
                                                std::shared_ptr<EmailAccountsResponseModel> emailAccountsResponseModel,
                                                bool clearPassword) = 0;
};

class BaseRouter : public platform::Object, public virtual BaseRouterLogic {
public:
    // Seconds after the push at which a cleared password also disables the new screen's main button.
    static constexpr double clearPasswordDelay = 0.4;

    BaseRouter() = default;

    // Nothing without a view controller. Otherwise a new allow-inbox-sync screen for the mailbox (always as
    // a reconnection, isIMAP), a back button without text on the way there, pushed animated when the view
    // controller is on a navigation stack.
    void navigateToSignupSyncInboxScene(const std::shared_ptr<ui::ViewController>& viewController,
                                        EmailProvider emailProvider,
                                        std::shared_ptr<EmailAccountsResponseModel> emailAccountsResponseModel,
                                        bool clearPassword) override;
};
