/*
 * Starts the app's interface and guards it while inactive. didFinishLaunching applies the global
 * settings, shows the welcome stack, then registers the touch and life-cycle observers; a launch
 * URL may afterwards replace the window's root. The life-cycle callbacks add and remove a white
 * cover, which is looked up in the window by its identifier rather than remembered in a field.
 */
#include "Kestrova/Shared/AppDelegate.h"

#include "Kestrova/Shared/AppTimer.h"
#include "Kestrova/Shared/Appearance.h"
#include "Kestrova/Shared/Extensions/ApplicationExtensions.h"
#include "Kestrova/Shared/Extensions/TextFieldExtensions.h"
#include "Kestrova/Shared/Constants.h"
#include "Kestrova/Shared/GlobalVariables.h"
#include "Kestrova/Shared/Messaging/Messaging.h"
#include "Platform/Core/Console.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Color.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Storyboard.h"

namespace {
// Weak, so this record does not keep the delegate alive: whoever called create() must hold it, and
// shared() gives null once it is gone. A second create() replaces the first entry.
std::weak_ptr<AppDelegate>& runningDelegate() {
    static std::weak_ptr<AppDelegate> delegate;
    return delegate;
}

// The registered screen, or null: a launch URL is outside input, so an unknown name is no configuration error.
std::shared_ptr<ui::ViewController> screen(const std::string& storyboard, const std::string& identifier) {
    if (!ui::Storyboard::contains(storyboard, identifier)) return nullptr;
    return ui::Storyboard::named(storyboard)->instantiateViewController(identifier);
}
}  // namespace

std::shared_ptr<AppDelegate> AppDelegate::create() {
    auto delegate = std::make_shared<AppDelegate>();
    runningDelegate() = delegate;
    return delegate;
}

std::shared_ptr<AppDelegate> AppDelegate::shared() { return runningDelegate().lock(); }

AppDelegate::~AppDelegate() {
    // Empty until didFinishLaunching has registered the observer, so a delegate that never
    // launched removes nothing.
    if (touchObserver_) ui::Application::shared().removeTouchObserver(*touchObserver_);
}

void AppDelegate::didFinishLaunching(const std::vector<std::string>& arguments) {
    // App-wide settings that must be in place before the first bar or field is made: bar titles, the edit
    // menu of text fields, and the prompt for an expired session.
    Appearance::shared().navigationStyleText();
    Appearance::shared().setBarButtonStyleText();
    ui::TextField::canPerformAction = canPerformAction;
    registerExpiredSessionHandling();

    auto& application = ui::Application::shared();
    window = ui::Window::create();
    // The root is set before the window becomes visible, so the window never shows without
    // content.
    window->setRootViewController(makeMainRoot());
    window->makeKeyAndVisible();

    touchObserver_ = application.addTouchObserver([](const ui::Touch& touch) {
        // Counts the start of a touch but not its moves or end, so one long drag reaches the timer
        // once.
        if (touch.phase == ui::Touch::Phase::began) AppTimer::touchBegan();
    });
    auto& center = platform::NotificationCenter::defaultCenter();
    // The notification centre keeps these callbacks, so a strong capture would tie the delegate's
    // lifetime to its own observers.
    auto weak = platform::weakSelf(this);
    observers_.push_back(center.addObserver(ui::ApplicationWillResignActiveNotification, [weak](const platform::Notification&) {
        if (auto self = weak.lock()) self->applicationWillResignActive();
    }));
    observers_.push_back(center.addObserver(ui::ApplicationDidBecomeActiveNotification, [weak](const platform::Notification&) {
        if (auto self = weak.lock()) self->applicationDidBecomeActive();
    }));

    // The first argument after the program's own name may be a launch URL.
    if (arguments.size() > 1) launchUrl = LaunchUrl::parse(arguments[1]);
    // Mock mode is switched on for every parsed launch URL, even one naming no known screen, in
    // which case the welcome stack stays. finishLaunching runs in both cases.
    if (launchUrl) {
        showLaunchUrlScreen(*launchUrl);
        Messaging::setMockMode(true);
    }
    application.finishLaunching();
}

std::shared_ptr<ui::ViewController> AppDelegate::makeMainRoot() const {
    auto first = screen(WELCOME_STORYBOARD_NAME, WELCOME_STORYBOARD_ID);
    // If the welcome screen is not registered, a blank white screen takes its place so that the
    // navigation stack still has a root.
    if (!first) {
        first = ui::ViewController::create();
        first->view()->setBackgroundColor(ui::Color::whiteColor());
    }
    return ui::NavigationController::create(first);
}

void AppDelegate::showLaunchUrlScreen(const LaunchUrl& launch) {
    std::shared_ptr<ui::ViewController> start;
    // Both names are needed; with either one missing, start stays null and the current root is
    // kept.
    if (launch.storyboardName && launch.viewControllerId) {
        start = screen(*launch.storyboardName, *launch.viewControllerId);
    }
    if (!start) {
        platform::consoleLine("Launch URL names no known screen; showing the first screen");
        return;
    }
    if (launch.needsNavigationController) start = ui::NavigationController::create(start);
    window->setRootViewController(start);
}

void AppDelegate::applicationWillResignActive() {
    if (!window) return;
    auto top = window->topViewController();
    bool alertShowing = std::dynamic_pointer_cast<ui::AlertController>(top) != nullptr;
    // A prompt flagged by isUserPromptPresent excuses a single deactivation, because the flag is
    // cleared here. The next one adds the cover unless the flag is set again or an alert is on
    // top.
    if (alertShowing || GlobalVariables::isUserPromptPresent) {
        GlobalVariables::isAlertViewPresent = true;
        GlobalVariables::isUserPromptPresent = false;
        return;
    }
    GlobalVariables::isAlertViewPresent = false;
    // A second deactivation without an activation between must not stack another cover, since
    // applicationDidBecomeActive removes just one.
    if (privacyCover()) return;
    auto cover = ui::View::create(window->bounds());
    cover->setBackgroundColor(ui::Color::whiteColor());
    cover->setAccessibilityIdentifier(privacyCoverIdentifier);
    window->addSubview(cover);
}

void AppDelegate::applicationDidBecomeActive() {
    if (auto cover = privacyCover()) cover->removeFromSuperview();
}

std::shared_ptr<ui::View> AppDelegate::privacyCover() const {
    if (!window) return nullptr;
    for (const auto& view : window->subviews()) {
        if (view->accessibilityIdentifier() == privacyCoverIdentifier) return view;
    }
    return nullptr;
}
