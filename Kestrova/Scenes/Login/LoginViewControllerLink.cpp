// The login screen's link receiver: a "qk://login" link opens a fresh login screen for the user who last logged
// in on this device. Kept apart from the screen's other parts, which use the in-process notification centre: the
// notification manager's header brings a record of the same name.

#include "Kestrova/Scenes/Login/LoginViewController.h"

#include "Kestrova/UI/AppHelper.h"
#include "Kestrova/Core/DeeplinkUrl.h"
#include "Kestrova/Core/NotificationManager.h"
#include "Kestrova/Core/PageInvoker.h"
#include "Kestrova/Core/PageInvokerProtocol.h"
#include "Kestrova/Core/Workers/UserKeychainStorageWorker.h"
#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/UI/Navigation/NavigationController.h"

bool LoginViewController::isMatchingUrl(const std::string& url) { return url == toString(DeeplinkUrl::login); }

void LoginViewController::didMatchUrlWithData(const std::optional<nlohmann::json>& data) {
    auto userName = UserKeychainStorageWorker::getLoggedInUsername();
    if (!userName) return;
    NotificationManager::shared()->lastPageInvoker =
        PageInvoker::create(toString(DeeplinkUrl::scanResult), data, PageInvokerProtocol, userName);
    if (auto top = AppHelper::topViewController()) top->dismiss(true);
    auto stack = applicationNavigationStack();
    if (!stack) return;
    auto login = getInstance();
    stack->pushViewController(login, false);
    platform::DispatchQueue::main().asyncAfter(linkUserNameFillDelay, [login, name = *userName] {
        login->loadViewIfNeeded();
        login->usernameTextField->setText(name);
    });
}
