#pragma once
// The process's application object: its windows and key window, the device
// profile the window imitates (screen class, safe area,
// system version), life-cycle notifications, the keyboard's state, opening
// URLs through the desktop, the badge number, idle-timer flag and status bar.
// Main thread only.

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Foundation/ApplicationContext.h"
#include "Platform/UI/App/Export.h"
#include "Platform/UI/Layout/Geometry.h"
#include "Platform/UI/App/Responder.h"

namespace ui {

class View;
class Window;

struct PLATFORM_UI_API DeviceProfile {
    // The classes of screen the app distinguishes, by native pixel height.
    enum class ScreenClass { fourInch, fourPointSevenInch, plus, notched };
    ScreenClass screenClass = ScreenClass::fourPointSevenInch;
    Size screenSize{375, 667};
    double scale = 2;
    int nativeHeight = 1334;
    EdgeInsets safeAreaInsets;
    double statusBarHeight = 20;
    std::string systemVersion = "12.4";
    // The kind of device the window imitates.
    enum class Idiom { phone, pad };
    Idiom idiom = Idiom::phone;

    static DeviceProfile forScreenClass(ScreenClass screenClass);
    // 1136, 1334, 2208 or 2436; nullopt for any other height.
    static std::optional<DeviceProfile> forNativeHeight(int nativeHeight);
    bool operator==(const DeviceProfile&) const = default;
};

// Notification names and keys, as the platform spells them.
using platform::ApplicationDidBecomeActiveNotification;
using platform::ApplicationDidEnterBackgroundNotification;
using platform::ApplicationDidFinishLaunchingNotification;
using platform::ApplicationWillEnterForegroundNotification;
using platform::ApplicationWillResignActiveNotification;
using platform::ApplicationWillTerminateNotification;
inline constexpr const char* KeyboardWillShowNotification = "UIKeyboardWillShowNotification";
inline constexpr const char* KeyboardDidShowNotification = "UIKeyboardDidShowNotification";
inline constexpr const char* KeyboardWillHideNotification = "UIKeyboardWillHideNotification";
inline constexpr const char* KeyboardDidHideNotification = "UIKeyboardDidHideNotification";
inline constexpr const char* KeyboardWillChangeFrameNotification = "UIKeyboardWillChangeFrameNotification";
// Frames are {"x", "y", "width", "height"} in window coordinates; the duration is in seconds.
inline constexpr const char* KeyboardFrameBeginUserInfoKey = "UIKeyboardFrameBeginUserInfoKey";
inline constexpr const char* KeyboardFrameEndUserInfoKey = "UIKeyboardFrameEndUserInfoKey";
inline constexpr const char* KeyboardAnimationDurationUserInfoKey = "UIKeyboardAnimationDurationUserInfoKey";

PLATFORM_UI_API nlohmann::json toJson(const Rect& rect);
PLATFORM_UI_API std::optional<Rect> rectFromJson(const nlohmann::json& value);

namespace testing {
PLATFORM_UI_API void resetApplication();
}

enum class StatusBarStyle { defaultStyle, lightContent };

class PLATFORM_UI_API Application final {
public:
    using State = platform::ApplicationState;

    static Application& shared();

    const DeviceProfile& deviceProfile() const { return profile_; }
    void setDeviceProfile(const DeviceProfile& profile) { profile_ = profile; }

    std::shared_ptr<Window> keyWindow() const { return keyWindow_.lock(); }
    std::vector<std::shared_ptr<Window>> windows() const;
    State applicationState() const { return state_; }

    // Life cycle: each posts its notification on the default centre.
    void finishLaunching(const nlohmann::json& options = nlohmann::json::object());
    void resignActive();
    void becomeActive();
    void enterBackground();
    void enterForeground();
    void terminate();

    // Opening URLs: the desktop's handler in the app; recorded (not opened) on
    // the virtual run loop, or by an opener a test installs.
    bool canOpenURL(const std::string& url) const;
    bool openURL(const std::string& url);
    // The same, and later, on the main queue, whether a program of the desktop took the link: a desktop without a
    // handler for the scheme starts the hand-off and then refuses it, which the answer above cannot tell. On the
    // virtual run loop, and with an opener, the answer is the immediate one.
    bool openURLWithCompletion(const std::string& url, std::function<void(bool taken)> completionHandler);
    void setURLOpener(std::function<bool(const std::string&)> opener) { opener_ = std::move(opener); }
    const std::vector<std::string>& openedURLs() const { return openedURLs_; }

    int applicationIconBadgeNumber = 0;
    bool isIdleTimerDisabled = false;
    StatusBarStyle statusBarStyle = StatusBarStyle::defaultStyle;
    // The strip behind the status bar, drawn over the key window's content.
    std::shared_ptr<View> statusBarView();

    // Every touch the windows receive, before it is delivered (idle timers).
    using TouchObserver = std::function<void(const Touch&)>;
    std::uint64_t addTouchObserver(TouchObserver observer);
    void removeTouchObserver(std::uint64_t id);
    void reportTouch(const Touch& touch);

    // The keyboard: a hardware one, "shown" while a text input is first
    // responder. Nothing is reserved for it on screen; its frame is the docked
    // accessory bar's, as a phone with a hardware keyboard reports it.
    bool isKeyboardVisible() const { return keyboardVisible_; }
    Rect keyboardFrame() const;
    // Shows or hides the keyboard to match whether a text input is first
    // responder, posting the keyboard notifications with the frames.
    void updateKeyboard(bool wantsKeyboard, double accessoryHeight = 0);

    // Internal: windows register when made key and leave when destroyed.
    void registerWindow(const std::shared_ptr<Window>& window, bool makeKey);
    void unregisterWindow(const Window* window);

private:
    friend void testing::resetApplication();
    Application() = default;
    DeviceProfile profile_;
    std::weak_ptr<Window> keyWindow_;
    std::vector<std::weak_ptr<Window>> windows_;
    State state_ = State::inactive;
    std::function<bool(const std::string&)> opener_;
    std::vector<std::string> openedURLs_;
    std::shared_ptr<View> statusBarView_;
    std::vector<std::pair<std::uint64_t, TouchObserver>> touchObservers_;
    std::uint64_t nextObserverId_ = 1;
    bool keyboardVisible_ = false;
    double accessoryHeight_ = 0;
};

namespace testing {
// Puts the application object back as a fresh process has it (between tests):
// default profile, no windows, keyboard down, nothing recorded.
PLATFORM_UI_API void resetApplication();
}  // namespace testing

}  // namespace ui
