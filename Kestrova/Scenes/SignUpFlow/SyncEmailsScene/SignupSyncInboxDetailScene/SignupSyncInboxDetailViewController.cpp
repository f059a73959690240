/*
 * Builds a white page with a heading and an explanation, and hands its taps to the router.
 * loadView makes the views, viewDidLoad fills in text and styles, and viewWillAppear hides the
 * navigation bar that viewDidDisappear shows again. The close button and the bar's bottom button
 * take the same way back, while the top button, titled only in the sign-up flow, leads on. A tap
 * that finds no router does nothing.
 */
#include "Kestrova/Scenes/SignUpFlow/SyncEmailsScene/SignupSyncInboxDetailScene/SignupSyncInboxDetailViewController.h"

#include "Kestrova/Scenes/ScreenScaffold.h"
#include "Kestrova/Scenes/SignUpFlow/SyncEmailsScene/SyncEmailsViews.h"
#include "Kestrova/UI/Appearance.h"
#include "Kestrova/Core/Constants.h"
#include "Kestrova/UI/DefaultFont.h"
#include "Kestrova/UI/Extensions/FontExtensions.h"
#include "Kestrova/UI/Extensions/LabelExtensions.h"
#include "Kestrova/Core/Extensions/PlainStringExtensions.h"
#include "Kestrova/UI/Extensions/StringExtensions.h"
#include "Kestrova/UI/Extensions/ViewControllerAccessoryExtensions.h"
#include "Kestrova/UI/Extensions/ViewControllerExtensions.h"
#include "Kestrova/Core/GlobalVariables.h"
#include "Platform/UI/App/Application.h"
#include "Platform/UI/Navigation/NavigationController.h"
#include "Platform/UI/Navigation/Storyboard.h"
#include "Platform/UI/Navigation/BackIndicator.h"

namespace {
// Channels are fractions of 1, so three values near 0.362 give a neutral grey of about 92 on the 0
// to 255 scale.
ui::Color inboxTextGrey() { return ui::Color::rgba(0.36212817, 0.36213738, 0.36213243, 1); }
// The same blue as 8, 174, 255 once each fraction is multiplied by 255.
ui::Color topLinkBlue() { return ui::Color::rgba(0.03137255, 0.68235296, 1, 1); }
}  // namespace

std::shared_ptr<SignupSyncInboxDetailViewController> SignupSyncInboxDetailViewController::getInstance() {
    return ui::Storyboard::named(SIGNUP_SYNC_INBOXDETAIL_STORYBOARD_NAME)
        ->instantiate<SignupSyncInboxDetailViewController>(SIGNUP_SYNC_INBOXDETAIL_STORYBOARD_ID);
}

// The constructor is protected and platform::Factory is a friend, so code outside the class gets
// an instance here or from getInstance.
std::shared_ptr<SignupSyncInboxDetailViewController> SignupSyncInboxDetailViewController::create() {
    return platform::Factory::make<SignupSyncInboxDetailViewController>();
}

void SignupSyncInboxDetailViewController::setup() {
    screen::wire<SignupSyncInboxDetailInteractor, SignupSyncInboxDetailPresenter, SignupSyncInboxDetailRouter>(*this);
}

// Must set both label members, because viewDidLoad dereferences them without a check.
void SignupSyncInboxDetailViewController::loadView() {
    auto root = syncemails::makeRootView(*this, syncemails::Background::white);
    // The handler is bound weakly: the screen's view tree holds the button, and a strong reference
    // back would keep the two alive for good.
    auto close =
        syncemails::closeButton("SignupSyncInboxDetailCloseButton", inboxTextGrey(),
                                platform::bindWeak(this, &SignupSyncInboxDetailViewController::closeButtonTapped));
    ui::setBackButtonInView(*this, close);  // the bar is hidden: the keyboard's way back presses this
    headerLabel = syncemails::wrappingLabel("SignupSyncInboxDetailHeader");
    descriptionLabel = syncemails::wrappingLabel("SignupSyncInboxDetailDescription");
    for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{close, headerLabel, descriptionLabel})
        root->addSubview(view);
    // The trailing pair names the root first so that its inset of 32 stays positive. The
    // description takes both side edges from the header, so a new header inset moves the two
    // together, and a header that wraps to more lines pushes the description down.
    syncemails::activate({
        close->topAnchor().constraintEqualTo(root->topAnchor(), 28),
        close->leadingAnchor().constraintEqualTo(root->leadingAnchor(), 14),
        headerLabel->topAnchor().constraintEqualTo(close->bottomAnchor(), 28),
        headerLabel->leadingAnchor().constraintEqualTo(root->leadingAnchor(), 32),
        root->trailingAnchor().constraintEqualTo(headerLabel->trailingAnchor(), 32),
        descriptionLabel->topAnchor().constraintEqualTo(headerLabel->bottomAnchor(), 20),
        descriptionLabel->leadingAnchor().constraintEqualTo(headerLabel->leadingAnchor()),
        descriptionLabel->trailingAnchor().constraintEqualTo(headerLabel->trailingAnchor()),
    });
}

void SignupSyncInboxDetailViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    setStyleAndText(*headerLabel, ::Appearance::Style::corvaneTitle1,
                    localizedString("QK_SyncInboxDetails_Header", "Header"), 0, inboxTextGrey());
    setStyleAndText(*descriptionLabel, ::Appearance::Style::corvaneBody,
                    localizedString("QK_SyncInboxDetail_Explanation", "Description"), 0, inboxTextGrey());
    hideKeyboard(*this);
    ui::Application::shared().statusBarStyle = ui::StatusBarStyle::defaultStyle;
}

void SignupSyncInboxDetailViewController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    setupUIButton();
    navigationItem().setTitle(std::string());
    if (auto stack = navigationController()) stack->setNavigationBarHidden(true, false);
    // Repeated from viewDidLoad because the style is app-wide and that method does not run again
    // when the screen comes back. Another screen may have changed the value in between.
    ui::Application::shared().statusBarStyle = ui::StatusBarStyle::defaultStyle;
}

void SignupSyncInboxDetailViewController::viewDidDisappear(bool animated) {
    ui::ViewController::viewDidDisappear(animated);
    // Undoes the hiding done in viewWillAppear, provided the screen still has a stack at this
    // point, so that the next screen on it gets its bar.
    if (auto stack = navigationController()) stack->setNavigationBarHidden(false, false);
}

void SignupSyncInboxDetailViewController::closeButtonTapped() {
    if (router) router->navigateToPreviousViewController();
}

void SignupSyncInboxDetailViewController::setupUIButton() {
    auto bar = customInputAccessoryView(*this);
    if (!bar) return;
    bar->setEnableBottomButton(true);
    bar->setEnableTopButton(true);
}

CustomInputAccessoryView::InputAccessoryAttributes
SignupSyncInboxDetailViewController::createInputAccessoryAttributes() {
    // Stays empty outside the sign-up flow, and the bar is then built without a top title. During
    // sign-up it holds a 14-point blue text.
    std::optional<ui::AttributedString> topTitle;
    // Putting the mailbox off is offered only while signing up.
    if (GlobalVariables::isSignUpFlow()) {
        ui::TextAttributes attributes;
        attributes.font = appFont(DefaultFont::regular, 14);
        attributes.foregroundColor = topLinkBlue();
        topTitle = ui::AttributedString(localizedString("QK_Signup_Sync_Inbox_Top_Button_Title"), attributes);
    }
    // topTitle is moved from here and must not be read afterwards.
    CustomInputAccessoryView::InputAccessoryAttributes bar(std::move(topTitle),
                                                           toAttributedString(localizedString("QK_LetsDoIt")));
    bar.theme = CustomInputAccessoryView::Theme::light;
    return bar;
}

void SignupSyncInboxDetailViewController::bottomButtonTapped() {
    if (router) router->navigateToPreviousViewController();
}

// The next screen goes on top of this one, which stays on the stack, so coming back runs
// viewWillAppear again and restores the hidden bar.
void SignupSyncInboxDetailViewController::topButtonTapped() {
    if (router) router->navigateToSyncEmailCapture();
}
