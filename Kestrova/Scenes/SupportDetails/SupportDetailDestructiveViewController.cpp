/*
 * Turns the plain answer screen into a two-step confirmation. The base class builds and lays out
 * the scroll view, title and answer; this code hangs option rows below them and replaces the bar
 * button's look and action. isCancelPremiumScreen() picks the page names, button title and alert,
 * and is asked again at each of these points, not stored. Control runs from bottomButtonTapped()
 * to one of two alerts, and from the alert's destructive action to a private handler that reports
 * the choice and leaves through the router.
 */
#include "Kestrova/Scenes/SupportDetails/SupportDetailDestructiveViewController.h"

#include "Kestrova/Scenes/ScreenScaffold.h"
#include "Kestrova/Core/AccountManager.h"
#include "Kestrova/Core/Analytics/SiteCatalystTaggingHelper.h"
#include "Kestrova/Core/Constants.h"
#include "Kestrova/UI/DefaultFont.h"
#include "Kestrova/UI/Extensions/AlertControllerExtensions.h"
#include "Kestrova/UI/Extensions/FontExtensions.h"
#include "Kestrova/Core/Extensions/PlainStringExtensions.h"
#include "Kestrova/UI/Extensions/StringExtensions.h"
#include "Kestrova/UI/Extensions/ViewControllerExtensions.h"
#include "Platform/Core/BindWeak.h"
#include "Platform/UI/Navigation/NavigationBar.h"
#include "Platform/UI/Navigation/NavigationController.h"
#include "Platform/UI/Navigation/Storyboard.h"

namespace {
using Methods = SiteCatalystTaggingHelper::AdobeTrackingHelperMethods;
using Context = SiteCatalystTaggingHelper::ContextData;

std::string page(const std::string& path) { return std::string(APP_HEADER) + path; }
}  // namespace

std::shared_ptr<SupportDetailDestructiveViewController> SupportDetailDestructiveViewController::getInstance() {
    return ui::Storyboard::named(SUPPORT_DETAILS_DESTRUCTIVE_STORYBOARD)
        ->instantiate<SupportDetailDestructiveViewController>(SUPPORT_DETAILS_DESTRUCTIVE_STORYBOARD_ID);
}

// setup() is inherited, so this screen gets the same interactor, presenter and router types as the
// plain answer.
std::shared_ptr<SupportDetailDestructiveViewController> SupportDetailDestructiveViewController::create() {
    return platform::Factory::make<SupportDetailDestructiveViewController>();
}

// Compares the shown text, not an id: the entry's name has to come from this same localized key,
// or the screen acts as the delete-account answer. The checks before the dereference cover a
// missing entry and an entry without a name.
bool SupportDetailDestructiveViewController::isCancelPremiumScreen() const {
    return supportItem && supportItem->itemName && *supportItem->itemName == localizedString("QK_Support_FAQ_4");
}

// The base call comes first because it creates the scrollView that the stack is added to. Setting
// belowAnswer is what gives the stack its frame: the base layout pass measures that view and
// places it under the answer.
void SupportDetailDestructiveViewController::loadView() {
    SupportDetailsViewController::loadView();
    optionsStackView = ui::StackView::create();
    optionsStackView->setAxis(ui::LayoutAxis::vertical);
    optionsStackView->setAccessibilityIdentifier("SupportDetailOptionsStack");
    scrollView->addSubview(optionsStackView);
    belowAnswer = optionsStackView;
}

void SupportDetailDestructiveViewController::viewDidLoad() {
    SupportDetailsViewController::viewDidLoad();
    configureStackView();
}

void SupportDetailDestructiveViewController::viewWillAppear(bool animated) {
    SupportDetailsViewController::viewWillAppear(animated);
    SiteCatalystTaggingHelper::callAdobeTracker(
        Methods::trackSCPageViewContextData,
        page(isCancelPremiumScreen() ? "/Settings/FAQs/HowDoICancelPremium" : "/Settings/FAQs/HowDoIDeleteMyAccount"),
        Context{});
}

// Builds one label per option as tab, image, tab, title; a missing title leaves the image alone in
// its row. Rows are added without removing earlier ones, so a second call would show the options
// twice. It needs optionsStackView from loadView().
void SupportDetailDestructiveViewController::configureStackView() {
    if (!supportItem) return;
    for (const auto& option : supportItem->options) {
        ui::AttributedString text("\t");
        text.append(ui::AttributedString::attachment(option.image));
        text.append(ui::AttributedString("\t" + option.title.value_or("")));
        auto label = ui::Label::create();
        label->setAttributedText(text);
        label->setTextColor(ui::Color::rgba(74 / 255.0, 74 / 255.0, 74 / 255.0, 1));
        label->setFont(appFont(DefaultFont::regular, 14));
        optionsStackView->addArrangedSubview(label);
    }
}

CustomInputAccessoryView::InputAccessoryAttributes
SupportDetailDestructiveViewController::createInputAccessoryAttributes() {
    auto title = localizedString(isCancelPremiumScreen() ? "QK_Support_Yes_Cancel_Premium_Button_Title"
                                                         : "QK_Support_Yes_Delete_My_Account_Button_Title");
    CustomInputAccessoryView::InputAccessoryAttributes attributes(std::nullopt, toAttributedString(title));
    attributes.theme = CustomInputAccessoryView::Theme::light;
    // Colour parts run from 0 to 1, so 218, 38 and 81 out of 255 become about 0.85, 0.15 and 0.32.
    attributes.bottomButtonColor = ui::Color::rgba(218 / 255.0, 38 / 255.0, 81 / 255.0, 1);
    return attributes;
}

// Replaces the base action, so this button does not open the support mail. Nothing is changed yet:
// the tap is reported with event61 and an alert is shown; the handler behind the alert's
// destructive action reports event62 and acts.
void SupportDetailDestructiveViewController::bottomButtonTapped() {
    if (isCancelPremiumScreen()) {
        auto name = page("/Settings/FAQs/HowDoICancelPremium");
        SiteCatalystTaggingHelper::callAdobeTracker(Methods::trackSCPageViewContextData, name,
                                                    {{"prop12", name},
                                                     {"prop13", "Yes Cancel Premium"},
                                                     {"eVar41", "Kestrova|CancelPremium"},
                                                     {"event61", "event61"}});
        showCancelPremiumAlert();
    } else {
        auto name = page("/Settings/FAQs/HowDoIDeleteMyAccount");
        SiteCatalystTaggingHelper::callAdobeTracker(Methods::trackSCPageViewContextData, name,
                                                    {{"prop12", name},
                                                     {"prop13", "Delete My Account"},
                                                     {"eVar41", "Kestrova|DeleteMyAccount"},
                                                     {"event61", "event61"}});
        showDeleteAccountAlert();
    }
}

// Cancel gets no handler, so choosing it runs no code of this screen. The delete action is bound
// weakly because the screen keeps the alert in a member; a strong binding would let the two keep
// each other alive.
void SupportDetailDestructiveViewController::showDeleteAccountAlert() {
    auto cancel = ui::AlertAction::create(localizedString("QK_Cancel", "Cancel"), ui::AlertAction::Style::defaultStyle);
    auto remove =
        ui::AlertAction::create(localizedString("QK_Delete", "Delete"), ui::AlertAction::Style::destructive,
                                platform::bindWeak(this, &SupportDetailDestructiveViewController::deleteConfirmed));
    alert = createGenericAlertWithActions(localizedString("QK_Delete_Account"),
                                          localizedString("QK_Delete_Account_Info"), {cancel, remove});
    present(alert, true, [] {
        SiteCatalystTaggingHelper::callAdobeTracker(Methods::trackSCPageViewContextData,
                                                    page("/Settings/FAQs/DeleteMyAccount/Overlay/Confirmation"),
                                                    Context{});
    });
}

// The report goes out before the router is asked to sign out and change screens. Its prop12
// repeats the page name sent when the alert was presented, so the two have to be changed together.
void SupportDetailDestructiveViewController::deleteConfirmed() {
    if (auto stack = navigationController()) stack->navigationBar()->setPrefersLargeTitles(false);
    SiteCatalystTaggingHelper::callAdobeTracker(
        Methods::trackSCActionContextData, "Delete",
        {{"prop12", page("/Settings/FAQs/DeleteMyAccount/Overlay/Confirmation")},
         {"prop13", "Delete"},
         {"eVar41", "Kestrova|DeleteMyAccount"},
         {"event62", "event62"}});
    if (router) router->navigateToLoginScene();
}

// Works like the delete alert, with a weakly bound confirm action. cancelPremiumConfirmed() sends
// this alert's page name again in prop12, so both strings have to stay the same.
void SupportDetailDestructiveViewController::showCancelPremiumAlert() {
    auto noThanks = ui::AlertAction::create(localizedString("QK_No_Thanks"), ui::AlertAction::Style::defaultStyle);
    auto yes = ui::AlertAction::create(
        localizedString("QK_Yes_Cancel"), ui::AlertAction::Style::destructive,
        platform::bindWeak(this, &SupportDetailDestructiveViewController::cancelPremiumConfirmed));
    alert = createGenericAlertWithActions(localizedString("QK_Cancel_Premium"),
                                          localizedString("QK_Cancel_Premium_Info"), {noThanks, yes});
    present(alert, true, [] {
        SiteCatalystTaggingHelper::callAdobeTracker(Methods::trackSCPageViewContextData,
                                                    page("/Settings/FAQs/HowDoICancelPremium?/Overlay/Confirmation"),
                                                    Context{});
    });
}

// Premium is switched off on this device only; the next mailbox list from the service sets it again.
void SupportDetailDestructiveViewController::cancelPremiumConfirmed() {
    // Cleared before the router runs, so the flag is already false when the settings screen comes
    // back.
    AccountManager::sharedInstance().setIsPremiumUser(false);
    SiteCatalystTaggingHelper::callAdobeTracker(
        Methods::trackSCActionContextData, "Yes Cancel Premium",
        {{"prop12", page("/Settings/FAQs/HowDoICancelPremium?/Overlay/Confirmation")},
         {"prop13", "Yes Cancel Premium"},
         {"eVar41", "Kestrova|CancelPremium"},
         {"event62", "event62"},
         {"eVar233", "Free"}});
    // Without a router, or without a settings screen on the stack, this answer stays in view with
    // the flag already cleared.
    if (router) router->navigateToSettingsViewController();
}
