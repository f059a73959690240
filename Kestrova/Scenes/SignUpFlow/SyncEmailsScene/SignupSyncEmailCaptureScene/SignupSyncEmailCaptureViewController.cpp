/*
 * Shows the user's address beneath two explanatory texts and offers a way back or out to the
 * welcome screen. The views are built in loadView, and viewDidLoad then gives the header and
 * description their text and style. What may change between visits, namely the accessory bar, the
 * back arrow, the status bar and the address, is set on every appearance. The bottom button leaves
 * through the router, while the back arrow uses a shared navigation helper instead. The accessory
 * bar gets its look from createInputAccessoryAttributes and reports its tap to bottomButtonTapped.
 */
#include "Kestrova/Scenes/SignUpFlow/SyncEmailsScene/SignupSyncEmailCaptureScene/SignupSyncEmailCaptureViewController.h"

#include "Kestrova/Scenes/ScreenScaffold.h"
#include "Kestrova/Scenes/SignUpFlow/SyncEmailsScene/SyncEmailsViews.h"
#include "Kestrova/UI/Appearance.h"
#include "Kestrova/Core/Constants.h"
#include "Kestrova/UI/DefaultFont.h"
#include "Kestrova/UI/Extensions/FontExtensions.h"
#include "Kestrova/UI/Extensions/GeneratedImages.h"
#include "Kestrova/UI/Extensions/LabelExtensions.h"
#include "Kestrova/UI/Extensions/NavigationControllerExtensions.h"
#include "Kestrova/Core/Extensions/PlainStringExtensions.h"
#include "Kestrova/UI/Extensions/StringExtensions.h"
#include "Kestrova/UI/Extensions/ViewControllerAccessoryExtensions.h"
#include "Kestrova/UI/Extensions/ViewControllerExtensions.h"
#include "Kestrova/Core/KestrovaManager.h"
#include "Platform/UI/App/Application.h"
#include "Platform/UI/Drawing/Image.h"
#include "Platform/UI/Navigation/NavigationController.h"
#include "Platform/UI/Navigation/Storyboard.h"

namespace {
// Channels run from 0 to 1, so 0.362 is about 92 on the 0 to 255 scale. The lighter texts use the
// same grey with an alpha of 0.75.
ui::Color textGrey(double alpha = 1) { return ui::Color::rgba(0.36212817, 0.36213738, 0.36213243, alpha); }
}  // namespace

std::shared_ptr<SignupSyncEmailCaptureViewController> SignupSyncEmailCaptureViewController::getInstance() {
    return ui::Storyboard::named(SIGNUP_SYNC_EMAILCAPTURE_STORYBOARD_NAME)
        ->instantiate<SignupSyncEmailCaptureViewController>(SIGNUP_SYNC_EMAILCAPTURE_STORYBOARD_ID);
}

std::shared_ptr<SignupSyncEmailCaptureViewController> SignupSyncEmailCaptureViewController::create() {
    return platform::Factory::make<SignupSyncEmailCaptureViewController>();
}

// Names this scene's three classes for the shared wiring helper; bottomButtonTapped still tests
// the router for null.
void SignupSyncEmailCaptureViewController::setup() {
    screen::wire<SignupSyncEmailCaptureInteractor, SignupSyncEmailCapturePresenter, SignupSyncEmailCaptureRouter>(
        *this);
}

void SignupSyncEmailCaptureViewController::loadView() {
    auto root = syncemails::makeRootView(*this, syncemails::Background::white);
    // The header and description stay without text until viewDidLoad, while the caption is
    // completed here.
    headerLabel = syncemails::wrappingLabel("SignupSyncEmailCaptureHeader");
    descriptionLabel = syncemails::wrappingLabel("SignupSyncEmailCaptureDescription");
    syncCaptureTextFieldLabel = syncemails::wrappingLabel("SignupSyncEmailCaptureFieldCaption");
    syncCaptureTextFieldLabel->setFont(appFont(DefaultFont::medium, 13));
    syncCaptureTextFieldLabel->setTextColor(textGrey(0.75));
    syncCaptureTextFieldLabel->setText(localizedString("QK_Signup_Sync_Capture_Field_Caption"));
    synCaptureTextField = ui::TextField::create();
    synCaptureTextField->setFont(appFont(DefaultFont::regular, 17));
    synCaptureTextField->setTextColor(textGrey());
    // It only shows the address the reminder goes to.
    synCaptureTextField->setEnabled(false);
    synCaptureTextField->setAccessibilityIdentifier("SignupSyncEmailCaptureField");
    synCaptureTextField->setTranslatesAutoresizingMaskIntoConstraints(false);
    // An image view without an image, used as a thin line drawn by its background colour.
    syncCaptureSeperatorImageView = ui::ImageView::create();
    // The divisor must stay 255.0: 184 / 255.0 is about 0.72, whereas the integer division 184 /
    // 255 would give 0 and a black line.
    syncCaptureSeperatorImageView->setBackgroundColor(ui::Color::rgba(184 / 255.0, 184 / 255.0, 184 / 255.0, 1));
    syncCaptureSeperatorImageView->setAccessibilityIdentifier("SignupSyncEmailCaptureSeparator");
    syncCaptureSeperatorImageView->setTranslatesAutoresizingMaskIntoConstraints(false);
    // The list type is spelled out because the pointers are to labels, a text field and an image
    // view, and they need the common base type. Every view constrained below has to be in this
    // list, since constraints can be activated only between views of one hierarchy.
    for (const auto& view :
         std::initializer_list<std::shared_ptr<ui::View>>{headerLabel, descriptionLabel, syncCaptureTextFieldLabel,
                                                          synCaptureTextField, syncCaptureSeperatorImageView})
        root->addSubview(view);
    // Each view hangs from the bottom of the one above, and all take their side edges from the
    // header, so changing the header's 32-point insets moves the whole column. Below the caption
    // come 6 + 34 + 2 + 1 = 43 points for the field and its line.
    syncemails::activate({
        headerLabel->topAnchor().constraintEqualTo(root->topAnchor(), 108),
        headerLabel->leadingAnchor().constraintEqualTo(root->leadingAnchor(), 32),
        root->trailingAnchor().constraintEqualTo(headerLabel->trailingAnchor(), 32),
        descriptionLabel->topAnchor().constraintEqualTo(headerLabel->bottomAnchor(), 12),
        descriptionLabel->leadingAnchor().constraintEqualTo(headerLabel->leadingAnchor()),
        descriptionLabel->trailingAnchor().constraintEqualTo(headerLabel->trailingAnchor()),
        syncCaptureTextFieldLabel->topAnchor().constraintEqualTo(descriptionLabel->bottomAnchor(), 36),
        syncCaptureTextFieldLabel->leadingAnchor().constraintEqualTo(headerLabel->leadingAnchor()),
        syncCaptureTextFieldLabel->trailingAnchor().constraintEqualTo(headerLabel->trailingAnchor()),
        synCaptureTextField->topAnchor().constraintEqualTo(syncCaptureTextFieldLabel->bottomAnchor(), 6),
        synCaptureTextField->leadingAnchor().constraintEqualTo(headerLabel->leadingAnchor()),
        synCaptureTextField->trailingAnchor().constraintEqualTo(headerLabel->trailingAnchor()),
        synCaptureTextField->heightAnchor().constraintEqualToConstant(34),
        syncCaptureSeperatorImageView->topAnchor().constraintEqualTo(synCaptureTextField->bottomAnchor(), 2),
        syncCaptureSeperatorImageView->leadingAnchor().constraintEqualTo(headerLabel->leadingAnchor()),
        syncCaptureSeperatorImageView->trailingAnchor().constraintEqualTo(headerLabel->trailingAnchor()),
        syncCaptureSeperatorImageView->heightAnchor().constraintEqualToConstant(1),
    });
}

void SignupSyncEmailCaptureViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    // The key contains the typographic apostrophe U+2019 and ends in a full stop; with a plain
    // apostrophe it would be a different key.
    setStyleAndText(*headerLabel, ::Appearance::Style::corvaneSubhead,
                    localizedString("QK_Come_Back_Whenever_You\u2019re_Ready.", "Title"), 0, textGrey());
    setStyleAndText(*descriptionLabel, ::Appearance::Style::corvaneBody, localizedString("QK_Keep_In_Touch", "Title"),
                    0, textGrey(0.75));
    hideKeyboard(*this);
}

void SignupSyncEmailCaptureViewController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    if (auto bar = customInputAccessoryView(*this)) bar->setEnableBottomButton(true);
    // The arrow is drawn white; this screen is white, so it takes the text's grey.
    auto arrow = ui::Image::named(NAV_BAR_BACK_ARROW_IMAGE);
    // The handler is bound weakly, so the bar item does not keep the screen alive. If the arrow
    // image is not found, null is passed on instead of being dereferenced for tinting.
    setUpNavigationBarBackBarButton(*this,
                                    platform::bindWeak(this, &SignupSyncEmailCaptureViewController::backButtonTapped),
                                    arrow ? color(*arrow, textGrey()) : nullptr);
    // Has to follow the setup call above, which puts the back item in place. The identifier goes
    // on the custom view, so an item without one is skipped.
    if (auto item = navigationItem().leftBarButtonItem(); item && item->customView())
        item->customView()->setAccessibilityIdentifier("SignupSyncEmailCaptureBackItem");
    if (auto stack = navigationController()) makeNavigationBarClear(*stack);
    // This belongs to the application and not to the screen, so it remains in force after leaving
    // until other code sets it.
    ui::Application::shared().statusBarStyle = ui::StatusBarStyle::defaultStyle;
    // Read anew on each appearance; without a user the field is emptied, so no earlier address
    // stays visible.
    synCaptureTextField->setText(KestrovaManager::user() ? KestrovaManager::user()->email() : std::string());
}

// Does not go through the router, so a change to its navigateToPreviousScreen has no effect on
// this button.
void SignupSyncEmailCaptureViewController::backButtonTapped() { navigateToPreviousViewController(*this); }

CustomInputAccessoryView::InputAccessoryAttributes
SignupSyncEmailCaptureViewController::createInputAccessoryAttributes() {
    CustomInputAccessoryView::InputAccessoryAttributes bar(
        std::nullopt, toAttributedString(localizedString("QK_Signup_Sync_Inbox_Bottom_Button_Title")));
    bar.theme = CustomInputAccessoryView::Theme::dark;
    return bar;
}

// Without a router the tap does nothing.
void SignupSyncEmailCaptureViewController::bottomButtonTapped() {
    if (router) router->navigateToWelcomeScreen();
}
