/*
 * Shows a breach's details text, which can be folded, above a bulleted list of exposed data.
 * fromNib builds the views, and loadContents fills them and may run many times on one cell. Both
 * the button and the arrow end in toggleDetailsView, which changes the line limit, asks the
 * delegate for a refresh and turns the arrow; detailsViewExpanded carries the fold state between
 * loads. layoutSubviews stacks the parts from the top down and sizeThatFits adds up the same
 * distances, so an edit to one needs the same edit in the other.
 */
#include "Kestrova/Scenes/BreachAlertsHomeScene/UIComponents/BreachDetailsCell.h"

#include <algorithm>
#include <numbers>

#include "Kestrova/Core/AccountManager.h"
#include "Kestrova/Core/Analytics/SiteCatalystTaggingHelper.h"
#include "Kestrova/Core/Constants.h"
#include "Kestrova/UI/Extensions/LabelExtensions.h"
#include "Kestrova/Core/Extensions/PlainStringExtensions.h"
#include "Kestrova/UI/Extensions/ViewExtensions.h"
#include "Platform/Core/BindWeak.h"
#include "Platform/UI/Text/Font.h"
#include "Platform/UI/App/GestureRecognizer.h"

namespace {
// The card's panel keeps 16 points from the row's sides and 8 from its neighbours; the text 24 from the panel's.
constexpr double detailsMargin = 16;
// The text starts 40 points from the row's side and 32 from its top, which is 24 inside the panel
// both ways.
constexpr double detailsInset = detailsMargin + 24;
constexpr double detailsTop = 8 + 24;
constexpr double controlHeight = 32;
constexpr double arrowSize = 14;
// The most that the fade covers at the foot of the text; a shorter text is covered only to its own
// height.
constexpr double shadeHeight = 44;
constexpr double detailsHeadingHeight = 14;
constexpr double gap = 16;
const ui::Color controlTint = ui::Color::rgba(100 / 255.0, 155 / 255.0, 1, 1);
const ui::Color detailsHeadingColor = ui::Color::rgba(66 / 255.0, 70 / 255.0, 74 / 255.0, 0.6);
const ui::Color listColor = ui::Color::rgba(66 / 255.0, 70 / 255.0, 74 / 255.0, 1);
}  // namespace

std::shared_ptr<BreachDetailsCell> BreachDetailsCell::fromNib(const std::string& reuseIdentifier) {
    auto cell = std::make_shared<BreachDetailsCell>(reuseIdentifier);
    // Comes after make_shared because loadNib binds the button's action weakly to the cell, which
    // needs a shared owner.
    cell->loadNib();
    return cell;
}

BreachDetailsCell::BreachDetailsCell(std::string reuseIdentifier) : ui::TableViewCell(std::move(reuseIdentifier)) {}

void BreachDetailsCell::loadNib() {
    selectionStyle = SelectionStyle::none;
    setBackgroundColor(ui::Color::clearColor());
    contentView()->setBackgroundColor(ui::Color::clearColor());
    setAccessibilityIdentifier("BreachDetailsCard");
    panel_ = ui::View::create();
    panel_->setBackgroundColor(ui::Color::whiteColor());
    panel_->layer().cornerRadius = 8;
    contentView()->addSubview(panel_);
    showMoreButton_ = ui::Button::create(ui::Button::Type::custom);
    showMoreButton_->setHidden(true);
    breachDescription_ = ui::Label::create();
    breachDescription_->setNumberOfLines(foldedLines);
    breachDescription_->setAccessibilityIdentifier("BreachDetailsDescription");
    shadeView_ = ui::View::create();
    // The fade lies over the text and is decoration only, so touches pass through it.
    shadeView_->setUserInteractionEnabled(false);
    shadeView_->setAccessibilityIdentifier("BreachDetailsShade");
    displayContentButton_ = ui::Button::create(ui::Button::Type::system);
    // Without the named font the title keeps its default one.
    if (auto font = ui::Font::named("CorvaneObjektivApp-Medium", 15))
        displayContentButton_->titleLabel()->setFont(*font);
    displayContentButton_->setAccessibilityIdentifier("BreachDetailsViewMoreButton");
    displayContentButton_->addAction(ui::ControlEvent::touchUpInside,
                                     platform::bindWeak(this, &BreachDetailsCell::displayContentTapped));
    upArrowView_ = ui::ImageView::create();
    upArrowView_->setImage(ui::Image::named("blueDownArrow"));
    upArrowView_->setContentMode(ui::ContentMode::scaleAspectFit);
    upArrowView_->setAccessibilityIdentifier("BreachDetailsArrow");
    exposedHeading_ = ui::Label::create();
    setStyleAndText(*exposedHeading_, Appearance::Style::corvaneCaption1,
                    localizedString("QK_BreachDetails_ExposedData"), 0.5, detailsHeadingColor);
    exposedDetailsLabel_ = ui::Label::create();
    exposedDetailsLabel_->setNumberOfLines(0);
    if (auto font = ui::Font::named("CorvaneObjektivApp-Regular", 15)) exposedDetailsLabel_->setFont(*font);
    exposedDetailsLabel_->setTextColor(listColor);
    exposedDetailsLabel_->setAccessibilityIdentifier("BreachDetailsExposedData");
    // Order sets depth: the fade follows the description so that it covers it, and all of these
    // come after the panel, which stays at the back.
    for (const auto& view :
         std::vector<std::shared_ptr<ui::View>>{showMoreButton_, breachDescription_, shadeView_, displayContentButton_,
                                                upArrowView_, exposedHeading_, exposedDetailsLabel_})
        contentView()->addSubview(view);
}

// Reads the user's tier at each call, so a report names the tier held at that moment: the path
// ends in "Premium" or "Free".
std::string BreachDetailsCell::siteCatalystPageName() const {
    return std::string(APP_HEADER) + "/BreachAlert/" +
           (AccountManager::sharedInstance().isPremiumUser() ? "Premium" : "Free");
}

// Fills the card for one breach. The fold state is kept rather than reset, since a reload also
// follows each toggle and must not fold the text again.
void BreachDetailsCell::loadContents(const std::string& breachDetails, const std::vector<std::string>& exposedDetails) {
    setShowDetailsButton();
    addTapGestureForupArrowView();
    setStyleAndText(*breachDescription_, Appearance::Style::corvaneBody, breachDetails);
    // The list is built afresh at each load: the same card is loaded again after every toggle, and a reused card
    // must show its new breach's data, not the first one's.
    exposedDetailsList.clear();
    // No separator is added, because the entries bring their own line feeds: "passwords\n" and
    // "emails\n" become two bulleted lines, each with a capital.
    for (const auto& entry : exposedDetails) exposedDetailsList += "\u2022 " + capitalizingFirstLetter(entry);
    exposedDetailsLabel_->setText(exposedDetailsList);
    setNeedsLayout();
}

void BreachDetailsCell::addTapGestureForupArrowView() {
    // The card is loaded again after every toggle; one recogniser for its whole life keeps one tap one toggle.
    if (!upArrowView_->gestureRecognizers().empty()) return;
    // The arrow is an image view, and it has to accept touches for the recogniser to fire.
    upArrowView_->setUserInteractionEnabled(true);
    upArrowView_->addGestureRecognizer(
        ui::TapGestureRecognizer::create(platform::bindWeak(this, &BreachDetailsCell::toggleDetailsView)));
}

// Brings the control and the fade into line with detailsViewExpanded; the title names what the
// next tap will do. The line limit is not touched here, as toggleDetailsView sets it.
void BreachDetailsCell::setShowDetailsButton() {
    if (detailsViewExpanded) {
        displayContentButton_->setTitle(localizedString("QK_BreachDetails_SeeLess"));
        shadeView_->setHidden(true);
    } else {
        displayContentButton_->setTitle(localizedString("QK_BreachDetails_ViewMore"));
        // The gradient is added only while the fade has no layers, or each reload would stack
        // another one and make the fade denser.
        if (shadeView_->layer().sublayers().empty()) setTranslucentGradient(*shadeView_);
        shadeView_->setHidden(false);
    }
    // As a template the image supplies only its shape, and the tint set below gives the colour.
    if (auto image = upArrowView_->image())
        upArrowView_->setImage(image->withRenderingMode(ui::Image::RenderingMode::alwaysTemplate));
    displayContentButton_->setTintColor(controlTint);
    upArrowView_->setTintColor(controlTint);
}

// The button's path: it toggles and then reports the tap. The arrow's recogniser calls
// toggleDetailsView directly, so taps on the arrow are not reported.
void BreachDetailsCell::displayContentTapped() {
    toggleDetailsView();
    auto page = siteCatalystPageName();
    SiteCatalystTaggingHelper::callAdobeTracker(
        SiteCatalystTaggingHelper::AdobeTrackingHelperMethods::trackSCActionContextData, page,
        {{"prop12", page}, {"prop13", "ViewMore"}});
}

void BreachDetailsCell::toggleDetailsView() {
    // The flag still holds the state before the tap: an unfolded text goes back to four lines, a
    // folded one gets 0, meaning no limit.
    breachDescription_->setNumberOfLines(detailsViewExpanded ? foldedLines : 0);
    if (auto listener = delegate.lock()) listener->refreshCell();
    setNeedsUpdateConstraints();
    auto arrow = upArrowView_;
    ui::View::animate(0.4, [this, arrow] {
        // Adds half a turn to whatever the arrow has now, so one toggle points it the other way
        // and a second completes the circle.
        arrow->setTransform(arrow->transform().rotatedBy(std::numbers::pi));
        layoutIfNeeded();
    });
    detailsViewExpanded = !detailsViewExpanded;
}

// Runs y down the card. With a description 80 points high, the text fills 32 to 112, the control
// 116 to 148 and the heading 164 to 178, and the list starts at 186.
void BreachDetailsCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    if (!breachDescription_) return;
    auto bounds = contentView()->bounds();
    panel_->setFrame(
        {detailsMargin, 8, std::max(0.0, bounds.width() - 2 * detailsMargin), std::max(0.0, bounds.height() - 16)});
    double width = std::max(0.0, bounds.width() - 2 * detailsInset);
    double y = detailsTop;
    double description = breachDescription_->sizeThatFits({width, 0}).height;
    breachDescription_->setFrame({detailsInset, y, width, description});
    // Covers the last 44 points of the text: at a height of 80 it starts 36 down. A text of 20
    // points is covered whole, as the two clamps keep the fade from starting above it or running
    // past it.
    shadeView_->setFrame(
        {detailsInset, y + std::max(0.0, description - shadeHeight), width, std::min(shadeHeight, description)});
    // A sublayer does not follow its view's size by itself, so the gradient is fitted again at
    // each layout.
    if (auto gradient = shadeView_->layer().sublayerNamed(GRADIENT_LAYER_MARK)) gradient->frame = shadeView_->bounds();
    y += description + 4;
    double buttonWidth = displayContentButton_->sizeThatFits({width, controlHeight}).width;
    displayContentButton_->setFrame({detailsInset, y, buttonWidth, controlHeight});
    // The arrow turns about its centre, so only its centre is placed while it is turned.
    upArrowView_->setCenter({detailsInset + buttonWidth + 8 + arrowSize / 2, y + controlHeight / 2});
    upArrowView_->setBounds({0, 0, arrowSize, arrowSize});
    y += controlHeight + gap;
    exposedHeading_->setFrame({detailsInset, y, width, detailsHeadingHeight});
    y += detailsHeadingHeight + 8;
    exposedDetailsLabel_->setFrame({detailsInset, y, width, exposedDetailsLabel_->sizeThatFits({width, 0}).height});
}

ui::Size BreachDetailsCell::sizeThatFits(ui::Size size) const {
    if (!breachDescription_) return {size.width, 0};
    double width = std::max(0.0, size.width - 2 * detailsInset);
    // An entry ends in a line feed, so a list's last line is usually empty and already leaves room below it.
    const bool endsInBlankLine = !exposedDetailsList.empty() && exposedDetailsList.back() == '\n';
    // With a description of 80 and a list of 60 this comes to 246 plus the space below: 278 when
    // the list ends in text, 254 when it ends in a blank line. The 32 of detailsTop leaves 24
    // inside the panel and 8 beneath it, as at the top.
    double height = detailsTop + breachDescription_->sizeThatFits({width, 0}).height + 4 + controlHeight + gap +
                    detailsHeadingHeight + 8 + exposedDetailsLabel_->sizeThatFits({width, 0}).height +
                    (endsInBlankLine ? 8 : detailsTop);
    return {size.width, height};
}
