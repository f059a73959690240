/*
 * Builds one account row in code, fills it from the data last set and turns a tap on its star into
 * a request to the delegate. Cells must come from the factory, because the constructor alone
 * leaves the subviews null and the other methods use them unchecked. Each setData queues a redraw,
 * which draws over the empty look and switches some parts on only, so clearUI has to come between
 * two accounts. The star's tag carries the drawn favourite state from the redraw to the press
 * handler.
 */
#include "Kestrova/Scenes/FootprintDetail/Views/GroupAccountTitleCell.h"

#include "KestrovaViz/Extensions/FontExtensions.h"
#include "Kestrova/UI/Extensions/StringExtensions.h"
#include "Kestrova/UI/Viz/VizStyleImageCreator.h"
#include "Kestrova/UI/Viz/VizUserAccountExtensions.h"
#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/UI/Drawing/Image.h"

namespace {
// The star's tag says whether the account was a favourite when the row was last drawn.
int tagWith(const FilterType& filter, bool active) {
    // Other filters get 0, which tagToFilter maps to no wish, so a press carrying that tag is
    // dropped.
    if (filter.kind() != FilterType::Kind::favorite) return 0;
    return active ? GroupAccountTitleCell::favoriteActiveTag : GroupAccountTitleCell::favoriteInactiveTag;
}

// The favourite wish a tag stands for: true when the account is to become a favourite.
std::optional<std::pair<FilterType, bool>> tagToFilter(int tag) {
    // The wish is the opposite of the drawn state: a star drawn active carries 102 and asks for
    // false, one drawn inactive carries 103 and asks for true.
    if (tag == GroupAccountTitleCell::favoriteActiveTag) return std::pair{FilterType::favorite(), false};
    if (tag == GroupAccountTitleCell::favoriteInactiveTag) return std::pair{FilterType::favorite(), true};
    return std::nullopt;
}

// The box gets no width of its own: the label is pinned 6 points in from each side, so the box is
// the text's width plus 12. Height and position are left to the caller. The new label is handed
// back through the reference, replacing what the caller's pointer held.
std::shared_ptr<ui::View> makeTag(const ui::Color& color, std::shared_ptr<ui::Label>& label) {
    auto view = ui::View::create();
    view->setBackgroundColor(color);
    view->layer().cornerRadius = 2;
    label = ui::Label::create();
    label->setTranslatesAutoresizingMaskIntoConstraints(false);
    view->addSubview(label);
    ui::LayoutConstraint::activate({label->leadingAnchor().constraintEqualTo(view->leadingAnchor(), 6),
                                    label->trailingAnchor().constraintEqualTo(view->trailingAnchor(), -6),
                                    label->centerYAnchor().constraintEqualTo(view->centerYAnchor())});
    return view;
}

std::shared_ptr<ui::Label> detailLabel() {
    auto label = ui::Label::create();
    label->setFont(viz::objektivMk2Font(viz::ObjektivMk2Type::regular, 12));
    label->setTextColor(ui::Color::whiteColor().withAlphaComponent(0.6));
    label->setLineBreakMode(ui::LineBreakMode::byTruncatingTail);
    return label;
}
}  // namespace

std::shared_ptr<GroupAccountTitleCell> GroupAccountTitleCell::create(const ui::Rect& frame) {
    // The layout runs after make_shared because its star handler takes a weak reference to the
    // cell, which needs a shared pointer that already owns it. clearUI has to follow, since it
    // writes to the views and constraints the layout creates.
    auto cell = std::make_shared<GroupAccountTitleCell>(frame);
    cell->loadLayout();
    cell->clearUI();
    return cell;
}

GroupAccountTitleCell::GroupAccountTitleCell(const ui::Rect& frame) : ui::CollectionViewCell(frame) {}

// The icon on the left; name, category and mailbox beside it; the privacy and breach tags under them, stacked so
// that the breach tag moves up into the privacy tag's place when that one is hidden; the star on the right with
// the "NEW" badge before it.
void GroupAccountTitleCell::loadLayout() {
    setAccessibilityIdentifier("footprintDetailAccountRow");
    const auto& content = contentView();
    leftImageView = ui::ImageView::create();
    leftImageView->setContentMode(ui::ContentMode::scaleAspectFit);
    titleLabel = ui::Label::create();
    titleLabel->setAccessibilityIdentifier("footprintDetailAccountName");
    titleLabel->setFont(viz::objektivMk2Font(viz::ObjektivMk2Type::medium, 16));
    titleLabel->setTextColor(ui::Color::whiteColor());
    titleLabel->setLineBreakMode(ui::LineBreakMode::byTruncatingTail);
    categoryLabel = detailLabel();
    categoryLabel->setAccessibilityIdentifier("footprintDetailAccountCategory");
    emailLabel = detailLabel();
    emailLabel->setAccessibilityIdentifier("footprintDetailAccountEmail");
    rightStackView = ui::StackView::create({categoryLabel, emailLabel});
    rightStackView->setAxis(ui::LayoutAxis::vertical);
    rightStackView->setSpacing(2);
    privacyPolicyView = makeTag(ui::Color::rgb(0x6599FE), privacyPolicyLabel);
    privacyPolicyView->setAccessibilityIdentifier("footprintDetailPrivacyTag");
    breachView = makeTag(ui::Color::rgb(0xFF0D52), breachLabel);
    breachView->setAccessibilityIdentifier("footprintDetailBreachTag");
    // The badge's mask keeps the row's content from showing beside the badge; the panel shows through it. The
    // name already stops short of the badge while it shows, so the mask paints nothing of its own.
    newMaskView = ui::View::create();
    newMaskView->setBackgroundColor(ui::Color::clearColor());
    newView = ui::View::create();
    newView->setAccessibilityIdentifier("footprintDetailNewBadge");
    newLabel = ui::Label::create();
    newLabel->setTranslatesAutoresizingMaskIntoConstraints(false);
    newView->addSubview(newLabel);
    favButton = ui::Button::create(ui::Button::Type::custom);
    favButton->setAccessibilityIdentifier("footprintDetailFavoriteButton");
    favButton->imageView()->setContentMode(ui::ContentMode::scaleAspectFit);
    bottomLineView = ui::View::create();
    bottomLineView->setBackgroundColor(ui::Color::whiteColor().withAlphaComponent(0.2));
    // Both tags hang from this point: the privacy tag just above it, the breach tag below it when both show.
    auto tagAnchor = ui::View::create();
    tagAnchor->setUserInteractionEnabled(false);

    // The order here is the stacking order: the mask comes after the texts and before the badge,
    // so it lies over the former and under the latter. The labels inside the tags and the badge
    // are missing from the list because they already sit in their own boxes with autoresizing
    // turned off.
    for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{
             leftImageView, titleLabel, rightStackView, tagAnchor, privacyPolicyView, breachView, newMaskView, newView,
             favButton, bottomLineView}) {
        view->setTranslatesAutoresizingMaskIntoConstraints(false);
        content->addSubview(view);
    }
    // Written from the content's edge to the title's, so the constant is a positive gap. At 51 the
    // name ends 7 points before the star, which takes up the last 44 points (34 wide, 10 from the
    // edge). At 92 it also leaves room for the badge, whose right edge is 50 points from the
    // content's.
    titleLabelTrailingConstraint =
        content->trailingAnchor().constraintEqualTo(titleLabel->trailingAnchor(), newLabelHiddenTitleConstraint);
    // With both tags showing, the privacy tag runs from 4 points above the anchor to 10 below it
    // (14 high), and the breach tag starts at 12, which leaves a gap of 2 points. Both constraints
    // are kept because updateUI copies the privacy constant into the breach one.
    privacyPolicyTopConstraint = privacyPolicyView->topAnchor().constraintEqualTo(tagAnchor->bottomAnchor(), -4);
    breachTopConstraint =
        breachView->topAnchor().constraintEqualTo(tagAnchor->bottomAnchor(), breachTopDefaultConstraint);
    // Trailing and bottom constants are negative where a view sits inside the edge it is tied to.
    // The badge has no width constraint; its label's width plus 5 points on each side sets it, so
    // a longer translation makes it grow to the left, towards the name.
    ui::LayoutConstraint::activate({
        leftImageView->leadingAnchor().constraintEqualTo(content->leadingAnchor(), 20),
        leftImageView->topAnchor().constraintEqualTo(content->topAnchor(), 14),
        leftImageView->widthAnchor().constraintEqualToConstant(44),
        leftImageView->heightAnchor().constraintEqualToConstant(44),
        titleLabel->leadingAnchor().constraintEqualTo(leftImageView->trailingAnchor(), 14),
        titleLabel->topAnchor().constraintEqualTo(content->topAnchor(), 14),
        titleLabelTrailingConstraint,
        rightStackView->leadingAnchor().constraintEqualTo(titleLabel->leadingAnchor()),
        rightStackView->topAnchor().constraintEqualTo(titleLabel->bottomAnchor(), 3),
        rightStackView->trailingAnchor().constraintEqualTo(content->trailingAnchor(), -51),
        tagAnchor->leadingAnchor().constraintEqualTo(titleLabel->leadingAnchor()),
        tagAnchor->topAnchor().constraintEqualTo(rightStackView->bottomAnchor(), 8),
        tagAnchor->widthAnchor().constraintEqualToConstant(0),
        tagAnchor->heightAnchor().constraintEqualToConstant(0),
        privacyPolicyView->leadingAnchor().constraintEqualTo(titleLabel->leadingAnchor()),
        privacyPolicyView->heightAnchor().constraintEqualToConstant(14),
        privacyPolicyTopConstraint,
        breachView->leadingAnchor().constraintEqualTo(titleLabel->leadingAnchor()),
        breachView->heightAnchor().constraintEqualToConstant(14),
        breachTopConstraint,
        favButton->trailingAnchor().constraintEqualTo(content->trailingAnchor(), -10),
        favButton->centerYAnchor().constraintEqualTo(titleLabel->centerYAnchor()),
        favButton->widthAnchor().constraintEqualToConstant(34),
        favButton->heightAnchor().constraintEqualToConstant(34),
        newView->trailingAnchor().constraintEqualTo(favButton->leadingAnchor(), -6),
        newView->centerYAnchor().constraintEqualTo(titleLabel->centerYAnchor()),
        newView->heightAnchor().constraintEqualToConstant(14),
        newLabel->leadingAnchor().constraintEqualTo(newView->leadingAnchor(), 5),
        newLabel->trailingAnchor().constraintEqualTo(newView->trailingAnchor(), -5),
        newLabel->centerYAnchor().constraintEqualTo(newView->centerYAnchor()),
        newMaskView->leadingAnchor().constraintEqualTo(newView->leadingAnchor(), -6),
        newMaskView->trailingAnchor().constraintEqualTo(newView->trailingAnchor()),
        newMaskView->topAnchor().constraintEqualTo(newView->topAnchor()),
        newMaskView->bottomAnchor().constraintEqualTo(newView->bottomAnchor()),
        bottomLineView->leadingAnchor().constraintEqualTo(content->leadingAnchor(), 20),
        bottomLineView->trailingAnchor().constraintEqualTo(content->trailingAnchor()),
        bottomLineView->bottomAnchor().constraintEqualTo(content->bottomAnchor()),
        bottomLineView->heightAnchor().constraintEqualToConstant(0.5),
    });
    // The cell owns the button and the button keeps this action, so a strong capture would form a
    // cycle that keeps the cell alive.
    auto weak = platform::weakSelf<GroupAccountTitleCell>(this);
    favButton->addAction(ui::ControlEvent::touchUpInside, [weak](ui::Control& sender) {
        if (auto self = weak.lock())
            if (auto* button = dynamic_cast<ui::Button*>(&sender)) self->didPressButton(*button);
    });
}

void GroupAccountTitleCell::setData(GroupAccountTitleCellData data) {
    // The data is stored before the redraw is queued, so data() gives the new value at once while
    // the row still shows the old look. The queued block holds the cell strongly, which keeps it
    // alive until the redraw has run. Two calls in a row queue two redraws, and both draw the
    // second data.
    data_ = std::move(data);
    auto self = platform::strongSelf(this);
    platform::DispatchQueue::main().async([self] { self->updateUI(); });
}

void GroupAccountTitleCell::setLastSectionCell(bool lastSectionCell) {
    lastSectionCell_ = lastSectionCell;
    // Only the alpha changes, so the line keeps its place in the layout. clearUI shows the line
    // again, so this has to be called after a reset, not before it.
    bottomLineView->setAlpha(lastSectionCell ? hiddenAlpha : shownAlpha);
}

void GroupAccountTitleCell::prepareForReuse() {
    ui::CollectionViewCell::prepareForReuse();
    clearUI();
}

// Resets what updateUI sets only under a condition: the icon, the badge with its mask and title
// gap, and the privacy tag. A new conditional part in updateUI needs its reset here too, or it
// would carry over to the next account.
void GroupAccountTitleCell::clearUI() {
    setBackgroundColor(ui::Color::clearColor());
    titleLabel->setText("");
    categoryLabel->setText("");
    emailLabel->setText("");
    leftImageView->setImage(nullptr);
    leftImageView->setBackgroundColor(ui::Color::clearColor());
    privacyPolicyView->setAlpha(hiddenAlpha);
    newView->setAlpha(hiddenAlpha);
    newMaskView->setAlpha(hiddenAlpha);
    titleLabelTrailingConstraint->setConstant(newLabelHiddenTitleConstraint);
    breachView->setAlpha(hiddenAlpha);
    breachTopConstraint->setConstant(breachTopDefaultConstraint);
    bottomLineView->setAlpha(shownAlpha);
    // The tag and badge texts are the same for every account, so they are set here and updateUI
    // only switches their boxes on.
    const auto tagFont = viz::objektivMk2Font(viz::ObjektivMk2Type::regular, 8);
    ui::TextAttributes white;
    white.font = tagFont;
    white.foregroundColor = ui::Color::whiteColor();
    privacyPolicyLabel->setAttributedText(ui::AttributedString(
        localizedString("QK_FootprintDetailScreen_List_privacypolicy", "PRIVACY INFO AVAILABLE"), white));
    breachLabel->setAttributedText(
        ui::AttributedString(localizedString("QK_FootprintDetailScreen_List_breach", "BREACHED ACCOUNT"), white));
    const auto newColor = FilterType::new_().color();
    newView->layer().borderColor = newColor;
    newView->layer().borderWidth = 0.5;
    newView->layer().cornerRadius = 2;
    ui::TextAttributes green = white;
    green.foregroundColor = newColor;
    newLabel->setAttributedText(
        ui::AttributedString(localizedString("QK_FootprintDetailScreen_List_new", "NEW"), green));
}

void GroupAccountTitleCell::updateUI() {
    // All three values are needed; if one is missing, the row keeps the look it has, which after a
    // reset is the empty one.
    if (!data_.account || !data_.filter || !data_.selected) return;
    const auto& account = *data_.account;
    titleLabel->setText(account.name().value_or(""));
    const auto category = corvaneDomainCategory(account);
    categoryLabel->setText(category ? title(*category) : "");
    emailLabel->setText(account.email().value_or(""));
    // An account without a category gets an empty category text and no new icon.
    if (category) {
        auto creator = VizStyleImageCreator::create();
        const auto style = *data_.selected ? VizImageStyle::listCategoryIconSelected(*category, data_.filter->type())
                                           : VizImageStyle::listCategoryIcon(*category, data_.filter->type());
        // The answer may hold something other than an image, or a null image; in both cases the
        // icon view is left as it was.
        auto answer = creator->image(style.options(), false);
        if (auto* image = std::get_if<std::shared_ptr<ui::Image>>(&answer); image && *image)
            leftImageView->setImage(*image);
    }
    // Image and tag must change together, because a press reads the tag and not the account to
    // decide what to ask for.
    favButton->setImage(ui::Image::named(account.favorite() ? "0612-favorite-active" : "0612-favorite"));
    favButton->setTag(tagWith(FilterType::favorite(), account.favorite()));
    // Badge, mask and title gap go together: moving the gap from 51 to 92 cuts the name 41 points
    // earlier, so it does not run under the badge.
    if (account.state() && account.state()->isNew()) {
        newView->setAlpha(shownAlpha);
        newMaskView->setAlpha(shownAlpha);
        titleLabelTrailingConstraint->setConstant(newLabelShownTitleConstraint);
    }
    if (account.hasPersonalData()) privacyPolicyView->setAlpha(shownAlpha);
    breachView->setAlpha(account.hasBreach() ? shownAlpha : hiddenAlpha);
    // Without personal data the breach tag takes the privacy tag's offset, -4 instead of 12, and
    // so moves up 16 points into the free place.
    breachTopConstraint->setConstant(account.hasPersonalData() ? breachTopDefaultConstraint
                                                               : privacyPolicyTopConstraint->constant());
}

void GroupAccountTitleCell::didPressButton(ui::Button& sender) {
    const auto wish = tagToFilter(sender.tag());
    if (!wish) return;
    if (!data_.filter || !data_.account) return;
    // Locking keeps the delegate alive for the length of the call; if it is already gone, the tap
    // is dropped.
    auto owner = delegate.lock();
    if (!owner) return;
    const auto filter =
        FilterSelection::any(wish->second ? FilterType::favorite() : FilterType::all(), data_.filter->sort());
    // The account is passed as a reference into data_, so a delegate that calls setData on this
    // row during the call must not use the reference afterwards.
    owner->didSelectWithAccount(filter, *data_.account);
}
