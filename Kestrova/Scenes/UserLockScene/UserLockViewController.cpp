/*
 * Builds the locked screen, draws its padlock in code and chooses between the two variants.
 * loadView lays out the login variant; viewDidLoad then reads `isForgotUserNameFlow` and, when it
 * is set, hides the picture and heading, replaces the message and moves it up through a constraint
 * kept for that purpose. The flag therefore has to be set before the view loads, since a later
 * change is not looked at. The page view is reported on each appearance, while the
 * forgot-user-name action is reported once, at load.
 */
#include "Kestrova/Scenes/UserLockScene/UserLockViewController.h"

#include <cmath>

#include "Kestrova/Scenes/Recovery/RecoveryViews.h"
#include "Kestrova/Scenes/ScreenScaffold.h"
#include "Kestrova/Core/Analytics/SiteCatalystTaggingHelper.h"
#include "Kestrova/UI/Appearance.h"
#include "Kestrova/Core/Constants.h"
#include "Kestrova/UI/Extensions/LabelExtensions.h"
#include "Kestrova/UI/Extensions/GeneratedImages.h"
#include "Kestrova/Core/Extensions/PlainStringExtensions.h"
#include "Kestrova/UI/Extensions/ViewControllerExtensions.h"
#include "Platform/UI/Drawing/BezierPath.h"
#include "Platform/UI/Drawing/GraphicsContext.h"
#include "Platform/UI/Navigation/Storyboard.h"

namespace {
using Methods = SiteCatalystTaggingHelper::AdobeTrackingHelperMethods;

// A white padlock in a soft ring: the shackle over a rounded body with a keyhole.
std::shared_ptr<ui::Image> padlockImage() {
    // The same 120 points as the width and height constraints in loadView, so the picture is shown
    // without stretching.
    const double side = 120;
    return ui::ImageRenderer({side, side}, 2.0).image([side](ui::GraphicsContext& context) {
        context.fillEllipse(ui::Rect(0, 0, side, side), ui::Color::white(1.0, 0.1));
        // A stroke spreads to both sides of its path. Set in by 1 with a width of 2, the ring's
        // outer edge falls exactly on the image's edge and is not cut off.
        context.strokeEllipse(ui::Rect(1, 1, side - 2, side - 2), ui::Color::white(1.0, 0.35), 2);
        ui::BezierPath shackle;
        shackle.moveTo({44, 58});
        shackle.lineTo({44, 46});
        // With centre x 60 and radius 16 the arc runs from x 44 to x 76, meeting the two straight
        // legs, and peaks at y 30.
        shackle.addArc({60, 46}, 16, M_PI, 0, true);
        shackle.lineTo({76, 58});
        context.stroke(shackle, ui::Color::whiteColor(), 7);
        // Drawn after the shackle: the body starts at y 56 and the legs end at 58, so their ends
        // disappear behind it.
        context.fill(ui::BezierPath::roundedRect(ui::Rect(34, 56, 52, 40), 7), ui::Color::whiteColor());
        // The keyhole is painted in the background's top colour to look cut through. The circle
        // reaches down to y 78 and the slot begins at 74, so the two overlap without a gap.
        context.fillEllipse(ui::Rect(55, 68, 10, 10), recovery::gradientTop());
        context.fill(ui::BezierPath::rect(ui::Rect(58, 74, 4, 11)), recovery::gradientTop());
    });
}
}  // namespace

std::shared_ptr<UserLockViewController> UserLockViewController::getInstance() {
    return ui::Storyboard::named(USER_LOCK_STORYBOARD_NAME)
        ->instantiate<UserLockViewController>(USER_LOCK_STORYBOARD_ID);
}

std::shared_ptr<UserLockViewController> UserLockViewController::create() {
    return platform::Factory::make<UserLockViewController>();
}

// The page name is const, so it has to be put together here. Both variants report their page views
// under it.
UserLockViewController::UserLockViewController()
    : siteCatalystPageName(std::string(APP_HEADER) + "/Login/AppIsLocked") {}

void UserLockViewController::setup() { screen::wire<UserLockInteractor, UserLockPresenter, UserLockRouter>(*this); }

void UserLockViewController::loadView() {
    auto root = recovery::makeRootView(*this);
    userLockImageView = ui::ImageView::create(padlockImage());
    userLockImageView->setAccessibilityIdentifier("UserLockImageView");
    userLockImageView->setTranslatesAutoresizingMaskIntoConstraints(false);
    root->addSubview(userLockImageView);

    auto title = recovery::heading(localizedString("QK_User_Lock_Screen_Title", "Kestrova is locked"), "UserLockTitle");
    title->setTextAlignment(ui::TextAlignment::center);
    root->addSubview(title);
    userLockContentLabel =
        recovery::bodyText(localizedString("QK_User_Lock_Screen_Description",
                                           "For your security, we locked the app after too many attempts"),
                           "UserLockContentLabel");
    root->addSubview(userLockContentLabel);

    // Under the picture and the heading; the forgot-user-name variant moves the message up in their place.
    userLockContentLabelTopConstraint = userLockContentLabel->topAnchor().constraintEqualTo(root->topAnchor(), 330);
    // The message hangs from the root's top, not from the heading, so one constant moves it
    // without regard to the views above. In the login variant the picture spans 120 to 240, the
    // heading starts at 272 and the message at 330.
    for (const auto& constraint : {
             userLockImageView->topAnchor().constraintEqualTo(root->topAnchor(), 120),
             userLockImageView->centerXAnchor().constraintEqualTo(root->centerXAnchor()),
             userLockImageView->widthAnchor().constraintEqualToConstant(120),
             userLockImageView->heightAnchor().constraintEqualToConstant(120),
             title->topAnchor().constraintEqualTo(userLockImageView->bottomAnchor(), 32),
             title->leadingAnchor().constraintEqualTo(root->leadingAnchor(), 32),
             root->trailingAnchor().constraintEqualTo(title->trailingAnchor(), 32),
             userLockContentLabelTopConstraint,
             userLockContentLabel->leadingAnchor().constraintEqualTo(root->leadingAnchor(), 32),
             root->trailingAnchor().constraintEqualTo(userLockContentLabel->trailingAnchor(), 32),
         }) {
        constraint->setActive(true);
    }
    // Kept because viewDidLoad has to hide the heading in the forgot-user-name variant.
    titleLabel_ = title;
}

void UserLockViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    recovery::clearBarWithBackArrow(*this, "UserLockBackItem",
                                    platform::bindWeak(this, &UserLockViewController::backButtonTapped));
    // Serves the login text set in loadView; the other variant passes its own alignment along with
    // its new text.
    userLockContentLabel->setTextAlignment(ui::TextAlignment::center);
    // In this variant the message's top becomes 64 + 80 = 144 instead of 330.
    if (isForgotUserNameFlow) {
        SiteCatalystTaggingHelper::callAdobeTracker(
            Methods::trackSCActionContextData, "Kestrova App Is Locked",
            SiteCatalystTaggingHelper::ContextData{{"prop29", "KESTROVA:U:Login-AppIsLocked"}});
        // The top distance counts from below the bar, where the picture and heading were.
        userLockContentLabelTopConstraint->setConstant(navigationBarBottom + forgotUserNameMessageTop);
        setStyleAndText(*userLockContentLabel, ::Appearance::Style::corvaneBody,
                        localizedString("QK_Forgot_UserName_Lock_Screen_Description"), 0, ui::Color::white(1.0, 0.85),
                        ui::TextAlignment::center);
        // Hidden views keep their constraints, which does no harm here because the message's
        // position does not depend on them.
        userLockImageView->setHidden(true);
        titleLabel_->setHidden(true);
        view()->setBackgroundColor(ui::Color::pattern(setBlueBackgroundGradient()));
    } else {
        recovery::paintGradient(*view());
    }
}

// Runs again when the user returns from a screen that covered this one, so one visit can report
// several page views.
void UserLockViewController::viewDidAppear(bool animated) {
    ui::ViewController::viewDidAppear(animated);
    SiteCatalystTaggingHelper::callAdobeTracker(Methods::trackSCPageViewContextData, siteCatalystPageName,
                                                SiteCatalystTaggingHelper::ContextData{});
}

void UserLockViewController::backButtonTapped() { navigateToPreviousViewController(*this); }
