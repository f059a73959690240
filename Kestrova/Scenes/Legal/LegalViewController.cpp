#include "Kestrova/Scenes/Legal/LegalViewController.h"

#include <algorithm>

#include "Kestrova/Scenes/SceneScaffold.h"
#include "Kestrova/Shared/Analytics/SiteCatalystTaggingHelper.h"
#include "Kestrova/Shared/Constants.h"
#include "Kestrova/Shared/Extensions/AlertControllerExtensions.h"
#include "Kestrova/Shared/Extensions/DeviceExtensions.h"
#include "Kestrova/Shared/Extensions/GeneratedImages.h"
#include "Kestrova/Shared/Extensions/NavigationControllerExtensions.h"
#include "Kestrova/Shared/Extensions/ViewControllerExtensions.h"
#include "Kestrova/Shared/Legal/LegalDocumentLinks.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/NavigationBar.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Storyboard.h"

namespace {
constexpr double sideInset = 38;
constexpr double verticalInset = 20;
}  // namespace

std::shared_ptr<LegalViewController> LegalViewController::getInstance() {
    return ui::Storyboard::named(LEGAL_STORYBOARD_ID)->instantiate<LegalViewController>(LEGAL_VC_ID);
}

std::shared_ptr<LegalViewController> LegalViewController::create() {
    return platform::Factory::make<LegalViewController>();
}

void LegalViewController::setup() { scene::wire<LegalInteractor, LegalPresenter, LegalRouter>(*this); }

void LegalViewController::loadView() {
    auto root = ui::View::create(ui::Rect({0, 0}, ui::Application::shared().deviceProfile().screenSize));
    root->setBackgroundColor(ui::Color::whiteColor());
    setView(root);
    // The bar above the document is transparent: this band gives it the app's blue.
    headerBand_ = ui::ImageView::create();
    headerBand_->setImage(setBlueNavBarGradient());
    headerBand_->setContentMode(ui::ContentMode::scaleToFill);
    root->addSubview(headerBand_);
    scrollView_ = ui::ScrollView::create();
    scrollView_->alwaysBounceVertical = true;
    scrollView_->setAccessibilityIdentifier("LegalScrollView");
    root->addSubview(scrollView_);
    legalTextView = ui::TextView::create();
    legalTextView->setAccessibilityIdentifier("LegalTextView");
    legalTextView->shouldInteractWithURL = [](ui::TextView&, const std::string& url, ui::TextRange) {
        return isOpenableLegalLink(url);
    };
    scrollView_->addSubview(legalTextView);
    setStandardBackArrow(*this, platform::bindWeak(this, &LegalViewController::backButtonTapped));
}

void LegalViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    if (auto stack = navigationController()) disableLargeTitle(*stack);
    navigationItem().setTitle(legalTitle.value_or(""));
    if (interactor) interactor->loadLegals(legalTitle.value_or(""));
    if (auto stack = navigationController()) makeNavigationBarClear(*stack);
    legalTextView->textContainerInset = {verticalInset, sideInset, verticalInset, sideInset};
    scrollView_->indicatorStyle = ui::ScrollIndicatorStyle::white;
}

void LegalViewController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    if (auto stack = navigationController()) {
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
    if (auto message = std::exchange(pendingFailure_, std::nullopt))
        present(createErrorAlert(*message), true);
}

void LegalViewController::viewDidLayoutSubviews() {
    ui::ViewController::viewDidLayoutSubviews();
    layoutDocument();
}

void LegalViewController::layoutDocument() {
    auto bounds = view()->bounds();
    double top = std::max(view()->safeAreaInsets().top, ui::Application::shared().deviceProfile().statusBarHeight + 44);
    headerBand_->setFrame({0, 0, bounds.width(), top});
    // The document runs on under the home indicator of notched screens, as wide as the screen allows.
    double width = bounds.width() + (screenType() == ScreenType::iPhoneX ? 26 : 0);
    scrollView_->setFrame({0, top, bounds.width(), bounds.height() - top});
    double height = legalTextView->sizeThatFits({width, 0}).height;
    legalTextView->setFrame({0, 0, width, height});
    scrollView_->setContentSize({bounds.width(), height});
}

void LegalViewController::backButtonTapped() { navigateToPreviousViewController(*this); }

void LegalViewController::displayLegal(const ui::AttributedString& description) {
    legalTextView->setAttributedText(description);
    if (isViewLoaded()) layoutDocument();
    // A new document starts at its beginning.
    scrollView_->setContentOffset({0, 0});
}

void LegalViewController::displayLoadLegalFailed(const std::string& message) {
    SiteCatalystTaggingHelper::SiteCatalystTagsData tags;
    tags.prop29 = "KESTROVA:T:SomethingWentWrongWithOurSystem";
    SiteCatalystTaggingHelper::callAdobeTracker(
        SiteCatalystTaggingHelper::AdobeTrackingHelperMethods::trackSCPageViewContextData,
        std::string(APP_HEADER) + "/" + legalTitle.value_or(""), tags);
    if (onDisplay_) {
        present(createErrorAlert(message), true);
    } else {
        pendingFailure_ = message;
    }
}
