#pragma once
// The app's toast: a small banner that slides down from above the top edge, announces the outcome of an action
// with an icon and one line of text, stays seven seconds and slides back up; a swipe dismisses it earlier and only
// then runs the caller's completion. A new toast is made for every `show` and never reused; there is no queue.
// Not an alert: it takes no decision from the user. Main thread only.

#include <functional>
#include <memory>
#include <optional>

#include "Kestrova/UI/InAppNotification/NotificationAnimator.h"
#include "Kestrova/UI/InAppNotification/NotificationPresentationViewController.h"
#include "Platform/UI/App/GestureRecognizer.h"
#include "Platform/UI/Views/ImageView.h"
#include "Platform/UI/Views/Label.h"
#include "Platform/UI/Navigation/ViewController.h"

class InAppNotification final : public ui::ViewController {
public:
    enum class NotificationType {
        connectedEmailIsSuccess,
        connectedEmailIsFailure,
        connectedEmailFailedWithInvalidCredentials,
        isCodeVerificationSuccess,
        isPhoneNumberChangedSuccess,
        isNameChangedSuccess,
        isLastNameChangedSuccess,
        isFirstAndLastNameChangedSuccess,
        isPasswordChangedSuccess,
        upgradeToPremiumSuccess,
    };

    static constexpr const char* nibName = "InAppNotification";
    // How long a toast stays before it dismisses itself.
    static constexpr double displayDuration = 7.0;
    // The outcome colours of the banner's shadow and accent.
    static ui::Color successGreen() { return ui::Color::rgba(0.1497, 0.7882, 0.4779, 1); }
    static ui::Color failureRed() { return ui::Color::rgba(0.9977, 0.0179, 0.3022, 1); }

    // Distance from the top of the window to the top of the banner, for every later toast of the process; a
    // toast already showing keeps its place. Kept with the session's flags, so it outlives a sign-out.
    static double& notificationYPosition();

    // Shows the toast for `type` over the top screen; nothing without one (and the completion never runs).
    static void show(NotificationType type, std::function<void()> completion = {});
    // A toast from its layout, outlets connected and loaded, not yet shown.
    static std::shared_ptr<InAppNotification> instantiateFromNib();

    InAppNotification() = default;

    // Outlets of the layout.
    std::shared_ptr<ui::View> notificationView() const { return notificationView_.lock(); }
    std::shared_ptr<ui::ImageView> notificationIcon() const { return notificationIcon_.lock(); }
    std::shared_ptr<ui::Label> notificationLabel() const { return notificationLabel_.lock(); }
    std::shared_ptr<ui::SwipeGestureRecognizer> swipeGestureRecognizer() const {
        return swipeGestureRecognizer_.lock();
    }
    std::shared_ptr<ui::ImageView> notificationCornerImage() const { return notificationCornerImage_.lock(); }
    std::shared_ptr<ui::View> notificationOuterView() const { return notificationOuterView_.lock(); }

    // Runs after a swipe dismissal only.
    std::function<void()> completionHandler;
    // Pushes a controller onto the presenting screen's navigation stack; nothing in the toast calls it.
    std::function<void(const std::shared_ptr<ui::ViewController>&)> destinationHandler;
    std::shared_ptr<ui::ViewController> destinationViewController;

    // Icon, colours and text for an outcome.
    void showNotification(NotificationType notificationType);
    void setupCornerRadius();
    void swipedView(ui::GestureRecognizer& sender);

    // The presentation's frame keeper, made afresh for every presentation.
    std::shared_ptr<NotificationPresentationViewController> presentationController();
    NotificationAnimator animationControllerForPresented() const { return NotificationAnimator(true); }
    NotificationAnimator animationControllerForDismissed() const { return NotificationAnimator(false); }

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    std::string className() const override { return "InAppNotification"; }

private:
    std::shared_ptr<NotificationPresentationViewController> presentation_;
    std::weak_ptr<ui::View> notificationView_;
    std::weak_ptr<ui::ImageView> notificationIcon_;
    std::weak_ptr<ui::Label> notificationLabel_;
    std::weak_ptr<ui::SwipeGestureRecognizer> swipeGestureRecognizer_;
    std::weak_ptr<ui::ImageView> notificationCornerImage_;
    std::weak_ptr<ui::View> notificationOuterView_;
};
