/*
 * Builds two constraint-based views and one frame-based table row, all styled through the same
 * text helper. The header is complete when its loader returns, and setPremiumHeader later restyles
 * the same labels and pictures in place. The details panel starts empty; loadContents adds a card
 * whose chain of constraints gives it its height, and the offer box it stores doubles as the mark
 * that the panel is filled. The row measures its labels with the same arithmetic in two methods,
 * once to report its height and once to place its frames, so the two must change together.
 */
#include "Kestrova/Scenes/Premium/PremiumViews.h"

#include <algorithm>
#include <string>

#include "Kestrova/UI/Appearance.h"
#include "Kestrova/UI/DefaultFont.h"
#include "Kestrova/UI/Extensions/ColorExtensions.h"
#include "Kestrova/UI/Extensions/FontExtensions.h"
#include "Kestrova/UI/Extensions/LabelExtensions.h"
#include "Kestrova/UI/Extensions/StringExtensions.h"
#include "Kestrova/UI/Extensions/ViewExtensions.h"
#include "Platform/UI/Drawing/Color.h"
#include "Platform/UI/Drawing/Image.h"

namespace {
// Zero lines means no limit, so these labels wrap and grow with their text. With the autoresizing
// mask off they get no place from a frame: the caller has to add them to a view and pin them.
std::shared_ptr<ui::Label> makeLabel(const std::string& identifier) {
    auto label = ui::Label::create();
    label->setNumberOfLines(0);
    label->setTranslatesAutoresizingMaskIntoConstraints(false);
    label->setAccessibilityIdentifier(identifier);
    return label;
}

// A name without an image gives null rather than a call through a null pointer. A template image
// is drawn in its view's tint colour, so whoever shows it sets the tint as well.
std::shared_ptr<ui::Image> templateImage(const std::string& name) {
    auto image = ui::Image::named(name);
    return image ? image->withRenderingMode(ui::Image::RenderingMode::alwaysTemplate) : nullptr;
}

// Callers add each view to its parent before they come here, because a constraint relates views of
// one tree.
void activateViews(std::initializer_list<std::shared_ptr<ui::LayoutConstraint>> constraints) {
    for (const auto& constraint : constraints) constraint->setActive(true);
}

// Built on the first call and then shared, so the returned reference stays valid. Channels run
// from 0 to 1: 66 / 255.0 is about 0.26, while an integer 66 / 255 would truncate to 0.
const ui::Color& rowTextColor() {
    static const auto color = ui::Color::rgba(66 / 255.0, 70 / 255.0, 74 / 255.0);
    return color;
}
}  // namespace

PremiumHeaderView::PremiumHeaderView(const ui::Rect& frame) : ui::View(frame) {}

std::shared_ptr<PremiumHeaderView> PremiumHeaderView::loadFromNib() {
    auto header = std::make_shared<PremiumHeaderView>();
    header->setBackgroundColor(ui::Color::clearColor());
    header->setAccessibilityIdentifier("PremiumHeader");

    header->mainHeaderLabel = makeLabel("PremiumHeaderTitle");
    setStyleAndText(*header->mainHeaderLabel, Appearance::Style::corvaneTitle1,
                    localizedString("QK_Premium_Header_Title", "Premium headline"), 0.4, palette::t3());
    header->mainHeaderHelpLabel = makeLabel("PremiumHeaderHelp");
    setStyleAndText(*header->mainHeaderHelpLabel, Appearance::Style::corvaneBody,
                    localizedString("QK_Premium_Header_Subtitle", "What premium is"), 0.2,
                    ui::Color::rgba(190 / 255.0, 193 / 255.0, 218 / 255.0));
    header->headerImageView = ui::ImageView::create(ui::Image::named("premiumGroup"));
    header->headerImageView->setContentMode(ui::ContentMode::scaleAspectFit);
    header->headerImageView->setTranslatesAutoresizingMaskIntoConstraints(false);
    header->headerImageView->setAccessibilityIdentifier("PremiumHeaderImage");
    header->phoneIconView = ui::ImageView::create(ui::Image::named("phoneIcon"));
    header->phoneIconView->setContentMode(ui::ContentMode::scaleAspectFit);
    header->phoneIconView->setTranslatesAutoresizingMaskIntoConstraints(false);
    header->phoneIconView->setAccessibilityIdentifier("PremiumHeaderPhoneIcon");
    // Hidden while the header shows the offer; setPremiumHeader reveals it.
    header->phoneIconView->setHidden(true);
    // The list type is spelled out because the elements are pointers to different classes and no
    // common type would be deduced. The phone icon goes in last so that it lies over the corner of
    // the picture it overlaps.
    for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{
             header->headerImageView, header->mainHeaderLabel, header->mainHeaderHelpLabel, header->phoneIconView})
        header->addSubview(view);

    const auto& title = header->mainHeaderLabel;
    const auto& help = header->mainHeaderHelpLabel;
    const auto& picture = header->headerImageView;
    const auto& phone = header->phoneIconView;
    // The texts end 8 points before the picture, so long ones wrap beside it: a header 375 wide
    // leaves them 375 - 24 - 8 - 112 - 20 = 211. Both bottom constraints are lower bounds, so the
    // taller side decides the height; the picture alone asks for 84 + 8 = 92. The phone icon's
    // positive offsets push it 4 points past the picture's lower trailing corner.
    activateViews({
        picture->topAnchor().constraintEqualTo(header->topAnchor()),
        picture->trailingAnchor().constraintEqualTo(header->trailingAnchor(), -20),
        picture->widthAnchor().constraintEqualToConstant(112),
        picture->heightAnchor().constraintEqualToConstant(84),
        title->topAnchor().constraintEqualTo(header->topAnchor(), 8),
        title->leadingAnchor().constraintEqualTo(header->leadingAnchor(), 24),
        title->trailingAnchor().constraintEqualTo(picture->leadingAnchor(), -8),
        help->topAnchor().constraintEqualTo(title->bottomAnchor(), 8),
        help->leadingAnchor().constraintEqualTo(header->leadingAnchor(), 24),
        help->trailingAnchor().constraintEqualTo(picture->leadingAnchor(), -8),
        header->bottomAnchor().constraintGreaterThanOrEqualTo(help->bottomAnchor(), 8),
        header->bottomAnchor().constraintGreaterThanOrEqualTo(picture->bottomAnchor(), 8),
        phone->widthAnchor().constraintEqualToConstant(22),
        phone->heightAnchor().constraintEqualToConstant(22),
        phone->trailingAnchor().constraintEqualTo(picture->trailingAnchor(), 4),
        phone->bottomAnchor().constraintEqualTo(picture->bottomAnchor(), 4),
    });
    return header;
}

// Needs a header from loadFromNib, since the constructor alone leaves the label and image pointers
// null. The texts do not depend on supportAvailable, which picks the picture only.
void PremiumHeaderView::setPremiumHeader(const std::string& greeting, bool supportAvailable) {
    setStyleAndText(*mainHeaderLabel, Appearance::Style::corvaneTitle2, greeting, 0.4, palette::t3());
    setStyleAndText(*mainHeaderHelpLabel, Appearance::Style::corvaneCaption1,
                    localizedString("QK_Premium_Support_We're_Available"), 0.5,
                    ui::Color::rgba(190 / 255.0, 193 / 255.0, 218 / 255.0));
    headerImageView->setImage(ui::Image::named(supportAvailable ? "premiumGroup" : "premiumGroupGray"));
    // Template rendering is what lets the tint below colour the icon. If the icon image could not
    // be loaded there is nothing to convert and the view stays empty.
    if (auto icon = phoneIconView->image())
        phoneIconView->setImage(icon->withRenderingMode(ui::Image::RenderingMode::alwaysTemplate));
    phoneIconView->setTintColor(palette::t3());
    phoneIconView->setHidden(false);
}

PremiumDetailView::PremiumDetailView(const ui::Rect& frame) : ui::View(frame) {}

std::shared_ptr<PremiumDetailView> PremiumDetailView::loadFromNib() {
    auto panel = std::make_shared<PremiumDetailView>();
    panel->setAccessibilityIdentifier("PremiumDetails");
    // The card is pinned to the panel's top and sides but not to its bottom, so the panel's height
    // has to come from its owner. Clipping hides whatever part of the card reaches beyond that
    // height.
    panel->setClipsToBounds(true);
    panel->setBackgroundColor(ui::Color::clearColor());
    return panel;
}

void PremiumDetailView::loadContents() {
    // offerPriceView is set further down, so a second call stops here instead of laying another
    // card over the first.
    if (hasContents()) return;
    auto* panel = this;
    auto card = ui::View::create();
    card->setBackgroundColor(ui::Color::whiteColor());
    card->layer().cornerRadius = 14;
    card->setTranslatesAutoresizingMaskIntoConstraints(false);
    panel->addSubview(card);

    // From this assignment on hasContents is true, and addBorderWithShadow has a box to frame at
    // the next layout.
    panel->offerPriceView = ui::View::create();
    auto& box = panel->offerPriceView;
    box->setBackgroundColor(ui::Color::whiteColor());
    box->layer().cornerRadius = 10;
    box->setTranslatesAutoresizingMaskIntoConstraints(false);
    box->setAccessibilityIdentifier("PremiumOfferPrice");
    card->addSubview(box);

    const auto blue = ui::Color::rgba(70 / 255.0, 131 / 255.0, 252 / 255.0);
    auto price = makeLabel("PremiumOfferPriceText");
    setStyleAndText(*price, Appearance::Style::corvaneLargeTitle, localizedString("QK_Premium_Offer_Price", "$0"), 0,
                    ui::Color::rgba(0, 51 / 255.0, 160 / 255.0), ui::TextAlignment::center);
    auto period = makeLabel("PremiumOfferPeriod");
    setStyleAndText(*period, Appearance::Style::corvaneHeadline,
                    localizedString("QK_Premium_Offer_Period", "Free period"), 0, rowTextColor(),
                    ui::TextAlignment::center);
    auto then = makeLabel("PremiumOfferThen");
    setStyleAndText(*then, Appearance::Style::corvaneFootnote, localizedString("QK_Premium_Offer_Then", "Then"), 0,
                    rowTextColor(), ui::TextAlignment::center);
    for (const auto& label : {price, period, then}) box->addSubview(label);

    auto heading = makeLabel("PremiumDetailsHeading");
    setStyleAndText(*heading, Appearance::Style::corvaneTitle3,
                    localizedString("QK_Premium_Details_Heading", "How premium works"), 0, rowTextColor());
    card->addSubview(heading);
    // Kept in order because the paragraphs are pinned one under another only after the heading has
    // its own constraints.
    std::vector<std::shared_ptr<ui::Label>> paragraphs;
    // The index, 0 to 3, ends both the identifier and the text key, so the third paragraph reads
    // QK_Premium_Details_Text_2. Changing the count needs matching texts.
    for (int index = 0; index < 4; ++index) {
        auto paragraph = makeLabel("PremiumDetailsText" + std::to_string(index));
        setStyleAndText(*paragraph, Appearance::Style::corvaneBody,
                        localizedString("QK_Premium_Details_Text_" + std::to_string(index)), 0, rowTextColor());
        card->addSubview(paragraph);
        paragraphs.push_back(paragraph);
    }
    (void)blue;

    // Widths come from the panel and heights from the texts. For a panel 375 wide the card is 343,
    // the box 295 and the labels in the box 271. The box's bottom hangs 18 points below its last
    // label, so the box grows when a text wraps, and the heading moves down with it.
    activateViews({
        card->topAnchor().constraintEqualTo(panel->topAnchor(), 8),
        card->leadingAnchor().constraintEqualTo(panel->leadingAnchor(), 16),
        card->trailingAnchor().constraintEqualTo(panel->trailingAnchor(), -16),
        box->topAnchor().constraintEqualTo(card->topAnchor(), 24),
        box->leadingAnchor().constraintEqualTo(card->leadingAnchor(), 24),
        box->trailingAnchor().constraintEqualTo(card->trailingAnchor(), -24),
        price->topAnchor().constraintEqualTo(box->topAnchor(), 18),
        price->leadingAnchor().constraintEqualTo(box->leadingAnchor(), 12),
        price->trailingAnchor().constraintEqualTo(box->trailingAnchor(), -12),
        period->topAnchor().constraintEqualTo(price->bottomAnchor(), 4),
        period->leadingAnchor().constraintEqualTo(box->leadingAnchor(), 12),
        period->trailingAnchor().constraintEqualTo(box->trailingAnchor(), -12),
        then->topAnchor().constraintEqualTo(period->bottomAnchor(), 6),
        then->leadingAnchor().constraintEqualTo(box->leadingAnchor(), 12),
        then->trailingAnchor().constraintEqualTo(box->trailingAnchor(), -12),
        box->bottomAnchor().constraintEqualTo(then->bottomAnchor(), 18),
        heading->topAnchor().constraintEqualTo(box->bottomAnchor(), 28),
        heading->leadingAnchor().constraintEqualTo(card->leadingAnchor(), 24),
        heading->trailingAnchor().constraintEqualTo(card->trailingAnchor(), -24),
    });
    // Each paragraph hangs from the view before it: the first sits 12 points under the heading,
    // the later ones 14 under their predecessor. After the loop this points to the last paragraph,
    // which the card's bottom is pinned to.
    auto above = heading;
    for (const auto& paragraph : paragraphs) {
        activateViews({
            paragraph->topAnchor().constraintEqualTo(above->bottomAnchor(), above == heading ? 12 : 14),
            paragraph->leadingAnchor().constraintEqualTo(card->leadingAnchor(), 24),
            paragraph->trailingAnchor().constraintEqualTo(card->trailingAnchor(), -24),
        });
        above = paragraph;
    }
    // Closes the vertical chain. Without it the card would have a top but no height, and its white
    // background would not cover the texts.
    activateViews({card->bottomAnchor().constraintEqualTo(above->bottomAnchor(), 24)});
}

void PremiumDetailView::layoutSubviews() {
    ui::View::layoutSubviews();
    addBorderWithShadow();
}

void PremiumDetailView::addBorderWithShadow() {
    // Layout can also run while the panel is still empty, before loadContents has made the box.
    if (!offerPriceView) return;
    addShadowedBorder(*offerPriceView, ui::Color::rgba(0.27308834, 0.5149731, 0.9887772), 1);
}

// These views keep their default autoresizing behaviour because layoutSubviews sets their frames
// directly. The labels must allow unlimited lines, or the heights measured for wrapped text would
// stop at one line.
TopicListTableViewCell::TopicListTableViewCell(std::string reuseIdentifier)
    : ui::TableViewCell(std::move(reuseIdentifier)) {
    selectionStyle = SelectionStyle::none;
    setBackgroundColor(ui::Color::clearColor());
    const auto& content = contentView();
    content->setBackgroundColor(ui::Color::clearColor());
    topicsImageView = ui::ImageView::create();
    topicsImageView->setContentMode(ui::ContentMode::scaleAspectFit);
    topicsImageView->setAccessibilityIdentifier("PremiumTopicIcon");
    topicsListHeaderLabel = ui::Label::create();
    topicListDetailLabel = ui::Label::create();
    topicsListHeaderLabel->setAccessibilityIdentifier("PremiumTopicHeader");
    topicListDetailLabel->setAccessibilityIdentifier("PremiumTopicDetail");
    for (const auto& label : {topicsListHeaderLabel, topicListDetailLabel}) label->setNumberOfLines(0);
    for (const auto& view :
         std::initializer_list<std::shared_ptr<ui::View>>{topicsImageView, topicsListHeaderLabel, topicListDetailLabel})
        content->addSubview(view);
}

void TopicListTableViewCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    // The text column starts at 64 and leaves 20 free on the right: a content width of 375 gives
    // 375 - 64 - 20 = 291. The clamp covers a cell that has no width yet, where the result would
    // be negative.
    const double width = std::max(0.0, contentView()->bounds().width() - textInset - 20);
    // The height of 10000 leaves the label room to report its full wrapped height at this width.
    const double header = topicsListHeaderLabel->sizeThatFits({width, 10000}).height;
    const double detail = topicListDetailLabel->sizeThatFits({width, 10000}).height;
    topicsImageView->setFrame(ui::Rect(20, 18, iconSize, iconSize));
    topicsListHeaderLabel->setFrame(ui::Rect(textInset, 18, width, header));
    // The detail starts 6 points below the header's measured end: with a header 20 high, at 18 +
    // 20 + 6 = 44.
    topicListDetailLabel->setFrame(ui::Rect(textInset, 18 + header + 6, width, detail));
}

void TopicListTableViewCell::loadContents(int row, bool premium) {
    // New texts may take other heights at the same width.
    setNeedsLayout();
    // The row number completes the text keys, so row 2 for a member reads
    // QK_Premium_Support_Topics_Header_2 and the detail key with the same ending.
    const auto n = std::to_string(row);
    setStyleAndText(
        *topicsListHeaderLabel, Appearance::Style::corvaneBodyEmphasis,
        localizedString((premium ? "QK_Premium_Support_Topics_Header_" : "QK_Premium_Val_TopicHeader_") + n), 0,
        rowTextColor());
    setStyleAndText(
        *topicListDetailLabel, Appearance::Style::corvaneBody,
        localizedString((premium ? "QK_Premium_Support_Topics_Detail_" : "QK_Premium_Val_TopicDetail_") + n), 0,
        rowTextColor());
    // For a member the icon and its tint stay as they were, so a reused cell keeps its earlier
    // picture until the caller sets another.
    if (premium) return;
    topicsImageView->setImage(templateImage("greenCheckMark"));
    topicsImageView->setTintColor(ui::Color::rgba(100 / 255.0, 155 / 255.0, 1.0));
}

// Repeats the width and offsets of layoutSubviews; if one changes alone, rows are cut off or gain
// a gap. The second value in the maximum, 18 + 28 + 18 = 64, keeps room for the icon. A header of
// 20 and a detail of 40 give 102, while a header of 15 with an empty detail gives 57 and is raised
// to 64.
ui::Size TopicListTableViewCell::sizeThatFits(ui::Size size) const {
    const double width = std::max(0.0, size.width - textInset - 20);
    double header = topicsListHeaderLabel->sizeThatFits({width, 10000}).height;
    double detail = topicListDetailLabel->sizeThatFits({width, 10000}).height;
    return {size.width, std::max(18 + header + 6 + detail + 18, 18 + iconSize + 18)};
}
