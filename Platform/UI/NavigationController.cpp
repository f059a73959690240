/*
 * Draws a navigation bar and runs a stack of screens under it. Pushing, popping or replacing the
 * stack first completes any slide still running, then edits stack_ and hands the old and new top
 * to transition. That swaps the views, pairs the appearance calls, refreshes the bar and lets go
 * of the controllers that left. The bar shows the top controller's item and a back button named
 * after the one below; a change to the top item rebuilds the bar, and a tap on back pops through a
 * callback. Layout places the bar first, because the content frame is measured from its lower
 * edge.
 */
#include "Platform/UI/NavigationController.h"

#include <algorithm>

#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/GraphicsContext.h"
#include "Platform/UI/Window.h"

namespace ui {

namespace {
// Drawn once, on first use, and shared by every back button. As a template image it takes the
// button's tint, so the black of the stroke only supplies the shape.
std::shared_ptr<Image> backChevron() {
    static std::shared_ptr<Image> image = [] {
        auto drawn = ImageRenderer({13, 21}, 2).image([](GraphicsContext& c) {
            BezierPath p;
            p.moveTo({11, 2});
            p.lineTo({2, 10.5});
            p.lineTo({11, 19});
            c.stroke(p, Color::blackColor(), 3);
        });
        return drawn->withRenderingMode(Image::RenderingMode::alwaysTemplate);
    }();
    return image;
}
}  // namespace

// MARK: navigation bar

std::shared_ptr<NavigationBar> NavigationBar::create() {
    // Both labels stay subviews for the bar's whole life; rebuild changes only their text and
    // style, while it replaces the buttons and item views each time.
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
}

void NavigationBar::setBarTintColor(std::optional<Color> color) {
    barTintColor_ = std::move(color);
    setNeedsDisplay();
}
// Translucency decides whether content runs under the bar or starts below it (see contentFrame),
// so the container must lay out again, not just the bar.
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
// The container sets the bar's frame from barHeight() in its own layout, so it is asked to lay out
// as well.
void NavigationBar::setPrefersLargeTitles(bool prefers) {
    prefersLargeTitles_ = prefers;
    rebuild();
    if (auto s = superview()) s->setNeedsLayout();
}

// Every display mode except never counts as large, provided the bar prefers large titles and has a
// top item.
bool NavigationBar::showsLargeTitle() const {
    if (!prefersLargeTitles_ || !top_) return false;
    return top_->largeTitleDisplayMode() != NavigationItem::LargeTitleDisplayMode::never;
}

// The top item's onChange is a single slot that this bar takes over while the item is shown. The
// item below is not observed, so a change to its title reaches the back button only at the next
// rebuild. The bar must be owned by a shared_ptr, since it takes a strong pointer to itself here.
void NavigationBar::setItems(std::shared_ptr<NavigationItem> top, std::shared_ptr<NavigationItem> below,
                             std::function<void()> backAction) {
    // Must run before top_ is overwritten: otherwise the item that leaves would go on rebuilding a
    // bar that no longer shows it.
    if (top_ && top_ != top) top_->onChange = nullptr;
    top_ = std::move(top);
    below_ = std::move(below);
    backAction_ = std::move(backAction);
    if (top_) {
        // Held weakly because the item can outlive the bar.
        auto weak = std::weak_ptr<NavigationBar>(std::static_pointer_cast<NavigationBar>(platform::strongSelf(this)));
        top_->onChange = [weak] {
            if (auto self = weak.lock()) self->rebuild();
        };
    }
    rebuild();
}

// A custom view is returned as it is, with the size it already has, and none of the item's title,
// tint or enabled state is applied to it. Any other item gets a new button on each rebuild.
std::shared_ptr<View> NavigationBar::viewFor(const std::shared_ptr<BarButtonItem>& item) {
    if (item->customView()) return item->customView();
    auto button = Button::create(Button::Type::system);
    if (item->image()) button->setImage(item->image());
    if (item->title()) button->setTitle(*item->title());
    button->titleLabel()->setFont(Font::systemFont(17, item->style == BarButtonItem::Style::done ? Font::Weight::semibold
                                                                                                : Font::Weight::regular));
    for (auto state : {ControlState::normal, ControlState::highlighted, ControlState::disabled, ControlState::selected}) {
        if (auto attributes = item->titleTextAttributes(state)) {
            if (attributes->foregroundColor) button->setTitleColor(*attributes->foregroundColor, state);
            // The button has one title label for all states, so only the normal state's font is
            // used; colours are set per state.
            if (attributes->font && state == ControlState::normal) button->titleLabel()->setFont(*attributes->font);
        }
    }
    if (item->tintColor()) button->setTintColor(*item->tintColor());
    button->setEnabled(item->isEnabled());
    button->setAccessibilityIdentifier(item->accessibilityIdentifier);
    // The button does not keep its item alive; once the item is gone a tap does nothing.
    std::weak_ptr<BarButtonItem> weak = item;
    button->addAction(ControlEvent::touchUpInside, [weak](Control&) {
        if (auto i = weak.lock()) i->perform();
    });
    // Comes after the image, title and font are set, because layoutSubviews reads the finished
    // size from the button's bounds.
    button->sizeToFit();
    return button;
}

// Throws away the item views and builds them again from top_, below_ and the title attributes.
// Custom views and the title view are detached first, so one that is still in use is simply added
// again.
void NavigationBar::rebuild() {
    for (auto& v : leftViews_) v->removeFromSuperview();
    for (auto& v : rightViews_) v->removeFromSuperview();
    if (backButton_) backButton_->removeFromSuperview();
    if (titleView_) titleView_->removeFromSuperview();
    leftViews_.clear();
    rightViews_.clear();
    backButton_.reset();
    titleView_.reset();
    // With no item the bar keeps its background but shows no text; the views were already removed
    // above.
    if (!top_) {
        titleLabel_->setText("");
        largeTitleLabel_->setText("");
        return;
    }
    TextAttributes title = titleAttributes_;
    titleLabel_->setFont(title.font ? *title.font : Font::systemFont(17, Font::Weight::semibold));
    titleLabel_->setTextColor(title.foregroundColor ? *title.foregroundColor : Color::blackColor());
    std::string text = top_->title().value_or("");
    // Only one of the two labels carries the text: the small one is emptied while the large one
    // shows.
    bool large = showsLargeTitle();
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
    // The back button shows when there is a screen below, unless the top item hides it or brings its own left item.
    if (below_ && !top_->hidesBackButton() && leftViews_.empty()) {
        backButton_ = Button::create(Button::Type::system);
        // A title on the lower screen's back item wins, even an empty one, which leaves just the
        // chevron. Without it the lower screen's own title is used, and "Back" stands in when that
        // is missing or empty. So a screen titled "" with no back item gives "Back", while a back
        // item titled "" gives no text.
        std::string backTitle = below_->backBarButtonItem() && below_->backBarButtonItem()->title()
                                    ? *below_->backBarButtonItem()->title()
                                    : below_->title().value_or("Back");
        if (backTitle.empty() && !(below_->backBarButtonItem() && below_->backBarButtonItem()->title())) backTitle = "Back";
        backButton_->setTitle(backTitle);
        backButton_->setImage(backChevron());
        backButton_->titleLabel()->setFont(Font::systemFont(17));
        backButton_->imageEdgeInsets = {0, 0, 0, 0};
        backButton_->setAccessibilityIdentifier("BackButton");
        // The button keeps its own copy of the action, so it does not depend on backAction_, which
        // setItems replaces.
        auto action = backAction_;
        backButton_->addAction(ControlEvent::touchUpInside, [action](Control&) {
            if (action) action();
        });
        backButton_->sizeToFit();
        addSubview(backButton_);
    }
    setNeedsLayout();
    setNeedsDisplay();
}

// Lays out one row from both edges inwards, with the large title in the band beneath it. The back
// button is measured by its intrinsic size plus 6; the other items keep the size in their bounds.
void NavigationBar::layoutSubviews() {
    Rect b = bounds();
    double rowHeight = height;
    double x = 8;
    if (backButton_) {
        Size s = backButton_->intrinsicContentSize();
        backButton_->setFrame({x, (rowHeight - s.height) / 2, s.width + 6, s.height});
        x += s.width + 6 + 8;
    }
    for (auto& v : leftViews_) {
        Size s = v->bounds().size;
        v->setFrame({x, (rowHeight - s.height) / 2, s.width, s.height});
        x += s.width + 8;
    }
    double right = b.width() - 8;
    // Goes from the right edge inwards, so the first right item ends up rightmost.
    for (auto& v : rightViews_) {
        Size s = v->bounds().size;
        right -= s.width;
        v->setFrame({right, (rowHeight - s.height) / 2, s.width, s.height});
        right -= 8;
    }
    // The wider side is reserved on both sides, which keeps the title centred in the bar. In a bar
    // 390 wide, a back button of intrinsic width 60 moves x to 82 and a right item 40 wide takes
    // up 56, so side is 82 and the title gets at most 226.
    double side = std::max(x, b.width() - right);
    if (titleView_) {
        Size s = titleView_->bounds().size;
        titleView_->setFrame({(b.width() - s.width) / 2, (rowHeight - s.height) / 2, s.width, s.height});
    }
    Size t = titleLabel_->intrinsicContentSize();
    // Wide items can leave less than nothing for the title, so its width stops at 0.
    double width = std::max(0.0, std::min(t.width, b.width() - 2 * side));
    titleLabel_->setFrame({(b.width() - width) / 2, (rowHeight - t.height) / 2, width, t.height});
    Size l = largeTitleLabel_->intrinsicContentSize();
    largeTitleLabel_->setFrame({16, rowHeight + (largeTitleHeight - l.height) / 2, std::min(l.width, b.width() - 32), l.height});
}

void NavigationBar::draw(GraphicsContext& context, const Rect& rect) {
    // The bar's background reaches up behind the status bar, as on the phone platform.
    double statusBar = frame().y();
    // The bar's y in its container is the height of the strip above it. At y 47, a rect from 0 to
    // 44 becomes one that starts at -47 and is 91 high, so this paints outside the bar's own
    // bounds.
    Rect full{rect.x(), rect.y() - statusBar, rect.width(), rect.height() + statusBar};
    // A background image takes precedence over the tint colour, and the near-white default is used
    // only when neither is set.
    if (backgroundImage_) context.drawImage(*backgroundImage_, full);
    else if (barTintColor_) context.fill(full, translucent_ ? barTintColor_->withAlphaComponent(0.94) : *barTintColor_);
    else context.fill(full, Color::white(0.97, translucent_ ? 0.94 : 1.0));
    Rect hairline{rect.x(), rect.maxY(), rect.width(), 0.5};
    // A shadow image replaces the hairline. One with zero height draws nothing, which is how a
    // caller gets a bar with no line.
    if (shadowImage_) {
        if (shadowImage_->size().height > 0) context.drawImage(*shadowImage_, {rect.x(), rect.maxY(), rect.width(), shadowImage_->size().height});
    } else {
        context.fill(hairline, Color::rgba(0, 0, 0, 0.3));
    }
}

// MARK: navigation controller

std::shared_ptr<NavigationController> NavigationController::create(std::shared_ptr<ViewController> root) {
    auto nav = std::make_shared<NavigationController>();
    // The root is set only after make_shared, because transition takes a shared pointer to this
    // controller.
    if (root) nav->setViewControllers({root}, false);
    return nav;
}

// Created on first request, so the bar can be styled before the view loads. Until then bar_ is
// null, which is why several methods test it.
const std::shared_ptr<NavigationBar>& NavigationController::navigationBar() {
    if (!bar_) bar_ = NavigationBar::create();
    return bar_;
}

// The order matters: the view is set before anything asks for it, and the bar is added before
// installTopView, which inserts the top screen's view just below it. A stack filled before loading
// appears on screen here.
void NavigationController::loadView() {
    Size screen = Application::shared().deviceProfile().screenSize;
    setView(View::create({0, 0, screen.width, screen.height}));
    view()->addSubview(navigationBar());
    navigationBar()->setHidden(barHidden_);
    installTopView();
    refreshBar();
}

// Appearing counts as on screen, disappearing does not. It decides whether transition animates and
// sends appearance calls or only swaps views.
bool NavigationController::onScreen() const {
    return isViewLoaded() && (appearance() == Appearance::appeared || appearance() == Appearance::appearing);
}

// A hidden or translucent bar leaves the full bounds to the content. With an opaque bar ending at
// y 91 in a view of 390 by 844, the content gets y 91 and height 753.
Rect NavigationController::contentFrame() const {
    auto v = viewIfLoaded();
    if (!v) return {};
    Rect b = v->bounds();
    if (barHidden_ || !bar_ || bar_->isTranslucent()) return b;
    double top = bar_->frame().maxY();
    return {b.x(), top, b.width(), b.height() - top};
}

void NavigationController::viewWillLayoutSubviews() {
    ViewController::viewWillLayoutSubviews();
    auto v = viewIfLoaded();
    if (!v) return;
    const auto& profile = Application::shared().deviceProfile();
    double statusBar = std::max(profile.statusBarHeight, profile.safeAreaInsets.top);
    // Only a container at the top of the window sits below the status bar.
    Rect inWindow = v->window() ? v->convertRectTo(v->bounds(), nullptr) : v->bounds();
    // Moves the bar down only by the part of the status bar that overlaps this view. With a status
    // bar of 47, a view at window y 0 gives 47, one at y 20 gives 27, and one at 47 or lower gives
    // 0.
    double top = inWindow.y() < statusBar ? statusBar - inWindow.y() : 0;
    bar_->setFrame({0, top, v->bounds().width(), bar_->barHeight()});
    if (auto topController = topViewController(); topController && topController->isViewLoaded()) {
        auto content = topController->view();
        // Skipped while the view is animating, since setting the frame here would cut a push or
        // pop slide short. The bar's frame is already set above, as contentFrame reads it.
        if (content->superview() == v && !content->hasAnimations()) content->setFrame(contentFrame());
    }
    v->bringSubviewToFront(*bar_);
}

// Unlike contentFrame, this leaves out the area under a translucent bar too: content may run
// beneath it, but that part still counts as covered.
std::optional<Rect> NavigationController::uncoveredRectInWindow() const {
    auto v = viewIfLoaded();
    if (!v || !v->window()) return std::nullopt;
    Rect mine = v->convertRectTo(v->bounds(), nullptr);
    if (barHidden_ || !bar_) return mine;
    Rect barRect = bar_->convertRectTo(bar_->bounds(), nullptr);
    return Rect{mine.x(), barRect.maxY(), mine.width(), mine.maxY() - barRect.maxY()};
}

// Only the top screen follows the container's appearance. The ones lower in the stack remain
// children, but they are not visible and must not be told that they appear.
std::vector<std::shared_ptr<ViewController>> NavigationController::appearanceChildren() const {
    if (auto top = topViewController()) return {top};
    return {};
}

std::shared_ptr<ViewController> NavigationController::visibleViewController() const {
    auto top = topViewController();
    if (auto presented = presentedViewController()) return presented;
    return top;
}

// Puts the top screen's view in place without sending appearance calls, loading it if needed. Does
// nothing before the container's own view is loaded or while the stack is empty.
void NavigationController::installTopView() {
    auto v = viewIfLoaded();
    auto top = topViewController();
    if (!v || !top) return;
    // Checks isViewLoaded first, so that covered screens are not loaded merely to be removed.
    for (auto& c : stack_)
        if (c != top && c->isViewLoaded() && c->view()->superview() == v) c->view()->removeFromSuperview();
    auto content = top->view();
    if (content->superview() != v) v->insertSubviewBelow(content, *navigationBar());
    content->setFrame(contentFrame());
    v->setNeedsLayout();
}

void NavigationController::refreshBar() {
    if (!bar_) return;
    auto top = topViewController();
    std::shared_ptr<NavigationItem> below;
    // For a stack of A, B, C the bar shows C's item and names the back button after B. With a
    // single screen below stays null and no back button appears.
    if (stack_.size() >= 2) below = stack_[stack_.size() - 2]->navigationItemPointer();
    // The controller owns the bar, so a strong pointer in the bar's callback would keep both alive
    // forever.
    auto weak = platform::weakSelf(this);
    bar_->setItems(top ? top->navigationItemPointer() : nullptr, below, [weak] {
        if (auto self = weak.lock()) self->popViewController(true);
    });
}

void NavigationController::setNavigationBarHidden(bool hidden, bool animated) {
    // Remembered even when there is no bar yet; loadView applies it. The layout request follows
    // because contentFrame depends on it.
    barHidden_ = hidden;
    if (bar_) bar_->setHidden(hidden);
    if (auto v = viewIfLoaded()) v->setNeedsLayout();
}

// Completes a running slide at once, sending its closing appearance calls and releasing popped
// screens. Each stack change calls this first, so two transitions never overlap.
void NavigationController::finishPendingTransition() {
    if (auto pending = std::move(pending_)) {
        // Cleared before the call, so a stack change made from inside it cannot run the same
        // completion twice. A moved-from std::function is not guaranteed to be empty, hence the
        // explicit reset.
        pending_ = nullptr;
        pending();
    }
}

// Expects stack_ to hold the new order already; from and to are the old and new top. The released
// controllers are let go only at the end, so a popped view stays in place while it slides out.
void NavigationController::transition(std::shared_ptr<ViewController> from, std::shared_ptr<ViewController> to,
                                      bool animated, bool forward, std::vector<std::shared_ptr<ViewController>> released) {
    // The count identifies this transition: the delayed completion compares it, and
    // pushViewController uses it to notice a stack change during loading.
    ++transitions_;
    auto self = std::static_pointer_cast<NavigationController>(platform::strongSelf(this));
    auto finishRelease = [self, released] {
        for (auto& c : released)
            if (std::find(self->stack_.begin(), self->stack_.end(), c) == self->stack_.end()) {
                c->willMoveToParent(nullptr);
                if (c->isViewLoaded() && c->view()->superview() == self->viewIfLoaded()) c->view()->removeFromSuperview();
                c->removeFromParent();
            }
    };
    // Off screen there is nothing to animate and no appearance to report. If the view is not
    // loaded yet, just the bar and the released controllers are handled, and loadView installs the
    // top screen later.
    if (!onScreen() || !to) {
        installTopView();
        refreshBar();
        finishRelease();
        return;
    }
    auto container = view();
    auto toView = to->view();
    // The same screen stays on top, as when A, B, C becomes A, C. It gets no appearance calls;
    // only the back button changes and B is released.
    if (from == to) {
        installTopView();
        refreshBar();
        finishRelease();
        return;
    }
    if (from) from->beginAppearanceTransition(false, animated);
    to->beginAppearanceTransition(true, animated);
    Rect frame = contentFrame();
    if (toView->superview() != container) container->insertSubviewBelow(toView, *navigationBar());
    toView->setTransform({});
    toView->setFrame(frame);
    refreshBar();
    // Holds this controller strongly, so while it sits in pending_ the controller stays alive
    // until the slide is completed. Running it closes the appearance changes begun above, in the
    // same order.
    auto finish = [self, from, to, finishRelease] {
        if (from && from->isViewLoaded() && from->view()->superview() == self->viewIfLoaded() && from != self->topViewController())
            from->view()->removeFromSuperview();
        if (from) from->endAppearanceTransition();
        to->endAppearanceTransition();
        finishRelease();
    };
    if (!animated) return finish();
    // New screens slide in from the right; popped ones slide out to the right.
    double width = container->bounds().width();
    auto fromView = from && from->isViewLoaded() ? from->view() : nullptr;
    if (forward) {
        // In a container 390 wide the new view starts at x 390 and slides to 0, while the old one
        // drifts to -130, a third of the way.
        toView->setFrame(frame.offsetBy(width, 0));
        View::animate(transitionDuration, [&] {
            toView->setFrame(frame);
            if (fromView) fromView->setFrame(frame.offsetBy(-width / 3, 0));
        });
    } else {
        // The popped view must cover the one it reveals as it leaves. The bar is then raised
        // again, or the popped view would slide over it.
        if (fromView) container->bringSubviewToFront(*fromView);
        container->bringSubviewToFront(*navigationBar());
        toView->setFrame(frame.offsetBy(-width / 3, 0));
        View::animate(transitionDuration, [&] {
            toView->setFrame(frame);
            if (fromView) fromView->setFrame(frame.offsetBy(width, 0));
        });
    }
    pending_ = finish;
    // Lets an outdated timer be recognised. If a pop starts before the timer of push number 1
    // fires, it completes the push itself and becomes number 2; the old timer still carries 1 and
    // does nothing, so the pop's slide is not cut short.
    auto generation = transitions_;
    std::weak_ptr<NavigationController> weak = self;
    platform::DispatchQueue::main().asyncAfter(transitionDuration, [weak, generation] {
        auto nav = weak.lock();
        if (nav && nav->transitions_ == generation) nav->finishPendingTransition();
    });
}

void NavigationController::pushViewController(const std::shared_ptr<ViewController>& controller, bool animated) {
    // A null controller or one already in the stack is ignored without a message.
    if (!controller || std::find(stack_.begin(), stack_.end(), controller) != stack_.end()) return;
    finishPendingTransition();
    auto oldTop = topViewController();
    // Done before the view loads, so that viewDidLoad can already reach its parent.
    addChild(controller);
    if (onScreen()) {
        // The new screen loads first; its viewDidLoad may even rebuild the stack.
        auto before = transitions_;
        controller->view();
        // A transition that ran during loading has changed the stack, so oldTop is out of date and
        // this push stops, leaving the new stack as it is.
        if (transitions_ != before) return;
    }
    stack_.push_back(controller);
    transition(oldTop, controller, animated, true, {});
    if (!onScreen()) controller->didMoveToParent(this);
    else controller->didMoveToParent(this);
}

std::shared_ptr<ViewController> NavigationController::popViewController(bool animated) {
    finishPendingTransition();
    // The root is never popped; null tells the caller that nothing changed.
    if (stack_.size() <= 1) return nullptr;
    auto popped = stack_.back();
    stack_.pop_back();
    transition(popped, topViewController(), animated, false, {popped});
    return popped;
}

std::vector<std::shared_ptr<ViewController>> NavigationController::popToViewController(const ViewController& controller,
                                                                                       bool animated) {
    finishPendingTransition();
    auto it = std::find_if(stack_.begin(), stack_.end(), [&](auto& c) { return c.get() == &controller; });
    // Returns nothing when the controller is not in the stack or is already on top.
    if (it == stack_.end() || it + 1 == stack_.end()) return {};
    // Copied before the erase, in stack order. Going from A, B, C, D to B returns C and D; only D
    // is seen sliding out, straight to B.
    std::vector<std::shared_ptr<ViewController>> popped(it + 1, stack_.end());
    auto oldTop = topViewController();
    stack_.erase(it + 1, stack_.end());
    transition(oldTop, topViewController(), animated, false, popped);
    return popped;
}

std::vector<std::shared_ptr<ViewController>> NavigationController::popToRootViewController(bool animated) {
    // Guards front(), which must not be called on an empty vector.
    if (stack_.empty()) return {};
    return popToViewController(*stack_.front(), animated);
}

void NavigationController::setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers, bool animated) {
    finishPendingTransition();
    auto oldTop = topViewController();
    auto old = stack_;
    std::vector<std::shared_ptr<ViewController>> unique;
    // Drops nulls and repeats, keeping the first occurrence, since a controller can have only one
    // place in the stack.
    for (auto& c : controllers)
        if (c && std::find(unique.begin(), unique.end(), c) == unique.end()) unique.push_back(c);
    stack_ = unique;
    for (auto& c : stack_)
        if (c->parent().get() != this) addChild(c);
    std::vector<std::shared_ptr<ViewController>> released;
    for (auto& c : old)
        if (std::find(stack_.begin(), stack_.end(), c) == stack_.end()) released.push_back(c);
    auto newTop = topViewController();
    // A top that was not in the old stack slides in like a push; one that was there is revealed
    // like a pop. From A, B, the stack A, C moves forward and the stack A moves back.
    bool forward = newTop && std::find(old.begin(), old.end(), newTop) == old.end();
    // The first screen of an empty stack appears without a slide, as there is nothing to move away
    // from.
    transition(oldTop, newTop, animated && oldTop != nullptr, forward, released);
    for (auto& c : stack_) c->didMoveToParent(this);
}

}  // namespace ui
