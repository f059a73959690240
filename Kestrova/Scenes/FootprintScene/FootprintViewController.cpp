/*
 * Runs the footprint screen: a rendered sphere of accounts with a draggable list panel above it.
 * Loading sets up only the background, the bar button and the observers; the first layout queues
 * the panel and, one turn later, the sphere, after which a reload waiting for them is started.
 * Further reloads follow account-change notifications and, after a long enough absence, the next
 * appearance. The blocks queued on the main queue hold the screen weakly and do nothing once it is
 * gone.
 */
#include "Kestrova/Scenes/FootprintScene/FootprintViewController.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

#include "Kestrova/Scenes/ScreenScaffold.h"
#include "Kestrova/Core/AccountManager.h"
#include "Kestrova/Core/Analytics/SiteCatalystTaggingHelper.h"
#include "Kestrova/Core/AppTimer.h"
#include "Kestrova/Core/Constants.h"
#include "Kestrova/UI/Extensions/DeviceExtensions.h"
#include "Kestrova/UI/Extensions/GeneratedImages.h"
#include "Kestrova/UI/Extensions/NavigationControllerExtensions.h"
#include "Kestrova/UI/Extensions/StringExtensions.h"
#include "Kestrova/UI/Extensions/ViewControllerExtensions.h"
#include "Kestrova/UI/Extensions/ViewExtensions.h"
#include "Kestrova/Core/GlobalVariables.h"
#include "Kestrova/Core/KestrovaManager.h"
#include "Kestrova/Core/PackageResources.h"
#include "Kestrova/UI/AccountDetailsRouteInput.h"
#include "Kestrova/UI/TabScreenFaces.h"
#include "Platform/Text/Text.h"
#include "Platform/Time/Date.h"
#include "Platform/UI/App/Application.h"
#include "Platform/UI/Navigation/BarItems.h"
#include "Platform/UI/Drawing/Color.h"
#include "Platform/UI/Drawing/Image.h"
#include "Platform/UI/Drawing/ImagePreparation.h"
#include "Platform/UI/Navigation/NavigationBar.h"
#include "Platform/UI/Navigation/NavigationController.h"
#include "Platform/UI/Navigation/Storyboard.h"
#include "Platform/UI/Text/FacePreparation.h"
#include "Platform/UI/Text/TextAttributes.h"

namespace {
using Methods = SiteCatalystTaggingHelper::AdobeTrackingHelperMethods;

// The panel starts at this height, and the sphere's container at this height plus the closed
// panel's offset.
double navigationBarHeight() { return iPhoneX() ? 88 : 64; }

// Fractions are cut off, so a difference of two such times can be off by just under a second.
std::int64_t secondsSince1970() { return static_cast<std::int64_t>(platform::Date::now().timeIntervalSince1970()); }

// Every word with its first letter in upper case and the rest in lower case.
std::string capitalizedWords(const std::string& text) {
    return platform::text::capitalized(platform::text::lowercased(text));
}

// The first label of an address's mail domain: the last "@" piece, up to its first ".".
std::string mailDomainLabel(const std::string& email) {
    // Text without "@" is treated as a domain itself. Without a "." after it, find returns npos
    // and substr takes the whole rest, so an empty address gives an empty label.
    auto at = email.rfind('@');
    std::string afterAt = at == std::string::npos ? email : email.substr(at + 1);
    return afterAt.substr(0, afterAt.find('.'));
}
}  // namespace

struct FootprintViewController::Observations {
    std::vector<platform::NotificationToken> tokens;
};

std::optional<FootprintViewState> footprintViewStateFromRawValue(int rawValue) {
    // 0, 1 and 2 map to a state; -1 and 3 give nothing. The cast itself would accept a number that
    // names no state, so this bound has to follow the enum.
    if (rawValue < 0 || rawValue > 2) return std::nullopt;
    return static_cast<FootprintViewState>(rawValue);
}

std::shared_ptr<FootprintViewController> FootprintViewController::getInstance() {
    return ui::Storyboard::named(storyboardName)->instantiate<FootprintViewController>(storyboardIdentifier);
}

std::shared_ptr<FootprintViewController> FootprintViewController::create() {
    return platform::Factory::make<FootprintViewController>();
}

// dataModel is built from stateModel, which therefore has to be initialised earlier. Members are
// initialised in the order the class declares them, not in the order of this list.
FootprintViewController::FootprintViewController()
    : siteCatalystPageName(std::string(APP_HEADER) + "/Home"),
      displayQueue(platform::DispatchQueue::makeSerial("displayQueue")),
      dataModel(viz::RenderingDataModel::create(stateModel)),
      observations_(std::make_unique<Observations>()) {}

FootprintViewController::~FootprintViewController() {
    // A scheduled timer can outlive the object that started it, so it is stopped together with the
    // screen.
    if (emptySpaceTimer) emptySpaceTimer->invalidate();
}

void FootprintViewController::setup() { screen::wire<FootprintInteractor, FootprintPresenter, FootprintRouter>(*this); }

// Made and configured on the first call; later calls return the same processor with its settings
// untouched. prepareSphere takes the radius from it, so the drawn sphere and the processed
// positions share one size.
std::shared_ptr<viz::SphereDataProcessor> FootprintViewController::dataProcessor() {
    if (!dataProcessor_) {
        dataProcessor_ = viz::SphereDataProcessor::create();
        dataProcessor_->accountConnectionType = viz::AccountConnectionType::none;
        dataProcessor_->renderingSmallToBigGroups = true;
        dataProcessor_->showFacets = false;
        dataProcessor_->showNoFacets = false;
        dataProcessor_->radius = beta5StyleRadius;
    }
    return dataProcessor_;
}

std::shared_ptr<ui::ImageView> FootprintViewController::imageBackground() {
    if (!imageBackground_) {
        imageBackground_ = ui::ImageView::create(ui::Image::named("dark-gradient-background"));
        imageBackground_->setContentMode(ui::ContentMode::scaleAspectFill);
        imageBackground_->setClipsToBounds(true);
    }
    return imageBackground_;
}

std::shared_ptr<ui::TapGestureRecognizer> FootprintViewController::emptySpaceGestureRecognizer() {
    if (!emptySpaceGestureRecognizer_) {
        // The screen owns the recognizer, so a strong binding back to the screen would keep both
        // alive for good.
        emptySpaceGestureRecognizer_ =
            ui::TapGestureRecognizer::create(platform::bindWeak(this, &FootprintViewController::didTapVizContainer));
        emptySpaceGestureRecognizer_->numberOfTapsRequired = 1;
        emptySpaceGestureRecognizer_->numberOfTouchesRequired = 1;
    }
    return emptySpaceGestureRecognizer_;
}

void FootprintViewController::loadView() {
    // No layout has run yet, so the root starts at the full screen size.
    auto root = ui::View::create(ui::Rect({0, 0}, ui::Application::shared().deviceProfile().screenSize));
    root->setBackgroundColor(ui::Color::rgba(1 / 255.0, 15 / 255.0, 75 / 255.0));
    setView(root);
    vizContainer = ui::View::create();
    vizContainer->setAccessibilityIdentifier("FootprintSphereContainer");
    // Otherwise the view's frame would be turned into constraints of its own, which would clash
    // with the four set below.
    vizContainer->setTranslatesAutoresizingMaskIntoConstraints(false);
    root->addSubview(vizContainer);
    // Kept in a member, unlike the other three constraints, because the layout code later changes
    // its constant to move the sphere down below the bar.
    vizContainerTopConstraint = vizContainer->topAnchor().constraintEqualTo(root->topAnchor(), 0);
    for (const auto& constraint :
         {vizContainerTopConstraint, vizContainer->leadingAnchor().constraintEqualTo(root->leadingAnchor()),
          vizContainer->trailingAnchor().constraintEqualTo(root->trailingAnchor()),
          vizContainer->bottomAnchor().constraintEqualTo(root->bottomAnchor())}) {
        constraint->setActive(true);
    }
}

void FootprintViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    AppTimer::setIsTimeoutEnabled(true);
    accounts = AccountManager::sharedInstance().scannedAccounts();
    prepareUI();
    // The tag needs the user's email, so nothing is sent without a user. A mail domain whose first
    // label is "mail" is reported as Kestrova|ScanEmail|Mail.
    if (!GlobalVariables::isSignUpFlow() && KestrovaManager::user()) {
        auto& store = AccountManager::sharedInstance();
        SiteCatalystTaggingHelper::callAdobeTracker(
            Methods::trackSCPageViewContextData, std::string(APP_HEADER) + "/SignUp/DigitalFootprint",
            {{"eVar41", "Kestrova|ScanEmail|" + capitalizedWords(mailDomainLabel(KestrovaManager::user()->email()))},
             {"event62", "event62"},
             {"event271", std::to_string(store.scannedAccounts().size())},
             {"event272", std::to_string(store.breachCount())}});
    }
    startObservingDataChanges();
    checkScanStatus();
}

void FootprintViewController::startObservingDataChanges() {
    // Under tests no observer is registered, so notifications cannot start reloads there.
    if (isRunningTestCases()) return;
    auto& center = platform::NotificationCenter::defaultCenter();
    auto weak = platform::weakSelf<FootprintViewController>(this);
    observations_->tokens.push_back(center.addObserver(IN_APP_NOTIFICATION, [weak](const platform::Notification& note) {
        // A payload that is not an object, lacks TYPE or holds something other than a string there
        // is ignored before its value is read.
        auto type = note.userInfo.is_object() ? note.userInfo.find(TYPE) : note.userInfo.end();
        if (type == note.userInfo.end() || !type->is_string()) return;
        if (type->get<std::string>() != toString(AccountManager::NotificationType::scannedAccountChanged)) return;
        // Locked only after the type has matched, so other notifications do not touch the screen.
        auto self = weak.lock();
        if (!self) return;
        self->accounts = AccountManager::sharedInstance().scannedAccounts();
        self->reloadData();
    }));
    observations_->tokens.push_back(
        center.addObserver(ui::ApplicationWillResignActiveNotification,
                           platform::bindWeak(this, &FootprintViewController::applicationWillResign)));
    observations_->tokens.push_back(
        center.addObserver(ui::ApplicationWillEnterForegroundNotification,
                           platform::bindWeak(this, &FootprintViewController::applicationWillEnterForeground)));
}

// An interruption that never reaches the background sets this too; the next resign simply
// overwrites it.
void FootprintViewController::applicationWillResign() { appResignedLastAt = secondsSince1970(); }

void FootprintViewController::applicationWillEnterForeground() {
    // The reload is only noted here and carried out by viewDidAppear. It takes a finished first
    // load and an absence of at least appResignTimeTriggerWait seconds: with a wait of 60 and a
    // resign at 1000, returning at 1060 counts and at 1059 does not.
    if (dataReady == FootprintViewState::readyToReload && appResignedLastAt &&
        secondsSince1970() - *appResignedLastAt >= appResignTimeTriggerWait) {
        appResignedReload = true;
    }
    // Cleared whether or not the wait was reached, so an old time cannot count towards a later
    // return.
    appResignedLastAt.reset();
}

void FootprintViewController::checkNotNow() {
    if (GlobalVariables::userOptedNotNow()) notNowButtonTapped();
}

void FootprintViewController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    if (auto stack = navigationController()) {
        makeNavigationBarClear(*stack);
        addShadowBelow(*stack, ui::Color::rgba(0, 0.2, 160 / 255.0, 1.0));
    }
    checkNotNow();
    updateTitle(titleForState());
    toggleVizNavbar(true);
}

void FootprintViewController::viewDidAppear(bool animated) {
    ui::ViewController::viewDidAppear(animated);
    if (!GlobalVariables::isSignUpFlow()) {
        SiteCatalystTaggingHelper::callAdobeTracker(Methods::trackSCPageViewContextData,
                                                    std::string(APP_HEADER) + "/SignUp/DigitalFootprint");
    }
    SiteCatalystTaggingHelper::callAdobeTracker(Methods::trackSCPageViewContextData, siteCatalystPageName);
    // The flag is dropped before the call, so one long absence causes one reload.
    if (appResignedReload) {
        appResignedReload = false;
        reloadData();
    }
    // The first load was held back until the screen is visible. Moving the state on before the
    // call keeps later appearances out of this branch, and it is also the state the foreground
    // check asks for.
    if (dataReady == FootprintViewState::waitForViewDidAppear) {
        dataReady = FootprintViewState::readyToReload;
        reloadData();
    }
    presentScanStatusAlertWhenShown();
    // The sphere is drawn by now; the account page a pick opens draws its first frame sooner with its faces built
    // and its pictures decoded (the settings screen's bar shows the same arrow), and so do the tabs beside this one.
    if (auto window = view()->window()) {
        // The faces of the account page and of the neighbouring tabs are joined into one list, and
        // the pictures likewise, so each kind is prepared in a single call.
        auto faces = accountPageFaces();
        std::ranges::move(learningCenterHomeFaces(), std::back_inserter(faces));
        std::ranges::move(premiumTabFaces(), std::back_inserter(faces));
        ui::prepareFacesToDraw(window, std::move(faces));
        auto images = accountPageImages();
        std::ranges::move(premiumTabImages(), std::back_inserter(images));
        ui::prepareNamedImagesToDraw(std::move(images));
    }
}

void FootprintViewController::viewWillDisappear(bool animated) {
    ui::ViewController::viewWillDisappear(animated);
    toggleVizNavbar(false);
}

void FootprintViewController::viewDidDisappear(bool animated) {
    ui::ViewController::viewDidDisappear(animated);
    sendAndClearGestureCounts();
}

// What the first frame needs: the background and the bar's button. The sphere and the list panel follow once the
// screen has been laid out, each in a turn of its own, so the turn that opens the screen stays short.
void FootprintViewController::prepareUI() {
    prepareBackground();
    prepareMenu();
    // The container exists since loadView, so taps are wired up before the sphere is put inside
    // it.
    vizContainer->addGestureRecognizer(emptySpaceGestureRecognizer());
}

void FootprintViewController::preparePartsAfterFirstLayout() {
    // Every layout pass comes through here; the flag lets only the first one schedule the work.
    if (partsScheduled_) return;
    partsScheduled_ = true;
    auto weak = platform::weakSelf<FootprintViewController>(this);
    platform::DispatchQueue::main().async([weak] {
        auto self = weak.lock();
        if (!self) return;
        self->prepareDetailView();
        // Queued from inside the first block, so the sphere is built in a later turn, when the
        // panel is already in place.
        platform::DispatchQueue::main().async([weak] {
            auto self = weak.lock();
            if (!self) return;
            self->prepareSphere();
            self->partsReady_ = true;
            // Read after partsReady_ is set, so the reload started here finds both parts in place.
            // The flag is cleared first, so the waiting reload runs once.
            if (self->reloadWhenPartsReady_) {
                self->reloadWhenPartsReady_ = false;
                self->reloadData();
            }
        });
    });
}

// A part added after the screen began to appear is told so, as it would have been had it been there from the start.
void FootprintViewController::catchUpAppearance(ui::ViewController& part) {
    // While the screen is still appearing, the part is told only of the start, and the end is left
    // to the screen's own transition. Once the screen has appeared, the part gets both at once. In
    // any other state nothing is sent, as the next appearance will include the part.
    if (appearance() != Appearance::appearing && appearance() != Appearance::appeared) return;
    part.beginAppearanceTransition(true, false);
    if (appearance() == Appearance::appeared) part.endAppearanceTransition();
}

void FootprintViewController::prepareBackground() {
    auto background = imageBackground();
    addAsCustomViewToView(*background, *view());
    // loadView has already added the sphere's container, so the background has to be moved beneath
    // it.
    view()->sendSubviewToBack(*background);
}

void FootprintViewController::prepareSphere() {
    const float cameraDistance = iPhoneX() ? 17.5f : 16.0f;
    sphereViewController = viz::SphereRendererViewController::create(dataProcessor()->radius, {0, 0}, cameraDistance);
    sphereViewController->globeVC->setPanType(viz::PanType::normal);
    // shared_from_this needs a shared pointer that already owns the screen, so this cannot run
    // from the constructor.
    sphereViewController->delegate = std::static_pointer_cast<FootprintViewController>(shared_from_this());
    // The controller becomes a child first, then its view is placed, and then it is told of its
    // parent. The appearance calls come last, when the view is in the hierarchy.
    addChild(sphereViewController);
    addAsCustomViewToView(*sphereViewController->view(), *vizContainer);
    sphereViewController->didMoveToParent(this);
    catchUpAppearance(*sphereViewController);
}

void FootprintViewController::prepareDetailView() {
    detailViewController = FootprintDetailViewController::getInstance();
    detailViewController->delegate = std::static_pointer_cast<FootprintViewController>(shared_from_this());
    addChild(detailViewController);
    // Over the sphere, and under the reconnect alert's dimming when that came first.
    if (dimmingView_ && dimmingView_->superview() == view()) {
        view()->insertSubviewBelow(detailViewController->view(), *dimmingView_);
    } else {
        view()->addSubview(detailViewController->view());
    }
    // A provisional frame over the whole screen, until the layout code gives the panel its real
    // place and height.
    detailViewController->view()->setFrame(view()->bounds());
    detailViewController->didMoveToParent(this);
    catchUpAppearance(*detailViewController);
    // The next layout places the panel under the bar.
    view()->setNeedsLayout();
}

void FootprintViewController::prepareMenu() {
    auto settings =
        ui::BarButtonItem::createWithImage(settingsImage(AccountManager::sharedInstance().hasFaultyConnectedAccounts()),
                                           platform::bindWeak(this, &FootprintViewController::settingsButtonTapped));
    settings->setTintColor(ui::Color::whiteColor());
    settings->accessibilityIdentifier = "FootprintSettingsButton";
    navigationItem().setLeftBarButtonItem(settings);
}

void FootprintViewController::viewDidLayoutSubviews() {
    ui::ViewController::viewDidLayoutSubviews();
    preparePartsAfterFirstLayout();
    // Passes that run before the panel exists stop here; prepareDetailView asks for a new layout
    // once it has added the panel.
    if (!detailViewController) return;
    auto rect = view()->bounds();
    const double barHeight = navigationBarHeight();
    // The panel is placed once: when it reports panelClosedOffset as its closed offset, later
    // passes stop here. Without this test, the layout caused by the new frame and constraint would
    // queue the same work again. A panel that has left its header form is not moved either.
    if (detailViewController->offsetClosed() == panelClosedOffset ||
        detailViewController->currentAppearance() != FootprintDetailAppearance::header) {
        return;
    }
    auto weak = platform::weakSelf<FootprintViewController>(this);
    // After the current layout pass: the panel's own layout must have sized its draggable part first.
    platform::DispatchQueue::main().async([weak, rect, barHeight] {
        // The panel is looked up again, because the screen may have gone between the layout pass
        // and this turn.
        auto self = weak.lock();
        if (!self || !self->detailViewController) return;
        auto panel = self->detailViewController;
        auto frame = rect;
        frame.origin.y = barHeight;
        // The frame is as tall as the closed offset and the draggable part together, so its height
        // depends on the part having been measured by now.
        frame.size.height = panelClosedOffset + panel->draggableView->bounds().size.height;
        panel->view()->setFrame(frame);
        // This also marks the placement as done for the check at the top. The full offset below is
        // what remains between the bar and the bottom inset: a view 800 high with a bar of 88 and
        // an inset of 80 gives 632.
        panel->setOffsetClosed(panelClosedOffset);
        // The open panel ends where the tab bar (and the device's bottom edge) begins: its handle, at the panel's
        // foot, must stay within reach to close it again.
        panel->setOffsetFull(self->view()->bounds().size.height - barHeight - self->safeAreaInsets().bottom);
        // Leaves room above the sphere for the bar and the closed panel: with a bar of 64, the
        // container starts at 64 plus panelClosedOffset.
        self->vizContainerTopConstraint->setConstant(panelClosedOffset + barHeight);
    });
}

void FootprintViewController::toggleVizNavbar(bool show) {
    // The screen may stand outside a navigation stack, so each step below tests for one.
    auto stack = navigationController();
    if (stack) {
        enableLargeTitle(*stack, setBlueNavBarGradient());
        // The small title reads in white on the blue bar, as the large one does.
        ui::TextAttributes white;
        white.foregroundColor = ui::Color::whiteColor();
        stack->navigationBar()->setTitleTextAttributes(white);
    }
    // The bar belongs to the stack and is shared with its other screens. Large titles are
    // therefore switched off while this screen shows and on again when it leaves, which is why
    // viewWillAppear and viewWillDisappear call this as a pair.
    if (stack && systemSupportsLargeTitles()) {
        stack->navigationBar()->setPrefersLargeTitles(!show);
        stack->navigationItem().setLargeTitleDisplayMode(show ? ui::NavigationItem::LargeTitleDisplayMode::never
                                                              : ui::NavigationItem::LargeTitleDisplayMode::always);
    }
    // The button's image is chosen anew on each appearance, so a mailbox connection that broke or
    // was repaired on another screen shows on return.
    if (stack && show) {
        if (auto item = navigationItem().leftBarButtonItem()) {
            item->setImage(settingsImage(AccountManager::sharedInstance().hasFaultyConnectedAccounts()));
        }
    }
}

void FootprintViewController::updateTitle(const std::optional<std::string>& title) { navigationItem().setTitle(title); }

std::string FootprintViewController::titleForState() const {
    if (!KestrovaManager::user()) return "Your Footprint";
    const auto& firstName = KestrovaManager::user()->firstname;
    // The stored spelling does not matter: ALEX and alex both become Alex, which the default text
    // turns into "Alex's Footprint".
    const std::string name = firstName ? capitalizedWords(*firstName) : std::string();
    return localizedString("QK_Footprint_Title_FirstName", "%@'s Footprint", name);
}
