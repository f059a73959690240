/*
 * Gives every controller shared answers to the platform's first-responder and accessory questions,
 * and runs hooks as screens come and go. A question about the accessory passes through
 * inputAccessoryView, which returns the existing bar or has it built from the host's attributes.
 * The hooks drop the bar around each change of screen and reload the input views, so that the next
 * question builds a fitting one. Bar, flags and keyboard observations are plain file-level state
 * without a lock.
 */
#include "Kestrova/UI/Extensions/ViewControllerAccessoryExtensions.h"

#include <array>
#include <map>

#include "Kestrova/UI/Extensions/ApplicationExtensions.h"
#include "Kestrova/UI/Extensions/DeviceExtensions.h"
#include "Kestrova/UI/Extensions/GeneratedImages.h"
#include "Kestrova/Core/PackageResources.h"
#include "Platform/UI/Navigation/AlertController.h"
#include "Platform/UI/App/Window.h"

namespace {
// The one bar, whichever screen it was built for.
std::shared_ptr<CustomInputAccessoryView> customInputAccessory;
// Set only while the will-disappear hook reloads a disappearing screen's input views.
bool isDisappearing = false;
// The keyboard observations of the hosting screens shown on 4-inch screens.
std::map<const ui::ViewController*, platform::NotificationToken> keyboardObservers;
// One flag per appearance step, indexed by the step's value, so those values have to stay within 0
// to 3.
std::array<bool, 4> installed{};

// Hosting is decided by the object's run-time type, and null means the controller hosts no bar.
// The const is cast away because the platform asks through const references while the host's own
// methods are called through a mutable pointer.
CustomInputAccessoryViewDelegate* hostOf(const ui::ViewController& controller) {
    return dynamic_cast<CustomInputAccessoryViewDelegate*>(const_cast<ui::ViewController*>(&controller));
}

bool isFourInchScreen() { return screenType() == ScreenType::iPhones_5_5s_5c_SE; }

// The controller must already be owned by a shared pointer. The shared pointer obtained is to the
// base Object, hence the cast back down.
std::shared_ptr<ui::ViewController> strong(const ui::ViewController& controller) {
    return std::static_pointer_cast<ui::ViewController>(
        std::const_pointer_cast<platform::Object>(controller.shared_from_this()));
}

void observeKeyboard(ui::ViewController& controller) {
    // Held weakly, since the observation sits in a file-level map and a strong pointer in its
    // callback would keep the screen alive.
    std::weak_ptr<ui::ViewController> weak = strong(controller);
    // Storing by controller replaces an earlier token, so a screen that appears twice in a row
    // still has one entry.
    keyboardObservers[&controller] = platform::NotificationCenter::defaultCenter().addObserver(
        ui::KeyboardWillChangeFrameNotification, [weak](const platform::Notification& notification) {
            if (auto screen = weak.lock()) keyboardFrameChanged(*screen, notification);
        });
}

void stopObservingKeyboard(const ui::ViewController& controller) { keyboardObservers.erase(&controller); }

bool isSystemAlert(const ui::ViewController& controller) {
    return dynamic_cast<const ui::AlertController*>(&controller) != nullptr;
}

// Also when a field of the screen is first responder: the field carries the screen's bar.
void reloadInputViews(ui::ViewController& controller) {
    // Asks only for a view that already exists, so a reload never causes one to be loaded; without
    // a view or window nothing happens.
    auto view = controller.viewIfLoaded();
    if (auto window = view ? view->window() : nullptr) window->updateInputViews();
}

void viewWillAppearHook(ui::ViewController& controller, bool) {
    if (isSystemAlert(controller)) recolourStatusBar(setBlueStatusBarOverlayGradient);
}

void viewDidAppearHook(ui::ViewController& controller, bool) {
    if (!hostOf(controller)) return;
    if (isFourInchScreen()) observeKeyboard(controller);
    // Dropped before the screen becomes first responder: inputAccessoryView prefers an existing
    // bar, so the previous screen's bar would otherwise be reused with its old titles and colours.
    resetCustomInputAccessoryView();
    controller.becomeFirstResponder();
    controller.reloadInputViews();
}

void viewWillDisappearHook(ui::ViewController& controller, bool) {
    if (hostOf(controller)) {
        if (isFourInchScreen()) stopObservingKeyboard(controller);
        // The reload below makes the platform ask for the accessory again. The flag makes
        // showCustomInputAccessoryView refuse, so no new bar is built for the leaving screen.
        // Dropping the bar is needed too, because an existing one is returned before the flag is
        // looked at. The flag is cleared right after the reload so that the next host can build
        // its bar.
        isDisappearing = true;
        resetCustomInputAccessoryView();
        reloadInputViews(controller);
        isDisappearing = false;
    }
    if (isSystemAlert(controller)) recolourStatusBar(setBlueNavBarGradient);
}

void viewDidDisappearHook(ui::ViewController& controller, bool) {
    if (hostOf(controller)) {
        // Normally the will-disappear hook has already removed the entry; erasing a missing key
        // does nothing.
        if (isFourInchScreen()) stopObservingKeyboard(controller);
        resetCustomInputAccessoryView();
        return;
    }
    controller.resignFirstResponder();
    controller.reloadInputViews();
}

void toggle(ui::ViewController::AppearanceStep step, ui::ViewController::AppearanceHook hook) {
    auto& isInstalled = installed[static_cast<std::size_t>(step)];
    // Each call flips the state, and passing null removes the hook. Running installAppearanceHooks
    // a second time would therefore take all four hooks out.
    isInstalled = !isInstalled;
    ui::ViewController::setAppearanceHook(step, isInstalled ? std::move(hook) : nullptr);
}
}  // namespace

std::shared_ptr<CustomInputAccessoryView> customInputAccessoryView(const ui::ViewController&) {
    return customInputAccessory;
}

bool showCustomInputAccessoryView(const ui::ViewController& controller) {
    if (hostOf(controller) && !isDisappearing) return true;
    resetCustomInputAccessoryView();
    return false;
}

std::shared_ptr<CustomInputAccessoryView> createCustomInputAccessoryView(const ui::ViewController& controller) {
    auto* host = hostOf(controller);
    if (!host) return nullptr;
    auto attributes = host->createInputAccessoryAttributes();
    // With a bar already present, the attributes just asked for are discarded and no tap gesture
    // is requested.
    if (customInputAccessory) return customInputAccessory;
    auto tapGesture = host->addTapGestureForTopButton();
    customInputAccessory = CustomInputAccessoryView::initialize(
        attributes.theme, attributes.topButtonTitle, attributes.bottomButtonTitle, attributes.bottomButtonColor,
        attributes.bottomButtonShadowColor, attributes.topButtonTitle.has_value(), attributes.rightImageInsetValue,
        attributes.buttomImage, tapGesture, attributes.enableBottomButton, attributes.enableTopButton);
    if (customInputAccessory) {
        auto screen = strong(controller);
        // Cast from the shared pointer rather than taken from the raw host pointer, so the result
        // shares the screen's ownership count.
        customInputAccessory->delegate = std::dynamic_pointer_cast<CustomInputAccessoryViewDelegate>(screen);
    }
    return customInputAccessory;
}

std::shared_ptr<ui::View> inputAccessoryView(const ui::ViewController& controller) {
    if (!hostOf(controller)) return nullptr;
    // Handed out whichever host it was built for, which is why the hooks must drop it between
    // screens.
    if (customInputAccessory) return customInputAccessory;
    return showCustomInputAccessoryView(controller) ? createCustomInputAccessoryView(controller) : nullptr;
}

void resetCustomInputAccessoryView() { customInputAccessory.reset(); }

void keyboardFrameChanged(ui::ViewController& controller, const platform::Notification& notification) {
    auto found = notification.userInfo.find(ui::KeyboardFrameEndUserInfoKey);
    // A notification without the end frame, or with one that cannot be read, leaves the top button
    // as it was.
    if (found == notification.userInfo.end()) return;
    auto end = ui::rectFromJson(*found);
    if (!end || !customInputAccessory || !isFourInchScreen()) return;
    // The reported frame includes the bar: equality means only the bar is docked, the keyboard is down.
    double viewHeight = controller.view()->frame().height();
    // With a view 568 high and a bar of 100, a frame starting at 468 gives 568 and shows the
    // button; with the keyboard up and the frame starting at 215 the sum is 315, and the button
    // hides.
    customInputAccessory->setShowTopButton(end->y() + customInputAccessory->frame().height() == viewHeight);
}

void installInputAccessoryHosting() {
    ui::ViewController::setResponderHooks(
        [](const ui::ViewController& controller) { return showCustomInputAccessoryView(controller); },
        [](const ui::ViewController& controller) { return inputAccessoryView(controller); });
}

void swizzleViewWillAppear() { toggle(ui::ViewController::AppearanceStep::willAppear, viewWillAppearHook); }
void swizzleViewDidAppear() { toggle(ui::ViewController::AppearanceStep::didAppear, viewDidAppearHook); }
void swizzleViewDidDisappear() { toggle(ui::ViewController::AppearanceStep::didDisappear, viewDidDisappearHook); }
void swizzleViewWillDisappear() { toggle(ui::ViewController::AppearanceStep::willDisappear, viewWillDisappearHook); }

namespace {
void swizzleAll() {
    swizzleViewWillAppear();
    swizzleViewDidAppear();
    swizzleViewDidDisappear();
    swizzleViewWillDisappear();
}
}  // namespace

void installAppearanceHooks() {
    installInputAccessoryHosting();
    if (isRunningTestCases()) return;
    swizzleAll();
}

namespace testing {
// The flags must be cleared together with the hooks: with a flag left true, the next toggle would
// remove a hook instead of installing it.
void resetInputAccessoryHosting() {
    ui::ViewController::clearAppearanceHooks();
    installed = {};
    customInputAccessory.reset();
    isDisappearing = false;
    keyboardObservers.clear();
}

void installAllAppearanceHooks() {
    // Needed first because swizzleAll toggles: a hook still installed would be taken out.
    resetInputAccessoryHosting();
    installInputAccessoryHosting();
    swizzleAll();
}
}  // namespace testing
