/*
 * Shows a section caption between two thin lines. The accessors create the label and the lines on
 * first use, and setup, run by the factory, adds them to the view and lays them out. A new text is
 * stored first and then drawn by updateUI, which builds the styled string afresh each time.
 */
#include "Kestrova/Scenes/FootprintDetail/Views/GroupTextView.h"

#include "KestrovaViz/Extensions/FontExtensions.h"

namespace {
std::shared_ptr<ui::View> hairline() {
    auto line = ui::View::create();
    line->setBackgroundColor(ui::Color::whiteColor().withAlphaComponent(0.2));
    return line;
}
}  // namespace

std::shared_ptr<GroupTextView> GroupTextView::create(const ui::Rect& frame) {
    auto view = std::make_shared<GroupTextView>(frame);
    view->setup();
    return view;
}

GroupTextView::GroupTextView(const ui::Rect& frame)
    : ui::CollectionReusableView(frame), font_(viz::objektivMk2Font(viz::ObjektivMk2Type::bold, 10)) {}

// Creates the label on the first call, so the result is never null and a text can be set even
// before setup; it shows once setup has added the label.
const std::shared_ptr<ui::Label>& GroupTextView::label() {
    if (!label_) {
        label_ = ui::Label::create();
        label_->setFont(font_);
        label_->setTextColor(ui::Color::whiteColor());
        label_->setNumberOfLines(0);
        label_->setUserInteractionEnabled(false);
        label_->setAccessibilityIdentifier("footprintDetailSectionTitle");
    }
    return label_;
}

const std::shared_ptr<ui::View>& GroupTextView::lineTop() {
    if (!lineTop_) lineTop_ = hairline();
    return lineTop_;
}

const std::shared_ptr<ui::View>& GroupTextView::lineBottom() {
    if (!lineBottom_) lineBottom_ = hairline();
    return lineBottom_;
}

ui::TextAttributes GroupTextView::attributes() const {
    ui::TextAttributes attributes;
    attributes.font = font_;
    attributes.kern = 0.5;
    attributes.foregroundColor = ui::Color::whiteColor();
    ui::ParagraphStyle paragraph;
    paragraph.lineSpacing = 1.1;
    attributes.paragraphStyle = paragraph;
    return attributes;
}

void GroupTextView::setup() {
    const auto& text = label();
    const auto& top = lineTop();
    const auto& bottom = lineBottom();
    // The cast gives the three list entries one type, which the braced list needs to compile.
    for (const auto& view : {std::static_pointer_cast<ui::View>(text), top, bottom}) {
        view->setTranslatesAutoresizingMaskIntoConstraints(false);
        addSubview(view);
    }
    ui::LayoutConstraint::activate({
        text->leadingAnchor().constraintEqualTo(leadingAnchor(), horizontalSpacingLeft),
        text->trailingAnchor().constraintEqualTo(trailingAnchor(), -horizontalSpacingRight),
        text->centerYAnchor().constraintEqualTo(centerYAnchor()),
        top->topAnchor().constraintEqualTo(topAnchor()),
        top->leadingAnchor().constraintEqualTo(leadingAnchor()),
        top->trailingAnchor().constraintEqualTo(trailingAnchor()),
        top->heightAnchor().constraintEqualToConstant(lineHeight),
        bottom->leadingAnchor().constraintEqualTo(leadingAnchor()),
        bottom->trailingAnchor().constraintEqualTo(trailingAnchor()),
        bottom->bottomAnchor().constraintEqualTo(bottomAnchor()),
        bottom->heightAnchor().constraintEqualToConstant(lineHeight),
    });
}

void GroupTextView::setText(std::optional<std::string> text) {
    text_ = std::move(text);
    updateUI();
}

void GroupTextView::updateUI() {
    // No text is drawn as an empty string, so updateUI needs no separate case for it.
    label()->setAttributedText(ui::AttributedString(text_.value_or(""), attributes()));
    label()->sizeToFit();
}

void GroupTextView::prepareForReuse() {
    ui::CollectionReusableView::prepareForReuse();
    // Only the drawn caption goes; text_ keeps the old value. Setting the same text again still
    // brings it back, because setText redraws without comparing.
    label()->setAttributedText(std::nullopt);
}
