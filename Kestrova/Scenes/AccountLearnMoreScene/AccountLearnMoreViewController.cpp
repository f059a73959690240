/*
 * Builds the learn-more page in code as one scroll view holding a heading, a thin divider and a
 * text view. The views are made in loadView, filled once in viewDidLoad and placed by hand on each
 * layout pass. Both texts come from contentMode, so it must be set before the view loads; a later
 * change would reach only the bar title, which is read again on each appearance. Without an action
 * the page still opens, with empty texts.
 */
#include "Kestrova/Scenes/AccountLearnMoreScene/AccountLearnMoreViewController.h"

#include <algorithm>

#include "Kestrova/Scenes/ScreenScaffold.h"
#include "Kestrova/UI/Appearance.h"
#include "Kestrova/Core/Constants.h"
#include "Kestrova/UI/Extensions/ColorExtensions.h"
#include "Kestrova/UI/Extensions/FontExtensions.h"
#include "Kestrova/UI/Extensions/LabelExtensions.h"
#include "Kestrova/UI/Extensions/NavigationControllerExtensions.h"
#include "Kestrova/UI/Extensions/ViewControllerExtensions.h"
#include "Platform/UI/App/Application.h"
#include "Platform/UI/Navigation/NavigationBar.h"
#include "Platform/UI/Navigation/NavigationController.h"
#include "Platform/UI/Navigation/Storyboard.h"

namespace {
// Shared by the heading, the divider and the text's inner inset, so their left and right edges
// line up.
constexpr double sideInset = 24;
constexpr double titleTop = 24;
constexpr double dividerGap = 16;
}  // namespace

std::shared_ptr<AccountLearnMoreViewController> AccountLearnMoreViewController::getInstance() {
    return ui::Storyboard::named(ACCOUNT_LEARN_MORE_STORYBOARD_ID)
        ->instantiate<AccountLearnMoreViewController>(ACCOUNT_LEARN_MORE_VC_ID);
}

// The constructor is protected and open to the factory as a friend, so the page is made through
// it.
std::shared_ptr<AccountLearnMoreViewController> AccountLearnMoreViewController::create() {
    return platform::Factory::make<AccountLearnMoreViewController>();
}

void AccountLearnMoreViewController::setup() {
    screen::wire<AccountLearnMoreInteractor, AccountLearnMorePresenter, AccountLearnMoreRouter>(*this);
}

void AccountLearnMoreViewController::loadView() {
    auto root = ui::View::create(ui::Rect({0, 0}, ui::Application::shared().deviceProfile().screenSize));
    root->setBackgroundColor(ui::Color::whiteColor());
    setView(root);
    scrollView_ = ui::ScrollView::create();
    scrollView_->alwaysBounceVertical = true;
    scrollView_->setAccessibilityIdentifier("AccountLearnMoreScrollView");
    root->addSubview(scrollView_);
    // The look the page's layout gives the heading: the app's bold face in its dark text colour.
    titleLabel = ui::Label::create();
    // Zero lifts the line limit, so a long question wraps; the layout pass then measures its
    // height.
    titleLabel->setNumberOfLines(0);
    titleLabel->setFont(appFont(DefaultFont::bold, 22));
    titleLabel->setTextColor(palette::t1());
    titleLabel->setAccessibilityIdentifier("AccountLearnMoreTitle");
    scrollView_->addSubview(titleLabel);
    divider_ = ui::View::create();
    divider_->setBackgroundColor(palette::grayBorderColor(0.6));
    scrollView_->addSubview(divider_);
    contentText = ui::TextView::create();
    // The text view spans the full page width and insets its own text by 24 on each side, with 32
    // left free under the last line.
    contentText->textContainerInset = {0, sideInset, 32, sideInset};
    contentText->setAccessibilityIdentifier("AccountLearnMoreContent");
    scrollView_->addSubview(contentText);
}

void AccountLearnMoreViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    titleLabel->setText(titleText());
    auto& appearance = ::Appearance::shared();
    contentText->setAttributedText(
        appearance.styleText(accountLearnModel.getLearnMoreContent(contentMode),
                             appearance.styleDefinitionFromStyle(::Appearance::Style::corvaneBody)));
    // The arrow must be in place before the next line, which names the left bar item it installs.
    // The callback is bound weakly, so the button does not keep the page alive.
    setStandardBackArrow(*this, platform::bindWeak(this, &AccountLearnMoreViewController::backButtonTapped));
    navigationItem().leftBarButtonItem()->accessibilityIdentifier = "AccountLearnMoreBackButton";
}

void AccountLearnMoreViewController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    navigationItem().setTitle(titleText());
    if (auto stack = navigationController()) {
        // White titles read on the app's blue bar.
        revertNavBarClearProps(*stack);
        // The navigation bar belongs to the stack, not to this page, so these title attributes
        // stay on it until something sets others.
        ui::TextAttributes white;
        white.foregroundColor = ui::Color::whiteColor();
        stack->navigationBar()->setTitleTextAttributes(white);
    }
}

void AccountLearnMoreViewController::viewDidLayoutSubviews() {
    ui::ViewController::viewDidLayoutSubviews();
    const auto bounds = view()->bounds();
    // The page may run on under the bar: the text scrolls below it.
    const double top = view()->safeAreaInsets().top;
    // The height is held at zero or more in case the top inset exceeds the view's height during an
    // early layout pass.
    scrollView_->setFrame({0, top, bounds.width(), std::max(0.0, bounds.height() - top)});
    // A page 390 wide leaves 390 - 2 * 24 = 342 for the heading.
    const double width = bounds.width() - 2 * sideInset;
    const double titleHeight = titleLabel->sizeThatFits({width, 0}).height;
    titleLabel->setFrame({sideInset, titleTop, width, titleHeight});
    // Each position builds on the measured one above it. With a heading 30 high the divider sits
    // at 24 + 30 + 16 = 70 and the text starts at 70 + 1 + 16 = 87.
    const double dividerTop = titleTop + titleHeight + dividerGap;
    divider_->setFrame({sideInset, dividerTop, width, 1});
    const double textTop = dividerTop + 1 + dividerGap;
    // Measured at the full page width, the same width the frame gets, because the side insets are
    // inside the text view; measuring at the narrower heading width would count them twice.
    const double textHeight = contentText->sizeThatFits({bounds.width(), 0}).height;
    contentText->setFrame({0, textTop, bounds.width(), textHeight});
    // The content ends at the text view's bottom edge, so the outer scroll view can bring the
    // whole text into view.
    scrollView_->setContentSize({bounds.width(), textTop + textHeight});
}

std::string AccountLearnMoreViewController::titleText() const {
    return contentMode ? getLocalizedStringValue(*contentMode) : std::string();
}

void AccountLearnMoreViewController::backButtonTapped() { navigateToPreviousViewController(*this); }
