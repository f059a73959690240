#pragma once
// The bar at the top of a navigation stack: the top screen's title (or title
// view, or a large title), its left and right bar button items and a back
// button to the screen below, over a background colour or image.

#include <functional>
#include <memory>
#include <vector>

#include "Platform/UI/App/Export.h"
#include "Platform/UI/Navigation/BarItems.h"
#include "Platform/UI/Views/Button.h"
#include "Platform/UI/Views/Label.h"

namespace ui {

class PLATFORM_UI_API NavigationBar final : public View {
public:
    static constexpr double height = 44;
    static constexpr double largeTitleHeight = 52;

    std::optional<Color> barTintColor() const { return barTintColor_; }
    void setBarTintColor(std::optional<Color> color);
    bool isTranslucent() const { return translucent_; }
    void setTranslucent(bool translucent);
    std::shared_ptr<Image> backgroundImage() const { return backgroundImage_; }
    void setBackgroundImage(std::shared_ptr<Image> image);
    std::shared_ptr<Image> shadowImage() const { return shadowImage_; }
    void setShadowImage(std::shared_ptr<Image> image);
    const TextAttributes& titleTextAttributes() const { return titleAttributes_; }
    void setTitleTextAttributes(const TextAttributes& attributes);
    const TextAttributes& largeTitleTextAttributes() const { return largeTitleAttributes_; }
    void setLargeTitleTextAttributes(const TextAttributes& attributes);
    bool prefersLargeTitles() const { return prefersLargeTitles_; }
    void setPrefersLargeTitles(bool prefers);
    // Whether the top item shows a large title now.
    bool showsLargeTitle() const;
    double barHeight() const { return showsLargeTitle() ? height + largeTitleHeight : height; }

    // The items shown: the top screen's, and the one below it for the back button.
    void setItems(std::shared_ptr<NavigationItem> top, std::shared_ptr<NavigationItem> below,
                  std::function<void()> backAction);
    const std::shared_ptr<NavigationItem>& topItem() const { return top_; }
    const std::shared_ptr<Label>& titleLabel() const { return titleLabel_; }
    // The back button, while one shows.
    std::shared_ptr<Button> backButton() const { return backButton_; }
    // The buttons made for the items' left and right bar buttons, in item order.
    const std::vector<std::shared_ptr<View>>& leftItemViews() const { return leftViews_; }
    const std::vector<std::shared_ptr<View>>& rightItemViews() const { return rightViews_; }

    void layoutSubviews() override;
    void draw(GraphicsContext& context, const Rect& rect) override;
    Rect drawingReach(const Rect& bounds) const override;
    std::string className() const override { return "NavigationBar"; }

    static std::shared_ptr<NavigationBar> create();
    NavigationBar();

    // The appearance every bar created afterwards starts from.
    struct Appearance {
        TextAttributes titleTextAttributes;
    };
    static Appearance& appearance();

private:
    void rebuild();
    std::shared_ptr<View> viewFor(const std::shared_ptr<BarButtonItem>& item);
    std::optional<Color> barTintColor_;
    bool translucent_ = true;
    std::shared_ptr<Image> backgroundImage_;
    std::shared_ptr<Image> shadowImage_;
    TextAttributes titleAttributes_;
    TextAttributes largeTitleAttributes_;
    bool prefersLargeTitles_ = false;
    std::shared_ptr<NavigationItem> top_;
    std::shared_ptr<NavigationItem> below_;
    std::function<void()> backAction_;
    std::shared_ptr<Label> titleLabel_;
    std::shared_ptr<Label> largeTitleLabel_;
    std::shared_ptr<Button> backButton_;
    std::vector<std::shared_ptr<View>> leftViews_;
    std::vector<std::shared_ptr<View>> rightViews_;
    std::shared_ptr<View> titleView_;
    // The button each item is shown as, kept while the item stays: a change to the item updates its button, so a
    // finger or an assistive client on it keeps it.
    std::vector<std::pair<std::weak_ptr<BarButtonItem>, std::shared_ptr<Button>>> itemButtons_;
};

namespace testing {
// Forgets the appearance settings of navigation bars and bar button items (between tests).
PLATFORM_UI_API void resetBarAppearances();
}  // namespace testing

}  // namespace ui
