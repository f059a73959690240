/*
 * Builds a list row whose height and title position follow its content through constraints that
 * are switched on and off. An inner sizable view is pinned to the content view at the top and
 * sides but not at the bottom, so its height comes from whichever one of three bottom rules is
 * active. Creation builds every part and rule, sets the starting state and then hooks callbacks
 * onto the title, subtitle and image. From then on each assignment runs observeValue, which picks
 * the bottom rule, places the title and copies the sizable view's frame to the whole view.
 */
#include "Kestrova/UI/CustomInLineView/CustomInLineView.h"

#include "Platform/Core/BindWeak.h"
#include "Platform/UI/Text/Font.h"

namespace {
// The layout's insets: the title starts 24 points in, or 95 once the 56-point image (24 in) is shown.
constexpr double leadingInset = 24;
constexpr double imageSize = 56;
constexpr double imageToTitle = 15;
constexpr double topInset = 20;
constexpr double bottomInset = 16;
constexpr double titleToSubtitle = 4;
// Keeps the texts clear of the controls on the right: the arrow begins 24 + 12 = 36 points from
// the edge and the ellipsis button 12 + 30 = 42.
constexpr double trailingReserve = 48;
constexpr double arrowWidth = 12;
constexpr double arrowHeight = 20;
constexpr double ellipsisSize = 30;
constexpr double badgeSize = 16;
}  // namespace

CustomInLineView::CustomInLineView(const ui::Rect& frame) : ui::View(frame) {}

// Setup waits until a shared_ptr owns the view, because the button handler and the callbacks take
// weak references to it.
std::shared_ptr<CustomInLineView> CustomInLineView::create(const ui::Rect& frame) {
    auto view = std::make_shared<CustomInLineView>(frame);
    view->commonInit();
    return view;
}

// The accessors hand out shared pointers, so a label or the image may outlive this view; clearing
// the callbacks leaves nothing of the view's behind on them.
CustomInLineView::~CustomInLineView() {
    if (auto title = titleLabel()) title->onTextChange = nullptr;
    if (auto subtitle = subtitleLabel()) subtitle->onTextChange = nullptr;
    if (auto image = imageView()) image->onImageChange = nullptr;
}

void CustomInLineView::loadNib() {
    contentView_ = ui::View::create();
    auto sizable = ui::View::create();
    auto title = ui::Label::create();
    title->setFont(ui::Font::systemFont(17));
    title->setNumberOfLines(0);
    auto subtitle = ui::Label::create();
    subtitle->setFont(ui::Font::systemFont(13));
    subtitle->setNumberOfLines(0);
    auto image = ui::ImageView::create();
    image->setContentMode(ui::ContentMode::scaleAspectFit);
    auto badge = ui::ImageView::create();
    auto arrow = ui::ImageView::create();
    arrow->setContentMode(ui::ContentMode::center);
    auto ellipsis = ui::Button::create(ui::Button::Type::custom);
    // Starts hidden, and nothing in this class shows it; a row that wants it does so through
    // ellipsisButton().
    ellipsis->setHidden(true);
    contentView_->addSubview(sizable);
    for (auto& view : std::vector<std::shared_ptr<ui::View>>{title, subtitle, image, badge, arrow, ellipsis}) {
        sizable->addSubview(view);
        view->setTranslatesAutoresizingMaskIntoConstraints(false);
    }
    sizable->setTranslatesAutoresizingMaskIntoConstraints(false);

    ui::LayoutConstraint::activate({
        sizable->topAnchor().constraintEqualTo(contentView_->topAnchor()),
        sizable->leadingAnchor().constraintEqualTo(contentView_->leadingAnchor()),
        sizable->trailingAnchor().constraintEqualTo(contentView_->trailingAnchor()),
        image->leadingAnchor().constraintEqualTo(sizable->leadingAnchor(), leadingInset),
        image->topAnchor().constraintEqualTo(sizable->topAnchor(), topInset - 8),
        image->widthAnchor().constraintEqualToConstant(imageSize),
        image->heightAnchor().constraintEqualToConstant(imageSize),
        badge->trailingAnchor().constraintEqualTo(image->trailingAnchor(), 4),
        badge->topAnchor().constraintEqualTo(image->topAnchor(), -4),
        badge->widthAnchor().constraintEqualToConstant(badgeSize),
        badge->heightAnchor().constraintEqualToConstant(badgeSize),
        title->trailingAnchor().constraintEqualTo(sizable->trailingAnchor(), -trailingReserve),
        subtitle->topAnchor().constraintEqualTo(title->bottomAnchor(), titleToSubtitle),
        subtitle->leadingAnchor().constraintEqualTo(title->leadingAnchor()),
        subtitle->trailingAnchor().constraintEqualTo(title->trailingAnchor()),
        arrow->trailingAnchor().constraintEqualTo(sizable->trailingAnchor(), -leadingInset),
        arrow->centerYAnchor().constraintEqualTo(title->centerYAnchor()),
        arrow->widthAnchor().constraintEqualToConstant(arrowWidth),
        arrow->heightAnchor().constraintEqualToConstant(arrowHeight),
        ellipsis->trailingAnchor().constraintEqualTo(sizable->trailingAnchor(), -12),
        ellipsis->centerYAnchor().constraintEqualTo(title->centerYAnchor()),
        ellipsis->widthAnchor().constraintEqualToConstant(ellipsisSize),
        ellipsis->heightAnchor().constraintEqualToConstant(ellipsisSize),
    });
    // Two rules compete for the title's leading edge. This one is required and wins while no image
    // is set; the one after the image is active too, but at low priority, so it gives way without
    // a conflict.
    titleViewLeadingConstraint_ = title->leadingAnchor().constraintEqualTo(sizable->leadingAnchor(), leadingInset);
    titleViewLeadingConstraint_->setActive(true);
    auto afterImage = title->leadingAnchor().constraintEqualTo(image->trailingAnchor(), imageToTitle);
    afterImage->setPriority(ui::LayoutPriority::defaultLow);
    afterImage->setActive(true);
    titleLeadingImageTrailingConstraint_ = afterImage;
    sizableViewBottomConstraintToTitleLabel_ =
        sizable->bottomAnchor().constraintEqualTo(title->bottomAnchor(), bottomInset);
    sizableViewBottomConstraintToTitleLabel_->setActive(true);
    // Created inactive, as is the next rule: only one bottom rule may set the height at a time.
    sizableViewBottomConstraintToSubTitleLabel_ =
        sizable->bottomAnchor().constraintEqualTo(subtitle->bottomAnchor(), bottomInset);
    // Ends the row below the image whether or not the image is shown: 12 above, 56 of image and 12
    // below make 80 points.
    sizableBottonConstraint_ = sizable->bottomAnchor().constraintEqualTo(image->bottomAnchor(), topInset - 8);

    titleTopConstraint_ = title->topAnchor().constraintEqualTo(sizable->topAnchor(), topInset);
    titleTopConstraint_->setActive(true);
    titleCentredOnImageConstraint_ = title->centerYAnchor().constraintEqualTo(image->centerYAnchor());
    // The title ends 2 points above the image's middle and the subtitle starts 4 below the title,
    // so the gap between them straddles the middle: with the middle at 40, the title ends at 38
    // and the subtitle starts at 42.
    titleAboveImageCentreConstraint_ =
        title->bottomAnchor().constraintEqualTo(image->centerYAnchor(), -titleToSubtitle / 2);

    sizableView_ = sizable;
    titleLabel_ = title;
    subtitleLabel_ = subtitle;
    imageView_ = image;
    cornerBadge_ = badge;
    rightFatArrow_ = arrow;
    ellipsisButton_ = ellipsis;

    ellipsis->addAction(ui::ControlEvent::touchUpInside,
                        platform::bindWeak(this, &CustomInLineView::onTapEllipsisButton));
}

void CustomInLineView::commonInit() {
    loadNib();
    addSubview(contentView_);
    contentView_->setFrame(bounds());
    auto sizable = sizableView_.lock();
    sizable->setFrame(bounds());
    // The content follows the view's size, as a flexible width and height would.
    contentView_->setTranslatesAutoresizingMaskIntoConstraints(false);
    ui::LayoutConstraint::activate({
        contentView_->topAnchor().constraintEqualTo(topAnchor()),
        contentView_->leadingAnchor().constraintEqualTo(leadingAnchor()),
        contentView_->trailingAnchor().constraintEqualTo(trailingAnchor()),
        contentView_->bottomAnchor().constraintEqualTo(bottomAnchor()),
    });
    // The starting state for an empty row: the title rule that loadNib switched on goes off and
    // the 80-point default takes over, until the first text arrives.
    sizableViewBottomConstraintToTitleLabel_->setActive(false);
    sizableViewBottomConstraintToSubTitleLabel_->setActive(false);
    sizableBottonConstraint_->setActive(true);
    subtitleLabel()->setHidden(true);
    imageView()->setHidden(true);
    cornerBadge()->setHidden(true);
    // Hooked last, since observeValue needs all the parts and rules in place.
    addObserversToSubViews();
}

void CustomInLineView::addObserversToSubViews() {
    // The labels and image belong to this view's tree and store these callbacks, so a strong
    // capture would keep the view alive forever.
    auto weak = platform::weakSelf(this);
    titleLabel()->onTextChange = [weak](ui::Label& label) {
        if (auto self = weak.lock()) self->observeValue(self->textKeyPath, label);
    };
    subtitleLabel()->onTextChange = [weak](ui::Label& label) {
        if (auto self = weak.lock()) self->observeValue(self->textKeyPath, label);
    };
    imageView()->onImageChange = [weak](ui::ImageView& image) {
        if (auto self = weak.lock()) self->observeValue(self->imageKeyPath, image);
    };
}

// Forces a layout pass first, because the sizable view's frame reflects changed texts and
// constraints only after one. Gives 0 if the sizable view is gone.
double CustomInLineView::contentHeight() {
    setNeedsLayout();
    layoutIfNeeded();
    auto sizable = sizableView_.lock();
    return sizable ? sizable->frame().height() : 0;
}

// Tells the sender by address, as both labels report the same key path. Whichever branch switches
// the bottom rules leaves exactly one of the three active; keep that when adding a case.
void CustomInLineView::observeValue(const std::string& keyPath, const ui::View& object) {
    auto title = titleLabel();
    auto subtitle = subtitleLabel();
    auto image = imageView();
    if (&object == subtitle.get() && keyPath == textKeyPath) {
        sizableViewBottomConstraintToSubTitleLabel_->setActive(true);
        sizableViewBottomConstraintToTitleLabel_->setActive(false);
        subtitle->setHidden(false);
        sizableBottonConstraint_->setActive(false);
    } else if (&object == image.get() && keyPath == imageKeyPath) {
        // The 24-point rule goes off before the other becomes required, as both at full strength
        // would ask for a title at 24 and at 95.
        titleViewLeadingConstraint_->setActive(false);
        if (auto afterImage = titleLeadingImageTrailingConstraint_.lock())
            afterImage->setPriority(ui::LayoutPriority::required);
        image->setHidden(false);
        title->setNumberOfLines(1);
        sizableViewBottomConstraintToTitleLabel_->setActive(false);
        sizableViewBottomConstraintToSubTitleLabel_->setActive(false);
        sizableBottonConstraint_->setActive(true);
    } else if (&object == title.get()) {
        // Once a subtitle rules the bottom edge, a new title must not pull the row's end back up
        // under the title.
        if (keyPath == textKeyPath && !sizableViewBottomConstraintToSubTitleLabel_->isActive()) {
            sizableViewBottomConstraintToTitleLabel_->setActive(true);
            sizableBottonConstraint_->setActive(false);
        }
    }
    updateTitlePlacement();
    if (auto sizable = sizableView_.lock()) setFrame(sizable->frame());
}

void CustomInLineView::updateTitlePlacement() {
    // The rules exist only after loadNib, and this method is public.
    if (!titleTopConstraint_) return;
    auto image = imageView();
    auto subtitle = subtitleLabel();
    const bool besideImage = image && !image->isHidden();
    // A subtitle that is shown but empty does not count, so the title is then centred alone: 20
    // points tall beside an image centred at 40, it spans 30 to 50 instead of 18 to 38.
    const bool withSubtitle = subtitle && !subtitle->isHidden() && !subtitle->text().empty();
    // Off first, so two rules for the title's height are never active at once.
    for (const auto& rule : {titleTopConstraint_, titleCentredOnImageConstraint_, titleAboveImageCentreConstraint_})
        rule->setActive(false);
    (!besideImage   ? titleTopConstraint_
     : withSubtitle ? titleAboveImageCentreConstraint_
                    : titleCentredOnImageConstraint_)
        ->setActive(true);
}

// The delegate is held weakly; once it is gone, taps are dropped.
void CustomInLineView::onTapEllipsisButton(ui::View& sender) {
    if (auto d = customViewDelegate.lock()) d->onTapEllipsisButton(sender);
}
