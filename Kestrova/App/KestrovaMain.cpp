#include "Kestrova/App/KestrovaMain.h"

#include <memory>

#include "Kestrova/App/AppDelegate.h"
#include "Kestrova/Core/Config/BuildConfiguration.h"
#include "Kestrova/Core/Messaging/Messaging.h"
#include "Kestrova/Core/Messaging/MessagingMock.h"
#include "Kestrova/Core/Session.h"
#include "Platform/Core/Console.h"
#include "Platform/Dispatch/RunLoop.h"
#include "Platform/Security/Keychain.h"

int kestrovaMain(const std::vector<std::string>& arguments, platform::RunLoop& runLoop) {
    // The delegate (and with it the window) lives as long as the process: in tests the virtual loop returns
    // from run() while the test goes on looking at the window. It is never destroyed at exit, when the UI
    // toolkit it draws with may already be gone; a later launch in the same process replaces it.
    platform::Keychain::prepareStandard();
    // The app owns the session from here on; sign-out replaces it (KestrovaManager::cleanAllValues()).
    Session::begin();
    // Run as a program, the mock (when a launch link switches to it) shows what the app is for: a full sphere.
    MessagingMock::userAccountsFixture = MessagingMock::fullFootprintFixture;
    static auto* delegate = new std::shared_ptr<AppDelegate>();
    *delegate = AppDelegate::create();
    (*delegate)->didFinishLaunching(arguments);
    // The real services' settings, checked before any button is pressed; each feature names them again when used.
    if (!Messaging::isMockMode()) {
        for (const auto& missing : BuildConfiguration::missingSettings())
            platform::consoleLine("Settings: " + missing + " is not set.");
    }
    return runLoop.run();
}
