/*
 * Builds the need-help menu in code and turns its two buttons into an analytics report followed by
 * a router call. loadView() makes the views and binds their taps, viewDidLoad() adds the
 * background and the back arrow, and viewDidAppear() reports the page view. The page name set in
 * the constructor is shared by the page report and by both tap reports. The handlers hold the
 * screen weakly and test the router before they use it, so a tap on an unwired screen is still
 * reported but opens nothing.
 */
#include "Kestrova/Scenes/NeedHelpLoginScene/NeedHelpLoginViewController.h"

#include "Kestrova/Scenes/Recovery/RecoveryViews.h"
#include "Kestrova/Scenes/ScreenScaffold.h"
#include "Kestrova/Core/Analytics/SiteCatalystTaggingHelper.h"
#include "Kestrova/Core/Constants.h"
#include "Kestrova/Core/Extensions/PlainStringExtensions.h"
#include "Kestrova/UI/Extensions/ViewControllerExtensions.h"
#include "Platform/UI/Navigation/Storyboard.h"

namespace {
using Methods = SiteCatalystTaggingHelper::AdobeTrackingHelperMethods;
}

// One constant serves both as the storyboard's name and as the screen's id inside it, so the
// registration has to use it for both.
std::shared_ptr<NeedHelpLoginViewController> NeedHelpLoginViewController::getInstance() {
    return ui::Storyboard::named(NEED_HELP_LOGIN_VIEWCONTROLLER_ID)
        ->instantiate<NeedHelpLoginViewController>(NEED_HELP_LOGIN_VIEWCONTROLLER_ID);
}

std::shared_ptr<NeedHelpLoginViewController> NeedHelpLoginViewController::create() {
    return platform::Factory::make<NeedHelpLoginViewController>();
}

// The name is const because the tap reports are built from it: a tap on the first button sends
// APP_HEADER followed by "/Login/NeedHelp/Forgot Password" as prop12. Changing the path here
// changes the page report and both tap reports together.
NeedHelpLoginViewController::NeedHelpLoginViewController()
    : siteCatalystPageName(std::string(APP_HEADER) + "/Login/NeedHelp") {}

void NeedHelpLoginViewController::setup() {
    screen::wire<NeedHelpLoginInteractor, NeedHelpLoginPresenter, NeedHelpLoginRouter>(*this);
}

void NeedHelpLoginViewController::loadView() {
    auto root = recovery::makeRootView(*this);
    auto title =
        recovery::heading(localizedString("QK_Need_Help_Title", "Need help logging in?"), "NeedHelpLoginTitle");
    auto subtitle = recovery::bodyText(localizedString("QK_Need_Help_Subtitle", "Tell us what you need help with"),
                                       "NeedHelpLoginSubtitle");
    auto forgotPassword = recovery::choiceButton(localizedString("QK_Need_Help_Forgot_Password", "Forgot password"),
                                                 "NeedHelpLoginForgotPasswordButton");
    // The button belongs to the view tree that this screen owns, so a strong reference back to the
    // screen would form a cycle and keep both alive. The weak binding avoids that.
    forgotPassword->addAction(ui::ControlEvent::touchUpInside,
                              platform::bindWeak(this, &NeedHelpLoginViewController::forgotPasswordTapped));
    auto forgotUserName = recovery::choiceButton(localizedString("QK_Need_Help_Forgot_Username", "Forgot username"),
                                                 "NeedHelpLoginForgotUserNameButton");
    forgotUserName->addAction(ui::ControlEvent::touchUpInside,
                              platform::bindWeak(this, &NeedHelpLoginViewController::forgotUserNameTapped));
    // The views join the root before any constraint is switched on, because a constraint between
    // two views needs them to share an ancestor. The list type is spelled out so that pointers to
    // different view classes can stand in one list.
    for (const auto& view :
         std::initializer_list<std::shared_ptr<ui::View>>{title, subtitle, forgotPassword, forgotUserName})
        root->addSubview(view);
    // Only the title is tied to the root's sides; the other three views copy its edges, so a new
    // side margin is set in one place. The trailing constraint runs from the root to the title to
    // keep its constant positive: in a root 320 wide the title spans 32 to 288. Downwards each
    // view hangs from the one above, so a taller subtitle moves both buttons, and the second
    // button starts 52 + 16 = 68 below the top of the first.
    for (const auto& constraint : {
             title->topAnchor().constraintEqualTo(root->topAnchor(), 96),
             title->leadingAnchor().constraintEqualTo(root->leadingAnchor(), 32),
             root->trailingAnchor().constraintEqualTo(title->trailingAnchor(), 32),
             subtitle->topAnchor().constraintEqualTo(title->bottomAnchor(), 12),
             subtitle->leadingAnchor().constraintEqualTo(title->leadingAnchor()),
             subtitle->trailingAnchor().constraintEqualTo(title->trailingAnchor()),
             forgotPassword->topAnchor().constraintEqualTo(subtitle->bottomAnchor(), 40),
             forgotPassword->leadingAnchor().constraintEqualTo(title->leadingAnchor()),
             forgotPassword->trailingAnchor().constraintEqualTo(title->trailingAnchor()),
             forgotPassword->heightAnchor().constraintEqualToConstant(52),
             forgotUserName->topAnchor().constraintEqualTo(forgotPassword->bottomAnchor(), 16),
             forgotUserName->leadingAnchor().constraintEqualTo(title->leadingAnchor()),
             forgotUserName->trailingAnchor().constraintEqualTo(title->trailingAnchor()),
             forgotUserName->heightAnchor().constraintEqualToConstant(52),
         }) {
        constraint->setActive(true);
    }
}

void NeedHelpLoginViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    recovery::paintGradient(*view());
    recovery::clearBarWithBackArrow(*this, "NeedHelpLoginBackItem",
                                    platform::bindWeak(this, &NeedHelpLoginViewController::backButtonTapped));
}

// Reported here and not in viewDidLoad(), which runs once per loaded view: coming back from a
// pushed screen makes the menu appear again and counts as a new page view.
void NeedHelpLoginViewController::viewDidAppear(bool animated) {
    ui::ViewController::viewDidAppear(animated);
    SiteCatalystTaggingHelper::callAdobeTracker(Methods::trackSCPageViewContextData, siteCatalystPageName,
                                                SiteCatalystTaggingHelper::ContextData{});
}

void NeedHelpLoginViewController::backButtonTapped() { navigateToPreviousViewController(*this); }

// The report is sent before the router is asked, so the choice is recorded even when the push does
// not happen.
void NeedHelpLoginViewController::forgotPasswordTapped() {
    SiteCatalystTaggingHelper::callAdobeTracker(
        Methods::trackSCActionContextData, "Forgot Password",
        SiteCatalystTaggingHelper::ContextData{{"prop12", siteCatalystPageName + "/Forgot Password"},
                                               {"prop13", "Forgot Password"},
                                               {"eVar41", "Kestrova|ForgotPassword"},
                                               {"event61", "event61"}});
    if (router) router->navigateToForgotPasswordValidateUser();
}

// Follows the same order as forgotPasswordTapped() with its own labels. The router then marks the
// phone-number screen, so the choice made here is known there.
void NeedHelpLoginViewController::forgotUserNameTapped() {
    SiteCatalystTaggingHelper::callAdobeTracker(
        Methods::trackSCActionContextData, "Forgot Username",
        SiteCatalystTaggingHelper::ContextData{{"prop12", siteCatalystPageName + "/Forgot Username"},
                                               {"prop13", "Forgot Username"},
                                               {"eVar41", "Kestrova|ForgotUsername"},
                                               {"event61", "event61"}});
    if (router) router->navigateToSignUpPhoneNumberScene();
}
