/*
 * Builds a tappable row with a blue link text and an optional icon at its right, and reports taps
 * to a delegate. Both factories run setupView, which creates the parts and two competing rules for
 * the label's right edge. The factory that takes a text then swaps the priorities of those rules
 * to suit a row with or without an icon. A tap travels from the recognizer on the content view to
 * customLinkTapped and on to the delegate.
 */
#include "Kestrova/UI/CustomLinkView/CustomLinkView.h"

#include "Platform/UI/App/Application.h"
#include "Platform/UI/Text/Font.h"
#include "Platform/UI/App/GestureRecognizer.h"

namespace {
constexpr double heightWithIcon = 44;
constexpr double heightWithoutIcon = 70;
constexpr double linkSideInset = 24;
constexpr double linkIconSize = 24;
constexpr double labelToIconGap = 8;
// Both lie below the required 1000, so the two right-edge rules can stay active together: the
// stronger one is met and the weaker one gives way.
constexpr float preferred = 750;
constexpr float yielding = 250;
}  // namespace

CustomLinkView::CustomLinkView(const ui::Rect& frame) : ui::View(frame) {}

// Sets no delegate or text and keeps setupView's defaults, which are the priorities for a row with
// an icon.
std::shared_ptr<CustomLinkView> CustomLinkView::fromArchive(const ui::Rect& frame) {
    auto view = std::make_shared<CustomLinkView>(frame);
    view->setupView();
    return view;
}

std::shared_ptr<CustomLinkView> CustomLinkView::create(std::shared_ptr<CustomLinkDelegate> delegate,
                                                       const std::string& text, bool showIcon,
                                                       std::shared_ptr<ui::Image> icon) {
    double width = ui::Application::shared().deviceProfile().screenSize.width;
    auto view = std::make_shared<CustomLinkView>(ui::Rect{0, 0, width, showIcon ? heightWithIcon : heightWithoutIcon});
    view->delegate = std::move(delegate);
    view->setupView();
    auto label = view->label_.lock();
    auto image = view->imageView_.lock();
    label->setText(text);
    // A null icon leaves the image view untouched; with showIcon set, its space is still kept
    // free.
    if (icon) image->setImage(icon);
    auto toImage = view->labelToImage();
    auto toEdge = view->labelToRightEdge();
    // On a 375-point row the label runs from 24 to 319 before the icon, or to 351 without it.
    // Without an icon the text may also wrap, in a taller row.
    if (showIcon) {
        image->setHidden(false);
        label->setNumberOfLines(1);
        toImage->setPriority(preferred);
        toEdge->setPriority(yielding);
    } else {
        image->setHidden(true);
        label->setNumberOfLines(0);
        toImage->setPriority(yielding);
        toEdge->setPriority(preferred);
    }
    return view;
}

void CustomLinkView::setupView() {
    auto content = ui::View::create();
    auto label = ui::Label::create();
    label->setFont(ui::Font::systemFont(15));
    label->setTextColor(ui::Color::rgba(55 / 255.0, 106 / 255.0, 251 / 255.0));
    auto image = ui::ImageView::create();
    image->setContentMode(ui::ContentMode::scaleAspectFit);
    content->addSubview(label);
    content->addSubview(image);
    for (auto& view : std::vector<std::shared_ptr<ui::View>>{label, image})
        view->setTranslatesAutoresizingMaskIntoConstraints(false);
    auto toImage = label->trailingAnchor().constraintEqualTo(image->leadingAnchor(), -labelToIconGap);
    toImage->setPriority(preferred);
    auto toEdge = label->trailingAnchor().constraintEqualTo(content->trailingAnchor(), -linkSideInset);
    toEdge->setPriority(yielding);
    ui::LayoutConstraint::activate({
        label->leadingAnchor().constraintEqualTo(content->leadingAnchor(), linkSideInset),
        label->centerYAnchor().constraintEqualTo(content->centerYAnchor()),
        image->trailingAnchor().constraintEqualTo(content->trailingAnchor(), -linkSideInset),
        image->centerYAnchor().constraintEqualTo(content->centerYAnchor()),
        image->widthAnchor().constraintEqualToConstant(linkIconSize),
        image->heightAnchor().constraintEqualToConstant(linkIconSize),
        toImage,
        toEdge,
    });
    // The view owns the content, which owns the recognizer, so the handler must not own the view
    // in turn.
    auto weak = platform::weakSelf(this);
    content->addGestureRecognizer(ui::TapGestureRecognizer::create([weak](ui::GestureRecognizer& sender) {
        auto self = weak.lock();
        if (auto tapped = sender.view(); self && tapped) self->customLinkTapped(*tapped);
    }));
    // The content grows and shrinks with the row, as a flexible width and height would.
    content->setFrame(bounds());
    content->setTranslatesAutoresizingMaskIntoConstraints(false);
    // Must come before the constraints below, which need both views in one tree.
    addSubview(content);
    ui::LayoutConstraint::activate({
        content->topAnchor().constraintEqualTo(topAnchor()),
        content->leadingAnchor().constraintEqualTo(leadingAnchor()),
        content->trailingAnchor().constraintEqualTo(trailingAnchor()),
        content->bottomAnchor().constraintEqualTo(bottomAnchor()),
    });
    label_ = label;
    imageView_ = image;
    labelToImage_ = toImage;
    labelToRightEdge_ = toEdge;
}

void CustomLinkView::customLinkTapped(ui::View&) {
    // Keeps the view alive through the call, even if the delegate drops its last other reference.
    auto keep = platform::strongSelf(this);
    if (delegate) delegate->customLinkTapped(*this);
}
