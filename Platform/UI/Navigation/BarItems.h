#pragma once
// The items bars show: bar button items (title or image or a custom view, an
// action, per-state title attributes), a controller's navigation item (title,
// title view, left and right items, back button) and its tab bar item. Bars
// watch their items and redraw when one changes.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Core/Object.h"
#include "Platform/UI/App/Export.h"
#include "Platform/UI/Views/Control.h"
#include "Platform/UI/Drawing/Image.h"
#include "Platform/UI/Text/TextAttributes.h"

namespace ui {

class View;

// Notifies the bar showing an item when the item changes.
class PLATFORM_UI_API BarItemBase : public platform::Object {
public:
    std::function<void()> onChange;

protected:
    void changed() {
        if (onChange) onChange();
    }
};

class PLATFORM_UI_API BarButtonItem final : public BarItemBase {
public:
    enum class Style { plain, done };
    static std::shared_ptr<BarButtonItem> create(const std::string& title, std::function<void()> action = {});
    static std::shared_ptr<BarButtonItem> createWithImage(std::shared_ptr<Image> image,
                                                          std::function<void()> action = {});
    static std::shared_ptr<BarButtonItem> createWithCustomView(std::shared_ptr<View> view);
    // Title attributes per state that every item created afterwards starts with (the appearance settings).
    static std::map<ControlState, TextAttributes>& appearanceTitleTextAttributes();
    BarButtonItem() : titleAttributes_(appearanceTitleTextAttributes()) {}

    const std::optional<std::string>& title() const { return title_; }
    void setTitle(std::optional<std::string> title);
    const std::shared_ptr<Image>& image() const { return image_; }
    void setImage(std::shared_ptr<Image> image);
    const std::shared_ptr<View>& customView() const { return customView_; }
    void setCustomView(std::shared_ptr<View> view);
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);
    std::optional<Color> tintColor() const { return tintColor_; }
    void setTintColor(std::optional<Color> color);
    void setTitleTextAttributes(const TextAttributes& attributes, ControlState state);
    std::optional<TextAttributes> titleTextAttributes(ControlState state) const;
    Style style = Style::plain;
    std::function<void()> action;
    std::string accessibilityIdentifier;

    // What a tap on the item does.
    void perform() {
        if (enabled_ && action) action();
    }

private:
    std::optional<std::string> title_;
    std::shared_ptr<Image> image_;
    std::shared_ptr<View> customView_;
    bool enabled_ = true;
    std::optional<Color> tintColor_;
    std::map<ControlState, TextAttributes> titleAttributes_;
};

// How a navigation bar looks behind its items: a background image over a
// background colour (neither: nothing is drawn).
struct PLATFORM_UI_API NavigationBarAppearance {
    std::optional<Color> backgroundColor;
    std::shared_ptr<Image> backgroundImage;
    bool operator==(const NavigationBarAppearance&) const = default;
};

class PLATFORM_UI_API NavigationItem final : public BarItemBase {
public:
    enum class LargeTitleDisplayMode { automatic, always, never };
    static std::shared_ptr<NavigationItem> create() { return std::make_shared<NavigationItem>(); }

    const std::optional<std::string>& title() const { return title_; }
    void setTitle(std::optional<std::string> title);
    const std::shared_ptr<View>& titleView() const { return titleView_; }
    void setTitleView(std::shared_ptr<View> view);
    std::shared_ptr<BarButtonItem> leftBarButtonItem() const;
    void setLeftBarButtonItem(std::shared_ptr<BarButtonItem> item);
    const std::vector<std::shared_ptr<BarButtonItem>>& leftBarButtonItems() const { return left_; }
    void setLeftBarButtonItems(std::vector<std::shared_ptr<BarButtonItem>> items);
    std::shared_ptr<BarButtonItem> rightBarButtonItem() const;
    void setRightBarButtonItem(std::shared_ptr<BarButtonItem> item);
    const std::vector<std::shared_ptr<BarButtonItem>>& rightBarButtonItems() const { return right_; }
    void setRightBarButtonItems(std::vector<std::shared_ptr<BarButtonItem>> items);
    bool hidesBackButton() const { return hidesBackButton_; }
    void setHidesBackButton(bool hides);
    // The item shown as the back button of the screen above this one.
    const std::shared_ptr<BarButtonItem>& backBarButtonItem() const { return backItem_; }
    void setBackBarButtonItem(std::shared_ptr<BarButtonItem> item);
    LargeTitleDisplayMode largeTitleDisplayMode() const { return largeTitleMode_; }
    void setLargeTitleDisplayMode(LargeTitleDisplayMode mode);
    // The bar's look, behind the status bar too, while the screen's content
    // scroll view has content scrolled under the bar; at the content's top
    // edge, and without one, the bar keeps its own look.
    const std::optional<NavigationBarAppearance>& standardAppearance() const { return standardAppearance_; }
    void setStandardAppearance(std::optional<NavigationBarAppearance> appearance);

private:
    void watch(const std::shared_ptr<BarButtonItem>& item);
    std::optional<std::string> title_;
    std::shared_ptr<View> titleView_;
    std::vector<std::shared_ptr<BarButtonItem>> left_;
    std::vector<std::shared_ptr<BarButtonItem>> right_;
    bool hidesBackButton_ = false;
    std::shared_ptr<BarButtonItem> backItem_;
    LargeTitleDisplayMode largeTitleMode_ = LargeTitleDisplayMode::automatic;
    std::optional<NavigationBarAppearance> standardAppearance_;
};

class PLATFORM_UI_API TabBarItem final : public BarItemBase {
public:
    static std::shared_ptr<TabBarItem> create(std::optional<std::string> title = {},
                                              std::shared_ptr<Image> image = nullptr,
                                              std::shared_ptr<Image> selectedImage = nullptr);
    const std::optional<std::string>& title() const { return title_; }
    void setTitle(std::optional<std::string> title);
    const std::shared_ptr<Image>& image() const { return image_; }
    void setImage(std::shared_ptr<Image> image);
    // The selected image; the image is used when none is set.
    const std::shared_ptr<Image>& selectedImage() const { return selectedImage_; }
    void setSelectedImage(std::shared_ptr<Image> image);
    const std::optional<std::string>& badgeValue() const { return badgeValue_; }
    void setBadgeValue(std::optional<std::string> badge);
    int tag = 0;
    EdgeInsets imageInsets;

private:
    std::optional<std::string> title_;
    std::shared_ptr<Image> image_;
    std::shared_ptr<Image> selectedImage_;
    std::optional<std::string> badgeValue_;
};

}  // namespace ui
