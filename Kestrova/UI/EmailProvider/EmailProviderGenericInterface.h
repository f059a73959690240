#pragma once
// What every mailbox sign-in handler offers the screens that connect a mailbox: a sign-in that answers once
// with the provider's record, and the end of the handler's own sign-in session.

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "Kestrova/Core/Models/EmailProviderModel.h"

namespace ui {
class ViewController;
}

class EmailProviderGenericInterface {
public:
    using CallBack = std::function<void(EmailProviderModel model)>;

    virtual ~EmailProviderGenericInterface() = default;
    // The view controller is the screen that asked; the sign-in page itself opens in the system browser.
    virtual void performSignIn(std::shared_ptr<ui::ViewController> viewController, CallBack callBack) = 0;
    // A sign-in for one known mailbox (a reconnect). The providers let the person pick the account on their own
    // page, so the caller still checks the address that comes back; the built-in mock names this mailbox.
    virtual void performSignInForMailbox(const std::string& mailbox, std::shared_ptr<ui::ViewController> viewController,
                                         CallBack callBack) {
        (void)mailbox;
        performSignIn(std::move(viewController), std::move(callBack));
    }
    virtual void performSignOut() = 0;
};
