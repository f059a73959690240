/*
 * Turns a list of items and a selected index into a row of buttons, shares the width equally among
 * them and paints the bar behind them. The bar stores neither the items nor the selection, so a
 * new selection, title or tint shows once setItems runs again. A tap just passes the tab's index
 * to the callback; the owner decides what changes and calls back with new items.
 */
#include "Platform/UI/Navigation/TabBar.h"

#include <algorithm>

#include "Platform/UI/Drawing/GraphicsContext.h"

namespace ui {

namespace {

// A tab of a portrait bar: its image centred above its title, the pair centred in the bar's 49 points.
class TabBarButton final : public Button {
public:
    TabBarButton() : Button(Type::custom) {}
    // As Button::create makes a button: its image and title views are its subviews.
    static std::shared_ptr<Button> make() {
        auto button = std::make_shared<TabBarButton>();
        button->addSubview(button->imageView());
        button->addSubview(button->titleLabel());
        return button;
    }
    void layoutSubviews() override {
        // The base layout runs first because the frames set below must replace the ones it gives
        // the image and title.
        Button::layoutSubviews();
        const Rect area = bounds().inset(contentEdgeInsets);
        const Size image = imageView()->image() ? imageView()->image()->size() : Size{};
        // An empty title or a missing image counts as zero size, which also drops the gap, so the
        // one that is left is centred alone.
        Size title = titleLabel()->text().empty() ? Size{} : titleLabel()->intrinsicContentSize();
        title.width = std::min(title.width, area.width());
        const double gap = image.height > 0 && title.height > 0 ? titleGap : 0;
        // With an image 25 high and a title 12 high in a 49-point button, top is (49 - 25 - 2 -
        // 12) / 2 = 5 and the title starts at 5 + 25 + 2 = 32. A taller button still centres the
        // pair within its first 49 points, and content too tall for the space starts at the top
        // edge.
        const double top =
            area.y() + std::max(0.0, (std::min(area.height(), TabBar::height) - image.height - gap - title.height) / 2);
        // The insets are applied after centring, so they move the image without shifting the
        // title, and the other way round below.
        imageView()->setFrame(
            Rect{area.x() + (area.width() - image.width) / 2, top, image.width, image.height}.inset(imageEdgeInsets));
        titleLabel()->setFrame(
            Rect{area.x() + (area.width() - title.width) / 2, top + image.height + gap, title.width, title.height}
                .inset(titleEdgeInsets));
    }
    std::string className() const override { return "TabBarButton"; }

private:
    static constexpr double titleGap = 2;
};

}  // namespace

void TabBar::setItems(const std::vector<std::shared_ptr<TabBarItem>>& items, std::size_t selected,
                      std::function<void(std::size_t)> onTap) {
    // The buttons are made anew at each call, so no action, image or tint of the earlier items
    // lingers.
    for (auto& b : buttons_) b->removeFromSuperview();
    buttons_.clear();
    for (std::size_t i = 0; i < items.size(); ++i) {
        auto& item = items[i];
        std::shared_ptr<Button> button = TabBarButton::make();
        bool isSelected = i == selected;
        auto image = isSelected && item->selectedImage() ? item->selectedImage() : item->image();
        // As on the phone, a tab draws its image as a shape in the tab's tint unless the image keeps its colours.
        if (image && image->renderingMode() == Image::RenderingMode::automatic)
            image = image->withRenderingMode(Image::RenderingMode::alwaysTemplate);
        if (image) button->setImage(image);
        if (item->title()) button->setTitle(*item->title());
        button->titleLabel()->setFont(Font::systemFont(10, Font::Weight::medium));
        Color tint = tintColor();
        Color unselected = unselectedItemTintColor ? *unselectedItemTintColor : Color::systemGray();
        button->setTitleColor(isSelected ? tint : unselected);
        button->setTintColor(isSelected ? tint : unselected);
        button->setSelected(isSelected);
        button->setAccessibilityIdentifier("Tab" + std::to_string(i));
        // Each button keeps its own copy of the callback and its index, since both must outlive
        // this call.
        button->addAction(ControlEvent::touchUpInside, [onTap, i](Control&) {
            if (onTap) onTap(i);
        });
        buttons_.push_back(button);
        addSubview(button);
    }
    setNeedsLayout();
}

void TabBar::layoutSubviews() {
    if (buttons_.empty()) return;
    // Four tabs in a bar 390 wide get 97.5 each, so the third starts at 195. The height stays 49
    // even when the bar is taller, which leaves the strip over the bottom inset free of buttons.
    double width = bounds().width() / static_cast<double>(buttons_.size());
    for (std::size_t i = 0; i < buttons_.size(); ++i)
        buttons_[i]->setFrame({width * static_cast<double>(i), 0, width, height});
}

void TabBar::draw(GraphicsContext& context, const Rect& rect) {
    // A background image takes the place of the colour. A barTintColor is used exactly as given,
    // so isTranslucent affects just the default near-white.
    if (backgroundImage) context.drawImage(*backgroundImage, rect);
    else context.fill(rect, barTintColor ? *barTintColor : Color::white(0.97, isTranslucent ? 0.94 : 1.0));
    if (!shadowImage) context.fill({rect.x(), rect.y(), rect.width(), 0.5}, Color::rgba(0, 0, 0, 0.3));
}

}  // namespace ui
