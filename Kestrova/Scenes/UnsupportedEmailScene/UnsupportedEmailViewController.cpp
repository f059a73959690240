/*
 * Builds the screen in code, fills it with text and leads both of its buttons to the router.
 * loadView creates and places the labels, and viewDidLoad afterwards gives them words, font and
 * colour, so the labels must exist before setupAttributedText runs. The cancel button and the
 * accessory bar's main button end in the same router call, which closes the screen without
 * animation. A tap that comes while there is no router is ignored.
 */
#include "Kestrova/Scenes/UnsupportedEmailScene/UnsupportedEmailViewController.h"

#include "Kestrova/Scenes/ScreenScaffold.h"
#include "Kestrova/Scenes/SignUpFlow/SyncEmailsScene/SyncEmailsViews.h"
#include "Kestrova/UI/Appearance.h"
#include "Kestrova/Core/Constants.h"
#include "Kestrova/UI/DefaultFont.h"
#include "Kestrova/UI/Extensions/FontExtensions.h"
#include "Kestrova/UI/Extensions/LabelExtensions.h"
#include "Kestrova/Core/Extensions/PlainStringExtensions.h"
#include "Kestrova/UI/Extensions/StringExtensions.h"
#include "Platform/UI/Views/Button.h"
#include "Platform/UI/Navigation/NavigationController.h"
#include "Platform/UI/Navigation/Storyboard.h"
#include "Platform/UI/Navigation/BackIndicator.h"

std::shared_ptr<UnsupportedEmailViewController> UnsupportedEmailViewController::getInstance() {
    return ui::Storyboard::named(UNSUPPORTED_EMAIL_STORYBOARD_NAME)
        ->instantiate<UnsupportedEmailViewController>(UNSUPPORTED_EMAIL_STORYBOARD_ID);
}

// The constructor is protected and the factory is a friend, so code outside the class cannot make
// the screen with a plain `new` or `make_shared`.
std::shared_ptr<UnsupportedEmailViewController> UnsupportedEmailViewController::create() {
    return platform::Factory::make<UnsupportedEmailViewController>();
}

// Both button handlers depend on `router`, and nothing else in this file fills it.
void UnsupportedEmailViewController::setup() {
    screen::wire<UnsupportedEmailInteractor, UnsupportedEmailPresenter, UnsupportedEmailRouter>(*this);
}

// Places the views as one vertical chain: each hangs from the bottom of the one above, so a text
// that wraps to more lines pushes the rest down instead of covering them.
void UnsupportedEmailViewController::loadView() {
    auto root = syncemails::makeRootView(*this, syncemails::Background::blue);
    auto cancel = ui::Button::create(ui::Button::Type::custom);
    cancel->setTitle(localizedString("QK_Cancel", "Cancel"));
    cancel->setTitleColor(ui::Color::whiteColor());
    cancel->titleLabel()->setFont(appFont(DefaultFont::medium, 17));
    cancel->setAccessibilityIdentifier("UnsupportedEmailCancelButton");
    // The button is placed by constraints; without this its frame would be turned into constraints
    // of its own that conflict with those below.
    cancel->setTranslatesAutoresizingMaskIntoConstraints(false);
    // The controller owns its view and so this button. A strong binding would close that ring and
    // keep the screen alive after it is dismissed.
    cancel->addAction(ui::ControlEvent::touchUpInside,
                      platform::bindWeak(this, &UnsupportedEmailViewController::cancelButtonTapped));
    ui::setBackButtonInView(*this, cancel);  // the bar is hidden: the keyboard's way back presses this
    titleTextLabel = syncemails::wrappingLabel("UnsupportedEmailTitle");
    stayTunedDetailLabel = syncemails::wrappingLabel("UnsupportedEmailStayTuned");
    informationTitleLabel = syncemails::wrappingLabel("UnsupportedEmailInformationTitle");
    updatesWithEmailLabel = syncemails::wrappingLabel("UnsupportedEmailUpdates");
    auto divider = ui::View::create();
    divider->setBackgroundColor(ui::Color::white(1.0, 0.3));
    divider->setTranslatesAutoresizingMaskIntoConstraints(false);
    // The views join the root before the constraints are switched on, because a constraint between
    // two views needs them in one view tree.
    for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{
             cancel, titleTextLabel, stayTunedDetailLabel, divider, informationTitleLabel, updatesWithEmailLabel})
        root->addSubview(view);
    // Trailing edges are written from the root to the view, which keeps the constants positive. On
    // a root 390 wide, cancel ends at 370 and the texts run from 32 to 358. Downwards, cancel
    // spans 28 to 72 and the title starts at 72 + 48 = 120. The other texts and the divider take
    // their sides from the title, so changing its two insets moves the whole column.
    syncemails::activate({
        cancel->topAnchor().constraintEqualTo(root->topAnchor(), 28),
        root->trailingAnchor().constraintEqualTo(cancel->trailingAnchor(), 20),
        cancel->heightAnchor().constraintEqualToConstant(44),
        titleTextLabel->topAnchor().constraintEqualTo(cancel->bottomAnchor(), 48),
        titleTextLabel->leadingAnchor().constraintEqualTo(root->leadingAnchor(), 32),
        root->trailingAnchor().constraintEqualTo(titleTextLabel->trailingAnchor(), 32),
        stayTunedDetailLabel->topAnchor().constraintEqualTo(titleTextLabel->bottomAnchor(), 16),
        stayTunedDetailLabel->leadingAnchor().constraintEqualTo(titleTextLabel->leadingAnchor()),
        stayTunedDetailLabel->trailingAnchor().constraintEqualTo(titleTextLabel->trailingAnchor()),
        divider->topAnchor().constraintEqualTo(stayTunedDetailLabel->bottomAnchor(), 28),
        divider->leadingAnchor().constraintEqualTo(titleTextLabel->leadingAnchor()),
        divider->trailingAnchor().constraintEqualTo(titleTextLabel->trailingAnchor()),
        divider->heightAnchor().constraintEqualToConstant(1),
        informationTitleLabel->topAnchor().constraintEqualTo(divider->bottomAnchor(), 28),
        informationTitleLabel->leadingAnchor().constraintEqualTo(titleTextLabel->leadingAnchor()),
        informationTitleLabel->trailingAnchor().constraintEqualTo(titleTextLabel->trailingAnchor()),
        updatesWithEmailLabel->topAnchor().constraintEqualTo(informationTitleLabel->bottomAnchor(), 8),
        updatesWithEmailLabel->leadingAnchor().constraintEqualTo(titleTextLabel->leadingAnchor()),
        updatesWithEmailLabel->trailingAnchor().constraintEqualTo(titleTextLabel->trailingAnchor()),
    });
}

void UnsupportedEmailViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    // A screen shown without a navigation stack has no bar to hide and goes straight on to its
    // texts.
    if (auto stack = navigationController()) stack->setNavigationBarHidden(true, false);
    setupAttributedText();
}

// Dereferences the four labels without a check, so it can run only after loadView. White is passed
// for each text because the background is blue.
void UnsupportedEmailViewController::setupAttributedText() {
    const auto white = ui::Color::whiteColor();
    setStyleAndText(*updatesWithEmailLabel, ::Appearance::Style::corvaneBody,
                    localizedString("QK_Unsupported_UpdatedEmail_Label_Text", "Unsupported Email"), 0, white);
    setStyleAndText(*stayTunedDetailLabel, ::Appearance::Style::corvaneBody,
                    localizedString("QK_Unsupported_StayTune_Detail_Label", "Stay Tuned Description"), 0, white);
    setStyleAndText(*informationTitleLabel, ::Appearance::Style::corvaneBody,
                    localizedString("QK_Unsupported_Screen_Information_Title_Label", "Give us your Email"), 0, white);
    setStyleAndText(*titleTextLabel, ::Appearance::Style::corvaneTitle1,
                    localizedString("QK_Unsupported_Screen_Title_Label", "We are Expanding our FootPrint"), 0, white);
}

void UnsupportedEmailViewController::cancelButtonTapped() {
    if (router) router->dismissViewController();
}

CustomInputAccessoryView::InputAccessoryAttributes UnsupportedEmailViewController::createInputAccessoryAttributes() {
    // Built anew and returned by value on each call, so a bar made earlier is not changed by a
    // later one. The theme is not among the constructor's arguments here and is set afterwards.
    CustomInputAccessoryView::InputAccessoryAttributes bar(
        std::nullopt, toAttributedString(localizedString("QK_Signup_For_Updates")));
    bar.theme = CustomInputAccessoryView::Theme::dark;
    return bar;
}

// Ends exactly as cancel does, whatever the button's text says.
void UnsupportedEmailViewController::bottomButtonTapped() {
    if (router) router->dismissViewController();
}
