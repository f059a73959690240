#pragma once
// The application delegate: builds the window and its root navigation stack when the app has finished
// launching, starts the analytics lifecycle and the crash reporter, honours a launch URL (its screen first,
// every service call on the mock back-end, nothing more), and otherwise shows the Wi-Fi notice, checks for an
// app update, signs the user out on the idle timeout and wires the notification manager, the analytics
// tracker and the local object store. It hands every touch to the idle timer, covers the window with the
// launch screen while the app is not active unless an alert or system prompt is showing, has the background
// checks run hourly while the app is in the background, and resets the session when the app terminates. Main
// thread only.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Kestrova/UI/GlobalViews/ConnectedEmailsAlert.h"
#include "Kestrova/Core/Analytics/AnalyticsModel.h"
#include "Kestrova/Core/LaunchUrl.h"
#include "Platform/Core/Object.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/Views/View.h"
#include "Platform/UI/Navigation/ViewController.h"
#include "Platform/UI/App/Window.h"

class AppDelegate final : public platform::Object {
public:
    // The accessibility identifier of the privacy cover, so tests and the cover's removal can find it.
    static constexpr const char* privacyCoverIdentifier = "LaunchScreenPrivacyCover";
    // The analytics tracker's configuration file in the app package.
    static constexpr const char* analyticsTrackerConfigName = "AnalyticsTrackerConfig";
    // The action that reports the tracker's visitor identifier (under "eVar223") once per launch.
    static constexpr const char* visitorIdentifierAction = "Visitor ID";

    // A delegate for the process, made the running one.
    static std::shared_ptr<AppDelegate> create();
    // The delegate of the running app, or null before launch.
    static std::shared_ptr<AppDelegate> shared();

    std::shared_ptr<ui::Window> window;
    // The launch URL the app was started with, if any.
    std::optional<LaunchUrl> launchUrl;
    // Shows the mailbox-connection error alert; observes its notification from a normal launch on.
    std::shared_ptr<ConnectedEmailsAlert> connectedEmailsAlert = std::make_shared<ConnectedEmailsAlert>();

    // The start-up order: window and root stack, the idle timer's touches, the life-cycle observers, then
    // either the launch URL's screen in mock mode (and nothing more) or the normal launch.
    void didFinishLaunching(const std::vector<std::string>& arguments);
    void applicationWillResignActive();
    void applicationDidBecomeActive();
    // Routes the link of the first delivered scan notification.
    void applicationWillEnterForeground();
    // Saves the settings and keychain changes still on their way to disk: the process may not come back.
    void applicationDidEnterBackground();
    // Resets the session, then saves the local object store and what is pending of settings and keychain.
    void applicationWillTerminate();
    // Asks the service whether this version must be updated, and shows the forced-upgrade alert when so.
    void checkForAppUpdate();
    // The idle timeout: signs the user out, puts the welcome and login screens on the root stack and tells the
    // user the session has expired.
    void appTimedOut();

    // The cover over the window, or null while none is up.
    std::shared_ptr<ui::View> privacyCover() const;

    AppDelegate() = default;
    ~AppDelegate() override;

private:
    std::shared_ptr<ui::ViewController> makeMainRoot() const;
    // The screen a launch URL names, in a stack when it asks for one; null (and a console line) when it names none.
    std::shared_ptr<ui::ViewController> launchUrlScreen(const LaunchUrl& launchUrl) const;
    void observeLifecycle();
    void startCrashReporter();
    // The rest of a launch without a launch URL.
    void finishNormalLaunch();
    void showWiFiNotice();
    void reportVisitorIdentifier();

    // Read once, when the delegate is made; null when the package's file does not read.
    std::shared_ptr<AnalyticsModel> analyticsModel_;
    std::vector<platform::NotificationToken> observers_;
    std::optional<std::uint64_t> touchObserver_;
};
