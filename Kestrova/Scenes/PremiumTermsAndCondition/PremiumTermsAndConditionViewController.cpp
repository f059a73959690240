/*
 * Builds the terms screen in code and joins it to its interactor, presenter and router. Loading
 * the view creates the text view first and then requests the document, whose text or error comes
 * back through displayLegal or displayError. The bar is restyled at each appearance and the page
 * view reported each time, while the request goes out once per loaded view. The back arrow leads
 * through the router to the navigation stack.
 */
#include "Kestrova/Scenes/PremiumTermsAndCondition/PremiumTermsAndConditionViewController.h"

#include "Kestrova/Scenes/ScreenScaffold.h"
#include "Kestrova/Core/Constants.h"
#include "Kestrova/UI/DefaultFont.h"
#include "Kestrova/UI/Extensions/AlertControllerExtensions.h"
#include "Kestrova/UI/Extensions/FontExtensions.h"
#include "Kestrova/UI/Extensions/NavigationControllerExtensions.h"
#include "Kestrova/UI/Extensions/StringExtensions.h"
#include "Kestrova/UI/Extensions/ViewControllerExtensions.h"
#include "Kestrova/UI/Extensions/ViewExtensions.h"
#include "Platform/UI/App/Application.h"
#include "Platform/UI/Views/Label.h"
#include "Platform/UI/Navigation/NavigationBar.h"
#include "Platform/UI/Navigation/NavigationController.h"
#include "Platform/UI/Navigation/Storyboard.h"

namespace {
ui::Size termsScreenSize() { return ui::Application::shared().deviceProfile().screenSize; }
}  // namespace

std::shared_ptr<PremiumTermsAndConditionViewController> PremiumTermsAndConditionViewController::getInstance() {
    return ui::Storyboard::named(PREMIUM_TERMS_AND_CONDITION_STORYBOARD_NAME)
        ->instantiate<PremiumTermsAndConditionViewController>(PREMIUM_TERMS_AND_CONDITION_STORYBOARD_ID);
}

std::shared_ptr<PremiumTermsAndConditionViewController> PremiumTermsAndConditionViewController::create() {
    return platform::Factory::make<PremiumTermsAndConditionViewController>();
}

// The type arguments name the concrete classes behind this screen. The methods below still check
// interactor and router for null before they use them.
void PremiumTermsAndConditionViewController::setup() {
    screen::wire<PremiumTermsAndConditionInteractor, PremiumTermsAndConditionPresenter, PremiumTermsAndConditionRouter>(
        *this);
}

// A navy band behind the clear bar, and the document on white below it.
void PremiumTermsAndConditionViewController::loadView() {
    auto root = ui::View::create(ui::Rect({0, 0}, termsScreenSize()));
    root->setBackgroundColor(ui::Color::whiteColor());
    setView(root);

    const double barBottom = 20 + ui::NavigationBar::height;
    // Created with its full size, not an empty frame, so it already has bounds when the gradient
    // is applied, which happens before any layout pass. The constraints below then keep the same
    // height and follow the root's width.
    auto band = ui::View::create(ui::Rect(0, 0, termsScreenSize().width, barBottom));
    band->setTranslatesAutoresizingMaskIntoConstraints(false);
    root->addSubview(band);
    backgroundWithGradient(*band, ui::Color::rgba(0.06402963, 0.03413394, 0.2860651),
                           ui::Color::rgba(0, 51 / 255.0, 160 / 255.0), 0, 1, true);

    textView = ui::TextView::create();
    // The insets run top, left, bottom, right, so the last line can be scrolled 96 points clear of
    // the lower edge.
    textView->textContainerInset = {20, 20, 96, 20};
    textView->setFont(appFont(DefaultFont::regular, 15));
    textView->setTextColor(ui::Color::rgba(66 / 255.0, 70 / 255.0, 74 / 255.0));
    textView->setText("");
    textView->setAccessibilityIdentifier("PremiumTermsText");
    textView->setTranslatesAutoresizingMaskIntoConstraints(false);
    root->addSubview(textView);

    // The text view begins where the band ends and fills the rest of the root, so the document
    // never scrolls under the bar.
    for (const auto& constraint : {
             band->topAnchor().constraintEqualTo(root->topAnchor()),
             band->leadingAnchor().constraintEqualTo(root->leadingAnchor()),
             band->trailingAnchor().constraintEqualTo(root->trailingAnchor()),
             band->heightAnchor().constraintEqualToConstant(barBottom),
             textView->topAnchor().constraintEqualTo(band->bottomAnchor()),
             textView->leadingAnchor().constraintEqualTo(root->leadingAnchor()),
             textView->trailingAnchor().constraintEqualTo(root->trailingAnchor()),
             textView->bottomAnchor().constraintEqualTo(root->bottomAnchor()),
         }) {
        constraint->setActive(true);
    }
}

void PremiumTermsAndConditionViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    navigationItem().setTitle(localizedString("QK_Premium_Terms_Title", "Premium Terms"));
    // Bound weakly because the screen owns its navigation item and so the button; a strong
    // callback would keep the screen alive after it is popped.
    setStandardBackArrow(*this, platform::bindWeak(this, &PremiumTermsAndConditionViewController::backButtonTapped));
    // Has to follow the call above, which puts the back button in place.
    if (auto item = navigationItem().leftBarButtonItem()) item->accessibilityIdentifier = "PremiumTermsBackButton";
    // Requested last: loadView has run by now, so even an answer that came at once would find the
    // text view.
    if (interactor) interactor->getPrivacyPolicy();
}

// The bar belongs to the stack and is shared with its other screens, which may style it
// differently. Setting it at every appearance restores the clear bar and white title after a
// return as well.
void PremiumTermsAndConditionViewController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    if (auto stack = navigationController()) {
        makeNavigationBarClear(*stack);
        ui::TextAttributes title;
        title.font = appFont(DefaultFont::medium, 17);
        title.foregroundColor = ui::Color::whiteColor();
        stack->navigationBar()->setTitleTextAttributes(title);
    }
}

// Appearing again, for instance after a covering screen closes, reports another page view but
// downloads nothing.
void PremiumTermsAndConditionViewController::viewDidAppear(bool animated) {
    ui::ViewController::viewDidAppear(animated);
    if (interactor) interactor->screenAppeared();
}

// Replaces the whole text, and the document's own attributes take the place of the font and colour
// set in loadView. The view must be loaded, as textView is null before that.
void PremiumTermsAndConditionViewController::displayLegal(const ui::AttributedString& description) {
    textView->setAttributedText(description);
}

void PremiumTermsAndConditionViewController::displayError(const std::string& error) {
    present(createErrorAlert(error), true);
}

void PremiumTermsAndConditionViewController::backButtonTapped() {
    if (router) router->moveToPreviousViewController();
}
