/*
 * Builds the rows and the retry footer of a table that lists learning tracks and common questions.
 * The constructors create and style the views, and the layout methods place them by hand from the
 * current bounds, so widths follow the table. A track card takes its texts through setTrack, which
 * asks for a new layout because the texts are placed by measured height. The footer is put
 * together in its factory method, and a tap on its button travels through a weak delegate to
 * whoever offers the reload.
 */
#include "Kestrova/Scenes/LearningCenterFlow/LearningCenterHomeScene/UIComponents/LearningCenterHomeCells.h"

#include <algorithm>
#include <limits>

#include "Kestrova/UI/Appearance.h"
#include "Kestrova/UI/DefaultFont.h"
#include "Kestrova/UI/Extensions/FontExtensions.h"
#include "Kestrova/UI/Extensions/LabelExtensions.h"
#include "Kestrova/Core/Extensions/PlainStringExtensions.h"
#include "Platform/Core/BindWeak.h"

namespace {
constexpr double cardHeight = 200;
constexpr double cardSide = 16;
ui::Color darkGrey() { return ui::Color::rgba(74 / 255.0, 74 / 255.0, 74 / 255.0, 1); }
}  // namespace

LearningCenterTrackCardsTableViewCell::LearningCenterTrackCardsTableViewCell(std::string reuseIdentifier)
    : ui::TableViewCell(std::move(reuseIdentifier)) {
    selectionStyle = SelectionStyle::none;
    trackCardImageView = ui::ImageView::create();
    trackCardImageView->setContentMode(ui::ContentMode::scaleAspectFill);
    // Aspect fill can draw the picture larger than the card; clipping cuts the overflow and lets
    // the rounded corners show.
    trackCardImageView->setClipsToBounds(true);
    // This blue fills the card for as long as no picture is set.
    trackCardImageView->setBackgroundColor(ui::Color::rgba(0, 51 / 255.0, 160 / 255.0, 1));
    trackCardImageView->layer().cornerRadius = 10;
    trackCardImageView->setAccessibilityIdentifier("LearningCenterTrackCardImage");
    contentView()->addSubview(trackCardImageView);
    // A dark veil at the card's foot keeps the white texts readable on any picture.
    shade_ = ui::View::create();
    shade_->setBackgroundColor(ui::Color::rgba(0, 8 / 255.0, 55 / 255.0, 0.35));
    shade_->layer().cornerRadius = 10;
    contentView()->addSubview(shade_);
    trackTitleLabel = ui::Label::create();
    trackTitleLabel->setFont(appFont(DefaultFont::bold, 24));
    trackTitleLabel->setTextColor(ui::Color::whiteColor());
    trackTitleLabel->setAccessibilityIdentifier("LearningCenterTrackCardTitle");
    trackSubtitleLabel = ui::Label::create();
    trackSubtitleLabel->setFont(appFont(DefaultFont::regular, 15));
    trackSubtitleLabel->setTextColor(ui::Color::white(1.0, 0.9));
    // The limit also protects the layout: the title sits on top of the subtitle, so a longer text
    // would push it up and out of the card.
    trackSubtitleLabel->setNumberOfLines(2);
    trackSubtitleLabel->setAccessibilityIdentifier("LearningCenterTrackCardSubtitle");
    contentView()->addSubview(trackTitleLabel);
    contentView()->addSubview(trackSubtitleLabel);
}

void LearningCenterTrackCardsTableViewCell::setTrack(std::shared_ptr<TrackModel> track) {
    track_ = std::move(track);
    setupCell();
}

void LearningCenterTrackCardsTableViewCell::setupCell() {
    // A null track or a missing name clears the label, so a reused cell doesn't keep the previous
    // track's text.
    trackTitleLabel->setText(track_ ? track_->trackName().value_or("") : "");
    trackSubtitleLabel->setText(track_ ? track_->intro.value_or("") : "");
    setNeedsLayout();
}

// The row is 216 high: the 200 point card with 8 points above and 8 below. The 8 is repeated in
// layoutSubviews, so change both together.
ui::Size LearningCenterTrackCardsTableViewCell::sizeThatFits(ui::Size size) const {
    return {size.width, cardHeight + 16};
}

void LearningCenterTrackCardsTableViewCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    // The clamp keeps the width from going negative before the row has a size: bounds of 0 would
    // give -32. At 375 the card is 343 wide and its texts 303.
    const double width = std::max(0.0, bounds().width() - 2 * cardSide);
    trackCardImageView->setFrame({cardSide, 8, width, cardHeight});
    // The shade shares the picture's frame, so it dims the whole card.
    shade_->setFrame({cardSide, 8, width, cardHeight});
    const double textWidth = std::max(0.0, width - 40);
    const double subtitleHeight =
        trackSubtitleLabel->sizeThatFits({textWidth, std::numeric_limits<double>::max()}).height;
    // The texts are stacked upwards from 20 points above the card's lower edge. A subtitle 36 high
    // starts at 8 + 200 - 20 - 36 = 152, which puts the title at 152 - 6 - 30 = 116. The
    // subtitle's frame must be set first, since the title reads it.
    trackSubtitleLabel->setFrame({cardSide + 20, 8 + cardHeight - 20 - subtitleHeight, textWidth, subtitleHeight});
    trackTitleLabel->setFrame({cardSide + 20, trackSubtitleLabel->frame().minY() - 6 - 30, textWidth, 30});
}

CommonQuestionsHeaderTableViewCell::CommonQuestionsHeaderTableViewCell(std::string reuseIdentifier)
    : StackedLabelsCell(std::move(reuseIdentifier), {28, 24, 8, 24}) {
    commonQuestionsTitleLabel = addLabel("LearningCenterCommonQuestionsTitle");
    setStyleAndText(*commonQuestionsTitleLabel, ::Appearance::Style::corvaneCaption1, "COMMON QUESTIONS", 1.0,
                    ui::Color::rgba(66 / 255.0, 70 / 255.0, 74 / 255.0, 0.7));
}

CommonQuestionsListTableViewCell::CommonQuestionsListTableViewCell(std::string reuseIdentifier)
    : StackedLabelsCell(std::move(reuseIdentifier), {16, 24, 16, 24}) {
    commonQuestionsLabel = addLabel("LearningCenterCommonQuestion");
    minimumHeight = 56;
    separator_ = ui::View::create();
    separator_->setBackgroundColor(ui::Color::rgba(0, 0, 0, 0.08));
    contentView()->addSubview(separator_);
}

void CommonQuestionsListTableViewCell::layoutSubviews() {
    StackedLabelsCell::layoutSubviews();
    // The line takes the last point of the row, whatever its height: in a row 56 high it lies at y
    // 55, inset 24 on both sides.
    separator_->setFrame({24, bounds().height() - 1, std::max(0.0, bounds().width() - 48), 1});
}

std::shared_ptr<LearningCenterRetryFooterView> LearningCenterRetryFooterView::create() {
    auto footer = std::make_shared<LearningCenterRetryFooterView>();
    // Subviews join once the footer is owned, so they know their superview.
    footer->setFrame({0, 0, 375, 144});
    footer->addSubview(footer->errorMessageLabel);
    footer->addSubview(footer->retryButton);
    footer->layoutSubviews();
    // The footer owns the button, so the action refers back to it weakly; a strong reference would
    // keep both alive for good.
    footer->retryButton->addAction(ui::ControlEvent::touchUpInside,
                                   platform::bindWeak(footer.get(), &LearningCenterRetryFooterView::onTapRetryButton));
    return footer;
}

// Only creates the two views. Attaching them and wiring the tap is left to create(), so a footer
// constructed directly shows nothing.
LearningCenterRetryFooterView::LearningCenterRetryFooterView() {
    errorMessageLabel = ui::Label::create();
    errorMessageLabel->setNumberOfLines(0);
    errorMessageLabel->setTextAlignment(ui::TextAlignment::center);
    errorMessageLabel->setAccessibilityIdentifier("LearningCenterRetryMessage");
    setStyleAndText(*errorMessageLabel, ::Appearance::Style::corvaneBody,
                    localizedString("QK_Learning_Center_Retry_Message", "We couldn't load the learning tracks."), 0,
                    darkGrey(), ui::TextAlignment::center);
    retryButton = ui::Button::create(ui::Button::Type::custom);
    retryButton->setTitle(localizedString("QK_Retry", "Try Again"));
    retryButton->setTitleColor(ui::Color::whiteColor());
    retryButton->titleLabel()->setFont(appFont(DefaultFont::medium, 16));
    retryButton->setBackgroundColor(ui::Color::rgba(0, 51 / 255.0, 160 / 255.0, 1));
    retryButton->layer().cornerRadius = 8;
    retryButton->setAccessibilityIdentifier("LearningCenterRetryButton");
}

void LearningCenterRetryFooterView::layoutSubviews() {
    ui::View::layoutSubviews();
    const double width = std::max(0.0, bounds().width() - 48);
    errorMessageLabel->setFrame({24, 20, width, 44});
    // The button keeps its width of 180 and is centred: in a footer 375 wide it starts at 97.5. It
    // ends at 76 + 48 = 124, within the 144 set in create().
    retryButton->setFrame({(bounds().width() - 180) / 2, 76, 180, 48});
}

void LearningCenterRetryFooterView::onTapRetryButton() {
    // With no delegate set, or one already destroyed, the tap does nothing. The locked pointer
    // keeps the delegate alive until the call returns.
    if (auto target = delegate.lock()) target->tryAgainButtonTapped();
}
