/*
 * Turns the navigation items of the top screen and the one below into labels, buttons and a drawn
 * background. setItems stores the items and hooks the top item's onChange; that hook and the title
 * setters lead to rebuild, which recreates the set of subviews and asks for layout and drawing.
 * viewFor supplies the item views with their sizes already fitted, and layoutSubviews relies on
 * those sizes. The background is painted outside the bar's bounds, so draw and drawingReach must
 * agree. Separately, a process-wide list records which back button a screen shows inside its own
 * view.
 */
#include "Platform/UI/Navigation/NavigationBar.h"

#include <algorithm>

#include "Platform/UI/Navigation/BackIndicator.h"
#include "Platform/UI/Drawing/GraphicsContext.h"
#include "Platform/UI/Navigation/ViewController.h"

namespace ui {

std::shared_ptr<Image> backIndicatorImage() {
    static std::shared_ptr<Image> image = [] {
        auto drawn = ImageRenderer({13, 21}, 2).image([](GraphicsContext& c) {
            BezierPath p;
            p.moveTo({11, 2});
            p.lineTo({2, 10.5});
            p.lineTo({11, 19});
            c.stroke(p, Color::blackColor(), 3);
        });
        // As a template the image lends its shape alone; the black stroke is replaced by the tint
        // colour of the button that shows it.
        return drawn->withRenderingMode(Image::RenderingMode::alwaysTemplate);
    }();
    return image;
}

std::shared_ptr<Button> makeBackButton(const std::string& title) {
    auto button = Button::create(Button::Type::system);
    button->setTitle(title);
    button->setImage(backIndicatorImage());
    button->titleLabel()->setFont(Font::systemFont(17));
    button->imageEdgeInsets = {0, 0, 0, 0};
    button->setAccessibilityIdentifier("BackButton");
    Size fitted = button->intrinsicContentSize();
    // The 6 extra points match those in NavigationBar::layoutSubviews; change both together. The
    // frame is set here so that a button placed outside a bar has a size too.
    button->setFrame({0, 0, fitted.width + 6, fitted.height});
    return button;
}

namespace {
// The raw pointer serves for comparison and is not dereferenced. The weak pointer tells whether
// the screen still lives, since a later screen could be allocated at the same address. The button
// is held weakly so that the list does not keep it alive.
struct InViewBack {
    const ViewController* screen;
    std::weak_ptr<const ViewController> alive;
    std::weak_ptr<Button> button;
};
std::vector<InViewBack>& inViewBacks() {
    static std::vector<InViewBack> entries;
    return entries;
}
}  // namespace

void setBackButtonInView(const ViewController& screen, const std::shared_ptr<Button>& button) {
    auto& entries = inViewBacks();
    // Removes this screen's old entry, so a screen has at most one, and clears out entries of dead
    // screens on the way. A null button therefore just unregisters the screen.
    std::erase_if(entries, [&](const InViewBack& e) { return e.screen == &screen || e.alive.expired(); });
    if (!button) return;
    // Needs a screen that a shared_ptr already owns, so a button cannot be registered from the
    // screen's constructor.
    auto alive = std::static_pointer_cast<const ViewController>(screen.shared_from_this());
    entries.push_back({&screen, alive, button});
}

std::shared_ptr<Button> backButtonInView(const ViewController& screen) {
    for (const auto& e : inViewBacks())
        if (e.screen == &screen && !e.alive.expired()) return e.button.lock();
    return nullptr;
}

// The labels join the view tree here because no shared_ptr owns the bar while its constructor
// runs. A bar made through the constructor alone has the labels but not as subviews.
std::shared_ptr<NavigationBar> NavigationBar::create() {
    auto bar = std::make_shared<NavigationBar>();
    bar->addSubview(bar->titleLabel_);
    bar->addSubview(bar->largeTitleLabel_);
    return bar;
}

NavigationBar::NavigationBar() : titleLabel_(std::make_shared<Label>()), largeTitleLabel_(std::make_shared<Label>()) {
    titleLabel_->setFont(Font::systemFont(17, Font::Weight::semibold));
    titleLabel_->setTextAlignment(TextAlignment::center);
    largeTitleLabel_->setFont(Font::systemFont(34, Font::Weight::bold));
    largeTitleLabel_->setHidden(true);
    // A copy, so later changes to the appearance settings do not reach bars that already exist.
    titleAttributes_ = appearance().titleTextAttributes;
}

NavigationBar::Appearance& NavigationBar::appearance() {
    static Appearance settings;
    return settings;
}

namespace testing {
// Affects bars and items created from now on; existing ones keep the attributes they copied.
void resetBarAppearances() {
    NavigationBar::appearance() = {};
    BarButtonItem::appearanceTitleTextAttributes().clear();
}
}  // namespace testing

void NavigationBar::setBarTintColor(std::optional<Color> color) {
    barTintColor_ = std::move(color);
    setNeedsDisplay();
}
void NavigationBar::setTranslucent(bool translucent) {
    translucent_ = translucent;
    if (auto s = superview()) s->setNeedsLayout();
    setNeedsDisplay();
}
void NavigationBar::setBackgroundImage(std::shared_ptr<Image> image) {
    backgroundImage_ = std::move(image);
    setNeedsDisplay();
}
void NavigationBar::setShadowImage(std::shared_ptr<Image> image) {
    shadowImage_ = std::move(image);
    setNeedsDisplay();
}
void NavigationBar::setTitleTextAttributes(const TextAttributes& attributes) {
    titleAttributes_ = attributes;
    rebuild();
}
void NavigationBar::setLargeTitleTextAttributes(const TextAttributes& attributes) {
    largeTitleAttributes_ = attributes;
    rebuild();
}
void NavigationBar::setPrefersLargeTitles(bool prefers) {
    prefersLargeTitles_ = prefers;
    rebuild();
    // The bar's height can change between 44 and 96 points here, so the view around it must lay
    // out again, not just the bar.
    if (auto s = superview()) s->setNeedsLayout();
}

bool NavigationBar::showsLargeTitle() const {
    if (!prefersLargeTitles_ || !top_) return false;
    // Both automatic and always show the large title once the bar prefers them; never is the one
    // mode that opts out.
    return top_->largeTitleDisplayMode() != NavigationItem::LargeTitleDisplayMode::never;
}

void NavigationBar::setItems(std::shared_ptr<NavigationItem> top, std::shared_ptr<NavigationItem> below,
                             std::function<void()> backAction) {
    // An item has a single onChange slot, so the outgoing item is unhooked; otherwise its later
    // changes would still rebuild this bar.
    if (top_ && top_ != top) top_->onChange = nullptr;
    top_ = std::move(top);
    below_ = std::move(below);
    backAction_ = std::move(backAction);
    if (top_) {
        // The bar owns the item and the item owns this closure, so a strong capture would be a
        // cycle. strongSelf needs a bar that is already owned by a shared_ptr.
        auto weak = std::weak_ptr<NavigationBar>(std::static_pointer_cast<NavigationBar>(platform::strongSelf(this)));
        top_->onChange = [weak] {
            if (auto self = weak.lock()) {
                self->rebuild();
                // A changed large title mode alters barHeight, which the superview has to take
                // into account.
                if (auto stack = self->superview()) stack->setNeedsLayout();
            }
        };
    }
    rebuild();
}

std::shared_ptr<View> NavigationBar::viewFor(const std::shared_ptr<BarButtonItem>& item) {
    if (item->customView()) return item->customView();
    std::shared_ptr<Button> button;
    // An entry whose item has died locks to null and cannot match, since the item passed in is not
    // null.
    for (const auto& [shown, kept] : itemButtons_)
        if (shown.lock() == item) button = kept;
    if (!button) {
        button = Button::create(Button::Type::system);
        std::weak_ptr<BarButtonItem> weak = item;
        // The tap goes through the item, so its action and enabled state are read at that moment,
        // and a new action works without a rebuild.
        button->addAction(ControlEvent::touchUpInside, [weak](Control&) {
            if (auto i = weak.lock()) i->perform();
        });
        itemButtons_.emplace_back(item, button);
    }
    // Everything is set again on each call because the button may be a reused one that still
    // carries older values.
    button->setImage(item->image());
    button->setTitle(item->title());
    button->titleLabel()->setFont(Font::systemFont(
        17, item->style == BarButtonItem::Style::done ? Font::Weight::semibold : Font::Weight::regular));
    for (auto state :
         {ControlState::normal, ControlState::highlighted, ControlState::disabled, ControlState::selected}) {
        auto attributes = item->titleTextAttributes(state);
        // A state without attributes gets nullopt, which clears a colour left by an earlier
        // rebuild. The font is taken from the normal state alone and overrides the style's 17
        // point font set above.
        button->setTitleColor(attributes ? attributes->foregroundColor : std::nullopt, state);
        if (attributes && attributes->font && state == ControlState::normal)
            button->titleLabel()->setFont(*attributes->font);
    }
    button->setTintColor(item->tintColor());
    button->setEnabled(item->isEnabled());
    button->setAccessibilityIdentifier(item->accessibilityIdentifier);
    // Must come after the title, image and font, because layoutSubviews places item views by their
    // current bounds.
    button->sizeToFit();
    return button;
}

// Takes every item view out and adds the current ones again. Reused buttons survive this because
// itemButtons_ still holds them after the view lists are cleared.
void NavigationBar::rebuild() {
    for (auto& v : leftViews_) v->removeFromSuperview();
    for (auto& v : rightViews_) v->removeFromSuperview();
    if (backButton_) backButton_->removeFromSuperview();
    if (titleView_) titleView_->removeFromSuperview();
    leftViews_.clear();
    rightViews_.clear();
    backButton_.reset();
    titleView_.reset();
    if (!top_) {
        titleLabel_->setText("");
        largeTitleLabel_->setText("");
        itemButtons_.clear();
        return;
    }
    TextAttributes title = titleAttributes_;
    titleLabel_->setFont(title.font ? *title.font : Font::systemFont(17, Font::Weight::semibold));
    titleLabel_->setTextColor(title.foregroundColor ? *title.foregroundColor : Color::blackColor());
    std::string text = top_->title().value_or("");
    bool large = showsLargeTitle();
    // The text goes into one label and the other is emptied, so the title does not appear in both
    // rows.
    titleLabel_->setText(large ? "" : text);
    largeTitleLabel_->setHidden(!large);
    largeTitleLabel_->setText(large ? text : "");
    if (largeTitleAttributes_.font) largeTitleLabel_->setFont(*largeTitleAttributes_.font);
    largeTitleLabel_->setTextColor(largeTitleAttributes_.foregroundColor ? *largeTitleAttributes_.foregroundColor
                                                                         : Color::blackColor());
    if (top_->titleView()) {
        titleView_ = top_->titleView();
        addSubview(titleView_);
    }
    for (auto& item : top_->leftBarButtonItems()) {
        auto v = viewFor(item);
        leftViews_.push_back(v);
        addSubview(v);
    }
    for (auto& item : top_->rightBarButtonItems()) {
        auto v = viewFor(item);
        rightViews_.push_back(v);
        addSubview(v);
    }
    // Only the items shown now keep their buttons.
    std::erase_if(itemButtons_, [&](const auto& entry) {
        return std::none_of(leftViews_.begin(), leftViews_.end(), [&](const auto& v) { return v == entry.second; }) &&
               std::none_of(rightViews_.begin(), rightViews_.end(), [&](const auto& v) { return v == entry.second; });
    });
    // The back button shows when there is a screen below, unless the top item hides it or brings its own left item.
    if (below_ && !top_->hidesBackButton() && leftViews_.empty()) {
        // The screen below's back item, else its title; a screen below without a title leaves the chevron alone,
        // the one back form the app's screens show (never a stand-in word).
        std::string backTitle = below_->backBarButtonItem() && below_->backBarButtonItem()->title()
                                    ? *below_->backBarButtonItem()->title()
                                    : below_->title().value_or("");
        backButton_ = makeBackButton(backTitle);
        // The button gets its own copy of the action rather than a reference to the bar, so it
        // does not keep the bar alive.
        auto action = backAction_;
        backButton_->addAction(ControlEvent::touchUpInside, [action](Control&) {
            if (action) action();
        });
        addSubview(backButton_);
    }
    setNeedsLayout();
    setNeedsDisplay();
}

void NavigationBar::layoutSubviews() {
    Rect b = bounds();
    // Buttons and the small title are centred in the 44 point row even when the bar is taller for
    // a large title.
    double rowHeight = height;
    double x = 8;
    if (backButton_) {
        Size s = backButton_->intrinsicContentSize();
        backButton_->setFrame({x, (rowHeight - s.height) / 2, s.width + 6, s.height});
        // x is the next free position from the left. A back button 20 points wide takes 26 from x
        // = 8, so the next view starts at 42.
        x += s.width + 6 + 8;
    }
    for (auto& v : leftViews_) {
        Size s = v->bounds().size;
        v->setFrame({x, (rowHeight - s.height) / 2, s.width, s.height});
        x += s.width + 8;
    }
    // Right items are placed from the edge inwards, so the first one in the list ends up
    // outermost.
    double right = b.width() - 8;
    for (auto& v : rightViews_) {
        Size s = v->bounds().size;
        right -= s.width;
        v->setFrame({right, (rowHeight - s.height) / 2, s.width, s.height});
        right -= 8;
    }
    // The wider of the two occupied sides is reserved on both, which keeps the title centred in
    // the bar and clear of the items. With a width of 375, x at 42 and right at 309, side is 66
    // and the title may take 243 points.
    double side = std::max(x, b.width() - right);
    if (titleView_) {
        Size s = titleView_->bounds().size;
        titleView_->setFrame({(b.width() - s.width) / 2, (rowHeight - s.height) / 2, s.width, s.height});
    }
    Size t = titleLabel_->intrinsicContentSize();
    // The lower bound of zero covers items that leave no room at all.
    double width = std::max(0.0, std::min(t.width, b.width() - 2 * side));
    titleLabel_->setFrame({(b.width() - width) / 2, (rowHeight - t.height) / 2, width, t.height});
    Size l = largeTitleLabel_->intrinsicContentSize();
    largeTitleLabel_->setFrame(
        {16, rowHeight + (largeTitleHeight - l.height) / 2, std::min(l.width, b.width() - 32), l.height});
}

// Reports the area draw paints beyond the bounds: up to the top of the superview and down past the
// lower edge. A 44 point bar at y = 20 without a shadow image gives a y of -20 and a height of
// 64.5. Keep it in step with draw.
Rect NavigationBar::drawingReach(const Rect& bounds) const {
    const double statusBar = std::max(0.0, frame().y());
    const double below = shadowImage_ ? std::max(0.0, shadowImage_->size().height) : 0.5;
    return {bounds.x(), bounds.y() - statusBar, bounds.width(), bounds.height() + statusBar + below};
}

void NavigationBar::draw(GraphicsContext& context, const Rect& rect) {
    // The bar's background reaches up behind the status bar, as on the phone platform.
    double statusBar = frame().y();
    Rect full{rect.x(), rect.y() - statusBar, rect.width(), rect.height() + statusBar};
    // A background image wins over the tint colour, and the tint over the default light grey.
    // Translucency applies to the two colours, not to the image.
    if (backgroundImage_) context.drawImage(*backgroundImage_, full);
    else if (barTintColor_) context.fill(full, translucent_ ? barTintColor_->withAlphaComponent(0.94) : *barTintColor_);
    else context.fill(full, Color::white(0.97, translucent_ ? 0.94 : 1.0));
    Rect hairline{rect.x(), rect.maxY(), rect.width(), 0.5};
    // Any shadow image replaces the hairline, so setting one with zero height leaves the lower
    // edge without a line.
    if (shadowImage_) {
        if (shadowImage_->size().height > 0)
            context.drawImage(*shadowImage_, {rect.x(), rect.maxY(), rect.width(), shadowImage_->size().height});
    } else {
        context.fill(hairline, Color::rgba(0, 0, 0, 0.3));
    }
}

}  // namespace ui
