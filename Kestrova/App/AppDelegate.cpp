#include "Kestrova/App/AppDelegate.h"

#include <cctype>

#include "Kestrova/Scenes/SceneRegistration.h"
#include "Kestrova/Core/AccountManager.h"
#include "Kestrova/Core/Analytics/AppTrackingHelper.h"
#include "Kestrova/Core/Analytics/SiteCatalystTaggingHelper.h"
#include "Kestrova/UI/AppHelper.h"
#include "Kestrova/Core/AppTimer.h"
#include "Kestrova/UI/Appearance.h"
#include "Kestrova/Core/Constants.h"
#include "Kestrova/Core/CoreData/CoreDataHelper.h"
#include "Kestrova/UI/EmailProvider/EmailProviderFactory.h"
#include "Kestrova/UI/Extensions/AlertControllerExtensions.h"
#include "Kestrova/UI/Extensions/ApplicationExtensions.h"
#include "Kestrova/UI/Extensions/StringExtensions.h"
#include "Kestrova/UI/Extensions/TextFieldExtensions.h"
#include "Kestrova/UI/Extensions/ViewControllerAccessoryExtensions.h"
#include "Kestrova/UI/Extensions/ViewControllerExtensions.h"
#include "Kestrova/UI/GestureCountReporter.h"
#include "Kestrova/Core/GlobalVariables.h"
#include "Kestrova/Core/KestrovaManager.h"
#include "Kestrova/Core/Messaging/Messaging.h"
#include "Kestrova/Core/Models/CheckForUpdateModel.h"
#include "Kestrova/Core/NotificationManager.h"
#include "Kestrova/UI/SignOutHelper.h"
#include "Kestrova/Core/UserDefaultsHelper.h"
#include "Kestrova/Core/Workers/AccountModelUpdateWorker.h"
#include "Kestrova/Core/Workers/BackgroundChecks.h"
#include "Kestrova/Core/Workers/CheckForAppUpdateWorker.h"
#include "Platform/Core/BindWeak.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Security/Keychain.h"
#include "Platform/Analytics/AnalyticsTracker.h"
#include "Platform/Analytics/CrashReporter.h"
#include "Platform/Auth/GoogleSignIn.h"
#include "Platform/Core/Console.h"
#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Network/URL.h"
#include "Platform/UI/Navigation/AlertController.h"
#include "Platform/UI/App/Application.h"
#include "Platform/UI/Drawing/Color.h"
#include "Platform/UI/Navigation/NavigationController.h"
#include "Platform/UI/Navigation/Storyboard.h"
#include "Platform/UI/Navigation/TabBarController.h"

namespace {
std::weak_ptr<AppDelegate>& runningDelegate() {
    static std::weak_ptr<AppDelegate> delegate;
    return delegate;
}

void presentOnTop(const std::shared_ptr<ui::ViewController>& controller) {
    if (auto top = AppHelper::topViewController()) top->present(controller, true);
}

// The first screens and a launch URL's screen have their own fallbacks (a plain screen, the first screen), so a
// screen missing from the build is no failed route there.
std::shared_ptr<ui::ViewController> screenIfRegistered(const std::string& storyboard, const std::string& identifier) {
    if (!ui::Storyboard::contains(storyboard, identifier)) return nullptr;
    return ui::Storyboard::named(storyboard)->instantiateViewController(identifier);
}
}  // namespace

std::shared_ptr<AppDelegate> AppDelegate::create() {
    auto delegate = std::make_shared<AppDelegate>();
    delegate->analyticsModel_ = AnalyticsModel::getInstance();
    runningDelegate() = delegate;
    return delegate;
}

std::shared_ptr<AppDelegate> AppDelegate::shared() { return runningDelegate().lock(); }

AppDelegate::~AppDelegate() {
    if (touchObserver_) ui::Application::shared().removeTouchObserver(*touchObserver_);
}

void AppDelegate::didFinishLaunching(const std::vector<std::string>& arguments) {
    // App-wide settings that must be in place before the first bar, field or screen is made: bar titles, the
    // edit menu of text fields, the keyboard accessory of hosting screens, and the prompt for an expired session.
    Appearance::shared().navigationStyleText();
    Appearance::shared().setBarButtonStyleText();
    ui::TextField::canPerformAction = canPerformAction;
    installAppearanceHooks();
    registerExpiredSessionHandling();

    auto& application = ui::Application::shared();
    registerScenes();
    // The first argument after the program's own name may be a launch URL. Its screen is the window's first root:
    // a main root made first and replaced at once would load its screens for nothing (the welcome screen warms
    // the marker images as it loads, so they were warmed twice).
    if (arguments.size() > 1) launchUrl = LaunchUrl::parse(arguments[1]);
    auto launchScreen = launchUrl ? launchUrlScreen(*launchUrl) : nullptr;
    window = ui::Window::create();
    window->setRootViewController(launchScreen ? launchScreen : makeMainRoot());
    window->makeKeyAndVisible();

    touchObserver_ = application.addTouchObserver([](const ui::Touch& touch) {
        if (touch.phase == ui::Touch::Phase::began) AppTimer::touchBegan();
    });
    observeLifecycle();

    AppTrackingHelper::configureAppMeasurement();
    startCrashReporter();
    BackgroundChecks::install();

    if (launchUrl) {
        Messaging::setMockMode(true);
        AccountManager::sharedInstance().setIsPremiumUser(launchUrl->isPremiumUser);
    } else {
        finishNormalLaunch();
    }
    application.finishLaunching();
}

void AppDelegate::observeLifecycle() {
    auto& center = platform::NotificationCenter::defaultCenter();
    auto weak = platform::weakSelf(this);
    auto forward = [&center, weak, this](const char* name, void (AppDelegate::*handler)()) {
        observers_.push_back(center.addObserver(name, [weak, handler](const platform::Notification&) {
            if (auto self = weak.lock()) (self.get()->*handler)();
        }));
    };
    forward(ui::ApplicationWillResignActiveNotification, &AppDelegate::applicationWillResignActive);
    forward(ui::ApplicationDidBecomeActiveNotification, &AppDelegate::applicationDidBecomeActive);
    forward(ui::ApplicationDidEnterBackgroundNotification, &AppDelegate::applicationDidEnterBackground);
    forward(ui::ApplicationWillEnterForegroundNotification, &AppDelegate::applicationWillEnterForeground);
    forward(ui::ApplicationWillTerminateNotification, &AppDelegate::applicationWillTerminate);
}

void AppDelegate::startCrashReporter() {
    // Always the QA environment's key: the build configuration plays no part in the choice.
    std::optional<std::string> key;
    if (analyticsModel_) key = analyticsModel_->getCrashReportUserKey(EnvironmentTypes::QA);
    platform::CrashReporterOptions options;
    options.uploadOnlyOverWiFi = true;
    platform::CrashReporter::shared().start(key, options);
}

void AppDelegate::finishNormalLaunch() {
    showWiFiNotice();
    checkForAppUpdate();

    auto& center = platform::NotificationCenter::defaultCenter();
    observers_.push_back(
        center.addObserver(AppTimer::timeoutNotification, platform::bindWeak(this, &AppDelegate::appTimedOut)));
    observers_.push_back(center.addObserver(CONNECTION_ERROR_ADDING_EMAIL,
                                            [alert = connectedEmailsAlert](const platform::Notification& notification) {
                                                alert->connectionError(notification);
                                            }));

    auto& tracker = platform::AnalyticsTracker::shared();
    if (auto config = platform::Bundle::main().path(analyticsTrackerConfigName, "json")) {
        tracker.overrideConfigPath(*config);
    }
    reportVisitorIdentifier();
    tracker.setDebugLogging(true);

    NotificationManager::registerToHandlePushNotification();
    // The store itself opens on its first use, not here.
    CoreDataHelper::sharedInstance().applicationDocumentsDirectory();
}

void AppDelegate::reportVisitorIdentifier() {
    // Reading the identifier may touch the disk, so it is read off the main thread and reported on it.
    platform::DispatchQueue::global().async([] {
        auto identifier = platform::AnalyticsTracker::shared().visitorIdentifier();
        platform::DispatchQueue::main().async([identifier = std::move(identifier)] {
            SiteCatalystTaggingHelper::callAdobeTracker(
                SiteCatalystTaggingHelper::AdobeTrackingHelperMethods::trackSCActionContextData,
                visitorIdentifierAction, {{"eVar223", identifier}});
        });
    });
}

void AppDelegate::showWiFiNotice() {
    auto notice =
        ui::AlertController::create(localizedString("QK_WiFi_Notice_Title"), localizedString("QK_WiFi_Notice_Message"),
                                    ui::AlertController::Style::alert);
    notice->addAction(ui::AlertAction::create(localizedString("QK_WiFi_Notice_Accept"),
                                              ui::AlertAction::Style::defaultStyle, [](ui::AlertAction&) {
                                                  // Asked when tapped: the update check may have answered since.
                                                  if (QKAppUpdate::sharedInstance().updateRequired) {
                                                      presentOnTop(createForceUpgradeActionAlert());
                                                  }
                                              }));
    presentOnTop(notice);
}

void AppDelegate::checkForAppUpdate() {
    // The worker keeps no state and its callback holds nothing of it, so it may go as soon as it has asked.
    CheckForAppUpdateWorker().checkIfUpdateIsRequired([](std::optional<CheckForUpdateResponseModel> record) {
        if (!record) return;
        auto& update = QKAppUpdate::sharedInstance();
        if (record->isSuccess.value_or(false)) {
            // In this order, so that the link decides whether an update is required.
            update.currentVersion = record->version;
            update.setUpdateUrl(record->updateURL);
        }
        if (update.updateRequired) presentOnTop(createForceUpgradeActionAlert());
    });
}

void AppDelegate::appTimedOut() {
    // The refresh token and the biometric user name stay, so a biometric login still works afterwards.
    SignOutHelper::signOut();
    AppTimer::invalidate();

    if (auto stack =
            std::dynamic_pointer_cast<ui::NavigationController>(window ? window->rootViewController() : nullptr)) {
        std::vector<std::shared_ptr<ui::ViewController>> screens;
        for (const auto& screen : {screenIfRegistered(WELCOME_STORYBOARD_NAME, WELCOME_STORYBOARD_ID),
                                   screenIfRegistered(LOGIN_STORYBOARD_ID, LOGIN_VC_ID)})
            if (screen) screens.push_back(screen);
        if (!screens.empty()) {
            stack->setNavigationBarHidden(false, false);
            stack->setViewControllers(std::move(screens), true);
        }
    }
    presentOnTop(createAlert(localizedString("QK_Expired_Session_Title"),
                             localizedString("QK_Expired_Session_No_Refresh_Message")));
}

std::shared_ptr<ui::ViewController> AppDelegate::makeMainRoot() const {
    auto first = screenIfRegistered(WELCOME_STORYBOARD_NAME, WELCOME_STORYBOARD_ID);
    if (!first) {
        first = ui::ViewController::create();
        first->view()->setBackgroundColor(ui::Color::whiteColor());
    }
    return ui::NavigationController::create(first);
}

std::shared_ptr<ui::ViewController> AppDelegate::launchUrlScreen(const LaunchUrl& launch) const {
    std::shared_ptr<ui::ViewController> start;
    if (launch.storyboardName && launch.viewControllerId) {
        // A launch URL is outside input: an unknown name opens nothing, it is no configuration error.
        start = screenIfRegistered(*launch.storyboardName, *launch.viewControllerId);
    }
    if (!start) {
        platform::consoleLine("Launch URL names no known screen; showing the first screen");
        return nullptr;
    }
    if (launch.needsNavigationController) start = ui::NavigationController::create(start);
    return start;
}

void AppDelegate::applicationWillResignActive() {
    if (!window) return;
    auto top = window->topViewController();
    bool alertShowing = std::dynamic_pointer_cast<ui::AlertController>(top) != nullptr;
    if (alertShowing || GlobalVariables::isUserPromptPresent()) {
        GlobalVariables::isAlertViewPresent() = true;
        GlobalVariables::isUserPromptPresent() = false;
        return;
    }
    GlobalVariables::isAlertViewPresent() = false;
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

void AppDelegate::applicationWillEnterForeground() { NotificationManager::checkForDeliveredNotifications(); }

void AppDelegate::applicationDidEnterBackground() {
    platform::UserDefaults::standard().synchronize();
    platform::Keychain::standard().synchronize();
}

void AppDelegate::applicationWillTerminate() {
    // The gestures of the sphere screen go out while the session that made them is still there.
    auto stack = window ? std::dynamic_pointer_cast<ui::NavigationController>(window->rootViewController()) : nullptr;
    for (const auto& screen : stack ? stack->viewControllers() : std::vector<std::shared_ptr<ui::ViewController>>{}) {
        auto tabs = std::dynamic_pointer_cast<ui::TabBarController>(screen);
        if (!tabs || tabs->viewControllers().empty()) continue;
        auto home = std::dynamic_pointer_cast<ui::NavigationController>(tabs->viewControllers().front());
        if (!home || home->viewControllers().empty()) continue;
        if (auto sphere = std::dynamic_pointer_cast<GestureCountReporter>(home->viewControllers().front())) {
            sphere->sendAndClearGestureCounts();
        }
    }
    KestrovaManager::cleanAllValues();
    CoreDataHelper::sharedInstance().saveContext();
    applicationDidEnterBackground();
}
