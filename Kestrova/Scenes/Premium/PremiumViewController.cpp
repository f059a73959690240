/*
 * Builds the tab's page in code, laid out for a free user, and changes that same page in place
 * when a member's layout is asked for. Taps go on to the interactor and the router, apart from the
 * details panel, which opens and closes here; the display methods carry out what the screen is
 * told to show. Two flags steer it: premiumLayout_ tells the table how to fill its cells and has
 * to be right before the table reloads, and detailsViewExpanded_ tells the toggle which way to go.
 * The page's height does not follow from its constraints, so updateContentSize measures it after
 * each layout pass and each toggle. Several methods call shared_from_this, so the controller has
 * to be owned by a shared_ptr before its view loads.
 */
#include "Kestrova/Scenes/Premium/PremiumViewController.h"

#include <algorithm>
#include <cmath>

#include "Kestrova/Scenes/ScreenScaffold.h"
#include "Kestrova/Core/AccountManager.h"
#include "Kestrova/UI/AppHelper.h"
#include "Kestrova/UI/Appearance.h"
#include "Kestrova/Core/Constants.h"
#include "Kestrova/UI/CustomActionSheetController/CustomActionSheetAction.h"
#include "Kestrova/UI/CustomActionSheetController/CustomActionSheetController.h"
#include "Kestrova/UI/CustomActionSheetController/Theme.h"
#include "Kestrova/UI/DefaultFont.h"
#include "Kestrova/UI/Extensions/AlertControllerExtensions.h"
#include "Kestrova/UI/Extensions/ButtonExtensions.h"
#include "Kestrova/UI/Extensions/ColorExtensions.h"
#include "Kestrova/UI/Extensions/FontExtensions.h"
#include "Kestrova/UI/Extensions/LabelExtensions.h"
#include "Kestrova/UI/Extensions/NavigationControllerExtensions.h"
#include "Kestrova/UI/Extensions/StringExtensions.h"
#include "Kestrova/UI/Extensions/ViewControllerExtensions.h"
#include "Kestrova/UI/Extensions/ViewExtensions.h"
#include "Kestrova/UI/TabScreenFaces.h"
#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/UI/App/Application.h"
#include "Platform/UI/App/Window.h"
#include "Platform/UI/Text/AttributedString.h"
#include "Platform/UI/Drawing/Image.h"
#include "Platform/UI/Drawing/ImagePreparation.h"
#include "Platform/UI/Navigation/NavigationBar.h"
#include "Platform/UI/Navigation/NavigationController.h"
#include "Platform/UI/Navigation/Storyboard.h"

namespace {
// The screen's size gives loadView a starting frame at a point where the view is not yet in a
// window. It is only a start: the scroll view is pinned to the root's edges, and updateContentSize
// reads the view's actual bounds.
ui::Size mainScreenSize() { return ui::Application::shared().deviceProfile().screenSize; }

// Like the other colour getters here, this builds its colour on the first call and hands out a
// reference that stays valid for later calls. Channels are fractions of 1, so 100 / 255.0 is about
// 0.39; the divisor has to stay a double, as 100 / 255 in whole numbers would give 0.
const ui::Color& rowBlue() {
    static const auto blue = ui::Color::rgba(100 / 255.0, 155 / 255.0, 1.0);
    return blue;
}

const ui::Color& buttonGreen() {
    static const auto green = ui::Color::rgba(148 / 255.0, 214 / 255.0, 10 / 255.0);
    return green;
}

// Used with nearWhite for both the gradient behind the scroll view and the one that scrolls with
// the page, and alone for the bar once the page is scrolled. The three meet on screen, so a change
// of shade belongs here and not at one of its uses.
const ui::Color& nightBlue() {
    static const auto night = ui::Color::rgba(0.06402963, 0.03413394, 0.2860651);
    return night;
}

const ui::Color& nearWhite() {
    static const auto light = ui::Color::rgba(0.9795658, 0.9844269, 0.9928877);
    return light;
}

const ui::Color& navyText() {
    static const auto navy = ui::Color::rgba(15 / 255.0, 27 / 255.0, 95 / 255.0);
    return navy;
}

// Template rendering drops the picture's own colours and paints its shape in the image view's
// tint, so a caller has to set a tint colour as well. A name with no picture gives null, which the
// callers hand on to setImage.
std::shared_ptr<ui::Image> tinted(const std::string& name) {
    auto image = ui::Image::named(name);
    return image ? image->withRenderingMode(ui::Image::RenderingMode::alwaysTemplate) : nullptr;
}

// Shared by setShowDetailsButton and toggleDetailsView, so the title keeps its look when it
// changes between showing and hiding.
ui::TextAttributes detailsAttributes() {
    ui::TextAttributes attributes;
    attributes.font = appFont(DefaultFont::medium, 15);
    attributes.foregroundColor = rowBlue();
    return attributes;
}

ui::TextAttributes linkAttributes() {
    ui::TextAttributes attributes;
    attributes.font = appFont(DefaultFont::regular, 14);
    attributes.foregroundColor = ui::Color::rgba(190 / 255.0, 193 / 255.0, 218 / 255.0);
    attributes.underlineStyle = 1;
    return attributes;
}

void activate(std::initializer_list<std::shared_ptr<ui::LayoutConstraint>> constraints) {
    for (const auto& constraint : constraints) constraint->setActive(true);
}
}  // namespace

// The last three faces repeat sizes written elsewhere by hand: medium 17 in loadView and
// setupNavBar, regular 14 in linkAttributes, medium 15 in detailsAttributes. A size changed there
// has to be changed here too, or the list names a face the tab no longer draws.
std::vector<ui::Font> premiumTabFaces() {
    using Style = ::Appearance::Style;
    std::vector<ui::Font> faces;
    appendStyleFaces(faces,
                     {Style::corvaneTitle1, Style::corvaneBody, Style::corvaneTitle3, Style::corvaneBodyEmphasis});
    // The offer's button and the bar's title, the terms link, the details button.
    faces.push_back(appFont(DefaultFont::medium, 17));
    faces.push_back(appFont(DefaultFont::regular, 14));
    faces.push_back(appFont(DefaultFont::medium, 15));
    return faces;
}

// These names are repeated where the pictures are used: downArrow in setShowDetailsButton,
// premiumGroup and phoneIcon in prepareMemberImages. A renamed picture has to be changed in each
// place.
std::vector<std::string> premiumTabImages() { return {"premiumGroup", "downArrow", "greenCheckMark", "phoneIcon"}; }

std::shared_ptr<PremiumViewController> PremiumViewController::getInstance() {
    return ui::Storyboard::named(PREMIUM_STORYBOARD_NAME)->instantiate<PremiumViewController>(PREMIUM_STORYBOARD_ID);
}

// The constructor is protected and the factory is a friend, so a controller is made through here
// and not with a plain make_shared.
std::shared_ptr<PremiumViewController> PremiumViewController::create() {
    return platform::Factory::make<PremiumViewController>();
}

// The order is the row order, and the count is the row count in both layouts, though only a
// member's rows take their icon and colour from here. A fourth entry would add a row to each
// layout, but the body's heights are constants and its table does not scroll, so premiumBodyHeight
// and freeBodyHeight would have to grow with it.
PremiumViewController::PremiumViewController()
    : premiumTableIcons{{"lostWalletProtection", ui::Color::rgba(100 / 255.0, 155 / 255.0, 1.0)},
                        {"breachResolution", ui::Color::rgba(1.0, 6 / 255.0, 77 / 255.0)},
                        {"identityRemediation", ui::Color::rgba(100 / 255.0, 155 / 255.0, 1.0)}} {}

// Kept out of the constructor because the router refers back to the controller through a weak_ptr,
// and one can be taken only once a shared_ptr owns the object.
void PremiumViewController::setup() { screen::wire<PremiumInteractor, PremiumPresenter, PremiumRouter>(*this); }

// The offer as a free user first meets it; a member's layout is applied over it in place.
void PremiumViewController::loadView() {
    auto root = ui::View::create(ui::Rect({0, 0}, mainScreenSize()));
    setView(root);

    mainScrollView = ui::ScrollView::create(root->bounds());
    mainScrollView->showsVerticalScrollIndicator = false;
    mainScrollView->alwaysBounceVertical = true;
    mainScrollView->setAccessibilityIdentifier("PremiumScrollView");
    mainScrollView->setTranslatesAutoresizingMaskIntoConstraints(false);
    root->addSubview(mainScrollView);

    auto content = ui::View::create();
    contentView_ = content;
    // The page's own night blue and near-white scroll with it: the view's gradient behind stays put and would show
    // its blend as a band across whatever scrolls over it. Placed in updateContentSize.
    contentGradient_ = ui::GradientLayer::create();
    contentGradient_->colors = {nightBlue(), nearWhite()};
    // Index 0 puts the gradient beneath the layers of the subviews added from here on; on top it
    // would cover them.
    content->layer().insertSublayer(contentGradient_, 0);
    // Placed by frame: the scroll view moves it by its offset, and its height follows what it holds.
    content->setFrame(ui::Rect(0, 0, root->bounds().width(), root->bounds().height()));
    content->setAccessibilityIdentifier("PremiumContent");
    mainScrollView->addSubview(content);

    headerView = PremiumHeaderView::loadFromNib();
    headerView->setTranslatesAutoresizingMaskIntoConstraints(false);
    content->addSubview(headerView);

    startTrialButton = ui::Button::create(ui::Button::Type::custom);
    startTrialButton->setBackgroundColor(buttonGreen());
    // Half of the button's height of 52, which makes both ends full half circles. The two numbers
    // have to change together.
    startTrialButton->layer().cornerRadius = 26;
    startTrialButton->setTitle(localizedString("QK_Premium_Learn_More", "Learn more"));
    startTrialButton->setTitleColor(navyText());
    startTrialButton->titleLabel()->setFont(appFont(DefaultFont::medium, 17));
    startTrialButton->setAccessibilityIdentifier("PremiumStartTrialButton");
    startTrialButton->setTranslatesAutoresizingMaskIntoConstraints(false);
    // Bound weakly, as are the other buttons' actions: the controller owns the button, so an
    // action that owned the controller would keep both alive for good.
    startTrialButton->addAction(ui::ControlEvent::touchUpInside,
                                platform::bindWeak(this, &PremiumViewController::startTrialTapped));
    content->addSubview(startTrialButton);

    termsButton = ui::Button::create(ui::Button::Type::custom);
    termsButton->setAttributedTitle(
        ui::AttributedString(localizedString("QK_Premium_Terms_Apply", "Terms apply"), linkAttributes()));
    termsButton->setAccessibilityIdentifier("PremiumTermsButton");
    termsButton->setTranslatesAutoresizingMaskIntoConstraints(false);
    termsButton->addAction(ui::ControlEvent::touchUpInside,
                           platform::bindWeak(this, &PremiumViewController::termsApplyButtonTapped));
    content->addSubview(termsButton);

    // Made without a title, and the arrow below without a picture; setShowDetailsButton gives them
    // both once the view has loaded.
    showDetails = ui::Button::create(ui::Button::Type::custom);
    showDetails->setAccessibilityIdentifier("PremiumShowDetailsButton");
    showDetails->setTranslatesAutoresizingMaskIntoConstraints(false);
    showDetails->addAction(ui::ControlEvent::touchUpInside,
                           platform::bindWeak(this, &PremiumViewController::showDetailsTap));
    content->addSubview(showDetails);

    downArrowView = ui::ImageView::create();
    downArrowView->setContentMode(ui::ContentMode::scaleAspectFit);
    downArrowView->setAccessibilityIdentifier("PremiumDetailsArrow");
    downArrowView->setTranslatesAutoresizingMaskIntoConstraints(false);
    content->addSubview(downArrowView);

    detailView = PremiumDetailView::loadFromNib();
    detailView->setTranslatesAutoresizingMaskIntoConstraints(false);
    content->addSubview(detailView);

    auto body = ui::View::create();
    bodyView_ = body;
    body->setBackgroundColor(ui::Color::whiteColor());
    body->layer().cornerRadius = 14;
    body->setAccessibilityIdentifier("PremiumBody");
    body->setTranslatesAutoresizingMaskIntoConstraints(false);
    content->addSubview(body);

    topBodyLabel = ui::Label::create();
    topBodyLabel->setNumberOfLines(0);
    topBodyLabel->setAccessibilityIdentifier("PremiumBodyTitle");
    topBodyLabel->setTranslatesAutoresizingMaskIntoConstraints(false);
    setStyleAndText(*topBodyLabel, ::Appearance::Style::corvaneTitle3,
                    localizedString("QK_Premium_Body_Title", "What premium gives"), 0,
                    ui::Color::rgba(0, 51 / 255.0, 160 / 255.0));
    body->addSubview(topBodyLabel);

    bodyTableView = ui::TableView::create();
    // The table sits inside the page's scroll view and shows its rows at full length, so a drag
    // that starts on it moves the whole page.
    bodyTableView->isScrollEnabled = false;
    bodyTableView->rowHeight = ui::TableView::automaticDimension;
    bodyTableView->setBackgroundColor(ui::Color::clearColor());
    bodyTableView->setAccessibilityIdentifier("PremiumTable");
    bodyTableView->setTranslatesAutoresizingMaskIntoConstraints(false);
    body->addSubview(bodyTableView);

    // Both height constraints are kept as members so that later changes only set a new constant.
    // The body hangs from the details panel's bottom edge, so opening the panel from 0 to 644
    // moves the body down by the same 644.
    detailsViewHeight = detailView->heightAnchor().constraintEqualToConstant(0);
    bodyViewHeight = body->heightAnchor().constraintEqualToConstant(freeBodyHeight);
    // The page begins at the very top of the screen, behind the clear navigation bar, so the
    // header is pushed down by this much and 12 more.
    const double barBottom = 20 + ui::NavigationBar::height;
    // Activated together at the end, when the views they join are all in one hierarchy. Down the
    // page each block hangs from the one above: header, main button, terms, details button,
    // details panel, body. Nothing ties the body to the content's bottom, which is why the height
    // is measured later. The details button is centred 10 to the left because the arrow adds a gap
    // of 6 and a width of 14 on its right: half of 20 is 10, so the pair looks centred.
    activate({
        mainScrollView->topAnchor().constraintEqualTo(root->topAnchor()),
        mainScrollView->bottomAnchor().constraintEqualTo(root->bottomAnchor()),
        mainScrollView->leadingAnchor().constraintEqualTo(root->leadingAnchor()),
        mainScrollView->trailingAnchor().constraintEqualTo(root->trailingAnchor()),
        headerView->topAnchor().constraintEqualTo(content->topAnchor(), barBottom + 12),
        headerView->leadingAnchor().constraintEqualTo(content->leadingAnchor()),
        headerView->trailingAnchor().constraintEqualTo(content->trailingAnchor()),
        startTrialButton->topAnchor().constraintEqualTo(headerView->bottomAnchor(), 20),
        startTrialButton->leadingAnchor().constraintEqualTo(content->leadingAnchor(), 24),
        startTrialButton->trailingAnchor().constraintEqualTo(content->trailingAnchor(), -24),
        startTrialButton->heightAnchor().constraintEqualToConstant(52),
        termsButton->topAnchor().constraintEqualTo(startTrialButton->bottomAnchor(), 10),
        termsButton->centerXAnchor().constraintEqualTo(content->centerXAnchor()),
        termsButton->heightAnchor().constraintEqualToConstant(30),
        showDetails->topAnchor().constraintEqualTo(termsButton->bottomAnchor(), 14),
        showDetails->centerXAnchor().constraintEqualTo(content->centerXAnchor(), -10),
        showDetails->heightAnchor().constraintEqualToConstant(32),
        downArrowView->leadingAnchor().constraintEqualTo(showDetails->trailingAnchor(), 6),
        downArrowView->centerYAnchor().constraintEqualTo(showDetails->centerYAnchor()),
        downArrowView->widthAnchor().constraintEqualToConstant(14),
        downArrowView->heightAnchor().constraintEqualToConstant(14),
        detailView->topAnchor().constraintEqualTo(showDetails->bottomAnchor(), 8),
        detailView->leadingAnchor().constraintEqualTo(content->leadingAnchor()),
        detailView->trailingAnchor().constraintEqualTo(content->trailingAnchor()),
        detailsViewHeight,
        body->topAnchor().constraintEqualTo(detailView->bottomAnchor(), 16),
        body->leadingAnchor().constraintEqualTo(content->leadingAnchor(), 16),
        body->trailingAnchor().constraintEqualTo(content->trailingAnchor(), -16),
        bodyViewHeight,
        topBodyLabel->topAnchor().constraintEqualTo(body->topAnchor(), 24),
        topBodyLabel->leadingAnchor().constraintEqualTo(body->leadingAnchor(), 20),
        topBodyLabel->trailingAnchor().constraintEqualTo(body->trailingAnchor(), -20),
        bodyTableView->topAnchor().constraintEqualTo(topBodyLabel->bottomAnchor(), 8),
        bodyTableView->leadingAnchor().constraintEqualTo(body->leadingAnchor()),
        bodyTableView->trailingAnchor().constraintEqualTo(body->trailingAnchor()),
        bodyTableView->bottomAnchor().constraintEqualTo(body->bottomAnchor(), -8),
    });
}

// Puts the state back to match the offer that loadView has just built: panel closed, details title
// and arrow set, premiumLayout_ false. displayLayout relies on this when it loads the view anew
// for someone who is no longer a member.
void PremiumViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    detailsViewHeight->setConstant(0);
    // Night blue down to half the height, blending into the body's near-white by three fifths of it.
    backgroundWithGradient(*view(), nightBlue(), nearWhite(), 0.5, 0.6, false);
    setContentScrollView(mainScrollView);
    setupTableView();
    setShowDetailsButton();
    premiumLayout_ = false;
    prepareMemberImages();
    loadDetailsAfterFrame();
}

// The details start closed, their panel clipping all of them away until a tap opens it: laying out their
// paragraphs in the turn that opens the tab would hold up its first frame for texts it cannot show.
void PremiumViewController::loadDetailsAfterFrame() {
    std::weak_ptr<PremiumViewController> weak = std::static_pointer_cast<PremiumViewController>(shared_from_this());
    // The tab's view is put in the window after it loads: the window is looked for a turn later.
    platform::DispatchQueue::main().async([weak] {
        auto self = weak.lock();
        if (!self) return;
        ui::afterFrame(self->view()->window(), [weak] {
            if (auto self = weak.lock(); self && self->detailView) self->detailView->loadContents();
        });
    });
}

// The upgrade's relayout runs in the tap that leaves the welcome pages; decoding its pictures there as well
// would keep the main thread past a frame.
void PremiumViewController::prepareMemberImages() {
    // Together with the row icons this makes six names. A name without a picture is skipped in the
    // loop below, so the kept list can be shorter.
    std::vector<std::string> names{"premiumGroup", "premiumGroupGray", "phoneIcon"};
    for (const auto& icon : premiumTableIcons) names.push_back(icon.name);
    // The worker holds the controller only weakly, so a tab that is closed meanwhile is not kept
    // alive by the decoding. The finished list is handed back on the main queue, so memberImages_
    // is touched by one thread and needs no lock.
    std::weak_ptr<PremiumViewController> weak = std::static_pointer_cast<PremiumViewController>(shared_from_this());
    platform::DispatchQueue::global(platform::DispatchQueue::QoS::utility).async([weak, names] {
        std::vector<std::shared_ptr<ui::Image>> images;
        for (const auto& name : names) {
            if (auto image = ui::Image::named(name)) {
                ui::prepareImageToDraw(*image);
                images.push_back(std::move(image));
            }
        }
        platform::DispatchQueue::main().async([weak, images = std::move(images)] {
            if (auto self = weak.lock()) self->memberImages_ = images;
        });
    });
}

// The page scrolls as far as its content reaches, which changes with the details and the layout.
void PremiumViewController::viewDidLayoutSubviews() {
    ui::ViewController::viewDidLayoutSubviews();
    updateContentSize();
}

// Makes the content at least as tall as the view, lays it out, then cuts or stretches it to its
// lowest visible child plus the inset. With the body's top at 400 and its free height of 480, the
// bottom is 880 and the page 912 tall. Does nothing before loadView has made the scroll view and
// the content.
void PremiumViewController::updateContentSize() {
    if (!mainScrollView || !contentView_) return;
    const double width = view()->bounds().width();
    contentView_->setFrame(ui::Rect(0, 0, width, std::max(contentView_->frame().height(), view()->bounds().height())));
    contentView_->layoutIfNeeded();
    double bottom = 0;
    // Hidden children are left out, so the details button and arrow that a member's layout hides
    // cannot lengthen the page.
    for (const auto& child : contentView_->subviews())
        if (!child->isHidden()) bottom = std::max(bottom, child->frame().maxY());
    const double height = bottom + contentBottomInset;
    if (contentView_->frame().height() != height) contentView_->setFrame(ui::Rect(0, 0, width, height));
    mainScrollView->setContentSize({width, height});
    // Night blue behind the offer, the body's near-white from a little way down the body on: the blend passes
    // behind the body, which stands out of the night blue.
    if (contentGradient_ && bodyView_ && height > 0) {
        // Gradient points are fractions of the layer's height, so the distances below the body's
        // top are divided by it. With a top of 400 and a height of 912 the blend runs from 460 /
        // 912, about 0.50, to 540 / 912, about 0.59. The clamp keeps both points inside the layer
        // when the body starts close to the page's end.
        contentGradient_->frame = contentView_->bounds();
        const double top = bodyView_->frame().minY();
        contentGradient_->startPoint = {0.5, std::clamp((top + blendStart) / height, 0.0, 1.0)};
        contentGradient_->endPoint = {0.5, std::clamp((top + blendEnd) / height, 0.0, 1.0)};
        contentView_->setNeedsDisplay();
    }
}

// The cell has to be registered under the same identifier that tableViewCellForRowAt asks for, and
// before the table asks for its first row.
void PremiumViewController::setupTableView() {
    bodyTableView->dataSource = std::static_pointer_cast<PremiumViewController>(shared_from_this());
    bodyTableView->registerCell(PREMIUM_SUPPORT_TOPIC_LIST_CELL_ID, [] {
        return std::make_shared<TopicListTableViewCell>(PREMIUM_SUPPORT_TOPIC_LIST_CELL_ID);
    });
}

void PremiumViewController::setShowDetailsButton() {
    showDetails->setAttributedTitle(
        ui::AttributedString(localizedString("QK_Show_Detail", "Show Details"), detailsAttributes()));
    downArrowView->setImage(tinted("downArrow"));
    downArrowView->setTintColor(rowBlue());
}

std::shared_ptr<ui::BarButtonItem> PremiumViewController::settingsButton() {
    // Made on first use and kept, so setupNavBar, which runs at every appearance, tints and places
    // the same item each time.
    if (!settingsButton_) {
        auto image = settingsImage(AccountManager::sharedInstance().hasFaultyConnectedAccounts());
        settingsButton_ = ui::BarButtonItem::createWithImage(
            image, platform::bindWeak(this, &PremiumViewController::settingsButtonTapped));
        settingsButton_->accessibilityIdentifier = "PremiumSettingsButton";
    }
    return settingsButton_;
}

// Runs at every appearance because the tint, the title's look and the clipping are set on the
// stack's own bar, which the other screens of the stack share.
void PremiumViewController::setupNavBar() {
    settingsButton()->setTintColor(ui::Color::whiteColor());
    auto stack = navigationController();
    if (stack) {
        makeNavigationBarClear(*stack);
        stack->navigationBar()->setTintColor(palette::bg3());
    }
    // Clear over the page's top; once the page scrolls under it, the bar takes the page's night blue, so the
    // gear, its badge and the white title keep their ground over the white cards.
    ui::NavigationBarAppearance scrolled;
    scrolled.backgroundColor = nightBlue();
    navigationItem().setStandardAppearance(scrolled);
    ui::Application::shared().statusBarStyle = ui::StatusBarStyle::lightContent;
    // A controller without a stack counts as the root here and gets the settings button, as there
    // is nothing to go back to.
    if (!stack || stack->viewControllers().size() <= 1) {
        navigationItem().setLeftBarButtonItem(settingsButton());
    } else {
        setStandardBackArrow(*this);
    }
    if (stack) {
        // The bar stays clear: this layer draws a shadow around the bar's whole bounds, not around its title and
        // items as the phone does, so the shadow below the bar would show as a blue band over the page.
        ui::TextAttributes title;
        title.font = appFont(DefaultFont::medium, 17);
        title.foregroundColor = ui::Color::whiteColor();
        stack->navigationBar()->setTitleTextAttributes(title);
        stack->navigationBar()->setClipsToBounds(true);
    }
}

void PremiumViewController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    setupNavBar();
    if (interactor) interactor->prepareLayout();
    if (auto stack = navigationController()) disableLargeTitle(*stack);
}

void PremiumViewController::viewDidAppear(bool animated) {
    ui::ViewController::viewDidAppear(animated);
    if (interactor) interactor->screenAppeared();
}

// Applies the layout to the views as they stand. A member's changes are written over the offer,
// and the way back is a new view rather than an undo of each change, so something added to the
// member branch needs no matching line in the other.
void PremiumViewController::displayLayout(const Premium::ViewModel& viewModel) {
    if (viewModel.premium) {
        // Set before reloadData below, because the cells read it while they are being filled.
        premiumLayout_ = true;
        setStyleAndText(*startTrialButton, ::Appearance::Style::corvaneSubhead,
                        localizedString("QK_Premium_Member_Support_Number", "Member support number"), 0.5, navyText());
        setStyleAndText(*topBodyLabel, ::Appearance::Style::corvaneTitle3, localizedString("QK_Common_Topics"), 0,
                        ui::Color::rgba(0, 51 / 255.0, 160 / 255.0));
        showDetails->setHidden(true);
        downArrowView->setHidden(true);
        headerView->setPremiumHeader(viewModel.greeting, viewModel.supportAvailable);
        bodyViewHeight->setConstant(premiumBodyHeight);
        bodyTableView->reloadData();
        view()->layoutIfNeeded();
        return;
    }
    // The member's layout is on screen: the offer comes back on a freshly loaded view.
    if (showDetails->isHidden()) {
        removeAndReloadView(*this);
        bodyTableView->reloadData();
    }
    premiumLayout_ = false;
    // The delayed block holds the controller, so it stays alive until the title is set. It looks
    // the button up when it runs and not now, so it reaches whichever button the view has by then.
    auto self = std::static_pointer_cast<PremiumViewController>(shared_from_this());
    platform::DispatchQueue::main().asyncAfter(trialTitleDelay, [self] {
        setStyleAndText(*self->startTrialButton, ::Appearance::Style::corvaneSubhead,
                        localizedString("QK_StartTrial_Button_text", "Start Free Trial"), 0.5, navyText());
    });
}

int PremiumViewController::tableViewNumberOfRowsInSection(ui::TableView&, int) {
    return static_cast<int>(premiumTableIcons.size());
}

// The identifier yields a TopicListTableViewCell; should anything else come back, an empty plain
// cell stands in. Icon and tint are set after loadContents, and only for a member and a row within
// the list, so a free user's rows keep what loadContents gave them.
std::shared_ptr<ui::TableViewCell> PremiumViewController::tableViewCellForRowAt(ui::TableView&,
                                                                                const ui::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<TopicListTableViewCell>(
        bodyTableView->dequeueReusableCell(PREMIUM_SUPPORT_TOPIC_LIST_CELL_ID, indexPath));
    if (!cell) return ui::TableViewCell::create();
    cell->loadContents(indexPath.row, premiumLayout_);
    if (premiumLayout_ && indexPath.row >= 0 && indexPath.row < static_cast<int>(premiumTableIcons.size())) {
        const auto& icon = premiumTableIcons[static_cast<std::size_t>(indexPath.row)];
        cell->topicsImageView->setImage(tinted(icon.name));
        cell->topicsImageView->setTintColor(icon.color);
    }
    return cell;
}

// The same button serves both layouts, so no choice is made here: the interactor is told of the
// tap, and the get-started sheet and the support call are separate display operations.
void PremiumViewController::startTrialTapped() {
    if (interactor) interactor->mainButtonTapped();
}

void PremiumViewController::displaySupportCall() { makeAPhoneCall(*this); }

void PremiumViewController::displayGetStartedSheet() {
    auto& appearance = ::Appearance::shared();
    // Looks up the text for a key and styles it in one step, so the sheet's four texts differ only
    // in key, style, spacing and colour.
    auto text = [&appearance](const std::string& key, ::Appearance::Style style, double spacing,
                              const ui::Color& color) {
        return appearance.styleText(localizedString(key), appearance.styleDefinitionFromStyle(style, spacing, color));
    };
    auto title = text("QK_Want_To_Get_Started", ::Appearance::Style::corvaneTitle2, 0, ui::Color::blackColor());
    auto description = text("QK_Premium_Description", ::Appearance::Style::corvaneBody, 0, ui::Color::blackColor());
    auto start = CustomActionSheetAction::create(
        text("QK_StartTrial_Button_text", ::Appearance::Style::corvaneSubhead, 0, ui::Color::whiteColor()),
        CustomActionSheetActionStyle::proceed, std::nullopt,
        [weak = std::weak_ptr<PremiumBusinessLogic>(interactor)](CustomActionSheetAction&) {
            if (auto logic = weak.lock()) logic->startTrialAccepted();
        });
    auto notNow = CustomActionSheetAction::create(text("QK_Not_Now", ::Appearance::Style::corvaneSubhead, 0.5,
                                                       ui::Color::rgba(119 / 255.0, 161 / 255.0, 253 / 255.0)),
                                                  CustomActionSheetActionStyle::dismiss, std::nullopt,
                                                  [](CustomActionSheetAction&) {});
    showCustomActionSheet(*this, title, description, Theme::ui3, {start, notNow});
}

void PremiumViewController::displayWelcomeScene() {
    // Closed before leaving, because a member's layout hides the button that closes the panel and
    // does not touch the panel's height: left open, it would stay open with no way to shut it.
    if (detailsViewExpanded_) toggleDetailsView();
    if (router) router->navigateToPremiumUserWelcomeScene();
}

// The welcome pages are usually on top by now, so the alert goes on whatever screen is showing. A refusal can
// come back while the get-started sheet is still closing; the alert waits for it rather than leave with it.
void PremiumViewController::displayUpgradeError(const std::string& message) {
    // Looked up afresh on every try. While the sheet is on top the method calls itself again 0.1
    // seconds later through the main queue, so the tries do not nest and the sheet can go on
    // closing between them. The waiting block owns the controller and a copy of the message, so
    // the alert still comes if the tab is let go meanwhile.
    auto top = AppHelper::topViewController();
    if (!top) top = std::static_pointer_cast<ui::ViewController>(shared_from_this());
    if (std::dynamic_pointer_cast<CustomActionSheetController>(top)) {
        auto self = std::static_pointer_cast<PremiumViewController>(shared_from_this());
        platform::DispatchQueue::main().asyncAfter(alertRetryDelay,
                                                   [self, message] { self->displayUpgradeError(message); });
        return;
    }
    top->present(createErrorAlert(message), true);
}

void PremiumViewController::showDetailsTap() {
    if (interactor) interactor->detailsTapped();
    toggleDetailsView();
}

void PremiumViewController::toggleDetailsView() {
    // Covers a tap that comes before loadDetailsAfterFrame has filled the panel. It runs on every
    // toggle, so loadContents has to bear being called again.
    detailView->loadContents();
    const auto attributes = detailsAttributes();
    if (detailsViewExpanded_) {
        showDetails->setAttributedTitle(
            ui::AttributedString(localizedString("QK_Show_Detail", "Show Details"), attributes));
        detailsViewHeight->setConstant(0);
    } else {
        showDetails->setAttributedTitle(
            ui::AttributedString(localizedString("QK_Hide_Detail", "Hide Details"), attributes));
        detailsViewHeight->setConstant(expandedDetailsHeight);
        // Opening also scrolls the page so the panel comes into view: to the button's bottom edge
        // plus its width divided by 2.8. A button that ends at 400 and is 112 wide gives 400 + 40
        // = 440. The button lies above the panel, so the panel's new height does not move it.
        auto frame = showDetails->frame();
        mainScrollView->setContentOffset({0, frame.maxY() + frame.width() / 2.8}, true);
    }
    view()->setNeedsUpdateConstraints();
    // The animation holds the arrow and the root view themselves and so does not need the
    // controller. Each toggle adds half a turn to the arrow's present transform: one leaves it
    // upside down, two bring it round again. Laying out inside the block is what makes the panel's
    // new height slide instead of jump.
    auto arrow = downArrowView;
    auto root = view();
    ui::View::animate(0.4, [arrow, root] {
        arrow->setTransform(arrow->transform().rotatedBy(M_PI));
        root->layoutIfNeeded();
    });
    // The page has just grown or shrunk with the panel, so the scroll range is measured again. The
    // flag turns over last, as the branches above read it as the state before the tap.
    updateContentSize();
    detailsViewExpanded_ = !detailsViewExpanded_;
}

void PremiumViewController::termsApplyButtonTapped() {
    if (interactor) interactor->termsTapped();
    if (router) router->navigateToPremiumTermsAndConditionScene();
}

void PremiumViewController::settingsButtonTapped() {
    if (router) router->navigateToSettingsScene();
}
