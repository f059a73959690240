/*
 * Shows which mailbox is to be connected, starts its sign-in and reacts to the outcome.
 * viewWillAppear reads the address and provider from the session record of the current flow, and
 * bottomButtonTapped branches on that provider. Gmail and Outlook go through the interactor, whose
 * answer comes back by the presenter to one of the displayOAuth methods, while Yahoo goes to a web
 * page by the router. A deep link can open a fresh instance marked as failed, which shows an alert
 * as it appears.
 */
#include "Kestrova/Scenes/SignUpFlow/SyncEmailsScene/SignupSyncInboxScene/SignupSyncInboxViewController.h"

#include "Kestrova/Scenes/ScreenScaffold.h"
#include "Kestrova/Scenes/SignUpFlow/SignUpVerificationViews.h"
#include "Kestrova/Scenes/SignUpFlow/SyncEmailsScene/SyncEmailsViews.h"
#include "Kestrova/UI/Appearance.h"
#include "Kestrova/UI/Extensions/LabelExtensions.h"
#include "Kestrova/Core/AccountsInScanning.h"
#include "Kestrova/UI/ActivityIndicatorView/LoadingIndicator.h"
#include "Kestrova/Core/Analytics/SiteCatalystTaggingHelper.h"
#include "Kestrova/UI/AppHelper.h"
#include "Kestrova/Core/AppTimer.h"
#include "Kestrova/Core/Constants.h"
#include "Kestrova/Core/DeeplinkUrl.h"
#include "Kestrova/UI/DefaultFont.h"
#include "Kestrova/UI/Extensions/AlertControllerExtensions.h"
#include "Kestrova/UI/Extensions/FontExtensions.h"
#include "Kestrova/UI/Extensions/NavigationControllerExtensions.h"
#include "Kestrova/Core/Extensions/PlainStringExtensions.h"
#include "Kestrova/UI/Extensions/StringExtensions.h"
#include "Kestrova/Core/GlobalVariables.h"
#include "Kestrova/Core/KestrovaManager.h"
#include "Kestrova/Core/Utils.h"
#include "Platform/UI/App/Application.h"
#include "Platform/UI/Navigation/NavigationBar.h"
#include "Platform/UI/Navigation/NavigationController.h"
#include "Platform/UI/Navigation/Storyboard.h"

namespace {
using Methods = SiteCatalystTaggingHelper::AdobeTrackingHelperMethods;

constexpr double sideInset = signupviews::margin;
// Measured from the top of the content view to the counter. The heading is placed from the
// counter's top edge, so a change here moves both.
constexpr double stepCounterTop = 88;
// The divisor is 255.0 because 55 / 255 in whole numbers would be 0.
ui::Color mainButtonColor() { return ui::Color::rgba(55 / 255.0, 106 / 255.0, 251 / 255.0, 1); }
ui::Color linkBlue() { return ui::Color::rgba(8 / 255.0, 174 / 255.0, 1.0, 1); }

// Makes a rounded box of white at 0.12 opacity, so the blue page shows through. It has no size or
// place of its own: autoresizing translation is off, and the caller must add the constraints.
std::shared_ptr<ui::View> panel(const std::string& identifier) {
    auto view = ui::View::create();
    view->setBackgroundColor(ui::Color::white(1.0, 0.12));
    view->layer().cornerRadius = 10;
    view->setAccessibilityIdentifier(identifier);
    view->setTranslatesAutoresizingMaskIntoConstraints(false);
    return view;
}
}  // namespace

std::shared_ptr<SignupSyncInboxViewController> SignupSyncInboxViewController::getInstance() {
    return ui::Storyboard::named(SIGNUP_SYNC_INBOX_STORYBOARD_ID)
        ->instantiate<SignupSyncInboxViewController>(SIGNUP_SYNC_INBOX_VC_ID);
}

std::shared_ptr<SignupSyncInboxViewController> SignupSyncInboxViewController::create() {
    return platform::Factory::make<SignupSyncInboxViewController>();
}

// The page name is fixed at construction and sent with the page view and both tap reports, which
// ties them to one page.
SignupSyncInboxViewController::SignupSyncInboxViewController()
    : siteCatalystPageName(std::string(APP_HEADER) + "/SignUp/AllowSync") {}

void SignupSyncInboxViewController::setup() {
    screen::wire<SignupSyncInboxInteractor, SignupSyncInboxPresenter, SignupSyncInboxRouter>(*this);
}

// Works in a fixed order: create the views, add them to their parents, then activate the
// constraints, since views can be tied to each other only once they share an ancestor. Views
// needed again later are kept in members, the rest stay local.
void SignupSyncInboxViewController::loadView() {
    auto root = syncemails::makeRootView(*this, syncemails::Background::blue);
    backgroundScrollView = ui::ScrollView::create();
    backgroundScrollView->showsVerticalScrollIndicator = false;
    // The content is exactly as tall as the root, so there is nothing to scroll; this lets the
    // page give way to a drag all the same.
    backgroundScrollView->alwaysBounceVertical = true;
    backgroundScrollView->setAccessibilityIdentifier("SignupSyncInboxScrollView");
    backgroundScrollView->setTranslatesAutoresizingMaskIntoConstraints(false);
    root->addSubview(backgroundScrollView);
    auto content = ui::View::create();
    content->setTranslatesAutoresizingMaskIntoConstraints(false);
    backgroundScrollView->addSubview(content);

    // The last step's counter and heading stand where, and as, those of the steps before it do.
    screenNumber = syncemails::wrappingLabel("SignupSyncInboxScreenNumber");
    setStyleAndText(*screenNumber, ::Appearance::Style::onboardingPage,
                    localizedString("QK_Signup_Sync_PageCount", "8/8"), 0, ui::Color::white(1.0, 0.7));
    headingText = syncemails::wrappingLabel("SignupSyncInboxHeading");
    auto description = syncemails::wrappingLabel("SignupSyncInboxDescription");
    description->setFont(appFont(DefaultFont::regular, 15));
    description->setTextColor(ui::Color::white(1.0, 0.85));
    description->setText(localizedString("QK_Signup_Sync_Description"));

    auto mailbox = panel("SignupSyncInboxMailboxPanel");
    auto caption = syncemails::wrappingLabel("SignupSyncInboxEmailCaption");
    caption->setFont(appFont(DefaultFont::medium, 12));
    caption->setTextColor(ui::Color::white(1.0, 0.7));
    caption->setText(localizedString("QK_Signup_Sync_Email_Caption"));
    // Left without text here, because the address depends on the flow and is filled in by
    // viewWillAppear.
    emailAddress = syncemails::wrappingLabel("SignupSyncInboxEmailAddress");
    emailAddress->setFont(appFont(DefaultFont::medium, 17));
    emailAddress->setTextColor(ui::Color::whiteColor());
    mailbox->addSubview(caption);
    mailbox->addSubview(emailAddress);

    loginView = panel("SignupSyncInboxLoginView");
    auto loginInfo = syncemails::wrappingLabel("SignupSyncInboxLoginInfo");
    loginInfo->setFont(appFont(DefaultFont::regular, 14));
    loginInfo->setTextColor(ui::Color::whiteColor());
    loginInfo->setText(localizedString("QK_Signup_Sync_Provider_Login_Info"));
    loginView->addSubview(loginInfo);

    learnMore = ui::Button::create(ui::Button::Type::custom);
    learnMore->setTitleColor(linkBlue());
    learnMore->titleLabel()->setFont(appFont(DefaultFont::medium, 15));
    learnMore->setAccessibilityIdentifier("SignupSyncInboxLearnMore");
    learnMore->setTranslatesAutoresizingMaskIntoConstraints(false);
    // Bound weakly, so the button inside the screen's own view tree does not keep the screen
    // alive.
    learnMore->addAction(ui::ControlEvent::touchUpInside,
                         platform::bindWeak(this, &SignupSyncInboxViewController::learnMoreTapped));

    for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{screenNumber, headingText, description,
                                                                             mailbox, loginView, learnMore})
        content->addSubview(view);

    // Trailing pairs name the outer view first so that insets stay positive. The panels have no
    // fixed height: each bottom edge follows its inner text, plus 14 for the mailbox and 12 for
    // the login information, so longer text makes a panel grow and pushes down what hangs below
    // it. Content takes its width and height from the root, not from the scroll view, whose own
    // content size follows from its children.
    syncemails::activate({
        backgroundScrollView->topAnchor().constraintEqualTo(root->topAnchor()),
        backgroundScrollView->bottomAnchor().constraintEqualTo(root->bottomAnchor()),
        backgroundScrollView->leadingAnchor().constraintEqualTo(root->leadingAnchor()),
        backgroundScrollView->trailingAnchor().constraintEqualTo(root->trailingAnchor()),
        content->topAnchor().constraintEqualTo(backgroundScrollView->topAnchor()),
        content->leadingAnchor().constraintEqualTo(backgroundScrollView->leadingAnchor()),
        content->widthAnchor().constraintEqualTo(root->widthAnchor()),
        content->heightAnchor().constraintEqualTo(root->heightAnchor()),
        screenNumber->topAnchor().constraintEqualTo(content->topAnchor(), stepCounterTop),
        screenNumber->leadingAnchor().constraintEqualTo(content->leadingAnchor(), sideInset),
        headingText->topAnchor().constraintEqualTo(screenNumber->topAnchor(), signupviews::titleTopBelowCounter),
        headingText->leadingAnchor().constraintEqualTo(content->leadingAnchor(), sideInset),
        content->trailingAnchor().constraintEqualTo(headingText->trailingAnchor(), sideInset),
        description->topAnchor().constraintEqualTo(headingText->bottomAnchor(), 14),
        description->leadingAnchor().constraintEqualTo(headingText->leadingAnchor()),
        description->trailingAnchor().constraintEqualTo(headingText->trailingAnchor()),
        mailbox->topAnchor().constraintEqualTo(description->bottomAnchor(), 28),
        mailbox->leadingAnchor().constraintEqualTo(headingText->leadingAnchor()),
        mailbox->trailingAnchor().constraintEqualTo(headingText->trailingAnchor()),
        caption->topAnchor().constraintEqualTo(mailbox->topAnchor(), 14),
        caption->leadingAnchor().constraintEqualTo(mailbox->leadingAnchor(), 16),
        mailbox->trailingAnchor().constraintEqualTo(caption->trailingAnchor(), 16),
        emailAddress->topAnchor().constraintEqualTo(caption->bottomAnchor(), 4),
        emailAddress->leadingAnchor().constraintEqualTo(caption->leadingAnchor()),
        emailAddress->trailingAnchor().constraintEqualTo(caption->trailingAnchor()),
        mailbox->bottomAnchor().constraintEqualTo(emailAddress->bottomAnchor(), 14),
        loginView->topAnchor().constraintEqualTo(mailbox->bottomAnchor(), 12),
        loginView->leadingAnchor().constraintEqualTo(headingText->leadingAnchor()),
        loginView->trailingAnchor().constraintEqualTo(headingText->trailingAnchor()),
        loginInfo->topAnchor().constraintEqualTo(loginView->topAnchor(), 12),
        loginInfo->leadingAnchor().constraintEqualTo(loginView->leadingAnchor(), 16),
        loginView->trailingAnchor().constraintEqualTo(loginInfo->trailingAnchor(), 16),
        loginView->bottomAnchor().constraintEqualTo(loginInfo->bottomAnchor(), 12),
        learnMore->leadingAnchor().constraintEqualTo(headingText->leadingAnchor()),
        learnMore->heightAnchor().constraintEqualToConstant(44),
    });
    // Two rival places for the link, kept out of the list above because they cannot both hold. The
    // login panel starts 12 below the mailbox panel, so 20 below its bottom is at least 32 below
    // the mailbox, while the other constraint asks for exactly 20.
    learnMoreBelowLoginView_ = learnMore->topAnchor().constraintEqualTo(loginView->bottomAnchor(), 20);
    learnMoreBelowMailbox_ = learnMore->topAnchor().constraintEqualTo(mailbox->bottomAnchor(), 20);
    // One of the two has to be active from the start, or the link would have no vertical position
    // until viewWillAppear chooses.
    learnMoreBelowMailbox_->setActive(true);
}

void SignupSyncInboxViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    navigationItem().setTitle(std::string());
    setStyleAndText(*headingText, ::Appearance::Style::onboardingHeader,
                    localizedString("QK_Signup_Sync_Header", "heading"), 0, ui::Color::whiteColor());
    learnMore->setTitle(localizedString("QK_Signup_Sync_Learn_More", "learn more"));
}

// Everything that depends on the flow or the mailbox is set here and not in viewDidLoad, so it is
// brought up to date each time the screen returns. If the session holds no mailbox, the address
// and provider keep their earlier values.
void SignupSyncInboxViewController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    ui::Application::shared().statusBarStyle = ui::StatusBarStyle::lightContent;
    // Waiting for a provider's sign-in page must not sign the user out.
    AppTimer::setIsTimeoutEnabled(false);
    auto stack = navigationController();
    // Sign-up keeps a transparent bar with white items and shows the step counter. The other flow
    // hides both, as its screen is not one of the numbered steps.
    if (GlobalVariables::isSignUpFlow()) {
        if (stack) {
            stack->setNavigationBarHidden(false, false);
            makeNavigationBarClear(*stack);
            stack->navigationBar()->setTintColor(ui::Color::whiteColor());
        }
        screenNumber->setHidden(false);
        if (KestrovaManager::user()) {
            const auto& address = KestrovaManager::user()->email();
            // Worked out from the address itself, whereas the other flow takes the provider
            // already recorded with the mailbox.
            emailProvider = Utils::getEmailProvider(address);
            emailAddress->setText(address);
        }
    } else {
        if (stack) stack->setNavigationBarHidden(true, false);
        screenNumber->setHidden(true);
        if (KestrovaManager::connectedEmail()) {
            // A mailbox always carries the provider its address was classified as.
            emailProvider = KestrovaManager::connectedEmail()->emailProviderModel.emailProvider.value_or(
                EmailProvider::invalidEmail);
            emailAddress->setText(KestrovaManager::connectedEmail()->email);
        }
    }
    bool showsLoginView = emailProvider == EmailProvider::yahoo;
    // A hidden view keeps its constraints and its space, so hiding the panel alone would leave a
    // gap. That is why the link is moved up to the mailbox panel as well.
    loginView->setHidden(!showsLoginView);
    auto& shown = showsLoginView ? learnMoreBelowLoginView_ : learnMoreBelowMailbox_;
    auto& other = showsLoginView ? learnMoreBelowMailbox_ : learnMoreBelowLoginView_;
    // Switched off before the other is switched on, so the two conflicting constraints are at no
    // moment active together. When the provider has not changed, the pair ends as it was.
    other->setActive(false);
    shown->setActive(true);
    // The sign-in that follows leaves the app for a moment; no privacy cover then.
    GlobalVariables::isUserPromptPresent() = true;
    if (isScanInFailedState_) {
        // Cleared before the alert is shown, so a later return to this screen does not bring it up
        // again.
        isScanInFailedState_ = false;
        showRetryAlert();
    }
}

// Runs on each return to the screen too, so coming back from the explanation counts as another
// page view.
void SignupSyncInboxViewController::viewDidAppear(bool animated) {
    ui::ViewController::viewDidAppear(animated);
    SiteCatalystTaggingHelper::callAdobeTracker(Methods::trackSCPageViewContextData, siteCatalystPageName,
                                                SiteCatalystTaggingHelper::ContextData{});
}

void SignupSyncInboxViewController::viewWillDisappear(bool animated) {
    ui::ViewController::viewWillDisappear(animated);
}

CustomInputAccessoryView::InputAccessoryAttributes SignupSyncInboxViewController::createInputAccessoryAttributes() {
    // The first argument is the top title; with none given, the bar offers just the main button.
    CustomInputAccessoryView::InputAccessoryAttributes attributes(std::nullopt,
                                                                  toAttributedString(localizedString("QK_Allow_Sync")));
    attributes.theme = CustomInputAccessoryView::Theme::dark;
    attributes.bottomButtonColor = mainButtonColor();
    return attributes;
}

// Gmail and Yahoo are matched by name, and any other value, invalidEmail included, keeps the
// Outlook defaults. Step, recorded provider and tag must agree: for a Yahoo mailbox they become
// Step::yahoo, EmailProvider::yahoo and the tag ending in Yahoo, and the switch then opens the web
// page. A new provider needs its own branch here and its own case below.
void SignupSyncInboxViewController::bottomButtonTapped() {
    enum class Step { gmail, yahoo, outlook };
    Step step = Step::outlook;
    EmailProvider recorded = EmailProvider::outlook;
    std::string tagValue = "Kestrova|ScanEmail|Outlook";
    if (emailProvider == EmailProvider::gmail) {
        step = Step::gmail;
        recorded = EmailProvider::gmail;
        tagValue = "Kestrova|ScanEmail|Gmail";
    } else if (emailProvider == EmailProvider::yahoo) {
        step = Step::yahoo;
        recorded = EmailProvider::yahoo;
        tagValue = "Kestrova|ScanEmail|Yahoo";
    }
    // Written before the switch, because in the sign-up flow setupEmailProvider reads the provider
    // from this very record. Written later, the helper would be chosen from the old value.
    if (KestrovaManager::user()) KestrovaManager::user()->emailProviderModel.emailProvider = recorded;
    // The localized button text doubles as the action name and as prop13, so the reported values
    // vary with the language; eVar41 does not.
    auto title = localizedString("QK_Allow_Sync");
    SiteCatalystTaggingHelper::callAdobeTracker(
        Methods::trackSCActionContextData, title,
        SiteCatalystTaggingHelper::ContextData{
            {"prop12", siteCatalystPageName}, {"prop13", title}, {"eVar41", tagValue}, {"event61", "event61"}});
    // The handle methods take a shared pointer to the base class. shared_from_this works only
    // while a shared pointer owns the screen, so this cannot be called on a bare object.
    auto self = std::static_pointer_cast<ui::ViewController>(shared_from_this());
    switch (step) {
    case Step::gmail:
        if (interactor) {
            // Has to come before the sign-in call, which returns without a word when no helper has
            // been chosen.
            interactor->setupEmailProvider();
            interactor->handleOAuthEmailProviderGmail(self);
        }
        break;
    case Step::yahoo:
        if (router) router->navigateToIMAPWebView();
        break;
    case Step::outlook:
        if (interactor) {
            interactor->setupEmailProvider();
            interactor->handleOAuthEmailProviderOutlook(self);
        }
        break;
    }
}

// The interactor has stored the answer by the time this runs, so the session record can be read
// here. Sign-up goes on to the scanning screen, and the other flow returns to the list of
// mailboxes.
void SignupSyncInboxViewController::displayOAuthLoginSuccess() {
    if (GlobalVariables::isSignUpFlow()) {
        if (router) router->navigateToScanningScreen();
        return;
    }
    const auto& mailbox = KestrovaManager::connectedEmail();
    if (mailbox && mailbox->emailProviderModel.emailId) {
        // Uses the address the provider reported and skips the step if there is none. It comes
        // before the pop, so the mailbox is already marked when the screen below reappears.
        AccountsInScanning::sharedInstance().addToInScanning(*mailbox->emailProviderModel.emailId);
    }
    if (router) router->navigateBackToConnectedEmailsScene();
}

// The message goes unused: a failed sign-in opens the explanation screen instead of showing the
// provider's text.
void SignupSyncInboxViewController::displayOAuthLoginFailed(const std::string&) {
    LoadingIndicator::hide();
    if (router) router->navigateToSignupSyncInboxDetailScene();
}

// Stays on this screen, so the user can tap the main button again and sign in with the expected
// address. The expected address comes first and the signed-in one second, the same order in which
// the interactor fills this text.
void SignupSyncInboxViewController::displayOAuthWrongMailbox(const std::string& expected, const std::string& signedIn) {
    LoadingIndicator::hide();
    present(createAlert(localizedString("QK_Signup_Sync_Wrong_Mailbox_Title"),
                        localizedString("QK_Signup_Sync_Wrong_Mailbox_Message", "", expected, signedIn)),
            true);
}

void SignupSyncInboxViewController::showRetryAlert() {
    // Created with a title and style and no handler, so signing in again is started from the bar's
    // main button.
    auto retry =
        ui::AlertAction::create(localizedString("QK_Retry", "Try Again"), ui::AlertAction::Style::defaultStyle);
    alert = createGenericAlertWithActions(localizedString("QK_Sync_Failed_Title", "Inbox Sync Failed"),
                                          localizedString("QK_Sync_Failed_Message"), {retry});
    // Presented only if an alert was made; the member keeps hold of it after this method ends.
    if (alert) present(alert, true);
}

void SignupSyncInboxViewController::learnMoreTapped() {
    auto title = localizedString("QK_Signup_Sync_Learn_More");
    SiteCatalystTaggingHelper::callAdobeTracker(
        Methods::trackSCActionContextData, title,
        SiteCatalystTaggingHelper::ContextData{{"prop12", siteCatalystPageName}, {"prop13", title}});
    if (router) router->navigateToSignupSyncInboxDetailScene();
}

// Compares the whole string, so a link with anything added, such as a query, does not match.
bool SignupSyncInboxViewController::isMatchingUrl(const std::string& url) {
    return url == toString(DeeplinkUrl::gmailOrOutlookEmail);
}

// Ignores the data that came with the link and always opens a new instance, even if one is already
// on the stack. It gives up quietly when no screen can be made or there is no stack to push it on.
void SignupSyncInboxViewController::didMatchUrlWithData(const std::optional<nlohmann::json>&) {
    if (auto top = AppHelper::topViewController()) top->dismiss(false);
    auto screen = getInstance();
    if (!screen) return;
    // Must be set before the push, since viewWillAppear is where the flag is read and the alert
    // raised.
    screen->setIsScanInFailedState(true);
    // Asked for again because the dismissal above may have uncovered a different top screen, and
    // the push must go to that screen's stack.
    auto top = AppHelper::topViewController();
    if (!top) return;
    if (auto stack = top->navigationController()) stack->pushViewController(screen, false);
}
