#include "Platform/UI/Views/Button.h"

#include <cmath>

#include "Platform/UI/Drawing/GraphicsContext.h"

namespace ui {
namespace {

// How much of its title a held system button shows.
constexpr double heldSystemTitleOpacity = 0.2;

bool fadesTitle(const Button& button, ControlState state) {
    return button.buttonType() == Button::Type::system && has(state, ControlState::highlighted);
}

// The title's colour in a state: a held system button shows its colour faintly. A title with attributes of its
// own keeps its colours (they would win over the label's) and fades as a whole instead.
Color shownTitleColor(const Button& button, ControlState state) {
    Color color = button.titleColor(state);
    if (fadesTitle(button, state) && !button.attributedTitle(state))
        color = color.withAlphaComponent(color.alpha * heldSystemTitleOpacity);
    return color;
}

// The button's title: fades as a whole while a system button with an attributed title is held, without touching
// the label's own alpha, which the app may set.
class TitleLabel final : public Label {
public:
    double fade = 1;

protected:
    double stateOpacity() const override { return fade; }
};

void showTitleFade(const Button& button, Label& label, ControlState state) {
    const double fade = fadesTitle(button, state) && button.attributedTitle(state) ? heldSystemTitleOpacity : 1;
    auto& title = static_cast<TitleLabel&>(label);
    if (title.fade == fade) return;
    title.fade = fade;
    title.setNeedsDisplay();
}

}  // namespace

std::shared_ptr<Button> Button::create(Type type) {
    auto button = std::make_shared<Button>(type);
    button->addSubview(button->imageView_);
    button->addSubview(button->titleLabel_);
    button->refreshContent();
    return button;
}

Button::Button(Type type)
    : type_(type), titleLabel_(std::make_shared<TitleLabel>()), imageView_(std::make_shared<ImageView>()) {
    titleLabel_->setFont(Font::systemFont(type == Type::system ? 15 : 17, Font::Weight::regular));
    titleLabel_->setTextAlignment(TextAlignment::center);
}

template <typename T>
std::optional<T> Button::lookup(const std::map<ControlState, T>& values, ControlState state) {
    if (auto it = values.find(state); it != values.end()) return it->second;
    // Combined states fall back to their single flags, then to normal.
    for (auto flag : {ControlState::disabled, ControlState::selected, ControlState::highlighted})
        if (has(state, flag))
            if (auto it = values.find(flag); it != values.end()) return it->second;
    if (auto it = values.find(ControlState::normal); it != values.end()) return it->second;
    return std::nullopt;
}

void Button::setTitle(std::optional<std::string> title, ControlState state) {
    if (title) titles_[state] = *title;
    else titles_.erase(state);
    refreshContent();
}
std::optional<std::string> Button::title(ControlState state) const { return lookup(titles_, state); }

void Button::setAttributedTitle(std::optional<AttributedString> title, ControlState state) {
    if (title) attributedTitles_[state] = *title;
    else attributedTitles_.erase(state);
    refreshContent();
}
std::optional<AttributedString> Button::attributedTitle(ControlState state) const {
    return lookup(attributedTitles_, state);
}

void Button::setTitleColor(std::optional<Color> color, ControlState state) {
    if (color) titleColors_[state] = *color;
    else titleColors_.erase(state);
    refreshContent();
}

Color Button::titleColor(ControlState state) const {
    if (auto c = lookup(titleColors_, state)) return *c;
    if (type_ == Type::system) {
        if (has(state, ControlState::disabled)) return Color::rgba(0.5, 0.5, 0.5, 0.5);
        return tintColor();
    }
    return Color::whiteColor();
}

void Button::setImage(std::shared_ptr<Image> image, ControlState state) {
    if (image) images_[state] = std::move(image);
    else images_.erase(state);
    refreshContent();
}
std::shared_ptr<Image> Button::image(ControlState state) const { return lookup(images_, state).value_or(nullptr); }

void Button::setBackgroundImage(std::shared_ptr<Image> image, ControlState state) {
    if (image) backgroundImages_[state] = std::move(image);
    else backgroundImages_.erase(state);
    refreshContent();
}
std::shared_ptr<Image> Button::backgroundImage(ControlState state) const {
    return lookup(backgroundImages_, state).value_or(nullptr);
}

void Button::setEnabled(bool enabled) {
    Control::setEnabled(enabled);
    refreshContent();
}
void Button::setSelected(bool selected) {
    Control::setSelected(selected);
    refreshContent();
}
void Button::setHighlighted(bool highlighted) {
    const auto before = state();
    Control::setHighlighted(highlighted);
    // A highlight that shows the title, image and background already shown (most fade only the title's colour)
    // changes no size: the title is painted in its new colour, and the screen's layout is left alone.
    const auto after = state();
    if (attributedTitle(after) == attributedTitle(before) && title(after) == title(before) &&
        image(after) == image(before) && backgroundImage(after) == backgroundImage(before))
        titleLabel_->setTextColor(shownTitleColor(*this, after));
    else refreshContent();
    showTitleFade(*this, *titleLabel_, after);
    setNeedsDisplay();
}

double Button::stateOpacity() const {
    if (type_ != Type::custom || !dimsWhenHighlighted || !isHighlighted()) return 1;
    auto hl = ControlState::highlighted;
    bool ownLook =
        titleColors_.count(hl) || attributedTitles_.count(hl) || images_.count(hl) || backgroundImages_.count(hl);
    return ownLook ? 1 : highlightedOpacity;
}

void Button::refreshContent() {
    auto s = state();
    auto attributed = attributedTitle(s);
    if (attributed) titleLabel_->setAttributedText(attributed);
    else titleLabel_->setText(title(s).value_or(""));
    titleLabel_->setTextColor(shownTitleColor(*this, s));
    showTitleFade(*this, *titleLabel_, s);
    titleLabel_->setHidden(titleLabel_->text().empty());
    imageView_->setImage(image(s));
    imageView_->setHidden(!imageView_->image());
    invalidateIntrinsicContentSize();
    setNeedsLayout();
}

Size Button::contentSize() const {
    Size title = titleLabel_->text().empty() ? Size{} : titleLabel_->intrinsicContentSize();
    Size image = imageView_->image() ? imageView_->image()->size() : Size{};
    return {title.width + image.width, std::max(title.height, image.height)};
}

Size Button::intrinsicContentSize() const {
    Size content = contentSize();
    Size size{content.width + contentEdgeInsets.left + contentEdgeInsets.right,
              content.height + contentEdgeInsets.top + contentEdgeInsets.bottom};
    if (auto background = backgroundImage(state())) {
        size.width = std::max(size.width, background->size().width);
        size.height = std::max(size.height, background->size().height);
    }
    // System buttons are never shorter than the platform's tap height for text.
    if (type_ == Type::system && !titleLabel_->text().empty()) size.height = std::max(size.height, 30.0);
    return size;
}

Size Button::sizeThatFits(Size) const { return intrinsicContentSize(); }

std::optional<std::pair<double, double>> Button::baselineOffsetsFromCenter() const {
    if (titleLabel_->text().empty()) return std::nullopt;
    return titleLabel_->baselineOffsetsFromCenter();
}

void Button::layoutSubviews() {
    // Views a screen adds to a button and places with constraints get their frames first.
    View::layoutSubviews();
    Rect area = bounds().inset(contentEdgeInsets);
    Size title = titleLabel_->text().empty() ? Size{} : titleLabel_->intrinsicContentSize();
    Size image = imageView_->image() ? imageView_->image()->size() : Size{};
    title.width = std::min(title.width, std::max(0.0, area.width() - image.width));
    double x = area.x() + (area.width() - title.width - image.width) / 2;
    imageView_->setFrame(
        Rect{x, area.y() + (area.height() - image.height) / 2, image.width, image.height}.inset(imageEdgeInsets));
    titleLabel_->setFrame(
        Rect{x + image.width, area.y() + (area.height() - title.height) / 2, title.width, title.height}.inset(
            titleEdgeInsets));
}

void Button::draw(GraphicsContext& context, const Rect& rect) {
    // A system button's title follows the tint it inherits, which can change after the title was set: a bar is
    // often tinted once its buttons are in it. The label draws after its button, so it shows the colour now.
    if (type_ == Type::system) {
        const Color color = shownTitleColor(*this, state());
        if (!(titleLabel_->textColor() == color)) titleLabel_->setTextColor(color);
    }
    if (auto background = backgroundImage(state())) context.drawImage(*background, rect);
}

void Button::sendTap() {
    if (!isEnabled()) return;
    sendActions(ControlEvent::touchDown);
    sendActions(ControlEvent::touchUpInside);
    sendActions(ControlEvent::primaryActionTriggered);
}

}  // namespace ui
