/*
 * Holds the contents of navigation and tab bars as plain data and reports changes to them. Setters
 * store the new value and call changed(), some of them only when the value differs. A navigation
 * item also hooks its own changed() into the left and right items it is given, so an edit to one
 * of those buttons is reported as a change of the navigation item. The create functions fill the
 * fields directly, with no report.
 */
#include "Platform/UI/Navigation/BarItems.h"

#include "Platform/Core/BindWeak.h"
#include "Platform/UI/Views/View.h"

namespace ui {

std::shared_ptr<BarButtonItem> BarButtonItem::create(const std::string& title, std::function<void()> action) {
    auto item = std::make_shared<BarButtonItem>();
    item->title_ = title;
    item->action = std::move(action);
    return item;
}

std::shared_ptr<BarButtonItem> BarButtonItem::createWithImage(std::shared_ptr<Image> image,
                                                              std::function<void()> action) {
    auto item = std::make_shared<BarButtonItem>();
    item->image_ = std::move(image);
    item->action = std::move(action);
    return item;
}

// One map for the whole process, made on first use and handed out by reference. Writing to it
// calls no item's changed().
std::map<ControlState, TextAttributes>& BarButtonItem::appearanceTitleTextAttributes() {
    static std::map<ControlState, TextAttributes> attributes;
    return attributes;
}

std::shared_ptr<BarButtonItem> BarButtonItem::createWithCustomView(std::shared_ptr<View> view) {
    auto item = std::make_shared<BarButtonItem>();
    item->customView_ = std::move(view);
    return item;
}

void BarButtonItem::setTitle(std::optional<std::string> title) {
    // Comparing the optionals keeps a missing title distinct from an empty one: going from none to
    // "" counts as a change.
    if (title_ == title) return;
    title_ = std::move(title);
    changed();
}
void BarButtonItem::setImage(std::shared_ptr<Image> image) {
    image_ = std::move(image);
    changed();
}
void BarButtonItem::setCustomView(std::shared_ptr<View> view) {
    customView_ = std::move(view);
    changed();
}
// Only a real change redraws the bar: screens set the state again on every keystroke.
void BarButtonItem::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    changed();
}
void BarButtonItem::setTintColor(std::optional<Color> color) {
    tintColor_ = std::move(color);
    changed();
}
void BarButtonItem::setTitleTextAttributes(const TextAttributes& attributes, ControlState state) {
    titleAttributes_[state] = attributes;
    changed();
}
// Finds only what was set on this item for exactly this state; it falls back neither to another
// state nor to the shared appearance map.
std::optional<TextAttributes> BarButtonItem::titleTextAttributes(ControlState state) const {
    if (auto it = titleAttributes_.find(state); it != titleAttributes_.end()) return it->second;
    return std::nullopt;
}

void NavigationItem::watch(const std::shared_ptr<BarButtonItem>& item) {
    if (!item) return;
    // An item has a single onChange, so the navigation item that was given it last is the one that
    // hears of its changes. The weak binding lets the item outlive the navigation item.
    item->onChange = platform::bindWeak(this, &NavigationItem::changed);
}

void NavigationItem::setTitle(std::optional<std::string> title) {
    title_ = std::move(title);
    changed();
}
void NavigationItem::setTitleView(std::shared_ptr<View> view) {
    titleView_ = std::move(view);
    changed();
}
std::shared_ptr<BarButtonItem> NavigationItem::leftBarButtonItem() const {
    return left_.empty() ? nullptr : left_.front();
}
void NavigationItem::setLeftBarButtonItem(std::shared_ptr<BarButtonItem> item) {
    // Null becomes an empty list, not a list holding one null, so it clears this side of the bar.
    setLeftBarButtonItems(item ? std::vector{item} : std::vector<std::shared_ptr<BarButtonItem>>{});
}
void NavigationItem::setLeftBarButtonItems(std::vector<std::shared_ptr<BarButtonItem>> items) {
    left_ = std::move(items);
    // The items are hooked up before changed() is called, so an edit made in response to that
    // report is itself reported.
    for (auto& i : left_) watch(i);
    changed();
}
std::shared_ptr<BarButtonItem> NavigationItem::rightBarButtonItem() const {
    return right_.empty() ? nullptr : right_.front();
}
void NavigationItem::setRightBarButtonItem(std::shared_ptr<BarButtonItem> item) {
    setRightBarButtonItems(item ? std::vector{item} : std::vector<std::shared_ptr<BarButtonItem>>{});
}
// Replaces the whole right side; the first entry is what rightBarButtonItem() returns. Null
// entries stay in the list, and watch() skips them.
void NavigationItem::setRightBarButtonItems(std::vector<std::shared_ptr<BarButtonItem>> items) {
    right_ = std::move(items);
    for (auto& i : right_) watch(i);
    changed();
}
void NavigationItem::setHidesBackButton(bool hides) {
    hidesBackButton_ = hides;
    changed();
}
void NavigationItem::setBackBarButtonItem(std::shared_ptr<BarButtonItem> item) {
    backItem_ = std::move(item);
    changed();
}
void NavigationItem::setLargeTitleDisplayMode(LargeTitleDisplayMode mode) {
    largeTitleMode_ = mode;
    changed();
}

void NavigationItem::setStandardAppearance(std::optional<NavigationBarAppearance> appearance) {
    // The comparison has to come before the move, which empties the argument. Setting an equal
    // appearance, or none when there is none, reports nothing.
    if (appearance == standardAppearance_) return;
    standardAppearance_ = std::move(appearance);
    changed();
}

std::shared_ptr<TabBarItem> TabBarItem::create(std::optional<std::string> title, std::shared_ptr<Image> image,
                                               std::shared_ptr<Image> selectedImage) {
    // The fields are written directly because nobody can be listening to an item that has just
    // been made.
    auto item = std::make_shared<TabBarItem>();
    item->title_ = std::move(title);
    item->image_ = std::move(image);
    item->selectedImage_ = std::move(selectedImage);
    return item;
}

void TabBarItem::setTitle(std::optional<std::string> title) {
    title_ = std::move(title);
    changed();
}
void TabBarItem::setImage(std::shared_ptr<Image> image) {
    image_ = std::move(image);
    changed();
}
void TabBarItem::setSelectedImage(std::shared_ptr<Image> image) {
    selectedImage_ = std::move(image);
    changed();
}
// Each call reports a change, even when the badge stays the same.
void TabBarItem::setBadgeValue(std::optional<std::string> badge) {
    badgeValue_ = std::move(badge);
    changed();
}

}  // namespace ui
