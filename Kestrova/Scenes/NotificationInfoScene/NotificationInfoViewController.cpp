/*
 * Builds and lays out a fixed page of one drawn picture and three centred texts, with no data
 * coming from its interactor. The work is split by the screen's life: the roles are wired at
 * creation, the views are made in loadView without frames, and viewDidLayoutSubviews places them
 * from the current bounds. Each appearance then dresses the navigation bar and reports the page
 * view.
 */
#include "Kestrova/Scenes/NotificationInfoScene/NotificationInfoViewController.h"

#include <algorithm>

#include "Kestrova/Scenes/ScreenScaffold.h"
#include "Kestrova/Core/Analytics/SiteCatalystTaggingHelper.h"
#include "Kestrova/Core/Constants.h"
#include "Kestrova/UI/Extensions/GeneratedImages.h"
#include "Kestrova/UI/Extensions/LabelExtensions.h"
#include "Kestrova/UI/Extensions/NavigationControllerExtensions.h"
#include "Kestrova/Core/Extensions/PlainStringExtensions.h"
#include "Kestrova/UI/Extensions/ViewControllerExtensions.h"
#include "Platform/UI/App/Application.h"
#include "Platform/UI/Drawing/BezierPath.h"
#include "Platform/UI/Drawing/GraphicsContext.h"
#include "Platform/UI/Views/ImageView.h"
#include "Platform/UI/Navigation/NavigationBar.h"
#include "Platform/UI/Navigation/NavigationController.h"

namespace {
// Margin on both the left and the right, so the texts are 64 narrower than the page.
constexpr double inset = 32;
constexpr double badgeSide = 96;
const ui::Color textColor = ui::Color::rgba(66 / 255.0, 70 / 255.0, 74 / 255.0, 1);
// The same grey as the other texts at 70% opacity, which makes the settings note recede.
const ui::Color noteColor = ui::Color::rgba(66 / 255.0, 70 / 255.0, 74 / 255.0, 0.7);

// An app icon with a red count badge: the picture the page explains.
std::shared_ptr<ui::Image> badgePicture() {
    // Later shapes cover earlier ones, so the order matters: icon, ring, red disc, then the mark
    // on it. The disc spans 60 to 92 across and 4 to 36 down, overlapping the icon's upper right
    // corner, which ends at 80 and 16. Its centre is at x = 76, as is that of the mark's bar and
    // dot (74 + 4 / 2), so moving one means moving the others.
    return ui::ImageRenderer({badgeSide, badgeSide}, 2.0).image([](ui::GraphicsContext& c) {
        c.fill(ui::BezierPath::roundedRect({8, 16, 72, 72}, 18), ui::Color::rgba(0, 0.2, 0.627451, 1));
        c.strokeEllipse({28, 36, 32, 32}, ui::Color::whiteColor(), 4);
        c.fillEllipse({60, 4, 32, 32}, ui::Color::rgba(218 / 255.0, 38 / 255.0, 81 / 255.0));
        c.fill(ui::BezierPath::roundedRect({74, 11, 4, 13}, 2), ui::Color::whiteColor());
        c.fillEllipse({74, 26, 4, 4}, ui::Color::whiteColor());
    });
}
}  // namespace

std::shared_ptr<NotificationInfoViewController> NotificationInfoViewController::create() {
    // The constructor is protected, which rules out make_shared. Wiring waits until a shared_ptr
    // owns the page, because the presenter and router refer back to it through weak pointers, and
    // none can be had during construction.
    auto page = std::shared_ptr<NotificationInfoViewController>(new NotificationInfoViewController());
    page->awakeFromNib();
    return page;
}

NotificationInfoViewController::NotificationInfoViewController() = default;

// The page is wired when its layout is loaded, so only a page from the storyboard has its roles.
void NotificationInfoViewController::awakeFromNib() { setup(); }

void NotificationInfoViewController::setup() {
    screen::wire<NotificationInfoInteractor, NotificationInfoPresenter, NotificationInfoRouter>(*this);
}

void NotificationInfoViewController::loadView() {
    auto root = ui::View::create(ui::Rect({0, 0}, ui::Application::shared().deviceProfile().screenSize));
    root->setBackgroundColor(ui::Color::whiteColor());
    setView(root);
    auto picture = ui::ImageView::create();
    picture->setImage(badgePicture());
    picture->setAccessibilityIdentifier("NotificationInfoBadge");
    badgeView = picture;
    heading_ = ui::Label::create();
    heading_->setNumberOfLines(0);
    setStyleAndText(*heading_, ::Appearance::Style::corvaneTitle2, localizedString("QK_NotificationInfo_Heading"), 0,
                    textColor, ui::TextAlignment::center);
    description_ = ui::Label::create();
    description_->setNumberOfLines(0);
    setStyleAndText(*description_, ::Appearance::Style::corvaneBody, localizedString("QK_NotificationInfo_Description"),
                    0, textColor, ui::TextAlignment::center);
    description_->setAccessibilityIdentifier("NotificationInfoDescription");
    settingsNote_ = ui::Label::create();
    settingsNote_->setNumberOfLines(0);
    setStyleAndText(*settingsNote_, ::Appearance::Style::corvaneFootnote,
                    localizedString("QK_NotificationInfo_Settings"), 0, noteColor, ui::TextAlignment::center);
    // The element type is spelled out because the list mixes a plain view with labels.
    for (const auto& view : std::vector<std::shared_ptr<ui::View>>{badgeView, heading_, description_, settingsNote_})
        root->addSubview(view);
    // The handler is bound weakly: the page owns its navigation item and through it the button, so
    // a strong reference back would keep the page alive for good. The identifier can be set only
    // after this call has put the button in place.
    setStandardBackArrow(*this, platform::bindWeak(this, &NotificationInfoViewController::backButtonTapped));
    if (auto back = navigationItem().leftBarButtonItem()) back->accessibilityIdentifier = "NotificationInfoBackButton";
}

// Stacks the views from the top safe area down, afresh at each layout pass, so a changed size or
// inset is followed. With bounds 375 wide and a top inset of 44, the badge sits at x = 139.5, y =
// 84, and the heading starts at 84 + 96 + 28 = 208 with a width of 311.
void NotificationInfoViewController::viewDidLayoutSubviews() {
    ui::ViewController::viewDidLayoutSubviews();
    auto bounds = view()->bounds();
    // Bounds narrower than the two margins would give a negative width; it stops at zero.
    double width = std::max(0.0, bounds.width() - 2 * inset);
    double y = safeAreaInsets().top + 40;
    badgeView->setFrame({(bounds.width() - badgeSide) / 2, y, badgeSide, badgeSide});
    y += badgeSide + 28;
    for (const auto& label : {heading_, description_, settingsNote_}) {
        // The labels wrap without a line limit, so the height depends on the width and on the
        // localized text. Each label pushes the next down by its own height plus 16: one 50 high
        // moves it by 66.
        double height = label->sizeThatFits({width, 0}).height;
        label->setFrame({inset, y, width, height});
        y += height + 16;
    }
}

void NotificationInfoViewController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    navigationItem().setTitle(localizedString("QK_NotificationInfo_Scene_Title", "Title"));
    // Dressed as the other settings pages: a white title on the blue bar.
    if (auto stack = navigationController()) {
        // The bar belongs to the navigation controller and is shared by the pages on its stack, so
        // the look is set again at each appearance and not once at loading. Without a navigation
        // controller there is nothing to dress.
        ui::TextAttributes white;
        white.foregroundColor = ui::Color::whiteColor();
        stack->navigationBar()->setTitleTextAttributes(white);
        setNavigationBarBackgroundPatternImage(*stack, setBlueNavBarGradient());
    }
}

void NotificationInfoViewController::viewDidAppear(bool animated) {
    ui::ViewController::viewDidAppear(animated);
    SiteCatalystTaggingHelper::callAdobeTracker(
        SiteCatalystTaggingHelper::AdobeTrackingHelperMethods::trackSCPageViewContextData,
        std::string(APP_HEADER) + "/Settings/Notifications", SiteCatalystTaggingHelper::ContextData{});
}

void NotificationInfoViewController::backButtonTapped() { navigateToPreviousViewController(*this); }
