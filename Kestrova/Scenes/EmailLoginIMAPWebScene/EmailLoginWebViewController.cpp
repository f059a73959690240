/*
 * Drives the provider sign-in screen from loading to leaving. viewDidLoad puts Done and back in
 * the bar and picks the provider from the session, after which loadWebView either requests the
 * provider's page or notes the provider in mockLoginOwed_, for viewDidAppear to show the mock's
 * card. Both ways out run through doneButtonTapped and backButtonTapped, and the card's answer
 * calls the same two. The sign-up flag is read again at each of these steps, so it has to keep its
 * value while the screen is up.
 */
#include "Kestrova/Scenes/EmailLoginIMAPWebScene/EmailLoginWebViewController.h"

#include "Kestrova/Scenes/ScreenScaffold.h"
#include "Kestrova/Core/AccountsInScanning.h"
#include "Kestrova/Core/Constants.h"
#include "Kestrova/UI/EmailProvider/MockProviderSignIn.h"
#include "Kestrova/UI/Extensions/GeneratedImages.h"
#include "Kestrova/UI/Extensions/NavigationTitleExtensions.h"
#include "Kestrova/Core/Extensions/PlainStringExtensions.h"
#include "Kestrova/UI/Extensions/ViewControllerExtensions.h"
#include "Kestrova/Core/GlobalVariables.h"
#include "Kestrova/Core/KestrovaManager.h"
#include "Platform/Core/Console.h"
#include "Platform/Network/URL.h"
#include "Platform/Network/URLRequest.h"
#include "Platform/Text/Text.h"
#include "Platform/UI/App/Application.h"
#include "Platform/UI/Navigation/BarItems.h"
#include "Platform/UI/Navigation/NavigationBar.h"
#include "Platform/UI/Navigation/NavigationController.h"
#include "Platform/UI/Navigation/Storyboard.h"

// Keeps no shared instance, whatever the name suggests: each call asks the storyboard for the
// screen.
std::shared_ptr<EmailLoginWebViewController> EmailLoginWebViewController::getInstance() {
    return ui::Storyboard::named(EMAILLOGIN_STORYBOARD_ID)
        ->instantiate<EmailLoginWebViewController>(EMAIL_LOGIN_IMAP_WEB_VC_ID);
}

std::shared_ptr<EmailLoginWebViewController> EmailLoginWebViewController::create() {
    return platform::Factory::make<EmailLoginWebViewController>();
}

void EmailLoginWebViewController::setup() {
    screen::wire<EmailLoginWebInteractor, EmailLoginWebPresenter, EmailLoginWebRouter>(*this);
}

void EmailLoginWebViewController::loadView() {
    // The web view is itself the root view. It starts at the screen's size, as nothing has laid it
    // out yet.
    webV = ui::WebView::create(ui::Rect({0, 0}, ui::Application::shared().deviceProfile().screenSize));
    webV->setBackgroundColor(ui::Color::whiteColor());
    webV->setAccessibilityIdentifier("EmailLoginWebView");
    webV->delegate = std::shared_ptr<ui::WebViewDelegate>(platform::strongSelf(this));
    setView(webV);
}

void EmailLoginWebViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    // The buttons hold the screen weakly; a strong callback would form a cycle through the
    // navigation item and keep the screen alive.
    auto done = ui::BarButtonItem::create(localizedString("QK_Done", "Done"),
                                          platform::bindWeak(this, &EmailLoginWebViewController::doneButtonTapped));
    done->style = ui::BarButtonItem::Style::done;
    done->accessibilityIdentifier = "EmailLoginWebDoneButton";
    navigationItem().setRightBarButtonItem(done);
    setStandardBackArrow(*this, platform::bindWeak(this, &EmailLoginWebViewController::backButtonTapped));
    determineProviderAndLoadWebView(GlobalVariables::isSignUpFlow());
}

void EmailLoginWebViewController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    auto stack = navigationController();
    if (!stack) return;
    // The bar belongs to the stack and is shared with its other screens, so its look is set at
    // each appearance and not once at loading.
    stack->navigationBar()->setBackgroundImage(setBlueNavBarGradient());
    stack->setNavigationBarHidden(false, false);
    setWhiteNavigationTitle(*stack);
}

void EmailLoginWebViewController::viewDidAppear(bool animated) {
    ui::ViewController::viewDidAppear(animated);
    // Later appearances find mockLoginOwed_ empty, so the card does not come up twice.
    if (mockLoginOwed_) showMockLogin();
}

void EmailLoginWebViewController::determineProviderAndLoadWebView(bool isSignUpFlow) {
    // Each flow reads its own record and does not fall back on the other's. If that record is
    // missing the page stays blank and the title unset, and a console line is the only sign.
    std::optional<EmailProvider> provider;
    if (isSignUpFlow) {
        if (KestrovaManager::user()) provider = KestrovaManager::user()->emailProviderModel.emailProvider;
    } else if (KestrovaManager::connectedEmail()) {
        provider = KestrovaManager::connectedEmail()->emailProviderModel.emailProvider;
    }
    if (!provider) {
        platform::consoleLine("ERROR! No email provider found!");
        return;
    }
    loadWebView(*provider);
}

void EmailLoginWebViewController::loadWebView(EmailProvider emailProvider) {
    navigationItem().setTitle(platform::text::capitalized(toString(emailProvider)));
    if (MockProviderSignIn::playsProviders()) {
        // The provider's page needs the network; the mock's card asks once the screen is in view.
        mockLoginOwed_ = emailProvider;
        return;
    }
    // Any provider other than AOL gets the Yahoo page, so a further provider needs its own case
    // here.
    auto address =
        platform::URL::fromString(emailProvider == EmailProvider::aol ? AOL_EMAIL_LOGIN_URL : YAHOO_EMAIL_LOGIN_URL);
    if (address && webV) webV->loadRequest(platform::URLRequest(*address));
}

void EmailLoginWebViewController::showMockLogin() {
    // The optional must hold a provider here; viewDidAppear checks that before calling.
    const auto provider = *mockLoginOwed_;
    // Cleared before the card goes up, so an appearance after the card closes does not show it
    // again.
    mockLoginOwed_.reset();
    std::string mailbox;
    if (GlobalVariables::isSignUpFlow()) {
        if (KestrovaManager::user()) mailbox = KestrovaManager::user()->email();
    } else if (const auto& connected = KestrovaManager::connectedEmail()) {
        // The address given for the provider comes first and the mailbox's own address stands in
        // for it. With no record at all the card gets an empty address.
        mailbox = connected->emailProviderModel.emailId.value_or(connected->email);
    }
    MockProviderSignIn::showWebLogin(provider, mailbox, platform::strongSelf(this),
                                     [weak = platform::weakSelf(this)](bool allowed) {
                                         // The answer can come after the screen has gone; it is
                                         // then dropped.
                                         auto self = weak.lock();
                                         if (!self) return;
                                         if (allowed) self->doneButtonTapped();
                                         else self->backButtonTapped();
                                     });
}

void EmailLoginWebViewController::doneButtonTapped() {
    if (GlobalVariables::isSignUpFlow()) {
        if (router) router->navigateToStartScanScreen();
        return;
    }
    const auto& mailbox = KestrovaManager::connectedEmail();
    // The mailbox must be in the scanning list before the route back is taken, because the
    // connected mailboxes screen starts its scan from there. A missing or empty address skips the
    // entry, but the user still goes back.
    if (mailbox && mailbox->emailProviderModel.emailId && !mailbox->emailProviderModel.emailId->empty())
        AccountsInScanning::sharedInstance().addToInScanning(*mailbox->emailProviderModel.emailId);
    if (router) router->navigateToConnectedEmailsScene();
}

void EmailLoginWebViewController::backButtonTapped() { navigateToPreviousViewController(*this); }
