/*
 * Builds the bar's views in code and keeps the look of its two buttons in step with touches and
 * with the shown and enabled flags. `initialize` makes the view at screen width, has `loadNib`
 * create the subviews and wire the touches, then applies the caller's texts, colours and flags.
 * `layoutSubviews` places everything from the current bounds. A tap runs from the control through
 * a weakly bound action to a method here, and from there to the delegate. Most outlets are weak
 * because the view tree owns the views, so the setters lock them before use.
 */
#include "Kestrova/UI/GlobalViews/CustomInputAccessoryView.h"

#include <algorithm>

#include "Kestrova/UI/Extensions/ButtonExtensions.h"
#include "Kestrova/UI/Extensions/ColorExtensions.h"
#include "Platform/Core/BindWeak.h"
#include "Platform/Core/Console.h"
#include "Platform/UI/App/Application.h"
#include "Platform/UI/Text/Font.h"

namespace {
// The layout: the top button's line above the bottom button, both inset from the sides.
constexpr double barHeight = 104;
constexpr double accessorySideInset = 16;
// The top line ends at 8 + 22 = 30, which leaves 8 points above the bottom button; that one ends
// at 38 + 50 = 88, 16 short of the bar's 104.
constexpr double topButtonY = 8;
constexpr double topButtonHeight = 22;
constexpr double bottomButtonY = 38;
constexpr double bottomButtonHeight = 50;
constexpr double pressedScale = 0.95;
constexpr double dimmedAlpha = 0.5;
}  // namespace

void CustomInputAccessoryViewDelegate::topButtonTapped() { platform::consoleLine("Top Button Tapped"); }

// The strings must match those in `fromString`, or a theme would not survive the round trip.
std::string toString(CustomInputAccessoryView::Theme theme) {
    return theme == CustomInputAccessoryView::Theme::light ? "lightGradient" : "darkGradient";
}

template <>
std::optional<CustomInputAccessoryView::Theme> fromString<CustomInputAccessoryView::Theme>(std::string_view text) {
    if (text == "lightGradient") return CustomInputAccessoryView::Theme::light;
    if (text == "darkGradient") return CustomInputAccessoryView::Theme::dark;
    return std::nullopt;
}

ui::Color CustomInputAccessoryView::defaultBottomButtonShadowColor() { return palette::ui4(); }

CustomInputAccessoryView::CustomInputAccessoryView(const ui::Rect& frame) : ui::View(frame) {}

// Must run once, before any layout: `customButtonView_` is null until then and `layoutSubviews`
// uses it unchecked. A second call would add a second set of views.
void CustomInputAccessoryView::loadNib() {
    auto background = ui::ImageView::create();
    background->setContentMode(ui::ContentMode::scaleToFill);
    customButtonView_ = ui::View::create();
    auto bottom = ui::Button::create(ui::Button::Type::custom);
    auto top = ui::Label::create();
    top->setFont(ui::Font::systemFont(15));
    top->setTextColor(ui::Color::whiteColor());
    top->setTextAlignment(ui::TextAlignment::center);
    // The tree must own these views before the method returns, or the weak outlets would expire
    // with the locals. The order is also the stacking order, so the background goes first.
    addSubview(background);
    addSubview(customButtonView_);
    customButtonView_->addSubview(bottom);
    addSubview(top);
    backgroundImage_ = background;
    bottomButton_ = bottom;
    topButton_ = top;

    // The views below keep their handlers and the bar keeps the views, so a strong capture would
    // form a cycle and the bar would never be freed.
    auto weak = platform::weakSelf(this);
    bottom->addAction(ui::ControlEvent::touchDown,
                      platform::bindWeak(this, &CustomInputAccessoryView::bottomButtonTouchDown));
    // Only a release inside the button counts as a tap; a release outside just undoes the pressed
    // look.
    bottom->addAction(ui::ControlEvent::touchUpInside, [weak](ui::Control& sender) {
        if (auto self = weak.lock()) self->bottomButtonPressed(static_cast<ui::Button&>(sender));
    });
    bottom->addAction(ui::ControlEvent::touchUpOutside,
                      platform::bindWeak(this, &CustomInputAccessoryView::bottomButtonTouchupOutSide));
    // The default tap handling. `initialize` replaces this recogniser when the caller brings its
    // own.
    top->addGestureRecognizer(ui::TapGestureRecognizer::create([weak](ui::GestureRecognizer& sender) {
        if (auto self = weak.lock()) self->topButtonPressed(static_cast<ui::TapGestureRecognizer&>(sender));
    }));
}

void CustomInputAccessoryView::layoutSubviews() {
    ui::View::layoutSubviews();
    double width = bounds().width();
    if (auto background = backgroundImage()) background->setFrame(bounds());
    // The clamp matters for very narrow bounds: a width of 20 would give 20 - 32 = -12, and
    // becomes 0.
    customButtonView_->setFrame(
        {accessorySideInset, bottomButtonY, std::max(0.0, width - 2 * accessorySideInset), bottomButtonHeight});
    if (auto bottom = bottomButton()) {
        // The pressed look scales the button; its size stays the layout's.
        auto transform = bottom->transform();
        // A frame assigned under the 0.95 scale would describe the shrunken button, so the scale
        // comes off first. Putting it back keeps a button held down during a layout pass looking
        // pressed.
        bottom->setTransform({});
        bottom->setFrame(customButtonView_->bounds());
        bottom->setTransform(transform);
    }
    if (auto top = topButton())
        top->setFrame({accessorySideInset, topButtonY, std::max(0.0, width - 2 * accessorySideInset), topButtonHeight});
}

std::shared_ptr<CustomInputAccessoryView> CustomInputAccessoryView::initialize(
    Theme theme, const std::optional<ui::AttributedString>& topBtnTitle, const ui::AttributedString& bottomBtnTitle,
    const ui::Color& bottomBtnColor, const std::optional<ui::Color>& bottomButtonShadowColor, bool showTopButton,
    std::optional<double> rightImageInsetValue, std::shared_ptr<ui::Image> buttomImage,
    std::shared_ptr<ui::TapGestureRecognizer> tapGesture, bool enableBottomButton, bool enableTopButton) {
    double width = ui::Application::shared().deviceProfile().screenSize.width;
    auto bar = std::make_shared<CustomInputAccessoryView>(ui::Rect{0, 0, width, barHeight});
    bar->loadNib();
    // Both locks succeed because `loadNib` has just put the views into the tree that `bar` owns;
    // hence no checks below.
    auto bottom = bar->bottomButton();
    auto top = bar->topButton();
    bar->setShowTopButton(showTopButton);
    if (auto background = bar->backgroundImage()) background->setImage(ui::Image::named(toString(theme)));
    // The shared style goes on first, so that the caller's title and colour have the last word.
    setStyleAndText(*bottom, Appearance::Style::corvaneSubhead, "", 0.5, ui::Color::whiteColor());
    bottom->layer().cornerRadius = 8;
    bottom->setAccessibilityIdentifier("bottomButton");
    bottom->setAttributedTitle(bottomBtnTitle, ui::ControlState::normal);
    bottom->setBackgroundColor(bottomBtnColor);
    if (bottomButtonShadowColor) addShadowedButtonBorder(*bottom, *bottomButtonShadowColor);
    bar->setEnableTopButton(enableTopButton);
    bar->setEnableBottomButton(enableBottomButton);
    if (buttomImage) bottom->setImage(buttomImage, ui::ControlState::normal);
    // Only the right inset changes; the other three sides keep their values.
    if (rightImageInsetValue) bottom->imageEdgeInsets.right = *rightImageInsetValue;
    if (topBtnTitle) {
        top->setAttributedText(*topBtnTitle);
        top->setTextAlignment(ui::TextAlignment::center);
    }
    top->setUserInteractionEnabled(true);
    if (tapGesture) {
        // The loop walks a copy, so removals cannot upset the iteration. With the caller's
        // recogniser in place, a tap no longer goes through the one that calls `topButtonPressed`.
        for (const auto& recognizer : std::vector(top->gestureRecognizers())) top->removeGestureRecognizer(*recognizer);
        top->addGestureRecognizer(tapGesture);
    }
    return bar;
}

// Hides the label only: the bar keeps its height and the bottom button its place, since the layout
// does not read this flag.
void CustomInputAccessoryView::setShowTopButton(bool show) {
    showTopButton_ = show;
    if (auto top = topButton()) top->setHidden(!show);
}

void CustomInputAccessoryView::setEnableTopButton(bool enable) {
    enableTopButton_ = enable;
    if (auto top = topButton()) {
        top->setEnabled(enable);
        top->setAlpha(enable ? 1.0 : dimmedAlpha);
    }
}

// The dimming is on the whole button, while the touch handlers change only the title's alpha, so
// their return to 1.0 does not undo it.
void CustomInputAccessoryView::setEnableBottomButton(bool enable) {
    enableBottomButton_ = enable;
    if (auto bottom = bottomButton()) {
        bottom->setEnabled(enable);
        bottom->setAlpha(enable ? 1.0 : dimmedAlpha);
    }
}

// Pressed, the 50-point button shows at 50 * 0.95 = 47.5. Whatever is changed here has to be
// undone in both release handlers.
void CustomInputAccessoryView::bottomButtonTouchDown(ui::Control&) {
    auto bottom = bottomButton();
    if (!bottom) return;
    bottom->titleLabel()->setAlpha(dimmedAlpha);
    bottom->setTransform(ui::AffineTransform::scale(pressedScale, pressedScale));
}

// `keep` holds the bar for the whole call, as the delegate may drop the last other reference to
// it. The look is restored first, before the delegate can change the screen.
void CustomInputAccessoryView::bottomButtonPressed(ui::Button&) {
    auto keep = platform::strongSelf(this);
    if (auto bottom = bottomButton()) {
        bottom->titleLabel()->setAlpha(1.0);
        bottom->setTransform({});
    }
    if (auto d = delegate.lock()) d->bottomButtonTapped();
}

void CustomInputAccessoryView::bottomButtonTouchupOutSide(ui::Control&) {
    if (auto bottom = bottomButton()) {
        bottom->titleLabel()->setAlpha(1.0);
        bottom->setTransform({});
    }
}

// Holds the bar through the delegate call as `bottomButtonPressed` does; a label has no pressed
// look to undo.
void CustomInputAccessoryView::topButtonPressed(ui::TapGestureRecognizer&) {
    auto keep = platform::strongSelf(this);
    if (auto d = delegate.lock()) d->topButtonTapped();
}
