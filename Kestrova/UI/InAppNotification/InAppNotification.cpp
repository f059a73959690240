/*
 * Makes a banner, fills it for one outcome and presents it with a frame and slide of its own.
 * `show` runs the sequence: `instantiateFromNib` loads the view so that the outlets exist,
 * `showNotification` fills them from the row that `lookOf` returns, and then the toast is
 * presented. `viewDidLoad` supplies two callbacks, one for the frame and one for the animation.
 * `viewWillAppear` starts the timer that ends the toast, while `swipedView` is the earlier way
 * out.
 */
#include "Kestrova/UI/InAppNotification/InAppNotification.h"

#include "Kestrova/UI/AppHelper.h"
#include "Kestrova/UI/Extensions/LabelExtensions.h"
#include "Kestrova/UI/Extensions/StringExtensions.h"
#include "Kestrova/Core/KestrovaManager.h"
#include "Kestrova/Core/Session.h"
#include "Kestrova/Core/Utils.h"
#include "Platform/Core/BindWeak.h"
#include "Platform/Dispatch/Timer.h"
#include "Platform/UI/Text/Font.h"
#include "Platform/UI/Drawing/Image.h"
#include "Platform/UI/Navigation/NavigationController.h"

namespace {
// The layout: a banner the presentation sizes, with the icon and the line of text inside an accent-edged card.
constexpr double layoutWidth = 255;
constexpr double layoutHeight = 52;
constexpr double accentWidth = 6;
// The text starts 16 + 24 + 10 = 50 points in and ends 12 before the far edge, so at the layout
// width of 255 it has 193 points.
constexpr double iconSize = 24;
constexpr double iconLeading = 16;
constexpr double iconToText = 10;
constexpr double textTrailing = 12;

// The look of one outcome. An absent colour means "leave what is there": the shadow colour stays
// untouched and the accent keeps the green it gets in `loadView`. `key` and `comment` go to the
// localised lookup.
struct Look {
    const char* icon;
    std::optional<ui::Color> shadow;
    std::optional<ui::Color> corner;
    const char* key;
    const char* comment;
};

// The switch has no default case, so a compiler can warn about a new type without a row; the
// return after it serves values outside the enum.
Look lookOf(InAppNotification::NotificationType type) {
    using Type = InAppNotification::NotificationType;
    const auto green = InAppNotification::successGreen();
    const auto red = InAppNotification::failureRed();
    switch (type) {
    case Type::connectedEmailIsSuccess:
        return {"toastSuccessIcon", green, std::nullopt, "QK_ConnectedEmail_InApp_Message_Success", "Success"};
    case Type::connectedEmailIsFailure:
        // The failure rows name the accent as well, because it starts out green.
        return {"exclamationRed", red, red, "QK_ConnectedEmail_InApp_Message_Failure", "Failure"};
    case Type::connectedEmailFailedWithInvalidCredentials:
        return {"exclamationRed", red, red, "QK_ConnectedEmail_InApp_Invalid_Credentials_Failure",
                "Invalid Credentials"};
    // The key and comment are not read for this type: `showNotification` takes `verificationText`
    // instead.
    case Type::isCodeVerificationSuccess: return {"toastSuccessIcon", green, std::nullopt, "", ""};
    case Type::isPhoneNumberChangedSuccess:
        return {"toastSuccessIcon", green, std::nullopt, "QK_Phone_Number_Changed", "Phone Number Changed!"};
    case Type::isNameChangedSuccess:
        return {"toastSuccessIcon", green, std::nullopt, "QK_Name_Changed", "Name changed!"};
    case Type::isLastNameChangedSuccess:
        return {"toastSuccessIcon", std::nullopt, std::nullopt, "QK_LastName_Changed", "Last name changed"};
    case Type::isFirstAndLastNameChangedSuccess:
        return {"toastSuccessIcon", std::nullopt, std::nullopt, "QK_FirstAndLastName_Changed",
                "First and last name changed"};
    case Type::isPasswordChangedSuccess:
        return {"toastSuccessIcon", green, std::nullopt, "QK_Password_Changed", "Password Changed"};
    case Type::upgradeToPremiumSuccess:
        return {"yellowStar", std::nullopt, std::nullopt, "QK_Premium_Support_Upgrade_Success_Toast_Message", ""};
    }
    return {"toastSuccessIcon", std::nullopt, std::nullopt, "", ""};
}

// The number the code went to, when the sign-up record has one; otherwise the resend text.
std::string verificationText() {
    // Both the record and its number may be absent, so both are checked before the number is
    // formatted and put into the sentence.
    const auto& record = KestrovaManager::registrationWSModel();
    if (record && record->mobileNumber)
        return localizedString("QK_Code_Verification_Sent", "Code verification sent to...",
                               Utils::formattedNumber(*record->mobileNumber));
    return platform::format(localizedString("QK_Code_Verification_Resend_Code", "We sent you a code"), {});
}
}  // namespace

double& InAppNotification::notificationYPosition() { return Session::current().flags.notificationYPosition; }

std::shared_ptr<InAppNotification> InAppNotification::instantiateFromNib() {
    // The toast needs a shared owner before its view loads, since `loadView` and `viewDidLoad`
    // take weak handles to it. Once the load returns, the outlets can be used.
    auto toast = std::make_shared<InAppNotification>();
    toast->loadViewIfNeeded();
    return toast;
}

void InAppNotification::show(NotificationType type, std::function<void()> completion) {
    auto top = AppHelper::topViewController();
    if (!top) return;
    // The banner belongs to the screen it reports on: the window's own alerts and sheets still show while it is up.
    top->definesPresentationContext = true;
    auto toast = instantiateFromNib();
    toast->modalPresentationStyle = ui::ModalPresentationStyle::custom;
    toast->completionHandler = std::move(completion);
    // Weak, so that the toast does not keep the presenting screen alive. The handler does nothing
    // if that screen is gone, the destination is null or there is no navigation stack.
    std::weak_ptr<ui::ViewController> presenter = top;
    toast->destinationHandler = [presenter](const std::shared_ptr<ui::ViewController>& destination) {
        auto screen = presenter.lock();
        if (!screen || !destination) return;
        if (auto navigation = screen->navigationController()) navigation->pushViewController(destination, true);
    };
    // Filled before it is presented, so the banner does not slide in blank.
    toast->showNotification(type);
    top->present(toast, true);
}

// The tree is root, outer, banner, then accent, icon and label. Outer and banner have the same
// size but different jobs: the banner clips its content to rounded corners, and clipping would
// also cut off a shadow, so the shadow sits on the outer view.
void InAppNotification::loadView() {
    auto root = ui::View::create({0, 0, layoutWidth, layoutHeight});
    root->setBackgroundColor(ui::Color::clearColor());
    auto outer = ui::View::create();
    outer->setBackgroundColor(ui::Color::whiteColor());
    outer->layer().cornerRadius = 4;
    auto banner = ui::View::create();
    banner->setBackgroundColor(ui::Color::whiteColor());
    auto corner = ui::ImageView::create();
    // The starting accent, which `showNotification` replaces only when the outcome names a colour.
    corner->setBackgroundColor(successGreen());
    auto icon = ui::ImageView::create();
    icon->setContentMode(ui::ContentMode::scaleAspectFit);
    auto label = ui::Label::create();
    label->setFont(ui::Font::systemFont(14, ui::Font::Weight::medium));
    label->setTextColor(ui::Color::blackColor());
    // Constraints between views need a common ancestor, so the tree is complete before any is
    // activated.
    root->addSubview(outer);
    outer->addSubview(banner);
    for (auto& view : std::vector<std::shared_ptr<ui::View>>{corner, icon, label}) banner->addSubview(view);
    // Without this, constraints derived from the views' frames would conflict with those below.
    // The root is left out, as its frame is set from outside.
    for (auto& view : std::vector<std::shared_ptr<ui::View>>{outer, banner, corner, icon, label})
        view->setTranslatesAutoresizingMaskIntoConstraints(false);
    // Outer and banner fill the root, so the card follows the size the presentation gives it. The
    // icon's 16 points count from the banner's edge, not from the accent, which leaves 16 - 6 = 10
    // between the two.
    ui::LayoutConstraint::activate({
        outer->topAnchor().constraintEqualTo(root->topAnchor()),
        outer->bottomAnchor().constraintEqualTo(root->bottomAnchor()),
        outer->leadingAnchor().constraintEqualTo(root->leadingAnchor()),
        outer->trailingAnchor().constraintEqualTo(root->trailingAnchor()),
        banner->topAnchor().constraintEqualTo(outer->topAnchor()),
        banner->bottomAnchor().constraintEqualTo(outer->bottomAnchor()),
        banner->leadingAnchor().constraintEqualTo(outer->leadingAnchor()),
        banner->trailingAnchor().constraintEqualTo(outer->trailingAnchor()),
        corner->topAnchor().constraintEqualTo(banner->topAnchor()),
        corner->bottomAnchor().constraintEqualTo(banner->bottomAnchor()),
        corner->leadingAnchor().constraintEqualTo(banner->leadingAnchor()),
        corner->widthAnchor().constraintEqualToConstant(accentWidth),
        icon->leadingAnchor().constraintEqualTo(banner->leadingAnchor(), iconLeading),
        icon->centerYAnchor().constraintEqualTo(banner->centerYAnchor()),
        icon->widthAnchor().constraintEqualToConstant(iconSize),
        icon->heightAnchor().constraintEqualToConstant(iconSize),
        label->leadingAnchor().constraintEqualTo(icon->trailingAnchor(), iconToText),
        label->trailingAnchor().constraintEqualTo(banner->trailingAnchor(), -textTrailing),
        label->centerYAnchor().constraintEqualTo(banner->centerYAnchor()),
    });
    // The outer view keeps its frame for the shadow path taken when the view loads.
    outer->setFrame(root->bounds());
    banner->setFrame(outer->bounds());
    auto swipe = ui::SwipeGestureRecognizer::create();
    swipe->direction = ui::SwipeGestureRecognizer::up;
    // The view keeps the recogniser and this controller keeps the view, so a strong binding would
    // be a cycle.
    swipe->addAction(platform::bindWeak(this, &InAppNotification::swipedView));
    root->addGestureRecognizer(swipe);
    // From here the controller owns the tree; the members below are weak and rely on that.
    setView(root);
    notificationView_ = banner;
    notificationIcon_ = icon;
    notificationLabel_ = label;
    swipeGestureRecognizer_ = swipe;
    notificationCornerImage_ = corner;
    notificationOuterView_ = outer;
}

void InAppNotification::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    setupCornerRadius();
    auto weak =
        std::weak_ptr<InAppNotification>(std::static_pointer_cast<InAppNotification>(platform::strongSelf(this)));
    // This callback and the next are stored in the toast itself, so a strong capture would keep it
    // alive for good. With the toast gone, the frame is empty.
    customPresentationFrame = [weak](const ui::Rect& containerBounds) {
        auto self = weak.lock();
        return self ? self->presentationController()->frameOfPresentedViewInContainerView(containerBounds) : ui::Rect{};
    };
    // `done` has to be called on every path so that the transition can end: at once with false
    // when the toast is gone, otherwise by the animator when the slide finishes.
    customTransition = [weak](ui::View& view, const ui::Rect& shownFrame, bool presenting,
                              std::function<void(bool)> done) {
        auto self = weak.lock();
        if (!self) return done(false);
        auto animator = presenting ? self->animationControllerForPresented() : self->animationControllerForDismissed();
        animator.animateTransition(view, shownFrame, std::move(done));
    };
    // Touches still reach the views under the finger when the swipe is recognised.
    if (auto swipe = swipeGestureRecognizer()) swipe->cancelsTouchesInView = false;
}

void InAppNotification::setupCornerRadius() {
    if (auto banner = notificationView()) {
        // The same radius as the outer view's, so its white corners do not show behind the banner.
        banner->layer().cornerRadius = 4.0;
        banner->setClipsToBounds(true);
    }
    // With no offset the shadow spreads evenly on all sides. Its colour comes later, from
    // `showNotification`.
    if (auto outer = notificationOuterView()) {
        auto& layer = outer->layer();
        layer.shadowRadius = 5.0;
        layer.shadowOpacity = 0.5;
        layer.shadowOffset = {0, 0};
        // A fixed path keeps the shadow from being recomputed while the banner slides.
        layer.shadowPath = ui::BezierPath::rect(outer->bounds());
    }
}

void InAppNotification::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    // The strong capture keeps the toast alive until the timer fires: one swiped away after two
    // seconds is still held for the other five.
    auto self = std::static_pointer_cast<InAppNotification>(platform::strongSelf(this));
    // Never cancelled: a toast already swiped away has nothing left to dismiss when it fires.
    platform::Timer::scheduledTimer(displayDuration, false, [self](platform::Timer&) { self->dismiss(true); });
}

// Each call replaces the stored object, and the callback from `viewDidLoad` calls this whenever it
// is asked for a frame, so do not rely on state kept in an earlier one.
std::shared_ptr<NotificationPresentationViewController> InAppNotification::presentationController() {
    presentation_ = std::make_shared<NotificationPresentationViewController>();
    return presentation_;
}

// The completion waits for the dismissal to finish instead of running at the swipe. The handler is
// optional, so it is checked along with the toast.
void InAppNotification::swipedView(ui::GestureRecognizer&) {
    auto weak =
        std::weak_ptr<InAppNotification>(std::static_pointer_cast<InAppNotification>(platform::strongSelf(this)));
    dismiss(true, [weak] {
        auto self = weak.lock();
        if (self && self->completionHandler) self->completionHandler();
    });
}

// Expects a loaded view; a missing outlet just skips its step.
void InAppNotification::showNotification(NotificationType notificationType) {
    auto look = lookOf(notificationType);
    if (auto icon = notificationIcon()) icon->setImage(ui::Image::named(look.icon));
    // Absent colours are not reset, so call this on a fresh toast: a success shown after a failure
    // on the same one would keep the red accent.
    if (look.shadow)
        if (auto outer = notificationOuterView()) outer->layer().shadowColor = *look.shadow;
    if (look.corner)
        if (auto corner = notificationCornerImage()) corner->setBackgroundColor(*look.corner);
    auto label = notificationLabel();
    if (!label) return;
    // Two types leave the common path: the verification text depends on the sign-up record, and
    // the upgrade text goes through the shared text style instead of relying on the font set in
    // `loadView`.
    if (notificationType == NotificationType::isCodeVerificationSuccess) {
        label->setText(verificationText());
    } else if (notificationType == NotificationType::upgradeToPremiumSuccess) {
        setStyleAndText(*label, ::Appearance::Style::corvaneBody, localizedString(look.key, look.comment), 0,
                        ui::Color::blackColor(), ui::TextAlignment::left);
    } else {
        label->setText(localizedString(look.key, look.comment));
    }
}
