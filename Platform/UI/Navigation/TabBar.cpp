#include "Platform/UI/Navigation/TabBar.h"

#include "Platform/UI/Drawing/GraphicsContext.h"

namespace ui {

void TabBar::setItems(const std::vector<std::shared_ptr<TabBarItem>>& items, std::size_t selected,
                      std::function<void(std::size_t)> onTap) {
    for (auto& b : buttons_) b->removeFromSuperview();
    buttons_.clear();
    for (std::size_t i = 0; i < items.size(); ++i) {
        auto& item = items[i];
        auto button = Button::create(Button::Type::custom);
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
    double width = bounds().width() / static_cast<double>(buttons_.size());
    for (std::size_t i = 0; i < buttons_.size(); ++i)
        buttons_[i]->setFrame({width * static_cast<double>(i), 0, width, height});
}

void TabBar::draw(GraphicsContext& context, const Rect& rect) {
    if (backgroundImage) context.drawImage(*backgroundImage, rect);
    else context.fill(rect, barTintColor ? *barTintColor : Color::white(0.97, isTranslucent ? 0.94 : 1.0));
    if (!shadowImage) context.fill({rect.x(), rect.y(), rect.width(), 0.5}, Color::rgba(0, 0, 0, 0.3));
}

}  // namespace ui
