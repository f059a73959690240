/*
 * Gives sign-up steps their common header, Next styling and constraint activation. addStepHeader
 * returns the views and the title's top constraint, so a step can go on styling or moving them;
 * recolour works on a label whose text may have been styled before.
 */
#include "Kestrova/Scenes/SignUpFlow/SignUpVerificationViews.h"

#include "Kestrova/UI/Appearance.h"
#include "Kestrova/UI/DefaultFont.h"
#include "Kestrova/UI/Extensions/FontExtensions.h"
#include "Kestrova/UI/Extensions/LabelExtensions.h"

namespace signupviews {

void activate(std::initializer_list<std::shared_ptr<ui::LayoutConstraint>> constraints) {
    for (const auto& constraint : constraints) constraint->setActive(true);
}

StepHeader addStepHeader(ui::View& root, const std::string& counterText, const std::string& accessibilityPrefix) {
    StepHeader header;
    header.counter = ui::Label::create();
    header.counter->setAccessibilityIdentifier(accessibilityPrefix + "PageCount");
    header.counter->setTranslatesAutoresizingMaskIntoConstraints(false);
    setStyleAndText(*header.counter, ::Appearance::Style::onboardingPage, counterText, 0, ui::Color::white(1.0, 0.7));
    root.addSubview(header.counter);
    header.title = ui::Label::create();
    header.title->setNumberOfLines(0);
    header.title->setAccessibilityIdentifier(accessibilityPrefix + "Title");
    header.title->setTranslatesAutoresizingMaskIntoConstraints(false);
    root.addSubview(header.title);
    // Kept in the result so that a step can change the distance later. The title hangs on the
    // counter's top, which puts it 88 + 28 = 116 points below the root's top; with
    // titleTopWithoutCounter it would be 88 + 24 = 112.
    header.titleTop = header.title->topAnchor().constraintEqualTo(header.counter->topAnchor(), titleTopBelowCounter);
    activate({
        header.counter->topAnchor().constraintEqualTo(root.topAnchor(), 88),
        header.counter->leadingAnchor().constraintEqualTo(root.leadingAnchor(), margin),
        header.titleTop,
        header.title->leadingAnchor().constraintEqualTo(root.leadingAnchor(), margin),
        root.trailingAnchor().constraintEqualTo(header.title->trailingAnchor(), margin),
    });
    return header;
}

void styleNextItem(ui::BarButtonItem& item, double disabledAlpha) {
    ui::TextAttributes normal;
    normal.font = appFont(DefaultFont::medium, 17);
    normal.foregroundColor = ui::Color::whiteColor();
    item.setTitleTextAttributes(normal, ui::ControlState::normal);
    item.setTitleTextAttributes(normal, ui::ControlState::highlighted);
    // Copied from the normal look, so the font is the same and only the white's alpha changes.
    ui::TextAttributes disabled = normal;
    disabled.foregroundColor = ui::Color::white(1.0, disabledAlpha);
    item.setTitleTextAttributes(disabled, ui::ControlState::disabled);
}

void recolour(ui::Label& label, const ui::Color& color) {
    label.setTextColor(color);
    auto text = label.attributedText();
    // A label without styled text needs only the text colour set above.
    if (!text) return;
    ui::TextAttributes coloured;
    coloured.foregroundColor = color;
    text->addAttributes(coloured, {0, text->length()});
    // The colour was added to a local copy, so the label gets it only through this call.
    label.setAttributedText(std::move(text));
}

}  // namespace signupviews
