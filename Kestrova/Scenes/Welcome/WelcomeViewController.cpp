/*
 * Builds the welcome carousel in code and keeps its page dots and logo in step with the swipe.
 * loadView creates and constrains the views; viewDidLoad then fills the title and image lists and
 * turns them into pages laid side by side in the scroll view. The current page of the dots is the
 * shared state: it is updated when a swipe comes to rest, and the logo and dot colour are derived
 * from it. Both buttons go through leaveWelcomeScreen, which reports the tap and asks the
 * interactor before it calls the router.
 */
#include "Kestrova/Scenes/Welcome/WelcomeViewController.h"

#include <cmath>

#include "Kestrova/Scenes/ScreenScaffold.h"
#include "Kestrova/Core/Analytics/SiteCatalystTaggingHelper.h"
#include "Kestrova/Core/Constants.h"
#include "Kestrova/UI/Appearance.h"
#include "Kestrova/UI/DefaultFont.h"
#include "Kestrova/UI/Extensions/AlertControllerExtensions.h"
#include "Kestrova/UI/Extensions/ButtonExtensions.h"
#include "Kestrova/UI/Extensions/FontExtensions.h"
#include "Kestrova/UI/Extensions/NavigationControllerExtensions.h"
#include "Kestrova/UI/Extensions/DeviceExtensions.h"
#include "Kestrova/UI/Extensions/ViewExtensions.h"
#include "Kestrova/UI/Extensions/StringExtensions.h"
#include "Kestrova/UI/LoginRouteInput.h"
#include "Kestrova/UI/Viz/VizStyleImageCreator.h"
#include "Kestrova/UI/Viz/VizStyleModel.h"
#include "Kestrova/Scenes/Welcome/LearningMessageView.h"
#include "Platform/Core/Console.h"
#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/UI/App/Application.h"
#include "Platform/UI/Drawing/Image.h"
#include "Platform/UI/Drawing/ImagePreparation.h"
#include "Platform/UI/Text/FacePreparation.h"
#include "Platform/UI/Text/Font.h"
#include "Platform/UI/App/GestureRecognizer.h"
#include "Platform/UI/Navigation/NavigationBar.h"
#include "Platform/UI/Navigation/NavigationController.h"
#include "Platform/UI/Navigation/Storyboard.h"

namespace {
using Methods = SiteCatalystTaggingHelper::AdobeTrackingHelperMethods;

// The constructor and loadView both measure with this, so the page width used in the scroll
// arithmetic matches the root view's initial frame.
ui::Size mainScreenSize() { return ui::Application::shared().deviceProfile().screenSize; }

// One queue for every welcome screen's warm-up: two overlapping warm-ups would otherwise fill the shared image
// caches at the same time.
platform::DispatchQueue& imagesQueue() {
    // A function-local static is created once, on first use, and then shared by every caller.
    static auto queue = platform::DispatchQueue::makeSerial("images");
    return *queue;
}

// Has the same components as pageDotColor() but is a separate value, so a change of brand green
// has to be made in both places.
const ui::Color& buttonGreen() {
    static const auto green = ui::Color::rgba(148 / 255.0, 214 / 255.0, 10 / 255.0);
    return green;
}
}  // namespace

std::optional<WelcomeViewController::WelcomeCarouselImagesType> WelcomeViewController::carouselPageFromRawValue(
    int rawValue) {
    // The cast below checks nothing, so this range test is what keeps an invalid page out: 4 gives
    // identity, 5 and -1 give no value. A new enumerator needs the upper bound raised too.
    if (rawValue < 0 || rawValue > 4) return std::nullopt;
    return static_cast<WelcomeCarouselImagesType>(rawValue);
}

ui::Color WelcomeViewController::pageDotColor() { return ui::Color::rgba(148 / 255.0, 214 / 255.0, 10 / 255.0); }
ui::Color WelcomeViewController::breachPageDotColor() { return ui::Color::rgba(1.0, 13 / 255.0, 82 / 255.0); }

std::shared_ptr<WelcomeViewController> WelcomeViewController::getInstance() {
    return ui::Storyboard::named(WELCOME_STORYBOARD_NAME)->instantiate<WelcomeViewController>(WELCOME_STORYBOARD_ID);
}

std::shared_ptr<WelcomeViewController> WelcomeViewController::create() {
    return platform::Factory::make<WelcomeViewController>();
}

// The string keys count pages from one and the members from zero, so page1Title takes the Page2
// key and ends up on the carousel page with index 1. Width and height are const and keep the
// screen size read here.
WelcomeViewController::WelcomeViewController()
    : page1Title(localizedString("QK_WelcomeScreenTitle_Page2")),
      page2Title(localizedString("QK_WelcomeScreenTitle_Page3")),
      page3Title(localizedString("QK_WelcomeScreenTitle_Page4")),
      page4Title(localizedString("QK_WelcomeScreenTitle_Page5")),
      scrollViewWidth(mainScreenSize().width),
      scrollViewHeight(mainScreenSize().height),
      siteCatalystPageName(std::string(APP_HEADER) + "/Splash") {}

void WelcomeViewController::setup() { screen::wire<WelcomeInteractor, WelcomePresenter, WelcomeRouter>(*this); }

void WelcomeViewController::loadView() {
    auto root = ui::View::create(ui::Rect({0, 0}, mainScreenSize()));
    setView(root);

    // Added first so that it lies beneath the logo, dots and buttons, which stay in place over the
    // moving pages.
    scrollView = ui::ScrollView::create(root->bounds());
    scrollView->isPagingEnabled = true;
    scrollView->showsHorizontalScrollIndicator = false;
    scrollView->showsVerticalScrollIndicator = false;
    scrollView->alwaysBounceVertical = false;
    scrollView->setAccessibilityIdentifier("WelcomeCarousel");
    // Each view placed by the constraints below turns this off; otherwise its autoresizing mask
    // would add constraints of its own that conflict with them.
    scrollView->setTranslatesAutoresizingMaskIntoConstraints(false);
    root->addSubview(scrollView);

    kestrovaLogo = ui::ImageView::create(ui::Image::named("kestrovaLogo"));
    kestrovaLogo->setContentMode(ui::ContentMode::scaleAspectFit);
    kestrovaLogo->setAccessibilityIdentifier("WelcomeLogo");
    kestrovaLogo->setTranslatesAutoresizingMaskIntoConstraints(false);
    root->addSubview(kestrovaLogo);

    pageControlDots = ui::PageControl::create();
    pageControlDots->pageIndicatorTintColor = ui::Color::whiteColor().withAlphaComponent(0.35);
    pageControlDots->setAccessibilityIdentifier("WelcomePageDots");
    pageControlDots->setTranslatesAutoresizingMaskIntoConstraints(false);
    root->addSubview(pageControlDots);

    // This button gets no title here; viewWillAppear sets its text and style. The login button is
    // complete once this method ends.
    getStartedButton = ui::Button::create(ui::Button::Type::custom);
    getStartedButton->setBackgroundColor(buttonGreen());
    // Half of the 48-point height set below, which makes the ends fully round; change the two
    // together.
    getStartedButton->layer().cornerRadius = 24;
    getStartedButton->setAccessibilityIdentifier("WelcomeGetStartedButton");
    getStartedButton->setTranslatesAutoresizingMaskIntoConstraints(false);
    // The screen owns the button and the button owns its action, so a strong reference back to the
    // screen would keep both alive for good.
    getStartedButton->addAction(ui::ControlEvent::touchUpInside,
                                platform::bindWeak(this, &WelcomeViewController::signUpButtonPressed));
    root->addSubview(getStartedButton);

    loginButton = ui::Button::create(ui::Button::Type::custom);
    loginButton->setTitle(localizedString("QK_Welcome_Login", "Login"));
    loginButton->setTitleColor(ui::Color::whiteColor());
    loginButton->titleLabel()->setFont(appFont(DefaultFont::medium, 17));
    loginButton->layer().cornerRadius = 24;
    loginButton->layer().borderWidth = 1.5;
    loginButton->layer().borderColor = ui::Color::whiteColor().withAlphaComponent(0.8);
    loginButton->setAccessibilityIdentifier("WelcomeLoginButton");
    loginButton->setTranslatesAutoresizingMaskIntoConstraints(false);
    loginButton->addAction(ui::ControlEvent::touchUpInside,
                           platform::bindWeak(this, &WelcomeViewController::logInButtonPressed));
    root->addSubview(loginButton);

    // Kept in a member because createLearningMessageFrames later changes its constant.
    kestrovaLogoHeight = kestrovaLogo->heightAnchor().constraintEqualToMultiplier(root->heightAnchor(), 0.1, 0);
    // The lower controls are stacked from the bottom edge upwards: login ends 36 above it, and 48
    // + 14 + 48 more put the top of Get Started at 146 and the bottom of the dots at 164. Changing
    // one height or gap moves everything above it. Where root's trailing anchor comes first, the
    // positive constant is an inset.
    for (const auto& constraint : {
             scrollView->topAnchor().constraintEqualTo(root->topAnchor()),
             scrollView->bottomAnchor().constraintEqualTo(root->bottomAnchor()),
             scrollView->leadingAnchor().constraintEqualTo(root->leadingAnchor()),
             scrollView->trailingAnchor().constraintEqualTo(root->trailingAnchor()),
             kestrovaLogo->topAnchor().constraintEqualTo(root->topAnchor(), 72),
             kestrovaLogo->centerXAnchor().constraintEqualTo(root->centerXAnchor()),
             kestrovaLogo->widthAnchor().constraintEqualToMultiplier(root->widthAnchor(), 0.6),
             kestrovaLogoHeight,
             getStartedButton->leadingAnchor().constraintEqualTo(root->leadingAnchor(), 32),
             root->trailingAnchor().constraintEqualTo(getStartedButton->trailingAnchor(), 32),
             getStartedButton->heightAnchor().constraintEqualToConstant(48),
             loginButton->leadingAnchor().constraintEqualTo(root->leadingAnchor(), 32),
             root->trailingAnchor().constraintEqualTo(loginButton->trailingAnchor(), 32),
             loginButton->heightAnchor().constraintEqualToConstant(48),
             loginButton->topAnchor().constraintEqualTo(getStartedButton->bottomAnchor(), 14),
             root->bottomAnchor().constraintEqualTo(loginButton->bottomAnchor(), 36),
             pageControlDots->centerXAnchor().constraintEqualTo(root->centerXAnchor()),
             getStartedButton->topAnchor().constraintEqualTo(pageControlDots->bottomAnchor(), 18),
         }) {
        // Anchors can only be tied together once both views share an ancestor, so activation comes
        // after all the addSubview calls.
        constraint->setActive(true);
    }
}

void WelcomeViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    // The app's blue, from night at the top to its brand blue at the bottom.
    backgroundWithGradient(*view(), ui::Color::rgba(0, 8 / 255.0, 55 / 255.0),
                           ui::Color::rgba(41 / 255.0, 60 / 255.0, 159 / 255.0));
    pageControlDots->currentPageIndicatorTintColor = pageDotColor();
    // The dots only display the position; a tap on them must not change the current page, since
    // nothing here would scroll the carousel to match.
    pageControlDots->setEnabled(false);
    // shared_from_this needs an object already held by a shared_ptr, so this cannot move into the
    // constructor.
    scrollView->delegate = std::static_pointer_cast<WelcomeViewController>(shared_from_this());
    // The carousel opens on the first page, where hideLogoInFirstScreen also keeps the logo
    // invisible.
    kestrovaLogo->setAlpha(0);
    // Titles and images are matched by position, and that position is also the
    // WelcomeCarouselImagesType value: index 3 is page3Title with breachCarousel. Reordering one
    // list means reordering the other and the enum.
    welcomeTitles = std::vector<std::string>{"", page1Title, page2Title, page3Title, page4Title};
    welcomeImages = std::vector<std::shared_ptr<ui::Image>>{
        ui::Image::named("welcomeCarousel"), ui::Image::named("footprintCarousel"),
        ui::Image::named("internetCarousel"), ui::Image::named("breachCarousel"), ui::Image::named("identityCarousel")};
    view()->layoutIfNeeded();
    // Must follow the two lists above: without titles it returns at once and leaves the carousel
    // empty.
    createLearningMessageFrames();
    initializeImages();
}

// Creates one page per title and places it at index times the page width, so with a width of 390
// the page with index 2 starts at x = 780. Each call adds new pages without removing earlier ones,
// so it is meant to run once per screen.
void WelcomeViewController::createLearningMessageFrames() {
    if (!welcomeTitles) return;
    const auto count = welcomeTitles->size();
    for (std::size_t index = 0; index < count; ++index) {
        auto page = LearningMessageView::loadFromNib();
        page->setFrame(ui::Rect(static_cast<double>(index) * scrollViewWidth, 0, scrollViewWidth, scrollViewHeight));
        // Added to the tenth of the root's height set in loadView: on an 800-point screen the logo
        // is 80 - 25 = 55 points high. The value is the same on every pass.
        kestrovaLogoHeight->setConstant(kestrovaLogoConstraint);
        page->welcomeMessageLabel->setTextAlignment(ui::TextAlignment::center);
        page->welcomeMessageLabel->setBackgroundColor(ui::Color::clearColor());
        page->welcomeMessageLabel->setText((*welcomeTitles)[index]);
        // The title list decides the number of pages; a page beyond the end of the image list
        // keeps whatever image its nib gave it.
        if (welcomeImages && index < welcomeImages->size()) page->welcomeImageView->setImage((*welcomeImages)[index]);
        if (screenType() == ScreenType::iPhoneX) page->bottomImageConstraint->setConstant(iphoneXBottomImageConstraint);
        page->topImageConstraint->setConstant(getWelcomeCarouselHeightConstraint(static_cast<int>(index)));
        page->setAccessibilityIdentifier("WelcomePage" + std::to_string(index));
        scrollView->addSubview(page);
    }
    // A content height of zero leaves nothing to scroll vertically, while five pages of 390 give a
    // width of 1950.
    scrollView->setContentSize({scrollViewWidth * static_cast<double>(count), 0});
    pageControlDots->setCurrentPage(0);
    pageControlDots->setNumberOfPages(static_cast<int>(count));
}

// The message ends above the page dots on every page and screen size, whatever its length. The dots' place is
// known only once the screen has its final size, so each layout measures it again in the page's own coordinates.
void WelcomeViewController::viewDidLayoutSubviews() {
    ui::ViewController::viewDidLayoutSubviews();
    if (!scrollView || !pageControlDots) return;
    // Only carousel pages with a bottom constraint are adjusted; other subviews of the scroll view
    // are passed over.
    for (const auto& view : scrollView->subviews()) {
        auto page = std::dynamic_pointer_cast<LearningMessageView>(view);
        if (!page || !page->messageBottomConstraint) continue;
        double dotsTop = pageControlDots->convertRectTo(pageControlDots->bounds(), page.get()).minY();
        // The distance from the page's bottom up to the dots, plus the gap. With a page 800 high
        // and dots starting at 640, the message must end 800 - 640 + 8 = 168 above the bottom.
        double room = page->bounds().height() - dotsTop + messageDotsGap;
        // Acting only on a changed value lets repeated layout passes settle instead of triggering
        // page layout each time.
        if (room != page->messageBottomConstraint->constant()) {
            page->messageBottomConstraint->setConstant(room);
            page->setNeedsLayout();
            page->layoutIfNeeded();
        }
    }
}

// Returns the constant for a page's top image constraint: index 1 gives -125, while an index
// outside the enum falls back to the welcome page's -70.
double WelcomeViewController::getWelcomeCarouselHeightConstraint(int index) {
    auto page = carouselPageFromRawValue(index);
    if (!page) return welcomeCarouselHeight;
    switch (*page) {
    case WelcomeCarouselImagesType::footprint: return footprintCarouselHeight;
    case WelcomeCarouselImagesType::internet: return internetCarouselHeight;
    case WelcomeCarouselImagesType::breach: return breachCarouselHeight;
    case WelcomeCarouselImagesType::welcome:
    case WelcomeCarouselImagesType::identity: return welcomeCarouselHeight;
    }
    return welcomeCarouselHeight;
}

// Rounds the resting offset to a page: with a width of 400, x = 199 gives floor(-0.0025) + 1 = 0
// and x = 200 gives floor(0) + 1 = 1. The current page must be set before the two calls that
// follow, because both read it.
void WelcomeViewController::scrollViewDidEndDecelerating(ui::ScrollView& carousel) {
    double x = carousel.contentOffset().x;
    double w = scrollViewWidth;
    // The nearest page; an offset of exactly half a page counts as the next one.
    auto page = static_cast<int>(std::floor((x - w / 2) / w)) + 1;
    pageControlDots->setCurrentPage(page);
    pageControlDotColorForBreachScreen();
    hideLogoInFirstScreen();
}

// Runs throughout a swipe, while the current page is still the one the swipe started from, since
// that changes only when the carousel comes to rest.
void WelcomeViewController::scrollViewDidScroll(ui::ScrollView& carousel) {
    if (!pageControlDots || !kestrovaLogo) return;
    double t = carousel.panGestureRecognizer()->translationIn(&carousel).x;
    double x = carousel.contentOffset().x;
    double w = scrollViewWidth;
    int p = pageControlDots->currentPage();
    auto logo = kestrovaLogo;
    // Leaving the first page: the logo fades in once two thirds of the width has gone by, at x =
    // 260 for a width of 390.
    if (t < scrollViewTranslation && p == static_cast<int>(WelcomeCarouselImagesType::welcome) && x >= w / 1.5) {
        ui::View::animate(0.5, [logo] { logo->setAlpha(1); });
    } else if (t > 0 && p == static_cast<int>(WelcomeCarouselImagesType::footprint) && x <= w / 1.5) {
        ui::View::animate(0.2, [logo] { logo->setAlpha(0); });
    } else if (p != static_cast<int>(WelcomeCarouselImagesType::welcome) &&
               p != static_cast<int>(WelcomeCarouselImagesType::breach)) {
        // Reached on the footprint page when the fade-out does not apply, and on the internet and
        // identity pages. On the breach page the logo's alpha is left alone during the swipe.
        logo->setAlpha(1);
    }
}

void WelcomeViewController::pageControlDotColorForBreachScreen() {
    bool breach = pageControlDots->currentPage() == static_cast<int>(WelcomeCarouselImagesType::breach);
    pageControlDots->currentPageIndicatorTintColor = breach ? breachPageDotColor() : pageDotColor();
    pageControlDots->setNeedsDisplay();
}

// Settles the logo without animation after a swipe. A user who drags past two thirds and returns
// to the first page has already started the fade-in, and this hides the logo again.
void WelcomeViewController::hideLogoInFirstScreen() {
    bool first = pageControlDots->currentPage() == static_cast<int>(WelcomeCarouselImagesType::welcome);
    kestrovaLogo->setAlpha(first ? 0 : 1);
}

void WelcomeViewController::displayForceUpgradeMessage() { present(createForceUpgradeActionAlert(), true); }

// The route is a pointer to a member of the routing interface, so the call still dispatches
// virtually to whichever router is set.
void WelcomeViewController::leaveWelcomeScreen(const std::string& action, void (WelcomeRoutingLogic::*route)()) {
    // Reported before the update check, so a tap that leads nowhere is counted as well.
    SiteCatalystTaggingHelper::callAdobeTracker(Methods::trackSCActionContextData, siteCatalystPageName,
                                                {{"prop12", siteCatalystPageName}, {"prop13", action}});
    // Without an interactor no update is taken to be required, and without a router nothing opens.
    bool updateRequired = interactor ? interactor->checkIfUpdateIsRequired() : false;
    if (!updateRequired && router) ((*router).*route)();
}

void WelcomeViewController::logInButtonPressed() {
    leaveWelcomeScreen("Login", &WelcomeRoutingLogic::navigateToLoginScreen);
}

void WelcomeViewController::signUpButtonPressed() {
    leaveWelcomeScreen("Get Started", &WelcomeRoutingLogic::navigateToSignupScreen);
}

void WelcomeViewController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    // The navigation bar belongs to the whole stack and other screens may restyle it, so its look
    // is set again on every appearance.
    if (auto stack = navigationController()) {
        makeNavigationBarClear(*stack);
        stack->navigationBar()->setTintColor(ui::Color::whiteColor());
    }
    setStyleAndText(*getStartedButton, ::Appearance::Style::corvaneSubhead,
                    localizedString("QK_Get_Started", "Get Started"), 0.5, ui::Color::whiteColor());
    ui::Application::shared().statusBarStyle = ui::StatusBarStyle::lightContent;
}

void WelcomeViewController::viewDidAppear(bool animated) {
    ui::ViewController::viewDidAppear(animated);
    // Counts a page view at every appearance, including a return from a screen pushed on top.
    SiteCatalystTaggingHelper::callAdobeTracker(Methods::trackSCPageViewContextData, siteCatalystPageName,
                                                SiteCatalystTaggingHelper::ContextData{});
    // The login screen's first frame answers the Log In tap; its faces are built once this screen has been drawn,
    // and its bar's arrow is decoded.
    if (auto window = view()->window()) ui::prepareFacesToDraw(window, loginScreenFaces());
    ui::prepareNamedImagesToDraw({"whiteBackArrow"});
}

void WelcomeViewController::initializeImages() {
    // The work holds the shared style, not the screen, so it runs to its end when the screen goes away.
    auto style = VizStyleModel::sharedInstance();
    // The second batch starts from the first one's completion, so the startup images are made
    // before the full set. Without an image creator the warm-up is skipped.
    imagesQueue().async([style] {
        auto creator = style->imageCreator();
        if (!creator) return;
        creator->createStartupBasicImages(style, [style](bool) {
            style->imageCreator()->createAllBasicImages(style,
                                                        [](bool) { platform::consoleLine("done creating images"); });
        });
    });
}
