/*
 * Builds the scan-progress view in code and plays the display side of the scan. Loading the view
 * rearranges the navigation stack, turns the idle timer off and starts the driver; after that the
 * screen reacts to display calls that come through the presenter. Progress calls change header and
 * image, while the completion and failure calls turn the idle timer back on, completion after a
 * delay.
 */
#include "Kestrova/Scenes/ScanningScene/ScanningSceneViewController.h"

#include "Kestrova/Scenes/ScreenScaffold.h"
#include "Kestrova/Core/Analytics/SiteCatalystTaggingHelper.h"
#include "Kestrova/UI/Appearance.h"
#include "Kestrova/Core/Constants.h"
#include "Kestrova/UI/Extensions/AlertControllerExtensions.h"
#include "Kestrova/UI/Extensions/ImageExtensions.h"
#include "Kestrova/UI/Extensions/LabelExtensions.h"
#include "Kestrova/UI/Extensions/StringExtensions.h"
#include "Kestrova/UI/Extensions/ViewControllerExtensions.h"
#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/UI/App/Application.h"
#include "Platform/UI/Drawing/Color.h"
#include "Platform/UI/Navigation/NavigationController.h"
#include "Platform/UI/Navigation/Storyboard.h"

namespace {
using Methods = SiteCatalystTaggingHelper::AdobeTrackingHelperMethods;

// Points of the image's side, and of the margins around the header.
constexpr double imageSide = 200;
constexpr double sideMargin = 24;
constexpr double headerTop = 96;
}  // namespace

// The lookup uses the name and identifier pair that registerScenes() enters, so registration has
// to run before this is called.
std::shared_ptr<ScanningSceneViewController> ScanningSceneViewController::getInstance() {
    return ui::Storyboard::named(SCANNING_STORYBOARD_NAME)
        ->instantiate<ScanningSceneViewController>(SCANNING_STORYBOARD_ID);
}

std::shared_ptr<ScanningSceneViewController> ScanningSceneViewController::create() {
    return platform::Factory::make<ScanningSceneViewController>();
}

void ScanningSceneViewController::setup() {
    screen::wire<ScanningSceneInteractor, ScanningScenePresenter, ScanningSceneRouter>(*this);
}

void ScanningSceneViewController::loadView() {
    auto root = ui::View::create(ui::Rect({0, 0}, ui::Application::shared().deviceProfile().screenSize));
    // The loader images are drawn on this navy, under a light status bar.
    root->setBackgroundColor(ui::Color::rgba(16 / 255.0, 30 / 255.0, 105 / 255.0));
    setView(root);

    headerLabel = ui::Label::create();
    headerLabel->setNumberOfLines(0);
    headerLabel->setAccessibilityIdentifier("ScanningHeaderLabel");
    // Without this the view's autoresizing mask would be turned into constraints that conflict
    // with the ones activated below.
    headerLabel->setTranslatesAutoresizingMaskIntoConstraints(false);
    root->addSubview(headerLabel);

    scanningImage = ui::ImageView::create();
    scanningImage->setContentMode(ui::ContentMode::scaleAspectFit);
    scanningImage->setAccessibilityIdentifier("ScanningImage");
    scanningImage->setTranslatesAutoresizingMaskIntoConstraints(false);
    root->addSubview(scanningImage);

    // Both labels' sides are pinned, so the header wraps within the margins: on a view 375 points
    // wide it gets 375 - 24 - 24 = 327. The trailing offset is negative because offsets grow to
    // the right. The image sits 20 points below the centre. Activation waits until both views are
    // in the root, as a constraint needs a common ancestor.
    for (const auto& constraint : {
             headerLabel->topAnchor().constraintEqualTo(root->topAnchor(), headerTop),
             headerLabel->leadingAnchor().constraintEqualTo(root->leadingAnchor(), sideMargin),
             headerLabel->trailingAnchor().constraintEqualTo(root->trailingAnchor(), -sideMargin),
             scanningImage->centerXAnchor().constraintEqualTo(root->centerXAnchor()),
             scanningImage->centerYAnchor().constraintEqualTo(root->centerYAnchor(), 20),
             scanningImage->widthAnchor().constraintEqualToConstant(imageSide),
             scanningImage->heightAnchor().constraintEqualToConstant(imageSide),
         }) {
        constraint->setActive(true);
    }
}

void ScanningSceneViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    setHeader(localizedString("QK_ScanningScene_HeaderLabel_Display1", "Let’s see what we can find"));
    ui::Application::shared().statusBarStyle = ui::StatusBarStyle::lightContent;
    // The stack is replaced before the scan starts, so that a failure finds the inbox-sync screen
    // in place to return to. The new list is that screen followed by this one, which drops
    // whatever was below before. If the inbox-sync screen can't be made, this one stands alone.
    if (auto stack = navigationController()) {
        stack->setNavigationBarHidden(true, false);
        // Every failure returns to a fresh inbox-sync screen, whichever screen opened this one.
        auto inboxSync = instantiateRegisteredScreen(SIGNUP_SYNC_INBOX_STORYBOARD_ID, SIGNUP_SYNC_INBOX_VC_ID);
        auto self = shared_from_this();
        std::vector<std::shared_ptr<ui::ViewController>> stackNow;
        if (inboxSync) stackNow.push_back(inboxSync);
        stackNow.push_back(std::static_pointer_cast<ui::ViewController>(self));
        stack->setViewControllers(std::move(stackNow), false);
    }
    // Keeps the device awake during the scan. The flag is application-wide, so a new way of ending
    // the scan has to reset it too, as the completion and failure handlers below do.
    ui::Application::shared().isIdleTimerDisabled = true;
    if (interactor) {
        interactor->beginScan();
        interactor->createTextTimer();
    }
    showImage(SceneCounter::one);
}

void ScanningSceneViewController::viewDidAppear(bool animated) {
    ui::ViewController::viewDidAppear(animated);
    SiteCatalystTaggingHelper::callAdobeTracker(Methods::trackSCPageViewContextData,
                                                std::string(APP_HEADER) + "/SignUp/AccountDiscovery");
}

void ScanningSceneViewController::setHeader(const std::string& text) {
    setStyleAndText(*headerLabel, ::Appearance::Style::onboardingHeader, text, 0, ui::Color::whiteColor());
}

// Builds the image name from the base name and the counter's number, so SceneCounter::one loads
// "loaderScan1".
void ScanningSceneViewController::showImage(SceneCounter counter) {
    scanningImage->setImage(loadGifImage(gifImageBaseName + std::to_string(static_cast<int>(counter))));
}

void ScanningSceneViewController::displayNextScanningText(const std::string& text, int step) {
    setHeader(text);
    // The image runs one ahead of the step, because image 1 is already shown on load: step 1
    // brings "loaderScan2" and step 3 brings "loaderScan4". Image 5 is kept for completion.
    // Another step number would change the header only.
    switch (step) {
    case static_cast<int>(SceneCounter::one): showImage(SceneCounter::two); break;
    case static_cast<int>(SceneCounter::two): showImage(SceneCounter::three); break;
    case static_cast<int>(SceneCounter::three): showImage(SceneCounter::four); break;
    default: break;
    }
}

void ScanningSceneViewController::displayLastLoaderAndGoHome() {
    headerLabel->setHidden(true);
    showImage(SceneCounter::five);
    auto self = std::static_pointer_cast<ScanningSceneViewController>(shared_from_this());
    // The closure holds the screen strongly, so it stays alive for the delay and the move home
    // still runs. The idle timer comes back only then, not when the results arrive. The mailbox
    // refresh is asked for before the main tab screen is pushed.
    platform::DispatchQueue::main().asyncAfter(goHomeDelay, [self] {
        ui::Application::shared().isIdleTimerDisabled = false;
        if (self->interactor) self->interactor->getConnectedEmails();
        if (self->router) self->router->navigateToHomeScene();
    });
}

// The message text is not shown; the user is simply taken back, where the marked inbox-sync screen
// takes over.
void ScanningSceneViewController::displayResponseError(const std::string&) {
    ui::Application::shared().isIdleTimerDisabled = false;
    goToStartScanScene();
}

void ScanningSceneViewController::goToStartScanScene() {
    if (router) router->navigateToStartScanScene();
}

// Unlike displayResponseError(), this does not call the router itself; it hands over to the shared
// error helper.
void ScanningSceneViewController::displayScanFailedErrorAlert() {
    ui::Application::shared().isIdleTimerDisabled = false;
    showSomethingWentWrongError(*this);
}
