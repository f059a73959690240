#include "Platform/UI/App/Application.h"

#include <QDesktopServices>
#include <QProcess>
#include <QUrl>
#include <algorithm>
#include <cstdlib>
#include <optional>

#include "Platform/Core/Console.h"
#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/Dispatch/RunLoop.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Network/URL.h"
#include "Platform/UI/Private/AnimationState.h"
#include "Platform/UI/Views/View.h"
#include "Platform/UI/Navigation/ViewController.h"
#include "Platform/UI/App/Window.h"

namespace ui {

DeviceProfile DeviceProfile::forScreenClass(ScreenClass screenClass) {
    DeviceProfile p;
    p.screenClass = screenClass;
    switch (screenClass) {
    case ScreenClass::fourInch: p.screenSize = {320, 568}, p.scale = 2, p.nativeHeight = 1136; break;
    case ScreenClass::fourPointSevenInch: p.screenSize = {375, 667}, p.scale = 2, p.nativeHeight = 1334; break;
    case ScreenClass::plus: p.screenSize = {414, 736}, p.scale = 3, p.nativeHeight = 2208; break;
    case ScreenClass::notched:
        p.screenSize = {375, 812}, p.scale = 3, p.nativeHeight = 2436;
        p.safeAreaInsets = {44, 0, 34, 0};
        p.statusBarHeight = 44;
        break;
    }
    return p;
}

std::optional<DeviceProfile> DeviceProfile::forNativeHeight(int nativeHeight) {
    for (auto c : {ScreenClass::fourInch, ScreenClass::fourPointSevenInch, ScreenClass::plus, ScreenClass::notched})
        if (forScreenClass(c).nativeHeight == nativeHeight) return forScreenClass(c);
    return std::nullopt;
}

nlohmann::json toJson(const Rect& r) {
    return {{"x", r.x()}, {"y", r.y()}, {"width", r.width()}, {"height", r.height()}};
}

std::optional<Rect> rectFromJson(const nlohmann::json& v) {
    if (!v.is_object()) return std::nullopt;
    for (auto key : {"x", "y", "width", "height"})
        if (!v.contains(key) || !v[key].is_number()) return std::nullopt;
    return Rect{v["x"].get<double>(), v["y"].get<double>(), v["width"].get<double>(), v["height"].get<double>()};
}

namespace {
// Code without screens asks the application object through the platform's context; the answers are in place as
// soon as this library loads, before any of that code runs.
[[maybe_unused]] const bool contextInstalled = [] {
    platform::installApplicationContext({
        [] { return Application::shared().applicationState(); },
        [](const std::string& url) { return Application::shared().canOpenURL(url); },
        [](const std::string& url) { return Application::shared().openURL(url); },
        [](const std::string& url, std::function<void(bool)> completion) {
            return Application::shared().openURLWithCompletion(url, std::move(completion));
        },
    });
    return true;
}();
}  // namespace

Application& Application::shared() {
    static Application* application = [] {
        auto* app = new Application();  // outlives every window
        // The screen class the desktop window imitates: KESTROVA_DEVICE_HEIGHT=1136|1334|2208|2436.
        if (const char* height = std::getenv("KESTROVA_DEVICE_HEIGHT"))
            if (auto profile = DeviceProfile::forNativeHeight(std::atoi(height))) app->profile_ = *profile;
        if (const char* version = std::getenv("KESTROVA_SYSTEM_VERSION")) app->profile_.systemVersion = version;
        return app;
    }();
    return *application;
}

std::vector<std::shared_ptr<Window>> Application::windows() const {
    std::vector<std::shared_ptr<Window>> out;
    for (auto& w : windows_)
        if (auto window = w.lock()) out.push_back(window);
    return out;
}

void Application::registerWindow(const std::shared_ptr<Window>& window, bool makeKey) {
    auto it = std::find_if(windows_.begin(), windows_.end(), [&](auto& w) { return w.lock() == window; });
    if (it == windows_.end()) windows_.push_back(window);
    if (makeKey) keyWindow_ = window;
}

void Application::unregisterWindow(const Window* window) {
    std::erase_if(windows_, [&](auto& w) {
        auto locked = w.lock();
        return !locked || locked.get() == window;
    });
}

namespace {
void post(const char* name, nlohmann::json info = nlohmann::json::object()) {
    platform::NotificationCenter::defaultCenter().post(name, std::move(info));
}
// Counts shows and hides, so a did- notification can tell it was overtaken.
std::uint64_t& keyboardGeneration() {
    static std::uint64_t generation = 0;
    return generation;
}

// How long the virtual keyboard takes to slide in or out.
constexpr double keyboardSlideDuration = 0.25;
}  // namespace

void Application::finishLaunching(const nlohmann::json& options) {
    post(ApplicationDidFinishLaunchingNotification, options.is_object() ? options : nlohmann::json::object());
    becomeActive();
}

void Application::resignActive() {
    if (state_ != State::active) return;
    state_ = State::inactive;
    post(ApplicationWillResignActiveNotification);
}

void Application::becomeActive() {
    if (state_ == State::active) return;
    if (state_ == State::background) enterForeground();
    state_ = State::active;
    post(ApplicationDidBecomeActiveNotification);
}

void Application::enterBackground() {
    if (state_ == State::background) return;
    resignActive();
    state_ = State::background;
    post(ApplicationDidEnterBackgroundNotification);
}

void Application::enterForeground() {
    if (state_ != State::background) return;
    state_ = State::inactive;
    post(ApplicationWillEnterForegroundNotification);
}

void Application::terminate() {
    post(ApplicationWillTerminateNotification);
    if (auto loop = platform::RunLoop::current()) loop->quit(0);
}

namespace {
// A link read as the phone's own parser reads it: a scheme, then the rest by the address grammar. Qt's parser
// would also check the host as an internet name and refuse a number written there ("tel://+15551234567").
std::optional<platform::URL> openableURL(const std::string& url) {
    auto parsed = platform::URL::fromString(url);
    if (!parsed || !parsed->scheme()) return std::nullopt;
    static const QStringList schemes = {"http", "https", "mailto", "tel", "telprompt", "sms"};
    if (!schemes.contains(QString::fromStdString(*parsed->scheme()).toLower())) return std::nullopt;
    return parsed;
}

// The desktop's handlers take the link as Qt reads it. A number written where a host goes is handed on in the
// telephone form without "//" ("tel:+15551234567"), which names the same number.
QUrl desktopURL(const platform::URL& url) {
    QUrl qt(QString::fromStdString(url.absoluteString()), QUrl::TolerantMode);
    if (qt.isValid()) return qt;
    static const QStringList numbers = {"tel", "telprompt", "sms"};
    const auto scheme = QString::fromStdString(*url.scheme()).toLower();
    if (!numbers.contains(scheme) || !url.host()) return qt;
    std::string number = *url.host() + url.path();
    if (url.query()) number += "?" + *url.query();
    return QUrl(scheme + ":" + QString::fromStdString(number), QUrl::TolerantMode);
}
}  // namespace

bool Application::canOpenURL(const std::string& url) const { return openableURL(url).has_value(); }

bool Application::openURL(const std::string& url) {
    auto parsed = openableURL(url);
    if (!parsed) return false;
    openedURLs_.push_back(url);
    if (opener_) return opener_(url);
    auto loop = platform::RunLoop::current();
    if (loop && loop->isVirtual()) return true;
    return QDesktopServices::openUrl(desktopURL(*parsed));
}

bool Application::openURLWithCompletion(const std::string& url, std::function<void(bool taken)> completionHandler) {
    auto answer = [completionHandler](bool taken) {
        if (completionHandler)
            platform::DispatchQueue::main().async([completionHandler, taken] { completionHandler(taken); });
    };
    auto parsed = openableURL(url);
    auto loop = platform::RunLoop::current();
    if (!parsed || opener_ || (loop && loop->isVirtual())) {
        bool opened = openURL(url);
        answer(opened);
        return opened;
    }
    openedURLs_.push_back(url);
    // xdg-open answers by its exit status whether a program took the link; the process object goes once it ends.
    auto* process = new QProcess();
    QObject::connect(process, &QProcess::finished, process, [process, answer](int code, QProcess::ExitStatus status) {
        answer(status == QProcess::NormalExit && code == 0);
        process->deleteLater();
    });
    QObject::connect(process, &QProcess::errorOccurred, process, [process, answer](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart) return;
        answer(false);
        process->deleteLater();
    });
    process->start(QStringLiteral("xdg-open"), QStringList{desktopURL(*parsed).toString(QUrl::FullyEncoded)});
    return true;
}

std::shared_ptr<View> Application::statusBarView() {
    if (!statusBarView_) {
        statusBarView_ = View::create({0, 0, profile_.screenSize.width, profile_.statusBarHeight});
        statusBarView_->setUserInteractionEnabled(false);
    }
    return statusBarView_;
}

std::uint64_t Application::addTouchObserver(TouchObserver observer) {
    auto id = nextObserverId_++;
    touchObservers_.emplace_back(id, std::move(observer));
    return id;
}

void Application::removeTouchObserver(std::uint64_t id) {
    std::erase_if(touchObservers_, [&](auto& o) { return o.first == id; });
}

void Application::reportTouch(const Touch& touch) {
    for (auto& [id, observer] : std::vector(touchObservers_)) observer(touch);
}

Rect Application::keyboardFrame() const {
    Size screen = profile_.screenSize;
    // The desktop's keyboard is a hardware one: as on a phone with one attached, nothing is drawn or reserved
    // for it, and its frame is that of the accessory bar docked at the bottom (down to the screen's edge), or
    // an empty strip below the screen when there is none.
    if (accessoryHeight_ <= 0) return {0, screen.height, screen.width, 0};
    double height = accessoryHeight_ + profile_.safeAreaInsets.bottom;
    return {0, screen.height - height, screen.width, height};
}

void Application::updateKeyboard(bool wantsKeyboard, double accessoryHeight) {
    if (wantsKeyboard == keyboardVisible_ && accessoryHeight == accessoryHeight_) return;
    Rect begin = keyboardFrame();
    bool changedVisibility = wantsKeyboard != keyboardVisible_;
    keyboardVisible_ = wantsKeyboard;
    accessoryHeight_ = accessoryHeight;
    Rect end = keyboardFrame();
    nlohmann::json info = {{KeyboardFrameBeginUserInfoKey, toJson(begin)},
                           {KeyboardFrameEndUserInfoKey, toJson(end)},
                           {KeyboardAnimationDurationUserInfoKey, keyboardSlideDuration}};
    post(KeyboardWillChangeFrameNotification, info);
    if (!changedVisibility) return;
    post(wantsKeyboard ? KeyboardWillShowNotification : KeyboardWillHideNotification, info);
    // The did- notification marks the end of the keyboard's slide; one that a
    // newer show or hide overtook never arrives, so listeners never see a
    // did-show for a keyboard that is already going down.
    auto generation = ++keyboardGeneration();
    const char* did = wantsKeyboard ? KeyboardDidShowNotification : KeyboardDidHideNotification;
    platform::DispatchQueue::main().asyncAfter(keyboardSlideDuration, [generation, did, info] {
        if (keyboardGeneration() == generation) post(did, info);
    });
}

namespace testing {
void resetApplication() {
    auto& app = Application::shared();
    app.profile_ = DeviceProfile{};
    app.opener_ = nullptr;
    app.openedURLs_.clear();
    app.applicationIconBadgeNumber = 0;
    app.isIdleTimerDisabled = false;
    app.statusBarStyle = StatusBarStyle::defaultStyle;
    app.statusBarView_.reset();
    app.touchObservers_.clear();
    app.keyboardVisible_ = false;
    app.accessoryHeight_ = 0;
    ++keyboardGeneration();
    app.keyWindow_.reset();
    app.windows_.clear();
    app.state_ = Application::State::inactive;
    detail::resetAnimations();
    ViewController::clearAppearanceHooks();
}
}  // namespace testing

}  // namespace ui
