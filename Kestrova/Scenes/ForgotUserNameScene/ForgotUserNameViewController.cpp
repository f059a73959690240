/*
 * Builds the found-user-name screen in code and fills it from `userName`. loadView creates the
 * label with a neutral sentence, and viewDidLoad replaces that sentence once, so the name has to
 * be set before the view loads. The copy button and the router read `userName` again when they are
 * used. Leaving through Done goes through the router, which takes the name from this screen.
 */
#include "Kestrova/Scenes/ForgotUserNameScene/ForgotUserNameViewController.h"

#include "Kestrova/Scenes/Recovery/RecoveryViews.h"
#include "Kestrova/Scenes/ScreenScaffold.h"
#include "Kestrova/Core/Analytics/SiteCatalystTaggingHelper.h"
#include "Kestrova/UI/Appearance.h"
#include "Kestrova/Core/Constants.h"
#include "Kestrova/UI/DefaultFont.h"
#include "Kestrova/UI/Extensions/FontExtensions.h"
#include "Kestrova/UI/Extensions/GeneratedImages.h"
#include "Kestrova/UI/Extensions/LabelExtensions.h"
#include "Kestrova/UI/Extensions/NavigationControllerExtensions.h"
#include "Kestrova/Core/Extensions/PlainStringExtensions.h"
#include "Platform/UI/Navigation/BarItems.h"
#include "Platform/UI/App/Pasteboard.h"
#include "Platform/UI/Navigation/Storyboard.h"
#include "Platform/Core/BindWeak.h"

namespace {
using Methods = SiteCatalystTaggingHelper::AdobeTrackingHelperMethods;
}

std::shared_ptr<ForgotUserNameViewController> ForgotUserNameViewController::getInstance() {
    return ui::Storyboard::named(FORGOT_USERNAME_STORYBOARD)
        ->instantiate<ForgotUserNameViewController>(FORGOT_USERNAME_STORYBOARD_ID);
}

std::shared_ptr<ForgotUserNameViewController> ForgotUserNameViewController::create() {
    // The constructor is protected and the factory is a friend, so outside code gets its instances
    // through here or getInstance.
    return platform::Factory::make<ForgotUserNameViewController>();
}

// The page name is const and so has to be built here; the tracking calls below append their own
// suffixes to it.
ForgotUserNameViewController::ForgotUserNameViewController()
    : siteCatalystPageName(std::string(APP_HEADER) + "/Login/NeedHelp") {}

void ForgotUserNameViewController::setup() {
    screen::wire<ForgotUserNameInteractor, ForgotUserNamePresenter, ForgotUserNameRouter>(*this);
}

void ForgotUserNameViewController::loadView() {
    auto root = recovery::makeRootView(*this);
    auto title =
        recovery::heading(localizedString("QK_Found_Username_Title", "We found your username"), "ForgotUserNameTitle");
    userNameLabel = recovery::bodyText(localizedString("QK_Found_Username_Placeholder", "Your username is ready."),
                                       "ForgotUserNameLabel");
    auto copy =
        recovery::choiceButton(localizedString("QK_Copy_Username", "Copy username"), "ForgotUserNameCopyButton");
    // The screen owns its view, and the view owns this button, so a strong reference back to the
    // screen would keep all three alive. The weak binding avoids that cycle.
    copy->addAction(ui::ControlEvent::touchUpInside,
                    platform::bindWeak(this, &ForgotUserNameViewController::copyToClipboardButtonPressed));
    // The views join root before any constraint is activated, because the constraints tie them to
    // root and to one another.
    for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{title, userNameLabel, copy})
        root->addSubview(view);
    // Only the title is pinned to root; the label and the button take their side edges from it, so
    // a change to its margins moves all three. The trailing constraint starts from root to keep
    // its constant positive: on a root 390 wide the title runs from 32 to 358, which is 326 wide.
    for (const auto& constraint : {
             title->topAnchor().constraintEqualTo(root->topAnchor(), 96),
             title->leadingAnchor().constraintEqualTo(root->leadingAnchor(), 32),
             root->trailingAnchor().constraintEqualTo(title->trailingAnchor(), 32),
             userNameLabel->topAnchor().constraintEqualTo(title->bottomAnchor(), 20),
             userNameLabel->leadingAnchor().constraintEqualTo(title->leadingAnchor()),
             userNameLabel->trailingAnchor().constraintEqualTo(title->trailingAnchor()),
             copy->topAnchor().constraintEqualTo(userNameLabel->bottomAnchor(), 36),
             copy->leadingAnchor().constraintEqualTo(title->leadingAnchor()),
             copy->trailingAnchor().constraintEqualTo(title->trailingAnchor()),
             copy->heightAnchor().constraintEqualToConstant(52),
         }) {
        constraint->setActive(true);
    }
    auto done = ui::BarButtonItem::create(localizedString("QK_Done", "Done"),
                                          platform::bindWeak(this, &ForgotUserNameViewController::doneButtonPressed));
    done->accessibilityIdentifier = "ForgotUserNameDoneItem";
    recovery::styleBarItemTitle(*done);
    navigationItem().setRightBarButtonItem(done);
}

void ForgotUserNameViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    view()->setBackgroundColor(ui::Color::pattern(setBlueBackgroundGradient()));
    if (auto stack = navigationController()) makeNavigationBarClear(*stack);
    navigationItem().setHidesBackButton(true);
    // Without a name the label keeps the placeholder sentence from loadView, rather than showing a
    // sentence with a gap in it.
    if (userName.empty()) return;
    setStyleAndText(*userNameLabel, ::Appearance::Style::corvaneBody, localizedString("QK_UserName_Text", "", userName),
                    0, ui::Color::whiteColor());
}

void ForgotUserNameViewController::viewDidAppear(bool animated) {
    ui::ViewController::viewDidAppear(animated);
    // Sent on every appearance, so coming back to this screen from one pushed above it counts as
    // another page view.
    SiteCatalystTaggingHelper::callAdobeTracker(
        Methods::trackSCPageViewContextData, siteCatalystPageName + "/FoundUsername",
        SiteCatalystTaggingHelper::ContextData{{"eVar41", "Kestrova|ForgotUsername"}, {"event62", "event62"}});
}

void ForgotUserNameViewController::copyToClipboardButtonPressed() {
    // The tap is reported before the name is looked at, so it is counted even when there is
    // nothing to copy.
    SiteCatalystTaggingHelper::callAdobeTracker(
        Methods::trackSCActionContextData, "Copy username to clipboard",
        SiteCatalystTaggingHelper::ContextData{{"prop12", siteCatalystPageName + "/ForgotUsername"},
                                               {"prop13", "CopyUsernameToClipboard"}});
    if (userName.empty()) {
        // Earlier pasteboard content is removed, so that a paste after this tap can't insert some
        // unrelated text as the user name.
        ui::Pasteboard::clear();
    } else {
        ui::Pasteboard::setString(userName);
    }
}

void ForgotUserNameViewController::doneButtonPressed() {
    if (router) router->navigateToLoginScene();
}
