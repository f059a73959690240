#pragma once
// The application delegate: builds the window and its root navigation stack when the app has finished
// launching, honours a launch URL (its screen first, every service call on the mock back-end), hands every
// touch to the idle timer, and covers the window with the launch screen while the app is not active unless
// an alert or system prompt is showing. Main thread only.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Kestrova/Shared/LaunchUrl.h"
#include "Platform/Core/Object.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/View.h"
#include "Platform/UI/ViewController.h"
#include "Platform/UI/Window.h"

class AppDelegate final : public platform::Object {
public:
    // The accessibility identifier of the privacy cover, so tests and the cover's removal can find it.
    static constexpr const char* privacyCoverIdentifier = "LaunchScreenPrivacyCover";

    // A delegate for the process, made the running one.
    static std::shared_ptr<AppDelegate> create();
    // The delegate of the running app, or null before launch.
    static std::shared_ptr<AppDelegate> shared();

    std::shared_ptr<ui::Window> window;
    // The launch URL the app was started with, if any.
    std::optional<LaunchUrl> launchUrl;

    // The start-up order: window and root stack, the idle timer's touches, the life-cycle observers, then
    // either the launch URL's screen in mock mode (and nothing more) or the normal launch.
    void didFinishLaunching(const std::vector<std::string>& arguments);
    void applicationWillResignActive();
    void applicationDidBecomeActive();

    // The cover over the window, or null while none is up.
    std::shared_ptr<ui::View> privacyCover() const;

    AppDelegate() = default;
    ~AppDelegate() override;

private:
    std::shared_ptr<ui::ViewController> makeMainRoot() const;
    void showLaunchUrlScreen(const LaunchUrl& launchUrl);

    std::vector<platform::NotificationToken> observers_;
    std::optional<std::uint64_t> touchObserver_;
};
