#pragma once
// The row of tabs at the bottom of a tab bar controller: one button per item,
// its image above its title as on a portrait phone, the selected one in the
// tint colour, the others in the unselected tint. Item images are drawn in
// those tints unless they are set to keep their colours.

#include <functional>
#include <memory>
#include <vector>

#include "Platform/UI/App/Export.h"
#include "Platform/UI/Navigation/BarItems.h"
#include "Platform/UI/Views/Button.h"

namespace ui {

class PLATFORM_UI_API TabBar final : public View {
public:
    static constexpr double height = 49;
    static std::shared_ptr<TabBar> create() { return std::make_shared<TabBar>(); }

    std::optional<Color> barTintColor;
    std::optional<Color> unselectedItemTintColor;
    bool isTranslucent = true;
    std::shared_ptr<Image> backgroundImage;
    std::shared_ptr<Image> shadowImage;

    void setItems(const std::vector<std::shared_ptr<TabBarItem>>& items, std::size_t selected,
                  std::function<void(std::size_t)> onTap);
    const std::vector<std::shared_ptr<Button>>& buttons() const { return buttons_; }

    void layoutSubviews() override;
    void draw(GraphicsContext& context, const Rect& rect) override;
    std::string className() const override { return "TabBar"; }

private:
    std::vector<std::shared_ptr<Button>> buttons_;
};

}  // namespace ui
