/*
 * Shows one legal document in a full-screen text view under a blue band. loadView builds the
 * views, then viewDidLoad asks the interactor for the document, and the presenter answers through
 * displayLegal or displayLoadLegalFailed. A failure can come back before the screen has appeared,
 * so its message is kept and viewDidAppear presents it. Each layout pass sizes the text view and
 * the band again and returns the text to its start.
 */
#include "Kestrova/Scenes/Legal/LegalViewController.h"

#include <algorithm>

#include "Kestrova/Scenes/ScreenScaffold.h"
#include "Kestrova/Core/Analytics/SiteCatalystTaggingHelper.h"
#include "Kestrova/Core/Constants.h"
#include "Kestrova/UI/Extensions/AlertControllerExtensions.h"
#include "Kestrova/UI/Extensions/DeviceExtensions.h"
#include "Kestrova/UI/Extensions/GeneratedImages.h"
#include "Kestrova/UI/Extensions/NavigationControllerExtensions.h"
#include "Kestrova/UI/Extensions/ViewControllerExtensions.h"
#include "Kestrova/UI/Legal/LegalDocumentLinks.h"
#include "Platform/UI/Navigation/AlertController.h"
#include "Platform/UI/App/Application.h"
#include "Platform/UI/Navigation/NavigationBar.h"
#include "Platform/UI/Navigation/NavigationController.h"
#include "Platform/UI/Navigation/Storyboard.h"

namespace {
// Points left free on the left and on the right of the document's text.
constexpr double sideInset = 38;
}  // namespace

std::shared_ptr<LegalViewController> LegalViewController::getInstance() {
    return ui::Storyboard::named(LEGAL_STORYBOARD_ID)->instantiate<LegalViewController>(LEGAL_VC_ID);
}

std::shared_ptr<LegalViewController> LegalViewController::create() {
    return platform::Factory::make<LegalViewController>();
}

// Runs for screens made through create(); the interactor set up here is what viewDidLoad calls.
void LegalViewController::setup() { screen::wire<LegalInteractor, LegalPresenter, LegalRouter>(*this); }

void LegalViewController::loadView() {
    auto root = ui::View::create(ui::Rect({0, 0}, ui::Application::shared().deviceProfile().screenSize));
    root->setBackgroundColor(ui::Color::whiteColor());
    setView(root);
    legalTextView = ui::TextView::create();
    legalTextView->alwaysBounceVertical = true;
    legalTextView->setAccessibilityIdentifier("LegalTextView");
    legalTextView->shouldInteractWithURL = [](ui::TextView&, const std::string& url, ui::TextRange) {
        return isOpenableLegalLink(url);
    };
    root->addSubview(legalTextView);
    // The bar above the document is transparent: this band gives it the app's blue, and the document scrolls
    // on under it.
    headerBand_ = ui::ImageView::create();
    headerBand_->setImage(setBlueNavBarGradient());
    headerBand_->setContentMode(ui::ContentMode::scaleToFill);
    // Added after the text view so that it lies on top and covers the text scrolling beneath it.
    root->addSubview(headerBand_);
    setStandardBackArrow(*this, platform::bindWeak(this, &LegalViewController::backButtonTapped));
}

void LegalViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    if (auto stack = navigationController()) disableLargeTitle(*stack);
    navigationItem().setTitle(legalTitle.value_or(""));
    // An unknown title or a missing address is reported within this very call, so
    // displayLoadLegalFailed can run before viewDidLoad has finished. The title must therefore be
    // set before the view loads.
    if (interactor) interactor->loadLegals(legalTitle.value_or(""));
    if (auto stack = navigationController()) makeNavigationBarClear(*stack);
    legalTextView->setFrame(documentFrame());
    legalTextView->textContainerInset = {0, sideInset, 0, sideInset};
    legalTextView->indicatorStyle = ui::ScrollIndicatorStyle::white;
}

void LegalViewController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    if (auto stack = navigationController()) {
        // The bar belongs to the whole stack, so the title settings are made again on each
        // appearance: another screen may have changed them in between.
        disableLargeTitle(*stack);
        // The title reads in white on the blue band.
        ui::TextAttributes white;
        white.foregroundColor = ui::Color::whiteColor();
        stack->navigationBar()->setTitleTextAttributes(white);
    }
}

void LegalViewController::viewDidAppear(bool animated) {
    ui::ViewController::viewDidAppear(animated);
    onDisplay_ = true;
    // The exchange empties the pending message as it is read, so coming back to this screen does
    // not show the same alert again.
    if (auto message = std::exchange(pendingFailure_, std::nullopt)) present(createErrorAlert(*message), true);
}

void LegalViewController::viewDidLayoutSubviews() {
    ui::ViewController::viewDidLayoutSubviews();
    layoutDocument();
    // Comes after layoutDocument, since the top inset set there decides where the start of the
    // text rests.
    legalTextView->scrollRangeToVisible({0, 0});
}

// The whole screen, and on notched screens a little wider, so the text runs on under the home indicator.
ui::Rect LegalViewController::documentFrame() {
    auto bounds = view()->bounds();
    double width = bounds.width() + (screenType() == ScreenType::iPhoneX ? 26 : 0);
    return {0, 0, width, bounds.height()};
}

void LegalViewController::layoutDocument() {
    legalTextView->setFrame(documentFrame());
    // The larger value wins: with a top safe area of 0 and a status bar of 20 the band is 64 high,
    // and with a safe area of 91 and a status bar of 47 it is 91. The same value insets the text,
    // so the first line starts where the band ends.
    double top = std::max(view()->safeAreaInsets().top, ui::Application::shared().deviceProfile().statusBarHeight + 44);
    headerBand_->setFrame({0, 0, view()->bounds().width(), top});
    // The phone keeps a scroll view's content clear of the bars over it by insetting it: the text starts under
    // the band and scrolls on beneath it.
    legalTextView->setContentInset({top, 0, view()->safeAreaInsets().bottom, 0});
}

void LegalViewController::backButtonTapped() { navigateToPreviousViewController(*this); }

void LegalViewController::displayLegal(const ui::AttributedString& description) {
    legalTextView->setAttributedText(description);
}

void LegalViewController::displayLoadLegalFailed(const std::string& message) {
    // The tag is sent as soon as the failure is known, even when the alert itself has to wait.
    SiteCatalystTaggingHelper::SiteCatalystTagsData tags;
    tags.prop29 = "KESTROVA:T:SomethingWentWrongWithOurSystem";
    SiteCatalystTaggingHelper::callAdobeTracker(
        SiteCatalystTaggingHelper::AdobeTrackingHelperMethods::trackSCPageViewContextData,
        std::string(APP_HEADER) + "/" + legalTitle.value_or(""), tags);
    if (onDisplay_) {
        present(createErrorAlert(message), true);
    } else {
        // There is room for one message, so a second failure before the screen appears replaces
        // the first.
        pendingFailure_ = message;
    }
}
