/*
 * Builds a title bar in code and keeps its text and filter-button look. create makes the view and
 * then xibSetup, which takes its content from loadViewFromNib, adds it and applies the font. A
 * button press runs didTapButton, which flips the stored flag and image and then tells the tap
 * delegate. The delegate can correct the look through showFilter, which reports nothing back.
 */
#include "Kestrova/Scenes/FootprintDetail/Views/GroupAccountHeader.h"

#include "KestrovaViz/Extensions/FontExtensions.h"
#include "Kestrova/UI/Extensions/ViewExtensions.h"
#include "Platform/Core/BindWeak.h"
#include "Platform/UI/Drawing/Image.h"

std::shared_ptr<GroupAccountHeader> GroupAccountHeader::create(const ui::Rect& frame) {
    auto view = std::make_shared<GroupAccountHeader>(frame);
    view->xibSetup();
    return view;
}

GroupAccountHeader::GroupAccountHeader(const ui::Rect& frame) : ui::View(frame) {}

void GroupAccountHeader::xibSetup() {
    // loadViewFromNib is virtual, so an override may leave the button or label unset; that is why
    // both are checked here and in the setters.
    contentView = loadViewFromNib();
    addAsCustomViewToView(*contentView, *this);
    if (button) button->imageView()->setContentMode(ui::ContentMode::scaleAspectFit);
    if (label) label->setFont(viz::objektivMk2Font(viz::ObjektivMk2Type::medium, 20));
}

// The title sits low in the bar, which grows by the status bar's height above it; the filter button lines up with
// it on the right and the separator runs along the bottom edge.
std::shared_ptr<ui::View> GroupAccountHeader::loadViewFromNib() {
    auto content = ui::View::create();
    label = ui::Label::create();
    label->setAccessibilityIdentifier("footprintDetailTitle");
    label->setTextColor(ui::Color::whiteColor());
    label->setNumberOfLines(1);
    button = ui::Button::create(ui::Button::Type::custom);
    button->setAccessibilityIdentifier("footprintDetailFilterButton");
    button->setImage(ui::Image::named("0602-filter"));
    lineView = ui::View::create();
    lineView->setBackgroundColor(ui::Color::whiteColor().withAlphaComponent(0.2));
    // The braces need one element type, so the label and button are cast to the base view. The
    // views must be in the content before the constraints below tie them to it.
    for (const auto& view :
         {std::static_pointer_cast<ui::View>(label), std::static_pointer_cast<ui::View>(button), lineView}) {
        view->setTranslatesAutoresizingMaskIntoConstraints(false);
        content->addSubview(view);
    }
    ui::LayoutConstraint::activate({
        label->leadingAnchor().constraintEqualTo(content->leadingAnchor(), 25),
        label->trailingAnchor().constraintLessThanOrEqualTo(button->leadingAnchor(), -12),
        label->bottomAnchor().constraintEqualTo(content->bottomAnchor(), -14),
        button->trailingAnchor().constraintEqualTo(content->trailingAnchor(), -14),
        button->centerYAnchor().constraintEqualTo(label->centerYAnchor()),
        button->widthAnchor().constraintEqualToConstant(36),
        button->heightAnchor().constraintEqualToConstant(36),
        lineView->leadingAnchor().constraintEqualTo(content->leadingAnchor()),
        lineView->trailingAnchor().constraintEqualTo(content->trailingAnchor()),
        lineView->bottomAnchor().constraintEqualTo(content->bottomAnchor()),
        lineView->heightAnchor().constraintEqualToConstant(0.5),
    });
    button->addAction(ui::ControlEvent::touchUpInside, platform::bindWeak(this, &GroupAccountHeader::didTapButton));
    return content;
}

void GroupAccountHeader::setTitle(std::optional<std::string> title) {
    // No title shows as empty text, but title() still returns none, so callers can tell it from an
    // empty string.
    title_ = std::move(title);
    if (label) label->setText(title_.value_or(""));
}

void GroupAccountHeader::showFilter(bool active) {
    // The flag starts false and the button starts with the plain image, so flag and image agree
    // from the beginning and an unchanged value needs no new image.
    if (active == buttonSelected_) return;
    buttonSelected_ = active;
    if (button) button->setImage(ui::Image::named(active ? "0602-filter-active" : "0602-filter"));
}

void GroupAccountHeader::didTapButton() {
    // The flip comes before the report, so a showFilter call made inside tapButton has the last
    // word. If the look goes from off to on here and the delegate asks for off, the button ends up
    // off.
    showFilter(!buttonSelected_);
    if (auto delegate = tapDelegate.lock()) delegate->tapButton();
}
