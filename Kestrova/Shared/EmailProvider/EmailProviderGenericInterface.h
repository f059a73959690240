#pragma once
// What every mailbox sign-in handler offers the screens that connect a mailbox: a sign-in that answers once
// with the provider's record, and the end of the handler's own sign-in session.

#include <functional>
#include <memory>

#include "Kestrova/Shared/Models/EmailProviderModel.h"

namespace ui {
class ViewController;
}

class EmailProviderGenericInterface {
public:
    using CallBack = std::function<void(EmailProviderModel model)>;

    virtual ~EmailProviderGenericInterface() = default;
    // The view controller is the screen that asked; the sign-in page itself opens in the system browser.
    virtual void performSignIn(std::shared_ptr<ui::ViewController> viewController, CallBack callBack) = 0;
    virtual void performSignOut() = 0;
};
