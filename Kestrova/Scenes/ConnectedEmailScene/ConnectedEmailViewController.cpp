/*
 * Turns taps and interactor outcomes into list reloads, alerts and scans. Appearing reloads the
 * table and starts a scan for the newest address in scanning; results come back through the
 * display methods, which redraw from the shared stores rather than from data passed in. Three
 * pieces of state link these calls: the last address whose scan was started, a failure flag that
 * waits for the next successful list before a toast is shown, and the growing delay of a single
 * pending re-fetch. Menu actions go through alerts to the interactor, and navigation goes to the
 * router.
 */
#include "Kestrova/Scenes/ConnectedEmailScene/ConnectedEmailViewController.h"

#include <algorithm>

#include "Kestrova/Scenes/ScreenScaffold.h"
#include "Kestrova/Core/AccountManager.h"
#include "Kestrova/Core/AccountsInScanning.h"
#include "Kestrova/Core/Analytics/SiteCatalystTaggingHelper.h"
#include "Kestrova/UI/Appearance.h"
#include "Kestrova/Core/Constants.h"
#include "Kestrova/UI/CustomActionSheetController/CustomActionSheetAction.h"
#include "Kestrova/UI/CustomActionSheetController/Theme.h"
#include "Kestrova/UI/Extensions/AlertControllerExtensions.h"
#include "Kestrova/UI/Extensions/ColorExtensions.h"
#include "Kestrova/UI/Extensions/FontExtensions.h"
#include "Kestrova/UI/Extensions/NavigationControllerExtensions.h"
#include "Kestrova/UI/Extensions/NavigationTitleExtensions.h"
#include "Kestrova/Core/Extensions/PlainStringExtensions.h"
#include "Kestrova/UI/Extensions/ViewControllerExtensions.h"
#include "Kestrova/Core/GlobalVariables.h"
#include "Kestrova/UI/InAppNotification/InAppNotification.h"
#include "Kestrova/Core/UserDefaultsHelper.h"
#include "Kestrova/Core/PackageResources.h"
#include "Kestrova/Core/Utils.h"
#include "Platform/Core/BindWeak.h"
#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/Text/Text.h"
#include "Platform/UI/App/Application.h"
#include "Platform/UI/Navigation/NavigationController.h"
#include "Platform/UI/Navigation/Storyboard.h"

namespace {
using Methods = SiteCatalystTaggingHelper::AdobeTrackingHelperMethods;
// The emphasised words of the overlay's body: 15 characters from the hundredth.
constexpr int overlayEmphasisStart = 99;
// Together with the start this covers indexes 99 to 113 of the body text, so a change to the
// wording means changing both numbers.
constexpr int overlayEmphasisLength = 15;

// Callers pass the page path as prop12 and the action's name as prop13.
SiteCatalystTaggingHelper::SiteCatalystTagsData tags(const std::string& prop12, const std::string& prop13) {
    SiteCatalystTaggingHelper::SiteCatalystTagsData data;
    data.prop12 = prop12;
    data.prop13 = prop13;
    return data;
}

void pageView(const std::string& name) {
    SiteCatalystTaggingHelper::callAdobeTracker(Methods::trackSCPageViewContextData, name,
                                                SiteCatalystTaggingHelper::ContextData{});
}
}  // namespace

std::shared_ptr<ConnectedEmailViewController> ConnectedEmailViewController::getInstance() {
    return ui::Storyboard::named(CONNECTED_EMAIL_STORYBOARD_ID)
        ->instantiate<ConnectedEmailViewController>(CONNECTED_EMAIL_VC_ID);
}

std::shared_ptr<ConnectedEmailViewController> ConnectedEmailViewController::create() {
    return platform::Factory::make<ConnectedEmailViewController>();
}

ConnectedEmailViewController::ConnectedEmailViewController()
    : siteCatalystPageName(std::string(APP_HEADER) + "/Settings/ConnectedEmails"),
      siteCatalystOverlayPageName(std::string(APP_HEADER) + "/Settings/ConnectedEmails/Overlay") {}

// Connects this screen to its interactor, presenter and router; the taps below still test both
// pointers before using them.
void ConnectedEmailViewController::setup() {
    screen::wire<ConnectedEmailInteractor, ConnectedEmailPresenter, ConnectedEmailRouter>(*this);
}

// Builds the view tree in code. The table's frame is provisional here, since viewDidLayoutSubviews
// sets the real one once the safe area is known.
void ConnectedEmailViewController::loadView() {
    auto root = ui::View::create(ui::Rect({0, 0}, ui::Application::shared().deviceProfile().screenSize));
    root->setBackgroundColor(ui::Color::whiteColor());
    setView(root);
    connectedEmailTableView = ui::TableView::create(root->bounds());
    connectedEmailTableView->setAccessibilityIdentifier("ConnectedEmailTableView");
    connectedEmailTableView->rowHeight = ui::TableView::automaticDimension;
    root->addSubview(connectedEmailTableView);
}

void ConnectedEmailViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    view()->setAccessibilityIdentifier("ConnectedEmailRootView");
    // The helper needs the table that loadView made, so it cannot be created earlier. The screen
    // owns the helper while the helper holds the screen weakly, which avoids an ownership cycle.
    connectedEmailTableViewHelper = ConnectedEmailTableViewHelper::create(
        connectedEmailTableView, std::shared_ptr<ConnectedEmailTableViewHelperDelegate>(platform::strongSelf(this)));
}

void ConnectedEmailViewController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    // The bar is set up again at each appearance because it belongs to the navigation stack, which
    // other screens share. Without a stack these steps are skipped.
    if (auto stack = navigationController()) {
        disableLargeTitle(*stack);
        stack->setNavigationBarHidden(false, false);
        setWhiteNavigationTitle(*stack);
    }
    connectedEmailTableView->setBackgroundColor(ui::Color::clearColor());
    navigationItem().setTitle(localizedString("QK_ConnectedEmail_Screen_Title", "Connected email Title"));
    // The weak binding keeps the back button from holding the screen alive.
    setStandardBackArrow(*this, platform::bindWeak(this, &ConnectedEmailViewController::backButtonTapped));
    connectedEmailTableView->reloadData();
    startScanOfNewestMailbox();
}

// The overlay waits until the screen is on display, because a controller can present another only
// once its own view is in the window.
void ConnectedEmailViewController::viewDidAppear(bool animated) {
    ui::ViewController::viewDidAppear(animated);
    showCustomActionSheetIfNeeded();
    pageView(siteCatalystPageName);
}

void ConnectedEmailViewController::viewDidLayoutSubviews() {
    ui::ViewController::viewDidLayoutSubviews();
    auto bounds = view()->bounds();
    // The first mailbox sits clear of the bar above the list.
    double top = safeAreaInsets().top + 8;
    // With a top inset of 47 the list starts at 55, and a view 800 high leaves it 745. The lower
    // bound of zero prevents a negative height when the view is shorter than the offset.
    connectedEmailTableView->setFrame({0, top, bounds.width(), std::max(0.0, bounds.height() - top)});
}

// Looks only at the last address in the scanning list. With a then b in scanning and a remembered,
// b is started and remembered; appearing again with the same list does nothing. Once the list is
// empty the memory is cleared, so an address that is added again later gets a new scan.
void ConnectedEmailViewController::startScanOfNewestMailbox() {
    auto scanning = AccountsInScanning::sharedInstance().emailsInScanning();
    if (scanning.empty()) {
        lastAddedToScanning_.reset();
        return;
    }
    const auto& newest = scanning.back();
    if (newest == lastAddedToScanning_) return;
    if (interactor) interactor->beginScan(newest);
    lastAddedToScanning_ = newest;
}

// Called from both scan outcomes, so that the same address can be scanned again without the screen
// having to reappear first. While another mailbox is still in scanning the memory stays, which
// keeps the running scan from being started twice.
void ConnectedEmailViewController::clearLastAddedWhenNothingScans() {
    if (AccountsInScanning::sharedInstance().emailsInScanning().empty()) lastAddedToScanning_.reset();
}

void ConnectedEmailViewController::showCustomActionSheetIfNeeded() {
    // The check comes first so that a returning user neither sees the overlay nor has it counted
    // as a page view.
    if (UserDefaultsHelper::hasNavigatedTo(UserDefaultsHelper::UserDefaultsKeys::didNavigateToEmailAccounts)) return;
    pageView(std::string(APP_HEADER) + "Activity/Overlay/SeeMoreOfYourFootprint");
    auto& appearance = ::Appearance::shared();
    auto gotIt = CustomActionSheetAction::create(
        appearance.styleText(
            localizedString("QK_Got_It", "Got it"),
            appearance.styleDefinitionFromStyle(::Appearance::Style::corvaneSubhead, 0, ui::Color::whiteColor())),
        CustomActionSheetActionStyle::proceed, palette::ui4());
    ui::TextAttributes body;
    body.font =
        getDynamicTextFont(appearance.styleDefinitionFromStyle(::Appearance::Style::corvaneBody, 0, palette::t1()), 15);
    body.foregroundColor = palette::t1();
    ui::AttributedString description(localizedString("QK_ConnectedEmail_ActionSheet_Body"), body);
    ui::TextAttributes emphasis;
    emphasis.font = getDynamicTextFont(
        appearance.styleDefinitionFromStyle(::Appearance::Style::corvaneBodyEmphasis, 0, palette::t1()), 15);
    // A shorter translation simply goes without the emphasis.
    description.addAttributes(emphasis, {overlayEmphasisStart, overlayEmphasisLength});
    auto heading = appearance.styleText(
        localizedString("QK_ConnectedEmail_ActionSheet_Heading"),
        appearance.styleDefinitionFromStyle(::Appearance::Style::corvaneHeadline, 0, palette::t1()));
    showCustomActionSheet(*this, heading, description, Theme::basicBlue, {gotIt});
}

// Taps.

void ConnectedEmailViewController::backButtonTapped() {
    if (router) router->moveToPreviousViewController();
}

void ConnectedEmailViewController::selectedAddNewEmail() {
    if (router) router->navigateToAddNewEmailsScene();
}

// The page view is reported even for a row without an address, but no menu opens for it. The
// address is copied into each action, because the actions run after this call has returned.
void ConnectedEmailViewController::onTapEllipsisButton(ui::View&, const std::optional<std::string>& email) {
    pageView(std::string(APP_HEADER) + "/Settings/ConnectedEmails/Overlay/ViewEmailDetails");
    if (!email) return;
    std::vector<std::shared_ptr<ui::AlertAction>> actions = {
        ui::AlertAction::create(localizedString("QK_Cancel", "Cancel"), ui::AlertAction::Style::cancel),
        ui::AlertAction::create(
            localizedString("QK_Remove_Email", "Remove this email"), ui::AlertAction::Style::destructive,
            platform::bindWeak(this, &ConnectedEmailViewController::onTapRemoveEmailButton, *email)),
    };
    // Reconnect is offered only for a mailbox whose stored status asks for a new sign-in; others
    // get just Cancel and Remove.
    if (isSelectedEmailScanFailed(*email)) {
        actions.push_back(ui::AlertAction::create(
            localizedString("QK_Reconnect", "Reconnect"), ui::AlertAction::Style::defaultStyle,
            platform::bindWeak(this, &ConnectedEmailViewController::onTapReconnectButton, *email)));
    }
    present(createGenericActionSheetAlert(std::string(), *email, actions), true);
}

// True when exactly one stored mailbox has this address and the reAuthenticate status. Null
// entries are passed over, and the comparison is exact, including letter case.
bool ConnectedEmailViewController::isSelectedEmailScanFailed(const std::string& selectedEmail) {
    auto mailboxes = AccountManager::sharedInstance().getConnectedEmailAddressArray();
    return std::count_if(mailboxes.begin(), mailboxes.end(), [&](const auto& mailbox) {
               return mailbox && mailbox->status == EmailAccountStatus::reAuthenticate &&
                      mailbox->emailAddress == selectedEmail;
           }) == 1;
}

// Removes nothing by itself: it asks for confirmation, and only the destructive button leads to
// removeEmail.
void ConnectedEmailViewController::onTapRemoveEmailButton(const std::string& email) {
    SiteCatalystTaggingHelper::callAdobeTracker(
        Methods::trackSCActionContextData, "Remove Email",
        tags(siteCatalystOverlayPageName + "/ViewEmailDetails", "Remove Email"));
    auto removePage = siteCatalystOverlayPageName + "/RemoveEmail";
    std::vector<std::shared_ptr<ui::AlertAction>> actions = {
        ui::AlertAction::create(localizedString("QK_Cancel", "Cancel"), ui::AlertAction::Style::defaultStyle),
        ui::AlertAction::create(localizedString("QK_Remove_Button_Text", "Remove"), ui::AlertAction::Style::destructive,
                                [weak = platform::weakSelf(this), email, removePage](ui::AlertAction&) {
                                    // The tap is tracked before the weak pointer is locked, so it
                                    // is counted even if the screen has gone; the removal itself
                                    // needs the screen.
                                    SiteCatalystTaggingHelper::callAdobeTracker(Methods::trackSCActionContextData,
                                                                                "Remove", tags(removePage, "Remove"));
                                    if (auto self = weak.lock()) self->removeEmail(email);
                                }),
    };
    pageView(removePage);
    removeAlert =
        createGenericAlertWithActions(localizedString("QK_Remove_Alert_Title", "Remove email"),
                                      localizedString("QK_Remove_Email_Alert_Body", "Remove email message"), actions);
    present(removeAlert, true);
}

void ConnectedEmailViewController::removeEmail(const std::string& selectedEmail) {
    if (interactor) interactor->removeSelectedEmail(selectedEmail);
}

void ConnectedEmailViewController::onTapReconnectButton(const std::string& selectedEmail) {
    SiteCatalystTaggingHelper::callAdobeTracker(
        Methods::trackSCActionContextData, localizedString("QK_Remove_Button_Text", "Remove"),
        tags(siteCatalystOverlayPageName + "/ViewEmailDetails", "Reconnect Email"));
    // The provider word in any letter case names the provider ("Outlook.com" is Outlook). A text without "@"
    // is all domain.
    const auto at = selectedEmail.rfind('@');
    const auto domain = at == std::string::npos ? selectedEmail : selectedEmail.substr(at + 1);
    const auto label = platform::text::lowercased(domain.substr(0, domain.find('.')));
    // An unsupported provider ends the reconnect here, before any shared state changes.
    if (!isValidEmailDomain(label)) return;
    if (!interactor) return;
    // The provider and the prompt flag are set before handleReconnect, so both are in place when
    // the sign-in begins.
    interactor->setupEmailProvider(label);
    GlobalVariables::isUserPromptPresent() = true;
    interactor->handleReconnect(platform::strongSelf(this), selectedEmail);
}

// Outcomes.

void ConnectedEmailViewController::displayNewEmailAdded() {
    // Cleared before the list is requested, so an earlier failure does not raise a toast when this
    // list arrives.
    scanFailed_ = false;
    clearLastAddedWhenNothingScans();
    if (interactor) interactor->getConnectedEmails();
}

void ConnectedEmailViewController::displayResponseError(const std::string&) {
    // Only records the failure. The toast waits for displayConnectedEmails, when fresh statuses
    // can tell which kind of failure to show.
    scanFailed_ = true;
    clearLastAddedWhenNothingScans();
    connectedEmailTableView->reloadData();
    scheduleRefetch();
}

// Failures in a row wait 5, 10, 20, 40 and then 60 seconds, and stay at 60 until a list arrives. A
// failure reported while a re-fetch is pending adds no second timer and does not lengthen the
// delay.
void ConnectedEmailViewController::scheduleRefetch() {
    if (refetchPending_) return;
    refetchPending_ = true;
    double delay = nextRefetchDelay_;
    nextRefetchDelay_ = std::min(nextRefetchDelay_ * 2, longestRefetchDelay);
    platform::DispatchQueue::main().asyncAfter(delay, [weak = platform::weakSelf(this)] {
        auto self = weak.lock();
        if (!self) return;
        // Cleared before the early return and the fetch, so that a failure of this fetch can
        // schedule the next one.
        self->refetchPending_ = false;
        // A screen that has left its stack fetches nothing more.
        if (!self->navigationController()) return;
        if (self->interactor) self->interactor->getConnectedEmails();
    });
}

void ConnectedEmailViewController::displayConnectedEmails() {
    // A list that arrives ends the run of failures, so the next one waits 5 seconds again.
    nextRefetchDelay_ = refetchDelay;
    if (scanFailed_) {
        auto listed = ConnectedEmailTableViewHelper::getConnectedEmailsFilteringInScanning();
        // One listed mailbox needing a new sign-in is enough to choose the credentials toast.
        // Mailboxes still in scanning are left out, as their status is not settled yet.
        bool mustSignInAgain = std::any_of(listed.begin(), listed.end(), [](const auto& mailbox) {
            return mailbox->status == EmailAccountStatus::reAuthenticate;
        });
        InAppNotification::show(mustSignInAgain
                                    ? InAppNotification::NotificationType::connectedEmailFailedWithInvalidCredentials
                                    : InAppNotification::NotificationType::connectedEmailIsFailure);
        // Reset after the toast so that one failure is announced once, however many lists follow.
        scanFailed_ = false;
    }
    connectedEmailTableView->reloadData();
}

void ConnectedEmailViewController::displayConnectedEmailsError() { connectedEmailTableView->reloadData(); }

// Reports a failed removal. Retry goes straight to removeEmail with the same address, without
// asking for confirmation again, and a missing message leaves the body empty.
void ConnectedEmailViewController::displayError(const std::optional<std::string>& message, const std::string& email) {
    std::vector<std::shared_ptr<ui::AlertAction>> actions = {
        ui::AlertAction::create(localizedString("QK_Cancel", "Cancel"), ui::AlertAction::Style::defaultStyle),
        ui::AlertAction::create(localizedString("QK_Retry", "Try Again"), ui::AlertAction::Style::defaultStyle,
                                platform::bindWeak(this, &ConnectedEmailViewController::removeEmail, email)),
    };
    removeAlert = createGenericAlertWithActions(localizedString("QK_Remove_Email_Unsuccessful", "Remove email"),
                                                message.value_or(""), actions);
    present(removeAlert, true);
}

void ConnectedEmailViewController::displayRemoveAccountCompleted() { connectedEmailTableView->reloadData(); }

// The table is redrawn first, then the scan is started if the newest address in scanning is not
// the one already remembered.
void ConnectedEmailViewController::displayReconnectSignedIn() {
    connectedEmailTableView->reloadData();
    startScanOfNewestMailbox();
}

void ConnectedEmailViewController::displayReconnectWrongMailbox(const std::string& message) {
    present(createAlert(localizedString("QK_ConnectedEmail_Reconnect_Wrong_Mailbox_Title"), message), true);
}
